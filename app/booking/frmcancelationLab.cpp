/*
 * Shows one lab booking with the money received for it, and cancels it after a confirmation and a
 * manager check. FILLDETAILS reads the booking and sets the state the rest relies on: cancelled_,
 * bookedOn_ and dateChosen_. cmdShow_Click calls it and then locks the lab number, so
 * cmdCancelLab_Click works on the number that was shown. After the attempt FILLDETAILS runs again,
 * so that the screen shows what the database now holds.
 */
#include "frmcancelationLab.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "LabCancellation.h"
#include "app/accounts/PaymentRegister.h"
#include "app/core/AppState.h"
#include "app/core/BookingDays.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "app/core/MachineInfo.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace booking {

frmcancelationLab::frmcancelationLab(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmcancelationLab"));
    setWindowTitle(QStringLiteral("Lab Cancellation"));
    auto* grid = new QGridLayout(this);
    auto label = [this, grid](const char* name, const char* text, int row) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, 0);
    };
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    label("Label2", "Lab No", 0);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    grid->addWidget(Text2, 0, 1);
    cmdShow = button("cmdShow", "Show");
    grid->addWidget(cmdShow, 0, 2);
    label("Label1", "Name", 1);
    LblName = new QLabel(this);
    LblName->setObjectName(QStringLiteral("LblName"));
    LblName->setMinimumWidth(260);
    grid->addWidget(LblName, 1, 1, 1, 2);
    label("Label4", "Date", 2);
    zvtdate = new zvDate(this);
    zvtdate->setObjectName(QStringLiteral("zvtdate"));
    // Nothing to date before a booking is shown.
    zvtdate->setEnabled(false);
    grid->addWidget(zvtdate, 2, 1);
    label("Label3", "Reason", 3);
    txtreasion = new QLineEdit(this);
    txtreasion->setObjectName(QStringLiteral("txtreasion"));
    grid->addWidget(txtreasion, 3, 1, 1, 2);
    lblreceived = new QLabel(this);
    lblreceived->setObjectName(QStringLiteral("lblreceived"));
    lblreceived->setWordWrap(true);
    grid->addWidget(lblreceived, 4, 0, 1, 3);
    lblbillcancel = new QLabel(this);
    lblbillcancel->setObjectName(QStringLiteral("lblbillcancel"));
    QPalette red = lblbillcancel->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblbillcancel->setPalette(red);
    QFont bold = lblbillcancel->font();
    bold.setBold(true);
    lblbillcancel->setFont(bold);
    lblbillcancel->hide();
    grid->addWidget(lblbillcancel, 5, 0, 1, 3);
    cmdCancelLab = button("cmdCancelLab", "Cancel Lab");
    Command2 = button("Command2", "Exit");
    grid->addWidget(cmdCancelLab, 6, 1);
    grid->addWidget(Command2, 6, 2);
    setTabOrder(Text2, cmdShow);
    setTabOrder(cmdShow, txtreasion);
    setTabOrder(txtreasion, cmdCancelLab);
    setTabOrder(cmdCancelLab, Command2);
    // The date box comes last, after Exit, so entry runs from the number through the reason to the
    // cancellation without stopping at it.
    setTabOrder(Command2, zvtdate);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        // Escape leaves by the same handler as the Exit button.
        if (key == ui::vbKey::Escape) {
            key = 0;
            Command2_Click();
        }
    });
    // The validator doesn't refuse anything: Text2_Validate replaces the text with what the lookup
    // returns, and the answer is true whatever that was.
    keys->setValidator(Text2, [this](bool) {
        Text2_Validate();
        return true;
    });
    // cmdShow_Click catches no errors of its own, and cmdCancelLab_Click just those of the
    // cancellation itself; other errors of the handlers pass to the guard made by connectGuarded.
    ui::connectGuarded(cmdShow, &QPushButton::clicked, this, &frmcancelationLab::cmdShow_Click);
    ui::connectGuarded(cmdCancelLab, &QPushButton::clicked, this,
                       &frmcancelationLab::cmdCancelLab_Click);
    ui::connectGuarded(Command2, &QPushButton::clicked, this, &frmcancelationLab::Command2_Click);
    // Until a booking is shown there is nothing to cancel, so the screen starts with entry open
    // and "Cancel Lab" grey.
    enableddisabled(true);
}

