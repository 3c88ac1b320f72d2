#pragma once

// The hook families, each registered by its own file; RegisterFieldHooks runs
// them all.
namespace masters::detail {

void RegisterLaboratoryHooks();  // Globalfn: the laboratory masters
void RegisterGenericHooks();     // commfunc: unique values, value checks, pick lists, Add New
void RegisterLedgerHooks();      // commfunc: ledgers and party groups
void RegisterItemHooks();        // commfunc: items, item groups, barcodes
void RegisterLayoutHooks();      // commfunc: bill headings and label layouts
void RegisterGroupItemHooks();   // commfunc: group and item records, code pick lists
void RegisterOpeningHooks();     // commfunc: picture path, salesman
void RegisterSalesTaxHooks();    // commfunc: sales-tax and sale-link pick lists
void RegisterServiceHooks();     // commfunc: service and name uniqueness

}  // namespace masters::detail
