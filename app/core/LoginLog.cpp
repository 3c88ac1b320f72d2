/*
 * Two independent helpers without shared state: one hands the column list of progLoginStat to
 * EnsureTable, the other looks up an ERP table name by position.
 */
#include "LoginLog.h"

#include "TableDeclarations.h"

namespace core {

void EnsureLoginLogTable() {
    EnsureTable({QStringLiteral("code,code char(10) not null"),
                 QStringLiteral("progLogID,progLogID varchar(20)  null"),
                 QStringLiteral("progLoginTime,progLoginTime datetime  null"),
                 QStringLiteral("progLoginOut,progLoginOut datetime null"),
                 QStringLiteral("progName,progName varchar(50)  null"),
                 QStringLiteral("progver,progver varchar(50)  null"),
                 QStringLiteral("descr,descr varchar(255)  null"),
                 QStringLiteral("machineName,machineName varchar(255)  null"),
                 QStringLiteral("machineID,machineID varchar(255)  null"),
                 QStringLiteral("PORTNO,PORTNO integer  null")},
                QStringLiteral("progLoginStat"));
}

base::Value ErpTableName(int index) {
    // The position is the index, so inserting or removing a name would shift those after it. The
    // nullptr holds place 3, which has no table, and keeps ERP_CommonContacts at 4.
    static const char* const names[] = {"ERP_LEDGERS",          "ERP_Store_CompanyMaster",
                                        "ERP_TrCode",           nullptr,
                                        "ERP_CommonContacts",   "ERP_Vendor",
                                        "ERP_pgroup",           "ERP_Store_StoreMaster",
                                        "ERP_Store_Billtr",     "ERP_Store_Bill",
                                        "ERP_Store_itemmaster", "ERP_Store_Document",
                                        "ERP_Store_Doc_Billtr", "ERP_userapptostore",
                                        "ERP_userapptocompany", "ERP_store_itemmaster",
                                        "ERP_LoginState",       "ERP_costcentermast"};
    // Valid indexes run from 0 to 17. The range is tested first, so names[index] is not read
    // outside the array; -1, 18 and 3 all give an empty value.
    if (index < 0 || index >= int(std::size(names)) || !names[index]) return base::Value();
    return base::Value(QString::fromUtf8(names[index]));
}

}  // namespace core
