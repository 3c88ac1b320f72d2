/*
 * Checks that the program's three setting catalogues reach the systun table exactly as the
 * expected rows below spell them out. Each expected row is looked up by its code and compared
 * column by column, with allowance for captions cut to fit and for secrets kept as hashes. The
 * fixture tests run on a local database in a temporary folder, and the last test repeats the
 * definitions on a MariaDB server with fixed column widths. The define functions take no
 * arguments, so a test must create the tables and publish its connection in core::app() before
 * calling them. That connection and the settings cache are shared by the whole process, so each
 * test has to let go of them when it ends.
 */
#include <gtest/gtest.h>

#include <array>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "platform/crypto/PasswordHash.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// One expected row of systun. The tables below fill it by position, so the order of the fields
// matters: swapping two of them would still compile, because all five are plain text. Conversion
// to QString, and to a number for the group, happens only in expectStored.
struct CatalogueRow {
    // The key of the row. It must fit the 12 characters of the MariaDB column; SYCHKVERSION, for
    // one, uses all of them.
    const char* code;
    // Written out in full here, even where the stored text is shorter. Leading and trailing spaces
    // are part of the comparison, as in " Top margin".
    const char* caption;
    // The default in plain text. Spaces count here too: "CASH " and " 72" must come back with
    // theirs. For a secret setting with a non-blank default this is the text that the stored hash
    // must verify.
    const char* value;
    // A single character, compared with its case, so "c" and "C" are different types to these
    // tests.
    const char* type;
    // Compared twice, as a number with pos and as text with remarks.
    const char* group;
};

