#pragma once
#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPushButton;

namespace printing {

// "Word Editing": the window beside the word processor while one document file is
// edited. Open hands the file to the word processor (a copy of the program
// folder's "sample.doc", or an empty document, when there is no file yet); Exit
// closes the window. The document stays in the file at wordfilename.
class frmLinkWord : public QDialog {
    Q_OBJECT
public:
    explicit frmLinkWord(QWidget* parent = nullptr);

    QString wordfilename;
    QString repcap;
    QString TESTCODE;
    std::array<QString, 6> file;  // format files 1 to 6; an empty one shows no button

    // Opens wordfilename in the word processor; false (and a message) when it could
    // not be started.
    bool cmdopen_Click();

    QLabel* lbcap;
    std::array<QPushButton*, 6> cmdFormat;
    QPushButton* cmdBlank;
    QPushButton* cmdopen;
    QPushButton* cmdsave;
    QPushButton* cmdexit;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool loaded_ = false;
};

}  // namespace printing
