#pragma once
#include <QString>

namespace labreport {

// The pages the receipts lay out on, in twips: the one definition the receipt
// settings dialog checks its lengths against and the receipts use. The 4-inch
// receipt is 4 inches wide whatever the page style; the others are A5 or A4.
struct ReceiptPage {
    int width;
    int height;
};
constexpr ReceiptPage kReceiptA4{11520, 16838};
constexpr ReceiptPage kReceiptA5{7632, 11906};
constexpr ReceiptPage kReceiptFourInch{5760, 16838};

// A receipt length in inches as the settings dialog stores it ("1.50", "0.0",
// blank when never set) in whole twips, rounded half to even; blank gives the
// factory value.
int ReceiptLengthTwips(const QString& stored, double factoryInches);

}  // namespace labreport
