/*
 * Shows heads or composites (profiles, packages, groups) in a left list and the tests of the
 * selected one in a right list. Fillgrids picks the path by the kind flags: fillfg1 and fillfg2
 * for plain heads, FillProfiles and FillProfileTests for composites. On both paths the right-hand
 * query takes its key from the testname label, so that label must be set before the right list is
 * filled. Changes the code itself makes to the grids run under filling_, which keeps the
 * cell-change handlers from taking them for the user's choice. The kind flags and dcode must be
 * set before the first showing, since that loads everything.
 */
#include "frmtestlibrary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "EditorOpeners.h"
#include "LibraryScreens.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/ScreenMemory.h"
#include "app/core/frmDetailError.h"
#include "frmprofiletests.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

namespace {

// Marks the rows whose ismain value is not true.
const QColor kSubTestText(0, 0, 255);

// The orders the lists are filled in. The remembered order comes back from a
// stored screen value, so only these reach a statement.
QString orderClause(const QString& order, const QString& fallback) {
    // Blanks and case are dropped before comparing, so "Sno,Name" and "sno , name" both become
    // "sno,name" and give " order by sno, name". An unknown order such as "Rate" gets the
    // fallback, which is joined in unchecked and must therefore be a fixed column name from the
    // caller.
    QString k = order;
    k.remove(QLatin1Char(' '));
    k = k.toLower();
    if (k == QLatin1String("sno,name")) return QStringLiteral(" order by sno, name");
    if (k == QLatin1String("name")) return QStringLiteral(" order by name");
    if (k == QLatin1String("code")) return QStringLiteral(" order by code");
    if (k == QLatin1String("sno")) return QStringLiteral(" order by sno");
    return QStringLiteral(" order by ") + fallback;
}

// A column name cannot be bound as a query parameter, so only these three names reach the
// statement; anything else becomes ispf.
QString flagColumnOf(const QString& flag) {
    const QString f = flag.toLower();
    if (f == QLatin1String("ispf") || f == QLatin1String("ispkg") || f == QLatin1String("isgrp"))
        return f;
    return QStringLiteral("ispf");
}

QToolButton* arrowButton(QWidget* parent, const char* name, bool up, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    b->setToolTip(tip);
    return b;
}

QFrame* frame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// An invalid colour counts as white here and as black in orBlack, so the highlight has two real
// colours to exchange.
QColor orWhite(const QColor& c) {
    return c.isValid() ? c : QColor(Qt::white);
}
QColor orBlack(const QColor& c) {
    return c.isValid() ? c : QColor(Qt::black);
}

}  // namespace

