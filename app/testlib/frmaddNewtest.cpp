/*
 * Adds a test head, or edits the head TESTCODE when status is "E". The first show fills the boxes
 * through load and then lets entry_ note what they hold, which closeEvent uses to ask about
 * unsaved work. okbtn_Click gathers the boxes into one LibraryRowEdit, hands it to SaveTestHead,
 * refreshes the open library screens and closes without asking. An edit carries the stored head,
 * the boxes as loaded and the boxes as they are now, so that the save can tell what the user
 * changed. The opener must set status, TESTCODE and dcode before the first show, because loading
 * happens once.
 */
#include "frmaddNewtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LibraryScreens.h"
#include "TestLibRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/MasterSave.h"
#include "app/core/RowSave.h"
#include "app/core/TextUtilities.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmtestlibrary.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

namespace {

QCheckBox* switchBox(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// The letter form in which the unit, range, result, head name and method switches are stored;
// loadHead turns the letters back into ticks with FlagSet.
QString yesNo(const QCheckBox* c) {
    return c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

// A count returns one row even when nothing matches, so the value can be read without testing for
// the end of the records.
bool headExists(const QString& code) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select count(*) from testlibhead where code = ?"), {code});
    return core::ToDbl(rs.value(0)) > 0;
}

}  // namespace

frmaddNewtest::frmaddNewtest(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmaddNewtest"));
    setWindowTitle(QStringLiteral("Test Master"));
    Label1 = new QLabel(QStringLiteral("Add/Update Test Head"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);

    tcode = NewTextBox(this, "tcode");
    tname = NewTextBox(this, "tname");
    tnol = NewNumberBox(this, "tnol", 0);
    // A serial number orders the heads; a box that takes only numbers keeps the
    // column numeric.
    tsno = NewNumberBox(this, "tsno", 0, QString());
    tremarks = new QPlainTextEdit(this);
    tremarks->setObjectName(QStringLiteral("tremarks"));
    tremarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would type a tab character into the remarks instead of moving on to the
    // next box.
    tremarks->setTabChangesFocus(true);
    tremarks->setFixedHeight(ui::twipsToPixels(1200));
    tfromula = NewTextBox(this, "tfromula");
    txtprintcomnt = NewTextBox(this, "txtprintcomnt");
    Chkunit = switchBox(this, "Chkunit", QStringLiteral("Units"));
    chkrange = switchBox(this, "chkrange", QStringLiteral("Refernce Range"));
    // The doubled ampersand shows as a single one; alone it would mark a shortcut letter.
    chkresult = switchBox(this, "chkresult", QStringLiteral("Test Name && Result"));
    chkhead = switchBox(this, "chkhead", QStringLiteral("HeadName"));
    Check1 = switchBox(this, "Check1", QStringLiteral("Culture"));
    Chkmethod = switchBox(this, "Chkmethod", QStringLiteral("Method"));
    okbtn = NewButton(this, "okbtn", QStringLiteral("&OK"));
    ancelbtn = NewButton(this, "ancelbtn", QStringLiteral("&Cancel"));
    // Lets the user cancel while the code is still blank or already taken; otherwise the check on
    // tcode would hold the focus in that box.
    ui::setCausesValidation(ancelbtn, false);

    auto* fields = new QGridLayout;
    auto label = [&](const char* text, int row, int col) {
        fields->addWidget(new QLabel(QString::fromUtf8(text), this), row, col);
    };
    label("Code", 0, 0);
    fields->addWidget(tcode, 0, 1, 1, 3);
    label("Name", 1, 0);
    fields->addWidget(tname, 1, 1, 1, 3);
    label("No. Of Lines", 2, 0);
    fields->addWidget(tnol, 2, 1);
    label("Sl. No.", 2, 2);
    fields->addWidget(tsno, 2, 3);
    label("Remarks", 3, 0);
    fields->addWidget(tremarks, 3, 1, 1, 3);
    label("Condition", 4, 0);
    fields->addWidget(tfromula, 4, 1, 1, 3);
    label("Print Comments", 5, 0);
    fields->addWidget(txtprintcomnt, 5, 1, 1, 3);
    auto* switches = new QHBoxLayout;
    for (QCheckBox* c : {Chkunit, chkrange, chkresult, chkhead, Check1}) switches->addWidget(c);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okbtn);
    buttons->addWidget(ancelbtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(fields);
    layout->addLayout(switches);
    layout->addWidget(Chkmethod);
    layout->addLayout(buttons);
    resize(ui::twipsToPixels(7800), ui::twipsToPixels(5600));

    // Enter and Tab follow this order, which differs from the layout: the serial number, print
    // comments, Culture and Method come after the Cancel button. A new box must be added here to
    // get a place in the chain.
    QWidget* order[] = {tcode,    tname,    tnol,          tremarks, tfromula,
                        Chkunit,  chkrange, chkresult,     chkhead,  okbtn,
                        ancelbtn, tsno,     txtprintcomnt, Check1,   Chkmethod};
    // Each call links just two neighbours, so the pairs are set from first to last to form one
    // chain.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            CloseScreen(this);
        }
    });
    // A check that is not strict lets the focus leave the code box at once; only a strict one runs
    // tcode_Validate, with its messages and its query.
    keys->setValidator(tcode, [this](bool strict) { return !strict || tcode_Validate(); });
    connect(okbtn, &QPushButton::clicked, this, [this] { okbtn_Click(); });
    connect(ancelbtn, &QPushButton::clicked, this, [this] { closeAtOnce(); });
}

