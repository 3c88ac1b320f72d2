/*
 * Shows a report's pages on screen and offers printing and PDF export around them. The viewer
 * keeps the current page and zoom; its navigation and zoom methods change these and then call
 * refresh(), which passes them to the canvas and brings the label, buttons and zoom box into line.
 * The canvas holds only a pointer to the report's layout and paints one page of it through
 * PageRenderer. The window adds the output buttons, reports failures and forwards page keys to the
 * viewer.
 */
#include "Preview.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Layout.h"
#include "Output.h"
#include "Report.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace report {

namespace detail {

// The page at the viewer's zoom, on a grey desk with a margin around it.
class PageCanvas : public QWidget {
public:
    static constexpr int kMargin = 12;
    explicit PageCanvas(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("pageCanvas"));
        setAutoFillBackground(false);
    }
    // Hides QWidget::show() for calls made on a PageCanvas. The layout is kept by pointer, so it
    // must live until another one, or null, is passed. The page is 0-based.
    void show(const Layout* layout, int page, double pixelsPerTwip) {
        layout_ = layout;
        page_ = page;
        scale_ = pixelsPerTwip;
        // pageSize() reads the layout and scale fields, so they are set before this. The fixed
        // size is what the scroll area scrolls over: a page 12240 twips wide at 100 % takes 816
        // pixels, plus 12 on each side.
        const QSize size = layout ? pageSize() : QSize();
        setFixedSize(size + QSize(2 * kMargin, 2 * kMargin));
        update();
    }
    QRect pageArea() const { return QRect(QPoint(kMargin, kMargin), pageSize()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        // Without a report the page is -1, and only the grey desk is painted.
        if (!layout_ || page_ < 0 || page_ >= layout_->pageCount()) return;
        const QRect area = pageArea();
        p.fillRect(area.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(area, Qt::white);
        // Clipping and moving come before scaling, so both work in pixels. Scaled first, the
        // 12-pixel margin would be taken as 12 twips and the page would slide off its white sheet.
        p.setClipRect(area);
        p.translate(area.topLeft());
        p.scale(scale_, scale_);
        PageRenderer::draw(p, *layout_, page_);
    }

private:
    QSize pageSize() const {
        if (!layout_) return {};
        return QSize(qRound(layout_->pageWidth * scale_), qRound(layout_->pageHeight * scale_));
    }
    const Layout* layout_ = nullptr;
    int page_ = 0;
    double scale_ = 1;
};

}  // namespace detail

namespace {
QPushButton* toolButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Clicking a button leaves the focus where it was, so the page keys go on reaching the viewer.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
// The percentages offered in the list; setZoom() takes others as well.
constexpr int kZooms[] = {25, 50, 70, 75, 100, 125, 150, 200, 300, 400};
}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    first_ =
        toolButton(this, "cmdFirstPage", QStringLiteral("|<"), QStringLiteral("First page (Home)"));
    previous_ = toolButton(this, "cmdPreviousPage", QStringLiteral("<"),
                           QStringLiteral("Previous page (Page Up)"));
    next_ = toolButton(this, "cmdNextPage", QStringLiteral(">"),
                       QStringLiteral("Next page (Page Down)"));
    last_ =
        toolButton(this, "cmdLastPage", QStringLiteral(">|"), QStringLiteral("Last page (End)"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cboZoom"));
    zoomBox_->setEditable(true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    // Each item carries its percentage as data. The two fitting entries carry negative marks, -1
    // and -2, which zoomChosen() tells apart from real zooms.
    for (int z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    zoomBox_->addItem(QStringLiteral("Page Width"), -1);
    zoomBox_->addItem(QStringLiteral("Whole Page"), -2);
    for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(previous_),
                       static_cast<QWidget*>(next_), static_cast<QWidget*>(last_)})
        bar->addWidget(w);
    bar->addWidget(pageLabel_);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Zoom"), this));
    bar->addWidget(zoomBox_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPages"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new detail::PageCanvas(scroll_);
    scroll_->setWidget(canvas_);
    // The scroll area would otherwise take Page Up and Page Down for scrolling before the viewer
    // could turn the page.
    scroll_->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    setFocusPolicy(Qt::StrongFocus);

    connect(first_, &QPushButton::clicked, this, [this] { firstPage(); });
    connect(previous_, &QPushButton::clicked, this, [this] { previousPage(); });
    connect(next_, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(last_, &QPushButton::clicked, this, [this] { lastPage(); });
    connect(zoomBox_, &QComboBox::activated, this, [this] { zoomChosen(); });
    // With NoInsert, a typed value that is not in the list raises no activated signal, so Enter is
    // handled separately.
    connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] { zoomChosen(); });
    // Comes last because it touches the widgets made above; without a report it turns the page
    // buttons off.
    refresh();
}

ReportViewer::~ReportViewer() = default;

// Null clears the viewer. Page and zoom start afresh, and pageChanged is emitted even when the
// number is the same as before, since the report behind it may differ.
void ReportViewer::setReport(Report* report) {
    report_ = report;
    if (report_) report_->layout();
    page_ = report_ && pageCount() > 0 ? 1 : 0;
    zoom_ = 100;
    refresh();
    emit pageChanged(page_);
}

int ReportViewer::pageCount() const {
    return report_ ? report_->layout().pageCount() : 0;
}

void ReportViewer::showPage(int page) {
    if (!report_) return;
    // The clamp lets the navigation methods pass any number: previousPage() on page 1 asks for 0,
    // gets 1 and returns below without a signal. The inner qMax keeps the upper bound from falling
    // below the lower one.
    const int p = qBound(1, page, qMax(1, pageCount()));
    if (p == page_) return;
    page_ = p;
    refresh();
    // A new page starts at its top, whatever part of the last one was in view.
    scroll_->verticalScrollBar()->setValue(0);
    emit pageChanged(page_);
}

void ReportViewer::setZoom(int percent) {
    // The refresh runs even when the zoom is unchanged, so the box drops a text such as "Page
    // Width" or "900" for the percentage in force.
    zoom_ = qBound(10, percent, 800);
    refresh();
}

void ReportViewer::fitWidth() {
    if (!report_) return;
    const int room = scroll_->viewport()->width() - 2 * detail::PageCanvas::kMargin;
    // Cutting off the fraction rounds down, so the page does not outgrow the view. A view 600
    // pixels wide leaves 576; for 12240 twips that is 70.58, so 70 %. The fit is worked out once
    // and does not follow later resizing.
    setZoom(int(room * 100.0 * kTwipsPerInch / (ui::kDesignDpi * report_->layout().pageWidth)));
}

void ReportViewer::fitPage() {
    if (!report_) return;
    const Layout& l = report_->layout();
    const QSize room = scroll_->viewport()->size() - QSize(2, 2) * detail::PageCanvas::kMargin;
    // The tighter direction decides. With 816 by 576 pixels of room and a page of 12240 by 15840
    // twips, the height gives the smaller ratio, 0.0364 pixels per twip, and so 54 %.
    const double perTwip =
        qMin(room.width() / double(l.pageWidth), room.height() / double(l.pageHeight));
    setZoom(int(perTwip * 100.0 * kTwipsPerInch / ui::kDesignDpi));
}

QRect ReportViewer::pageArea() const {
    return canvas_->pageArea();
}

void ReportViewer::zoomChosen() {
    const int index = zoomBox_->currentIndex();
    const QString typed = zoomBox_->currentText().trimmed();
    // The current index stays on the last item picked even after the text is edited, so the item
    // counts only if its text still matches. After picking "100%" and typing "130%", the index
    // still says 100 but the text is parsed.
    if (index >= 0 && zoomBox_->itemText(index) == typed) {
        const int z = zoomBox_->itemData(index).toInt();
        if (z == -1) return fitWidth();
        if (z == -2) return fitPage();
        return setZoom(z);
    }
    QString digits = typed;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    // Whole numbers only: "130 %" gives 130, while "12.5%" fails and brings the old zoom back.
    const int z = digits.trimmed().toInt(&ok);
    if (ok && z > 0)
        setZoom(z);
    else
        refresh();  // nonsense typed: show the zoom in force again
}

void ReportViewer::refresh() {
    const int count = pageCount();
    const Layout* layout = report_ ? &report_->layout() : nullptr;
    // Pages are 1-based here and 0-based in the canvas. At 100 % the scale is 96 / 1440, about
    // 0.067 pixels per twip.
    canvas_->show(layout, page_ - 1, zoom_ / 100.0 * ui::kDesignDpi / kTwipsPerInch);
    pageLabel_->setText(count ? QStringLiteral("Page %1 of %2").arg(page_).arg(count) : QString());
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < count);
    last_->setEnabled(page_ < count);
    // Changes only the shown text, not the selected item, which is why zoomChosen() compares the
    // two.
    zoomBox_->setEditText(QStringLiteral("%1%").arg(zoom_));
}

void ReportViewer::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Home:
            firstPage();
            break;
        case Qt::Key_PageUp:
            previousPage();
            break;
        case Qt::Key_PageDown:
            nextPage();
            break;
        case Qt::Key_End:
            lastPage();
            break;
        case Qt::Key_Plus:
        // On many keyboards plus is Shift and the equals key, so Ctrl with the unshifted key zooms
        // in too.
        case Qt::Key_Equal:
            if (!ctrl) return QWidget::keyPressEvent(event);
            setZoom(zoom_ + 25);
            break;
        case Qt::Key_Minus:
            if (!ctrl) return QWidget::keyPressEvent(event);
            // setZoom() clamps the step: from 25 % it asks for 0 and gets 10 %.
            setZoom(zoom_ - 25);
            break;
        default:
            return QWidget::keyPressEvent(event);
    }
    event->accept();
}