// No layout object is used: the children are created here and get their places in resizeEvent.
// Nothing is read from the database yet, which leaves the caller time to set dcode and the kind
// flags.
frmtestlibrary::frmtestlibrary(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmtestlibrary"));
    setWindowTitle(QStringLiteral("Test Library"));
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Selected Test :"));
    testname = label("testname", QString());
    testname2 = label("testname2", QString());
    test2 = label("test2", QString());
    for (QLabel* l : {testname, testname2, test2}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setProperty("Tag", QStringLiteral("GRTESTLIB1"));
    fg2 = new ui::Grid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    fg2->setProperty("Tag", QStringLiteral("GRTESTLIB2"));
    fg3 = new ui::Grid(this);
    fg3->setObjectName(QStringLiteral("fg3"));
    fg3->setProperty("Tag", QStringLiteral("GRTESTLIB2"));
    fg3->hide();
    for (ui::Grid* g : {fg1, fg2, fg3}) {
        g->setFixedCols(0);
        g->installEventFilter(this);
    }
    // Mouse presses in a table arrive at its viewport, while focus changes arrive at the table
    // itself, so the right list needs the filter on both.
    fg2->viewport()->installEventFilter(this);
    // The right list marks its row by exchanging colours; the others show the
    // current row as a selection.
    fg2->setSelectionMode(QAbstractItemView::NoSelection);
    for (ui::Grid* g : {fg1, fg3}) {
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    addtestbtn = NewButton(this, "addtestbtn", QStringLiteral("Add &New Test Head"));
    adddtlbtn = NewButton(this, "adddtlbtn", QStringLiteral("&Add New Test"));
    deltestbtn = NewButton(this, "deltestbtn", QStringLiteral("&Delete Test Head"));
    deldtl = NewButton(this, "deldtl", QStringLiteral("Delete &Test "));
    refbtn = NewButton(this, "refbtn", QStringLiteral("Re&fresh "));
    xitbtn = NewButton(this, "xitbtn", QStringLiteral("E&xit"));

    orderFrame = frame(this, "orderFrame");
    Command2 = NewButton(orderFrame, "Command2", QStringLiteral("&Code"));
    Command1 = NewButton(orderFrame, "Command1", QStringLiteral("&Name"));
    testMoveFrame = frame(this, "testMoveFrame");
    upbtn = arrowButton(testMoveFrame, "upbtn", true, QStringLiteral("Move the test up"));
    downbtn = arrowButton(testMoveFrame, "downbtn", false, QStringLiteral("Move the test down"));
    headMoveFrame = frame(this, "headMoveFrame");
    Command5 = arrowButton(headMoveFrame, "Command5", true, QStringLiteral("Move up"));
    Command4 = arrowButton(headMoveFrame, "Command4", false, QStringLiteral("Move down"));
    for (QFrame* f : {orderFrame, testMoveFrame, headMoveFrame}) f->hide();

    Label6 = label("Label6", QStringLiteral("Main Groups Only"));
    showmain = new QComboBox(this);
    showmain->setObjectName(QStringLiteral("showmain"));
    showmain->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    // Starts on "No", which lists sub tests as well. The signal is connected further down, so this
    // choice starts no fill.
    showmain->setCurrentIndex(1);
    corder = NewTextBox(this, "corder");
    corder->hide();
    Shape4 = frame(this, "Shape4");
    Label7 = new QLabel(QStringLiteral("F3: Viewing Sub Tests  F7: To Change Serial Nos. F8: "
                                       "Ordering of Grid  F9: Adjusting Sl. Nos."),
                        Shape4);
    Label7->setObjectName(QStringLiteral("Label7"));
    setMinimumSize(ui::twipsToPixels(11000), ui::twipsToPixels(8400));

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // The screen's own keys come first, and each later stage runs only while key is not 0. That is
    // why Enter on a filled list row opens an editor instead of moving the focus on.
    keys->setKeyDown([this](int& key, int shift) {
        keyDown(key);
        if (key) core::EnterAsTab(this, key);
        if (key && core::ExpandKeyMacro(this, key, shift)) key = 0;
    });

    // Moving sideways within a row changes the cell but not the head, so only a change of row
    // refills the right list.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (!filling_ && row != previous) fg1Selected();
    });
    // A click on the row that is already current changes no cell, so it needs its own signal to
    // select the head again.
    connect(fg1, &QTableWidget::cellClicked, this, [this] { fg1Selected(); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { editHead(); });
    connect(fg2, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (filling_ || row == previous) return;
        // The old row is restored before the new one is marked, so that two bars never stand at
        // once.
        if (previous >= 0) unHighLightROW(previous);
        fg2Clicked();
        HighLightROW(row);
    });
    // After a click below the last test has cleared test2, the current row is still the old one;
    // clicking that row raises no cell change, and this connection selects it again.
    connect(fg2, &QTableWidget::cellClicked, this, [this] { fg2Clicked(); });
    connect(fg2, &QTableWidget::cellDoubleClicked, this, [this] { editTest(true); });

    connect(addtestbtn, &QPushButton::clicked, this, &frmtestlibrary::addtestbtn_Click);
    connect(adddtlbtn, &QPushButton::clicked, this, &frmtestlibrary::adddtlbtn_Click);
    connect(deltestbtn, &QPushButton::clicked, this, &frmtestlibrary::deltestbtn_Click);
    connect(deldtl, &QPushButton::clicked, this, &frmtestlibrary::deldtl_Click);
    connect(refbtn, &QPushButton::clicked, this,
            [this] { runGuarded("Refresh", [this] { RefreshMe(); }); });
    connect(xitbtn, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(Command1, &QPushButton::clicked, this, [this] { orderBy(QStringLiteral("Name")); });
    connect(Command2, &QPushButton::clicked, this, [this] { orderBy(QStringLiteral("Code")); });
    connect(downbtn, &QToolButton::clicked, this, [this] { moveTest(true); });
    connect(upbtn, &QToolButton::clicked, this, [this] { moveTest(false); });
    connect(Command4, &QToolButton::clicked, this, [this] { moveHead(true); });
    connect(Command5, &QToolButton::clicked, this, [this] { moveHead(false); });
    connect(showmain, &QComboBox::currentIndexChanged, this, [this] {
        // Composites are left out because their member query does not look at this box. The two
        // flags keep the restoring of stored values from starting a fill.
        if (loaded_ && !filling_ && !compositeMode())
            runGuarded("Main Groups Only", [this] { fillfg2(QStringLiteral("Sno,Name")); });
    });
}

// The first flag set wins, in the order profile, package, group. With none set, as for plain
// heads, the result is an empty string.
QString frmtestlibrary::kindCode() const {
    if (isprofile) return QStringLiteral("PR");
    if (ispkg) return QStringLiteral("PK");
    if (isgrp) return QStringLiteral("GP");
    return {};
}

// Runs the work at once, so a lambda may capture locals by reference. Only base::Error is caught
// and reported under the given name; other exceptions pass through.
void frmtestlibrary::runGuarded(const char* where, const std::function<void()>& work) {
    try {
        work();
    } catch (const base::Error& e) {
        ReportError(e, QLatin1String(where));
    }
}

void frmtestlibrary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) runGuarded("frmtestlibrary", [this] { load(); });
}

