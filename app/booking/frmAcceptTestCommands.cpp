// The command buttons of the booking screen, the screen's control states and the
// patient's age.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

#include "BookingGrid.h"
#include "BookingSave.h"
#include "BookingServices.h"
#include "LabDeletion.h"
#include "LabNumbering.h"
#include "app/accounts/BalancePayment.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/Formatting.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/MachineInfo.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmAcceptTest.h"
#include "frmadvanceaccepttest.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {
// Shared by the tooltips of markUnavailableCommands and by the message boxes of Print_rec,
// Perform_Tests and cmdbookslipClick, which test their service themselves and so do not depend on
// the button being disabled.
const QString kNotAvailable = QStringLiteral("Not available in this version");
}  // namespace

// The save as the booking screen runs it: the re-entry dialog, the age step and
// the error details window of this screen.
class AcceptTestSaveHost : public BookingSaveHost {
public:
    // Keeps a reference to the screen, so the host must not outlive it; SaveBtn creates it on the
    // stack for the length of one save.
    explicit AcceptTestSaveHost(frmAcceptTest& screen) : screen_(screen) {}
    // getpatAge works on the screen's boxes, not on a record. The entry's three texts are
    // therefore put into the boxes, worked out there and read back, which leaves record and screen
    // with the same age.
    void refreshPatientAge(BookingEntry& entry) override {
        screen_.txtage->setText(entry.txtage);
        screen_.txtmon->setText(entry.txtmon);
        screen_.txtday->setText(entry.txtday);
        screen_.getpatAge();
        entry.txtage = screen_.txtage->text();
        entry.txtmon = screen_.txtmon->text();
        entry.txtday = screen_.txtday->text();
    }
    void showErrorDetails(const QString& description) override {
        core::ShowErrorDetails(description, QString(), &screen_);
    }

private:
    frmAcceptTest& screen_;
};

// ---- control states ----

QList<QWidget*> frmAcceptTest::inputControls() const {
    // One list serves both disablecontrols and enablecontrols. An input left out of it would stay
    // open while a booking is only shown, and would keep its old content when Add blanks the
    // screen.
    return {combcollcentre, cmbcollcentre,  TxtPatientID, zvDate1,
            zvhours,        zvminutes,      txtlabno,     precombo,
            Text3,          SEXCOMBO,       txtage,       txtmon,
            txtday,         zvdob,          TREGNO,       Text4,
            imgadd,         lreff,          Text5,        Image1,
            tpanel,         Image2,         txtpanelid,   Label25,
            Text6,          txtNationality, txtregion,    txtemail,
            txtmobileno,    MSHFlexGrid1,   fg1,          fgtest,
            pmode,          trectno,        texamt,       tamtPAID,
            tconcauth,      tconcdescr,     tconcp,       tconcamt,
            frmclinicaldet, txtinvetdet,    cmbpaymode,   TDATE,
            TCHQNO,         TBANK};
}

void frmAcceptTest::disablecontrols() {
    trace(QStringLiteral("enablecontrols"));
    // No field takes the keyboard while a booking is only shown: it rests on the
    // screen itself. Left on a field disabled here, it found no other in the screen
    // and went; where the main window was not the active one at that moment (a
    // message of the save had just closed) the window gave it, on its return, to the
    // first control of the frame, the welcome screen's, which came in front.
    if (QWidget* focus = window()->focusWidget(); !focus || focus == this || isAncestorOf(focus))
        focusSink_->setFocus(Qt::OtherFocusReason);
    // Locks the whole list first; the lines below then reopen the few fields that stay usable, so
    // they have to come after this loop.
    for (QWidget* w : inputControls()) w->setEnabled(false);
    // For a manager with deletion allowed the button is left in the state it had; nothing here
    // enables it.
    if (core::app().currentUserRole != QLatin1String("MANAGER") || !allowLabDelete_)
        cmddelete->setEnabled(false);
    cmdsave->setEnabled(false);
    // The pay-mode panel can still be opened and closed while a booking is shown.
    picpaymode->setEnabled(true);
    // This combo and the three payment fields after it are in inputControls, so the loop above has
    // just disabled them.
    cmbpaymode->setEnabled(true);
    TDATE->setEnabled(true);
    TCHQNO->setEnabled(true);
    TBANK->setEnabled(true);
    cmdok->setEnabled(true);
    markUnavailableCommands();
}

