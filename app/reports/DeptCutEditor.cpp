/*
 * Lets the user edit one consultant's cut percents by department, in a grid with a floating edit
 * box. LoadFLEXGRID fills the grid and keeps the same cuts in shownCuts_; typing, F2 and the
 * replace frame then change the grid alone, and cmdsave_Click passes both lists to SaveDeptCuts.
 * An open edit box belongs to editRow_, and focusgrid has to run before the grid text is relied
 * on, because it moves the typed percent into its cell. The two classes at the end differ in their
 * kind and their texts.
 */
#include "DeptCutEditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "CutGrid.h"
#include "ReferralCutRecords.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/core/ScreenMemory.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace reports {

namespace {

// Column numbers of fg1; the captions and widths in LoadFLEXGRID stand in this order.
enum { EditorCodeCol, EditorNameCol, EditorCutCol };
const QString kNotApplicable = QStringLiteral("NA");

// The pattern takes up to nine digits and two decimals, so "12.5", ".5" and an empty box pass
// while "-1" and "12.345" cannot be typed. It sets no upper limit: 999 fits it, which is why the
// text goes through CapPercent before it is used.
QLineEdit* percentBox(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}([.][0-9]{0,2})?")), b));
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

}  // namespace

DeptCutEditor::DeptCutEditor(DeptCutKind k, const QString& name, const QString& caption,
                             const QString& head, const QString& consCode, const QString& consName,
                             QWidget* parent)
    : QWidget(parent), kind(k), conscode(consCode), Consname(consName) {
    setObjectName(name);
    setWindowTitle(caption);
    lblHead = CutLabel(this, "lblHead", head + consName);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    // Cells are edited in txtflex, so the table's own editor must not open on a key or a double
    // click.
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A child of the viewport, so that it shares the cells' coordinates and is clipped with them.
    txtflex = percentBox(fg1->viewport(), "txtflex");
    txtflex->hide();
    auto* order = new QGroupBox(QStringLiteral("List Order"), this);
    optcode = new QRadioButton(QStringLiteral("Service Code "), order);
    optcode->setObjectName(QStringLiteral("optcode"));
    optname = new QRadioButton(QStringLiteral("Service Name"), order);
    optname->setObjectName(QStringLiteral("optname"));
    auto* orderLayout = new QHBoxLayout(order);
    orderLayout->addWidget(optcode);
    orderLayout->addWidget(optname);
    lblsearch = CutLabel(this, "lblsearch", QStringLiteral("Search for Department Code"));
    txtsearch = new QLineEdit(this);
    txtsearch->setObjectName(QStringLiteral("txtsearch"));
    cmdsearch = CutButton(this, "cmdsearch", "Search");
    cmdsave = CutButton(this, "cmdsave", "Save");
    cmdexit = CutButton(this, "cmdexit", "Exit");

    framereplace = new QGroupBox(QStringLiteral("Replace All Rows"), this);
    framereplace->setObjectName(QStringLiteral("framereplace"));
    txtper = percentBox(framereplace, "txtper");
    cmdreppercent = CutButton(framereplace, "cmdreppercent", "Replace Percenage");
    chkNA = new QCheckBox(QStringLiteral("Not Applicable all Departments"), framereplace);
    chkNA->setObjectName(QStringLiteral("chkNA"));
    cmdreplace = CutButton(framereplace, "cmdreplace", "Replace");
    cmdreplace->hide();
    auto* rep = new QGridLayout(framereplace);
    rep->addWidget(CutLabel(framereplace, "Label2", QStringLiteral("Replace All Percent with")), 0,
                   0);
    rep->addWidget(txtper, 0, 1);
    rep->addWidget(cmdreppercent, 0, 2);
    rep->addWidget(chkNA, 1, 0, 1, 2);
    rep->addWidget(cmdreplace, 1, 2);
    // The frame is in no layout, so it has to be given its size here and its place in
    // toggleReplaceFrame.
    framereplace->adjustSize();
    framereplace->hide();

    auto* search = new QHBoxLayout;
    search->addWidget(lblsearch);
    search->addWidget(txtsearch);
    search->addWidget(cmdsearch);
    search->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        CutLabel(this, "Label3", QStringLiteral("F2: To not applicable any Department. ")));
    buttons->addWidget(CutLabel(this, "Label1", QStringLiteral("F5: To  Replace all values")));
    buttons->addStretch();
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdexit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHead);
    layout->addWidget(order);
    layout->addWidget(fg1, 1);
    layout->addLayout(search);
    layout->addLayout(buttons);
    // The frame sizes a child window by what its controls need: the grid asks
    // for room for all its columns.
    fg1->setMinimumSize(ui::controlPixels(7700), ui::controlPixels(4500));

    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setCols(3);
    // One heading row and one empty row, so that row 1 exists to be made current.
    fg1->setRows(2);
    fg1->setCurrent(1, EditorCodeCol);

    ui::connectGuarded(fg1, &ui::Grid::keyAscii, this, [this](int a) { gridKey(a); });
    // A double click on a cut opens the edit box by the same path as a pressed space; on the other
    // columns it does nothing.
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
        if (c == EditorCutCol) gridKey(ui::vbKey::Space);
    });
    // By now the current cell has already moved, so focusgrid writes to editRow_ and not to the
    // current row. The cell arrived at turns white, which is why MarkFound moves first and colours
    // afterwards.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] {
        focusgrid();
        UnmarkCurrent(fg1);
    });
    fg1->installEventFilter(this);
    txtflex->installEventFilter(this);
    ConnectListOrder(optcode, optname, this, [this](bool byName) {
        byName_ = byName;
        LoadFLEXGRID();
    });
    ui::connectGuarded(cmdsearch, &QPushButton::clicked, this, [this] { cmdsearch_Click(); });
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, [this] { cmdsave_Click(); });
    connect(cmdexit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdreppercent, &QPushButton::clicked, this, [this] {
        fillCuts(CapPercent(txtper->text()));
        framereplace->hide();
    });
    // Only one way of replacing is open at a time: ticking the box disables the percent and its
    // button and shows cmdreplace, and unticking turns this round.
    connect(chkNA, &QCheckBox::toggled, this, [this](bool on) {
        txtper->setEnabled(!on);
        cmdreppercent->setEnabled(!on);
        cmdreplace->setVisible(on);
    });
    connect(cmdreplace, &QPushButton::clicked, this, [this] {
        if (chkNA->isChecked()) fillCuts(kNotApplicable);
        framereplace->hide();
    });
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int shift) {
        // F1 + 4 is F5, the key Label1 names, as the function keys have consecutive codes.
        if (key == ui::vbKey::F1 + 4 && shift == 0) {
            key = 0;
            toggleReplaceFrame();
        }
    });
    // Puts the text in order but returns true, so the focus is not held in the box.
    keys->setValidator(txtper, [this](bool) {
        txtper->setText(CapPercent(txtper->text()));
        return true;
    });

    ui::guarded(this, [this] {
        core::LoadScreenValues(this, {}, true);
        byName_ = optname->isChecked();
        if (!byName_) {
            // Blocked because the toggled signal of optcode would run LoadFLEXGRID through
            // ConnectListOrder, and the list is loaded just below anyway.
            const QSignalBlocker block(optcode);
            optcode->setChecked(true);
        }
        LoadFLEXGRID();
    });
}

