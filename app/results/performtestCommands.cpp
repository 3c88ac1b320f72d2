// The commands of result entry: the page commands, printing, the field editors,
// the additional information, the keys, and the save of a page.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <algorithm>

#include "FRMFORTABLE.h"
#include "Formulas.h"
#include "PrintedResults.h"
#include "ResultImages.h"
#include "ResultSave.h"
#include "ResultServices.h"
#include "TableTexts.h"
#include "app/booking/BookingRegister.h"
#include "app/core/AppState.h"
#include "app/core/ApprovalScheme.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/masters/LookupOrPick.h"
#include "frmCulturetest.h"
#include "frmaddinfoperf.h"
#include "performtest.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace results {

namespace {

// Command4_Click and Esc_Key both ask this with the second button, No, as default, so a stray
// Enter keeps the page open.
constexpr const char* kUnsavedQuestion =
    "The results changed on this screen are not saved. Close it without saving them?";

// A key no head or test code can be: the pick list then always opens.
const QString kNoCode = QStringLiteral("\x01");

// A table counts as performed as soon as one cell in rows 1 to 6 and columns 1 to 6 holds text.
// Cells beyond that square are not looked at, so a larger table would need these bounds raised.
bool tableHasValue(const QString& values) {
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
            if (!TableCellValue(values, r, c).isEmpty()) return true;
    return false;
}

// A blank path or a file already gone is passed over without a message, so callers can hand in a
// field's paths unchecked.
void removeFile(const QString& path) {
    if (!path.trimmed().isEmpty() && QFileInfo::exists(path)) QFile::remove(path);
}

}  // namespace

// --- saving -------------------------------------------------------------------

void performtest::recomputeFormula(TESTCAPS& f) {
    // KeepFormulaInStep works on the field itself and fills computed. When it returns false, the
    // box and the note are left as they are.
    FormulaOutcome computed;
    const QString before = f.CURRVAL;
    if (!KeepFormulaInStep(
            f, [this](const QString& code) { return GetFieldValue(capscoll, code); }, &computed))
        return;
    // A formula can move without the user touching its own box, and that still counts as an
    // unsaved change.
    if (f.CURRVAL != before) dirty_ = true;
    // A field with no line edit on the screen, such as a formula of another page, just keeps its
    // new value: the cast gives null and the drawing is skipped.
    if (auto* box = qobject_cast<QLineEdit*>(f.CURRENTCONTROL.data())) {
        box->setText(f.CURRVAL);
        markValue(box, f);
    }
    showFormulaNote(f, computed);
}

// Returns 1-based field numbers: the unlocked fields of this page, then formulas elsewhere whose
// value moved. The page's formulas are worked twice, because one may read another laid out after
// it. If A = B + 1 stands before B = C * 2 and C becomes 3, pass one works A from the old B and
// sets B to 6, and pass two makes A 7.
std::vector<int> performtest::fieldsToSave() {
    // A field shown read-only is not the user's to store.
    std::vector<int> numbers;
    for (int n : pageFields_)
        if (TESTCAPS* f = field(n); f && !f->locked) numbers.push_back(n);
    // testCodes() is looked up in this set as it comes, so a code matches only in the trimmed
    // upper-case form used here.
    QSet<QString> codes;
    // field(n) is used without a null check because only numbers whose field was found were put in
    // the list.
    for (int n : numbers) codes.insert(field(n)->FLDNAME.trimmed().toUpper());
    // The page's formulas first, in layout order, then those of other pages that
    // read a test of this page.
    for (int pass = 0; pass < 2; ++pass)
        for (int n : numbers) recomputeFormula(*field(n));
    // n is the field number, one more than the index in capscoll, and it must stay so because
    // numbers and pageFields_ count the same way.
    for (int n = 1; n <= int(capscoll.size()); ++n) {
        TESTCAPS& f = *capscoll[size_t(n - 1)];
        if (f.locked) continue;
        // The page's own fields have been recomputed and listed already; without this skip a
        // changed one could be listed twice.
        if (std::find(pageFields_.begin(), pageFields_.end(), n) != pageFields_.end()) continue;
        bool reads = false;
        for (const QString& code : f.parsedFormula.testCodes())
            if (codes.contains(code)) reads = true;
        if (!reads) continue;
        // tval is compared around the recomputation, so a formula of another page that comes out
        // the same is not written again.
        const QString before = f.tval;
        recomputeFormula(f);
        if (f.tval != before) numbers.push_back(n);
    }
    return numbers;
}