// The catalogues as the laboratory's documentation lists them.
const CatalogueRow generalRows[] = {
    {"sydbms", "Different Database Option ", "N", "N", "1"},
    {"syprntype", "Printer type", "1", "C", "8"},
    {"syhead1", "Company Name", "Corvantis Laboratory ", "C", "1"},
    {"syhead2", "Address Line1", ".", "C", "2"},
    {"syhead3", "Address Line2", " ", "C", "3"},
    {"syhead4", "Address Line3", " ", "C", "4"},
    {"syhead5", "CST,LST NO.", " ", "C", "4"},
    {"sybilltop", "BIlltop", "10", "N", "5"},
    {"syobilltop", "otherBILLTOP", "1200", "N", "5"},
    {"sybillleft", "BIll Left", "10", "N", "5"},
    {"sybillitems", "BIll Items", "10", "N", "5"},
    {"sybilllen", "BIll Length", "14440", "N", "5"},
    {"sybilltype", "Save BillType With Bill", "N", "N", "5"},
    {"syexpdays", "Item expiry Days", "0", "C", "5"},
    {"sypass", "Password", " ", "C", "9"},
    {"symanpass", "Manager Password", " ", "C", "9"},
    {"sydefftrep", "Default Font for Report", "Arial", "C", "9"},
    {"sydefftszrp", "Default Font Size for Report", "9", "C", "9"},
    {"syreprtchr", "Extra spaces in right align in reports", "1", "C", "9"},
    {"sygnopbalac", "Difference in opbal A/c", "DIFFOPBA", "N", "5"},
    {"sygncashac", "Default Cash A/c", "CASH ", "N", "5"},
    {"sygnbankac", "Default BANK A/c", "BANK ", "N", "5"},
    {"sygnsaleac", "Default Sale A/c", "SALE ", "N", "5"},
    {"sygncardac", "Default Credit Card A/c", "CREDIT CARD ", "N", "5"},
    {"sygnappac", "Default Approval A/c", "SELF ", "N", "5"},
    {"sygnpurchac", "Default Purchase A/c", "PURC ", "N", "5"},
    {"syrcpt", "Receipt Type", "S", "C", "5"},
    {"syrcpttop", "Receipt Top Margin", "2", "C", "5"},
    {"syrcptleft", "Receipt Left Margin", "1", "C", "5"},
    {"syrcptpg", "Receipt Page Length", "1", "C", "5"},
    {"sylettop", " Letter Top margin", "2", "N", "5"},
    {"syletleft", " Letter Left Margin", "4", "N", "6"},
    {"syletheader", " Letter Header Height", "4", "N", "7"},
    {"syletcenter", " Letter Center Height", "4", "N", "8"},
    {"syletdata", " Letter DataLoad Height", "4", "N", "8"},
    {"syletfooter", " Letter Footer Height", "4", "N", "9"},
    {"syconstop", "Consign.Bill Top margin", "2", "N", "5"},
    {"sylkallprev", "Lock All previous Entries", "N", "C", "5"},
    {"sylklstnody", "Lock All previous Entries upto last days", "-1", "C", "5"},
    {"syprogtype", "Program Type", " ", "C", "5"},
    {"SYLMCACODE", "Fill Second Account by default", "Y", "C", "1"},
    {"sylmclosing", "Ask for Ledger wise Closing Date", "N", "C", "10"},
    {"syqryrq", "Require Query Log File", "Y", "C", "1"},
    {"sydruglic", "Show Drug License No. in Ledger Account", "N", "C", "1"},
    {"sycrlimit", "Show Credit Limit in Ledger Account", "N", "C", "1"},
    {"syisection", "Show List of Sections in Item Master", "N", "C", "1"},
    {"SYSERVDATE", "Require DATE FROM SERVER", "N", "C", "0"},
    {"syRqpic", "Require Picture other than Default", "N", "C", "0"},
    {"sydefpic", "Default Picture Path", " ", "C", "0"},
    {"syrqddonly", "Require only DD for bank receipt", "N", "C", "0"},
    {"syconfirmpr", "Don't confirm before print", "N", "C", "0"},
    {"SYUTTPNO", "SHOW UTTPNo. in ledger acct.", "N", "C", "0"},
    {"SYVITINVOIC", "Heading for valid input tax invoice", "TAX INVOICE", "C", "0"},
    {"SYINVITINVO", "Heading for invalid input tax invoice", "RETAIL INVOICE/CASH MEMO/BILL", "C",
     "0"},
    {"syisnegstck", "Show negative stock also", "N", "C", "0"},
    {"sysrdclient", "Default client", " ", "C", "1"},
    {"sysrdsac", "Default Sale Return A/c", " ", "C", "1"},
    {"sysrdconsul", "Default consultant", " ", "C", "1"},
    {"sysrdroomno", "Default Room No.", " ", "C", "1"},
    {"sysrstaxcat", "Default Sales tax category", " ", "C", "1"},
    {"sysrcredita", "Default Sales Credit Acct.", " ", "C", "1"},
    {"SYSrBLANK", "Allow blank expiry date", "N", "C", "20"},
    {"SYPAYABLEAT", "Discount PAYABLE AT ", " ", "C", "20"},
    {"SYORDERBILL", "Sale Order/Purchase Order bill type ", "W", "C", "1"},
    {"syvatenable", "Vat Enabled", "Y", "C", "20"},
    {"shwcnname", "Show Consultant in perform By report", "Y", "C", "1"},
    {"shwtstnames", "Show Test Name in perform By report", "N", "C", "1"},
    {"reqsctitot", "Required Sample Collection Time In Test Turn Around Report", "N", "C", "1"},
    {"SYSRCBA", "Required Check By Before Approval", "N", "C", "1"},
    {"SYRADICC", "Remove Approval Details In Case Of Any Change", "N", "C", "1"},
    {"showapprep", "Show Only Approved Report in Web", "N", "C", "1"},
    {"reqhdipdr", "Hide IPD Reports In Web", "N", "C", "1"},
    {"txtrptld", "Show Report Of Last No of days", "0", "C", "1"},
    {"shwrptld", "Show Report of Last Days", "N", "C", "1"},
    {"sysetpwd", "Password for Settings", "TEMVOK", "C", "9"},
};
// The first three codes also stand in the general list, and sycurrcomm, sycurrsymb and sycurrcent
// also stand in the laboratory list. Only one row per code is stored, yet it is checked against
// both lists, so the repeated entries must stay identical in every field. Changing the default of
// sydefftrep here alone would make one of the two checks fail, whichever definition is stored.
const CatalogueRow printRows[] = {
    {"sydefftrep", "Default Font for Report", "Arial", "C", "9"},
    {"sydefftszrp", "Default Font Size for Report", "9", "C", "9"},
    {"syreprtchr", "Extra spaces in right align in reports", "1", "C", "9"},
    {"syrepltnum", "Left allign numerics", "N", "C", "9"},
    {"syrepltfnt", "Font of numeric in leftallign", "Courier New", "C", "9"},
    {"syrepltsz", "Size of numeric in left allign", "9", "C", "9"},
    {"sytop", " Top margin", "0", "N", "5"},
    {"syleft", " Left Margin", "1", "N", "6"},
    {"synolpp", " No of lines in Page", " 72", "N", "7"},
    {"synolnpd", " No of lines in Next Page Detail", " 72", "N", "7"},
    {"syinseprn", "Ask for printer Type indvidually", "N", "C", "9"},
    {"sygnrquser", "Require user/password to logon", "N", "C", "9"},
    {"sybakdir", "BAckup Directory", " ", "C", "20"},
    {"sypg12inch", "Enable Page Length to 12 inches", "N", "C", "0"},
    {"syrepwdlndo", "Report width in No of Character", "75", "C", "20"},
    {"syreprundat", "Require Run Date in Every Report", "N", "C", "20"},
    {"sylogdirec", "Log directory", " ", "C", "20"},
    {"syenablelog", "Enable Logs", "Y", "C", "20"},
    {"syFDate", "Date Format", "B", "C", "0"},
    {"sycurrcomm", "Comma Style in Lakhs", "Y", "C", "10"},
    {"sysweekoff", "Week Off", "Sunday", "C", "10"},
    {"sycurrsymb", "Enter Currency symbol to be used", "Rs.", "C", "10"},
    {"sycurrcent", "Enter Currency Cent symbol", "Paise", "C", "11"},
    {"sycurrsname", "Enter Currency Name to be used", "Rupees", "C", "10"},
    {"syhdcommxl", "Hide Commas in Excel Export", "N", "C", "10"},
    {"cncAthMnd", "Is Concession Authority Mandatory In deduction", "N", "C", "10"},
    {"sydylimit", "Apply day Limit", "N", "C", "10"},
    {"SysRndsvch", "Make Service Charge Round off", "N", "C", "10"},
    {"SysModVw", "For New View Of Rooms", "N", "C", "10"},
    {"SysTmBil", "For Time With Bill Date", "N", "C", "10"},
    {"sysRMvct", "For Room Vacant Date", "N", "C", "10"},
    {"syfontname", "Font Name", "Arial", "C", "8"},
    {"syfontsize", "Font Size", "10", "C", "19"},
    {"sysrqSur", "For Surgery Type", "Y", "C", "10"},
    {"updtPathfr", "Update Path for Software", " ", "C", "10"},
    {"syrmvdecam", "Hide Decimals from Printing", "N", "C", "10"},
    {"reqdisreff", "Req Disable Reffer By Field", "N", "C", "10"},
    {"reqhmcoll", "Require Home Collection in Total Collection report", "N", "C", "10"},
    {"reqzoneinbp", "Req Require Zone in balance payment", "N", "C", "10"},
    {"Shuptodate", "Show only Web Report After Date", "N", "C", "50"},
    {"uptodate", "Up to Date", "01/01/1900", "C", "50"},
    {"reqadhdr", "Require Additional Header", "N", "N", "5"},
    {"alwpsddbp", "Allow user To print Customized Bill", "N", "N", "5"},
    {"srcgsrgrytyp", "Search Surgery On Behallf of Type", "N", "N", "5"},
};
// The types of chktomailtx, txttomail and isRepTime are a small "c", and the stored type must
// match that exactly. Bringing them into line with the neighbouring rows would fail the test
// unless the program's definitions changed as well.
const CatalogueRow labRows[] = {
    {"LBLINKLAB", "LINKING WITH QV REQUIRED", "N", "C", "0"},
    {"LBMDTEST", "ALLOW MODIFYING TEST ", "N", "C", "0"},
    {"lbsupp", "Suppress investigation", "N", "C", "0"},
    {"LBCONACPER", "Connect Accept With Perform", "N", "C", "0"},
    {"LBCONACRCTD", "Connect Accept With Dos Reciept Printing", "N", "C", "0"},
    {"LBCONACRCTW", "Connect Accept With Windows Reciept Printing", "N", "C", "0"},
    {"lbrqmrdno", "Require MRD NO.", "N", "C", "0"},
    {"lbnotest", "No. Of Test in Patient History", "5", "N", "0"},
    {"Reqrepdate", "Require Rep date In Windows Receipt Format", "N", "N", "0"},
    {"LBRQCAT", "Require Category wise test in Accept Test", "N", "C", "0"},
    {"lbrctAC", "Require Auto-Receipt generation After Accepting Tests", "N", "C", "0"},
    {"lbConc", "Require Concession While Accepting Tests", "N", "C", "0"},
    {"lbdlabno", "Require Department wise Lab No.", "N", "C", "0"},
    {"lbdayno", "Require Lab No. On Day Basis", "N", "C", "0"},
    {"lbchlabno", "Allow Changing Lab No.", "Y", "C", "0"},
    {"lbendelbtn", "Allow Deleting Lab No.", "N", "C", "0"},
    {"lbrqsampleby", "Require Sample By in Accept Test", "Y", "C", "0"},
    {"LBSHOWBAL", "SHOW BALANCE WITH LAB NO.", "N", "C", "0"},
    {"lbcashval", "Show Cash Credit Value", "N", "C", "0"},
    {"lbrqpay", "Enable Payment Option", "N", "C", "0"},
    {"lbrqPARTpay", "Enable Part Payment Option", "N", "C", "0"},
    {"LBPNAMEENL", "Enlarge Patient name in dos print", "N", "C", "0"},
    {"lbprinttyp", "Printing Typ For Corvantis", "W", "C", "0"},
    {"lbcutaftconc", "Cut After Concession", "Y", "C", "0"},
    {"lbrqseltst", "Require Selective Test Printing", "N", "C", "0"},
    {"lbnmnxtline", "Req. Name In Next Line", "N", "C", "0"},
    {"Iscolcentr", "Req. CollCenter in Accept Test", "N", "C", "0"},
    {"lbHeadtype", "Report Header type", "1", "N", "0"},
    {"lbreptyp", "Require report from outside", "N", "C", "0"},
    {"lbwrrefby", "Wrap Ref By In Report", "N", "C", "0"},
    {"lbpreRefby", "Prefix Of Ref By", "Dr.", "C", "0"},
    {"lbdeford", "Default Order of Chkfld in Accept Test", "Name", "C", "0"},
    {"SYCHKVERSION", "Check Version Of Exe Before Starting", "N", "C", "0"},
    {"lbdno", "Require Department nos in collective Booking", "N", "C", "0"},
    {"LBopvemra", "Require Vemra Options", "N", "C", "0"},
    {"lbjmpref", "Jump from Name to Ref by", "N", "C", "0"},
    {"lbrqdwise", "Require Accept Test Dept Wise", "N", "C", "0"},
    {"lbrctnarr", "Require Narration in Receipt", "N", "C", "0"},
    {"lbshowrev", "Show Collection on Main", "Y", "C", "0"},
    {"lbADDNEWtst", "Allow New Accept Test", "Y", "C", "0"},
    {"lbroconctst", "Allow Round Off for Concession Amount", "N", "C", "0"},
    {"lbroconcamt", "Round Off Amount for Concession", "1", "N", "0"},
    {"lbreqpatno", "Required Patient No. in Accept Test", "Y", "C", "1"},
    {"lbreqsamrc", "Required Sample By Print in Lab Receipt", "N", "C", "1"},
    {"lbprefixdr", "Prefix Dr. before the Consultant's Name", "N", "C", "1"},
    {"lbreqrctno", "Required Receipt No. in Receipt", "Y", "C", "1"},
    {"lbreqlabno", "Required Lab No. in Receipt", "Y", "C", "1"},
    {"lbcrdtcomnt", "Text Printed For Credit Patients", "", "C", "0"},
    {"lbreqrcpanl", "Required Panel in Receipt", "N", "C", "1"},
    {"lbdepwisegp", "Required Department Wise Groups", "N", "C", "1"},
    {"syrevreplab", "InterChange Labno and Date in Print", "N", "C", "1"},
    {"syrqhdnmprf", "Require Head Names in Profile Printing", "Y", "C", "1"},
    {"sylmTordpr", "Order of Tests Printing in Profile in Order of Booking", "N", "C", "1"},
    {"sylmAllordT", "Order of Tests Printing Order of Booking", "N", "C", "1"},
    {"syreqpasset", "Require Password for Setting", "N", "C", "1"},
    {"syprordbook", "Order of Perform Tests as in Booking", "N", "C", "10"},
    {"syuseWord", "Use Word for Xray/Ultrasound etc", "N", "C", "10"},
    {"syfrmlhelp", "Address of the Help on Formulas", "", "C", "10"},
    {"lbcalcprog", "Calculator Program for F5 (full path)", "/usr/bin/gnome-calculator", "C", "10"},
    {"lbimgdir", "Folder of Result Images", "", "C", "10"},
    {"DptCounter", "Use Deaprtment Wise Lab Counter", "Y", "C", "10"},
    {"UseCounter", "Use Counter System", "N", "C", "10"},
    {"lbrcprnstyl", "Receipt Printing Style", "W", "C", "10"},
    {"lbreqbktime", "Time required in Booking", "N", "C", "10"},
    {"sybksreqlb", "Lab No required in Booking Slip", "Y", "C", "10"},
    {"sybkssepbs", "Separate Booking Slip for each Department in collective Booking Slip", "Y", "C",
     "10"},
    {"sybksreqamt", "Print Test amount in Booking Slip", "Y", "C", "10"},
    {"sybkshead", "Print Booking Slip Heading", "BOOKING SLIP", "C", "10"},
    {"lbdblclmbl", "Print double column bill", "N", "C", "10"},
    {"lbsiteupld", "Enter web site name", "localhost", "C", "10"},
    {"sycurrsymb", "Enter Currency symbol to be used", "Rs.", "C", "10"},
    {"sycurrcomm", "Comma Style in Lakhs", "Y", "C", "10"},
    {"sycurrcent", "Enter Currency Cent symbol", "Paise", "C", "11"},
    {"syasnation", "Ask Nationality in Accept Test", "N", "C", "12"},
    {"lbpatregion", "Ask for Patient Name in Regional font", "N", "C", "13"},
    {"sysrefcut", "For Booking with Sample Collection make Refer By Cut as Zero", "Y", "C", "14"},
    {"syspatdob", "Show Date of Birth in Accept Test", "N", "C", "11"},
    {"sysadvbtn", "Show Advance Information in Accept Test", "N", "C", "11"},
    {"theadapprove", "Require Approval Test Library Head Wise", "N", "C", "11"},
    {"reqappsig", "Required Approved By Signature", "N", "C", "11"},
    {"reqappas", "Print Approved By Signature As ", "Approved By", "C", "11"},
    {"apprepprit", "Allow To Print Report Without Apporovals", "Y", "C", "11"},
    {"syconsamt", "Show Concession in Accept Test", "Y", "C", "10"},
    {"sylbcntlbn", "Use Counter System for LabNos", "N", "C", "11"},
    {"sylbcntrct", "Use Counter System for Receipts", "N", "C", "11"},
    {"chnuserdat", "Allow to Change the Date in Accept Test", "N", "C", ""},
    {"compapprove", "Require Approval Based on Complete Report", "N", "C", "11"},
    {"reqaproval", "Require Approval in Reports", "N", "C", "11"},
    {"reqindi", "Require Individual Test Rates in Receipt", "N", "C", "11"},
    {"Reqrepbold", "Require Bold In Draft 4 Inch Report", "N", "N", "0"},
    {"reqtestcode", "Require Test Code in Receipt", "N", "C", "11"},
    {"reqdptno", "Require Department Code in Receipt", "N", "C", "11"},
    {"shwregnoas", "Require to Show Registration as", "N", "C", "11"},
    {"txtregno", "Show Registration as", "Regn No.", "C", "11"},
    {"reqbox", "Require Boundry in Receipt", "Y", "C", "11"},
    {"shwsdc", "Show Senstivity in Diffrent Column", "N", "C", "11"},
    {"shwmed", "Show Medicen As", "MEDICEN", "C", "11"},
    {"shwsens", "Show Senstivity As", "SENS", "C", "11"},
    {"shwhd1", "Show Header1 As", "", "C", "11"},
    {"shwhd2", "Show Header2 As", "", "C", "11"},
    {"shwfr", "Show Footer As", "", "C", "11"},
    {"gsfont", "GS Font Name", "Arial", "C", "11"},
    {"gssize", "GS Font Size", "9", "C", "11"},
    {"frfont", "Footer Row Font Name", "Arial", "C", "11"},
    {"frsize", "Footer Row Font Size", "9", "C", "11"},
    {"reqlogorcpt", "Required logo for Recipt", "N", "C", "11"},
    {"shwuh", "Show Upper Header As", "", "C", "11"},
    {"uhsz", "Upper Header Font Size", "10", "C", "11"},
    {"uhfont", "Upper Header Row Font Name", "Arial", "C", "11"},
    {"reqbill", "Print Bill as", "", "C", "11"},
    {"reqdp", "Require Duplicate caption in Receipt", "N", "C", "11"},
    {"lbdosdchd1", "Dos Print double column bill header1", "N", "C", "10"},
    {"lbdosdchd2", "Dos Print double column bill header2", "N", "C", "10"},
    {"lbdosdcft1", "Dos Print double column bill footer1", "N", "C", "10"},
    {"lbdosdcft2", "Dos Print double column bill footer2", "N", "C", "10"},
    {"reqpidr", "Require Patient ID in Receipt", "N", "C", "11"},
    {"shwvider", "Show vide instead of via in Receipt", "N", "C", "11"},
    {"srchemail", "Search patient with existing Email ID", "N", "C", "11"},
    {"chktomailtx", "Req Email Text From Setting", "N", "c", "1"},
    {"txttomail", "Text To Email From Setting", "N", "c", "1"},
    {"isRepTime", "Is Require Report Printing Time", "Y", "c", "1"},
    {"BSlipstyle", "BSlipstyle Booking slip Style", "Normal", "C", "20"},
    {"BSliptop", "BSliptop Top Margin Booking slip ", "0.1", "C", "10"},
    {"BSlipbtm", "BSlipbtm Bottum margin Booking slip ", "0.1", "C", "10"},
    {"BSliplft", "BSliplft Left Margin Booking slip ", "0.1", "C", "10"},
    {"BSliprgt", "BSliprgt Right Margin Booking slip ", "0.1", "C", "10"},
    {"BSliphdhgt", "BSliphdhgt Header Height Booking slip ", "1", "C", "10"},
    {"BSlipfthgt", "BSlipfthgt Footer Height Booking slip ", "1", "C", "10"},
    {"BSlipsfnts", "BSlipsfnts Font Size Booking slip ", "9", "C", "10"},
};