void frmtestlibrary::load() {
    // Set first, so a load that fails is not repeated at the next showing; "Refresh" fills the
    // lists again.
    loaded_ = true;
    rememberedLeft_ = 1;
    rememberedRight_ = 1;
    // loaded_ is already true at this point, so without filling_ a restored "Main Groups Only"
    // choice would start a fill of its own before the left list exists.
    filling_ = true;
    core::LoadScreenValues(this, QString(), false);
    filling_ = false;
    Fillgrids(QStringLiteral("Sno,Name"));
    if (isprofile) {
        addtestbtn->setText(QStringLiteral("Add &New Profile"));
        deltestbtn->setText(QStringLiteral("&Delete Profile"));
    } else if (ispkg) {
        addtestbtn->setText(QStringLiteral("Add &New Package"));
        deltestbtn->setText(QStringLiteral("&Delete Package"));
    } else if (isgrp) {
        addtestbtn->setText(QStringLiteral("Add &New Group"));
        deltestbtn->setText(QStringLiteral("&Delete Group"));
    }
}

void frmtestlibrary::closeEvent(QCloseEvent* event) {
    // The editors it opened beside it go with it: left open, they stayed behind the
    // library, out of sight, after its Exit. One with something typed asks first,
    // and No keeps it and the library open.
    if (!CloseEditorsOpenedBy(this)) {
        event->ignore();
        return;
    }
    // A failure to store the layout or the values is only logged: it must not keep the window from
    // closing.
    try {
        core::SaveGridLayout(this);
        core::SaveScreenValues(this);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Closing the test library"), false, 1, &e);
    }
    event->accept();
}

// ---- filling ----

void frmtestlibrary::Fillgrids(const QString& order) {
    QString o = order;
    // A blank order falls back to the one orderBy() left in corder. A given order such as
    // "Sno,Name" passes unchanged.
    if (o.trimmed().isEmpty() && !corder->text().trimmed().isEmpty()) o = corder->text();
    // Tells the fill below to put a left row into the testname labels, which the right-hand query
    // needs.
    firstFill_ = true;
    if (ispkg) {
        setWindowTitle(QStringLiteral("Health Package Master"));
        FillProfiles(o, QStringLiteral("ispkg"));
    } else if (isprofile) {
        setWindowTitle(QStringLiteral("Profile Master"));
        FillProfiles(o, QStringLiteral("ispf"));
    } else if (isgrp) {
        setWindowTitle(QStringLiteral("Group Master"));
        // Groups are listed by serial and name whatever order was asked for, so the order buttons
        // do not change this list.
        FillProfiles(QStringLiteral("sno , name"), QStringLiteral("isgrp"));
    } else {
        fillfg1(o);
    }
}

// Expects the columns code, name, dcode and sno in that order, as both left-hand queries select
// them.
void frmtestlibrary::bindLeft(db::Recordset& rs) {
    filling_ = true;
    fg1->setFixedRows(1);
    fg1->setCols(4);
    // One row for the headings and one for each record: 3 records give 4 rows. With none, qMax
    // keeps 2, so a blank row remains under the headings.
    fg1->setRows(qMax(2, rs.recordCount() + 1));
    fg1->clearData();
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        for (int c = 0; c < 3; ++c) fg1->setTextMatrix(r, c, core::ToStr(rs.value(c)));
        // A serial that was never written shows as blank, so it can be told from a real 0.
        fg1->setTextMatrix(
            r, 3, rs.value(3).isNull() ? QString() : PlainNumber(core::ToDbl(rs.value(3))));
    }
    filling_ = false;
}

void frmtestlibrary::fillfg1(const QString& order) {
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select code, name, dcode, sno from testlibhead where dcode = ?") +
                orderClause(order, QStringLiteral("name")),
            {dcode});
        bindLeft(rs);
        if (firstFill_) {
            // The remembered row counts from 1 below the headings, so with 5 records row 5 is the
            // last valid one. A remembered row 6 leaves the labels as they were, and RefreshMe
            // then looks the head up by its code.
            if (rs.recordCount() >= rememberedLeft_) {
                testname->setText(fg1->textMatrix(rememberedLeft_, 0));
                testname2->setText(fg1->textMatrix(rememberedLeft_, 1));
            }
            firstFill_ = false;
        }
        // Comes last because it reads the head's code from testname, set just above.
        fillfg2(order);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("In FillFg1"), false, 1, &e);
        core::ShowErrorDetails(e.description(), QString(), this);
        // After an error both lists are emptied and the headings rebuilt, so no rows of an earlier
        // fill pass for the current ones.
        fg1->clearData();
        fg2->clearData();
        Mshflexgridload();
    }
}