// Opens the screen for entry. With reset true (addbtn) each field is also blanked; with false
// (EDITBTN) the loaded values stay. The loop opens the whole list, and the steps after it close
// again what settings, role or mode forbid, so those steps must stay behind it.
void frmAcceptTest::enablecontrols(bool reset) {
    trace(QStringLiteral("enablecontrols"));
    bool gridSetUp = false;
    for (QWidget* w : inputControls()) {
        w->setEnabled(true);
        if (!reset) continue;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->count() > 0) c->setCurrentIndex(0);
        } else if (auto* d = qobject_cast<zvDate*>(w)) {
            // The reset gives the date of birth box the server's present time too, as it is a
            // zvDate like the booking date.
            d->setValue(core::ServerNow());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->clear();
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            t->clear();
        } else if (auto* n = qobject_cast<zvTextBox*>(w)) {
            n->setText(QStringLiteral("0"));
        } else if (qobject_cast<ui::Grid*>(w) && !gridSetUp) {
            // The list holds three grids, but one call does the set-up: the first grid met runs it
            // and gridSetUp holds back the other two.
            Mshflexgridload();
            gridSetUp = true;
        }
    }
    for (QPushButton* b : {Cmdprint, cmdtest, cmdcancel, Cmdsettings, Cmdbookslip, cmdexit,
                           cmdadvance, cmdinvsave, cmdinvcancel, cmdok, Command2})
        b->setEnabled(true);
    // Qt keeps the children of a disabled widget disabled, so the panels are enabled as well as
    // the fields. The casts give the braced list one element type.
    for (QWidget* w : {static_cast<QWidget*>(picpaymode), static_cast<QWidget*>(Frame1),
                       static_cast<QWidget*>(Frame3), static_cast<QWidget*>(frmdet)})
        w->setEnabled(true);
    cmdsave->setEnabled(true);
    // While an entry is open, the buttons that would start, load or delete another booking are
    // closed, so the entry is not replaced by a click on them.
    for (QPushButton* b : {CMDADD, cmdedit, cmddelete, cmdback, Cmdlist, cmdnext})
        b->setEnabled(false);
    // With UseCounter on, the lab number is not typed; addbtn closes the patient code box under
    // the same setting.
    if (settingOn(QStringLiteral("UseCounter"), QStringLiteral("N"))) txtlabno->setEnabled(false);
    // An edited booking keeps its patient: the code box is open for a new entry only.
    if (!reset) TxtPatientID->setEnabled(false);
    // Read as the fields open, so a change in the settings holds in a screen
    // that was already open.
    concessionOn_ = settingOn(QStringLiteral("lbConc"), QStringLiteral("N"));
    // Overrides the loop above, which opened these four with the other inputs.
    for (QWidget* w : {static_cast<QWidget*>(tconcamt), static_cast<QWidget*>(tconcp),
                       static_cast<QWidget*>(tconcauth), static_cast<QWidget*>(tconcdescr)})
        w->setEnabled(concessionOn_);
    tamtPAID->setEnabled(true);
    // The booking date is open to a manager, or to other users when chnuserdat is on; otherwise a
    // new booking keeps the date that addbtn sets.
    if (core::app().currentUserRole == QLatin1String("MANAGER") ||
        settingOn(QStringLiteral("chnuserdat"), QStringLiteral("N"))) {
        zvDate1->setEnabled(true);
    } else {
        zvDate1->setEnabled(false);
        // A booking date the user may not change stands at the end of the tab
        // order, where the screen's order already puts it.
    }
    if (setting(QStringLiteral("reqdisreff"), QStringLiteral("N")) == QLatin1String("Y"))
        lreff->setEnabled(false);
    cmdok->setEnabled(true);
    picpaymode->setEnabled(true);
    // Has to come last, because the button loop above enabled print, test and slip without asking
    // whether their services exist.
    markUnavailableCommands();
}

// Commands whose screens are not in this program yet stay disabled, saying so.
void frmAcceptTest::markUnavailableCommands() {
    const auto& s = bookingServices();
    // Pairs each button with whether its service callback has been set; an empty callback converts
    // to false.
    const std::pair<QPushButton*, bool> commands[] = {
        {Cmdprint, bool(s.printReceipts)},
        {cmdtest, bool(s.openPerformTest)},
        {Cmdbookslip, bool(s.printBookingSlip)},
    };
    for (const auto& [b, available] : commands) {
        // An available service does not enable its button, it just clears the tooltip. A button
        // closed for another reason therefore stays closed.
        if (!available) b->setEnabled(false);
        b->setToolTip(available ? QString() : kNotAvailable);
    }
}