// Returns true when the save may go on. The approvals the user was told about go back through
// agreed, and savedata hands them to SaveLabResults, which answers ApprovalNotAgreed when that
// consent does not cover what it finds.
bool performtest::mayWithdrawApproval(const std::vector<int>& numbers, ApprovalAtStake& agreed) {
    agreed = {};
    // Another user's approval refuses the save whole; the question is only for
    // results the approver (or a head's approver) would see changed.
    if (ApprovedByAnotherUser(labno, core::SharedConnection())) return true;
    const ApprovalAtStake stake =
        WhatTheSaveWithdraws(labno, capscoll, numbers, info, shown_, core::SharedConnection());
    // Filled before the question is put. After a No the caller gives up the save, so the value
    // then goes unused.
    agreed = stake;
    if (stake.empty()) return true;
    return ui::msgBox(WithdrawalQuestion(stake), ui::YesNo + ui::Question + ui::DefaultButton2) ==
           ui::Yes;
}

// Returns true when the save may go on. agreed carries the user's Yes from one round of savedata's
// loop to the next, so the question is not put again. saveFoundOne says that the last attempt
// itself met a printed result.
bool performtest::mayChangePrinted(const std::vector<int>& numbers, bool& agreed,
                                   bool saveFoundOne) {
    if (agreed) return true;
    // The check gets the fields themselves, with their current values, not only their numbers.
    std::vector<const TESTCAPS*> written;
    for (int n : numbers)
        if (const TESTCAPS* f = field(n)) written.push_back(f);
    PrintedChange change = PrintedResultsChanged(written, core::SharedConnection());
    // The save saw one under the door: it is asked about whatever this read says.
    if (!change.any() && saveFoundOne) change.labnos << labno.trimmed();
    if (!change.any()) return true;
    // Printed since the page was read, for a user who may not change it: nothing to ask.
    if (!ChkEditRights(true)) {
        // Without the right to change printed results there is no Yes to give, so the user is told
        // and the save stops.
        ui::msgBox(QString::fromLatin1(kPrintedSinceReadText), ui::OkOnly + ui::Exclamation);
        return false;
    }
    if (ui::msgBox(PrintedChangeQuestion(change), ui::YesNo + ui::Question + ui::DefaultButton2) !=
        ui::Yes)
        return false;
    agreed = true;
    return true;
}

