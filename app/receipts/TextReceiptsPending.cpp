#include "TextReceipts.h"
#include "platform/ui/Prompter.h"

namespace receipts {

// The text styles whose layouts are not in this version yet say so.
namespace {
void notAvailable() {
    ui::msgBox(QStringLiteral("Not available in this version"));
}
}  // namespace

void PrintDraftReceiptBoth(const QString&, const QString&, int) {
    notAvailable();
}
void PrintDraftReceiptPlusSlip(const QString&, const QString&, int) {
    notAvailable();
}

}  // namespace receipts
