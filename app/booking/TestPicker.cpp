/*
 * Lets the user pick tests from two linked grids: fg2 lists the heads, or the groups and profiles,
 * of a department, and fg3 the tests of the current fg2 row. The choice itself lives in fg_, which
 * outlasts each reload of the grids; the stars and colours in fg3 are rebuilt from it, and Text1
 * shows the chosen names. Set the department, then call fillfg2, which ends by loading the tests.
 * Clicks and keys go through fg3_Click or selectAll, which change marks and list together. The
 * constructor makes no grid, label or option button, so these must exist before the other methods
 * use them.
 */
#include "TestPicker.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "platform/base/NumberText.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace booking {

namespace {
const QColor kNormal(242, 243, 237);
const QColor kChosen(255, 255, 0);
// The fg3 column that holds the star of a chosen test, after code, name and rate in columns 0 to
// 2. Whether a row counts as chosen is read from this text, not from its colour, so fg3 needs at
// least four columns.
constexpr int kMark = 3;
}  // namespace

TestPicker::TestPicker(QWidget* parent, const char* name, const QString& caption)
    : QDialog(parent) {
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setStyleSheet(QStringLiteral("QDialog { background: rgb(201, 218, 226); }"));
    keys_ = ui::FocusKeyLayer::install(this);
    keys_->setEnterAsTab(true);
}

void TestPicker::setUpGrid(ui::Grid* grid, int cols) {
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    grid->setCols(cols);
    // The second row is the empty one that each list keeps at its end; fg3_Click and selectAll
    // leave the last row out for that reason.
    grid->setRows(2);
    // Row 0 holds the captions and is never seen.
    grid->setRowHeight(0, 0);
    grid->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(285));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setStyleSheet(QStringLiteral(
        "QTableWidget { background: rgb(242, 243, 237); selection-background-color: black; "
        "selection-color: white; }"));
}

// The mode is read from the button each time and is not stored with the lists. Fill fg2 again when
// it changes, or a click is handled by rules that do not fit the rows shown.
bool TestPicker::headWise() const {
    return opth->isChecked();
}

bool TestPicker::isLab(const QString& department) {
    return department.trimmed().toUpper() == QLatin1String("LAB");
}

// Asks the database once per code and remembers the answer, an empty one included. The key is
// trimmed and upper-cased, so "cbc " and "CBC" share an entry. loadTests puts the names it reads
// into the same cache.
QString TestPicker::testName(const QString& code) {
    const QString key = code.trimmed().toUpper();
    auto it = names_.constFind(key);
    if (it != names_.constEnd()) return it.value();
    const QString name = core::LookupByCode(code, QStringLiteral("testlib"), nullptr, nullptr,
                                            QStringLiteral("Name"))
                             .trimmed();
    names_.insert(key, name);
    return name;
}

// Cached like the names: once a rate is held, this method does not see a later change in testlib.
double TestPicker::testRate(const QString& code) {
    const QString key = code.trimmed().toUpper();
    auto it = rates_.constFind(key);
    if (it != rates_.constEnd()) return it.value();
    const double rate = core::ToDbl(base::Value(core::LookupWhere(
        QStringLiteral("code"), code, QStringLiteral("testlib"), QStringLiteral("rate"))));
    rates_.insert(key, rate);
    return rate;
}

// Call this before fillfg2 and with the same department. fillfg2 chooses its query by its
// argument, but the loadTests it ends with goes by currentDept_.
void TestPicker::setCurrentDepartment(const QString& code, const QString& name) {
    currentDept_ = code;
    deptlbl->setText(name);
    deptlbl->adjustSize();
}

// ---- the chosen list ----

void TestPicker::preselect(const QString& code, const QString& group) {
    while (fg_.size() <= finalpos) fg_.append(ChosenRow{});
    // finalpos is the next free slot. The methods that read the list start at 1, so an entry in
    // slot 0 would never be seen and finalpos has to start at 1. From there an empty list grows to
    // two slots, slot 1 is filled, a blank one is added and finalpos becomes 2. Duplicates are not
    // looked for.
    fg_[finalpos].code = code;
    fg_[finalpos].group = group;
    fg_.append(ChosenRow{});
    ++finalpos;
    const QString name = testName(code);
    Text1->setPlainText(Text1->toPlainText().trimmed().isEmpty()
                            ? name
                            : Text1->toPlainText() + QStringLiteral(" , ") + name);
}