// True lets the caller leave the page, false keeps it there. True does not always mean stored: it
// is also the answer when saving is switched off or another user's approval refused the save.
bool performtest::savedata() {
    // Once saving is off, commands that save first still work and simply store nothing.
    if (!isAllowSaveData) return true;
    // The list is worked out once, before the loop, so the questions and the attempts to save
    // concern the same fields.
    const std::vector<int> numbers = fieldsToSave();
    // Starts as Saved so that the first round does not claim that a save has met a printed result.
    SaveOutcome outcome = SaveOutcome::Saved;
    try {
        // The questions again when an approval was given, or the report printed,
        // after they were answered.
        bool printedAgreed = false;
        // An example: the first attempt returns PrintedNotAgreed, so the second round calls
        // mayChangePrinted with saveFoundOne true and the user is asked. After a Yes,
        // printedAgreed stays true, and a later round caused by a new approval asks about that
        // approval only.
        do {
            // Built afresh in each round, because an approval given since the last attempt makes
            // the earlier consent out of date.
            ApprovalAtStake agreed;
            if (!mayChangePrinted(numbers, printedAgreed, outcome == SaveOutcome::PrintedNotAgreed))
                return false;
            if (!mayWithdrawApproval(numbers, agreed)) return false;
            outcome = SaveLabResults(labno, capscoll, numbers, info, shown_, nullptr, &agreed,
                                     printedAgreed);
        } while (outcome == SaveOutcome::ApprovalNotAgreed ||
                 outcome == SaveOutcome::PrintedNotAgreed);
    } catch (const base::Error& e) {
        // This test comes first because the message below says that nothing was stored, which
        // cannot be said when the outcome of the commit is unknown.
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("performtest.savedata"))) return false;
        ui::msgBox(QStringLiteral("The results of this page could not be saved: ") +
                       core::LoggedFailureText(QStringLiteral("performtest.savedata"), e) +
                       QStringLiteral("\nNothing of the page was stored; its values are still on "
                                      "the screen."),
                   ui::OkOnly + ui::Critical);
        return false;
    }
    // The page stays open with its values, and saving stays switched on.
    if (outcome == SaveOutcome::PrintedNotAllowed) {
        ui::msgBox(QString::fromLatin1(kPrintedSinceReadText), ui::OkOnly + ui::Exclamation);
        return false;
    }
    // Returning true lets the user move on to other pages although this one was refused. dirty_ is
    // not cleared on this path.
    if (outcome == SaveOutcome::ApprovedByAnother) {
        ui::msgBox(QString::fromLatin1(kApprovedByAnother), ui::OkOnly);
        return true;
    }
    if (outcome == SaveOutcome::Deleted) {
        // Only the lab number is filled in; the refusal text is built from it and the Deleted
        // reason.
        core::BookingState gone;
        gone.labno = labno;
        ui::msgBox(core::BookingRefusalText(core::BookingRefusal::Deleted, gone), ui::OkOnly);
        // With saving off, the next savedata returns at once and the closing commands skip the
        // unsaved question, which would make no sense for a deleted booking.
        isAllowSaveData = false;
        return false;
    }
    if (outcome == SaveOutcome::Cancelled) {
        // Cancelled at another desk since the page opened: nothing of it can be stored,
        // and the window closes without asking again.
        ui::msgBox(CancelledLabText(labno), ui::OkOnly);
        isAllowSaveData = false;
        return false;
    }
    // What the save stored joins the values offered again; what it left is not stored.
    std::vector<int> stored;
    // With numbers 3, 4, 5 and field 4 left by the save, stored becomes 3, 5, and the value typed
    // in field 4 does not enter the history.
    for (int n : numbers)
        if (std::find(shown_.leftFields.begin(), shown_.leftFields.end(), n) ==
            shown_.leftFields.end())
            stored.push_back(n);
    rememberStoredValues(stored);
    if (shown_.leftAny()) {
        // What another desk stored since the page read it stays; the page shows it,
        // and says what of the user's typing that cost.
        QStringList names;
        // Fields go into the message by their captions. leftParts is appended as it is, since it
        // already holds texts.
        for (int n : shown_.leftFields)
            if (const TESTCAPS* f = field(n)) names << f->caption.trimmed();
        names << shown_.leftParts;
        ui::msgBox(LeftAtAnotherDeskText(labno, names), ui::OkOnly + ui::Exclamation);
        // The names are collected and shown before the reload, which replaces what is on the page.
        // False is returned so that the user sees the reloaded values before moving on.
        reloadResults();
        return false;
    }
    // Reached only when nothing was left out, so a save that was refused or stored in part does
    // not clear the mark here.
    dirty_ = false;
    return true;
}

// --- page commands ----------------------------------------------------------------

