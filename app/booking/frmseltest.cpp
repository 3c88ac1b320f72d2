/*
 * Builds and drives the modal window where tests and profiles are picked for a booking. formLoad
 * fills the department grid fg1 and the profile grid fgpro; marking a department updates marked_
 * and the current department, which decides the heads in fg2, and loadTests brings in their tests.
 * Choices are tracked in fg_ and their amount as text in lblamt. OK closes the window only once
 * chk_dept finds a choice for each marked department. Keys go through keyDown, which passes what
 * it does not consume to gridKeys. The caller reads quit and the choices after exec returns.
 */
#include "frmseltest.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "FocusEvents.h"
#include "TwipsControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Lookups.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace booking {

// Lays out the controls and connects them. Departments and profiles come later from formLoad, so
// the caller can still set spcdept between construction and exec.
frmseltest::frmseltest(QWidget* parent)
    : TestPicker(parent, "frmseltest", QStringLiteral("Select Tests to be booked")) {
    // Sizes and positions are in twips, 1440 to the inch, so the width of 11880 is 8.25 inches.
    // Controls placed in a frame are positioned relative to that frame.
    resize(ui::twipsToPixels(11880), ui::twipsToPixels(8295));
    Label1 = caption(this, "Label1", QStringLiteral("Department"), 120, 120);
    fg1 = place<ui::Grid>(this, "fg1", 120, 360, 3255, 1215);
    setUpGrid(fg1, 3);
    deptlbl = caption(this, "deptlbl", QString(), 120, 1800);
    deptlbl->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 128, 0);"));
    fg2 = place<ui::Grid>(this, "fg2", 120, 2040, 3255, 3855);
    setUpGrid(fg2, 2);
    fg2->setStyleSheet(
        QStringLiteral("QTableWidget { background: white; "
                       "selection-background-color: black; selection-color: white; }"));
    Label6 = caption(this, "Label6", QStringLiteral("Profiles"), 3960, 120);
    fgpro = place<ui::Grid>(this, "fgpro", 3960, 360, 3615, 1215);
    setUpGrid(fgpro, 3);
    Frame1 = place<QGroupBox>(this, "Frame1", 7800, 360, 2535, 1215);
    Frame1->setTitle(QStringLiteral("Select Criteria"));
    opth = place<QRadioButton>(Frame1, "opth", 120, 300, 2300, 375);
    opth->setText(QStringLiteral("Head Wise F4"));
    optc = place<QRadioButton>(Frame1, "optc", 120, 720, 2300, 375);
    optc->setText(QStringLiteral("Group Wise F2"));
    opth->setChecked(true);
    Label5 = caption(this, "Label5", QStringLiteral("F9: OK"), 10680, 480);
    Command1 = place<QPushButton>(this, "Command1", 10560, 960, 1095, 495);
    Command1->setText(QStringLiteral("Ok"));
    // Push buttons in a QDialog are auto-default, so Enter in a grid could press one. Enter has to
    // stay free for marking rows, hence this is switched off here and for the two Find buttons.
    Command1->setAutoDefault(false);
    Label7 = caption(this, "Label7", QStringLiteral("Esc: Cancel"), 10320, 1800);
    Label3 = caption(this, "Label3", QStringLiteral("SELECT TESTS"), 3960, 1800);
    Label3->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 128, 0);"));
    fg3 = place<ui::Grid>(this, "fg3", 3960, 2040, 7695, 3855);
    setUpGrid(fg3, 4);
    Label12 = caption(this, "Label12", QStringLiteral("F1: Help"), 2400, 5880);
    Label11 = caption(this, "Label11", QStringLiteral("Cntrl+S: Search"), 3960, 5880);
    Label2 = caption(this, "Label2", QStringLiteral("F12: Changing Department"), 6000, 5880);
    Label9 = caption(this, "Label9", QStringLiteral("Amount"), 9240, 6000);
    lblamt = caption(this, "lblamt", QString(), 10200, 6000, 1455, 375);
    Label4 = caption(this, "Label4", QStringLiteral("Selected Tests"), 120, 6240);
    Text1 = place<QPlainTextEdit>(this, "Text1", 120, 6480, 11535, 1695);
    Text1->setReadOnly(true);

    // The search frame lies over the selected tests in Text1 and stays hidden until Ctrl+S toggles
    // it.
    Frame2 = place<QGroupBox>(this, "Frame2", 2400, 6000, 5895, 1935);
    Frame2->setTitle(QStringLiteral("Search"));
    caption(Frame2, "Label8", QStringLiteral("Group"), 120, 420);
    txtgrp = place<QLineEdit>(Frame2, "txtgrp", 960, 360, 3600, 375);
    Command2 = place<QPushButton>(Frame2, "Command2", 4680, 345, 1095, 405);
    Command2->setText(QStringLiteral("Find"));
    caption(Frame2, "Label10", QStringLiteral("Test"), 120, 1140);
    Text2 = place<QLineEdit>(Frame2, "Text2", 960, 1080, 3600, 375);
    Command3 = place<QPushButton>(Frame2, "Command3", 4680, 1065, 1095, 405);
    Command3->setText(QStringLiteral("Find"));
    for (QPushButton* b : {Command2, Command3}) b->setAutoDefault(false);
    Frame2->hide();

    frmhelp = place<QGroupBox>(this, "frmhelp", 960, 1440, 8895, 6255);
    frmhelp->setTitle(QStringLiteral("Help "));
    // The help panel covers the grids, which would show through if it did not paint its own
    // background.
    frmhelp->setAutoFillBackground(true);
    const std::pair<const char*, const char*> help[] = {
        {"F1 :   Help", "Esc :  Cancel"},
        {"F9 :   OK", "Enter :  Selection"},
        {"F3 :  Goto Department", nullptr},
        {"Tab :  For moving from one Grid to Another", nullptr},
        {"Tab :  For moving back to the Grid", nullptr},
        {"UP : For moving Up Within a Grid", nullptr},
        {"Down : For Moving Down Within a Grid", nullptr},
        {"Cntrl + UP : For moving Up in the Main(Category/Head) Grid", nullptr},
        {"Cntrl + Down : For moving Down in the Main(Category/Head) Grid", nullptr},
        {"Cntrl + S :  For Searching Categories and Tests", nullptr},
        {"Cntrl + A :  For Selecting every Test in Grid", nullptr},
        {"Alt + Key :  For Searching Name Starting with Key Letter in Main Grid", nullptr},
        {"Key :  For Searching Name Starting with Key Letter within the Grid", nullptr},
        {"Right :  For Moving from Category/Group Grid to Test Grid", nullptr},
        {"Left :  For Moving from Test Grid to Category/Group Grid", nullptr},
    };
    // i numbers the labels across both columns while top moves once per row. With 15 rows the last
    // one sits at 360 + 14 * 375 = 5610, inside the frame height of 6255; more rows need a taller
    // frame.
    int top = 360, i = 0;
    for (const auto& [first, second] : help) {
        caption(frmhelp, QStringLiteral("lblHelp%1").arg(i++).toLatin1().constData(),
                QString::fromLatin1(first), 240, top);
        if (second)
            caption(frmhelp, QStringLiteral("lblHelp%1").arg(i++).toLatin1().constData(),
                    QString::fromLatin1(second), 4560, top);
        top += 375;
    }
    frmhelp->hide();

    // Tab goes from departments to heads to tests and only then to the profiles. The automatic
    // focus moves in exec start at fg1, so a change of this order changes where the user lands.
    setTabOrder(fg1, fg2);
    setTabOrder(fg2, fg3);
    setTabOrder(fg3, fgpro);
    setTabOrder(fgpro, Command1);
    setTabOrder(Command1, Text1);
    setTabOrder(Text1, opth);
    setTabOrder(opth, optc);
    setTabOrder(optc, txtgrp);
    setTabOrder(txtgrp, Command2);
    setTabOrder(Command2, Text2);
    setTabOrder(Text2, Command3);

    keys_->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
    // The validator returns true whatever is marked, so focus may leave the profiles; it is used
    // only to decide which grids stay enabled.
    keys_->setValidator(fgpro, [this](bool) {
        fgpro_Validate();
        return true;
    });
    focus_ = new FocusEvents(this);
    focus_->onLostFocus(fg1, [this] { fg1_LostFocus(); });
    focus_->onGotFocus(fg1, [this] {
        // Back at the departments the profile list may be used again.
        fgpro->setEnabled(true);
    });
    focus_->onGotFocus(fg2, [this] { fg2_GotFocus(); });
    focus_->onGotFocus(fg3, [this] { fg3_GotFocus(); });
    wireGrids();
    connect(fg1, &QTableWidget::cellClicked, this, [this] { fg1_Click(); });
    connect(fgpro, &QTableWidget::cellClicked, this, [this] { fgpro_Click(); });
    // clicked comes from the user only; setChecked does not emit it. Code that switches the option
    // itself, as F2 and F4 do, has to call refreshHeads on its own.
    connect(opth, &QRadioButton::clicked, this, [this] { refreshHeads(); });
    connect(optc, &QRadioButton::clicked, this, [this] { refreshHeads(); });
    connect(Command1, &QPushButton::clicked, this, &frmseltest::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmseltest::findGroup);
    connect(Command3, &QPushButton::clicked, this, &frmseltest::findTest);
}