// Gives each test its own empty settings tables and makes them the program's database for the
// length of that test. GoogleTest builds a new fixture object per test, so rows changed or deleted
// by one test do not reach the next.
class Catalogues : public ::testing::Test {
protected:
    // The order matters: the tables are made before the connection is published, so nothing that
    // finds the database through core::app() can meet it without them.
    void SetUp() override {
        conn = folder.openLocalDatabase();
        coretest::createSettingsTables(*conn);
        // The fixture keeps its own reference in conn, so tests can query the same database
        // directly that the define functions write to.
        core::app().sharedConnection = conn;
    }
    // Runs after a failed assertion in the test body too, so the state of the process is put back
    // either way.
    void TearDown() override {
        // Drops the program's reference while the temporary folder still exists. Left in place, it
        // would keep the connection open past the fixture and hand it to whichever test runs next.
        core::app().sharedConnection.reset();
        // The cache belongs to the process and not to the fixture. Values read from this database
        // would otherwise still be there for a test that uses another one.
        core::SettingsCachePtr()->clear();
    }
    // Start-up order: laboratory catalogue, then general, then printing.
    void defineAll() {
        // The order decides who supplies a repeated code, since a row already present is kept. The
        // three currency settings therefore come from this call, the three report font and spacing
        // settings from the general one, and the printing call adds neither again.
        core::DefineLabSettings();
        core::DefineGeneralSettings();
        core::DefinePrintSettings();
    }
    // Reads the row by its code and compares all five columns with the expected entry. The result
    // columns are addressed by position, so the select list and the indexes 0 to 4 below must
    // change together.
    void expectStored(const CatalogueRow& r) {
        // Adds the code to the message of any failure in this call. Without it a failure inside
        // the loops over the lists would not tell which setting was wrong.
        SCOPED_TRACE(r.code);
        db::Recordset rs = conn->query(
            QStringLiteral("select descr, value, type, pos, remarks from systun where code = ?"),
            {QString::fromUtf8(r.code)});
        // Reading values needs a row. A fatal assertion leaves only this helper, not the calling
        // test, so a missing setting is reported once and the loop goes on to the next code.
        ASSERT_FALSE(rs.eof());
        // Captions longer than the column are cut to its 50 characters, as every row save cuts
        // texts.
        EXPECT_EQ(core::ToStr(rs.value(0)), QString::fromUtf8(r.caption).left(50));
        // Kept in a variable because both branches below use it, one of them also to print what
        // was stored when verification fails.
        const QString value = core::ToStr(rs.value(1));
        // A secret default is stored as a hash, so it cannot be compared as text. The trimmed
        // length keeps blank defaults out of this branch: a secret whose default is a single space
        // has nothing to hash and must be stored as that space.
        if (core::IsSecretSetting(QString::fromUtf8(r.code)) &&
            QString::fromUtf8(r.value).trimmed().size()) {
            // Verifies the listed default against the stored hash, which proves that the right
            // password was hashed without fixing the text of the hash itself.
            EXPECT_TRUE(crypto::verifyPassword(QString::fromUtf8(r.value), value))
                << value.toStdString();
        } else {
            EXPECT_EQ(value, QString::fromUtf8(r.value));
        }
        EXPECT_EQ(core::ToStr(rs.value(2)), QString::fromUtf8(r.type));
        // Both sides go through ToDbl because pos comes back from the database as a number while
        // the list holds text; a group of "10" must match a stored 10.
        EXPECT_EQ(core::ToDbl(rs.value(3)), core::ToDbl(QString::fromUtf8(r.group)));
        // Five-part definitions store their group in the remarks as well.
        EXPECT_EQ(core::ToStr(rs.value(4)), QString::fromUtf8(r.group));
    }