// Showing the combo has effects beyond the layout: addbtn and EDITBTN then put the cursor in it
// first, and entryFromScreen tells the save that the centre is visible.
void frmAcceptTest::showcollcentre() {
    lblCollcentre->show();
    combcollcentre->show();
}

// Works out the age from one of two sources: the typed years, months and days, or the date of
// birth when that box is in use and the date is known. The result is written back in both cases,
// so typed text also ends as whole numbers.
void frmAcceptTest::getpatAge() {
    trace(QStringLiteral("getpatAge"));
    // Half-even rounding takes 2.5 to 2 and 3.5 to 4.
    int years = int(base::roundHalfEven(core::ToDbl(base::Value(txtage->text()))));
    int months = int(base::roundHalfEven(core::ToDbl(base::Value(txtmon->text()))));
    int days = int(base::roundHalfEven(core::ToDbl(base::Value(txtday->text()))));
    // When the date of birth is not known the box holds no real birth date, and an age counted
    // from it would overwrite the stored one.
    if (showDob_ && dobKnown_) {
        const base::DateTime today = core::ServerNow();
        // Compares dates without their times, so a child born today passes and gets an age,
        // whatever time the box carries.
        if (zvdob->value().date() > today.date()) {
            ui::msgBox(QStringLiteral("The Date Of Birth is later than today; the age is kept as "
                                      "typed."),
                       ui::Information);
        } else {
            AgeBetweenDates(today, zvdob->value(), years, months, days);
        }
    }
    txtage->setText(QString::number(years));
    txtmon->setText(QString::number(months));
    txtday->setText(QString::number(days));
}

// ---- commands ----

void frmAcceptTest::cmdaddClick() {
    addbtn();
}

// Starts a new booking. The checks come first and return before anything is changed; then
// enablecontrols(true) blanks the inputs, and the lines after it reset what that call does not
// reach, draw a patient code and set the dates and time. The mode "A" goes to the save through
// entryFromScreen.
void frmAcceptTest::addbtn() {
    // An edit still open in the test grid is settled before the command goes on, and a refused
    // value stops the command. The other commands that save, browse or delete begin the same way.
    if (!commitPendingEdit()) return;
    trace(QStringLiteral("addbtn"), QStringLiteral("inside addbtn"));
    // A refused Add leaves the screen as it was.
    if (!BookingActionAllowed(1)) {
        ui::msgBox(QStringLiteral("You are not authorized to Add Test"));
        return;
    }
    if (!settingOn(QStringLiteral("lbADDNEWtst"), QStringLiteral("Y"))) {
        ui::msgBox(
            QStringLiteral("No new Test can be added\n\rFor Adding New Test Please check "
                           "tuning\n\r \"Allow New Accept Test\" "));
        return;
    }
    lblbillcancel->hide();
    lblotherPayment->hide();
    lblOtherPayVal->hide();
    clearProposedLabNo();
    trectno->setEnabled(true);
    MSHFlexGrid1->hide();
    enablecontrols(true);
    if (setting(QStringLiteral("reqdisreff"), QStringLiteral("N")) == QLatin1String("Y"))
        lreff->setEnabled(false);
    // The totals are labels and not in inputControls, so the reset above did not touch them.
    for (QLabel* l : {amttot, TOTCONC, TOTTEST, Testamt, EXAMT}) l->setText(QStringLiteral("0"));
    texamt->setText(QStringLiteral("0"));
    balamt->setText(QStringLiteral("0"));
    // The reset put this combo on its first entry; a new patient starts with no nationality
    // chosen.
    txtNationality->setEditText(QString());
    txtNationality->setCurrentIndex(-1);
    txtregion->clear();
    taxamt->setText(QStringLiteral("0"));
    cmbpaymode->setCurrentIndex(0);
    TCHQNO->clear();
    TBANK->clear();
    if (!combcollcentre->isHidden())
        core::TrySetFocus(combcollcentre);
    else
        core::TrySetFocus(TxtPatientID);
    // Drops the record of the patient shown before. This must precede the line that stores the new
    // code in patient_.code, or the code would be lost with it.
    patient_ = clsLabPatient{};
    dobKnown_ = true;
    TxtPatientID->setProperty("Tag", QString());
    lreff->setReadOnly(false);
    lreff->setStyleSheet(QString());
    lsample->clear();
    // These discounts belong to the rows of the previous booking and must not be put back on the
    // new ones.
    beforeFree_.clear();
    if (settingOn(QStringLiteral("UseCounter"), QStringLiteral("N"))) {
        TxtPatientID->setEnabled(false);
    } else if (TxtPatientID->text().trimmed().isEmpty()) {
        QString previous;
        // A code is drawn from the counter before anything is saved. The counter's previous value
        // and the code itself are kept so that the save receives both, and so that an unused code
        // can go back when the screen reopens.
        const QString code = core::NextCounterValue(QStringLiteral("PAT"), previous);
        TxtPatientID->setText(code);
        prevpatcounter_ = previous;
        issuedpatcode_ = code;
    }
    patient_.code = TxtPatientID->text();
    // Typing replaces the code drawn for a new patient.
    TxtPatientID->selectAll();
    entrymode_ = QStringLiteral("A");
    existingbooking_ = false;
    zvDate1->setValue(core::ServerNow());
    TDATE->setValue(zvDate1->value().datePart());
    // Marks the payment date as following the booking date. It is read back from TDATE, so the
    // comparison in followBookingDay starts out equal.
    cardDateFollows_ = TDATE->value();
    // Every way of starting a booking gets the time of the start and the panel of
    // the most-booked tests, the keys as well as the button.
    const base::DateTime now = core::ServerNow();
    zvhours->setText(QString::number(now.hour()));
    zvminutes->setText(QString::number(now.minute()));
    // zvhours_Change ignores changes until this is set, so on a first Add the hour filled in above
    // does not set it off.
    newEntryStarted_ = true;
    frmdet->show();
    lastPanel_ = tpanel->text();
    updateamt(false);
    trace(QStringLiteral("addbtn"), QStringLiteral("outside addbtn"));
}