QString frmseltest::amount() const {
    return lblamt->text();
}

// The label is the store of the running amount: its text is read back, the rate added and the sum
// written again. formLoad leaves the label alone, so rows handed in before exec keep their amount.
void frmseltest::preselectBooked(const QString& code, const QString& group, double rate) {
    preselect(code, group);
    lblamt->setText(base::numberText(core::ToDbl(base::Value(lblamt->text())) + rate));
}

// Loads on the first call only. loaded_ is not reset here, so a second exec on the same object
// shows the lists and marks as they were left.
int frmseltest::exec() {
    if (!loaded_) formLoad();
    if (autoTabs_ > 0) {
        // The moves take effect once the window shows, one control per move.
        auto* wait = new QTimer(this);
        // The count is shared because the lambda is not mutable and could not change a plain
        // captured copy.
        auto tries = std::make_shared<int>(0);
        connect(wait, &QTimer::timeout, this, [this, wait, tries] {
            // The timer ticks every 10 ms and waits for the window to become active. At the 100th
            // tick, after about one second, it goes ahead anyway, so the wait cannot last forever.
            if (!isActiveWindow() && ++*tries < 100) return;
            wait->deleteLater();
            // Stopped at once, since deleteLater acts only when control is back in the event loop
            // and the focus moves should happen a single time.
            wait->stop();
            fg1->setFocus();
            for (int i = 0; i < autoTabs_; ++i) ui::focusNextField(QApplication::focusWidget());
        });
        wait->start(10);
    }
    return QDialog::exec();
}