    // Declared before conn on purpose or not, the order counts: members are destroyed in reverse,
    // so the connection is released before the folder that holds its database goes away.
    testsupport::TempProgramFolder folder;
    // Shared with core::app() between SetUp and TearDown, and the last reference of the two to be
    // dropped.
    db::ConnectionPtr conn;
};

}  // namespace

// The row checks alone would miss a definition that the program has and the lists lack. The sizes
// and the final count close that gap, so adding a setting means changing its list, its size here
// and the totals in this file.
TEST_F(Catalogues, EveryDefinitionIsStoredExactlyAsListed) {
    // Counts definitions, not stored rows, so codes repeated between catalogues are still counted
    // in each.
    EXPECT_EQ(core::GeneralSettingDefinitions().size(), 75);
    EXPECT_EQ(core::PrintSettingDefinitions().size(), 44);
    EXPECT_EQ(core::LabSettingDefinitions().size(), 129);
    defineAll();
    for (const CatalogueRow& r : generalRows) expectStored(r);
    for (const CatalogueRow& r : printRows) expectStored(r);
    for (const CatalogueRow& r : labRows) expectStored(r);
    // Three printing rows repeat general ones, three repeat laboratory ones.
    db::Recordset n = conn->query(QStringLiteral("select count(*) from systun"));
    // 75 + 44 + 129 gives 248 definitions, and the six repeats leave 242 rows. A higher count
    // would mean that a repeated code was stored twice or that something else wrote to systun.
    EXPECT_EQ(core::ToDbl(n.value(0)), 75 + 44 + 129 - 6);
}