void frmtestlibrary::fillfg2(const QString& order) {
    // Empties the right list down to one blank row, which is what remains when the head has no
    // tests.
    Mshflexgridload();
    QString sql = QStringLiteral(
        "select sno, code, name, rate, lbound, ubound, units, ismain from testlib where lcode = ? "
        // A test whose profile flag was never written is a test all the same.
        "and coalesce(ispf, 'N') <> 'Y'");
    // Keeps only the tests whose grp equals their own code. It extends the where clause, so it has
    // to be added before the order clause.
    if (showmain->currentText() == QLatin1String("Yes")) sql += QStringLiteral(" and code = grp");
    db::Recordset rs = core::SharedConnection().query(
        sql + orderClause(order, QStringLiteral("sno")), {testname->text()});
    filling_ = true;
    highlighted_ = -1;
    if (rs.recordCount() > 0) fg2->setRows(rs.recordCount() + 1);
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        fg2->setTextMatrix(
            r, 0, rs.value(0).isNull() ? QString() : PlainNumber(core::ToDbl(rs.value(0))));
        for (int c = 1; c < 8; ++c)
            fg2->setTextMatrix(
                r, c, c == 3 ? PlainNumber(core::ToDbl(rs.value(3))) : core::ToStr(rs.value(c)));
        // Column 0 is coloured along with the rest, because the highlight later reads the row's
        // two colours from there.
        if (!core::ToBool(core::ToStr(rs.value(7))))
            for (int c = 0; c < 8; ++c) fg2->setCellForeColor(r, c, kSubTestText);
    }
    // Units such as "mill/cumm" and long names show whole.
    core::WidenColumnsToTexts(fg2);
    filling_ = false;
    // A code in row 1 tells a filled list from the blank row. The row is made current under
    // filling_, so test2 is not set as if the user had chosen it, and the bar has to be drawn by
    // hand.
    if (fg2->rows() > 1 && !fg2->textMatrix(1, 1).isEmpty()) {
        filling_ = true;
        fg2->setCurrent(1, 1);
        filling_ = false;
        HighLightROW(1);
    }
}

void frmtestlibrary::FillProfiles(const QString& order, const QString& flagColumn) {
    try {
        Mshflexgridload();
        // Composites are rows of testlib itself, marked by a flag column. There is no condition on
        // dcode, so those of all departments are listed.
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select code, name, dcode, sno from testlib where %1 = 'Y'")
                .arg(flagColumnOf(flagColumn)) +
            orderClause(order, QStringLiteral("name")));
        bindLeft(rs);
        if (firstFill_ && rs.recordCount() > 0) {
            // Unlike fillfg1 this starts on the first row, and it also overwrites the row
            // RefreshMe had remembered, so a refresh of composites goes back to row 1. With no
            // composite, firstFill_ stays set and the labels keep their text.
            rememberedLeft_ = 1;
            testname->setText(fg1->textMatrix(1, 0));
            testname2->setText(fg1->textMatrix(1, 1));
            firstFill_ = false;
        }
        FillProfileTests(order);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("In FillProfiles"), false, 1, &e);
        core::ShowErrorDetails(e.description(), QString(), this);
        fg1->clearData();
        fg2->clearData();
        Mshflexgridload();
    }
}

void frmtestlibrary::FillProfileTests(const QString&) {
    Mshflexgridload();
    // One query for all members; members keep their serial order whatever order
    // the composites are listed in.
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral(
            "select l.code, l.name, l.rate, l.lbound, l.ubound, l.units from testlibtr t "
            "left join testlib l on l.code = t.scode where t.mcode = ? "
            "order by t.sno, t.scode"),
        {testname->text()});
    filling_ = true;
    highlighted_ = -1;
    // Headings, members and one blank row at the end: 3 members give 5 rows, and none gives 2.
    fg2->setRows(rs.recordCount() + 2);
    int n = 1;
    // The row number advances even for a member that is skipped, so with the second of three
    // missing, the others show as 1 and 3.
    for (; !rs.eof(); rs.moveNext(), ++n) {
        if (rs.value(0).isNull()) continue;  // a member no longer in the library: a blank row
        fg2->setTextMatrix(n, 0, QString::number(n));
        fg2->setTextMatrix(n, 1, core::ToStr(rs.value(0)).trimmed());
        fg2->setTextMatrix(n, 2, core::ToStr(rs.value(1)).trimmed());
        fg2->setTextMatrix(n, 3, PlainNumber(core::ToDbl(rs.value(2))));
        // The query has no serial column, so its columns 3 to 5 (lbound, ubound, units) belong one
        // place further right, in grid columns 4 to 6. The Ismain column stays empty here.
        for (int c = 3; c < 6; ++c)
            fg2->setTextMatrix(n, c + 1, core::ToStr(rs.value(c)).trimmed());
    }
    core::WidenColumnsToTexts(fg2);
    filling_ = false;
}

