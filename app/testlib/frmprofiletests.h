#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace ui {
class Grid;
}

namespace testlib {

// The member list of one composite: members changed in the department test
// picker or taken off one by one (F6), recorded on Save with their order and
// the composite's discount. Shown modally; the load runs when it first shows.
class frmprofiletests : public QDialog {
    Q_OBJECT
public:
    explicit frmprofiletests(QWidget* parent = nullptr);

    QString code;  // the composite

    void load();
    void fillfg();
    void Mshflexgridload();
    // "&Add": the picker over the present members; Esc there leaves them as they are.
    void Command1_Click();
    // F6 on the grid: takes the current member off the list (after a question).
    void removeCurrentMember();
    // "&Save": true when the members were recorded and the screen closed.
    bool Command5_Click();

    // The codes of the grid's rows in order, an emptied row as "".
    QStringList memberRows() const;
    const QString& kind() const { return kind_; }

    QLabel* Label1;
    ui::Grid* fg1;
    QPushButton* Command1;
    QPushButton* Command5;
    QPushButton* Command6;

    // Exit and Esc: changes to the list are not dropped without a question.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showMembers(const QStringList& codes);
    bool loaded_ = false;
    QStringList shownMembers_;  // the members as loaded or saved
    QString kind_;
};

}  // namespace testlib
