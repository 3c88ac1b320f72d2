/*
 * Lists the consultants, colours those that have cuts and opens a cut editor for the one
 * double-clicked. cutfor, read through kind(), decides both which counts are loaded and which
 * editor opens. LoadFLEXGRID puts each count into a column of zero width, from which HasCuts picks
 * the rows to colour. The key search and the cell change handler share searched_, which says that
 * a search mark is waiting to be removed.
 */
#include "frmconslist.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "CutGrid.h"
#include "DeptCutEditor.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace reports {

namespace {
enum { ListCodeCol, ListNameCol, ListCountCol };
}

frmconslist::frmconslist(const QString& cutFor, const QString& head, QWidget* parent)
    : QWidget(parent), cutfor(cutFor), heading(head) {
    setObjectName(QStringLiteral("frmconslist"));
    setWindowTitle(QStringLiteral("Consultants List"));
    txthead = new QLabel(heading, this);
    txthead->setObjectName(QStringLiteral("txthead"));
    lblinstruction = new QLabel(QStringLiteral("(Double-Click to select any Doctor.)"), this);
    lblinstruction->setObjectName(QStringLiteral("lblinstruction"));
    auto* order = new QGroupBox(QStringLiteral("Order By."), this);
    optcode = new QRadioButton(QStringLiteral("Code"), order);
    optcode->setObjectName(QStringLiteral("optcode"));
    optname = new QRadioButton(QStringLiteral("Consultant Name"), order);
    optname->setObjectName(QStringLiteral("optname"));
    // Checked before the order handler is connected, so this does not load the list; the call at
    // the end of the constructor does.
    optcode->setChecked(true);
    auto* orderLayout = new QHBoxLayout(order);
    orderLayout->addWidget(optcode);
    orderLayout->addWidget(optname);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdreload = new QPushButton(QStringLiteral("Reload"), this);
    cmdreload->setObjectName(QStringLiteral("cmdreload"));
    cmdexit = new QPushButton(QStringLiteral("Exit"), this);
    cmdexit->setObjectName(QStringLiteral("cmdexit"));
    for (QPushButton* b : {cmdreload, cmdexit}) b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(order);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdreload);
    buttons->addWidget(cmdexit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txthead);
    layout->addWidget(lblinstruction);
    layout->addLayout(top);
    layout->addWidget(fg1, 1);
    layout->addLayout(buttons);
    // The frame sizes a child window by what its controls need: the grid asks
    // for room for all its columns.
    fg1->setMinimumSize(ui::controlPixels(10000), ui::controlPixels(4500));

    ui::connectGuarded(fg1, &ui::Grid::keyAscii, this, [this](int a) { searchcol(a); });
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this, [this] { fg1_DblClick(); });
    // The last two arguments are the cell being left, so the mark goes from the old cell, not the
    // new one. The row is below fixedRows when there was no current cell before (-1).
    connect(fg1, &QTableWidget::currentCellChanged, this, [this](int, int, int row, int col) {
        // The hit of a key search is white again once the search moves on.
        if (!searched_ || row < fg1->fixedRows()) return;
        fg1->setCellBackColor(row, col, QColor(255, 255, 255));
        searched_ = false;
    });
    ConnectListOrder(optcode, optname, this, [this](bool byName) {
        byName_ = byName;
        LoadFLEXGRID();
    });
    ui::connectGuarded(cmdreload, &QPushButton::clicked, this, [this] { LoadFLEXGRID(); });
    connect(cmdexit, &QPushButton::clicked, this, &QWidget::close);
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key != ui::vbKey::Escape) return;
        key = 0;
        close();
    });
    ui::guarded(this, [this] { LoadFLEXGRID(); });
}

DeptCutKind frmconslist::kind() const {
    // Only the exact text "REFER" gives Refer; any other value counts as Perform.
    return cutfor == QLatin1String("REFER") ? DeptCutKind::Refer : DeptCutKind::Perform;
}