// The codes come in the order they were chosen. A test taken off and chosen again gets a new entry
// at the end: A, B, then A off and on again gives B, A. The blank slots that pad the list are
// skipped.
QStringList TestPicker::chosenCodes() const {
    QStringList codes;
    for (int i = 1; i < fg_.size(); ++i)
        if (!fg_[i].removed && !fg_[i].code.trimmed().isEmpty()) codes << fg_[i].code;
    return codes;
}

QString TestPicker::selectedNames() const {
    return Text1->toPlainText();
}

// Adds an entry as preselect does and also notes the first pick made by hand. It does not look for
// duplicates: fg3_Click calls it only for an unmarked row, and selectAll checks the list first.
void TestPicker::appendChoice(const QString& code, const QString& group, ui::Grid* from) {
    while (fg_.size() <= finalpos) fg_.append(ChosenRow{});
    fg_[finalpos].code = code;
    fg_[finalpos].group = group;
    const QString name = testName(code);
    Text1->setPlainText(Text1->toPlainText().trimmed().isEmpty()
                            ? name
                            : Text1->toPlainText() + QStringLiteral(" , ") + name);
    // The code is taken from the grid's current row, not from the argument. For a profile this is
    // the test that was clicked, while the entry holds the profile's code.
    if (!firstPick_ && from) {
        firstPickCode_ = from->textMatrix(from->row(), 0);
        firstPick_ = true;
    }
    fg_.append(ChosenRow{});
    ++finalpos;
}