// Opens the loaded booking for change without blanking it. The cancelled state, the empty lab
// number and the user's right are tested in turn, and each refusal returns with the fields still
// closed.
void frmAcceptTest::EDITBTN() {
    if (!commitPendingEdit()) return;
    trace(QStringLiteral("EDITBTN"), QStringLiteral("inside EDITBTN"));
    if (loadedcancellab_ == 1) {
        ui::msgBox(QStringLiteral("This Lab no has been canceled, so it can't be edit"));
        return;
    }
    if (txtlabno->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("No Lab Selected to Edit."));
        return;
    }
    if (!BookingActionAllowed(2)) {
        ui::msgBox(QStringLiteral("You are not authorized to Edit This Test"));
        return;
    }
    if (allowTestModify_) {
        MSHFlexGrid1->hide();
        enablecontrols(false);
        // The lab number identifies the booking under edit, so the box that enablecontrols may
        // have opened is closed again.
        txtlabno->setEnabled(false);
        // The cursor goes to the name and not to the patient code, as in addbtn, because
        // enablecontrols(false) has closed the code box.
        if (!combcollcentre->isHidden())
            core::TrySetFocus(combcollcentre);
        else
            core::TrySetFocus(Text3);
        lastPanel_ = tpanel->text();
    } else {
        ui::msgBox(QStringLiteral("Tests modifications not allowed"));
    }
    entrymode_ = QStringLiteral("M");
    trectno->setEnabled(false);
    trace(QStringLiteral("EDITBTN"), QStringLiteral("outside EDITBTN"));
}

// Steps to the nearest higher number, not to the number plus one. With bookings 101, 102 and 105,
// next from 102 shows 105, and backbtn from 102 shows 101.
void frmAcceptTest::nextbtn() {
    if (!commitPendingEdit()) return;
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select min(labno) from labm where labno > '") +
                                core::EscapeQuotes(txtlabno->text()) + QLatin1Char('\''));
    const QString labNo = rs.eof() ? QString() : core::ToStr(rs.value(0));
    // An aggregate without a match still returns one row, holding null, so the end is recognised
    // by the blank value and not by eof alone. The booking on screen then stays as it is.
    if (labNo.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("THIS IS THE LAST TEST"), ui::Information);
        return;
    }
    FILLDETAILS(labNo);
}

void frmAcceptTest::backbtn() {
    if (!commitPendingEdit()) return;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select max(labno) from labm where labno < ?"), {txtlabno->text()});
    const QString labNo = rs.eof() ? QString() : core::ToStr(rs.value(0));
    // As in nextbtn, max gives a null row when there is no lower number.
    if (labNo.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("THIS IS THE FIRST TEST"), ui::Information);
        return;
    }
    FILLDETAILS(labNo);
}