void frmseltest::formLoad() {
    loaded_ = true;
    quit = false;
    firstPick_ = false;
    marked_.clear();
    // With this setting on, fgpro offers health packages only and the choice between heads and
    // groups is visible, starting group wise. Otherwise profiles and packages are listed together
    // and the frame is hidden, leaving the head wise default of the constructor.
    const bool vemra = core::ToBool(
        core::GetSetting(base::Value(QStringLiteral("LBopvemra")), QStringLiteral("N")));
    if (vemra) {
        Label6->setText(QStringLiteral("Health Packages"));
        profileCondition_ = QStringLiteral(" ispkg='Y'");
        optc->setChecked(true);
    } else {
        Frame1->hide();
        profileCondition_ = QStringLiteral(" (ispf='Y' or ispkg='Y') ");
    }
    // Column 0 holds the code and is hidden by its zero width, column 1 shows the name and column
    // 2 carries the mark. The other methods read codes and marks from these columns, so their
    // order must stay.
    fg1->setColWidth(0, 0);
    fg1->setColWidth(1, 2500);
    fg1->setColWidth(2, 750);
    fg2->setColWidth(0, 0);
    fg2->setColWidth(1, 4500);
    fg3->setColWidth(1, 4000);
    fgpro->setColWidth(0, 0);
    fgpro->setColWidth(1, 2500);
    fgpro->setColWidth(2, 750);

    // Departments not in use are not offered, except the one the caller asks for.
    const QString only = spcdept.trimmed();
    db::Recordset rs;
    core::OpenRecordset(rs, only.isEmpty()
                                ? QStringLiteral("select code, name, notinuse from dept")
                                : QStringLiteral("select code, name, notinuse from dept where "
                                                 "code = '") +
                                      core::EscapeQuotes(spcdept) + QLatin1Char('\''));
    // listed counts the departments really offered, not the records read, and is also the row
    // written to. Row 0 is not used for data.
    int listed = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (only.isEmpty() && core::ToStr(rs.value(2)).trimmed().toUpper() == QLatin1String("Y"))
            continue;
        ++listed;
        fg1->setTextMatrix(listed, 0, core::ToStr(rs.value(0)));
        fg1->setTextMatrix(listed, 1, core::ToStr(rs.value(1)));
        // A further row is added after each department. Loops that collect the marks stop at
        // rows() - 1 and so leave out this trailing row.
        fg1->setRows(fg1->rows() + 1);
    }
    if (fg1->rows() > 1) fg1->setCurrent(1, 1);

    db::Recordset pro;
    core::OpenRecordset(pro,
                        QStringLiteral("select code,name from testlib where ") + profileCondition_);
    // Profiles are listed for all departments; the query has no department condition.
    int r = 1;
    for (; !pro.eof(); pro.moveNext(), ++r) {
        const QString code = core::ToStr(pro.value(0));
        fgpro->setTextMatrix(r, 0, code);
        fgpro->setTextMatrix(r, 1, core::ToStr(pro.value(1)));
        // A profile chosen before the window opened shows as chosen.
        markRow(fgpro, r, 2, ExistinFgforFg3Code(code));
        fgpro->setRows(fgpro->rows() + 1);
    }
    loadTests();
    fg3_entergrid();

    // autoTabs_ counts how often open runs, and exec makes that many focus moves. A sole
    // department found without spcdept gives 1; when spcdept names it, both conditions hold and
    // the count is 2.
    autoTabs_ = 0;
    // Opening a department marks it as a click would, so it too needs a chosen test before OK.
    // fg1_LostFocus is called directly because the window has no focus events to rely on yet.
    auto open = [this] {
        highlightfg1(1);
        fg1_LostFocus();
        ++autoTabs_;
    };
    if (!only.isEmpty()) open();
    if (listed == 1) open();
}