// Entries taken off do not count, so a test that was chosen and dropped can be chosen again.
bool TestPicker::ExistinFgforFg3Code(const QString& code) const {
    const QString c = code.trimmed();
    for (int i = 1; i < fg_.size(); ++i)
        if (!fg_[i].removed && fg_[i].code.trimmed().compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Only sets the mark and never clears one, so the row has to be fresh when this is called.
void TestPicker::chk_grid(int row, const QString& code) {
    if (ExistinFgforFg3Code(code)) markRow(fg3, row, kMark, true);
}

// Entries are flagged and not taken out, which keeps finalpos pointing at the free slot. Every
// entry with the code is flagged, so a code entered twice goes completely.
void TestPicker::del_grid(const QString& code) {
    const QString c = code.trimmed();
    for (int i = 1; i < fg_.size(); ++i)
        if (fg_[i].code.trimmed().compare(c, Qt::CaseInsensitive) == 0) fg_[i].removed = true;
}

// Builds the text anew from the list, because one name cannot be cut reliably out of the joined
// text. An entry without a name is left out here, though chosenCodes still returns it.
void TestPicker::testfill() {
    QStringList names;
    for (int i = 1; i < fg_.size(); ++i) {
        if (fg_[i].removed) continue;
        const QString name = testName(fg_[i].code);
        if (!name.isEmpty()) names << name;
    }
    Text1->setPlainText(names.join(QStringLiteral(" , ")));
}

// Queries the database on every call, so take the answer once before a loop, as loadTests and
// selectAll do. Any value but Y, an empty one too, means no profile.
bool TestPicker::chk_profile(const QString& code) const {
    return core::LookupWhere(QStringLiteral("code"), code, QStringLiteral("testlib"),
                             QStringLiteral("ispf"))
               .trimmed()
               .toUpper() == QLatin1String("Y");
}

// ---- painting ----

void TestPicker::paintRow(ui::Grid* grid, int row, bool chosen) {
    for (int c = 0; c < grid->cols(); ++c) {
        grid->setCellBackColor(row, c, chosen ? kChosen : kNormal);
        grid->setCellForeColor(row, c, Qt::black);
    }
}

void TestPicker::markRow(ui::Grid* grid, int row, int markCol, bool chosen) {
    grid->setTextMatrix(row, markCol, chosen ? QStringLiteral("*") : QString());
    paintRow(grid, row, chosen);
}

// Puts the normal colours back on the rows without a star; chosen rows keep theirs.
void TestPicker::fg3_entergrid() {
    for (int r = 1; r < fg3->rows(); ++r)
        if (fg3->textMatrix(r, kMark).isEmpty()) paintRow(fg3, r, false);
}

// ---- heads and groups, tests ----

void TestPicker::fillfg2(const QString& department) {
    fg2->clearCells();
    fg2->setRows(2);
    fg2->setTextMatrix(0, 0, QStringLiteral("Code"));
    fg2->setTextMatrix(0, 1, QStringLiteral("Name"));
    // A marker that is not meant to equal a real code, so that a later comparison with loadedHead_
    // finds a difference and loads the tests.
    loadedHead_ = QStringLiteral("\x01");
    if (department.trimmed().isEmpty()) return;
    QString sql;
    // The laboratory in group mode lists groups and profiles from testlib. Any other department,
    // and the laboratory in head mode, lists heads from testlibhead.
    if (isLab(department) && !headWise())
        sql = QStringLiteral(
            "select code, name from testlib where dcode = ? and (isgrp = 'Y' or "
            "ispf = 'Y') order by SNO, name, isgrp");
    else
        sql = QStringLiteral("select code, name from testlibhead where dcode = ? order by sno") +
              (headsByCode() ? QStringLiteral(", code") : QString());
    db::Recordset rs = core::SharedConnection().query(sql, {department});
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        fg2->setTextMatrix(r, 0, core::ToStr(rs.value(0)));
        fg2->setTextMatrix(r, 1, core::ToStr(rs.value(1)));
        for (int c = 0; c < 2; ++c) fg2->setCellBackColor(r, c, Qt::white);
        // A row is added after each one filled, so an empty row always remains at the end: three
        // heads give five rows, with the caption in row 0 and the blank in row 4.
        fg2->setRows(fg2->rows() + 1);
    }
    if (fg2->rows() > 2) fg2->setCurrent(1, 1);
    // The tests of the first head show at once.
    loadTests();
}

void TestPicker::loadTests() {
    fg3->clearCells();
    fg3->setRows(2);
    fg3->setTextMatrix(0, 0, QStringLiteral("Code"));
    fg3->setTextMatrix(0, 1, QStringLiteral("Name"));
    const QString head = fg2->textMatrix(fg2->row(), 0);
    // Noted before the blank check, so that an empty row also counts as loaded and is not tried
    // again on each move.
    loadedHead_ = head;
    if (head.trimmed().isEmpty()) return;
    QString sql;
    // The first query takes the members of a group or profile through testlibtr, the second the
    // tests under a head, without profiles. Both keep only tests that are their own group and have
    // members in testlibtr themselves. The test must agree with the one in fillfg2, or the code in
    // fg2 is looked up in the wrong column.
    if (isLab(currentDept_) && !headWise())
        sql = QStringLiteral(
            "select tr.scode as codefld, tl.name, tl.rate from testlibtr tr inner join testlib tl "
            "on tr.scode = tl.code where tr.mcode = ? and tl.code = tl.grp and tr.scode in "
            "(select mcode from testlibtr) order by tr.sno");
    else
        sql = QStringLiteral(
            "select code as codefld, name, rate from testlib where lcode = ? and code = grp and "
            "code in (select mcode from testlibtr) and (ispf is null or ispf <> 'Y') order by sno");
    const bool profile = chk_profile(head);
    db::Recordset rs = core::SharedConnection().query(sql, {head});
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        const QString code = core::ToStr(rs.value(0));
        fg3->setTextMatrix(r, 0, code);
        fg3->setTextMatrix(r, 1, core::ToStr(rs.value(1)));
        fg3->setTextMatrix(r, 2, base::numberText(core::ToDbl(rs.value(2))));
        names_.insert(code.trimmed().toUpper(), core::ToStr(rs.value(1)).trimmed());
        paintRow(fg3, r, false);
        // In a group or head each chosen test has an entry of its own. A profile is one entry
        // under its own code, so its tests are not looked up here; they are all marked together
        // below if that code is in the list.
        if (!profile) chk_grid(r, code);
        fg3->setRows(fg3->rows() + 1);
    }
    if (profile && ExistinFgforFg3Code(head))
        for (int i = 1; i < fg3->rows() - 1; ++i) markRow(fg3, i, kMark, true);
    fg3->setCurrent(1, 1);
}

// ---- choosing ----

