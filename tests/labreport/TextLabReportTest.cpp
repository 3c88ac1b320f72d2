// The text-mode lab report as its callers reach it: "Print Reports" with the
// printing type "Draft" and result entry's service, printed through the text page
// printer into its work file and compared byte for byte with golden files by cmp.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "LabReportFixture.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/TextLabReport.h"
#include "app/labreport/testsupto.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/results/ResultServices.h"
#include "app/shell/LabReportMenus.h"

using labreporttest::ReportDatabase;
using printing::printclass;
using testsupport::ScriptedPrompter;

namespace {

QString GoldenFolder() {
    return QStringLiteral(CORV_LABREPORT_GOLDEN);
}

std::string Shown(const QByteArray& bytes) {
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", u);
            out += hex;
            if (u == 10) out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

class TextLabReport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<ReportDatabase>(lab);
        testsupport::CreateDeclaredTables({QStringLiteral("DOSFORMAT")});
        lab.conn->execute(
            "insert into dosformat (doshead) values ('CITY PATHOLOGY LABORATORY\r\n"
            "12 Hill Road, Lakeside\r\n\r\nPhone 555 0100')");
        printing::InitPrinterControlCodes();
        lab.setSetting("lbprinttyp", "D");
        lab.setSetting("sypg12inch", "N");
        db->dept("LAB", "Dr. A. Rao\r\nPathologist");
        db->head("BIO", "BIOCHEMISTRY", 12);
        db->head("HAEM", "HAEMATOLOGY", 7);
        db->test("GLU", "Glucose Fasting", "BIO", 1, {}, "mg/dl", "70", "110");
        db->test("CREAT", "Creatinine", "BIO", 2, {}, "mg/dl", "0.6", "1.2");
        db->test("HB", "Haemoglobin", "HAEM", 1, {}, "g/dl", "13", "17");
        db->test("WIDAL", "Widal Test", "HAEM", 2, {}, {}, "1", "5");
        db->test("LONG", "Long Result", "HAEM", 3, {}, "U/l", "1", "5");
        db->patient("P1", "Ram Kumar", 25, "M");
        db->patient("P2", "Sita Devi", 40, "F");
        db->booking("LB-0000001", "P1", "Ram Kumar");
        db->result("LB-0000001", "GLU", 1, "145");
        db->result("LB-0000001", "CREAT", 2, "0.9");
        db->result("LB-0000001", "HB", 3, "15.2");
        db->result("LB-0000001", "WIDAL", 4, "Positive (++)");
        db->result("LB-0000001", "LONG", 5, "1234567890123");
        db->testColumn("LB-0000001", "HB", "comments", "approx {2 h} after food `x`");
        db->booking("LB-0000002", "P2");
        db->result("LB-0000002", "HB", 1, "9.1");
        lab.conn->execute("update labm set cancellab = 1 where labno = 'LB-0000002'");
        db->booking("LB-0000003", "P2");
        db->result("LB-0000003", "HB", 1, "14");
        printing::textPrintOptionsAsker() = [this] { return options; };
        shell::RegisterLabReportMenuActions();
    }
    void TearDown() override {
        printing::textPrintOptionsAsker() = keepAsker;
        db.reset();
        lab.close();
    }

    void expectGolden(const char* name) {
        const QString golden = GoldenFolder() + QLatin1Char('/') + QLatin1String(name);
        const QString made = printclass::workFile();
        if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == QLatin1String("1")) {
            QFile::remove(golden);
            QFile::copy(made, golden);
        }
        QProcess cmp;
        cmp.start(QStringLiteral("cmp"), {golden, made});
        ASSERT_TRUE(cmp.waitForFinished());
        QFile f(made);
        EXPECT_EQ(cmp.exitCode(), 0)
            << name << ": " << cmp.readAllStandardOutput().toStdString() << "\n"
            << (f.open(QIODevice::ReadOnly) ? Shown(f.readAll()) : std::string("<missing>"));
    }
    QString printed(const QString& labno) {
        return lab.text("select min(isprnt) from labtest where labno = ?", {labno});
    }
    void printThroughScreen(const QString& from, const QString& to) {
        labreport::testsupto s;
        s.show();
        s.findChild<QLineEdit*>("Text1")->setText(from);
        s.findChild<QLineEdit*>("Text2")->setText(to);
        s.findChild<QPushButton*>("Command1")->click();
    }

    ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
    // Straight into the work file of the program folder.
    std::optional<printing::TextPrintOptions> options =
        printing::TextPrintOptions{QStringLiteral("report.txt")};
    printing::TextPrintOptionsAsker keepAsker = printing::textPrintOptionsAsker();
};

