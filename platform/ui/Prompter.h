#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace ui {

// Message box styles, added together as the system writes them
// (buttons + icon + default button).
enum MsgStyle : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

enum Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline int buttonsOf(int style) {
    return style & 7;
}
inline int iconOf(int style) {
    return style & 0x70;
}
inline int defaultButtonOf(int style) {
    return (style & 0x300) >> 8;
}  // 0-based

// What a print dialog settles: the printer's queue name, copies and the pages to
// print (0 and 0 for all of them); or, when the user chose to print to a file,
// that PDF file.
struct PrintChoice {
    QString printer;
    int copies = 1;
    int fromPage = 0;
    int toPage = 0;
    QString outputFile;
    // In: the dialog offers to print the selection; out: the user chose it.
    bool selection = false;
};

// Every question and message of the system goes through one prompter, so that a
// test can answer them from a script and no test ever waits on a modal box.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual Answer message(const QString& prompt, int style, const QString& title) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // Passwords: the typed text is not shown.
    virtual std::optional<QString> password(const QString& prompt, const QString& title) = 0;
    // A file name, or "" when cancelled. The filter is in the system's form
    // "Text files (*.txt)|*.txt|All files|*.*" or Qt's own.
    virtual QString openFile(const QString& title, const QString& filter,
                             const QString& folder) = 0;
    virtual QString saveFile(const QString& title, const QString& filter, const QString& folder,
                             const QString& fileName) = 0;
    virtual QString folder(const QString& title, const QString& start) = 0;
    virtual std::optional<QFont> font(const QFont& initial) = 0;
    // A font dialog for settings that keep only a face and a size: it offers no
    // style or effects, which nothing would store. A prompter without such a
    // dialog shows its font dialog.
    virtual std::optional<QFont> fontFaceAndSize(const QFont& initial) { return font(initial); }
    virtual std::optional<QColor> colour(const QColor& initial) = 0;
    // A printer name, or "" when cancelled.
    virtual QString printer(const QString& current) = 0;
    // The print dialog of a document of `pageCount` pages, starting from `initial`;
    // nothing when cancelled. A prompter without a dialog of its own asks for the
    // printer alone and keeps the rest of `initial`.
    virtual std::optional<PrintChoice> printSetup(const PrintChoice& initial, int pageCount);
};

// The prompter in use; the Qt dialogs unless another was installed.
Prompter& prompter();
// Installs another prompter (tests); nullptr restores the Qt dialogs.
void setPrompter(Prompter* p);
// The prompter installed with setPrompter, or nullptr for the Qt dialogs.
Prompter* installedPrompter();

// The caption of boxes that give none.
QString defaultTitle();

// Shortcuts for the common forms.
Answer msgBox(const QString& prompt, int style = OkOnly, const QString& title = QString());
std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString());

}  // namespace ui