// Runs the definitions twice on one database, with a user's changes in between: one row edited,
// one removed.
TEST_F(Catalogues, ASecondStartInsertsNothingAndKeepsTheUsersValues) {
    defineAll();
    // The edit differs from the definition in both columns, whose default value is "Y" and whose
    // caption is another text. If the second run rewrote either column, the comparison below would
    // show it.
    conn->execute(QStringLiteral("update systun set value='N', descr='Mine' where code='syqryrq'"));
    // Removes a row to show that the second run looks at each code by itself and does not stop at
    // finding the table already filled.
    conn->execute(QStringLiteral("delete from systun where code='UseCounter'"));
    defineAll();
    db::Recordset rs =
        conn->query(QStringLiteral("select value, descr from systun where code='syqryrq'"));
    // Still the user's "N". The default "Y" here would mean that a restart undoes the laboratory's
    // own settings.
    EXPECT_EQ(core::ToStr(rs.value(0)), QStringLiteral("N"));
    EXPECT_EQ(core::ToStr(rs.value(1)), QStringLiteral("Mine"));
    // A deleted row comes back with its default.
    rs = conn->query(QStringLiteral("select value from systun where code='UseCounter'"));
    // Stops the test if the row did not come back, since there would be no value to read.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(core::ToStr(rs.value(0)), QStringLiteral("N"));
}