void DeptCutEditor::LoadFLEXGRID() {
    Hourglass wait;
    std::vector<DeptCut> rows = ReadDeptCuts(kind, conscode, byName_);
    // The cuts as read, kept as what cmdsave_Click compares the grid with.
    shownCuts_.clear();
    for (const DeptCut& d : rows) shownCuts_.emplace_back(d.dept, d.cut);
    // Hidden before the rows change: with the box still visible, the move to row 1 below would
    // make focusgrid write its old text into a row of the new list.
    txtflex->hide();
    fg1->setRedraw(false);
    fg1->clearCells();
    // The heading plus one row per department, but at least 2: three departments give 4 rows, none
    // gives 2 with row 1 blank. setCurrent below relies on row 1.
    fg1->setRows(std::max<int>(2, int(rows.size()) + 1));
    int r = 1;
    for (const DeptCut& d : rows) {
        fg1->setTextMatrix(r, EditorCodeCol, d.dept);
        fg1->setTextMatrix(r, EditorNameCol, d.name);
        fg1->setTextMatrix(r, EditorCutCol, d.cut);
        ++r;
    }
    const char* captions[] = {"Department Code", "Department Name", "Cut(%)"};
    const int widths[] = {1500, 4500, 1200};
    for (int c = 0; c < 3; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(captions[c]));
        fg1->setColWidth(c, widths[c]);
    }
    fg1->setRedraw(true);
    fg1->setCurrent(1, EditorCodeCol);
}

