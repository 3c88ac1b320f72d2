#include "MasterTables.h"

namespace core {

const std::vector<MasterTable>& MasterTables() {
    // The generic master screen's own routine writes the tables its definitions
    // edit, and the screens of the same masters built of their own.
    const QString generic = QStringLiteral("app/masters/MasterRecords.cpp");
    // The library's routines: the head and test editors' saves, and the changes of
    // the catalogue as a whole (code changes, renumbering, membership repairs).
    const QStringList library{QStringLiteral("app/testlib/TestLibRecords.cpp"),
                              QStringLiteral("app/testlib/TestSave.cpp"),
                              QStringLiteral("app/testlib/CodeChange.cpp"),
                              QStringLiteral("app/testlib/LibraryChanges.cpp"),
                              QStringLiteral("app/testlib/LibraryChecks.cpp")};
    // A code changed, or a test deleted, in every table that holds it (the lists of
    // app/testlib/CodeColumns.cpp): the rows of other masters that name the code go
    // with it.
    const QStringList codeWide{QStringLiteral("app/testlib/CodeChange.cpp"),
                               QStringLiteral("app/testlib/TestLibRecords.cpp")};
    const QString cuts = QStringLiteral("app/reports/ReferralCutRecords.cpp");
    const QString users = QStringLiteral("app/shell/UserRecords.cpp");
    static const std::vector<MasterTable> tables{
        {QStringLiteral("testlibHEAD"), codeWide},
        {QStringLiteral("testlib"),
         library + QStringList{QStringLiteral("app/printing/TestDetailRecords.cpp")}},
        {QStringLiteral("Testlibtr"), library},
        {QStringLiteral("TESTLINT"),
         codeWide + QStringList{QStringLiteral("app/testlib/TestSave.cpp")}},
        {QStringLiteral("CultureTest"),
         codeWide + QStringList{QStringLiteral("app/testlib/TestSave.cpp")}},
        {QStringLiteral("LabItemTest"),
         codeWide + QStringList{QStringLiteral("app/testlib/TestSave.cpp")}},
        {QStringLiteral("Dept"), {generic, QStringLiteral("app/testlib/DepartmentRecords.cpp")}},
        {QStringLiteral("PanelRate"),
         codeWide + QStringList{QStringLiteral("app/testlib/PanelRateRecords.cpp")}},
        {QStringLiteral("panel"), {generic}},
        {QStringLiteral("CONSMAST"), {generic, QStringLiteral("app/testlib/CodeChange.cpp")}},
        {QStringLiteral("Concauth"), {generic}},
        {QStringLiteral("COLLCENTRE"), {generic}},
        {QStringLiteral("COLLCENTRESETT"), {generic}},
        {QStringLiteral("Sampleby"), {generic}},
        {QStringLiteral("PROMAST"), {generic}},
        {QStringLiteral("PROTR"), {generic, QStringLiteral("app/testlib/CodeChange.cpp")}},
        {QStringLiteral("AntiBiotics"), {generic}},
        {QStringLiteral("LAB_Medicen_Group"), {generic}},
        {QStringLiteral("LAB_Blood_Source"), {generic}},
        {QStringLiteral("VODUR_Sample_type"), {generic}},
        {QStringLiteral("LabItemgrp"), {generic}},
        {QStringLiteral("LabVendor"), {generic}},
        // The item's stock balance moves with the stock postings.
        {QStringLiteral("LabItemmast"),
         {generic, QStringLiteral("app/accounts/LabConsumables.cpp")}},
        {QStringLiteral("Conscut"), codeWide + QStringList{cuts}},
        {QStringLiteral("TestCut"), codeWide + QStringList{cuts}},
        {QStringLiteral("refbycut"), codeWide + QStringList{cuts}},
        {QStringLiteral("perfbycut"), codeWide + QStringList{cuts}},
        {QStringLiteral("LabHead"), {QStringLiteral("app/receipts/BillHeadingRecords.cpp")}},
        // The settings store's own writes (the definitions it ensures, a value the
        // program sets) and the tuning editor's.
        {QStringLiteral("systun"),
         {QStringLiteral("app/core/Settings.cpp"),
          QStringLiteral("app/core/settings/SettingRecords.cpp")}},
        {QStringLiteral("USERROLE"), {users}},
        {QStringLiteral("USERPERM"), {users}},
    };
    return tables;
}

}  // namespace core
