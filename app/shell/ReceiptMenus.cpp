#include "ReceiptMenus.h"

#include "app/booking/BookingServices.h"
#include "app/receipts/ReceiptDispatch.h"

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
}

}  // namespace shell
