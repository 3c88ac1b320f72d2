#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;

namespace labels {

// "Add New Label": the code, name and geometry of one label sheet, read from and
// written to the row of `lcode` in the table the caller names (the designer's
// working sheet table: the stored label changes only when the designer saves).
class newadd : public QDialog {
    Q_OBJECT
public:
    explicit newadd(QWidget* parent = nullptr);

    QString ttable;  // the table read and written
    QString lcode;   // the row's code; blank for a new sheet. After Save, the code saved

    QLabel* Label11;  // "Enter Code ::"
    QLineEdit* lmcode;
    QLineEdit* lmname;
    zvTextBox* ltopmargin;
    zvTextBox* lsidemargin;
    zvTextBox* lhorzpitch;
    zvTextBox* lvertpitch;
    zvTextBox* lwidth;
    zvTextBox* lheight;
    zvTextBox* lnbacross;
    zvTextBox* lNbDown;
    QLabel* statuslabel;
    QPushButton* savecomm;
    QPushButton* exitcomm;

    // Fills the boxes from the row of lcode (the code box stays empty).
    void upformdata();
    // Shows the dialog modally, first filling it when lcode names a row.
    int exec() override;

    void savecomm_Click();

private:
    zvTextBox* numberBox(const char* name);
};

}  // namespace labels