// Rebuilds the headings and widths of both lists; it empties the right list but leaves the left
// one's rows alone. It ends with filling_ off, so a caller that goes on writing cells has to set
// it again.
void frmtestlibrary::Mshflexgridload() {
    filling_ = true;
    fg1->setFixedRows(1);
    fg1->setCols(4);
    const char* leftHeadings[] = {"Code", "Test Name", "Dcode", "SNo"};
    // Dcode gets width 0, as Ismain does on the right: the value is held in the grid without
    // taking up space.
    const double leftWidths[] = {800, 2500, 0, 700};
    for (int c = 0; c < 4; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(leftHeadings[c]));
        fg1->setColWidth(c, leftWidths[c]);
    }
    fg2->clearCells();
    fg2->setRows(2);
    fg2->setFixedRows(1);
    fg2->setCols(8);
    const char* rightHeadings[] = {"S.No.",  "Code",   "Name",  "Rate",
                                   "LBound", "UBound", "Units", "Ismain"};
    const double rightWidths[] = {600, 900, 3000, 700, 800, 800, 700, 0};
    for (int c = 0; c < 8; ++c) {
        fg2->setTextMatrix(0, c, QLatin1String(rightHeadings[c]));
        fg2->setColWidth(c, rightWidths[c]);
    }
    highlighted_ = -1;
    // Comes after the default widths, which would otherwise overwrite the stored layout.
    core::LoadGridLayout(this);
    // The head list is filled by now: a long head name or code shows whole.
    core::WidenColumnsToTexts(fg1);
    filling_ = false;
}

// Lists the members of the test in the right list's current row. They are sorted by their own
// serial in testlib, while FillProfileTests sorts by the serial in testlibtr. Errors are left to
// the caller, which runs this under runGuarded.
void frmtestlibrary::LoadFg3() {
    fg3->clearCells();
    const QString code = fg2->textMatrix(fg2->row(), 1);
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select code as Test_Code, name as Test_Name from testlib where code in "
                       "(select scode from testlibtr where mcode = ?) order by sno"),
        {code});
    fg3->setFixedRows(1);
    fg3->setCols(2);
    fg3->setTextMatrix(0, 0, QStringLiteral("Test_Code"));
    fg3->setTextMatrix(0, 1, QStringLiteral("Test_Name"));
    if (rs.recordCount() > 0) {
        fg3->setRows(rs.recordCount() + 1);
        int r = 1;
        for (; !rs.eof(); rs.moveNext(), ++r) {
            fg3->setTextMatrix(r, 0, core::ToStr(rs.value(0)));
            fg3->setTextMatrix(r, 1, core::ToStr(rs.value(1)));
        }
    }
    fg3->setColWidth(0, 2000);
    fg3->setColWidth(1, 4000);
}

// Reads one test again without refilling the list. The code is taken from the current row and the
// values are written to the row passed in; if the code is no longer in the library, the row stays
// as it is.
void frmtestlibrary::fg2details(int row) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select sno, code, name, rate, lbound, ubound, units, ismain from testlib "
                       "where code = ?"),
        {fg2->textMatrix(fg2->row(), 1)});
    if (rs.eof()) return;
    fg2->setTextMatrix(row, 0, PlainNumber(core::ToDbl(rs.value(0))));
    fg2->setTextMatrix(row, 3, PlainNumber(core::ToDbl(rs.value(3))));
    for (int c : {1, 2, 4, 5, 6, 7}) fg2->setTextMatrix(row, c, core::ToStr(rs.value(c)));
    if (!core::ToBool(core::ToStr(rs.value(7))))
        for (int c = 0; c < 8; ++c) fg2->setCellForeColor(row, c, kSubTestText);
}