bool performtest::saveAndNext(bool closeOnLastPage) {
    // CURRVAL holds the value as entered, and tval is what rememberStoredValues later puts in the
    // history. The copy must come before savedata, or the values from before the typing would be
    // used.
    for (int n : pageFields_)
        if (TESTCAPS* f = field(n)) f->tval = f->CURRVAL;
    if (!savedata()) return false;
    // Saved; the last page stays on the screen as it is.
    if (!closeOnLastPage && lastfld >= int(capscoll.size())) return true;
    SAVENUNLOAD();
    ++pageno;
    // lastfld is compared with the number of all fields. With 30 fields and lastfld at 12, the
    // next page is loaded with pagestart 12; with lastfld at 30 there is no further page and the
    // dialog ends.
    if (lastfld < int(capscoll.size())) {
        pagestart = lastfld;
        firstctl = nullptr;
        LoadNextPage();
    } else {
        // Set before done(), so that a close event on the way out passes straight through
        // closeEvent instead of asking about unsaved results.
        closing_ = true;
        done(QDialog::Accepted);
    }
    return true;
}

void performtest::Command1_Click() {
    // A button's shortcut can run this while the cursor is still in a field, so that field's value
    // is taken, or refused, before the save.
    if (!validateFocusedField()) return;
    saveAndNext();
}

// Going back stores the page first, as going forward does. A page that cannot be stored is not
// left.
void performtest::Command2_Click() {
    if (!validateFocusedField()) return;
    // What was typed on the page is what the save stores.
    for (int n : pageFields_)
        if (TESTCAPS* f = field(n)) f->tval = f->CURRVAL;
    if (!savedata()) return;
    // Pages count from 1. The first page has been saved by now; only the step back is refused.
    if (pageno == 1) {
        ui::msgBox(QStringLiteral("This is First Page"), ui::OkOnly);
        return;
    }
    --pageno;
    SAVENUNLOAD();
    firstctl = nullptr;
    ReloadPage();
}

// The shared way out that stores nothing. It asks nothing itself, so a caller that could lose
// typing must ask before.
void performtest::closeWithoutSaving() {
    closing_ = true;
    done(QDialog::Rejected);
}

