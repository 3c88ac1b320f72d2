/*
 * Answers the program's questions with modal Qt dialogs and holds the switch that puts another
 * prompter in their place. The shortcuts msgBox and inputBox fill in a missing title and go
 * through prompter(), which picks the installed prompter or the built-in Qt one. Each Qt method
 * then builds a dialog over the active window, waits for it, and turns the result into the plain
 * value the interface promises, with cancelling as an empty optional, an empty string or the
 * Cancel answer. The font and message dialogs are also adjusted part by part before they are
 * shown.
 */
#include "QtPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpacerItem>
#include <QValidator>

namespace ui {

namespace {
// Returns a reference to the pointer itself, so that setPrompter can assign through it. The static
// local is initialised at first use, whatever the order in which other statics are built.
Prompter*& installed() {
    static Prompter* p = nullptr;
    return p;
}
// Null when no window of the program is active; the dialogs then open without a parent.
QWidget* parentWindow() {
    return QApplication::activeWindow();
}

// A Space typed on while a message comes up (a name typed on into the field the
// message refused to leave) does not answer it unseen: Enter, Esc, a click or the
// button's letter do.
class NoAnswerBySpace : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the event here, before the button sees it. Press and release are both
    // swallowed, because a button is pushed down by the one and clicked by the other.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) return true;
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

Prompter& prompter() {
    static QtPrompter qtPrompter;
    Prompter* p = installed();
    return p ? *p : qtPrompter;
}

// Only the pointer is kept and nothing is deleted here, so the caller owns the prompter and must
// keep it alive until another one or nullptr is set.
void setPrompter(Prompter* p) {
    installed() = p;
}
Prompter* installedPrompter() {
    return installed();
}

QString defaultTitle() {
    return QStringLiteral("Corvantis318");
}

Answer msgBox(const QString& prompt, int style, const QString& title) {
    return prompter().message(prompt, style, title.isEmpty() ? defaultTitle() : title);
}

std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                const QString& defaultText) {
    return prompter().input(prompt, title.isEmpty() ? defaultTitle() : title, defaultText);
}

// The style is taken apart by its bit groups: 292 = 4 + 32 + 256 gives the Yes and No buttons, the
// question icon and default button 1 counted from 0, which is No.
Answer QtPrompter::message(const QString& prompt, int style, const QString& title) {
    QMessageBox box(parentWindow());
    box.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    box.setText(prompt);
    switch (iconOf(style)) {
        case Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    struct B {
        QString text;
        Answer answer;
        QMessageBox::ButtonRole role;
    };
    std::vector<B> buttons;
    switch (buttonsOf(style)) {
        case OkCancel:
            buttons = {{"OK", Ok, QMessageBox::AcceptRole},
                       {"Cancel", Cancel, QMessageBox::RejectRole}};
            break;
        case AbortRetryIgnore:
            buttons = {{"&Abort", Abort, QMessageBox::RejectRole},
                       {"&Retry", Retry, QMessageBox::AcceptRole},
                       {"&Ignore", Ignore, QMessageBox::AcceptRole}};
            break;
        case YesNoCancel:
            buttons = {{"&Yes", Yes, QMessageBox::YesRole},
                       {"&No", No, QMessageBox::NoRole},
                       {"Cancel", Cancel, QMessageBox::RejectRole}};
            break;
        case YesNo:
            buttons = {{"&Yes", Yes, QMessageBox::YesRole}, {"&No", No, QMessageBox::NoRole}};
            break;
        case RetryCancel:
            buttons = {{"&Retry", Retry, QMessageBox::AcceptRole},
                       {"Cancel", Cancel, QMessageBox::RejectRole}};
            break;
        default:
            buttons = {{"OK", Ok, QMessageBox::AcceptRole}};
            break;
    }
    // Runs parallel to `buttons`: made[i] is the widget of buttons[i]. The default, the Esc button
    // and the answer are all found by that shared index, so both must keep the same order and
    // length.
    std::vector<QPushButton*> made;
    // One filter serves all the buttons; the box is its parent and deletes it.
    auto* noSpace = new NoAnswerBySpace(&box);
    for (const auto& b : buttons) {
        made.push_back(box.addButton(b.text, b.role));
        made.back()->installEventFilter(noSpace);
    }
    // A style may name a button the box does not have: DefaultButton3 with YesNo asks for index 2,
    // which is cut to 1, the last one.
    const int def = std::min<int>(defaultButtonOf(style), int(made.size()) - 1);
    box.setDefaultButton(made[def]);
    // Esc answers Cancel where there is one, else the only button.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].answer == Cancel || buttons.size() == 1) box.setEscapeButton(made[i]);
    // A short message makes a narrow box, and the window manager then cuts its
    // title ("C...s"): the box is made wide enough for the whole title and the
    // frame's own buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
        // The message box takes its size from its layout, so the width is imposed by an extra last
        // row of no height that spans every column.
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return buttons[i].answer;
    // Reached when the box closed without one of these buttons being clicked. The answer is then
    // Cancel, even for a style that shows no Cancel button.
    return buttons.size() == 1 ? buttons[0].answer : Cancel;
}

namespace {
// A text asked for in a window that fits the screen: a long prompt wraps, where one
// line of it made the window wider than the screen and put its buttons out of reach.
std::optional<QString> askText(const QString& prompt, const QString& title,
                               QLineEdit::EchoMode mode, const QString& text) {
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(mode);
    dialog.setTextValue(text);
    constexpr int kWidest = 560;
    // The minimum width follows the text up to the cap: a prompt 300 pixels wide gets 308 and
    // stays on one line, one of 2000 gets 560 and wraps.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        label->setWordWrap(true);
        label->setMinimumWidth(qMin(kWidest, label->fontMetrics().horizontalAdvance(prompt) + 8));
    }
    dialog.setMaximumWidth(kWidest + 40);
    // Cancelling gives no value, while accepting an empty field gives an empty string; callers can
    // tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}
}  // namespace

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title,
                                         const QString& defaultText) {
    return askText(prompt, title, QLineEdit::Normal, defaultText);
}

std::optional<QString> QtPrompter::password(const QString& prompt, const QString& title) {
    return askText(prompt, title, QLineEdit::Password, QString());
}

// Turns name and pattern pairs into Qt's form: "Text files (*.txt)|*.txt|All files|*.*" becomes
// "Text files (*.txt);;All files (*.*)". A text without a bar is taken to be in Qt's form already.
QString QtPrompter::qtFilter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps by pairs; a last piece without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates the patterns of one filter by blanks, so "*.bmp;*.png" becomes "*.bmp
        // *.png".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString name = parts[i];
        // Qt reads the patterns from the parentheses, so a name that already has some is left as
        // it is.
        if (!name.contains(QLatin1Char('('))) name += QStringLiteral(" (%1)").arg(patterns);
        out << name;
    }
    return out.join(QStringLiteral(";;"));
}

