/*
 * Shows a report page by page in a window and prints, exports or restyles it. One job object holds
 * the layout, whose items are drawn and printed, and for each page a model whose labels refer to
 * those items by number. Pages are normally built as needed: Next builds one, while printing all,
 * searching and changing font or width first build the rest. The canvas draws straight from the
 * job and reports clicks by label index. Closing passes through closeEvent, which ends the report
 * once and drops its work table.
 */
#include "testform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "PreviewPageBuilder.h"
#include "app/core/Conversions.h"
#include "app/core/TempTables.h"
#include "app/masters/frmsrchstr.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "frmcustrep.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Tab reaches the button but a click does not focus it, so after a click the keys still go to
    // the window's keyPressEvent.
    b->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(b);
    return b;
}

const QString kNoPrinter = QStringLiteral(
    "No printer is added. Please use the system's printer settings to add a printer ");

}  // namespace

// ---- the page on screen ----------------------------------------------------------------

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageCanvas"));
    // Qt then does not erase the widget before painting, so paintEvent has to cover the whole area
    // itself, which its white fill does even without a layout.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// Keeps the pointers without copying, so the layout and the model must stay alive and in place
// while shown. The resize matters too: the scroll area takes its range from the size of the
// canvas.
void PreviewCanvas::setPage(const report::Layout* layout, int page, const PreviewPage* model) {
    layout_ = layout;
    page_ = page;
    model_ = model;
    resize(sizeHint());
    update();
}

double PreviewCanvas::pixelsPerTwip() const {
    return report::PageRenderer::scaleFor(logicalDpiX());
}

QSize PreviewCanvas::sizeHint() const {
    if (!layout_) return {800, 1000};
    const double s = pixelsPerTwip();
    // Rounded up so that the last partial pixel is not cut off: at a scale of 1/15, a width of
    // 11906 gives 793.7 and so 794 pixels.
    return {int(std::ceil(layout_->pageWidth * s)), int(std::ceil(layout_->pageHeight * s))};
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!layout_) return;
    const double s = pixelsPerTwip();
    p.scale(s, s);
    report::PageRenderer::draw(p, *layout_, page_);
    // The marks of double clicks, which only the screen shows.
    if (!model_) return;
    report::Layout marks;
    marks.pages.emplace_back();
    // The marks go into a temporary layout of one page, so the job's own layout, the one that is
    // printed, does not receive them. Each box copies the rectangle of its label's item and is
    // drawn at the same scale, so the two coincide.
    for (const auto& [index, l] : model_->labels)
        if (l.border && l.item >= 0) {
            report::PlacedItem box;
            box.kind = report::PlacedItem::Kind::Box;
            box.rect = layout_->pages[size_t(page_)].items[size_t(l.item)].rect;
            box.colour = Qt::black;
            marks.pages.back().items.push_back(box);
        }
    if (!marks.pages.back().items.empty()) report::PageRenderer::draw(p, marks, 0);
}

// Returns the index of the label under a widget pixel, or -1 for empty space and for text that
// belongs to no label. The pixel is first turned into layout units: at a scale of 1/15, pixel 40
// becomes 600.
int PreviewCanvas::labelAt(QPoint pixels) const {
    if (!layout_ || !model_) return -1;
    const double s = pixelsPerTwip();
    const int item =
        report::textItemAt(*layout_, page_, QPoint(int(pixels.x() / s), int(pixels.y() / s)));
    if (item < 0) return -1;
    // The layout knows only item numbers, so the label is found by searching the model for the one
    // that refers to this item.
    for (const auto& [index, l] : model_->labels)
        if (l.item == item) return index;
    return -1;
}

void PreviewCanvas::mousePressEvent(QMouseEvent* e) {
    const int i = labelAt(e->position().toPoint());
    if (i >= 0) emit labelClicked(i);
}

// Qt sends an ordinary press before the double click, so the label has already been reported as
// clicked, and coloured blue, when its box is added.
void PreviewCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    const int i = labelAt(e->position().toPoint());
    if (i >= 0) emit labelDoubleClicked(i);
}

// ---- the window --------------------------------------------------------------------------