void frmcancelationLab::enableddisabled(bool entry) {
    Text2->setEnabled(entry);
    cmdShow->setEnabled(entry);
    cmdCancelLab->setEnabled(!entry);
}

// Runs the typed number through the lookup on LABM, whose list is ordered by lab number
// descending, so the highest numbers come first.
void frmcancelationLab::Text2_Validate() {
    masters::PickRequest r;
    r.code = Text2->text();
    r.keyColumn = QStringLiteral("labno");
    r.table = QStringLiteral("LABM");
    r.listQuery = QStringLiteral(
        "select labno, tdate, rctno, pcode, patname, consname, PATNO, Testnames from LABM");
    r.orderColumn = QStringLiteral("labno");
    r.orderableColumns = QStringLiteral("labno`tdate`pcode`patname`RctNo`PATNO");
    r.direction = QStringLiteral("Desc");
    r.callingForm = this;
    Text2->setText(masters::LookupOrPick(r));
}

void frmcancelationLab::FILLDETAILS(const QString& labNo) {
    // Undoes the marks of an earlier call, since this also runs after a cancellation attempt; the
    // end of the method sets them again for a cancelled booking.
    lblbillcancel->hide();
    cmdCancelLab->setEnabled(true);
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select CancelLab, cancelreason, patname, tdate from labm where labno = ?"),
        {labNo});
    if (!rs.eof()) {
        // Only the value 1 counts as cancelled in the tests below and in cmdCancelLab_Click.
        // Without a row, the flag and bookedOn_ keep their earlier values.
        cancelled_ = int(core::ToDbl(rs.value(0)));
        txtreasion->setText(core::ToStr(rs.value(1)));
        LblName->setText(core::ToStr(rs.value(2)));
        bookedOn_ = core::ToDate(rs.value(3));
        zvtdate->setValue(bookedOn_);
    }
    // With chnuserdat the box dates the cancellation, from today, as the booking
    // screen's box dates a booking; otherwise it shows the booking's date and takes
    // nothing.
    dateChosen_ = core::ToBool(core::GetSetting(QStringLiteral("chnuserdat"), QStringLiteral("N")));
    // Replaces the booking's date set above. Today is taken from the server's clock, the same one
    // cmdCancelLab_Click checks the day against.
    if (dateChosen_) zvtdate->setValue(core::ServerNow().datePart());
    zvtdate->setEnabled(dateChosen_ && cancelled_ != 1);
    // Everything received for the booking, which the cancellation gives back.
    QStringList receipts;
    double received = 0;
    const std::vector<LabReceipt> parts = ReceiptsOfLab(labNo);
    // Lists the parts and adds them up. With receipt 120 in two parts of 300 and 200 and receipt
    // 121 in one part of 50, both parts of 120 carry their pay mode in brackets, 121 carries none,
    // and the total is 550.
    for (const LabReceipt& r : parts) {
        // A receipt of two pay modes names the mode of each part.
        const bool split = std::count_if(parts.begin(), parts.end(), [&](const LabReceipt& o) {
                               return o.receiptNo == r.receiptNo;
                           }) > 1;
        receipts << r.receiptNo + QLatin1Char(' ') + core::FormatAmount(base::Value(r.amount)) +
                        (split ? QStringLiteral(" (") + accounts::PayModeName(r.payMode) +
                                     QLatin1Char(')')
                               : QString());
        received += r.amount;
    }
    // The line is cleared for a cancelled booking, because it announces money still to be given
    // back, and for a booking without receipts.
    lblreceived->setText(receipts.isEmpty() || cancelled_ == 1
                             ? QString()
                             : QStringLiteral("Received for this booking: ") +
                                   core::FormatAmount(base::Value(received)) +
                                   QStringLiteral(" (") + receipts.join(QStringLiteral(", ")) +
                                   QStringLiteral("), given back on its cancellation."));
    if (cancelled_ == 1) {
        cmdCancelLab->setEnabled(false);
        lblbillcancel->setText(QStringLiteral("This Lab no is canceled"));
        lblbillcancel->show();
    }
}