// The highlight exchanges the two colours of the row's first cell in the
// other cells, so a sub test (blue text) shows a blue bar.
void frmtestlibrary::HighLightROW(int row) {
    // Row 0 holds the headings and -1 means no row, so callers may pass highlighted_ or the
    // current row without checking it.
    if (row < 1 || row >= fg2->rows()) return;
    // Column 0 is never recoloured and serves as the source, so marking a row twice gives the same
    // result. A plain row, black on white, turns white on black in columns 1 and up.
    const QColor back = orWhite(fg2->cellBackColor(row, 0));
    const QColor fore = orBlack(fg2->cellForeColor(row, 0));
    for (int c = 1; c < fg2->cols(); ++c) {
        fg2->setCellBackColor(row, c, fore);
        fg2->setCellForeColor(row, c, back);
    }
    highlighted_ = row;
}

void frmtestlibrary::unHighLightROW(int row) {
    if (row < 1 || row >= fg2->rows()) return;
    // Copies column 0's colours back over the row, so calling it for a row that carries no bar
    // changes nothing visible.
    const QColor back = orWhite(fg2->cellBackColor(row, 0));
    const QColor fore = orBlack(fg2->cellForeColor(row, 0));
    for (int c = 1; c < fg2->cols(); ++c) {
        fg2->setCellBackColor(row, c, back);
        fg2->setCellForeColor(row, c, fore);
    }
    if (highlighted_ == row) highlighted_ = -1;
}

void frmtestlibrary::RefreshOpenScreens(const QString& addedHead) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* library = qobject_cast<frmtestlibrary*>(w); library && library->isVisible()) {
            // Caught inside the loop, so an error in one open library does not keep the others
            // from being refreshed.
            try {
                library->RefreshMe(addedHead);
            } catch (const base::Error& e) {
                core::LogError(QStringLiteral("In RefreshOpenScreens"), false, 1, &e);
                core::ShowErrorDetails(e.description(), QString(), library);
            }
        }
}

void frmtestlibrary::RefreshMe(const QString& head) {
    // Taken before the refill, which may put another head's code into testname. A head passed in
    // wins over the one selected until now.
    const QString chosen = (head.trimmed().isEmpty() ? testname->text() : head).trimmed();
    // Both rows are noted before the lists are emptied, and qMax keeps them off the heading row.
    rememberedLeft_ = qMax(1, fg1->row());
    rememberedRight_ = qMax(1, fg2->row());
    filling_ = true;
    fg1->clearData();
    fg2->clearData();
    filling_ = false;
    Fillgrids(QStringLiteral("Sno,Name"));
    // A list shorter than before (after a delete) keeps its last row current.
    filling_ = true;
    // With row 5 remembered and 4 heads left, the grid has 5 rows, so qMin(5, 4) makes row 4
    // current.
    fg1->setCurrent(qMin(rememberedLeft_, fg1->rows() - 1), 0);
    filling_ = false;
    const int right = qMin(rememberedRight_, fg2->rows() - 1);
    // The fill may already have marked its own current row, so that bar is removed before the
    // remembered row gets one. If the row is the same, nothing has to move.
    if (right >= 1 && right != fg2->row()) {
        unHighLightROW(fg2->row());
        filling_ = true;
        fg2->setCurrent(right, 1);
        filling_ = false;
        HighLightROW(right);
    }
    // The refilled list may hold the chosen head on another row (a head added
    // before it), or a new one: the right-hand list and "Add New Test" follow the
    // head by its code, not by the row it stood on.
    if (chosen.isEmpty() || compositeMode()) return;
    for (int r = 1; r < fg1->rows(); ++r)
        if (fg1->textMatrix(r, 0).trimmed().compare(chosen, Qt::CaseInsensitive) == 0) {
            // If both the row and the label already fit, the right list is correct and needs no
            // second query. The direct call to fg1Selected covers the case where only the label
            // differs, as setCurrent then changes no row.
            if (r != fg1->row() || testname->text().trimmed() != fg1->textMatrix(r, 0).trimmed()) {
                fg1->setCurrent(r, 0);
                fg1Selected();
            }
            return;
        }
}

void frmtestlibrary::ShowProfileTests(const QString& compositeCode) {
    frmprofiletests screen(this);
    screen.code = compositeCode;
    screen.exec();
}

// ---- selection ----

void frmtestlibrary::fg1Selected() {
    const int r = fg1->row();
    if (r < 1) return;
    // Kept before the label is overwritten, to see whether the head really changes. A repeated
    // click on the same head leaves the selected test in place.
    const QString before = testname->text();
    // Set before the fill below, whose query looks for this code.
    testname->setText(fg1->textMatrix(r, 0));
    testname2->setText(fg1->textMatrix(r, 1));
    // A selected test of another head is no place for a new test of this one.
    if (testname->text() != before) {
        test2->clear();
        endClicked_ = false;
    }
    runGuarded("frmtestlibrary", [this] {
        if (compositeMode())
            FillProfileTests(QStringLiteral("Sno,Name"));
        else
            fillfg2(QStringLiteral("Sno,Name"));
    });
}