QString QtPrompter::openFile(const QString& title, const QString& filter, const QString& folder) {
    return QFileDialog::getOpenFileName(parentWindow(), title, folder, qtFilter(filter));
}

QString QtPrompter::saveFile(const QString& title, const QString& filter, const QString& folder,
                             const QString& fileName) {
    // The folder and the suggested name travel as one path, which Qt splits into the start folder
    // and the preselected name.
    const QString start = fileName.isEmpty() ? folder : folder + QLatin1Char('/') + fileName;
    return QFileDialog::getSaveFileName(parentWindow(), title, start, qtFilter(filter));
}

QString QtPrompter::folder(const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parentWindow(), title, start);
}

std::optional<QFont> QtPrompter::font(const QFont& initial) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parentWindow());
    // The flag decides, not the font: on cancel getFont hands back the initial font, which would
    // look like a choice.
    if (!ok) return std::nullopt;
    return f;
}

std::optional<QFont> QtPrompter::fontFaceAndSize(const QFont& initial) {
    QFontDialog dialog(initial, parentWindow());
    // Needed for all that follows: a native dialog has no Qt child widgets to find, hide or
    // change.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Qt's own dialog names none of its parts: the style column is the one whose
    // label carries "yle", the effects are the group of check boxes.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty()) group->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // Stays -1 when no label matches, and then no column is hidden.
        int styleColumn = -1;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            const int at = grid->indexOf(label);
            // indexOf gives -1 for a label that does not sit directly in this grid.
            if (at < 0 || !label->text().contains(QLatin1String("yle"))) continue;
            int row = 0, rowSpan = 0, colSpan = 0;
            grid->getItemPosition(at, &row, &styleColumn, &rowSpan, &colSpan);
        }
        if (styleColumn >= 0)
            for (int i = 0; i < grid->count(); ++i) {
                int row = 0, column = 0, rowSpan = 0, colSpan = 0;
                grid->getItemPosition(i, &row, &column, &rowSpan, &colSpan);
                // Hides the label, field and list of the column alike; items that are spacers or
                // nested layouts have no widget and are passed over.
                if (column == styleColumn && grid->itemAt(i)->widget())
                    grid->itemAt(i)->widget()->hide();
            }
    }
    // Qt's size box takes whole numbers only, so a typed 10.5 became 105; the
    // settings keep sizes such as 10.5, and the box's text is the size chosen.
    QLineEdit* sizeBox = nullptr;
    for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
        if (qobject_cast<const QIntValidator*>(e->validator())) sizeBox = e;
    // The size box is known by its whole-number validator. Without such a box the dialog's own
    // size is used.
    if (sizeBox) {
        auto* sizes = new QDoubleValidator(1, 512, 2, sizeBox);
        sizes->setLocale(QLocale::c());
        sizes->setNotation(QDoubleValidator::StandardNotation);
        sizeBox->setValidator(sizes);
        // A font sized in pixels has a point size of -1; the box then keeps the text the dialog
        // gave it.
        if (initial.pointSizeF() > 0) sizeBox->setText(QString::number(initial.pointSizeF()));
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QFont chosen = dialog.selectedFont();
    bool typed = false;
    // Read from the box because the text may hold a fraction. If it is no number, `typed` stays
    // false and the size of the selected font stands.
    const double size = sizeBox ? sizeBox->text().toDouble(&typed) : 0;
    if (typed && size > 0) chosen.setPointSizeF(size);
    return chosen;
}

