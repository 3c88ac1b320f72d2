#pragma once
#include <QDialog>
#include <QString>

namespace rtf {
class RichTextBox;
}

namespace printing {

// The window that turns an RTF text into its plain text: the caller sets
// ipRTFText, shows the window, reads ipRetTXT and destroys the window. Loading
// does the conversion and hides the window again, so the user never sees it.
class frmGetTextfromRTF : public QDialog {
    Q_OBJECT
public:
    explicit frmGetTextfromRTF(QWidget* parent = nullptr);

    QString ipRTFText;  // in: the formatted text, set before the window loads
    QString ipRetTXT;   // out: its plain text, set when the window loads

    // Shows the window, modally when `modal` is 1 or more. Either way it returns
    // as soon as the window has loaded: the window hides itself while loading,
    // so a modal show has nothing to wait for.
    void Show(int modal = 0);

    rtf::RichTextBox& RichTextBox1() const { return *box_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();

    rtf::RichTextBox* box_;
    bool loaded_ = false;
};

}  // namespace printing