void frmtestlibrary::fg2Clicked() {
    const int r = fg2->row();
    if (r < 1) return;
    test2->setText(fg2->textMatrix(r, 1));
    selectedSno_ = core::ToDbl(fg2->textMatrix(r, 0));
    // Choosing a test cancels an earlier click below the list, so the end of the head is no longer
    // the chosen place.
    endClicked_ = false;
}

// Makes a row current as if the user had clicked it. The change handler is held off by filling_,
// so the steps it would take are done here one by one.
void frmtestlibrary::selectTestRow(int row) {
    unHighLightROW(highlighted_);
    filling_ = true;
    fg2->setCurrent(row, 1);
    fg2->setTopRow(row);
    filling_ = false;
    // Follows setCurrent because gaining the focus marks the current row; done earlier, it would
    // mark the old one.
    fg2->setFocus();
    fg2Clicked();
    HighLightROW(row);
}

// For plain heads the order applies to both lists, for composites to the left one only, as members
// keep their serial order.
void frmtestlibrary::orderBy(const QString& order) {
    runGuarded("frmtestlibrary", [&] {
        if (order == QLatin1String("Name")) corder->setText(order);
        Fillgrids(order);
        if (order == QLatin1String("Code")) corder->setText(order);
    });
}

// ---- keys and layout ----

bool frmtestlibrary::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg2->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A click below the last test chooses the end of the head as the place of
        // a new test: no test is selected then.
        const auto* press = static_cast<QMouseEvent*>(event);
        const int last = fg2->rows() - 1;
        if (!compositeMode() && last >= 1 && !fg2->indexAt(press->position().toPoint()).isValid()) {
            const QRect bottom = fg2->visualRect(fg2->model()->index(last, 0));
            // A point right of the last column lies on no cell either, so the height is compared
            // as well: only a press under the last row counts.
            if (press->position().y() > bottom.bottom()) {
                unHighLightROW(highlighted_);
                test2->clear();
                selectedSno_ = 0;
                // Set before setFocus(), as the focus handler below would otherwise mark the
                // current row again although no test is selected.
                endClicked_ = true;
                fg2->setFocus();
                // The press ends here; passed on, the table would handle it as an ordinary click.
                return true;
            }
        }
    }
    if (watched == fg2) {
        // The bar follows the focus: it is drawn when the list gains it and removed when the list
        // loses it, except while the end of the head is chosen.
        if (event->type() == QEvent::FocusIn && !endClicked_)
            HighLightROW(fg2->row());
        else if (event->type() == QEvent::FocusOut)
            unHighLightROW(fg2->row());
    }
    return QWidget::eventFilter(watched, event);
}

void frmtestlibrary::keyDown(int& key) {
    QWidget* active = ui::focusWidgetIn(this);
    // Writing 0 through the reference tells the caller that the key is used up, so neither the
    // Enter handling nor the key macros see it. It is done before the action, which may open or
    // close windows.
    auto handled = [&key] { key = 0; };
    switch (key) {
        case ui::vbKey::Escape:
            handled();
            CloseScreen(this);
            return;
        case kF7:
            handled();
            testMoveFrame->setVisible(!testMoveFrame->isVisible());
            headMoveFrame->setVisible(!headMoveFrame->isVisible());
            return;
        case kF8:
            handled();
            orderFrame->setVisible(!orderFrame->isVisible());
            return;
        case kF9:
            handled();
            adjustSerials();
            return;
        default:
            break;
    }
    // A filled left row takes Enter and Delete, and the return keeps the right list's keys from
    // acting while the left one has the focus.
    if (active == fg1 && !fg1->textMatrix(fg1->row(), 0).trimmed().isEmpty()) {
        if (key == ui::vbKey::Return) {
            handled();
            editHead();
        } else if (key == ui::vbKey::Delete) {
            handled();
            deltestbtn_Click();
        }
        return;
    }
    // Column 0 is blank on empty rows, so there is nothing to edit or delete there and the key
    // stays unused.
    if (active != fg2 || fg2->row() < 1 || fg2->textMatrix(fg2->row(), 0).trimmed().isEmpty())
        return;
    if (key == ui::vbKey::Return) {
        handled();
        editTest(false);
    } else if (key == ui::vbKey::Delete && !isprofile) {
        handled();
        deldtl_Click();
    } else if (key == kF3 && !isprofile) {
        handled();
        showSubTests();
    } else if (key == kF11) {
        handled();
        runGuarded("frmtestlibrary", [this] {
            // If the query fails, the guard leaves before show(), so the list does not come up
            // half filled. It lies over the right list and therefore has to be raised.
            LoadFg3();
            fg3->show();
            fg3->raise();
        });
    } else if (key == kF12) {
        handled();
        fg3->hide();
    }
}

