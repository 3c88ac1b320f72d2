#pragma once

namespace shell {

// Hands the booking screen its receipt and slip printers, and the dispatcher the
// receipt, tax-invoice and slip screens.
void RegisterReceiptMenuActions();

}  // namespace shell
