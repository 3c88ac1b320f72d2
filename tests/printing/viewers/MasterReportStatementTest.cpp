// The master report designer's statement: its order keys, its range as bound
// values of the field's kind, on both databases.
#include "../tabular/TabularFixture.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/ListIndexes.h"
#include "app/core/schema/PermanentTables.h"
#include "app/printing/viewers/frmdbformPrint.h"
#include "support/QueryPlans.h"

using namespace tabulartest;
using printing::BuildMasterReportStatement;
using printing::MasterReportChoice;
using printing::MasterReportField;

namespace {

// The last letter is the field's kind, which decides how a bound is read: S as text, D as a date,
// N as a number. The choices in the tests name their fields from this list.
const std::vector<MasterReportField> kFields{{"code", "Code", 10, "S"},
                                             {"name", "Name", 20, "S"},
                                             {"joined", "Joined", 10, "D"},
                                             {"fee", "Fee", 10, "N"}};
// It has neither a where nor an order by, so the builder can append its own clauses to the end.
const QString kQuery = QStringLiteral("Select code,name,joined,fee from rptmaster");

}  // namespace

TEST(MasterReportFields, PrintWidthsFollowTheDefinedSize) {
    struct Case {
        // The borders of the rule: sizes from 1 to 4 are raised to 5, those above 20 are cut to
        // 20, and 0, no defined size, gives 10.
        int lenc, width;
    } cases[] = {{0, 10}, {1, 5}, {4, 5}, {5, 5}, {20, 20}, {21, 20}, {250, 20}};
    for (const Case& c : cases) EXPECT_EQ(printing::MasterPrintSize(c.lenc), c.width) << c.lenc;
}

TEST(MasterReportStatement, OrderKeysTitlesAndRefusals) {
    // An empty choice leaves the query as it is and gives a second title of a single blank.
    MasterReportChoice c;
    auto s = BuildMasterReportStatement(kQuery, kFields, c, QStringLiteral("Doctors"));
    EXPECT_EQ(s.sql, kQuery);
    EXPECT_EQ(s.repohd, QStringLiteral(" Report on Doctors"));
    EXPECT_EQ(s.REPOHD2, QStringLiteral(" "));
    // The group field leads the order, since the rows of a group have to come together; the order
    // field sorts within it.
    c.groupField = QStringLiteral("name");
    c.orderField = QStringLiteral("code");
    s = BuildMasterReportStatement(kQuery, kFields, c, {});
    EXPECT_EQ(s.sql, kQuery + QStringLiteral(" order by name, code"));
    c = {};
    c.rangeField = QStringLiteral("name");
    c.rangeCaption = QStringLiteral("Name");
    // An upper bound alone gives one condition with one placeholder; the title shows the bound in
    // capitals though it was given as a small m.
    c.to = QStringLiteral("m");
    s = BuildMasterReportStatement(kQuery, kFields, c, {});
    EXPECT_EQ(s.sql, kQuery + QStringLiteral(" where name <= ?"));
    EXPECT_EQ(s.REPOHD2, QStringLiteral(" Name   Upto M"));
    // A bound without a field to apply it to is refused rather than ignored.
    c.rangeField.clear();
    EXPECT_THROW(BuildMasterReportStatement(kQuery, kFields, c, {}), base::Error);
    // Field names go into the SQL text and cannot be bound, so a name outside the field list
    // throws.
    c.rangeField = QStringLiteral("name; drop table x");
    EXPECT_THROW(BuildMasterReportStatement(kQuery, kFields, c, {}), base::Error);
    c = {};
    c.rangeField = QStringLiteral("fee");
    // The fee is of kind N, and a bound that is no number throws before any statement is made.
    c.from = QStringLiteral("ten");
    EXPECT_THROW(BuildMasterReportStatement(kQuery, kFields, c, {}), base::Error);
}

// Adds nothing to TabularTest; a suite of its own lets these tests be instantiated for both
// databases.
class MasterReportRange : public TabularTest {};

