#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace testlib {

// Renames a test, head or consultant code everywhere it is held (code "T", "H",
// "D"), or moves a test under another head (code "L"). Shown modally; the opener
// sets the code before it first shows.
class FRMCHANGECODE : public QDialog {
    Q_OBJECT
public:
    explicit FRMCHANGECODE(QWidget* parent = nullptr);

    QString code;

    void load();
    void Text1_Validate();
    bool Text2_Validate();
    // "&Change": true when the change was made.
    bool Command1_Click();

    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
};

}  // namespace testlib
