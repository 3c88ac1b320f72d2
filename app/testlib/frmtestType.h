#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace testlib {

// The department chooser: one department is picked before the test library
// (code "T") or the booking screen (any other code) opens for it. One shared
// window: "&OK" only hides it, so the next opening shows the same list and
// choice; Enter, a double click, "E&xit" and Esc unload it, and the next opening
// reads the departments again.
class frmtestType : public QDialog {
    Q_OBJECT
public:
    static frmtestType& shared();

    QString code;

    void showteststep();
    void SHOWACCEPTTEST();
    void SHOWTESTLIBRARY();
    QString getcodeval(const QString& shownName) const;
    // "&OK"
    void Command1_Click();
    // Fills the lists from the departments, when they are not loaded.
    void load();
    bool isLoaded() const { return loaded_; }
    void unload();
    const QString& chosenDepartment() const { return chosen_; }

    QLabel* Label1;
    QListWidget* List1;
    QComboBox* cmbseqforheadcode;
    QPushButton* Command1;
    QPushButton* Command2;

    // "E&xit", Esc and the close box: unloads, nothing opens.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit frmtestType(QWidget* parent = nullptr);
    bool loaded_ = false;
    QString chosen_;
};

// The main window's way in: sets the chooser's code and shows it modally.
void ShowDepartmentChooser(const QString& code);

}  // namespace testlib