// Used by Cancel and after a successful save. The flag is up only during the CloseScreen call, and
// closeEvent skips its question while it is. Escape calls CloseScreen directly, so typed work is
// still asked about there.
void frmaddNewtest::closeAtOnce() {
    closingAtOnce_ = true;
    CloseScreen(this);
    closingAtOnce_ = false;
}

void frmaddNewtest::closeEvent(QCloseEvent* event) {
    // The frame closes a closed screen's window once more afterwards.
    if (!closed_ && !closingAtOnce_ &&
        !ui::mayCloseWithoutSaving(
            entry_, QStringLiteral("Close the screen without saving the test head?"))) {
        // The window stays open with everything typed, and closed_ stays false, so the next
        // attempt to close asks again.
        event->ignore();
        return;
    }
    closed_ = true;
    QWidget::closeEvent(event);
}

void frmaddNewtest::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can be shown more than once; loading again would overwrite what the user has typed
    // since the first show.
    if (loaded_) return;
    try {
        load();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmaddNewtest"));
    }
    // Taken after the load, so that the values it filled in do not count as typed work. It is also
    // taken when the load failed, from whatever the boxes then hold.
    entry_.take(this);
}

void frmaddNewtest::load() {
    if (loaded_) return;
    // Set before anything is read, so a load that throws is not tried again at the next show.
    loaded_ = true;
    LimitToColumn(tcode, QStringLiteral("testlibhead"), QStringLiteral("code"));
    LimitToColumn(tname, QStringLiteral("testlibhead"), QStringLiteral("name"));
    if (status == QLatin1String("E")) {
        loadHead();
        return;
    }
    const QString dtyp = core::LookupWhere(QStringLiteral("code"), dcode, QStringLiteral("dept"),
                                           QStringLiteral("Dtyp"));
    // Only a starting point for a new head: when Dtyp reads "L", trimmed and in either case, these
    // four switches begin ticked, otherwise clear. Culture and Method are not touched here.
    const bool tabular = dtyp.trimmed().toUpper() == QLatin1String("L");
    for (QCheckBox* c : {Chkunit, chkresult, chkrange, chkhead}) c->setChecked(tabular);
    // Numbered after every head of every department.
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select max(sno) from testlibhead"));
    // Rounding comes before the addition, so the proposal is a whole number above the largest: 41
    // gives 42, and 41.5 is rounded to 42 and gives 43.
    tsno->setText(PlainNumber(RoundHalfEven(core::ToDbl(rs.value(0))) + 1));
}