void frmseltest::highlightfg1(int rownum) {
    // A row past the end is ignored.
    if (rownum >= fg1->rows()) return;
    fg1->setCurrent(rownum, 1);
    markRow(fg1, rownum, 2, true);
}

void frmseltest::fg1_Click() {
    const int r = fg1->row();
    if (r < 1) return;
    // Mark and code are read first, because the current row moves on below and would then point at
    // the next department.
    const bool marked = !fg1->textMatrix(r, 2).isEmpty();
    const QString code = fg1->textMatrix(r, 0);
    markRow(fg1, r, 2, !marked);
    // Moving down lets repeated Enter mark one department after another.
    if (r < fg1->rows() - 1) fg1->setCurrent(r + 1, fg1->col());
    // The department just marked lists its heads, so that its tests can be chosen
    // at once (each marked department needs one before OK); unmarking the one
    // listed goes back to the first still marked. F12 steps through them as before.
    const bool wasCurrent =
        code.trimmed().compare(currentDept_.trimmed(), Qt::CaseInsensitive) == 0;
    if (!marked || wasCurrent) {
        QString next = code;
        if (marked) {
            // The row was unmarked above, so this search cannot find it again. If no other mark is
            // left, next stays empty and the current department does not change.
            next.clear();
            for (int row = 1; row < fg1->rows() - 1 && next.isEmpty(); ++row)
                if (!fg1->textMatrix(row, 2).trimmed().isEmpty()) next = fg1->textMatrix(row, 0);
        }
        if (!next.isEmpty())
            setCurrentDepartment(next, core::LookupByCode(next, QStringLiteral("dept"), nullptr,
                                                          nullptr, QStringLiteral("Name")));
    }
    // Called by hand because focus may still be in fg1. F9 pressed right after a click would
    // otherwise check an outdated marked_.
    fg1_LostFocus();
}

