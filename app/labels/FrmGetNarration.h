#pragma once
#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace labels {

// "Narration": asks for one remark, pre-filled with the stored one.
class FrmGetNarration : public QDialog {
    Q_OBJECT
public:
    explicit FrmGetNarration(QWidget* parent = nullptr);

    QString oldnarration;
    QString labelCaption;
    bool isblankNOtAllowed = false;
    bool quit = false;  // true after Cancel, false after OK

    QLabel* lblCaption;
    QPlainTextEdit* TxtNarration;
    QPushButton* cmdOK;
    QPushButton* CmdCancel;

    // False only when a blank remark is refused and the box is blank.
    bool chkBlankAllowed() const;
    // What the window does when it loads: the box gets the old remark trimmed, the
    // caption its text, and without Cancel OK takes Cancel's place.
    void load();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void okClicked();
    void cancelClicked();
    bool loaded_ = false;
    QHBoxLayout* buttons_ = nullptr;
};

// Shows a fresh prompt modally with the caption ("Narration For " + caption unless
// captionAsIs) and the old text; the old text unchanged after Cancel, else the text
// as typed.
QString AskNarration(const QString& caption, const QString& oldText, bool captionAsIs = false);

}  // namespace labels