std::optional<QColor> QtPrompter::colour(const QColor& initial) {
    const QColor c = QColorDialog::getColor(initial, parentWindow());
    // The colour dialog reports cancelling as an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return c;
}

// The fallback for prompters that override only printer(): the call is virtual, so it reaches
// their answer, and an empty name counts as cancelled.
std::optional<PrintChoice> Prompter::printSetup(const PrintChoice& initial, int) {
    const QString name = printer(initial.printer);
    if (name.isEmpty()) return std::nullopt;
    PrintChoice c = initial;
    c.printer = name;
    return c;
}

// The QPrinter serves as the carrier of the settings: it is filled from `initial`, the dialog
// writes the user's choices into it, and the result is read back from it. Nothing is printed here.
std::optional<PrintChoice> QtPrompter::printSetup(const PrintChoice& initial, int pageCount) {
    QPrinter p;
    if (!initial.printer.isEmpty()) p.setPrinterName(initial.printer);
    p.setCopyCount(qMax(1, initial.copies));
    p.setFromTo(0, 0);
    QPrintDialog dlg(&p, parentWindow());
    dlg.setMinMax(1, qMax(1, pageCount));
    // A page range is offered only when there is more than one page to choose from.
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 1);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, initial.selection);
    if (initial.selection) p.setPrintRange(QPrinter::Selection);
    // Comes after the selection, so a given first page overrides it as the preset range. An end
    // before the start is raised to it: from 3 to 0 becomes 3 to 3.
    if (initial.fromPage > 0) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(initial.fromPage, qMax(initial.fromPage, initial.toPage));
    }
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // Starts from a fresh choice, not from `initial`, so the pages stay 0 and 0 unless a page
    // range was chosen, and the output file stays empty unless the printer writes a PDF.
    PrintChoice c;
    c.printer = p.printerName();
    c.copies = qMax(1, p.copyCount());
    if (p.outputFormat() == QPrinter::PdfFormat) c.outputFile = p.outputFileName();
    c.selection = p.printRange() == QPrinter::Selection;
    if (p.printRange() == QPrinter::PageRange) {
        c.fromPage = p.fromPage();
        c.toPage = p.toPage();
    }
    return c;
}

// Shows the whole print dialog but returns just the printer's name; copies and pages set there are
// dropped with the local QPrinter.
QString QtPrompter::printer(const QString& current) {
    QPrinter p;
    if (!current.isEmpty()) p.setPrinterName(current);
    QPrintDialog dlg(&p, parentWindow());
    if (dlg.exec() != QDialog::Accepted) return QString();
    return p.printerName();
}

}  // namespace ui
