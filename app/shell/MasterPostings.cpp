#include "MasterPostings.h"

#include "app/accounts/BillStock.h"
#include "app/accounts/OpeningBalances.h"
#include "app/masters/MasterServices.h"

namespace shell {

void RegisterMasterPostings() {
    masters::MasterServices& s = masters::masterServices();
    s.createOpeningBalanceVoucher = &accounts::createopbalvoucherclient;
    s.createOpeningStock = &accounts::createopbalitem;
    s.reverseBillStock = [](const QString& billNo, const QString& tc, const QString& icode) {
        accounts::ReverseBillStock(billNo, tc, icode);
    };
}

}  // namespace shell