// The names set here are the column names, and the same thirteen appear in the captions of
// loadHead and in the values of okbtn_Click. A field added to the editor has to go into all three.
// The code is absent because it identifies the row and travels separately in head.code.
core::RecordTexts frmaddNewtest::boxTexts() const {
    core::RecordTexts t;
    t.set(QStringLiteral("name"), tname->text());
    t.set(QStringLiteral("nol"), tnol->text());
    t.set(QStringLiteral("SNO"), tsno->text());
    t.set(QStringLiteral("formula"), tfromula->text());
    // Y or N here, although the column itself is saved as 1 or 0. The texts before and after an
    // edit both come from this method, so the two sides agree in form.
    t.set(QStringLiteral("IsCultureType"), yesNo(Check1));
    t.set(QStringLiteral("unitreq"), yesNo(Chkunit));
    t.set(QStringLiteral("rangereq"), yesNo(chkrange));
    t.set(QStringLiteral("printreq"), yesNo(chkresult));
    t.set(QStringLiteral("headreq"), yesNo(chkhead));
    t.set(QStringLiteral("remarks"), tremarks->toPlainText());
    t.set(QStringLiteral("prntcomnt"), txtprintcomnt->text());
    // The department has no box; it is the one the opener set. If the stored head belongs to D1
    // and the opener names D2, loadHead puts D1 into the earlier texts and this line gives D2 at
    // the save, so the move shows as a change.
    t.set(QStringLiteral("dcode"), dcode);
    t.set(QStringLiteral("reqMethod"), yesNo(Chkmethod));
    return t;
}

void frmaddNewtest::loadHead() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select * from testlibhead where code = ?"), {TESTCODE});
    if (rs.eof()) return;
    // The head as stored, with what the editor calls each field.
    shown_ = core::ShownRecord(QStringLiteral("The test head ") + TESTCODE.trimmed());
    shown_.show(StoredTestHead(TESTCODE));
    // The captions repeat the wording on the screen. They are plain text, so "Test Name & Result"
    // has a single ampersand here.
    const std::pair<const char*, const char*> captions[] = {{"name", "Name"},
                                                            {"nol", "No. Of Lines"},
                                                            {"SNO", "Sl. No."},
                                                            {"formula", "Condition"},
                                                            {"IsCultureType", "Culture"},
                                                            {"unitreq", "Units"},
                                                            {"rangereq", "Refernce Range"},
                                                            {"printreq", "Test Name & Result"},
                                                            {"headreq", "HeadName"},
                                                            {"remarks", "Remarks"},
                                                            {"prntcomnt", "Print Comments"},
                                                            {"dcode", "Department"},
                                                            {"reqMethod", "Method"}};
    for (const auto& [column, caption] : captions)
        shown_.setCaption(QLatin1String(column),
                          QLatin1Char('"') + QLatin1String(caption) + QLatin1Char('"'));
    auto text = [&](const char* column) { return core::ToStr(rs.value(QLatin1String(column))); };
    tcode->setText(text("code"));
    // The code identifies the row to save, so an edit must not alter it. A disabled box cannot
    // take the focus either, which keeps tcode_Validate from finding the head's own code and
    // reporting it as existing.
    tcode->setEnabled(false);
    tname->setText(text("name"));
    tnol->setText(PlainNumber(core::ToDbl(rs.value(QStringLiteral("nol")))));
    tsno->setText(PlainNumber(core::ToDbl(rs.value(QStringLiteral("SNO")))));
    tfromula->setText(text("formula"));
    txtprintcomnt->setText(text("prntcomnt"));
    tremarks->setPlainText(text("remarks"));
    // This column holds a number, unlike the letter switches below: anything other than 0 ticks
    // the box.
    Check1->setChecked(core::ToDbl(rs.value(QStringLiteral("IsCultureType"))) != 0);
    // A switch is on when its letter reads Y once trimmed, whatever its case, as
    // every other reader of the library takes it; so saving never turns it off.
    Chkunit->setChecked(FlagSet(text("unitreq")));
    chkresult->setChecked(FlagSet(text("printreq")));
    chkrange->setChecked(FlagSet(text("rangereq")));
    chkhead->setChecked(FlagSet(text("headreq")));
    Chkmethod->setChecked(FlagSet(text("reqMethod")));
    // Read back from the boxes once all of them are filled, not copied from the row. A stored "y"
    // ticks its switch and reads "Y" here, as it will at the save, so the difference in form is
    // not taken for a change by the user.
    boxesShown_ = boxTexts();
    // The head goes to the department its opener names: one other than its own is a
    // change to store.
    boxesShown_.set(QStringLiteral("dcode"), text("dcode"));
}

