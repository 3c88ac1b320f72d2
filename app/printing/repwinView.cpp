/*
 * Shows a graphic report in a window, one page at a time, and sends it on as printed pages, a PDF,
 * a mail or draft text. Buttons and function keys end in the same handlers. A handler that prints
 * first asks outputRefused(), then keeps the result of printingOn() in a local, since the
 * printer's name is read through ui::ProgramPrinter while that object lives. leftTheWindow() runs
 * once output has gone out. The copies box holds the number of the current page alone; showPage()
 * moves the texts between it and pageCopies_.
 */
#include "app/printing/repwinView.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <QFile>
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/frmDetailError.h"
#include "app/printing/GraphicReportPdf.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/frmDosEDit.h"
#include "app/printing/printclass.h"
#include "app/printing/repwin.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/print/RawPrint.h"
#include "platform/report/Layout.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

const QString kNotAvailable = QStringLiteral("Not available in this version");

// One page of the report at the screen's resolution.
class PageCanvas : public QWidget {
public:
    // The report is kept by reference and has to outlive the painting; the window's own report_
    // pointer sees to that.
    PageCanvas(const GraphicReport& report, QWidget* parent) : QWidget(parent), report_(report) {
        setObjectName(QStringLiteral("PageCanvas"));
        setPage(0);
    }
    int page = 0;
    void setPage(int p) {
        page = p;
        // The height is asked for per page, so the size is set again at each page turn; the scroll
        // area takes its range from it.
        const double scale = report::PageRenderer::scaleFor(logicalDpiX());
        setFixedSize(int(report_.layout.pageWidth * scale), int(report_.pageHeight(page) * scale));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const double scale = report::PageRenderer::scaleFor(logicalDpiX());
        // The same scale as in setPage(), so the renderer can draw in the layout's units and the
        // page fills the widget.
        p.scale(scale, scale);
        report::PageRenderer::draw(p, report_.layout, page);
    }

private:
    const GraphicReport& report_;
};

}  // namespace

