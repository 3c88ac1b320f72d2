// The commands of the second booking screen that no field owns: printing the
// receipt, result entry, the booking search, moving through the bookings,
// deleting, discarding and the settings the screen read.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "BookingServices.h"
#include "LabDeletion.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/LostCommit.h"
#include "app/core/MachineInfo.h"
#include "app/core/SqlDialect.h"
#include "app/core/settings/systune.h"
#include "frmnewAcceptTest.h"
#include "frmnewSrchpat.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {
const QString kNotAvailable = QStringLiteral("Not available in this version");
}  // namespace

// In the entry state the booking is saved first and printed only once stored;
// in the view state the booking is printed as it is stored.
void frmnewAcceptTest::printReceipt(bool preview) {
    const BookingServices& s = bookingServices();
    const bool windows = windowsReceipt_;
    const bool dos = !windows && dosReceipt_;
    if ((windows && !s.printWindowsReceiptRange) || (dos && !s.printReceiptDialog)) {
        ui::msgBox(kNotAvailable);
        return;
    }
    if (button("SAVE")->isEnabled()) {
        saveEntry();
        if (!saved_) return;
    }
    const QString receipt = trectno->text();
    if (windows)
        s.printWindowsReceiptRange(receipt, receipt, preview);
    else if (dos)
        s.printReceiptDialog(receipt, receipt, preview);
}

void frmnewAcceptTest::performTests() {
    const auto& perform = bookingServices().openPerformTest;
    if (!perform) {
        ui::msgBox(kNotAvailable);
        return;
    }
    if (button("SAVE")->isEnabled()) {
        saveEntry();
        if (!saved_) return;
    }
    const QString labNo = labNo_;
    hide();
    perform(labNo, QString());
    reload(labNo);
}

void frmnewAcceptTest::listEntries() {
    newEntry_ = false;
    frmnewSrchpat search(this);
    search.frmedit = true;
    search.exec();
    labNo_ = search.xlabno;
    LoadBooking(labNo_);
    disableEntry();
}

void frmnewAcceptTest::nextEntry() {
    newEntry_ = false;
    db::Recordset rs = core::ConnOr(nullptr).query(
        core::SqlFirstRows(QStringLiteral("select labno from labm where labno > ? order by labno"),
                           1),
        {labNo_});
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("THIS IS THE LAST TEST"), ui::Information);
        return;
    }
    LoadBooking(core::ToStr(rs.value(0)));
    disableEntry();
}

void frmnewAcceptTest::previousEntry() {
    newEntry_ = false;
    db::Recordset rs = core::ConnOr(nullptr).query(
        core::SqlFirstRows(
            QStringLiteral("select labno from labm where labno < ? order by labno desc"), 1),
        {labNo_});
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("THIS IS THE FIRST TEST"), ui::Information);
        return;
    }
    LoadBooking(core::ToStr(rs.value(0)));
    disableEntry();
}

void frmnewAcceptTest::deleteEntry() {
    newEntry_ = false;
    if (labNo_.trimmed().isEmpty()) return;  // no booking is shown
    if (ui::msgBox(QStringLiteral("Are You Sure You Want To Delete This Lab No."),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return;
    // The whole booking or nothing: a voucher that may not go keeps all of it.
    try {
        if (!DeleteLabNo(labNo_)) return;
    } catch (const base::Error& e) {
        // Undone or not known after a lost commit's answer: said as it stands.
        if (!core::ShownAsLostCommitOutcome(e, QStringLiteral("frmnewAcceptTest deleteEntry")))
            throw;
        return;
    }
    reload(QString());
}

void frmnewAcceptTest::cancelEntry() {
    newEntry_ = false;
    saved_ = false;
    reload(QString());
}

void frmnewAcceptTest::openSettings() {
    newEntry_ = false;
    if (!core::RequireManager(true)) return;
    const QStringList codes = shownSettingCodes();
    if (codes.isEmpty())
        core::ShowSettingsEditor(QString());
    else
        core::ShowSettingsEditor(codes);
}

}  // namespace booking
