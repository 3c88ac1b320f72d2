/*
 * The window that shows a grid report, with header lines, the grid, a footer box and a button to
 * the graph. The constructor copies the job's rows, lays out the controls, builds the report from
 * the copy and calls fill, which hands the report to the grid and sets up a second table, frozen_,
 * over its left edge to keep the caption columns in view. Afterwards events drive it: a move of
 * the current cell recolours two cells, F3 searches, Escape closes. The grid reads report_
 * directly, so that member must stay unchanged while it is shown.
 */
#include "frmQorReportingGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/masters/frmSearchonGrid.h"
#include "frmQorShowGraph.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace printing {

frmQorReportingGrid::frmQorReportingGrid(RenderJob job, QWidget* parent)
    : QWidget(parent), job_(std::move(job)) {
    setObjectName(QStringLiteral("frmQorReportingGrid"));
    // Closing the window deletes it, so pointers to it end there.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("QOR Report Viewer"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));  // &H00FFC0C0
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    setFont(f);
    // The window keeps its own copy of the rows: it outlives the screen's recordset.
    if (job_.job.rs) rs_ = *job_.job.rs;
    // The job now points at the window's own copy, which is empty when no rows came.
    // BuildGridReport follows this pointer, so this must come before it.
    job_.job.rs = &rs_;

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heads = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        caps_[i] = new QLabel(this);
        // The first label is the main caption and the others count from 2: i = 1 gives lblcap2, i
        // = 4 gives lblcap5.
        caps_[i]->setObjectName(i == 0 ? QStringLiteral("lblmaincap")
                                       : QStringLiteral("lblcap%1").arg(i + 1));
        caps_[i]->setAlignment(Qt::AlignCenter);
        if (i > 0) {
            QFont small(QStringLiteral("Arial"));
            small.setPointSizeF(8.25);
            caps_[i]->setFont(small);
        }
        heads->addWidget(caps_[i]);
    }
    top->addLayout(heads, 1);
    Command1_ = new QPushButton(QStringLiteral("E&xit"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    top->addWidget(Command1_, 0, Qt::AlignTop);
    root->addLayout(top);
    cmdGraph_ = new QPushButton(QStringLiteral("Graphical View"), this);
    cmdGraph_->setObjectName(QStringLiteral("cmdGraph"));
    // Stays hidden until fill knows whether the report is grouped.
    cmdGraph_->hide();
    root->addWidget(cmdGraph_, 0, Qt::AlignLeft);
    fg1_ = new GridReportView(this);
    fg1_->setObjectName(QStringLiteral("fg1"));
    root->addWidget(fg1_, 1);
    framebottom_ = new QWidget(this);
    framebottom_->setObjectName(QStringLiteral("framebottom"));
    auto* bottom = new QVBoxLayout(framebottom_);
    bottom->setContentsMargins(0, 0, 0, 0);
    txtfoot_ = new QPlainTextEdit(framebottom_);
    txtfoot_->setObjectName(QStringLiteral("txtfoot"));
    txtfoot_->setReadOnly(true);
    // The footer takes the focus on a click, for selecting and copying, but is passed over by Tab.
    txtfoot_->setFocusPolicy(Qt::ClickFocus);
    txtfoot_->setMaximumHeight(ui::twipsToPixels(1095));
    bottom->addWidget(txtfoot_);
    auto* hint = new QLabel(QStringLiteral("F3: Find"), framebottom_);
    hint->setObjectName(QStringLiteral("Label1"));
    bottom->addWidget(hint);
    root->addWidget(framebottom_);

    // A child of the grid, so it lies on top of it and moves along with it.
    frozen_ = new QTableView(fg1_);
    frozen_->setObjectName(QStringLiteral("fg1Frozen"));

    ui::connectGuarded(Command1_, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(cmdGraph_, &QPushButton::clicked, this, [this] { cmdGraph_Click(); });
    connect(fg1_, &GridReportView::currentCellChanged, this,
            [this](int r, int c, int pr, int pc) { currentChanged(r, c, pr, pc); });

    // The window sees the grid's keys first.
    fg1_->installEventFilter(this);
    report_ = BuildGridReport(job_);
    // Said from the constructor, so the user sees it before the window is shown.
    if (!report_.missing.isEmpty())
        ui::msgBox(QStringLiteral("These columns name no field of the report and are left "
                                  "empty: ") +
                       report_.missing.join(QStringLiteral(", ")),
                   ui::OkOnly + ui::Exclamation);
    fill();
    resize(1000, 700);
}

void frmQorReportingGrid::fill() {
    const GridReport& g = report_;
    // value(i) gives an empty text past the end, so unused header labels are blank.
    for (int i = 0; i < 5; ++i) caps_[i]->setText(g.headers.value(i));
    // Works on a copy of the footer; the report keeps its CR LF.
    txtfoot_->setPlainText(QString(g.footer).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const int cols = int(g.captions.size()) + 5;
    GridReportView& grid = *fg1_;
    // The view reads the cells from the report's rows: nothing is copied a cell.
    grid.setReport(&report_);
    cmdGraph_->setVisible(g.grouped);
    // More than one row means a report row besides the captions. Column 5 is the first report
    // column, and since setCurrent is silent the cell is not coloured yet.
    if (grid.rows() > 1) grid.setCurrent(1, 5);

    // The caption columns stay in place while the report scrolls across.
    frozen_->setModel(grid.model());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setSelectionMode(QAbstractItemView::NoSelection);
    for (int c = 0; c < cols; ++c) frozen_->setColumnHidden(c, c != 1 && c != 3);
    // A column hidden in the grid has width 0, which the visibility test further down relies on.
    frozen_->setColumnWidth(1, grid.columnWidth(1));
    frozen_->setColumnWidth(3, grid.columnWidth(3));
    frozen_->setRowHidden(0, grid.isRowHidden(0));
    for (int c : {1, 3})
        for (int r = 0; r < grid.rows();) {
            // Copies the merges the grid already has. A span of 3 at row 1 is set once and the
            // loop goes on at row 4; qMax keeps it moving where there is no span.
            const int span = grid.rowSpan(r, c);
            if (span > 1) frozen_->setSpan(r, c, span, 1);
            r += qMax(1, span);
        }
    // With equal header heights the rows of both tables stand level.
    frozen_->horizontalHeader()->setFixedHeight(grid.horizontalHeader()->height());
    // Linked both ways, so the wheel works over either table. It does not go round for ever, as a
    // scroll bar given the value it already has emits nothing.
    connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, grid.verticalScrollBar(),
            &QScrollBar::setValue);
    frozen_->setVisible(grid.columnWidth(1) + grid.columnWidth(3) > 0);
    placeFrozen();
}

void frmQorReportingGrid::placeFrozen() {
    const GridReportView& grid = *fg1_;
    const int x = grid.frameWidth() +
                  (grid.verticalHeader()->isVisible() ? grid.verticalHeader()->width() : 0);
    // Covers the header and the visible rows, but not a horizontal scroll bar of the grid, which
    // stays reachable.
    frozen_->setGeometry(x, grid.frameWidth(), grid.columnWidth(1) + grid.columnWidth(3) + 1,
                         grid.viewport()->height() + grid.horizontalHeader()->height());
}

void frmQorReportingGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The frozen table is in no layout, so its place has to be worked out anew after each resize.
    placeFrozen();
}

void frmQorReportingGrid::currentChanged(int row, int col, int previousRow, int previousCol) {
    GridReportView& grid = *fg1_;
    // The old cell gets the colour of column 4 in its row, a hidden column that shows the plain
    // row colour. On a record row that colour is invalid, which removes the mark; on a total row
    // it is yellow or green.
    if (previousRow > 0 && previousCol >= 0)
        grid.setCellBackColor(previousRow, previousCol, grid.cellBackColor(previousRow, 4));
    if (row > 0 && col >= 0) grid.setCellBackColor(row, col, GridCurrentCellColour());
}

void frmQorReportingGrid::search() {
    masters::ShowGridSearch(std::make_shared<masters::SearchedCellsOf<GridReportView>>(fg1_), this,
                            false);
}

void frmQorReportingGrid::cmdGraph_Click() {
    // Points come from group totals, so a grouped report without a totalled column has none.
    if (report_.collGraphData.empty()) {
        ui::msgBox(QStringLiteral("No Graph can be generated, since there is no numeric data "
                                  "involved"),
                   ui::OkOnly);
        return;
    }
    auto* graph = new frmQorShowGraph(report_.collGraphData, job_.job.repohd(), this);
    // The graph has this window as parent and is deleted with it; the flag makes it a window of
    // its own instead of a control inside.
    graph->setWindowFlag(Qt::Window);
    graph->show();
}

void frmQorReportingGrid::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        // Handled keys are not passed to the base class, which would let them go on to a parent.
        return;
    }
    if (e->key() == Qt::Key_F3) {
        ui::guarded(this, [this] { search(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmQorReportingGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == fg1_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F3 || key == Qt::Key_Escape) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            // True keeps the key from the grid as well. Other keys go through, so arrows and
            // paging still move the current cell.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// The caller gets a pointer to a window that deletes itself on closing, so it must not be used or
// deleted after that.
QWidget* ShowGridReport(RenderJob job) {
    auto* w = new frmQorReportingGrid(std::move(job));
    w->show();
    return w;
}

}  // namespace printing