void TestPicker::fg3_Click() {
    const int r = fg3->row();
    // Row 0 is the hidden caption and the last row the blank one; neither is a test.
    if (r < 1 || r >= fg3->rows() - 1) return;
    const QString code = fg3->textMatrix(r, 0);
    if (code.trimmed().isEmpty()) return;
    const QString group = fg2->textMatrix(fg2->row(), 0);
    // The star decides the direction: a row without one is chosen, a row with one is taken off.
    if (fg3->textMatrix(r, kMark).isEmpty()) {
        if (core::LookupWhere(QStringLiteral("code"), code, QStringLiteral("testlib"),
                              QStringLiteral("dcode"))
                .trimmed()
                .isEmpty()) {
            ui::msgBox(QStringLiteral("The Department for this Test has not been Assigned"));
            return;
        }
        // Head mode is settled first, because fg2 then holds codes of testlibhead and the entry
        // carries no group.
        if (headWise()) {
            markRow(fg3, r, kMark, true);
            appendChoice(code, QString(), fg3);
        } else if (chk_profile(group)) {
            // A profile is chosen as a whole. With five tests, selectAll marks five rows, but the
            // list gains one entry, with the profile's code as both code and group.
            selectAll();
            // selectAll has moved the current row to the last test. It must return to the clicked
            // one before appendChoice, which reads the first pick from the current row.
            fg3->setCurrent(r, fg3->col());
            appendChoice(group, group, fg3);
        } else {
            markRow(fg3, r, kMark, true);
            appendChoice(code, group, fg3);
        }
        paintRow(fg3, r, true);
        return;
    }
    // Taking off any one test of a profile drops the whole profile, since the list holds no entry
    // for the single test.
    if (!headWise() && chk_profile(group)) {
        for (int i = 1; i < fg3->rows() - 1; ++i) markRow(fg3, i, kMark, false);
        del_grid(group);
    } else {
        markRow(fg3, r, kMark, false);
        del_grid(code);
    }
    paintRow(fg3, r, false);
    // Choosing adds a name to the end of the text, but taking one off needs the text rebuilt,
    // after del_grid has flagged the entry.
    testfill();
}

void TestPicker::selectAll() {
    const QString group = fg2->textMatrix(fg2->row(), 0);
    const bool profile = chk_profile(group);
    for (int r = 1; r < fg3->rows() - 1; ++r) {
        const QString code = fg3->textMatrix(r, 0);
        // A test without a department is never chosen, by a click or all at once.
        if (!profile && core::LookupWhere(QStringLiteral("code"), code, QStringLiteral("testlib"),
                                          QStringLiteral("dcode"))
                            .trimmed()
                            .isEmpty())
            continue;
        markRow(fg3, r, kMark, true);
        fg3->setCurrent(r, fg3->col());
        // Tests chosen earlier keep their entry and their place; without this check they would be
        // listed twice.
        if (!profile && !ExistinFgforFg3Code(code)) {
            // The flag is raised for the call so that appendChoice does not take a test of a bulk
            // choice for the first pick, then put back so that a later click can still be it.
            const bool keepFirst = firstPick_;
            firstPick_ = true;
            appendChoice(code, optc->isChecked() ? group : QString(), fg3);
            firstPick_ = keepFirst;
        }
    }
}

// Finds the next name that starts with the letter. The key code serves as the capital letter,
// hence the upper-cased names. The search begins below the current row, so pressing the same
// letter again steps through its names. Without a match the cursor still ends one row further
// down, or on row 1 from the last row.
void TestPicker::search_test(int keyCode, ui::Grid* grid) {
    int r = grid->row() >= grid->rows() - 1 ? 1 : grid->row() + 1;
    grid->setCurrent(r, grid->col());
    const QChar letter(keyCode);
    auto starts = [&](int i) {
        const QString name = grid->textMatrix(i, 1).trimmed().toUpper();
        return !name.isEmpty() && name.at(0) == letter;
    };
    // 0 can stand for no match because row 0 holds the caption. With six rows and the cursor on 3,
    // rows 4 and 5 are tried first, then 1, 2 and 3.
    int match = 0;
    for (int i = r; i < grid->rows() && !match; ++i)
        if (starts(i)) match = i;
    for (int i = 1; i < r && !match; ++i)
        if (starts(i)) match = i;
    if (match) grid->setCurrent(match, 1);
}

// ---- keys of the two grids ----

void TestPicker::wireGrids() {
    // Call this once, when both grids exist: a second set of connections would run fg3_Click twice
    // per click and undo each choice at once. Comparing with loadedHead_ saves a reload when only
    // the column changes.
    connect(fg2, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && fg2->textMatrix(row, 0) != loadedHead_) loadTests();
    });
    connect(fg2, &QTableWidget::cellClicked, this, [this] { loadTests(); });
    connect(fg3, &QTableWidget::cellClicked, this, [this] { fg3_Click(); });
}

