/*
 * Lets the user pick tests of one department at a time, with heads in the left grid and tests in
 * the right one, on top of the shared TestPicker. typ selects the kind of list and must be set
 * before formLoad, which exec or setHeading runs once. A change of department or of view goes
 * through refreshHeads, which refills both grids. Accepting or cancelling ends the modal loop, and
 * cancelled tells PickDepartmentTests which of the two happened.
 */
#include "frmselgrptest.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "FocusEvents.h"
#include "TwipsControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/Statements.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace booking {

frmselgrptest::frmselgrptest(QWidget* parent)
    : TestPicker(parent, "frmselgrptest", QStringLiteral("Selected Department Test")) {
    resize(ui::twipsToPixels(11880), ui::twipsToPixels(8295));
    Label1 = caption(this, "Label1", QString(), 600, 240);
    Frame1 = place<QGroupBox>(this, "Frame1", 2760, 120, 4215, 615);
    Frame1->setTitle(QStringLiteral("Select Criteria"));
    opth = place<QRadioButton>(Frame1, "opth", 120, 240, 1815, 375);
    opth->setText(QStringLiteral("Head Wise F4"));
    optc = place<QRadioButton>(Frame1, "optc", 2160, 240, 1935, 375);
    optc->setText(QStringLiteral("Group Wise F2"));
    opth->setChecked(true);
    // formLoad shows this frame for typ PK only. F2 and F4 test whether it is hidden, so they
    // switch the view only for that kind.
    Frame1->hide();
    Label7 = caption(this, "Label7", QStringLiteral("Esc: Cancel"), 7200, 120);
    Label2 = caption(this, "Label2", QStringLiteral("F12: For Changing Department"), 7200, 480);
    Label5 = caption(this, "Label5", QStringLiteral("F9: OK"), 9240, 120);
    Command1 = place<QPushButton>(this, "Command1", 10560, 360, 1095, 495);
    Command1->setText(QStringLiteral("Ok"));
    Command1->setAutoDefault(false);
    deptlbl = caption(this, "deptlbl", QString(), 120, 960);
    deptlbl->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 128, 0);"));
    deptcodelbl = caption(this, "deptcodelbl", QString(), 1080, 960);
    Label3 = caption(this, "Label3", QStringLiteral("SELECT TESTS"), 3960, 960);
    Label3->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 128, 0);"));
    fg2 = place<ui::Grid>(this, "fg2", 120, 1200, 3255, 4815);
    setUpGrid(fg2, 2);
    fg2->setStyleSheet(
        QStringLiteral("QTableWidget { background: white; "
                       "selection-background-color: black; selection-color: white; }"));
    fg3 = place<ui::Grid>(this, "fg3", 3960, 1200, 7695, 4815);
    setUpGrid(fg3, 4);
    Label4 = caption(this, "Label4", QStringLiteral("Selected Tests"), 240, 6120);
    Text1 = place<QPlainTextEdit>(this, "Text1", 240, 6480, 11535, 1695);
    Text1->setReadOnly(true);
    setTabOrder(fg2, fg3);
    setTabOrder(fg3, Command1);
    setTabOrder(Command1, Text1);

    keys_->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
    focus_ = new FocusEvents(this);
    focus_->onGotFocus(fg2, [this] { fg2_GotFocus(); });
    focus_->onGotFocus(fg3, [this] { fg3_GotFocus(); });
    wireGrids();
    // clicked is not emitted by setChecked, so keyDown has to call refreshHeads itself after it
    // switches an option.
    connect(opth, &QRadioButton::clicked, this, [this] { refreshHeads(); });
    connect(optc, &QRadioButton::clicked, this, [this] { refreshHeads(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        hide();
        done(QDialog::Accepted);
    });
}

// Loading waits until here, and not in the constructor, because formLoad reads typ, which the
// caller sets in between.
int frmselgrptest::exec() {
    if (!loaded_) formLoad();
    return QDialog::exec();
}

// formLoad writes Label1 by typ, so it has to run first; otherwise the load in exec would
// overwrite this heading.
void frmselgrptest::setHeading(const QString& text) {
    if (!loaded_) formLoad();
    Label1->setText(text);
    Label1->adjustSize();
}

QString frmselgrptest::heading() const {
    return Label1->text();
}