// A key in the cut column opens the edit box; in the code or name column it searches that column.
// On a heading row it does nothing.
void DeptCutEditor::gridKey(int ascii) {
    const int row = fg1->row();
    if (row < fg1->fixedRows()) return;
    if (fg1->col() == EditorCutCol) {
        // Remembered because the current row may be another one by the time focusgrid stores the
        // text.
        editRow_ = row;
        core::BeginGridCellEdit(fg1, txtflex, ascii);
        // A department marked not applicable opens as no number.
        if (txtflex->text() == kNotApplicable) txtflex->setText(QString());
        return;
    }
    searchcol(ascii);
}

void DeptCutEditor::searchcol(int ascii) {
    // Control keys and the space start no search.
    if (ascii <= ui::vbKey::Space) return;
    UnmarkCurrent(fg1);
    const int col = fg1->col();
    // The Perform Cut list looks at the current row first, the Refer Cut list
    // starts below it.
    const int start = fg1->row() + (kind == DeptCutKind::Refer ? 1 : 0);
    // With five departments and row 2 current, Refer tries rows 3, 4, 5, 1, 2 and Perform 2, 3, 4,
    // 5, 1. So the same letter again steps to the next match under Refer, and stays on a matching
    // row under Perform.
    const int found = FindRowStarting(fg1, col, QString(QChar(ascii)), 1, start);
    if (found >= 0) MarkFound(fg1, found, col);
}

void DeptCutEditor::cmdsearch_Click() {
    // Done first, while the current cell is still the marked one.
    UnmarkCurrent(fg1);
    // Cuts are not searched; the code column stands in for them.
    if (fg1->col() == EditorCutCol) fg1->setCol(EditorCodeCol);
    // Starts at the current row, so a repeated search stays on a row that still matches. A blank
    // text finds nothing.
    const int found = FindRowStarting(fg1, fg1->col(), txtsearch->text(), 1, fg1->row());
    if (found >= 0) MarkFound(fg1, found, fg1->col());
}

// Moves the percent from the open edit box into the row it was opened for, then closes the box.
// With no box open it does nothing, so callers need not check first.
void DeptCutEditor::focusgrid() {
    if (!txtflex->isVisible()) return;
    const QString text = CapPercent(txtflex->text());
    // The row is checked against the grid's present size before it is written to.
    if (editRow_ >= 0 && editRow_ < fg1->rows()) fg1->setTextMatrix(editRow_, EditorCutCol, text);
    fg1->cancelEditor(txtflex);
}

// Changes the grid only; nothing is stored until cmdsave_Click. In an empty list the blank row is
// filled too, and the save passes over it for want of a code.
void DeptCutEditor::fillCuts(const QString& text) {
    for (int r = 1; r < fg1->rows(); ++r) fg1->setTextMatrix(r, EditorCutCol, text);
}

