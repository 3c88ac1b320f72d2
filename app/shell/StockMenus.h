#pragma once

namespace shell {

// "Material Receipt" and "Material Used " (Transaction) and "Stock Movement
// Report" (Lab Reports): a new window at every choice, no right asked.
void RegisterStockMenuActions();

}  // namespace shell
