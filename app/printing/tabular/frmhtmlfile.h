#pragma once
#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace printing {

// "Export Report": which kind of export and under which file name. m_repExp holds
// the choice when the dialog ends: 0 HTML, 1 Word, 2 Excel, 3 PDF, 4 Mail, and 5
// for Exit or a close by the window frame, after which nothing is written.
class frmhtmlfile : public QDialog {
    Q_OBJECT
public:
    explicit frmhtmlfile(QWidget* parent = nullptr);

    QString filenam;
    int m_repExp = 5;

    // The proposed path, shown in the file box.
    void setFileName(const QString& path);

    void Command1_Click();
    void cmdexit_Click();
    void CmdSelect_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void propose(const QString& name);
    int selected() const;

    QLineEdit* Text1;
    QRadioButton* opthtml;
    QRadioButton* optexcel;
    QRadioButton* optWord;
    QRadioButton* optpdf;
    QRadioButton* OPtmail;
    bool chosen_ = false;
};

}  // namespace printing
