#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "WordCaptions.h"

class QLabel;
class QPushButton;

namespace printing {

// The patient's details that replace the captions of a booked test's document.
struct WordPatientDetails {
    QString XCAPLABDATE, XCAPLABNO, XCAPNAME, XCAPAGE, XCAPSEX, XCAPAGESEX, XCAPPATNO, XCAPREFERBY,
        XCAPREFERBY2, XCAPREFERBY3, XCAPGNAME, XCAPTELNO, XCAPMRDNO, XCAPMRDTYPE, XCAPPATIENTCODE,
        XCAPRECTNO, XCAPPANEL, XCAPCASHCREDIT, XCAPIMAGENO, XCAPPERFORMBY, XCAPREPORTTIME,
        XCAPSAMPLEDATE, XCAPROOMNO;
};

// The captions and their values in the order they are replaced: a caption that
// begins with another caption's text (XCAPREFERBY2) goes before that one.
CaptionValues CaptionValuesOf(const WordPatientDetails& d);

// "Word Editing": the window beside the word processor while one document file is
// edited. Open fills the captions with the patient's details (when asked) and
// hands the file to the desktop's word processor; Blank starts a new document
// from the starting document, the format buttons one of the test's formats. The
// document stays in the file at wordfilename.
class frmLinkWord : public QDialog {
    Q_OBJECT
public:
    explicit frmLinkWord(QWidget* parent = nullptr);

    QString wordfilename;
    QString repcap;
    QString TESTCODE;
    std::array<QString, 6> file;        // format files 1 to 6; a blank one shows no button
    std::array<QString, 6> formatname;  // the format buttons' tool tips
    // Fill the captions after each open and offer Blank: a booked test's document.
    bool replacestandardcaptions = false;
    // The values; none when the patient could not be read, and then the captions
    // stay as they are.
    std::optional<WordPatientDetails> details;

    // Opens wordfilename in the word processor, first making it from the starting
    // document when there is no file and filling its captions when asked; false
    // (and a message) when it could not be handed over.
    bool cmdopen_Click();
    void cmdBlank_Click();
    void cmdFormat_Click(int n);  // 1 to 6
    // Closes the window, unless the document is still open in the word processor
    // and the user goes back to it.
    void cmdexit_Click();

    QLabel* lbcap;
    std::array<QPushButton*, 6> cmdFormat;
    QPushButton* cmdBlank;
    QPushButton* cmdopen;
    QPushButton* cmdsave;
    QPushButton* cmdexit;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    bool newwordopen();
    bool stillOpenElsewhere() const;
    bool loaded_ = false;
    bool opened_ = false;
};

// The list F1 shows: a heading and one line for each caption, each ending with
// CR LF.
QString CaptionListText();

}  // namespace printing
