// Report template expressions and the template function library.
#include <gtest/gtest.h>

#include <QFile>

#include "app/core/AmountInWords.h"
#include "app/core/Formatting.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"
#include "app/printing/printclass.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using printing::DYNFUNC;
using printing::EvalReportExpression;

class ReportTemplate : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test goes on to use a
        // connection that did not open.
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        printing::InitPrinterControlCodes();
        lab.conn->execute(
            "create table tplrow (name varchar(40), amt decimal(12,2), code "
            "varchar(5))");
        // The name has spaces at both ends and is in lower case so that the trimming, padding and
        // upper-case cases have something to change.
        lab.conn->execute("insert into tplrow values (?, ?, ?)",
                          {QStringLiteral("  asha rao "), 1234.5, QStringLiteral("AB")});
        rows = lab.conn->query("select name, amt, code from tplrow");
    }
    void TearDown() override { lab.close(); }

    // The same fn goes into each call, so a variable stored by one eval can be read by the next.
    // gtest builds a new fixture for each test, so nothing carries over between tests.
    QString eval(const QString& text) { return EvalReportExpression(text, &rows, fn, nullptr); }

    testsupport::LabDatabase lab;
    testsupport::ScriptedPrompter prompts;
    db::Recordset rows;
    DYNFUNC fn;
};

TEST_F(ReportTemplate, ExpressionsTagsAndLiteralsGiveTheirText) {
    const QString name = QStringLiteral("  asha rao ");
    const QString padded = core::LeftJustify(base::Value(name), 20);
    const QString E(QChar(27));
    struct Case {
        const char* text;
        QString expected;
    };
    // Functions after the bars run from left to right, and the signs @ # $ % bring in further
    // arguments. A prefix before && uses up part of the width: 20 - 3 leaves 17, or 15 when the
    // quotes are printed too. Pad widths round a half to the even number, so 2.5 gives 2 and 3.5
    // gives 4. r_iif compares as text, where 10 comes before 9; r_iifn compares as numbers. A
    // token number past the end gives the last token, and division by zero gives empty text.
    const Case cases[] = {
        {"Total {[.AMT]}", "Total " + core::FormatAmount(base::Value(1234.5), core::DecimalForm)},
        {"{[.NAME]|r_trim|r_ucase}", "ASHA RAO"},
        {"{[.NAME]@'20'|r_padl}", padded},
        {"{Rs.&&[.NAME]@'20'|r_padl}", "Rs." + padded.left(17)},
        {"{'Rs.'&&[.NAME]@'20'|r_padl}", "'Rs.'" + padded.left(15)},
        {"~{x~}", "{x}"},
        {"a~b", "ab"},
        {"`EXSB`HEAD`EXEB`", E + "E" + "HEAD" + E + "F"},
        {"`sb`x`Eb`", E + "G" + "x" + E + "H"},
        {"`nosuch`x", "x"},
        {"{ab", "{ab"},
        {"{'a}b'}", "a}b"},
        {"{'a{b'}", "ab"},
        {"{[.CODE]}", "AB"},
        {"{'XYZ'@'5'|r_padl}", "XYZ  "},
        {"{'XYZ'@'2'|r_padl}", "XY"},
        {"{'XYZ'@'2'|r_padr}", "YZ"},
        {"{'XYZ'@'2.5'|r_padl}", "XY"},
        {"{'XYZ'@'3.5'|r_padl}", "XYZ "},
        {"{'XYZ'@'0'|r_padl}", ""},
        {"{'10'@'<'#'9'$'yes'%'no'|r_iif}", "yes"},
        {"{'10'@'<'#'9'$'yes'%'no'|r_iifn}", "no"},
        {"{'4'@'<='#'4'$'yes'%'no'|r_iif}", "yes"},
        {"{'4'@'<='#'4'$'yes'%'no'|r_iifn}", "yes"},
        {"{'1'@'<>'#'1'$'yes'%'no'|r_iif}", ""},
        {"{'  ab  '|r_len}", "2"},
        {"{'a,b,c'@'2'#','|r_strtok}", "b"},
        {"{'a,b,c'@'9'#','|r_strtok}", "c"},
        {"{'7'@'2'|r_mul}", "14"},
        {"{'7'@'0'|r_div}", ""},
        {"{'7'@'2'|r_div}", "3.5"},
        {"{'-2.5'|r_int}", "-3"},
        {"{''|r_mydateformat}", QString(11, ' ')},
        {"{'1'@'2'#'3'|r_add}", "6"},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(QString::fromLatin1(c.text)), c.expected) << c.text;
    QString cent;
    bool lakh = false;
    // The thousands comma does not stop the number being read: 1,234.50 gives the same words as
    // 1234.50.
    EXPECT_EQ(eval("{'1,234.50'|r_ntoa}"), core::AmountInWords(1234.50, cent, lakh, false));
}

