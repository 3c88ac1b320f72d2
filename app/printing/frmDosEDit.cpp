/*
 * Shows a text report one window at a time and prints, saves or exports it from its source. load()
 * makes display_, a cleaned copy for the text box, and position_ says where in it the shown window
 * starts. Print, save and export go back to the source through rawBytes() or rawText(), so neither
 * the cleaning nor what stands in the box affects them. Coll or FLNAME must be set before load(),
 * and a file must stay readable while the window is open, since each of these actions reads it
 * again.
 */
#include "app/printing/frmDosEDit.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "app/core/Logs.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/printclass.h"
#include "platform/base/CodePage.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

// The shown part is 32000 characters long but Next moves by 32000 - 1000 = 31000. After the window
// of characters 1 to 32000 comes one that starts at 31001, so the last 1000 characters are seen
// again and a line cut at the end can be read whole.
constexpr int kWindow = 32000;
constexpr int kOverlap = 1000;

// Puts the bytes in place of whatever file had the name. A failed open or a write that takes fewer
// bytes than given becomes a base::Error, which both callers catch and show.
void writeReplacing(const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw base::Error(75, f.errorString());
}

}  // namespace

frmDosEDit::frmDosEDit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDosEDit"));
    setWindowTitle(QStringLiteral("Draft Preview..."));
    setModal(true);
    resize(900, 650);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Report Preview"), this);
    title->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(title);
    Text1_ = new QPlainTextEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    // Columns made with spaces line up only in a fixed-pitch font and with no wrapping; the style
    // hint asks for such a font where Courier New is not installed.
    Text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSize(10);
    Text1_->setFont(courier);
    layout->addWidget(Text1_, 1);
    // Print goes to the program's printer: the user sees which before pressing it.
    lblPrinter_ = new QLabel(this);
    lblPrinter_->setObjectName(QStringLiteral("lblPrinter"));
    layout->addWidget(lblPrinter_);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* buttons = new QHBoxLayout(frame);
    // Makes a button and adds it to the row, so the order of the calls below is the order on
    // screen. Auto-default is off because Enter acts as Tab in this window.
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), frame);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* html = button("cmdHTML", "&HTML");
    QPushButton* print = button("cmdPrint", "&Print");
    QPushButton* exit = button("Command1", "&Exit");
    QPushButton* save = button("Command2", "&Save To File");
    cmdback_ = button("cmdback", "Back");
    cmdnext_ = button("cmdnext", "Next");
    layout->addWidget(frame);

    ui::connectGuarded(html, &QPushButton::clicked, this, [this] { cmdHTML_Click(); });
    ui::connectGuarded(print, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    ui::connectGuarded(exit, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(save, &QPushButton::clicked, this, [this] { Command2_Click(); });
    ui::connectGuarded(cmdback_, &QPushButton::clicked, this, [this] { cmdback_Click(); });
    ui::connectGuarded(cmdnext_, &QPushButton::clicked, this, [this] { cmdnext_Click(); });
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
}

// Makes a text fit to read: a form feed becomes a visible marker and the printer codes of the
// listed slots disappear. Page-length commands have to be gone before this runs, see
// withoutPageLength().
QString frmDosEDit::replacePrinChar(const QString& strInp) {
    QString s = strInp;
    s.replace(QChar(12), QStringLiteral("<---- PAGE BREAK ---->"));
    for (int slot : {14, 15, 20, 21, 17, 16, 18}) s.remove(PrinterCode(slot));
    return s;
}

// Each line has its CR LF in front, so the lines A and B give CR LF A CR LF B, with none at the
// end, and an empty list gives no bytes. An unreadable file throws, and load(), which does not
// catch it, passes the error on.
QByteArray frmDosEDit::rawBytes() const {
    if (Coll) {
        std::string out;
        for (const QString& line : *Coll) {
            out.append("\r\n");
            base::CodePage::appendEncoded1252(line, out);
        }
        return QByteArray(out.data(), qsizetype(out.size()));
    }
    QFile f(FLNAME);
    if (!f.open(QIODevice::ReadOnly)) throw base::Error(53, f.errorString());
    return f.readAll();
}

QString frmDosEDit::rawText() const {
    // The page window's lines are the report's own text, every letter kept; the
    // text printer's file holds what the printer gets, in its code page.
    if (!Coll) return base::CodePage::decode(rawBytes(), 1252);
    QString text;
    for (const QString& line : *Coll) text += QStringLiteral("\r\n") + line;
    return text;
}

// The length byte can have any value, so the dot must match line ends too. A length of 12 is the
// same character as a form feed, and replacePrinChar() would show it as a page break if the
// command were still there. The pattern's literal is split after \x1b because C is a hexadecimal
// digit and would be read as part of the escape.
QString frmDosEDit::withoutPageLength(const QString& text) {
    // ESC C n is the page length the printer puts before the first line it writes:
    // a setting of the paper, not part of the report's text.
    static const QRegularExpression command(QStringLiteral("\x1b"
                                                           "C."),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString s = text;
    s.remove(command);
    return s;
}

// The lines are cleaned one by one, so a page-length command cannot match across a line end and
// take the CR with it. Back and Next are switched on only when the cleaned text reaches 32000
// characters. The printer's name is filled in last, so it is missing if reading the source fails.
void frmDosEDit::load() {
    if (Coll) {
        display_.clear();
        for (const QString& line : *Coll)
            display_ += QStringLiteral("\r\n") + replacePrinChar(withoutPageLength(line));
    } else {
        display_ = replacePrinChar(withoutPageLength(base::CodePage::decode(rawBytes(), 1252)));
    }
    position_ = 1;
    const bool whole = display_.size() < kWindow;
    cmdback_->setEnabled(!whole);
    cmdnext_->setEnabled(!whole);
    showWindow();
    lblPrinter_->setText(QStringLiteral("Printer : ") + ui::ProgramPrinter::effectiveName());
}

QString frmDosEDit::shownText() const {
    return Text1_->toPlainText();
}

// position_ counts from 1 and mid() from 0, hence the - 1. It counts characters of display_, where
// a line end is two characters, and not those of the box, where it is one. mid() stops at the end
// of the text, so the last window may be short.
void frmDosEDit::showWindow() {
    // The box shows the text's line ends as its own lines.
    QString part = display_.mid(position_ - 1, kWindow);
    part.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1_->setPlainText(part);
}

void frmDosEDit::cmdnext_Click() {
    if (position_ + kWindow - kOverlap < display_.size()) {
        position_ += kWindow - kOverlap;
        showWindow();
    } else {
        position_ = int(display_.size());
    }
}

// Goes back by a full window, not by Next's 31000: from 62001 it reaches 30001. From 31001 the
// result is -999, which is brought up to the first character.
void frmDosEDit::cmdback_Click() {
    position_ -= kWindow;
    if (position_ < 0) position_ = 1;
    if (position_ > 0) showWindow();
}

// Sends the raw bytes, printer codes and page length included, since the printer needs what the
// preview leaves out. A source that cannot be read is logged and shown, and gives false; otherwise
// the result is that of the spooling.
bool frmDosEDit::cmdPrint_Click() {
    QByteArray bytes;
    try {
        bytes = rawBytes();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Draft preview print: ") + e.description(), true);
        ui::msgBox(QStringLiteral("There is some error in Communicating with Printer. Please set "
                                  "the default printer to Print. Error Description ") +
                   e.description());
        return false;
    }
    return printclass::spoolRaw(bytes, 1, printclass::documentName());
}

// The copy has a fixed name in the program folder, so each save replaces the one before. It holds
// the printer codes as well.
void frmDosEDit::Command2_Click() {
    const QString path = base::ProgramFolder::file(QStringLiteral("copyReport.txt"));
    try {
        writeReplacing(path, rawBytes());
    } catch (const base::Error& e) {
        ui::msgBox(e.description());
        return;
    }
    ui::msgBox(QStringLiteral("File saved Path Is : ") + path);
}

// Spaces must be replaced before the tags go in, and the surrounding FONT tag, which has a space
// of its own, is added last. A browser would otherwise run several spaces together and the columns
// would shift. Form feeds and the codes of slots 17, 16 and 18 have no counterpart in the page and
// are dropped. CR LF stays in the source and gets a <br> after it.
QString frmDosEDit::htmlPage(const QString& rawText) {
    // Patients' and tests' names are text, not mark-up: escaped before the codes
    // become tags.
    QString s = rawText.toHtmlEscaped();
    s.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    s.remove(QChar(12));
    s.replace(PrinterCode(14), QStringLiteral("<STRONG>"));
    s.replace(PrinterCode(15), QStringLiteral("</STRONG>"));
    s.replace(PrinterCode(20), QStringLiteral("<U>"));
    s.replace(PrinterCode(21), QStringLiteral("</U>"));
    for (int slot : {17, 16, 18}) s.remove(PrinterCode(slot));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n<br>"));
    return QStringLiteral("<HTML><BODY><FONT face='Courier New'>") + s +
           QStringLiteral("</Font></BODY></HTML>");
}

// Starts from rawText() and not rawBytes(), so letters of Coll that code page 1252 lacks are still
// there when the page is encoded.
void frmDosEDit::cmdHTML_Click() {
    const QString path = base::ProgramFolder::file(QStringLiteral("Report.html"));
    try {
        const QString page = htmlPage(rawText());
        writeReplacing(path, base::CodePage::htmlBytes(page));
    } catch (const base::Error& e) {
        ui::msgBox(e.description());
        return;
    }
    ui::msgBox(QStringLiteral("File saved Path Is : ") + path);
    // The opener may not have been set, and calling an empty std::function throws. The page is
    // already saved, so its result is not looked at.
    if (documentOpener()) documentOpener()(path);
}

// Esc takes the same way out as the Exit button, through close().
void frmDosEDit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace printing