bool frmaddNewtest::tcode_Validate() {
    try {
        if (tcode->text().trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("Code Can't Be Blank"));
            return false;
        }
        if (headExists(tcode->text())) {
            ui::msgBox(QStringLiteral("The Code Already Exists"));
            return false;
        }
    } catch (const base::Error& e) {
        // A failed query counts as a refusal, since it leaves open whether the code is free.
        ReportError(e, QStringLiteral("frmaddNewtest"));
        return false;
    }
    return true;
}

// Tests only for a blank code itself. An error thrown by the save ends in the catch below, which
// leaves the screen open with the typed values.
bool frmaddNewtest::okbtn_Click() {
    if (tcode->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter the Code"));
        tcode->setFocus();
        return false;
    }
    LibraryRowEdit head;
    // The same test as in load: any status but "E" means a new head.
    head.adding = status != QLatin1String("E");
    head.code = tcode->text();
    // For a new head loadHead has not run, so shown_ and boxesShown_ are passed as they were
    // created, with nothing loaded into them.
    head.edit.shown = shown_;
    head.edit.before = boxesShown_;
    head.edit.after = boxTexts();
    // The values to store, in the form the columns take: numbers for the line count and serial
    // number, 1 or 0 for Culture, Y or N for the other switches. The texts in head.edit serve the
    // comparison only.
    head.values = {
        {QStringLiteral("name"), base::Value(tname->text())},
        {QStringLiteral("nol"), base::Value(core::ToDbl(tnol->text()))},
        {QStringLiteral("SNO"), base::Value(core::ToDbl(tsno->text()))},
        {QStringLiteral("formula"), base::Value(tfromula->text())},
        {QStringLiteral("IsCultureType"), base::Value(Check1->isChecked() ? 1 : 0)},
        {QStringLiteral("unitreq"), base::Value(yesNo(Chkunit))},
        {QStringLiteral("rangereq"), base::Value(yesNo(chkrange))},
        {QStringLiteral("printreq"), base::Value(yesNo(chkresult))},
        {QStringLiteral("headreq"), base::Value(yesNo(chkhead))},
        {QStringLiteral("remarks"), base::Value(tremarks->toPlainText())},
        {QStringLiteral("prntcomnt"), base::Value(txtprintcomnt->text())},
        {QStringLiteral("dcode"), base::Value(dcode)},
        {QStringLiteral("reqMethod"), base::Value(yesNo(Chkmethod))},
    };
    try {
        // An edit writes only what its user changed; another desk's change of the
        // head's other fields since it was shown stays.
        SaveTestHead(head);
    } catch (const base::Error& e) {
        // True means the user has already been told, so the general report is left out; showing
        // both would give two messages for one error.
        if (core::ShownAsMasterRefusal(e, QStringLiteral("frmaddNewtest"))) return false;
        ReportError(e, QStringLiteral("frmaddNewtest"));
        return false;
    }
    // The library open beside the editor lists the head as saved.
    frmtestlibrary::RefreshOpenScreens(status == QLatin1String("E") ? QString() : tcode->text());
    // The boxes may still differ from what entry_ noted at loading, so an ordinary close would ask
    // about work that has just been saved.
    closeAtOnce();
    return true;
}

}  // namespace testlib
