/*
 * Shows a label job one page at a time and prints single pages or the whole job. The constructor
 * plans the pages, buildPage() turns a plan entry into marks, showPage() hands these to the page
 * widget, and printPage() renders the same plan entry to PDF for sendPage. One page index serves
 * plan_, built_ and told_, so pages have to be built in order, without gaps. A job without open
 * records has an empty plan and shows one blank page.
 */
#include "newprn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/Logs.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace labels {

namespace {

// The toolbar's pictures, decoded once for every preview: each window decoding
// them again costs more than moving through a long job's pages.
QIcon toolbarIcon(QStyle::StandardPixmap which) {
    // Held by pointer so that the icons are freed by the post routine, while the application
    // object is being destroyed; a plain static would live on after it, which Qt does not allow
    // for pixmaps. Setting the pointer back to null lets a later call start a new cache.
    static QHash<int, QIcon>* icons = nullptr;
    if (!icons) {
        icons = new QHash<int, QIcon>;
        qAddPostRoutine([] {
            delete icons;
            icons = nullptr;
        });
    }
    auto found = icons->find(which);
    if (found == icons->end())
        found = icons->insert(which, QApplication::style()->standardIcon(which));
    return *found;
}

}  // namespace

newprn::newprn(LabelJob job, QWidget* parent) : QWidget(parent), job_(std::move(job)) {
    setObjectName(QStringLiteral("newprn"));
    setWindowTitle(QStringLiteral("Label Preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Both functions are replaceable members. The constructor calls neither, so a caller can still
    // swap them before the first print.
    sendPage = [](const QByteArray& pdf, QString* error) {
        return PrintLabelPageOnProgramPrinter(pdf, error);
    };
    installedPrinters = [] { return ui::ProgramPrinter::installed(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* bar = new QHBoxLayout(Frame1);
    bar->setContentsMargins(2, 2, 2, 2);
    auto button = [&](const char* name, const char* tip, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(Frame1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setIcon(toolbarIcon(icon));
        bar->addWidget(b);
        return b;
    };
    Command4 = button("Command4", "Previous page", QStyle::SP_ArrowBack);
    Command2 = button("Command2", "Next page", QStyle::SP_ArrowForward);
    Command1 = button("Command1", "Print this page", QStyle::SP_FileIcon);
    Command5 = button("Command5", "Print all pages", QStyle::SP_FileDialogDetailedView);
    Command3 = button("Command3", "Close", QStyle::SP_DialogCloseButton);
    Command6 = button("Command6", "Printer", QStyle::SP_ComputerIcon);
    bar->addStretch();
    layout->addWidget(Frame1);
    pageArea = new QScrollArea(this);
    pageArea->setObjectName(QStringLiteral("pageArea"));
    pageArea->setFrameShape(QFrame::NoFrame);
    pageArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pageArea->setBackgroundRole(QPalette::Base);
    page = new LabelPageView;
    pageArea->setWidget(page);
    layout->addWidget(pageArea, 1);

    connect(Command4, &QPushButton::clicked, this, &newprn::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &newprn::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, [this] { command1_Click(); });
    connect(Command5, &QPushButton::clicked, this, &newprn::Command5_Click);
    connect(Command3, &QPushButton::clicked, this, &newprn::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &newprn::Command6_Click);
    // The widget may report the same page more than once; told_ lets a page's problems be logged a
    // single time.
    page->problemsFound = [this](const QStringList& problems) {
        if (shown_ >= int(told_.size()) || told_[shown_]) return;
        told_[shown_] = true;
        for (const QString& problem : problems) core::LogError(problem, true);
    };

    const bool open = job_.records && job_.records->isOpen();
    if (open) plan_ = PlanJobPages(job_, job_.strow, job_.stcol);
    // Connected before the first showPage(), so the widget can ask for the resolution from its
    // first painting on.
    page->printerDpi = [this] { return printerDpi(); };
    // Built even when the plan is empty: showPage() and marks() index built_ and need an entry for
    // page 0.
    buildPage(0);
    showPage(0);
    fitToScreen();
    if (!open) ui::msgBox(QStringLiteral("Query Not Found"));
}

newprn::~newprn() = default;

void newprn::fitToScreen() {
    // The page's size, but never past the screen's free area with the window's frame:
    // a page taller than the screen would put the title bar out of reach. The page
    // scrolls instead.
    const QSize wanted(std::max(page->width(), Frame1->sizeHint().width()),
                       Frame1->sizeHint().height() + page->height());
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect free = where ? where->availableGeometry() : QRect(QPoint(0, 0), wanted);
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    const QPoint corner = free.topLeft() + QPoint(page->pixelsOf(100), page->pixelsOf(100));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = wanted;
    // What is left to the right of and below the corner the window is moved to, less the frame and
    // the title bar.
    const QSize room(free.right() - corner.x() - 2 * edge,
                     free.bottom() - corner.y() - title - edge);
    // A side that scrolls takes the other side's scroll bar.
    if (size.height() > room.height()) size.rwidth() += scrollBar;
    // Tested after the width may have grown: a page that just fits across can need a horizontal
    // scroll bar once the vertical one takes its share.
    if (size.width() > room.width()) size.rheight() += scrollBar;
    // The limit never drops below 200 by 150, even when the room is smaller or negative. A width
    // of 400 with room for 120 becomes 200.
    resize(std::min(size.width(), std::max(200, room.width())),
           std::min(size.height(), std::max(150, room.height())));
    move(corner);
}

int newprn::printerDpi() {
    // 0 stands for not asked yet, so the queue is asked once and the answer reused until
    // Command6_Click() resets it.
    if (dpi_ == 0) dpi_ = LabelPrinterDpi();
    return dpi_;
}

int newprn::pageCount() const {
    // At least 1, so an empty plan still counts as the one blank page built for it.
    return std::max<int>(1, int(plan_.size()));
}

const std::vector<LabelMark>& newprn::marks() const {
    return built_[shown_];
}

// The pointers lead into the mark lists held by built_. They stay good while the window lives,
// since a built list is neither resized nor replaced.
std::vector<const LabelMark*> newprn::captions() const {
    std::vector<const LabelMark*> out;
    for (const LabelMark& mark : marks())
        if (!mark.barcode) out.push_back(&mark);
    return out;
}

// Appends, whatever the index says, so it must be called with index equal to built_.size(). An
// index past the plan gets an empty list, which keeps built_ and told_ the same length.
void newprn::buildPage(int index) {
    if (index < int(plan_.size()))
        built_.push_back(LabelPageMarks(job_, plan_[index], LabelReader::Preview));
    else
        built_.emplace_back();
    told_.push_back(false);
}

// The page must have been built already; the widget gets a pointer to its marks, not a list of its
// own.
void newprn::showPage(int index) {
    shown_ = index;
    page->setPage(LabelPageInches(job_.sheet), &built_[index]);
    pageArea->ensureVisible(0, 0);  // every page is shown from its top-left corner
}
void newprn::Command2_Click() {
    if (shown_ + 1 >= pageCount()) {
        ui::msgBox(QStringLiteral("This is the last page"));
        return;
    }
    // The buttons move one page at a time, so at most the very next page is missing here. A page
    // reached before is shown from its kept marks.
    if (shown_ + 1 >= int(built_.size())) buildPage(shown_ + 1);
    showPage(shown_ + 1);
}

void newprn::Command4_Click() {
    if (shown_ == 0) {
        ui::msgBox(QStringLiteral("This is the first page"));
        return;
    }
    showPage(shown_ - 1);
}

bool newprn::printerReady() {
    if (installedPrinters().isEmpty()) {
        ui::msgBox(QStringLiteral(
            "No printer is added. Please use Control Panel->Add Printer option to Add Printer "));
        return false;
    }
    // A raw text queue would print the pages' PDF bytes as text.
    const QString refused = rawprint::pageJobRefusal(ui::ProgramPrinter::effectiveName(), false);
    if (refused.isEmpty()) return true;
    ui::msgBox(refused);
    return false;
}

bool newprn::printPage(int index) {
    // The marks of a search are cleared before the page goes out.
    if (index < int(built_.size())) {
        // The list in built_ is the one the widget paints from, so the page on show has to be
        // repainted after the change.
        for (LabelMark& mark : built_[index]) mark.found = false;
        if (index == shown_) page->update();
    }
    // Counts as success, so printing all pages of an empty plan goes on to close the window.
    if (index >= int(plan_.size())) return true;  // an empty page: nothing to send
    // Remembered here because the window is set to its normal state and loses its button bar
    // during printing. Both ways out of the loop below lead to the lines that restore them.
    const Qt::WindowStates state = windowState();
    setWindowState(Qt::WindowNoState);
    Frame1->hide();
    QStringList problems;
    // Rendered once, before the loop: a retry sends the same bytes again and does not log the
    // barcode problems twice.
    const QByteArray pdf = LabelPagePdf(job_, plan_[index], &problems, printerDpi());
    for (const QString& problem : problems) core::LogError(problem, true);
    bool sent = false;
    // Ends when the page is sent or the user answers anything but Yes. In the second case sent
    // stays false, which makes Command5_Click() stop.
    for (;;) {
        QString why;
        if (sendPage(pdf, &why)) {
            sent = true;
            break;
        }
        core::LogError(QStringLiteral("Printing labels: ") + why, true);
        if (ui::msgBox(QStringLiteral("Error in communicating with Printer. Do you want to retry"),
                       ui::YesNo) != ui::Yes)
            break;
    }
    Frame1->show();
    setWindowState(state);
    return sent;
}

bool newprn::command1_Click() {
    if (!printerReady()) return false;
    return printPage(shown_);
}

void newprn::Command5_Click() {
    if (!printerReady()) return;
    for (int i = 0; i < pageCount(); ++i) {
        // Counting up from 0 keeps to the order buildPage() needs, and pages already viewed or
        // searched are not built again.
        if (i >= int(built_.size())) buildPage(i);
        showPage(i);
        if (!printPage(i)) return;  // the user gave up on this page: the rest stay
    }
    // Reached only when printPage() returned true for every page; after a page is given up the
    // preview stays open.
    close();
}

void newprn::Command3_Click() {
    close();
}

void newprn::Command6_Click() {
    const QString chosen = ui::prompter().printer(ui::ProgramPrinter::effectiveName());
    // An empty answer keeps the current printer and its known resolution.
    if (chosen.isEmpty()) return;
    ui::ProgramPrinter::select(chosen);
    dpi_ = 0;  // the new printer's, when next needed
    page->update();
}

void newprn::searchText(const QString& text) {
    const QString wanted = text.toUpper();
    for (int i = 0; i < pageCount(); ++i) {
        // A search has to lay out the whole job, so the first one on a long job does the work that
        // paging would have spread out.
        if (i >= int(built_.size())) buildPage(i);
        for (LabelMark& mark : built_[i])
            if (!mark.barcode && !mark.text.isEmpty() && mark.text.toUpper().contains(wanted))
                mark.found = true;
    }
    page->update();
}

newprn* ShowLabelPreview(const LabelJob& job) {
    // The window has no parent and deletes itself on closing, so the returned pointer must not be
    // used after that.
    auto* preview = new newprn(job);
    preview->show();
    return preview;
}

}  // namespace labels