void frmseltest::fg1_LostFocus() {
    // The list is rebuilt from the grid each time, so it follows row order, not the order of
    // marking. F12 steps in that same order.
    marked_.clear();
    for (int r = 1; r < fg1->rows() - 1; ++r)
        if (!fg1->textMatrix(r, 2).trimmed().isEmpty()) marked_ << fg1->textMatrix(r, 0);
    // Only the first mark picks a department by itself. Once one is current, leaving the grid must
    // not undo the step made with F12.
    if (currentDept_.isEmpty() && deptlbl->text().isEmpty() && !marked_.isEmpty())
        setCurrentDepartment(marked_.first(),
                             core::LookupByCode(marked_.first(), QStringLiteral("dept"), nullptr,
                                                nullptr, QStringLiteral("Name")));
    fillfg2(currentDept_);
}

void frmseltest::refreshHeads() {
    fillfg2(currentDept_);
    loadTests();
}

// Steps to the marked department after the current one. With A, B and C marked, B leads to C and C
// wraps round to A; a current department that is not marked also leads to A. Only the department
// changes here, so keyDown refills the heads and tests afterwards.
void frmseltest::change_dept() {
    if (marked_.isEmpty()) return;
    QString next = marked_.first();
    if (marked_.size() > 1) {
        int at = -1;
        for (int i = 0; i < marked_.size(); ++i)
            if (marked_[i].trimmed().toUpper() == currentDept_.trimmed().toUpper()) at = i;
        if (at >= 0 && at < marked_.size() - 1) next = marked_[at + 1];
    }
    setCurrentDepartment(next, core::LookupByCode(next, QStringLiteral("dept"), nullptr, nullptr,
                                                  QStringLiteral("Name")));
}

// Each marked department needs at least one choice whose dcode in testlib equals it. With nothing
// marked the result is true. The first department without a choice is named in a message and ends
// the check, so several gaps are reported one at a time.
bool frmseltest::chk_dept() {
    for (const QString& dept : marked_) {
        bool covered = false;
        // Index 0 of fg_ is not a choice, and removed entries remain in the list with a flag, so
        // each loop over it has to skip both.
        for (int i = 1; i < fg_.size() && !covered; ++i) {
            if (fg_[i].removed || fg_[i].code.trimmed().isEmpty()) continue;
            covered = core::LookupWhere(QStringLiteral("code"), fg_[i].code.trimmed(),
                                        QStringLiteral("testlib"), QStringLiteral("dcode"))
                          .trimmed()
                          .toUpper() == dept.trimmed().toUpper();
        }
        if (!covered) {
            ui::msgBox(QStringLiteral("Test for Department ") +
                       core::LookupByCode(dept, QStringLiteral("dept"), nullptr, nullptr,
                                          QStringLiteral("Name")) +
                       QStringLiteral(" has not been selected"));
            return false;
        }
    }
    return true;
}