// The report is laid out during construction, through setReport(). It may be null; the window then
// opens empty and both outputs return false.
PreviewWindow::PreviewWindow(Report* report, QWidget* parent) : QDialog(parent), report_(report) {
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(report && !report->title().isEmpty() ? report->title()
                                                        : QStringLiteral("Preview"));
    viewer_ = new ReportViewer(this);
    viewer_->setObjectName(QStringLiteral("CRViewer1"));
    auto* printButton = new QPushButton(QStringLiteral("&Print"), this);
    printButton->setObjectName(QStringLiteral("cmdPrint"));
    printButton->setToolTip(QStringLiteral("F2"));
    auto* pdfButton = new QPushButton(QStringLiteral("Export P&DF"), this);
    pdfButton->setObjectName(QStringLiteral("cmdExportPdf"));
    auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    closeButton->setToolTip(QStringLiteral("Esc"));
    // Enter belongs to the zoom box and the viewer: it prints nothing by itself.
    for (QPushButton* b : {printButton, pdfButton, closeButton}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addWidget(pdfButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(viewer_, 1);
    layout->addLayout(buttons);
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { exportToPdf(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    viewer_->setReport(report);
    resize(ui::twipsToPixels(report ? report->pageWidth() : 11906) + 80, 700);
    // The page keys work at once, without a click into the viewer first.
    viewer_->setFocus();
}

bool PreviewWindow::print() {
    if (!report_) return false;
    const OutputResult r = printWithDialog(*report_);
    if (r.failed()) ui::msgBox(r.error, ui::OkOnly + ui::Exclamation);
    // Set on success only and never cleared, so a later cancelled or failed print does not undo
    // it. A cancelled dialog shows no message.
    if (r.done()) printed_ = true;
    return r.done();
}

bool PreviewWindow::exportToPdf() {
    if (!report_) return false;
    const QString path = ui::prompter().saveFile(QStringLiteral("Export PDF"),
                                                 QStringLiteral("PDF files (*.pdf)|*.pdf"),
                                                 QString(), QStringLiteral("Report.pdf"));
    // An empty path ends the export quietly, with no message.
    if (path.isEmpty()) return false;
    const OutputResult r = exportPdf(*report_, path);
    if (r.failed()) ui::msgBox(r.error, ui::OkOnly + ui::Exclamation);
    return r.done();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        print();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
        event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // These keys arrive here when something other than the viewer, such as a button, has the
        // focus. The viewer accepts them; if it did not, Qt would pass the event up to this window
        // again and the two would call each other without end.
        QCoreApplication::sendEvent(viewer_, event);
        return;
    }
    QDialog::keyPressEvent(event);  // Esc closes
}

}  // namespace report