// The code is passed by reference, and a key dealt with here is set to 0 so that the grid does not
// act on it as well. Up and Down without Ctrl keep their value and stay with the grid.
void TestPicker::gridKeys(int& keyCode, int shift) {
    QWidget* focus = QApplication::focusWidget();
    const bool letter = keyCode >= ui::vbKey::KeyA && keyCode < ui::vbKey::KeyA + 26;
    if (focus == fg2) {
        fg2_KeyDown(keyCode);
        // The grid's own typing search and Enter are replaced by the window's.
        if (letter || keyCode == ui::vbKey::Return) keyCode = 0;
    } else if (focus == fg3) {
        const bool ctrlMove =
            shift == ui::vbShift::Ctrl && (keyCode == ui::vbKey::Down || keyCode == ui::vbKey::Up);
        fg3_KeyDown(keyCode, shift);
        if (letter || ctrlMove || keyCode == ui::vbKey::Return || keyCode == ui::vbKey::Left)
            keyCode = 0;
    }
}

void TestPicker::fg2_GotFocus() {
    // Row 0 has no height, so a cursor left there would be invisible.
    if (fg2->rows() > 1 && fg2->row() == 0) fg2->setCurrent(1, 1);
    // Catches up when fg2 stands on another head than the one fg3 shows.
    if (fg2->textMatrix(fg2->row(), 0) != loadedHead_) loadTests();
}

void TestPicker::fg3_GotFocus() {
    if (fg3->row() == 0 && fg3->rows() > 1) fg3->setCurrent(1, 1);
}

void TestPicker::fg2_KeyDown(int keyCode) {
    if (keyCode >= ui::vbKey::KeyA && keyCode < ui::vbKey::KeyA + 26) {
        search_test(keyCode, fg2);
        fg2->setTopRow(fg2->row());
    } else if (keyCode == ui::vbKey::Right) {
        fg3->setFocus();
    } else if (keyCode == ui::vbKey::Return) {
        // Enter goes from a head to its first test; the cursor is placed before the focus moves,
        // so the user starts at the top.
        fg3->setCurrent(1, 1);
        fg3_entergrid();
        fg3->setFocus();
    }
}

void TestPicker::fg3_KeyDown(int keyCode, int shift) {
    const bool letter = keyCode >= ui::vbKey::KeyA && keyCode < ui::vbKey::KeyA + 26;
    if (keyCode == ui::vbKey::Return) {
        fg3_Click();
        // Steps on after each choice, so repeated Enter works down the list; it stops at the blank
        // last row, where fg3_Click does nothing.
        if (fg3->row() < fg3->rows() - 1) fg3->setCurrent(fg3->row() + 1, 1);
        fg3_entergrid();
    } else if (keyCode == ui::vbKey::Left) {
        fg2->setFocus();
    } else if ((keyCode == ui::vbKey::Down || keyCode == ui::vbKey::Up) &&
               shift == ui::vbShift::Ctrl) {
        // Ctrl with Down or Up changes the head while the keyboard stays with the tests.
        const int r = fg2->row() + (keyCode == ui::vbKey::Down ? 1 : -1);
        if (r < 1 || r > fg2->rows() - 1) return;
        if (keyCode == ui::vbKey::Down && fg2->row() >= fg2->rows() - 1) return;
        // This move loads the new head's tests through the connection made in wireGrids, so the
        // cursor in fg3 can only be set after it.
        fg2->setCurrent(r, 1);
        fg2->setTopRow(r);
        fg3->setCurrent(1, 1);
        fg3_entergrid();
        fg3->setFocus();
    } else if (letter && shift == ui::vbShift::Alt) {
        // Alt with a letter searches the heads without leaving the tests.
        search_test(keyCode, fg2);
        fg2->setTopRow(fg2->row());
    } else if (keyCode == ui::vbKey::KeyA && shift == ui::vbShift::Ctrl) {
        // This case has to stand before the plain letters, or Ctrl+A would only search for a name
        // beginning with A.
        search_test(keyCode, fg3);
        selectAll();
    } else if (letter) {
        search_test(keyCode, fg3);
        fg3_entergrid();
        fg3->setTopRow(fg3->row());
    }
}

}  // namespace booking