void frmseltest::reject() {
    // QDialog calls reject when the window is closed by its frame; setting quit here lets the
    // caller tell that from OK.
    quit = true;
    TestPicker::reject();
}

void frmseltest::Command1_Click() {
    if (!chk_dept()) return;
    // quit may still be true from an earlier Esc, since exec does not run formLoad a second time.
    quit = false;
    hide();
    done(QDialog::Accepted);
}

void frmseltest::appendChoice(const QString& code, const QString& group, ui::Grid* from) {
    TestPicker::appendChoice(code, group, from);
    // Adds just the new rate, where testfill sums everything again. Both must use testRate, or the
    // amount would jump at the next removal.
    lblamt->setText(base::numberText(core::ToDbl(base::Value(lblamt->text())) + testRate(code)));
}

// Recomputes the amount from the choices that remain instead of subtracting. With rates of 100 and
// 250 and the first one removed, the total is 250. Entries for which no test name is found add
// nothing.
void frmseltest::testfill() {
    TestPicker::testfill();
    double total = 0;
    for (int i = 1; i < fg_.size(); ++i)
        if (!fg_[i].removed && !testName(fg_[i].code).isEmpty()) total += testRate(fg_[i].code);
    lblamt->setText(base::numberText(total));
}

// Toggles the profile in the current row. Marking appends it as a choice without a group;
// unmarking removes the choice first and then runs testfill, which needs the entry gone to get the
// right amount. A row with no code is not marked.
void frmseltest::fgpro_Click() {
    const int r = fgpro->row();
    if (r < 1) return;
    const QString code = fgpro->textMatrix(r, 0);
    if (fgpro->textMatrix(r, 2).isEmpty()) {
        if (!code.trimmed().isEmpty()) {
            markRow(fgpro, r, 2, true);
            appendChoice(code, QString(), fgpro);
        }
    } else {
        markRow(fgpro, r, 2, false);
        del_grid(code);
        testfill();
    }
    if (r < fgpro->rows() - 1) fgpro->setCurrent(r + 1, fgpro->col());
}

// Runs when focus leaves the profiles. All three grids are enabled first, so that the outcome of
// an earlier visit does not linger.
void frmseltest::fgpro_Validate() {
    fgpro->setEnabled(true);
    fg3->setEnabled(true);
    fg2->setEnabled(true);
    bool anyMarked = false;
    for (int r = 1; r < fgpro->rows(); ++r)
        if (!fgpro->textMatrix(r, 2).trimmed().isEmpty()) anyMarked = true;
    const bool patientNo = core::ToBool(
        core::GetSetting(base::Value(QStringLiteral("lbreqpatno")), QStringLiteral("Y")));
    // With the setting off and a profile marked, heads and tests are locked and the profiles stay
    // open for changes. In all other cases the profile grid itself is locked, until fg1 gets focus
    // again.
    if (!patientNo && anyMarked) {
        fg3->setEnabled(false);
        fg2->setEnabled(false);
    } else {
        fgpro->setEnabled(false);
    }
}

// Looks for the full name, ignoring case and outer spaces; part of a name does not match. Only the
// heads now listed in fg2 are searched, and the tests are loaded once the row is current.
void frmseltest::findGroup() {
    const QString wanted = txtgrp->text().trimmed().toUpper();
    for (int r = 1; r < fg2->rows(); ++r) {
        if (fg2->textMatrix(r, 1).trimmed().toUpper() != wanted) continue;
        fg2->setCurrent(r, 1);
        fg2->setTopRow(r);
        loadTests();
        return;
    }
    ui::msgBox(QStringLiteral("Not Found"));
}