testform::testform(RenderJob r, QWidget* parent) : QWidget(parent), job_(new PreviewJob) {
    setObjectName(QStringLiteral("testform"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The title and the recordset are taken from r here because r is moved into the job further
    // down.
    setWindowTitle(r.job.repohd());
    if (r.job.rs) {
        rs_ = *r.job.rs;
        if (rs_.isOpen()) rs_.moveFirst();
        // The screen's recordset is done with: the window reads its own copy.
        if (r.job.CLOSERS && r.job.rs->isOpen()) r.job.rs->close();
    }
    // Set before the move, so that the job carries a pointer to the window's own recordset. That
    // pointer is valid only as long as the window lives.
    r.job.rs = &rs_;
    job_->r = std::move(r);
    job_->plans = PlanColumns(rs_, job_->r.Coll);
    job_->lookups = std::make_unique<MasterLookups>();

    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    auto* buttons = new QHBoxLayout(frame_);
    buttons->setContentsMargins(2, 2, 2, 2);
    auto* cmdPrint = button(frame_, buttons, "Command1", QStringLiteral("&Print Page"));
    auto* cmdAll = button(frame_, buttons, "Command5", QStringLiteral("Print &All"));
    auto* cmdDraft = button(frame_, buttons, "cmddraft", QStringLiteral("&Dos Printing"));
    auto* cmdPdf = button(frame_, buttons, "Command9", QStringLiteral("PDF"));
    auto* cmdStyle = button(frame_, buttons, "cmdcustrep", QStringLiteral("Setting"));
    auto* cmdPrinter = button(frame_, buttons, "Command6", QStringLiteral("&Show Printer"));
    auto* cmdFonts = button(frame_, buttons, "Command7", QStringLiteral("&Fonts"));
    auto* cmdWidth = button(frame_, buttons, "Command8", QStringLiteral("&Width"));
    auto* cmdSearch = button(frame_, buttons, "srch", QStringLiteral("&Search"));
    auto* cmdBack = button(frame_, buttons, "Command4", QStringLiteral("&Back"));
    auto* cmdNext = button(frame_, buttons, "Command2", QStringLiteral("&Next"));
    auto* cmdExit = button(frame_, buttons, "Command3", QStringLiteral("E&xit          "));
    labelquit_ = new QLabel(QStringLiteral("Esc: Quit"), frame_);
    labelquit_->setObjectName(QStringLiteral("Labelquit"));
    labelhlp_ = new QLabel(QStringLiteral("F1: Help"), frame_);
    labelhlp_->setObjectName(QStringLiteral("Labelhlp"));
    buttons->addWidget(labelquit_);
    buttons->addWidget(labelhlp_);
    buttons->addStretch();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPage"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setFocusPolicy(Qt::NoFocus);
    canvas_ = new PreviewCanvas;
    // The scroll area takes ownership of the canvas, which is why it is created without a parent.
    scroll_->setWidget(canvas_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    layout->addWidget(scroll_, 1);

    ui::connectGuarded(cmdPrint, &QPushButton::clicked, this, [this] { command1_Click(); });
    ui::connectGuarded(cmdAll, &QPushButton::clicked, this, [this] { PrintAllPages(); });
    ui::connectGuarded(cmdDraft, &QPushButton::clicked, this, [this] { cmdDraft_Click(); });
    ui::connectGuarded(cmdPdf, &QPushButton::clicked, this, [this] { Command9_Click(); });
    ui::connectGuarded(cmdStyle, &QPushButton::clicked, this, [this] { cmdcustrep_Click(); });
    ui::connectGuarded(cmdPrinter, &QPushButton::clicked, this, [this] { Command6_Click(); });
    ui::connectGuarded(cmdFonts, &QPushButton::clicked, this, [this] { Command7_Click(); });
    ui::connectGuarded(cmdWidth, &QPushButton::clicked, this, [this] { Command8_Click(); });
    ui::connectGuarded(cmdSearch, &QPushButton::clicked, this, [this] { srch_Click(); });
    ui::connectGuarded(cmdBack, &QPushButton::clicked, this, [this] { Command4_Click(); });
    ui::connectGuarded(cmdNext, &QPushButton::clicked, this, [this] { Command2_Click(); });
    ui::connectGuarded(cmdExit, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(canvas_, &PreviewCanvas::labelClicked, this, [this](int i) { Label0_Click(i); });
    connect(canvas_, &PreviewCanvas::labelDoubleClicked, this,
            [this](int i) { Label0_DblClick(i); });

    // The first page has to exist before showPageAt(0) indexes it. The others wait for Next unless
    // calculateonpreview asks for all of them now.
    BuildPreviewPage(*job_);
    if (job_->r.job.calculateonpreview) buildAll();
    showPageAt(0);
    resize(1000, 760);
    setFocusPolicy(Qt::StrongFocus);
}

testform::~testform() = default;

// pageNumber counts from 1. A page outside the built ones, or an index the page lacks, gives null.
// The pointer leads into the job's own page, so it must not be kept beyond changes to the pages.
const PreviewLabel* testform::label(int pageNumber, int index) const {
    if (pageNumber < 1 || pageNumber > pageCount()) return nullptr;
    const auto& labels = job_->pages[size_t(pageNumber - 1)].labels;
    auto it = labels.find(index);
    return it == labels.end() ? nullptr : &it->second;
}

// An unknown label gives an invalid QColor, which a caller can tell from black with isValid().
QColor testform::labelColour(int pageNumber, int index) const {
    const PreviewLabel* l = label(pageNumber, index);
    if (!l) return {};
    return job_->layout.pages[size_t(pageNumber - 1)].items[size_t(l->item)].colour;
}

// The index counts from 0 and its page must be built already. The signal reports the number
// counted from 1, so index 0 is announced as page 1.
void testform::showPageAt(int index) {
    current_ = index;
    canvas_->setPage(&job_->layout, index, &job_->pages[size_t(index)]);
    scroll_->horizontalScrollBar()->setValue(0);
    scroll_->verticalScrollBar()->setValue(0);
    emit pageShown(index + 1);
}

bool testform::buildNext() {
    if (job_->complete()) return false;
    BuildPreviewPage(*job_);
    return true;
}

void testform::buildAll() {
    // One page after the other: a long report never nests its pages' layouts.
    while (!job_->complete()) BuildPreviewPage(*job_);
}

// Moves through the pages already built and builds one more only at their end. With 3 built and
// the third shown, current_ is 2 and 2 + 1 < 3 fails, so a fourth is built unless the report is
// complete.
void testform::Command2_Click() {
    if (current_ + 1 < pageCount()) {
        showPageAt(current_ + 1);
        return;
    }
    if (job_->complete()) {
        ui::msgBox(QStringLiteral("This is the last page"), ui::OkOnly);
        return;
    }
    buildNext();
    showPageAt(pageCount() - 1);
}

void testform::Command4_Click() {
    if (current_ == 0) {
        ui::msgBox(QStringLiteral("This is the first page"), ui::OkOnly);
        return;
    }
    showPageAt(current_ - 1);
}

void testform::Command3_Click() {
    close();
}

void testform::closeEvent(QCloseEvent* e) {
    endReport();
    QWidget::closeEvent(e);
}

// The flag makes a second close harmless to the recordset and the table. The recordset is closed
// before the table is dropped, and its name is cleared first, so it is handed to DropRunTable
// once.
void testform::endReport() {
    if (ended_) return;
    ended_ = true;
    if (job_->r.job.CLOSERS && rs_.isOpen()) rs_.close();
    const QString table = job_->r.job.DELTABNAME.trimmed();
    if (!table.isEmpty()) {
        job_->r.job.DELTABNAME.clear();
        core::DropRunTable(table);
    }
}

// Copies the job for another output kind, reading from this window's recordset. DELTABNAME is
// cleared in the copy so that the table is dropped by endReport here and not by the receiver as
// well.
ReportJob testform::handOverJob() const {
    ReportJob j = job_->r.job;
    j.rs = const_cast<db::Recordset*>(&rs_);
    j.DELTABNAME.clear();
    j.printpageno = false;
    j.CLOSERS = true;
    j.firstPageNo = 1;
    j.hideRundate = false;
    j.calculateonpreview = 0;
    j.lastPageWindow = nullptr;
    return j;
}

void testform::cmdDraft_Click() {
    if (!rs_.isOpen()) return;
    rs_.moveFirst();
    // The report has to run before the close, because endReport may close the recordset and drop
    // the table it was given.
    RunDraftReport(job_->r.Coll, handOverJob(), false);
    Command3_Click();
}

void testform::Command9_Click() {
    if (!rs_.isOpen()) return;
    rs_.moveFirst();
    RunPdfReport(job_->r.Coll, handOverJob(), false);
    Command3_Click();
}

void testform::cmdcustrep_Click() {
    // Closing first is possible because Qt deletes a WA_DeleteOnClose widget later, from the event
    // loop, so parentWidget() still works below. The dialog gets that parent, not this window, and
    // so outlives it.
    Command3_Click();
    // Not modal: the new style shows from the next preview on.
    auto* d = new frmcustrep(parentWidget());
    d->show();
}

void testform::Command6_Click() {
    // The choice is kept by ProgramPrinter, and each later print attempt asks it for the name
    // again. An empty answer keeps the current printer.
    const QString chosen = ui::prompter().printer(ui::ProgramPrinter::effectiveName());
    if (!chosen.isEmpty()) ui::ProgramPrinter::select(chosen);
}

// Builds the remaining pages first, since a page built afterwards would miss the change. The
// callback gets page indexes from 0, and the window ends on the last page, wherever it was before.
void testform::walk(const std::function<void(int)>& change) {
    buildAll();
    for (int p = 0; p < pageCount(); ++p) change(p);
    showPageAt(pageCount() - 1);
}

// Carries the model over to the drawn items: each label's width goes into its item's rectangle,
// then the text is laid out again. It must follow any change of font or width, or the old line
// layout would remain.
void testform::relayPage(int p) {
    PreviewPage& pg = job_->pages[size_t(p)];
    auto& items = job_->layout.pages[size_t(p)].items;
    for (auto& [index, l] : pg.labels) {
        report::PlacedItem& it = items[size_t(l.item)];
        it.rect.setWidth(int(std::nearbyint(l.width)));
        report::relayLabel(it, PreviewAlignment(l.alignment));
    }
}

void testform::Command7_Click() {
    report::FontSpec start{job_->fntname, double(job_->fntsize)};
    QFont initial(job_->fntname);
    // Qt requires a point size above 0, so a smaller stored size opens the dialog at 1.
    initial.setPointSize(qMax(1, job_->fntsize));
    const std::optional<QFont> chosen = ui::prompter().font(initial);
    if (!chosen) return;  // a cancelled dialog changes nothing
    const QString name = chosen->family();
    // Rounds to a whole size, with halves going to the even neighbour by default: 10.5 becomes 10
    // and 11.5 becomes 12.
    const int size = int(std::nearbyint(chosen->pointSizeF()));
    walk([&](int p) {
        auto& items = job_->layout.pages[size_t(p)].items;
        for (auto& [index, l] : job_->pages[size_t(p)].labels) {
            report::PlacedItem& it = items[size_t(l.item)];
            it.font.name = name;
            it.font.size = size;
            it.font.bold = chosen->bold();
            it.font.italic = chosen->italic();
            it.font.underline = chosen->underline();
        }
        relayPage(p);
    });
}

void testform::Command8_Click() {
    const int old = job_->pages[size_t(current_)].wdthmul;
    const std::optional<QString> answer =
        ui::inputBox(QStringLiteral("OLD FACTOR IS ") + QString::number(old) +
                     QStringLiteral(". NEW MULTIPLY FACTOR AS "));
    const double typed = answer ? core::ToDbl(*answer) : 0;
    // A cancelled prompt, zero or a negative number falls back to the factor of the page shown.
    // The walk still runs, so the window moves to the last page even then.
    const double factor = typed > 0 ? typed : old;
    walk([&](int p) {
        PreviewPage& pg = job_->pages[size_t(p)];
        // The new factor replaces the old one instead of adding to it: a width of 1200 at factor 2
        // becomes 1800 at factor 3. This has to precede the update of wdthmul, which it divides
        // by.
        for (auto& [index, l] : pg.labels) l.width = l.width * factor / pg.wdthmul;
        pg.wdthmul = int(std::nearbyint(factor));
        relayPage(p);
    });
}

// Compares in capitals on both sides, so case does not matter, and a match may lie anywhere in the
// caption. Hits turn red on every page, and those of an earlier search stay red until their page
// is printed.
void testform::srch_Click() {
    const QString text = core::ToStr(masters::frmsrchstr::ask(this)).toUpper();
    // Esc in the prompt gives no text: nothing is searched for.
    if (text.isEmpty()) return;
    walk([&](int p) {
        auto& items = job_->layout.pages[size_t(p)].items;
        for (auto& [index, l] : job_->pages[size_t(p)].labels)
            if (core::ToStr(l.caption).toUpper().contains(text))
                items[size_t(l.item)].colour = QColor(255, 0, 0);
    });
    canvas_->update();
}

// The colour is set in the layout item, so it is still there after paging away and back. A double
// click's border is kept in the label instead and reaches only the screen.
void testform::Label0_Click(int index) {
    auto& pg = job_->pages[size_t(current_)];
    auto it = pg.labels.find(index);
    if (it == pg.labels.end()) return;
    job_->layout.pages[size_t(current_)].items[size_t(it->second.item)].colour = QColor(0, 0, 255);
    canvas_->update();
}

void testform::Label0_DblClick(int index) {
    auto& pg = job_->pages[size_t(current_)];
    auto it = pg.labels.find(index);
    if (it == pg.labels.end()) return;
    it->second.border = true;
    canvas_->update();
}

report::OutputResult testform::printOn(QPrinter& printer, const std::vector<int>& pages) {
    const ReportJob& j = job_->r.job;
    // Has to happen before painting starts on the printer. Values other than 1 and 2 leave its
    // orientation as it is.
    if (j.chagePrinterOrientation == 1) printer.setPageOrientation(QPageLayout::Portrait);
    if (j.chagePrinterOrientation == 2) printer.setPageOrientation(QPageLayout::Landscape);
    std::vector<int> zeroBased;
    for (int p : pages) {
        // Callers pass page numbers from 1, while the layout counts from 0.
        zeroBased.push_back(p - 1);
        // Printing clears the marks of searches and clicks.
        for (auto& it : job_->layout.pages[size_t(p - 1)].items)
            if (it.kind == report::PlacedItem::Kind::Text && !it.plainText.isEmpty())
                it.colour = Qt::black;
    }
    canvas_->update();
    return report::printPages(job_->layout, zeroBased, printer);
}

// Returns true once the pages are printed, and false without a printer or when the user declines
// another try. Failures repeat the whole list of pages, not just the rest.
bool testform::printWithRetry(const std::vector<int>& pages) {
    if (ui::ProgramPrinter::installed().isEmpty()) {
        ui::msgBox(kNoPrinter, ui::OkOnly);
        return false;
    }
    for (;;) {
        // A new printer object for each round starts the retry without any state of the failed
        // attempt.
        QPrinter printer(QPrinter::HighResolution);
        const QString name = ui::ProgramPrinter::effectiveName();
        if (!name.isEmpty()) printer.setPrinterName(name);
        printer.setDocName(windowTitle().isEmpty() ? QStringLiteral("Report") : windowTitle());
        const report::OutputResult out = printOn(printer, pages);
        if (out.done()) return true;
        const QString q =
            out.error + QStringLiteral(" testform") +
            QStringLiteral(" Error in communicating with Printer. Do you want to retry ") +
            out.error;
        if (ui::msgBox(q, ui::YesNo + ui::Question) != ui::Yes) return false;
    }
}

void testform::command1_Click() {
    printWithRetry({current_ + 1});
}

// Prints a picture of the window instead of the laid-out page, so it holds only the part of the
// page scrolled into view, at screen resolution.
report::OutputResult testform::printImageOn(QPrinter& printer) {
    for (auto& it : job_->layout.pages[size_t(current_)].items)
        if (it.kind == report::PlacedItem::Kind::Text && !it.plainText.isEmpty())
            it.colour = Qt::black;
    canvas_->update();
    // The inner area as shown, the key hints included, without the buttons.
    const Qt::WindowStates state = windowState();
    // Only these two states are removed, and the saved state is put back after the grab.
    setWindowState(state & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    frame_->hide();
    const QPixmap image = grab();
    frame_->show();
    setWindowState(state);
    QPainter painter;
    if (!painter.begin(&printer))
        return {report::OutputResult::Status::Failed,
                QStringLiteral("The printer could not start the document.")};
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // Scales to the largest size that fits without distortion: an image of 1000 by 760 in an area
    // of 4000 by 6000 becomes 4000 by 3040.
    const QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), fitted), image);
    if (!painter.end())
        return {report::OutputResult::Status::Failed,
                QStringLiteral("The printer could not finish the document.")};
    return report::OutputResult::ok();
}

// Follows the loop of printWithRetry, but prints the window's image and reports no result.
void testform::Command11_Click() {
    if (ui::ProgramPrinter::installed().isEmpty()) {
        ui::msgBox(kNoPrinter, ui::OkOnly);
        return;
    }
    for (;;) {
        QPrinter printer(QPrinter::HighResolution);
        const QString name = ui::ProgramPrinter::effectiveName();
        if (!name.isEmpty()) printer.setPrinterName(name);
        printer.setDocName(windowTitle().isEmpty() ? QStringLiteral("Report") : windowTitle());
        const report::OutputResult out = printImageOn(printer);
        if (out.done()) return;
        const QString q =
            out.error + QStringLiteral(" testform") +
            QStringLiteral(" Error in communicating with Printer. Do you want to retry");
        if (ui::msgBox(q, ui::YesNo + ui::Question) != ui::Yes) return;
    }
}

// Without a printer the window stays open, as the return comes before the close. Otherwise it
// closes whether or not printing succeeded, and being deleted on close, must not be used by the
// caller afterwards.
void testform::PrintAllPages() {
    if (ui::ProgramPrinter::installed().isEmpty()) {
        ui::msgBox(kNoPrinter, ui::OkOnly);
        return;
    }
    buildAll();
    std::vector<int> all;
    for (int p = 1; p <= pageCount(); ++p) all.push_back(p);
    // One job with page breaks: the pages stay together on a shared printer.
    printWithRetry(all);
    Command3_Click();
}

// Gives the scroll position in layout units, so it does not depend on the screen's resolution.
QPoint testform::scrollTwips() const {
    const double s = canvas_->pixelsPerTwip();
    return {int(std::lround(scroll_->horizontalScrollBar()->value() / s)),
            int(std::lround(scroll_->verticalScrollBar()->value() / s))};
}

// Takes steps in layout units: at a scale of 1/15, a step of 100 is 6.7 and so 7 pixels. The
// scroll bars limit the result to their range.
void testform::scrollBy(int dx, int dy) {
    const double s = canvas_->pixelsPerTwip();
    auto* h = scroll_->horizontalScrollBar();
    auto* v = scroll_->verticalScrollBar();
    h->setValue(h->value() + int(std::lround(dx * s)));
    v->setValue(v->value() + int(std::lround(dy * s)));
}

// The returns inside leave only the lambda. The event is not passed to the base class or ignored,
// so keys without a use here stop at this window.
void testform::keyPressEvent(QKeyEvent* e) {
    // An exact comparison: Alt together with Shift or Ctrl does not count.
    const bool altOnly = e->modifiers() == Qt::AltModifier;
    ui::guarded(this, [&] {
        switch (e->key()) {
            case Qt::Key_Escape:
                Command3_Click();
                return;
            case Qt::Key_F1:
                ui::msgBox(QStringLiteral("Press Alt-{UP} for moving up \r\n"
                                          "Press Alt-{Down} for moving down \r\n"
                                          "Press Alt-{Left} for moving left \r\n"
                                          "Press Alt-{Right} for moving right \r\n"
                                          "Press PgUp for moving up \r\n"
                                          "Press PgDn for moving down \r\n"
                                          "Press Esc to Close "),
                           ui::OkOnly);
                return;
            case Qt::Key_PageDown: {
                const int h = job_->layout.pageHeight;
                // Jumps to a fixed place near the foot of the page, so pressing it again changes
                // nothing. A height of 16838 gives 12838 units, 856 pixels at a scale of 1/15; a
                // page shorter than 4000 goes to the top.
                scroll_->verticalScrollBar()->setValue(
                    int(std::lround(qMax(0, h - 4000) * canvas_->pixelsPerTwip())));
                return;
            }
            case Qt::Key_PageUp:
                scroll_->verticalScrollBar()->setValue(0);
                return;
            default:
                break;
        }
        // The keys above work with any modifier; from here on Alt alone must be held.
        if (!altOnly) return;
        switch (e->key()) {
            case Qt::Key_Down:
                scrollBy(0, 100);
                break;
            case Qt::Key_Up:
                scrollBy(0, -100);
                break;
            case Qt::Key_Left:
                scrollBy(-100, 0);
                break;
            case Qt::Key_Right:
                scrollBy(100, 0);
                break;
            // Shows the recordset's source followed by its field names in brackets.
            case Qt::Key_F9: {
                QString text = rs_.source() + QStringLiteral("\r\n");
                for (const db::Field& f : rs_.fields())
                    text += QStringLiteral(" [") + f.name.trimmed() + QStringLiteral("] ");
                ui::msgBox(text, ui::OkOnly);
                break;
            }
            default:
                break;
        }
    });
}

}  // namespace printing