void frmAcceptTest::listbtn() {
    if (!commitPendingEdit()) return;
    const QString dept = dcodeforSelection_.trimmed();
    // Without a department the list has no condition at all: an always-true one
    // keeps the local file from counting the table through its smallest index.
    const QString filter =
        dept.isEmpty() ? QString()
                       : QStringLiteral("DCode = '") + core::EscapeQuotes(dept) + QLatin1Char('\'');
    masters::PickRequest r;
    r.keyColumn = QStringLiteral("labno");
    r.table = QStringLiteral("labm");
    r.listQuery = QStringLiteral(
                      "select labno,tdate,rctno,pcode,patname,consname,PATNO,Testnames "
                      "from labm") +
                  (filter.isEmpty() ? QString() : QStringLiteral(" where ") + filter);
    // Sorted by lab number descending, so the highest numbers head the list.
    r.orderColumn = QStringLiteral("labno");
    r.orderableColumns = QStringLiteral("labno`tdate`pcode`patname`RctNo`PATNO");
    // The department condition is handed over separately as well as inside the list query, so that
    // the picker has it for its own statements too.
    r.extraCondition = filter;
    r.direction = QStringLiteral("Desc");
    r.callingForm = this;
    // The list opens at once: no lab number is looked up first.
    txtlabno->setText(masters::LookupOrPick(r));
    FILLDETAILS(txtlabno->text());
}

// More paid than the booking still owes would leave it a balance below nothing:
// the clerk is asked first, as at a later payment.
bool frmAcceptTest::paidMayBeSaved() {
    const auto amount = [](const QString& text) { return core::ToDbl(base::Value(text)); };
    // What the booking still owes is its total less the payments taken later. With a total of 1000
    // and 300 paid later, 700 is due, and 800 in the paid box brings up the question.
    const double due = amount(amttot->text()) - amount(lblOtherPayVal->text());
    if (accounts::AmountOverBalanceAccepted(amount(tamtPAID->text()), due)) return true;
    // The paid amount is selected, so the clerk's next typing replaces it.
    tamtPAID->textBox()->setFocus();
    tamtPAID->textBox()->selectAll();
    return false;
}

// Runs one save: the checks, a record filled from the screen, the save working on that record, and
// the record's results written back. Each failed check returns before the record is built, with
// nothing stored.
bool frmAcceptTest::SaveBtn() {
    // Cleared first, so that an early return below does not leave the success of an earlier save
    // standing.
    savedok_ = false;
    // A save by its key leaves no box: a date typed that does not exist is refused
    // here as on leaving its box, never stored as the last good date.
    if (!zvDate::confirmTypedIn(this)) return false;
    if (!commitPendingEdit()) return false;
    // The booking date may have been confirmed just now by a save key, without its box being left.
    // The payment date has to catch up before entryFromScreen reads it.
    followBookingDay();
    if (!patientMayBeSaved()) return false;
    if (!paidMayBeSaved()) return false;
    BookingEntry entry = entryFromScreen();
    AcceptTestSaveHost host(*this);
    // The namespace is needed: inside the class, plain SaveBtn would name this member function.
    booking::SaveBtn(entry, host);
    // Done after a failed save as well, since the record can then carry later payments that the
    // clerk has to see.
    entryToScreen(entry);
    savedok_ = entry.entrySaved;
    entrymode_ = entry.frmstatus;
    return savedok_;
}

void frmAcceptTest::cmdsaveClick() {
    trace(QStringLiteral("cmdSave_Click"), QStringLiteral("inside cmdSave_Click"));
    if (SaveBtn()) {
        // Set before reopen, because the fresh screen looks here for the booking to show. When the
        // save fails, the screen stays open with the entry on it.
        reopenlabno() = txtlabno->text();
        reopen();
    }
    trace(QStringLiteral("cmdSave_Click"), QStringLiteral("outside cmdSave_Click"));
}

void frmAcceptTest::Print_rec() {
    if (!commitPendingEdit()) return;
    const auto& print = bookingServices().printReceipts;
    if (!print) {
        ui::msgBox(kNotAvailable);
        return;
    }
    trace(QStringLiteral("Print_rec"), QStringLiteral("inside Print_rec"));
    // The receipt and lab numbers are read from the boxes after the save, which may just have
    // written them there through entryToScreen. Reopening is left to cmdprintClick.
    if (SaveBtn()) print(trectno->text(), trectno->text(), true, QString(), txtlabno->text());
    trace(QStringLiteral("Print_rec"), QStringLiteral("outside Print_rec"));
}

void frmAcceptTest::cmdprintClick() {
    Print_rec();
    if (savedok_) {
        reopenlabno() = txtlabno->text();
        reopen();
    }
}

