#pragma once
#include <QString>

namespace accounts {

// Replaces the opening-balance voucher of a ledger (transaction OP, dated
// 1 January 1900, against the difference account of setting sygnopbalac):
// the earlier one is deleted and, for a balance above 0, a new one posted, in
// one transaction, so that a refused posting keeps the earlier voucher.
void createopbalvoucherclient(const QString& acode, double curropbal, const QString& curropbaldc);

// Posts an item's opening stock (bill type IO), replacing its earlier opening
// lines; a quantity of 0 is posted like any other.
void createopbalitem(const QString& icode, const QString& acode, double curropbal);

}  // namespace accounts