void frmconslist::LoadFLEXGRID() {
    Hourglass wait;
    const std::vector<ConsultantCutCount> list = ReadConsultantList(kind(), byName_);
    fg1->setRedraw(false);
    fg1->clearCells();
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setCols(3);
    // At least one row stays below the captions, so that row 1 can be made current: no consultants
    // give 2 rows, five give 6. The blank row has no code, and a double click on it opens nothing.
    fg1->setRows(std::max<int>(2, int(list.size()) + 1));
    // After a reload or a new order a row can hold another consultant, so old colours are wiped
    // before HasCuts marks the rows again.
    for (int r = 1; r < fg1->rows(); ++r)
        for (int c = 0; c < fg1->cols(); ++c) fg1->setCellBackColor(r, c, QColor(255, 255, 255));
    int r = 1;
    for (const ConsultantCutCount& k : list) {
        fg1->setTextMatrix(r, ListCodeCol, k.code);
        fg1->setTextMatrix(r, ListNameCol, k.name);
        fg1->setTextMatrix(r, ListCountCol, QString::number(k.rows));
        ++r;
    }
    fg1->setTextMatrix(0, ListCodeCol, QStringLiteral("Consultant Code"));
    fg1->setTextMatrix(0, ListNameCol, QStringLiteral("Consultant Name"));
    fg1->setColWidth(ListCodeCol, 2000);
    fg1->setColWidth(ListNameCol, 5000);
    fg1->setColWidth(ListCountCol, 0);
    // Cleared before the current cell is set, or the cell change handler would whiten a cell of
    // the newly filled list.
    searched_ = false;
    fg1->setCurrent(1, ListCodeCol);
    HasCuts();
    fg1->setCurrent(1, ListCodeCol);
    fg1->setRedraw(true);
}

// Needs the count column filled first. The blank row of an empty list converts to 0 and stays
// unmarked.
void frmconslist::HasCuts() {
    for (int r = 1; r < fg1->rows(); ++r)
        if (fg1->textMatrix(r, ListCountCol).trimmed().toInt() > 0) HighLightROW(r);
}

void frmconslist::HighLightROW(int row) {
    for (int c = 0; c < fg1->cols(); ++c) fg1->setCellBackColor(row, c, CutMark());
}

void frmconslist::searchcol(int ascii) {
    // Control keys and Space do not search.
    if (ascii <= ui::vbKey::Space) return;
    UnmarkCurrent(fg1);
    // Must be false while MarkFound works and is set again only after it, so that a cell change on
    // the way to the hit does not count as leaving it. After a miss it stays false.
    searched_ = false;
    const int col = fg1->col();
    // Passing the row after the current one lets the same letter, pressed again, go on to the next
    // match: from row 4 the search is given row 5.
    const int found = FindRowStarting(fg1, col, QString(QChar(ascii)), 1, fg1->row() + 1);
    if (found < 0) return;
    MarkFound(fg1, found, col);
    searched_ = true;
}

void frmconslist::fg1_DblClick() {
    const int row = fg1->row();
    if (row < fg1->fixedRows()) return;
    const QString code = fg1->textMatrix(row, ListCodeCol);
    if (code.trimmed().isEmpty()) return;
    const QString name = fg1->textMatrix(row, ListNameCol);
    QWidget* editor = nullptr;
    if (kind() == DeptCutKind::Refer)
        editor = new CONSCUTREFER(code, name);
    else
        editor = new conscutperform(code, name);
    // The editor is created without a parent, so closing it is what frees it.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // When the callback is set, showing the editor is left to it; otherwise the editor appears as
    // a window of its own.
    if (openWindow)
        openWindow(editor);
    else
        editor->show();
}

frmconslist* OpenConsultantList(DeptCutKind kind, const std::function<void(QWidget*)>& openWindow) {
    auto* list = kind == DeptCutKind::Refer
                     ? new frmconslist(QStringLiteral("REFER"),
                                       QStringLiteral("Refered by Consultants List."))
                     : new frmconslist(QStringLiteral("PERFORM"),
                                       QStringLiteral("Performed by Consultants List."));
    // The list deletes itself on closing, so the returned pointer is good only until then and the
    // caller must not delete it.
    list->setAttribute(Qt::WA_DeleteOnClose);
    // Handed on to the list so that the editors it opens are shown the same way as the list
    // itself.
    list->openWindow = openWindow;
    if (openWindow)
        openWindow(list);
    else
        list->show();
    return list;
}

}  // namespace reports