TEST_F(TextLabReport, ARangeFromPrintReportsIsTheGoldenFileAndSkipsTheCancelledLabNumber) {
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    printThroughScreen("LB-0000001", "lb-0000003");
    EXPECT_FALSE(prompts.pending());
    expectGolden("range.txt");
    EXPECT_EQ(printed("LB-0000001"), "Y");
    EXPECT_EQ(printed("LB-0000003"), "Y");
    EXPECT_EQ(printed("LB-0000002"), "N");
}

TEST_F(TextLabReport, ALabNumberPrintedInARangeGivesTheLinesItGivesAlone) {
    // Only the third: its page begins with its own header and signatory.
    results::resultServices().printTextLabReport(false, "LB-0000003", "LB-0000003", {}, {}, false);
    QFile alone(printclass::workFile());
    ASSERT_TRUE(alone.open(QIODevice::ReadOnly));
    const QByteArray aloneBytes = alone.readAll();
    alone.close();
    prompts.allowAnyMessage();
    results::resultServices().printTextLabReport(false, "LB-0000001", "LB-0000003", {}, {}, false);
    QFile range(printclass::workFile());
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    const QByteArray rangeBytes = range.readAll();
    const qsizetype ff = rangeBytes.lastIndexOf("\f\r\n");
    ASSERT_GT(ff, 0);
    // The range's last lab number: everything after its page's form feed.
    EXPECT_EQ(Shown(rangeBytes.mid(ff + 3)), Shown(aloneBytes));
}

TEST_F(TextLabReport, BlankEndsAndNoMatchingLabNumbersPrintNothing) {
    prompts.expectMessage("SOME FIELDS ARE BLANK");
    results::resultServices().printTextLabReport(false, "LB-0000001", " ", {}, {}, false);
    EXPECT_FALSE(prompts.pending());
    prompts.expectMessage("SOME FIELDS ARE BLANK");
    labreport::labReportServices().printTextLabReport(false, "", "LB-0000003", {"M1"});
    EXPECT_FALSE(prompts.pending());
    QFile::remove(printclass::workFile());
    // Only a cancelled lab number, or none: no output and no other message.
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    labreport::PrintTextLabReport(false, "LB-0000002", "LB-0000002", {}, {}, false);
    labreport::PrintTextLabReport(false, "LB-0000009", "LB-0000010", {}, {}, false);
    EXPECT_FALSE(prompts.pending());
    EXPECT_FALSE(QFile::exists(printclass::workFile()));
}

TEST_F(TextLabReport, PatientListsAndSelectionsReachSqlAsBoundValues) {
    lab.conn->execute("update labm set patno = 'M2' where pcode = 'P2'");
    prompts.expectMessage("This (LB-0000002) Lab no has been canceled, so it can't be Print ");
    labreport::labReportServices().printTextLabReport(false, "x", "x", {"M2", "x' or '1'='1"});
    EXPECT_EQ(printed("LB-0000003"), "Y");
    EXPECT_EQ(printed("LB-0000001"), "N");
    // A code holding a quote selects nothing and breaks nothing.
    results::resultServices().printTextLabReport(false, "LB-0000001", "LB-0000001", {},
                                                 {"GLU') or ('1'='1"}, true);
    QFile f(printclass::workFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Glucose"));
}

TEST_F(TextLabReport, APreviewOrAnAbandonedPrintMarksNothing) {
    options.reset();
    labreport::PrintTextLabReport(false, "LB-0000001", "LB-0000001", {}, {}, false);
    EXPECT_EQ(printed("LB-0000001"), "N");
    EXPECT_EQ(labreport::FirstTestCodeInList("LB-0000001"), "CREAT");
}

TEST_F(TextLabReport, TheMarkIsThePatientsOwnRange) {
    struct Case {
        const char* value;
        const char* lower;
        const char* upper;
        bool abnormal;
    } cases[] = {{"145", "70", "110", true},
                 {"12", "10", "12", false},
                 {"12.5", "10", "12", true},
                 {"Positive", "1", "5", false},
                 {"5", "0", "0", false}};
    for (const Case& c : cases) {
        lab.conn->execute("update testlib set lbound = ?, ubound = ? where code = 'GLU'",
                          {QString(c.lower), QString(c.upper)});
        lab.conn->execute("update labtest set tval = ? where tcode = 'GLU'", {QString(c.value)});
        const auto rows = labreport::TextReportRows("LB-0000001", {"GLU"}, true);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].abnormal, c.abnormal) << c.value;
    }
}

}  // namespace