void frmAcceptTest::Perform_Tests() {
    if (!commitPendingEdit()) return;
    const auto& perform = bookingServices().openPerformTest;
    if (!perform) {
        ui::msgBox(kNotAvailable);
        return;
    }
    trace(QStringLiteral("Perform_Tests"), QStringLiteral("inside Perform_Tests"));
    if (SaveBtn()) {
        // Copied before reopen, which replaces the content of the box with a fresh screen.
        const QString labNo = txtlabno->text();
        hide();
        perform(labNo, QString());
        reopenlabno() = labNo;
        reopen();
        show();
    }
    trace(QStringLiteral("Perform_Tests"), QStringLiteral("outside Perform_Tests"));
}

void frmAcceptTest::cmdbookslipClick() {
    if (!commitPendingEdit()) return;
    const auto& slip = bookingServices().printBookingSlip;
    if (!slip) {
        ui::msgBox(kNotAvailable);
        return;
    }
    trace(QStringLiteral("Cmdbookslip_Click"), QStringLiteral("inside Cmdbookslip_Click"));
    if (SaveBtn()) {
        const QString labNo = txtlabno->text();
        hide();
        slip(labNo, true);
        // Unlike the save, print and test commands, this one does not set reopenlabno, so it does
        // not ask the fresh screen for the booking just saved.
        reopen();
        show();
    }
    trace(QStringLiteral("Cmdbookslip_Click"), QStringLiteral("outside Cmdbookslip_Click"));
}

// Throws the entry away, so an open cell edit is not settled first as in the other commands; its
// value would be lost anyway.
void frmAcceptTest::resetbtn() {
    savedok_ = false;
    reopen();
}

void frmAcceptTest::exitbtn() {
    savedok_ = false;
    closeScreen();
}