// No question is put when saving is off, because a deleted or cancelled booking has nothing left
// to save.
void performtest::Command4_Click() {
    if (isAllowSaveData && hasUnsavedChanges() &&
        ui::msgBox(QString::fromLatin1(kUnsavedQuestion),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    exitform = true;
    for (int n : pageFields_)
        if (const TESTCAPS* f = field(n); f && !f->wordfilename.trimmed().isEmpty()) {
            // The Word document of each field on this page is removed from disk together with the
            // further files listed for it. This must stay after the question: a No has to leave
            // the documents in place.
            removeFile(f->wordfilename);
            for (const QString& t : f->file) removeFile(t);
        }
    closeWithoutSaving();
}

// Asks the same question as Command4_Click but leaves the Word files on disk and exitform
// unchanged.
void performtest::Esc_Key() {
    if (isAllowSaveData && hasUnsavedChanges() &&
        ui::msgBox(QString::fromLatin1(kUnsavedQuestion),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    closeWithoutSaving();
}

void performtest::closeEvent(QCloseEvent* event) {
    if (closing_) return QDialog::closeEvent(event);
    // Ignored first, so the window stays if the user answers No. After a Yes, Esc_Key closes it
    // through done(), with closing_ already set.
    event->ignore();
    // The guard keeps an error raised in Esc_Key from passing through Qt's event handling.
    ui::guarded(this, [this] { Esc_Key(); });
}

// --- printing -------------------------------------------------------------------

void performtest::disableprintbuttons() {
    // Keep this list the same as in Enableprintbuttons, or a button switched off here would stay
    // off.
    for (QPushButton* b : {Command5, Command3, Command7, Command6}) b->setEnabled(false);
}

void performtest::Enableprintbuttons() {
    for (QPushButton* b : {Command5, Command3, Command7, Command6}) b->setEnabled(true);
}

namespace {
// Missing, blank, "W" and " w " all mean Windows printing. Other values choose the text report.
bool windowsPrinting() {
    const QString type = core::GetSetting(QStringLiteral("lbprinttyp"), QStringLiteral("W"));
    return type.trimmed().isEmpty() || type.trimmed().toUpper() == QLatin1String("W");
}

// Checks just the one of the two services that is about to be called, because calling an empty
// function object would throw. The user is told when it is not there.
bool printServiceThere(bool windows) {
    const bool there =
        windows ? bool(resultServices().openLabReport) : bool(resultServices().printTextLabReport);
    if (!there) ui::msgBox(QString::fromLatin1(kNotAvailable), ui::OkOnly + ui::Information);
    return there;
}
}  // namespace

void performtest::printReport(bool preview) {
    if (!validateFocusedField()) return;
    // The report must show what is on the screen, so nothing is printed when the save is refused.
    if (!saveAndNext()) return;
    const bool windows = windowsPrinting();
    hide();
    if (printServiceThere(windows)) {
        // DNO goes along only for a preview; a direct print passes an empty string in its place.
        if (windows)
            resultServices().openLabReport(labno, preview, {}, false, preview ? DNO : QString(),
                                           false);
        else
            resultServices().printTextLabReport(preview, labno, labno, {}, {}, false);
    }
    // Runs also when the print service is absent, since the page was hidden and must not stay open
    // unseen.
    closeWithoutSaving();
}

void performtest::Command3_Click() {
    printReport(false);
}

void performtest::Command5_Click() {
    printReport(true);
}

// Prints chosen tests or heads of this lab. The page is stored before the list opens, so a user
// who then picks nothing has still saved it.
void performtest::SELPRINT(bool prev) {
    if (!validateFocusedField()) return;
    const bool askTests =
        core::ToBool(core::GetSetting(QStringLiteral("lbrqseltst"), QStringLiteral("N")));
    if (!saveAndNext(false)) return;
    const bool tests =
        askTests && ui::msgBox(QStringLiteral("Req. Selective Test Printing"),
                               ui::YesNo + ui::Question + ui::DefaultButton2) == ui::Yes;
    // The number is quoted as an SQL literal once and joined into whichever query is used below.
    const QString lab = db::Connection::quoteLiteral(labno);
    masters::PickRequest r;
    r.code = kNoCode;
    r.multiSelect = true;
    // Receives the ticked entries; it is read after LookupOrPick returns, next to the code that
    // call gives back.
    r.chosen = std::make_shared<base::Collection>();
    r.callingForm = this;
    // Both branches offer only what this lab was booked for: the tests themselves, or the heads
    // reached from labtest through testlib to testlibhead. The chosen codes are therefore of
    // different kinds, and tests is passed on with them to tell the report which.
    if (tests) {
        r.keyColumn = QStringLiteral("Tcode");
        r.table = QStringLiteral("Labtest");
        r.listQuery =
            QStringLiteral(
                "select labtest.tcode as TCode, testlib.name as Name from labtest, testlib "
                "where labtest.tcode = testlib.code and labtest.labno = ") +
            lab;
        r.orderableColumns = QStringLiteral("TCode`Name");
        r.codeColumn = QStringLiteral("TCode");
        r.caption = QStringLiteral("Select Test Names for Printing");
    } else {
        r.keyColumn = QStringLiteral("code");
        r.table = QStringLiteral("testlibhead");
        r.listQuery =
            QStringLiteral(
                "select code as Code, name as Name from testlibhead where code in (select "
                "lcode from testlib where code in (select tcode from labtest where labno = ") +
            lab + QStringLiteral("))");
        r.orderableColumns = QStringLiteral("Code`Name");
        r.codeColumn = QStringLiteral("Code");
        r.caption = QStringLiteral("Select Head Names for Printing");
    }
    r.orderColumn = QStringLiteral("Name");
    const QString first = masters::LookupOrPick(r);
    // Closing the list without a choice ends here. The page stays open and nothing is printed.
    if (first.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("FIRST SELECT SOME TEST HEADS"), ui::OkOnly);
        return;
    }
    // The returned code comes first and the ticked ones follow without repeats: first "A" with
    // ticks "A" and "B" gives "A", "B". The collection counts from 1.
    QStringList codes{first};
    for (int i = 1; r.chosen && i <= r.chosen->count(); ++i) {
        const QString c = core::ToStr(r.chosen->item(i));
        if (!codes.contains(c)) codes << c;
    }
    const bool windows = windowsPrinting();
    if (!printServiceThere(windows)) return;
    // The Windows report opens over a page that stays usable, while text printing hides the page
    // and then closes it.
    if (windows) {
        resultServices().openLabReport(labno, prev, codes, tests, QString(), false);
    } else {
        hide();
        resultServices().printTextLabReport(prev, labno, labno, {}, codes, tests);
        closeWithoutSaving();
    }
}

// --- additional information and editors -------------------------------------------

void performtest::Command8_Click() {
    // The dialog works on copies of the details, so info changes only after it has closed. labno
    // is handed in but not read back.
    frmaddinfoperf d(this);
    d.perfby = info.Performby;
    d.imageno = info.imageno;
    d.Remarks = info.remarks;
    d.reffby = info.Consname;
    d.REPORTCAP = info.RepoTimeCap;
    d.REPORTVAL = info.RepoTimeVal;
    d.sampledate = info.sampledate;
    d.manrefno = info.manualrefno;
    d.sampletype = info.sampletype;
    d.Bloodsource = info.Bloodsource;
    d.Investigation = info.Investigation;
    d.labno = labno;
    d.exec();
    // Starts as a copy of info so that details the dialog does not carry keep their values.
    AdditionalInformation edited = info;
    edited.Performby = d.perfby;
    edited.imageno = d.imageno;
    edited.remarks = d.Remarks;
    edited.Consname = d.reffby;
    edited.RepoTimeCap = d.REPORTCAP;
    edited.RepoTimeVal = d.REPORTVAL;
    edited.sampledate = d.sampledate;
    edited.manualrefno = d.manrefno;
    edited.sampletype = d.sampletype;
    edited.Bloodsource = d.Bloodsource;
    edited.Investigation = d.Investigation;
    // Compared before info is overwritten; the other way round, the two would always be equal and
    // a change would go unnoticed.
    if (!(edited == info)) dirty_ = true;
    info = edited;
}

// Opens the editor that fits the field and works out again whether the test is performed. The
// button's caption chooses the table, culture and image editors, so changing a caption also
// changes what the button does.
void performtest::edt_Click(int number) {
    TESTCAPS* f = field(number);
    if (!f) return;
    QPushButton* button = nullptr;
    QLabel* path = nullptr;
    // Button and path label belong to the field whose number they carry in the Tag property. They
    // are told apart by object name, and the label may be absent.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("Tag").toString().trimmed().toInt() == number) {
            if (w->objectName() == QLatin1String("edt")) button = qobject_cast<QPushButton*>(w);
            if (w->objectName() == QLatin1String("lblimagestring")) path = qobject_cast<QLabel*>(w);
        }
    if (!button) return;
    const QString caption = button->text();
    // The texts an editor may change are joined and compared at the end. Culture findings are not
    // among them, so that branch sets dirty_ itself.
    const QString before =
        f->CURRVAL + f->Deftable + f->comments + f->Imagestring + f->wordfilename;
    if (caption == QLatin1String("&TABLE")) {
        // values goes in as the current cells and comes back edited, while the function returns
        // the table definition.
        QString values = f->CURRVAL;
        f->Deftable = OpenTableEntry(f->Deftable, QStringLiteral("Set The Values For Table"), true,
                                     values, false, f, nullptr, this);
        f->CURRVAL = values;
        f->ISPERF = tableHasValue(values) ? QStringLiteral("Y") : QStringLiteral("N");
    } else if (caption == QLatin1String("&CULTURE")) {
        f->typ = QStringLiteral("R");
        // Created on first use, then shared with the dialog, so its edits to the result and the
        // medicines land in the field's own objects.
        if (!f->cultureResult) f->cultureResult = std::make_shared<CultClass>();
        if (!f->cultmedcoll) f->cultmedcoll = std::make_shared<MedCollection>();
        if (!f->collspec) f->collspec = std::make_shared<QStringList>();
        frmCulturetest d(this);
        d.cultureResult = f->cultureResult;
        d.cultmedcoll = f->cultmedcoll;
        d.colSpec = *f->collspec;
        d.Int = f->Int;
        d.setWindowTitle(windowTitle() + QStringLiteral(" [CULTURE TEST]"));
        d.exec();
        if (d.boolOk) dirty_ = true;
        // Worked out from the findings themselves however the dialog was closed, so emptying a
        // culture also takes back its performed mark.
        f->ISPERF = CultureHasResult(*f->cultureResult, *f->cultmedcoll) ? QStringLiteral("Y")
                                                                         : QStringLiteral("N");
    } else if (caption == QLatin1String("&IMAGE")) {
        // The path shown on the page goes before the stored one, and its folder is where the file
        // dialog starts.
        const QString current = path ? path->text().trimmed() : f->Imagestring.trimmed();
        const QString folder =
            current.isEmpty() ? ResultImageFolder() : QFileInfo(current).absolutePath();
        // The dialog opens in the folder of result images, made on first use.
        if (current.isEmpty()) QDir().mkpath(folder);
        const QString chosen = ui::prompter().openFile(
            QStringLiteral("Open"),
            QStringLiteral("Graphic Files (*.bmp;*.gif;*.jpg;*.ico)|*.bmp;*.gif;*.jpg;*.ico"),
            folder);
        // A dialog closed without a choice changes nothing: no image, no result.
        if (chosen.trimmed().isEmpty()) return;
        // The field records the path this call returns, not the file the user picked.
        const QString stored = StoreResultImage(chosen, labno, f->FLDNAME);
        if (path) path->setText(stored);
        f->Imagestring = stored;
        f->typ = QStringLiteral("I");
        // The picture is held in Imagestring; the point keeps tval and CURRVAL from being blank.
        f->tval = QStringLiteral(".");
        f->CURRVAL = QStringLiteral(".");
        f->ISPERF = QStringLiteral("Y");
    } else if (f->hasWord) {
        f->wordfilename = EditWordDocument(
            f->wordfilename,
            QStringLiteral("Perfoming ") + f->caption.trimmed() + QStringLiteral(" for  ") + labno,
            labno, true, f->FLDNAME, f->file, this);
        const QFileInfo doc(f->wordfilename);
        // A path alone does not make the test performed: the document must exist and hold at least
        // one byte.
        f->ISPERF = !f->wordfilename.trimmed().isEmpty() && doc.isFile() && doc.size() > 0
                        ? QStringLiteral("Y")
                        : QStringLiteral("N");
    } else {
        f->CURRVAL = EditRichText(
            f->CURRVAL,
            QStringLiteral("Editing ") + f->caption.trimmed() + QStringLiteral(" for  ") + labno,
            f->detailTexts(), f->FLDNAME, this);
        // Rich text can hold markup without a single word, so the performed mark is decided on the
        // plain text.
        f->ISPERF = core::RtfToText(f->CURRVAL).trimmed().isEmpty() ? QStringLiteral("N")
                                                                    : QStringLiteral("Y");
    }
    if (f->CURRVAL + f->Deftable + f->comments + f->Imagestring + f->wordfilename != before)
        dirty_ = true;
}

// Only image and table fields open the comments from their button. For the others a right click
// does nothing.
void performtest::edt_RightClick(int number) {
    TESTCAPS* f = field(number);
    if (!f) return;
    for (QPushButton* b : findChildren<QPushButton*>(QStringLiteral("edt")))
        if (b->property("Tag").toString().trimmed().toInt() == number &&
            (b->text() == QLatin1String("&IMAGE") || b->text() == QLatin1String("&TABLE"))) {
            commentsOfText(number);
            return;
        }
}

// --- keys -----------------------------------------------------------------------

void performtest::F5_Key() {
    const QString program = core::GetSetting(QStringLiteral("lbcalcprog")).trimmed();
    const QFileInfo file(program);
    // Only the program the setting names by its full path: never one looked up
    // along the search path.
    if (program.isEmpty() || !file.isAbsolute() || !file.isFile() || !file.isExecutable()) {
        ui::msgBox(QStringLiteral("The calculator program is not set. Put its full path in the "
                                  "setting \"Calculator Program for F5 (full path)\"."),
                   ui::OkOnly + ui::Exclamation);
        return;
    }
    // Program and arguments are passed separately, so a path with spaces is not split.
    if (!QProcess::startDetached(program, {}))
        ui::msgBox(QStringLiteral("The calculator program could not be started: ") + program,
                   ui::OkOnly + ui::Exclamation);
}

// Unsaved typing is tested first: it stops the reload, which would overwrite it, and also spares
// the database read.
void performtest::showChangedResults() {
    if (!hasUnsavedChanges() &&
        core::ReadResultsVersion(labno, core::SharedConnection()) != shown_.page.version())
        reloadResults();
}

void performtest::F9_Key() {
    // The scheme as stored now: the manager may have changed it at another
    // workstation since this one started.
    const core::ApprovalScheme scheme = core::ReadApprovalScheme();
    // The key does nothing, without a message, when the stored scheme asks for no approval.
    if (!scheme.required) return;
    // The value being typed is the page's before a window opens over it: the
    // desktop may give the page back without the focus, and Save must store it.
    if (!validateFocusedField()) return;
    // A culture's findings are its values, as the report prints them.
    if (!booking::LabHasResults(labno)) {
        // The approval looks at stored results only: values typed on the page and
        // not saved yet are not counted, and the page says so rather than that
        // nothing was filled.
        ui::msgBox(hasUnsavedChanges()
                       ? QStringLiteral("The results typed on this page are not saved yet. Save "
                                        "them first, then press F9 to approve.")
                       : QStringLiteral("At least One Value should be filled to get Approval."),
                   ui::OkOnly);
        return;
    }
    if (scheme.completeReport) {
        // An approval of the complete report needs at least one selected user; with a count of 0
        // the window would have nobody to approve.
        db::Recordset users = core::SharedConnection().query(
            QStringLiteral("select count(*) from Lab_Approval_SelectedUsers"));
        if (core::ToDbl(users.value(0)) == 0) {
            ui::msgBox(QStringLiteral("There are no user selected for Approval. Goto "
                                      "Masters->Security Settings->Approval Based on Complete "
                                      "Report To add Users."),
                       ui::OkOnly);
            return;
        }
        if (resultServices().openCompleteApproval) {
            // The version shown goes along, so the approval can be tied to the results the user
            // has actually seen.
            resultServices().openCompleteApproval(labno, shown_.page.version());
            // Results another desk changed meanwhile refused the approval: the page
            // shows them as they are now, unless the user has typed on it.
            showChangedResults();
        } else {
            ui::msgBox(QString::fromLatin1(kNotAvailable), ui::OkOnly + ui::Information);
        }
    }
    // Both kinds may be switched on, and then one key press opens both windows in turn. The head
    // window gets shown_.page after the possible reload above.
    if (scheme.headWise) {
        if (resultServices().openHeadApproval) {
            resultServices().openHeadApproval(labno, shown_.page);
            showChangedResults();
        } else
            ui::msgBox(QString::fromLatin1(kNotAvailable), ui::OkOnly + ui::Information);
    }
}

}  // namespace results