// The order matters: the details are read first, then the number box is locked, so the number
// can't be changed between what is shown and what is cancelled.
void frmcancelationLab::cmdShow_Click() {
    FILLDETAILS(Text2->text());
    enableddisabled(false);
}

void frmcancelationLab::cmdCancelLab_Click() {
    const QString labNo = Text2->text();
    // Trimming serves this test alone; the number goes on to the cancellation and the refresh as
    // it stands in the box.
    if (labNo.trimmed().isEmpty()) {
        ui::msgBox(
            QStringLiteral(" Mandatory field Lab No is empty hence,Unable to process request"));
        return;
    }
    // Tested here as well as through the button's state, because cmdShow_Click enables the button
    // after FILLDETAILS has run.
    if (cancelled_ == 1) {
        ui::msgBox(QStringLiteral("This Lab no is already canceled"));
        return;
    }
    // Stays empty when the user has no say in the date, which leaves the day to CancelLabBooking.
    std::optional<base::DateTime> day;
    if (dateChosen_) {
        day = zvtdate->value().datePart();
        // An empty text means that the day is accepted; otherwise it is the message to show. The
        // check comes before the question, so nobody confirms a cancellation that its date rules
        // out.
        const QString outside =
            core::DayOutsideBookingText(QStringLiteral("The cancellation"), *day, bookedOn_,
                                        core::ServerNow(), QStringLiteral("Nothing was changed."));
        if (!outside.isEmpty()) {
            ui::msgBox(outside, ui::Exclamation);
            return;
        }
    }
    // No is the default button, so a stray Enter cancels nothing. The manager check stands second
    // in the condition and is therefore reached only after Yes.
    if (ui::msgBox(QStringLiteral("Are you sure you want to cancel the Lab no ") + labNo,
                   ui::YesNo + ui::DefaultButton2) == ui::Yes &&
        core::RequireManager(true)) {
        bool done = false;
        try {
            done = CancelLabBooking(labNo, txtreasion->text(), nullptr, day);
            ui::msgBox(done ? QStringLiteral("This Lab No is canceled successfully")
                            : QStringLiteral("Unable to cancel the Lab No"));
        } catch (const base::Error& e) {
            // Three outcomes of an error: already cancelled elsewhere gets its own description; a
            // lost commit is reported by ShownAsLostCommitOutcome, which returns true when it has
            // shown the message; anything else is logged and followed by the general failure text.
            if (e.number() == kLabAlreadyCancelled) {
                // Another desk cancelled it since it was shown: the one message.
                ui::msgBox(e.description());
            } else if (!core::ShownAsLostCommitOutcome(
                           e, QStringLiteral("frmcancelationLab cmdCancelLab_Click"))) {
                ui::msgBox(core::LoggedFailureText(
                               QStringLiteral("frmcancelationLab cmdCancelLab_Click"), e),
                           ui::OkOnly + ui::Critical);
                ui::msgBox(QStringLiteral("Unable to cancel the Lab No"));
            }
        }
    }
    // Also reached after No, a refused manager check or a failure. The reason box then shows the
    // stored reason again, and a date chosen by the user goes back to today.
    FILLDETAILS(labNo);
}

// The dialog ends as rejected even after a successful cancellation, so its result doesn't tell a
// caller whether the booking was cancelled.
void frmcancelationLab::Command2_Click() {
    hide();
    reject();
}

}  // namespace booking