TEST_F(ReportTemplate, VariablesIgnoreCaseAndCaretLiteralsReadThem) {
    // r_addvar prints nothing itself, so the 5 comes from r_getval alone. The next check finds the
    // variable again because fn outlives the call.
    EXPECT_EQ(eval("{'5'@'TOTAL'|r_addvar}{'total'|r_getval}"), "5");
    EXPECT_EQ(eval("[{'^Total^'}]"), "5");
    // An unknown variable reads as empty text, and the rest of the template still prints.
    EXPECT_EQ(eval("{'^missing'}x"), "x");

    printing::printclass p;
    // A printclass keeps its own variables, apart from fn. The count of one shows that reading the
    // name in another case added no second entry.
    p.changecollitem(QStringLiteral("PAGENO"), QStringLiteral("7"));
    EXPECT_EQ(p.calldynfunc(QStringLiteral("Page {'^pageno'}")), "Page 7");
    EXPECT_EQ(p.valcoll->count(), 1);
}

TEST_F(ReportTemplate, FieldValuesPrintAsTheyStand) {
    // The name is made of template syntax: a brace, a bar, a function name, a quote and a printer
    // code. It must come out unchanged, so a field's value is not evaluated again.
    lab.conn->execute("update tplrow set name = ?", {QStringLiteral("{x|r_query '`SB`")});
    // The rows from SetUp were read before the update, so the query is run again.
    rows = lab.conn->query("select name, amt, code from tplrow");
    EXPECT_EQ(eval("{[.NAME]}"), "{x|r_query '`SB`");
}

TEST_F(ReportTemplate, MissingFunctionIsReportedOncePerReport) {
    // The message is expected before the calls that raise it. Five calls on one printclass may ask
    // only once, though each still gives empty text.
    prompts.expectMessage(
        "Function not found Object doesn't support this property or method "
        "r_nosuch");
    printing::printclass p;
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(p.calldynfunc(QStringLiteral("{|r_nosuch}")), QString());
    EXPECT_EQ(prompts.asked().size(), 1u);
}

TEST_F(ReportTemplate, TemplateThatCannotBeEvaluatedPrintsAsWritten) {
    // A field reference where the printer has no row, a value shorter than its
    // prefix: the text stays on the paper rather than vanishing.
    printing::printclass p;
    EXPECT_EQ(p.calldynfunc(QStringLiteral("Name {[.NAME]}")), "Name {[.NAME]}");
    // AB has two characters and the prefix three, so 2 - 3 leaves no width to print the value in.
    EXPECT_EQ(eval("{Rs.&&[.CODE]}"), "{Rs.&&[.CODE]}");
}

TEST_F(ReportTemplate, QueryRunsOneSelectAndNothingElse) {
    // The SQL uses double quotes because a single quote would end the template literal. The raw
    // string lets them stand without escapes.
    EXPECT_EQ(eval(R"({'select code from tplrow where amt > 1000 and code = "AB"'|r_query})"),
              "AB");
    // A statement that is not a select gives empty text, and the x after it still prints.
    EXPECT_EQ(eval(R"({'update tplrow set code = "ZZ"'|r_query}x)"), "x");
    // A second statement after the semicolon stops the whole query: not even the leading select
    // gives its AB.
    EXPECT_EQ(eval("{'select code from tplrow; delete from tplrow'|r_query}x"), "x");
    // The table itself is checked too, since empty output alone would not prove that the update
    // and delete never ran.
    EXPECT_EQ(lab.text("select code from tplrow"), "AB");
    EXPECT_EQ(lab.rows("tplrow"), 1);
    // The refused statement is written to the error log with its text.
    EXPECT_TRUE(lab.folder.read("Error.txt").contains("Query is update tplrow"))
        << lab.folder.read("Error.txt").toStdString();
}

TEST_F(ReportTemplate, SettingsPrintButPasswordsNever) {
    lab.setSetting(QStringLiteral("syhead1"), QStringLiteral(" City Lab "));
    lab.setSetting(QStringLiteral("sysetpwd"), QStringLiteral("secret"));
    // The stored value is trimmed before it prints. A password code gives the same empty text as
    // an unknown code.
    EXPECT_EQ(eval("{'syhead1'|r_gettunval}"), "City Lab");
    EXPECT_EQ(eval("{'SYSETPWD'|r_gettunval}"), "");
    EXPECT_EQ(eval("{'nosuchcode'|r_gettunval}"), "");
}

TEST_F(ReportTemplate, VariableListingStaysInTheProgramFolder) {
    // The variable is put straight into fn, which eval then passes on. The listing goes to the
    // message and to key.txt, and nothing goes into the printed text.
    fn.addvarcoll(QStringLiteral("TOTAL"), QStringLiteral("50"));
    prompts.expectMessage(" Key [TOTAL] Value [50] \r\n");
    EXPECT_EQ(eval("{|r_showvars}"), "");
    EXPECT_TRUE(lab.folder.read("key.txt").startsWith(" Key [TOTAL] Value [50] \r\n"));
}

}  // namespace