repwinView::repwinView(std::shared_ptr<GraphicReport> report, int copies, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)) {
    setObjectName(QStringLiteral("repwin"));
    // close() also deletes the window, so it has to be created with new, and a pointer kept
    // elsewhere is dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 800);
    auto* layout = new QVBoxLayout(this);
    Frame1_ = new QWidget(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    // The buttons go on in a second row where the window is too narrow for one.
    auto* buttons = new ui::FlowLayout(Frame1_);
    const auto button = [&](const char* name, const char* caption, bool built) {
        auto* b = new QPushButton(QString::fromLatin1(caption), Frame1_);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        // Tab reaches the buttons, but a click leaves the focus where it was, for instance in the
        // copies box.
        b->setFocusPolicy(Qt::TabFocus);
        if (!built) {
            b->setEnabled(false);
            b->setToolTip(kNotAvailable);
        }
        buttons->addWidget(b);
        return b;
    };
    back_ = button("Command4", "&Back", true);
    next_ = button("Command2", "&Next", true);
    QPushButton* printPage = button("Command1", "&Print Page", true);
    QPushButton* printAll = button("prntall", "F2:Print &All", true);
    QPushButton* pdf = button("cmdPDF", "F9: PDF", true);
    // The mailer is looked for once, when the window is built. convertToPDF() looks again, because
    // F11 gets there even with this button disabled.
    QPushButton* mail = button("cmdEmail", "F11:Email", bool(reportMailer()));
    QPushButton* draft = button("cmdDraft", "&Draft Printing", true);
    QPushButton* draftPreview = button("cmdDraftPrev", "Draft Preview", true);
    auto* copiesLabel = new QLabel(QStringLiteral("No. of Copies"), Frame1_);
    copiesLabel->setObjectName(QStringLiteral("Label1"));
    buttons->addWidget(copiesLabel);
    copies_ = new zvTextBox(Frame1_);
    copies_->setObjectName(QStringLiteral("txtnumcopies"));
    copies_->setIsNumeric(true);
    copies_->setDecimalPlaces(2);
    copies_->setText(QString::number(copies));
    // The box sizes its inner line edit itself; the row gives it a line edit's size.
    copies_->setFixedSize(50, copies_->textBox()->sizeHint().height());
    buttons->addWidget(copies_);
    QPushButton* exit = button("Command3", "&Exit", true);
    // The printer the pages go to, chosen in the printer dialog.
    QPushButton* printers = button("Command6", "", true);
    printers->setToolTip(QStringLiteral("Show Printers"));
    printers->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    if (printers->icon().isNull()) printers->setText(QStringLiteral("Printers"));
    layout->addWidget(Frame1_);

    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    // The window's own keys move the page; the view takes no keys of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setObjectName(QStringLiteral("PageView"));
    auto* canvas = new PageCanvas(*report_, scroll);
    canvas_ = canvas;
    scroll->setWidget(canvas);
    scroll->setAlignment(Qt::AlignHCenter);
    layout->addWidget(scroll, 1);

    ui::connectGuarded(next_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    ui::connectGuarded(back_, &QPushButton::clicked, this, [this] { Command4_Click(); });
    ui::connectGuarded(exit, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(printers, &QPushButton::clicked, this, [this] { Command6_Click(); });
    ui::connectGuarded(pdf, &QPushButton::clicked, this, [this] { convertToPDF(false); });
    ui::connectGuarded(mail, &QPushButton::clicked, this, [this] { convertToPDF(true); });
    ui::connectGuarded(printPage, &QPushButton::clicked, this, [this] { command1_Click(); });
    ui::connectGuarded(printAll, &QPushButton::clicked, this, [this] { prntall_Click(); });
    ui::connectGuarded(draft, &QPushButton::clicked, this, [this] { cmdDraft_Click(); });
    ui::connectGuarded(draftPreview, &QPushButton::clicked, this, [this] { cmdDraftPrev_Click(); });
    // findChildren() goes down through nested children too, so an edit inside the copies box is
    // watched as well. This has to follow the last button() call: a control added later would get
    // its keys before the window does.
    for (QWidget* control : Frame1_->findChildren<QWidget*>()) control->installEventFilter(this);
    // showPage() reads and writes these entries, so they are filled before its first call. Every
    // page starts with the same number of copies.
    pageCopies_.assign(size_t(pageCount()), copies_->text());
    showPage(0);
}

int repwinView::pageCount() const {
    return report_->layout.pageCount();
}

void repwinView::showPage(int page) {
    // A page outside the report changes nothing, so Next on the last page and Back on the first
    // need no test of their own.
    if (page < 0 || page >= pageCount()) return;
    // Every page keeps its own number of copies, as each page had its own box.
    if (page_ >= 0 && size_t(page_) < pageCopies_.size())
        pageCopies_[size_t(page_)] = copies_->text();
    page_ = page;
    if (size_t(page) < pageCopies_.size()) copies_->setText(pageCopies_[size_t(page)]);
    static_cast<PageCanvas*>(canvas_)->setPage(page);
    // captions needs an entry for every page of the layout; the index is not checked against it.
    setWindowTitle(report_->captions[size_t(page)]);
    // With three pages, the first shows both buttons with Back disabled, the second has both
    // enabled, and the third hides Next. A report of one page shows both, disabled.
    next_->setVisible(page + 1 < pageCount() || page == 0);
    back_->setVisible(page > 0 || page == 0);
    next_->setEnabled(page + 1 < pageCount());
    back_->setEnabled(page > 0);
    canvas_->update();
}

void repwinView::Command2_Click() {
    showPage(page_ + 1);
}

void repwinView::Command4_Click() {
    showPage(page_ - 1);
}

// Null when the report has no printer role; the program's printer then stays as it is. Callers
// keep the result in a named local to the end of their work, although they hardly use it: a
// discarded result would be destroyed at once, before anything is printed.
std::unique_ptr<RolePrinting> repwinView::printingOn() const {
    if (!report_->printerRole) return nullptr;
    auto on = std::make_unique<RolePrinting>(*report_->printerRole);
    if (!chosenPrinter_.isEmpty()) on->choose(chosenPrinter_);
    return on;
}

void repwinView::Command6_Click() {
    // Taken before the dialog, so that the name offered there is the printer this window prints
    // on. An empty answer leaves every choice as it was.
    const auto on = printingOn();
    const QString chosen = ui::prompter().printer(ui::ProgramPrinter::effectiveName());
    if (chosen.isEmpty()) return;
    // This window prints there, whatever its kind's printer; and, as everywhere,
    // the choice is the program's printer from now on.
    if (on) chosenPrinter_ = chosen;
    RolePrinting::userChose(chosen);
}

void repwinView::cmdDraftPrev_Click() {
    // Lives as long as exec() runs, so what the preview does with the program's printer falls on
    // this window's printer.
    const auto on = printingOn();
    frmDosEDit preview(this);
    preview.Coll = report_->collline;
    preview.load();
    preview.exec();
}

namespace {

// A copies box below 1 (0, blank, negative, not a number) prints nothing, and
// says so.
const QString kNoCopies = QStringLiteral("Enter the number of copies to print (1 or more).");

const QString kNoPrinterInstalled =
    QStringLiteral("No printer is added. Please add a printer in the system's printer settings ");

}  // namespace

int repwinView::copiesOf(const QString& text) {
    const double n = core::ToDbl(base::Value(text));
    // The limit is tested before rounding: 0.9 gives 0, though it would round to 1. From 1 up,
    // halves go to the even number, so 1.5 and 2.5 both give 2 and 3.5 gives 4.
    return n < 1 ? 0 : int(base::roundHalfEven(n));
}

int repwinView::copiesAsked() const {
    return copiesOf(copies_->text());
}

void repwinView::leftTheWindow() {
    // The callback is optional. Print All comes here once for each page that printed, so a
    // callback has to bear being run several times for one report.
    if (report_->whenOutput) report_->whenOutput();
}

bool repwinView::outputRefused() {
    // An empty text means output is allowed; any other text is both the refusal and the message
    // shown.
    if (report_->outputRefused.isEmpty()) return false;
    ui::msgBox(report_->outputRefused, ui::OkOnly + ui::Exclamation);
    return true;
}

void repwinView::PrintCurrentForm() {
    if (outputRefused()) return;
    const auto on = printingOn();
    // A base::Error from the printer goes on to the caller; the question whether to try again
    // belongs to command1_Click().
    if (printOnce(PrintedPage(*report_, page_))) leftTheWindow();
}

bool repwinView::printOnce(const QByteArray& page) {
    // The hooks run for each copy, not for each page: three copies ask three times. A refusal is a
    // plain false, so the caller can go on to its next copy.
    if (!BeforePrintDocumentHook(report_->reportType, report_->reportKey)) {
        ui::msgBox(QStringLiteral("Report Cannot be printed"));
        return false;
    }
    const rawprint::Result r =
        rawprint::submitDocument(ui::ProgramPrinter::effectiveName(), printclass::documentName(),
                                 page, QByteArrayLiteral("application/pdf"));
    // Every status but Done ends as an exception, which skips the After hook and, in Print Page,
    // leads to the question whether to try again.
    if (r.status != rawprint::Status::Done) throw base::Error(482, r.error);
    AfterPrintDocumentHook(report_->reportType, report_->reportKey);
    return true;
}

bool repwinView::printerTakesPages() {
    // Has to be called while the caller's printingOn() result lives, because printOnce() reads the
    // same name again and both must mean one printer.
    const QString printer = ui::ProgramPrinter::effectiveName();
    if (printer.isEmpty()) {
        // A kind of print with a printer of its own says which one is missing.
        ui::msgBox(report_->printerRole ? RolePrinting::noPrinterMessage() : kNoPrinterInstalled);
        return false;
    }
    // A raw text queue would print the page's PDF bytes as text: the text of the
    // report goes there by Draft Printing.
    const QString refused = rawprint::pageJobRefusal(printer, true);
    if (refused.isEmpty()) return true;
    ui::msgBox(refused);
    return false;
}

void repwinView::command1_Click() {
    if (outputRefused()) return;
    const auto on = printingOn();
    if (!printerTakesPages()) return;
    // One pass is one attempt. It ends by a return when the copies are out, the number is below 1
    // or the user declines; a Yes after an error begins a new pass, with the copies box read again
    // and the page made again.
    for (;;) {
        try {
            const int count = copiesAsked();
            if (count < 1) {
                ui::msgBox(kNoCopies);
                copies_->setFocus();
                return;
            }
            // The copies are one drawing: the same bytes in jobs of their own.
            const QByteArray page = PrintedPage(*report_, page_);
            bool printed = false;
            // printOnce() has to stand on the left of ||. The other way round, the first copy that
            // printed would stop the call for the rest, and 3 copies would come out as 1.
            for (int copy = 0; copy < count; ++copy) printed = printOnce(page) || printed;
            if (printed) leftTheWindow();
            return;
        } catch (const base::Error& e) {
            core::LogError(QStringLiteral("Printing a page: ") + e.description(), true);
            if (ui::msgBox(QStringLiteral("Error in communicating with Printer. Try Again ") +
                               e.description(),
                           ui::YesNo, QStringLiteral("Printer Error")) != ui::Yes)
                return;
        }
    }
}

void repwinView::prntall_Click() {
    if (outputRefused()) return;
    const auto on = printingOn();
    if (!printerTakesPages()) return;
    // Each page with its own copies; more than one copy of a page holds for the
    // pages after it too. Nothing prints while one page would print no copy.
    pageCopies_[size_t(page_)] = copies_->text();
    // The numbers are worked out on a copy, so a refusal below leaves what the user entered for
    // the other pages. In boxes, 1, 3, 2 becomes 1, 3, 3, and 3, 0 becomes 3, 3: the carried
    // number replaces the 0 before it is tested.
    std::vector<QString> boxes = pageCopies_;
    for (size_t page = 0; page < boxes.size(); ++page) {
        if (copiesOf(boxes[page]) < 1) {
            showPage(int(page));
            ui::msgBox(kNoCopies);
            copies_->setFocus();
            return;
        }
        if (copiesOf(boxes[page]) > 1 && page + 1 < boxes.size()) boxes[page + 1] = boxes[page];
    }
    pageCopies_ = boxes;
    for (int page = 0; page < pageCount(); ++page) {
        // command1_Click() prints page_ and takes its count from the copies box, so each page has
        // to be the shown one before its turn.
        showPage(page);
        command1_Click();
    }
    close();
}

void repwinView::cmdDraft_Click() {
    if (outputRefused()) return;
    const auto on = printingOn();
    const std::optional<TextPrintOptions> options = draftPrintOptionsAsker()();
    // No options means no draft: nothing is written or spooled, and the report's callback does not
    // run.
    if (!options) return;
    // The lines go out once, in the text printer's own encoding and line ends.
    std::string bytes;
    for (const QString& line : report_->collline) {
        // Each line gets its own ending, the last one too: the lines A and B give six bytes.
        base::CodePage::appendEncoded1252(line, bytes);
        bytes += "\r\n";
    }
    const QByteArray text = QByteArray::fromStdString(bytes);
    // With alternatefile the text is written to Report.txt and then also spooled below; without
    // it, writing to the named path is the whole output.
    const QString path = options->alternatefile
                             ? base::ProgramFolder::file(QStringLiteral("Report.txt"))
                             : printclass::outputPathFor(options->filname);
    QFile out(path);
    // The file is opened without the Text flag, so the CR LF pairs above are written unchanged.
    // write() may only fill a buffer, so a full disk can show first at flush(), which is why that
    // is tested too.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() ||
        !out.flush()) {
        // Read before close(), which resets the device's error text.
        const QString why = out.errorString();
        out.close();
        core::LogError(QStringLiteral("Draft printing to ") + path + QStringLiteral(": ") + why,
                       true);
        ui::msgBox(QStringLiteral("NO FILE NAME") + why);
        core::ShowErrorDetails(why, QString(), this);
        return;
    }
    out.close();
    if (options->alternatefile)
        printclass::spoolRaw(text, 1, core::app().packageCode + QStringLiteral("..Report"));
    leftTheWindow();
}

QString repwinView::convertToPDF(bool forMail) {
    if (outputRefused()) return {};
    // An empty path is returned for each way out before the file is written: output refused, no
    // mailer, or a failed export.
    if (forMail && !reportMailer()) {
        ui::msgBox(kNotAvailable);
        return {};
    }
    const QString path = base::ProgramFolder::file(QStringLiteral("Report.pdf"));
    try {
        ExportGraphicReportPdf(*report_, path);
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Unable to create File ") + path + QStringLiteral("\n") +
                       QStringLiteral("Error has occured ") +
                       core::ShownText(e, QStringLiteral("Report PDF ") + path),
                   ui::Exclamation);
        return {};
    }
    if (forMail) {
        // The path is returned whether or not the mailer reports success, but only a success
        // counts as the report having left the window.
        if (reportMailer()(path)) leftTheWindow();
        return path;
    }
    leftTheWindow();
    // The program folder may be one the user never sees: the message says where
    // the file is, as the lab report's PDF does.
    ui::msgBox(QStringLiteral("Report Exported to file ") + path);
    if (documentOpener()) documentOpener()(path);
    return path;
}

void repwinView::scrollBy(int twipsAcross, int twipsDown) {
    const double scale = report::PageRenderer::scaleFor(canvas_->logicalDpiX());
    QScrollBar* across = scroll_->horizontalScrollBar();
    QScrollBar* down = scroll_->verticalScrollBar();
    // The pixels are cut towards zero, so a step up is as long as the same step down: at a scale
    // of 1/15, 1000 twips move 66 pixels and -1000 move -66. The scroll bar itself stops at its
    // ends.
    across->setValue(across->value() + int(twipsAcross * scale));
    down->setValue(down->value() + int(twipsDown * scale));
}

// True means the key is used up. It is asked from two places: the event filter for the controls in
// Frame1, and keyPressEvent() for keys that reach the window itself.
bool repwinView::windowKey(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_F5:
            Frame1_->setVisible(!Frame1_->isVisible());
            return true;
        case Qt::Key_F2:
            // The keys do not pass through the connectGuarded() connections of the buttons, so
            // each handler is wrapped here.
            ui::guarded(this, [this] { prntall_Click(); });
            return true;
        case Qt::Key_F9:
            ui::guarded(this, [this] { convertToPDF(false); });
            return true;
        case Qt::Key_F11:
            ui::guarded(this, [this] { convertToPDF(true); });
            return true;
        // The page is taller and wider than the window: Page Up and Page Down move
        // it by 1000 twips, Alt with an arrow by 100, as the page moved under the
        // main window.
        case Qt::Key_PageDown:
            scrollBy(0, 1000);
            return true;
        case Qt::Key_PageUp:
            scrollBy(0, -1000);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // Without Alt the arrows stay with the control that has the focus, so the cursor still
            // moves in the copies box.
            if (!(event->modifiers() & Qt::AltModifier)) return false;
            const int step = 100;
            if (event->key() == Qt::Key_Down) scrollBy(0, step);
            if (event->key() == Qt::Key_Up) scrollBy(0, -step);
            if (event->key() == Qt::Key_Left) scrollBy(-step, 0);
            if (event->key() == Qt::Key_Right) scrollBy(step, 0);
            return true;
        }
        default:
            return false;
    }
}

bool repwinView::eventFilter(QObject* watched, QEvent* event) {
    // The window takes its keys before the button or box that has the focus.
    if (event->type() == QEvent::KeyPress && windowKey(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void repwinView::keyPressEvent(QKeyEvent* event) {
    if (!windowKey(event)) QWidget::keyPressEvent(event);
}

}  // namespace printing
