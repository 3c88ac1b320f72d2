#pragma once

namespace shell {

// The payment screens: Transaction, "Balance Payments"; Printing, "Print Balance
// Payment Receipt"; Utilities, "Clear Waste Data" (behind its manager check);
// and the rights the payment screens ask.
void RegisterAccountsMenuActions();

}  // namespace shell
