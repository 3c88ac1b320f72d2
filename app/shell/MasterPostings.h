#pragma once

namespace shell {

// Hands the masters' hooks the postings of the accounts subsystem (opening
// balances of ledgers, opening stock of items), which link after them.
void RegisterMasterPostings();

}  // namespace shell
