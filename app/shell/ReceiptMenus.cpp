/*
 * Fills the receipt dispatcher, the booking services and the payment services with lambdas that
 * open the receipt windows or call the print functions, then binds two menu actions. Registering
 * prints and opens nothing: the work starts when another module calls a stored lambda or the user
 * picks an entry. The booking and draft payment lambdas receive preview as a bool and turn it into
 * kPreview or kPrint, while the dispatcher's receipt and slip lambdas pass an int mode on
 * unchanged.
 */
#include "ReceiptMenus.h"

#include <QComboBox>
#include <QLineEdit>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/accounts/PaymentServices.h"
#include "app/booking/BookingServices.h"
#include "app/labreport/LabReportServices.h"
#include "app/receipts/BillSetting.h"
#include "app/receipts/FrmReceipt.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/TextReceipts.h"
#include "app/receipts/WIN4RCT.h"
#include "app/receipts/WINRCT.h"
#include "app/receipts/frmBookSlip.h"
#include "app/receipts/frmCrystalReceiptFormat.h"
#include "app/receipts/frmTaxinvoice.h"
#include "app/receipts/frmcrybalancepaymentreceipt.h"
#include "platform/ui/Prompter.h"

namespace shell {

void RegisterReceiptMenuActions() {
    // The Windows receipts, the second standard receipt, the tax invoice and the
    // booking slips.
    auto& screens = receipts::receiptScreens();
    screens.openReceipt = [](receipts::ReceiptScreen screen, const QString& receiptNo,
                             const QStringList& list, int preview) {
        // There is no default branch, so a screen value outside these three opens nothing and
        // reports nothing.
        switch (screen) {
            case receipts::ReceiptScreen::Windows:
                receipts::WINRCT::open(receiptNo, list, preview);
                break;
            // The four-inch window takes no list; the one handed in is dropped here.
            case receipts::ReceiptScreen::Windows4Inch:
                receipts::WIN4RCT::open(receiptNo, preview);
                break;
            case receipts::ReceiptScreen::StandardType2:
                receipts::frmCrystalReceiptFormat::open(receiptNo, list, preview);
                break;
        }
    };
    screens.openBookingSlip = [](receipts::SlipScreen screen, const QString& labNo, int preview) {
        // FourInch gives true; any other slip screen gives false.
        receipts::frmBookSlip::open(labNo, preview, screen == receipts::SlipScreen::FourInch);
    };
    screens.openTaxInvoice = [](const QString& labNo) { receipts::frmTaxinvoice::open(labNo); };
    booking::BookingServices& s = booking::bookingServices();
    s.printReceipts = [](const QString& first, const QString& last, bool preview,
                         const QString& printMode, const QString& labNo) {
        receipts::PrintReceipts(first, last, preview ? receipts::kPreview : receipts::kPrint,
                                printMode, labNo);
    };
    s.printWindowsReceiptRange = [](const QString& first, const QString& last, bool preview) {
        receipts::PrintWindowsReceiptRange(first, last,
                                           preview ? receipts::kPreview : receipts::kPrint);
    };
    // The Print Receipt dialog, driven without being shown.
    s.printReceiptDialog = [](const QString& first, const QString& last, bool preview) {
        // The dialog lives on the stack and is gone when the lambda returns. Printrecetno gets
        // just the preview flag, so the receipt range and the kind have to be in the fields before
        // it is called.
        receipts::FrmReceipt dialog;
        dialog.tfromrect->setText(first);
        dialog.ttorectno->setText(last);
        // In a combo box that is not editable, Qt selects the entry that equals this text, case
        // included, and keeps the current choice when none does. The text has to stay letter for
        // letter as the dialog lists it.
        dialog.Combo1->setCurrentText(QStringLiteral("CASH RECIEPT"));
        dialog.Printrecetno(preview);
    };
    s.printBookingSlip = [](const QString& labNo, bool preview) {
        receipts::PrintBookingSlip(labNo, preview ? receipts::kPreview : receipts::kPrint);
    };
    accounts::paymentServices().showPaymentReceipt = [](const QString& first, const QString& last,
                                                        const QString& labNo, QWidget* parent) {
        receipts::frmcrybalancepaymentreceipt::open(first, last, labNo, parent);
    };
    // The payment screens' text receipt prints the range; the lab number they
    // hold adds nothing to it.
    accounts::paymentServices().printDraftPaymentReceipt =
        [](const QString& first, const QString& last, const QString&, bool preview, QWidget*) {
            receipts::PrintDraftPaymentReceipt(first, last,
                                               preview ? receipts::kPreview : receipts::kPrint);
        };
    MDIForm1::registerMenuAction(QStringLiteral("mnuSettingBills"), [](MDIForm1* w) {
        // No pointer is kept, so a second choice opens a second window, and closing a window is
        // what frees it.
        auto* screen = new receipts::BillSettingFrm;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        if (w)
            w->addChild(screen);
        else
            screen->show();
    });
    // Reprinting shows patients' receipts: it asks the print right.
    MDIForm1::registerMenuAction(QStringLiteral("mnuprntrct"), [](MDIForm1* w) {
        // Asked at the click, not at registration, so the answer is for the user logged in by
        // then. It reads the allowview flag of area PR, and a refusal returns before a window is
        // made.
        if (!IsActionAllowed(PrintReport, View)) {
            ui::msgBox(labreport::NoPrintRightMessage());
            return;
        }
        auto* screen = new receipts::FrmReceipt;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        if (w)
            w->addChild(screen);
        else
            screen->show();
    });
}

}  // namespace shell