void frmselgrptest::formLoad() {
    loaded_ = true;
    departments_.clear();
    if (typ == QLatin1String("PR")) {
        Label1->setText(QStringLiteral("Profiles"));
    } else if (typ == QLatin1String("PK")) {
        Label1->setText(QStringLiteral("Health Packages"));
        Frame1->show();
    } else if (typ == QLatin1String("GP")) {
        Label1->setText(QStringLiteral("Groups"));
    }
    Label1->adjustSize();
    fg2->setColWidth(0, 0);
    fg2->setColWidth(1, 4500);
    fg3->setColWidth(1, 4000);
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select code,name from dept"));
    bool first = true;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = core::ToStr(rs.value(0));
        // Kept as stored, blank codes included; change_dept trims both sides when it compares.
        departments_ << code;
        // The first row with a non-blank code becomes the current department. If there is none,
        // the code label stays empty.
        if (first && !code.trimmed().isEmpty()) {
            first = false;
            setCurrentDepartment(code.trimmed(), core::ToStr(rs.value(1)));
            deptcodelbl->setText(code.trimmed());
        }
    }
    deptcodelbl->move(deptlbl->x() + deptlbl->width() + 8, deptcodelbl->y());
    deptcodelbl->adjustSize();
    // The heads are filled before the tests, in the same order as in refreshHeads.
    fillfg2(currentDept_);
    loadTests();
    fg3_entergrid();
}

// Closing the window from its title bar also ends here, through QDialog's close handling, and so
// counts as a cancel.
void frmselgrptest::reject() {
    cancelled = true;
    TestPicker::reject();
}

// In Head Wise view no code counts as a profile. opth is checked from construction on, so the base
// class decides only once Group Wise has been chosen.
bool frmselgrptest::chk_profile(const QString& code) const {
    if (opth->isChecked()) return false;
    return TestPicker::chk_profile(code);
}

void frmselgrptest::refreshHeads() {
    fillfg2(currentDept_.trimmed());
    loadTests();
}

// Changes the current department and its labels but not the grids; the caller has to refresh those
// afterwards.
void frmselgrptest::change_dept() {
    if (departments_.size() <= 1) return;
    const QString current = deptcodelbl->text().trimmed().toUpper();
    int at = -1;
    for (int i = 0; i < departments_.size(); ++i)
        if (departments_[i].trimmed().toUpper() == current) {
            at = i;
            break;
        }
    // Moves to the next department and wraps at the end: with three departments, at = 1 leads to
    // index 2 and at = 2 back to index 0. A current code not in the list leaves at = -1 and also
    // leads to the first.
    const QString next =
        at >= 0 && at < departments_.size() - 1 ? departments_[at + 1] : departments_.first();
    setCurrentDepartment(next.trimmed(), core::LookupByCode(next, QStringLiteral("dept"), nullptr,
                                                            nullptr, QStringLiteral("Name")));
    deptcodelbl->setText(next.trimmed());
    deptcodelbl->move(deptlbl->x() + deptlbl->width() + 8, deptcodelbl->y());
    deptcodelbl->adjustSize();
}

void frmselgrptest::keyDown(int& keyCode, int shift) {
    const int key = keyCode;
    // Database or other errors raised as base::Error while the grids are refilled are shown here
    // and do not leave the key handler.
    try {
        if (key == ui::vbKey::F1 + 8) {  // F9
            keyCode = 0;
            hide();
            done(QDialog::Accepted);
            return;
        }
        if (key == ui::vbKey::Escape) {
            keyCode = 0;
            // done() does not pass through reject(), so the flag has to be set here as well.
            cancelled = true;
            hide();
            done(QDialog::Rejected);
            return;
        }
        if (!Frame1->isHidden() && key == ui::vbKey::F1 + 3) {  // F4
            opth->setChecked(true);
            refreshHeads();
        } else if (!Frame1->isHidden() && key == ui::vbKey::F1 + 1) {  // F2
            optc->setChecked(true);
            refreshHeads();
        } else if (key == ui::vbKey::F1 + 11) {  // F12
            change_dept();
            refreshHeads();
            fg3_entergrid();
        }
        // F2, F4 and F12 arrive here too with their code unchanged; only F9 and Escape return
        // before this.
        gridKeys(keyCode, shift);
    } catch (const base::Error& e) {
        ui::msgBox(e.description());
    }
}

std::optional<QStringList> PickDepartmentTests(QWidget* parent, const QString& kind,
                                               const QString& heading, const QStringList& codes) {
    frmselgrptest picker(parent);
    // Must come before setHeading, which loads the form and with it the list for this kind.
    picker.typ = kind;
    picker.finalpos = 1;
    if (!heading.isEmpty()) picker.setHeading(heading);
    for (const QString& code : codes)
        if (!code.trimmed().isEmpty()) picker.preselect(code);
    picker.exec();
    // The result of exec() is not used; the flag decides. An empty optional means cancelled, which
    // the caller can tell apart from an accepted list without codes.
    if (picker.cancelled) return std::nullopt;
    return picker.chosenCodes();
}

}  // namespace booking
