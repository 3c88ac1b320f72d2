/*
 * Declares the columns of the export tables and has them set up on the export connection.
 * ExportTables builds one list of column entries per table, mostly through add, and create_tbls
 * hands each list to EnsureTable. The main database type passes through both and changes nothing
 * but the type of the tdate columns.
 */
#include "ExportTables.h"

#include "app/core/SqlDialect.h"
#include "app/core/TableDeclarations.h"

namespace dbtools {

namespace {

// Each entry is the column name, a comma, then the full declaration: "RATE" with "float" gives
// "RATE,RATE float null". All names of one call share the type, and each column allows Null.
void add(QStringList& f, const QStringList& names, const QString& type) {
    for (const QString& n : names)
        f << n + QLatin1Char(',') + n + QLatin1Char(' ') + type + QStringLiteral(" null");
}

// The stem "int" gives int1 to int10; counting starts at 1, so the bare stem is never among them.
QStringList numbered(const QString& stem) {
    QStringList out;
    for (int i = 1; i <= 10; ++i) out << stem + QString::number(i);
    return out;
}

}  // namespace

std::vector<ExportTable> ExportTables(const QString& mainType) {
    // Used by tmpLabM and tmpLabTest alike, so both hold their tdate in the same type.
    const QString tdate =
        core::IsSqlServer(mainType) ? QStringLiteral("dateTime") : QStringLiteral("date");
    QStringList testlib;
    add(testlib, {"code"}, "char(8)");
    add(testlib, {"name"}, "char(40)");
    add(testlib, {"ISMAIN"}, "char(1)");
    add(testlib, {"GRP"}, "char(8)");
    add(testlib, {"DCODE", "lcode"}, "char(10)");
    add(testlib, {"RATE"}, "float");
    add(testlib, {"ISPF"}, "char(1)");
    add(testlib, {"units"}, "char(15)");
    // These bounds are text columns, whereas the Age columns below are numbers.
    add(testlib, {"lbound",   "Ubound",   "lboundmC", "UboundmC", "lboundfC", "UboundfC",
                  "lboundmA", "UboundmA", "lboundfA", "UboundfA", "lboundmO", "UboundmO",
                  "lboundfO", "UboundfO", "lboundmE", "UboundmE", "lboundfE", "UboundfE",
                  "lboundmF", "UboundmF", "lboundfF", "UboundfF"},
        "varchar(15)");
    add(testlib, {"FORMULA"}, "varchar(255)");
    add(testlib, {"AgeC", "AgeA", "AgeO", "AgeE", "AgeF"}, "float");
    add(testlib, {"TestType", "LowVal", "HighVal"}, "varchar(30)");
    add(testlib, {"defval", "condition"}, "varchar(200)");
    // option1 to option5 are spelled out because numbered() would make ten of them.
    add(testlib,
        {"comments", "SearchParam", "option1", "option2", "option3", "option4", "option5",
         "remarks"},
        "varchar(40)");
    add(testlib, {"SNO", "rptime"}, "float");
    // name1 to name10 come in addition to the plain name column above and have a type of their
    // own.
    add(testlib, numbered("name"), "varchar(40)");
    add(testlib, numbered("int"), "memo");
    add(testlib, {"details", "precautions", "defineTab"}, "memo");
    add(testlib, {"NARRATION"}, "varchar(250)");

    QStringList patient;
    // Written by hand because add() ends each declaration in "null", and this column must not
    // allow Null.
    patient << QStringLiteral("code,code char(10) NOT NULL");
    add(patient, {"Name"}, "varchar(25)");
    add(patient, {"age", "Mons", "Days"}, "int");
    add(patient, {"Sex"}, "char(1)");
    add(patient, {"Addr1", "addr2", "addr3"}, "varchar(35)");
    add(patient, {"phone1", "mobile"}, "varchar(20)");
    add(patient, {"pre"}, "char(10)");
    add(patient, {"gname"}, "varchar(50)");
    add(patient, {"Panel"}, "char(8)");

    QStringList labm;
    // pcode has the type of tmpPATIENT's code, char(10). A change to one width should be made to
    // the other, and to tmpLabTest, which repeats labno and pcode.
    add(labm, {"labno", "pcode"}, "char(10)");
    add(labm, {"tdate"}, tdate);
    add(labm, {"REFCON"}, "char(8)");
    add(labm, {"SAMCOn", "concauth"}, "char(10)");
    add(labm, {"RAMT", "amt", "CONCA", "conCp", "Paid", "bal"}, "float");
    add(labm, {"RCTno", "PATNO", "mrdtype", "mrdNO", "dcode"}, "char(10)");
    add(labm, {"panel"}, "char(8)");
    add(labm, {"CASHVAL"}, "varchar(10)");
    add(labm, {"consname", "patname"}, "varchar(50)");
    add(labm, {"TestCodes", "TestNames"}, "varchar(250)");
    add(labm, {"imageno"}, "varchar(40)");
    add(labm, {"Performby"}, "varchar(10)");
    add(labm, {"repotimeval", "repotimeCap", "Sampledate", "Roomno"}, "varchar(30)");
    add(labm, {"concdescr"}, "varchar(250)");
    add(labm, {"PD"}, "char(1)");
    add(labm, {"refcon1", "refcon2"}, "char(8)");
    add(labm, {"homecoll"}, "char(1)");
    add(labm, {"consname1", "consname2"}, "varchar(50)");
    add(labm, {"collcent"}, "char(10)");

    QStringList labtest;
    add(labtest, {"labno", "pcode"}, "char(10)");
    // Both are char(8), the width of code in tmptestlib.
    add(labtest, {"bcode", "tcode"}, "char(8)");
    add(labtest, {"RATE"}, "float");
    add(labtest, {"tdate"}, tdate);
    add(labtest, {"tval", "COMMENTS", "Remarks"}, "memo");
    add(labtest, {"ISPERF", "ISCHK", "ISPRNT", "ISDLV"}, "char(1)");
    add(labtest, {"dcode", "DNo"}, "char(10)");

    return {{QStringLiteral("tmptestlib"), testlib},
            {QStringLiteral("tmpPATIENT"), patient},
            {QStringLiteral("tmpLabM"), labm},
            {QStringLiteral("tmpLabTest"), labtest}};
}

// The type is the caller's to give; it is not read from the export connection. Tables are handled
// one at a time in list order, so an exception at one leaves the later ones untouched.
void create_tbls(db::Connection& exportConnection, const QString& mainType) {
    for (const ExportTable& t : ExportTables(mainType))
        core::EnsureTable(t.fields, t.name, &exportConnection);
}

}  // namespace dbtools