// Places the children in twips, computed from the window's size. For a width of 12000 the left
// list is 4200 wide, the right one starts at 4400 and is 7440 wide, so it ends at 11840 and 160
// remain as margin.
void frmtestlibrary::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double W = ui::pixelsToTwips(width());
    const double H = ui::pixelsToTwips(height());
    auto place = [](QWidget* w, double l, double t, double wd, double ht) {
        w->setGeometry(ui::twipsToPixels(l), ui::twipsToPixels(t), ui::twipsToPixels(wd),
                       ui::twipsToPixels(ht));
    };
    const double top = 600;
    // The 3000 cover the space above the lists and the rows below them: at a height of 9000 the
    // lists get 6000 and the lowest frames end at 8200. The floor of 5000 applies only under a
    // height of 8000.
    const double listH = std::max(H - 3000, 5000.0);
    const double leftW = 0.35 * W;
    const double rightL = 100 + leftW + 100;
    const double rightW = 0.62 * W;
    const double rightEdge = rightL + rightW;
    place(Label1, 100, 150, 1300, 330);
    place(testname, 1450, 150, 1300, 330);
    place(testname2, 2800, 150, 3200, 330);
    place(test2, 6100, 150, 1300, 330);
    place(showmain, rightEdge - 1000, 150, 1000, 330);
    place(Label6, rightEdge - 1000 - 100 - 1700, 150, 1700, 330);
    place(fg1, 100, top, leftW, listH);
    place(fg2, rightL, top, rightW, listH);
    // Covers the lower right part of the right list, with the same right and bottom edges, so the
    // first columns and upper rows stay readable beside it.
    place(fg3, rightL + rightW * 0.3, top + listH * 0.4, rightW * 0.7, listH * 0.6);
    const double shapeTop = top + listH + 100;
    place(Shape4, 100, shapeTop, leftW + rightW + 100, 380);
    // Label7 is a child of Shape4, so its position counts from that frame's corner and not from
    // the window's.
    Label7->setGeometry(ui::twipsToPixels(100), ui::twipsToPixels(40),
                        ui::twipsToPixels(leftW + rightW - 100), ui::twipsToPixels(300));
    const double buttonsTop = shapeTop + 480;
    // The head buttons share the width of the left list, so they never reach
    // under the right list's buttons.
    const double bw = std::min(2100.0, (leftW - 100) / 2);
    const double bh = 420;
    place(addtestbtn, 100, buttonsTop, bw, bh);
    place(deltestbtn, 100 + bw + 100, buttonsTop, bw, bh);
    place(adddtlbtn, rightL, buttonsTop, 1700, bh);
    place(deldtl, rightL + 1700 + 100, buttonsTop, 1500, bh);
    // Exit and Refresh are placed from the right edge and the test buttons from the left. At the
    // minimum width of 11000 Delete Test ends at 7350 and Refresh starts at 8570, so they do not
    // meet.
    place(xitbtn, rightEdge - 1100, buttonsTop, 1100, bh);
    place(refbtn, rightEdge - 1100 - 100 - 1100, buttonsTop, 1100, bh);
    // The frames get their places even while hidden, so F7 and F8 only have to switch their
    // visibility.
    const double framesTop = buttonsTop + bh + 100;
    place(headMoveFrame, 100, framesTop, 1100, 500);
    Command5->setGeometry(ui::twipsToPixels(100), ui::twipsToPixels(60), ui::twipsToPixels(400),
                          ui::twipsToPixels(380));
    Command4->setGeometry(ui::twipsToPixels(580), ui::twipsToPixels(60), ui::twipsToPixels(400),
                          ui::twipsToPixels(380));
    place(orderFrame, 1300, framesTop, 2500, 500);
    Command2->setGeometry(ui::twipsToPixels(100), ui::twipsToPixels(60), ui::twipsToPixels(1100),
                          ui::twipsToPixels(380));
    Command1->setGeometry(ui::twipsToPixels(1300), ui::twipsToPixels(60), ui::twipsToPixels(1100),
                          ui::twipsToPixels(380));
    // Starts at the right list's left edge: 4050 at the minimum width, clear of the order frame,
    // which ends at 3800.
    place(testMoveFrame, rightL, framesTop, 1100, 500);
    upbtn->setGeometry(ui::twipsToPixels(100), ui::twipsToPixels(60), ui::twipsToPixels(400),
                       ui::twipsToPixels(380));
    downbtn->setGeometry(ui::twipsToPixels(580), ui::twipsToPixels(60), ui::twipsToPixels(400),
                         ui::twipsToPixels(380));
}

}  // namespace testlib