// Works in two steps: find the head or group that holds the test and load its tests, then find the
// name in fg3.
void frmseltest::findTest() {
    const QString typed = Text2->text().trimmed();
    QString head;
    if (headWise()) {
        head = core::LookupWhere(QStringLiteral("name"), typed, QStringLiteral("testlib"),
                                 QStringLiteral("lcode"));
    } else {
        // Group wise the test's code is looked up first, then a parent in testlibtr that is itself
        // a profile or a group.
        const QString code = core::LookupWhere(
            QStringLiteral("name"), typed, QStringLiteral("testlib"), QStringLiteral("code"), {},
            {}, nullptr, {}, {}, QStringLiteral("code = grp"));
        head = core::LookupWhere(QStringLiteral("scode"), code, QStringLiteral("testlibtr"),
                                 QStringLiteral("mcode"), {}, {}, nullptr, {}, {},
                                 QStringLiteral("mcode in (select code from testlib where ispf "
                                                "= 'Y' or isgrp = 'Y')"));
    }
    // If the head is not among those listed, fg2 stays where it is and the name is sought in the
    // tests already shown.
    for (int r = 1; r < fg2->rows(); ++r) {
        if (fg2->textMatrix(r, 0).trimmed().toUpper() != head.trimmed().toUpper()) continue;
        fg2->setCurrent(r, 1);
        fg2->setTopRow(r);
        loadTests();
        break;
    }
    const QString wanted = typed.trimmed().toUpper();
    for (int r = 1; r < fg3->rows(); ++r) {
        if (fg3->textMatrix(r, 1).trimmed().toUpper() != wanted) continue;
        fg3->setCurrent(r, 1);
        fg3->setTopRow(r);
        return;
    }
    ui::msgBox(QStringLiteral("Not Found"));
}

void frmseltest::keyDown(int& keyCode, int shift) {
    const int key = keyCode;
    // Taken before anything runs, because the actions below can move the focus, while Enter must
    // act on the grid where it was pressed.
    QWidget* focus = QApplication::focusWidget();
    // A base::Error from handling the key, such as one raised by a lookup, is shown as a message
    // and the window stays open.
    try {
        if (key == ui::vbKey::F1 + 8) {  // F9
            keyCode = 0;
            Command1_Click();
            return;
        }
        if (key == ui::vbKey::F1 + 2) {  // F3
            core::TrySetFocus(fg1);
            return;
        }
        if (key == ui::vbKey::Escape) {
            keyCode = 0;
            // done does not go through reject, so quit has to be set here as well.
            quit = true;
            hide();
            done(QDialog::Rejected);
            return;
        }
        if (key == ui::vbKey::F1 + 3) {  // F4
            opth->setChecked(true);
            refreshHeads();
        } else if (key == ui::vbKey::F1 + 1) {  // F2
            optc->setChecked(true);
            refreshHeads();
        } else if (key == ui::vbKey::F1) {
            frmhelp->setVisible(frmhelp->isHidden());
            if (!frmhelp->isHidden()) frmhelp->raise();
        } else if (key == ui::vbKey::KeyA + ('S' - 'A') && shift == ui::vbShift::Ctrl) {
            keyCode = 0;
            Frame2->setVisible(Frame2->isHidden());
            if (!Frame2->isHidden()) Frame2->raise();
            return;
        } else if (key == ui::vbKey::F1 + 11) {  // F12
            // The order matters: the new department decides the heads, and the tests are loaded
            // after them.
            change_dept();
            fillfg2(currentDept_);
            loadTests();
            fg3_entergrid();
        }
        if (focus == fg1 && key == ui::vbKey::Return) {
            keyCode = 0;
            fg1_Click();
        } else if (focus == fgpro && key == ui::vbKey::Return) {
            keyCode = 0;
            fgpro_Click();
        } else {
            // F1, F2, F4 and F12 do not return above and so reach this call too, with keyCode
            // unchanged.
            gridKeys(keyCode, shift);
        }
    } catch (const base::Error& e) {
        ui::msgBox(e.description());
    }
}

}  // namespace booking