TEST_P(MasterReportRange, BoundsAreValuesOfTheirKindWhateverTheyHold) {
    conn->execute(QStringLiteral(
        "create table rptmaster (code varchar(10), name varchar(40), joined date, fee float)"));
    // A quote and a closing backslash would break a statement with the values written into its
    // text; bound values carry them unchanged.
    const char* names[] = {"Asha", "O'Brien", "Ravi\\", "Zoe"};
    // Row i gets code Ci, the date i + 1 March and the fee 100 * (i + 1), so C0 to C3 rise
    // together in all the ranges below.
    for (int i = 0; i < 4; ++i)
        conn->execute(
            QStringLiteral("insert into rptmaster values (?, ?, ?, ?)"),
            {QStringLiteral("C%1").arg(i), QLatin1String(names[i]),
             *base::DateTime::parse(QStringLiteral("0%1/Mar/2026").arg(i + 1)), 100.0 * (i + 1)});
    // Builds and runs the statement for a choice and gives the codes found, joined by commas.
    auto rows = [&](MasterReportChoice c) {
        const auto s = BuildMasterReportStatement(kQuery, kFields, c, {});
        db::Recordset rs = conn->query(s.sql, s.params);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << core::ToStr(rs.value(QStringLiteral("code")));
        return out.join(QLatin1Char(','));
    };
    MasterReportChoice c;
    c.rangeField = QStringLiteral("name");
    c.from = QStringLiteral("O'Brien");
    c.to = QStringLiteral("Ravi\\");
    EXPECT_EQ(rows(c), QStringLiteral("C1,C2"));
    c = {};
    c.rangeField = QStringLiteral("joined");
    c.from = QStringLiteral("02/Mar/2026");
    c.to = QStringLiteral("03/Mar/2026");
    EXPECT_EQ(rows(c), QStringLiteral("C1,C2"));
    c = {};
    c.rangeField = QStringLiteral("fee");
    c.from = QStringLiteral("250");
    // An open range upwards: of the fees 100 to 400, those from 250 on are 300 and 400.
    EXPECT_EQ(rows(c), QStringLiteral("C2,C3"));
}

// A name range of the patient master, the longest master, reads through the
// patient list's name index.
TEST_P(MasterReportRange, ANameRangeOfThePatientsGoesThroughTheirNameIndex) {
    // The table has to exist before its list indexes can be made.
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (t.name.compare(QLatin1String("PATIENT"), Qt::CaseInsensitive) == 0)
            core::EnsureTable(t.fields, t.name);
    core::EnsureListIndexes({QStringLiteral("PATIENT")});
    if (!conn->isLocalFile()) {
        // The server plans by its statistics: a list of patients first.
        conn->execute(QStringLiteral(
            "insert into patient (code, name, sex, age) select concat('H', lpad(seq, 7, '0')), "
            "concat('Patient ', seq), 'M', 40 from seq_1_to_5000"));
        conn->query(QStringLiteral("analyze table patient"));
    }
    const std::vector<MasterReportField> fields{{"code", "Code", 10, "S"},
                                                {"name", "Name", 40, "S"}};
    MasterReportChoice c;
    c.rangeField = QStringLiteral("name");
    c.rangeCaption = QStringLiteral("Name");
    // Compared as text, the range holds 10, 100 to 109, 1000 to 1099 and 11, or 112 of the 5000
    // patients, few enough for the index to be worth using.
    c.from = QStringLiteral("Patient 10");
    c.to = QStringLiteral("Patient 11");
    const auto s = BuildMasterReportStatement(QStringLiteral("Select code,name from patient"),
                                              fields, c, QStringLiteral("Patients"));
    const testsupport::PlanReading plan = testsupport::ReadPlan(*conn, s.sql, s.params);
    // An empty plan would have no full reads either, so the next check means something only once
    // steps were read.
    ASSERT_FALSE(plan.steps.isEmpty());
    EXPECT_TRUE(plan.fullReads.isEmpty())
        << s.sql.toStdString() << ": " << plan.steps.join(QStringLiteral(" / ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, MasterReportRange,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