void frmAcceptTest::delbtn() {
    if (!commitPendingEdit()) return;
    trace(QStringLiteral("delbtn"), QStringLiteral("inside delbtn"));
    // The Delete button is a manager's where the settings allow it; its keys and
    // the toolbar are held to the same rule.
    if (core::app().currentUserRole != QLatin1String("MANAGER") || !allowLabDelete_ ||
        !BookingActionAllowed(3)) {
        ui::msgBox(QStringLiteral("You are not authorized to Delete this Test"));
        return;
    }
    const QString labNo = txtlabno->text();
    if (labNo.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("No Lab Selected to Delete"));
        return;
    }
    // The second button, No, is the default, so pressing Enter by habit does not delete.
    if (ui::msgBox(QStringLiteral("Are You Sure You Want To Delete This Lab No. ") + labNo,
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    try {
        // False ends the command without a further message here, and an error is reported below.
        // Both leave the booking on screen; only a completed deletion reaches reopen.
        if (!DeleteLabNo(labNo)) return;
    } catch (const base::Error& e) {
        // A deletion whose commit's answer was lost and that was found undone, or
        // could not be looked up, says so as it stands.
        if (core::ShownAsLostCommitOutcome(e, QStringLiteral("frmAcceptTest delbtn"))) return;
        // The database's own words (the driver's text, the statement) stay in the log.
        ui::msgBox(QStringLiteral("The lab number is not deleted. ") +
                       core::ShownText(e, QStringLiteral("frmAcceptTest delbtn")),
                   ui::Critical);
        return;
    }
    reopen();
    trace(QStringLiteral("delbtn"), QStringLiteral("Outside delbtn"));
}

// Lends the dialog nine texts and takes them back afterwards. They are stored with the next save,
// by way of entryFromScreen, so a further field needs a line before exec, one after it and one
// there.
void frmAcceptTest::cmdadvanceClick() {
    trace(QStringLiteral("cmdadvance_Click"), QStringLiteral("inside cmdadvance_Click"));
    frmadvanceaccepttest dialog(this);
    dialog.diagnosis = diagnosis_;
    dialog.treatdoctor = treatdoc_;
    dialog.scheme = mscheme_;
    dialog.plan = mplan_;
    dialog.optionn = moptionn_;
    dialog.mainmember = mmainmember_;
    dialog.memberno = mmemberno_;
    dialog.authorisation = mauthorisation_;
    dialog.depno = depno_;
    // The result is not looked at: whatever the dialog's members hold on closing is taken over,
    // however it was closed.
    dialog.exec();
    diagnosis_ = dialog.diagnosis;
    treatdoc_ = dialog.treatdoctor;
    mscheme_ = dialog.scheme;
    mplan_ = dialog.plan;
    moptionn_ = dialog.optionn;
    mmainmember_ = dialog.mainmember;
    mmemberno_ = dialog.memberno;
    mauthorisation_ = dialog.authorisation;
    depno_ = dialog.depno;
    trace(QStringLiteral("cmdadvance_Click"), QStringLiteral("outside cmdadvance_Click"));
}

void frmAcceptTest::settingsbtn() {
    if (!core::RequireManager(true)) return;
    const auto& open = bookingServices().openLabSettings;
    // Without a settings service the command does nothing and shows no message.
    if (open) open();
}

// ---- fields of the command panels ----

void frmAcceptTest::cmbpaymode_Click() {
    // Set first for every mode, so that changing from credit card to another mode brings the
    // cheque label back.
    Label31->setText(QStringLiteral("Cheque No."));
    const QString mode = cmbpaymode->currentText().trimmed().toUpper();
    if (mode == QLatin1String("CASH")) {
        Frame3->hide();
        return;
    }
    Frame3->show();
    if (mode == QLatin1String("CREDIT CARD")) Label31->setText(QStringLiteral("Authorize No"));
    followBookingDay();
    core::TrySetFocus(TDATE);
}

// A booking dated back (a day typed in Date) is paid on its day: the payment's date
// shows that day, not today, unless the clerk typed another there.
void frmAcceptTest::followBookingDay() {
    const base::DateTime day = zvDate1->value().datePart();
    // Example: Add on 10 May sets both the payment date and cardDateFollows_ to 10 May. If the
    // booking date becomes 7 May, the two still agree and both move to 7 May. Had the clerk typed
    // 8 May as payment date, they would differ: the marker goes to zero, and later calls leave 8
    // May alone.
    if (cardDateFollows_.serial() == 0 || TDATE->value().datePart() != cardDateFollows_) {
        cardDateFollows_ = base::DateTime::zero();
        return;
    }
    TDATE->setValue(day);
    cardDateFollows_ = day;
}

void frmAcceptTest::combcollcentre_Validate(bool combo) {
    masters::PickRequest r;
    // The flag tells which of the two centre fields is being left; the code found goes back into
    // the same one.
    r.code = combo ? combcollcentre->currentText() : cmbcollcentre->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("collcentre");
    r.listQuery = QStringLiteral("select * from collcentre");
    r.orderColumn = QStringLiteral("Code");
    r.orderableColumns = QStringLiteral("code");
    r.callingForm = this;
    const QString code = masters::LookupOrPick(r);
    if (combo) {
        combcollcentre->setEditText(code);
        if (code.trimmed().isEmpty())
            ui::msgBox(QStringLiteral("Collection Centre Does Not Exists"));
    } else {
        cmbcollcentre->setText(code);
    }
}

// The booking time is always typed on a 24-hour clock, whatever the workstation
// shows: an afternoon booking is 13 to 23.
void frmAcceptTest::zvhours_Change() {
    if (!newEntryStarted_) return;
    // Two typed digits move the cursor on to the minutes. The focus test keeps values set by the
    // program from moving it.
    if (zvhours->text().trimmed().size() == 2 && zvhours->hasFocus()) core::TrySetFocus(zvminutes);
    // Typing 27 gives 23. If setting the text raises another change, that one ends here, since 23
    // is not above the limit.
    if (core::ToDbl(base::Value(zvhours->text())) > 23) zvhours->setText(QStringLiteral("23"));
}

void frmAcceptTest::zvminutes_Change() {
    // Typing 75 gives 59. There is no test for a started entry, so the limit also holds for
    // minutes filled in by the program.
    if (core::ToDbl(base::Value(zvminutes->text())) > 59) zvminutes->setText(QStringLiteral("59"));
}

// ---- the record the save reads ----

BookingEntry frmAcceptTest::entryFromScreen() const {
    BookingEntry e;
    e.frmstatus = entrymode_;
    e.dcodeforSelection = dcodeforSelection_;
    e.entrySaved = savedok_;
    e.bookingLoaded = existingbooking_;
    e.oldPatCounter = prevpatcounter_;
    e.drawnPatCode = issuedpatcode_;
    e.proposedLabNo = proposed_.number;
    e.proposedDepartmentWise = proposed_.departmentWise;
    e.proposedDayWise = proposed_.dayWise;
    e.patientDetails = patient_;
    e.diagnosis = diagnosis_;
    e.treatdoc = treatdoc_;
    e.mscheme = mscheme_;
    e.mplan = mplan_;
    e.moptionn = moptionn_;
    e.mmainmember = mmainmember_;
    e.mmemberno = mmemberno_;
    e.mauthorisation = mauthorisation_;
    e.depno = depno_;
    e.txtlabno = txtlabno->text();
    e.TxtPatientID = TxtPatientID->text();
    e.precombo = precombo->currentText();
    e.Text3 = Text3->text();
    e.txtregion = txtregion->text();
    e.SEXCOMBO = SEXCOMBO->currentText();
    e.txtage = txtage->text();
    e.txtmon = txtmon->text();
    e.txtday = txtday->text();
    e.zvdob = zvdob->value();
    e.zvdobKnown = dobKnown_;
    e.txtmobileno = txtmobileno->text();
    e.txtemail = txtemail->text();
    e.txtNationality = txtNationality->currentText();
    e.zvDate1 = zvDate1->value();
    // isHidden tells whether the box itself was hidden. isVisible would also be false whenever the
    // whole screen is not showing.
    e.zvhoursVisible = !zvhours->isHidden();
    e.zvhours = zvhours->text();
    e.zvminutes = zvminutes->text();
    e.Text4 = Text4->text();
    e.lreff = lreff->text();
    e.Text5 = Text5->text();
    e.tpanel = tpanel->text();
    e.txtpanelid = txtpanelid->text();
    e.Label25 = Label25->currentText();
    e.Text6 = Text6->text();
    e.TREGNO = TREGNO->text();
    e.combcollcentreVisible = !combcollcentre->isHidden();
    e.combcollcentre = combcollcentre->currentText();
    e.txtinvetdet = txtinvetdet->toPlainText();
    e.pmode = pmode->currentText();
    e.cmbpaymode = cmbpaymode->currentText();
    e.TCHQNO = TCHQNO->text();
    e.TBANK = TBANK->text();
    // Passed as text with the month in letters, so 5 March 2024 becomes 05/Mar/2024 and day and
    // month cannot be mixed up.
    e.TDATE = TDATE->value().format(QStringLiteral("dd/MMM/yyyy"));
    e.trectno = trectno->text();
    e.Testamt = Testamt->text();
    e.amttot = amttot->text();
    e.balamt = balamt->text();
    e.tamtPAID = tamtPAID->text();
    // Left unset for a new booking, which has no later payments; entryToScreen tests for that. For
    // an existing one, even an amount of 0 counts as set.
    if (existingbooking_) e.laterPayments = core::ToDbl(base::Value(lblOtherPayVal->text()));
    e.tconcp = tconcp->text();
    e.tconcamt = tconcamt->text();
    e.tconcauth = tconcauth->text();
    e.tconcdescr = tconcdescr->toPlainText();
    e.texamt = texamt->text();
    // Row 0 is the heading, so a grid of 4 rows gives 3 records. Rows are passed on unfiltered,
    // blank ones included.
    for (int r = 1; r < fg1->rows(); ++r) {
        BookingGridRow row;
        row.testId = fg1->textMatrix(r, colTestId);
        row.testName = fg1->textMatrix(r, colTestName);
        row.rate = fg1->textMatrix(r, colRate);
        row.dept = fg1->textMatrix(r, colDept);
        row.discPerc = fg1->textMatrix(r, colDiscPct);
        row.discAmt = fg1->textMatrix(r, colDiscAmt);
        row.taxPerc = fg1->textMatrix(r, colTaxPct);
        row.taxAmt = fg1->textMatrix(r, colTaxAmt);
        e.fg1.push_back(row);
    }
    return e;
}

// Writes back just the fields listed here; the rest of the screen keeps what the clerk typed. It
// uses the private setters of the controls directly, so change handlers attached to them may run.
void frmAcceptTest::entryToScreen(const BookingEntry& e) {
    txtlabno->setText(e.txtlabno);
    trectno->setText(e.trectno);
    TxtPatientID->setText(e.TxtPatientID);
    tpanel->setText(e.tpanel);
    setComboText(pmode, e.pmode);
    prevpatcounter_ = e.oldPatCounter;
    txtage->setText(e.txtage);
    txtmon->setText(e.txtmon);
    txtday->setText(e.txtday);
    // Payments another desk took meanwhile, which stopped the save: shown, with the
    // balance they leave.
    if (e.laterPayments &&
        core::FormatAmount(base::Value(*e.laterPayments)) != lblOtherPayVal->text()) {
        // paidMayBeSaved reads this label, so the next attempt checks against the new sum: with a
        // total of 1000 and 300 now shown here, 700 is due.
        lblOtherPayVal->setText(core::FormatAmount(base::Value(*e.laterPayments)));
        lblotherPayment->show();
        lblOtherPayVal->show();
        updateamt(true);
    }
}

}  // namespace booking
