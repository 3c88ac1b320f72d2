#include "ReceiptMenus.h"

#include "app/accounts/PaymentServices.h"
#include "app/booking/BookingServices.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/TextReceipts.h"

namespace shell {

void RegisterReceiptMenuActions() {
    // The receipt, tax-invoice and slip screens come with their own subsystems.
    receipts::InstallReceiptScreensStandIn();
    booking::BookingServices& s = booking::bookingServices();
    s.printReceipts = [](const QString& first, const QString& last, bool preview,
                         const QString& printMode, const QString& labNo) {
        receipts::PrintReceipts(first, last, preview ? receipts::kPreview : receipts::kPrint,
                                printMode, labNo);
    };
    s.printBookingSlip = [](const QString& labNo, bool preview) {
        receipts::PrintBookingSlip(labNo, preview ? receipts::kPreview : receipts::kPrint);
    };
    // The payment screens' text receipt prints the range; the lab number they
    // hold adds nothing to it.
    accounts::paymentServices().printDraftPaymentReceipt =
        [](const QString& first, const QString& last, const QString&, bool preview, QWidget*) {
            receipts::PrintDraftPaymentReceipt(first, last,
                                               preview ? receipts::kPreview : receipts::kPrint);
        };
}

}  // namespace shell