// Stands outside the fixture because it needs a server connection in place of the local file, so
// it sets and restores the shared state itself. It covers what declared widths and a primary key
// demand: captions must be cut before they are sent, and a repeated code must not be inserted
// again.
TEST(CataloguesOnMariaDb, StoreEveryRowWithinTheColumnWidths) {
    testsupport::MariaDbDatabase maria;
    // Placed before any shared state is changed, so a run that ends here for want of a server has
    // nothing to put back.
    REQUIRE_MARIADB(maria);
    db::ConnectionPtr c = maria.connection();
    // The widths are the point of this table. The caption of sybkssepbs has 68 characters for a
    // column of 50, which a server in strict mode refuses unless the program shortens it first.
    // The value column must also hold the hash of a secret default within its 100 characters.
    c->execute(QStringLiteral(
        "create table systun (code varchar(12) not null primary key, descr varchar(50), "
        "type varchar(1), pos integer, isUploaded integer, value varchar(100), remarks text)"));
    core::app().sharedConnection = c;
    // Tells the program which kind of database it is working on; it must be set before the define
    // functions run, together with the connection.
    core::app().databaseType = QStringLiteral("MYSQL");
    testsupport::ScriptedPrompter prompter;  // any message fails the test
    core::DefineLabSettings();
    core::DefineGeneralSettings();
    core::DefinePrintSettings();
    // Loads the stored rows into the cache, so it has to follow all three definitions for the
    // count below to be complete.
    core::LoadSettings();
    // The same 242 as in the local database. Fewer entries would mean that a row was not stored or
    // that two codes fell together in the cache.
    EXPECT_EQ(core::SettingsCachePtr()->count(), 75 + 44 + 129 - 6);
    // This setting has one of the captions that are too long for the column, so its value also
    // shows that the row went in despite the cut.
    EXPECT_EQ(core::GetSetting(QStringLiteral("sybkssepbs")), QStringLiteral("Y"));
    // The apostrophe would end a quoted SQL literal if the text were put into the statement
    // unescaped. Reading the same text back shows that saving handles it.
    core::SaveSetting(QStringLiteral("syhead1"), QStringLiteral("O'Brien Labs"));
    EXPECT_EQ(core::GetSetting(QStringLiteral("syhead1"), {}, nullptr, c.get()),
              QStringLiteral("O'Brien Labs"));
    // The password is given in small letters while the default is listed in capitals, so the check
    // must accept it whatever its case, and must do so against the stored form of the secret.
    EXPECT_TRUE(core::CheckSettingsPassword(QStringLiteral("temvok")));
    // There is no TearDown here, so the shared state is restored by hand. The checks above are all
    // non-fatal EXPECTs, so a failed one still lets the test reach these lines.
    core::app().sharedConnection.reset();
    // The fixture never sets the database type, so leaving "MYSQL" in place would make later tests
    // treat their local database as a server.
    core::app().databaseType = QStringLiteral("ACCESS");
    core::SettingsCachePtr()->clear();
}