void DeptCutEditor::toggleReplaceFrame() {
    if (framereplace->isVisible()) {
        framereplace->hide();
        return;
    }
    framereplace->move(ui::controlPixels(3400), ui::controlPixels(2100));
    // Without this the frame could lie beneath the grid it is meant to cover.
    framereplace->raise();
    framereplace->show();
}

void DeptCutEditor::cmdsave_Click() {
    // A percent still being typed must reach the grid before the rows are collected.
    focusgrid();
    std::vector<std::pair<QString, QString>> cuts;
    for (int r = 1; r < fg1->rows(); ++r) {
        // The blank row of an empty list is no department.
        if (fg1->textMatrix(r, EditorCodeCol).trimmed().isEmpty()) continue;
        cuts.emplace_back(fg1->textMatrix(r, EditorCodeCol), fg1->textMatrix(r, EditorCutCol));
    }
    try {
        // Lives inside the try block, so the normal cursor is back before a message is shown,
        // after a failure as well.
        Hourglass wait;
        // Only the departments whose cut was typed here are written: another desk's
        // cut for another department since the list was read stays.
        SaveDeptCuts(kind, conscode, shownCuts_, cuts);
    } catch (const base::Error& e) {
        if (!core::ShownAsMasterRefusal(e, QStringLiteral("Saving the department cuts")))
            core::ReportFailure(QStringLiteral("The cuts were not saved."), e, objectName());
        // shownCuts_ stays as it was, so the next save still sees the same cuts as changed.
        return;
    }
    // The saved cuts become the new base. If a cut went from 10 to 12, the next save compares with
    // 12 and does not count it as changed again.
    shownCuts_ = cuts;
    ui::msgBox(QStringLiteral("Record Saved."), ui::OkOnly);
}

bool DeptCutEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Not applicable, whatever column is current.
        if (fg1->row() >= fg1->fixedRows())
            fg1->setTextMatrix(fg1->row(), EditorCutCol, kNotApplicable);
        // The key ends here even when no department row is current.
        return true;
    }
    if (watched == fg1 && event->type() == QEvent::FocusIn) {
        focusgrid();
        UnmarkCurrent(fg1);
    } else if (watched == fg1 && event->type() == QEvent::FocusOut) {
        const int col = fg1->col();
        // Names the column that cmdsearch_Click will look in when the focus goes on to the search
        // box. The cut column gets no name.
        lblsearch->setText(QStringLiteral("Search For ") +
                           (col == EditorCodeCol   ? QStringLiteral("Department Code")
                            : col == EditorNameCol ? QStringLiteral("Department Name")
                                                   : QString()));
    } else if (watched == txtflex && event->type() == QEvent::FocusOut) {
        // Only tidies the text in the box; focusgrid is what carries it to the cell.
        txtflex->setText(CapPercent(txtflex->text()));
    }
    return QWidget::eventFilter(watched, event);
}

void DeptCutEditor::closeEvent(QCloseEvent* event) {
    // Stores what LoadScreenValues brings back in the constructor. The department cuts are written
    // by cmdsave_Click alone.
    ui::guarded(this, [this] { core::SaveScreenValues(this); });
    QWidget::closeEvent(event);
}

// The kind decides which cuts are read and saved, and where a typed letter starts its search.
CONSCUTREFER::CONSCUTREFER(const QString& consCode, const QString& consName, QWidget* parent)
    : DeptCutEditor(DeptCutKind::Refer, QStringLiteral("CONSCUTREFER"), QStringLiteral("Refer Cut"),
                    QStringLiteral("Refered by Cut Of Dr. "), consCode, consName, parent) {}

conscutperform::conscutperform(const QString& consCode, const QString& consName, QWidget* parent)
    : DeptCutEditor(DeptCutKind::Perform, QStringLiteral("conscutperform"),
                    QStringLiteral("Perform Cut"), QStringLiteral("Performed by Cut Of Dr. "),
                    consCode, consName, parent) {}

}  // namespace reports
