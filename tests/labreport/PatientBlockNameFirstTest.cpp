/*
 * Checks the patient block of header type 2: which caption and value pairs it places, in what
 * order, where and in which style. The fixture enters one full booking, and a test switches pairs
 * on or off, changes some columns and calls block(), which builds a fresh report. The results are
 * read from section 4 of the page header, where objects count from 1 and run caption, value,
 * caption, value, with the border last when it is on. One test also reads positions back from the
 * printed PDF. The suite runs on a local file and on MariaDB.
 */
#include <gtest/gtest.h>

#include "PatientBlockFixture.h"
#include "app/core/Statements.h"
#include "app/labreport/NameFirstBlock.h"
#include "app/labreport/PatientBlocks.h"
#include "platform/base/Error.h"

using namespace labreport;
using labreporttest::ReportDatabase;
using labreporttest::SetReportSetting;

namespace {

// Every pair of the block switched on.
const char* const kAllOn[][2] = {
    {"lbrqname", "Y"},   {"lbrqage", "Y"},   {"lbrqsex", "Y"},    {"lbrqdob", "Y"},
    {"lbrqreffby", "Y"}, {"lbrqdate", "Y"},  {"lbrqqvpat", "Y"},  {"lbrqdptsno", "Y"},
    {"lbrqregno", "Y"},  {"lbrqfname", "Y"}, {"lbrqnation", "Y"}, {"lbrqtelno", "Y"},
    {"lbrqpatno", "Y"},  {"lbrqrctno", "Y"}, {"lbrqsamtyp", "Y"}, {"lbrqBloSor", "Y"},
    {"lbrqpdate", "Y"},  {"LBrqpanel", "Y"}, {"lbrqpfl", "Y"},    {"IsprSampby", "Y"},
};

class NameFirstBlock : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        testsupport::LabDatabaseTest::SetUp();
        // Leaving the base SetUp early does not leave this one, so without the check the lines
        // below would run with no connection.
        if (!lab.conn) return;
        db = std::make_unique<ReportDatabase>(lab);
        // RichBooking() inserts into these two tables, so they have to exist first.
        testsupport::CreateDeclaredTables({"LAB_Sample_type", "LAB_Blood_Source"});
        labreporttest::RichBooking(*db);
    }
    void TearDown() override {
        db.reset();
        testsupport::LabDatabaseTest::TearDown();
    }
    void allOn() {
        for (const auto& kv : kAllOn) SetReportSetting(kv[0], kv[1]);
        // These switches are general settings, stored apart from the report settings in kAllOn.
        for (const char* general :
             {"syspatdob", "Iscolcentr", "LBRQMRDNO", "lbcashval", "LBSHOWBAL"})
            lab.setSetting(general, "Y");
        lab.setSetting("lbpreRefby", "Dr.");
        lab.setSetting("isRepTime", "N");
    }
    void allOff() {
        for (const auto& kv : kAllOn) SetReportSetting(kv[0], "N");
        // Image number, performer, report time, sample date and room have no entry in kAllOn, so
        // they are kept out by emptying their columns.
        db->conn().execute(
            "update labm set imageno = null, performby = null, repotimeval = null, sampledate = "
            "null, "
            "roomno = null");
    }
    // Can be called again within a test after settings change: the one test it books is added the
    // first time and found there afterwards. The department number of the first call therefore
    // stays on that result.
    std::unique_ptr<LabReport> block(LabReportRequest req = {}) {
        return labreporttest::ReportWithBlock(*db, 2, req);
    }
    // "caption=value" of each placed pair, in cell order.
    static QStringList pairs(LabReport& r) {
        const report::Section& s = r.labReport().pageHeader().section(4);
        QStringList all;
        // Steps over two objects at a time and stops when no partner is left, which keeps the
        // border out: 27 pairs and the border are 55 objects, and the last step is 53 with 54.
        for (int i = 1; i + 1 <= s.objectCount(); i += 2)
            if (s.object(i).kind() == report::ObjectKind::Text)
                all << s.object(i).text() + "=" + s.object(i + 1).text();
        return all;
    }
    // Finds the first object with exactly this text, caption or value. The reference points into
    // the report, so the report must outlive it. A missing text fails the test and falls back to
    // the first object, as a reference has to be returned.
    static const report::ReportObject& value(LabReport& r, const QString& text) {
        const report::Section& s = r.labReport().pageHeader().section(4);
        for (const auto& o : s.objects())
            if (o->text() == text) return *o;
        ADD_FAILURE() << text.toStdString() << " not placed";
        return s.object(1);
    }
    std::unique_ptr<ReportDatabase> db;
};

TEST_P(NameFirstBlock, TheTwentySevenPairsNameFirst) {
    allOn();
    db->conn().execute("update labm set patno = 'H-9'");  // a hospital patient...
    // The hospital database is a local file on both backends. Its panel is PN2 while the booking
    // has PN1, so the expected "Star Health" shows which of the two is printed.
    db::ConnectionPtr hospital = lab.folder.openLocalDatabase("Hospital.mdb");
    hospital->execute(
        "create table patient (code varchar(20), pre varchar(9), name varchar(50), age float, "
        "sex varchar(9), dob datetime, gname varchar(50), nation varchar(20), phone1 varchar(20), "
        "panel varchar(8))");
    hospital->execute(
        "create table consmast (code varchar(20), name varchar(50), pre varchar(10))");
    hospital->execute(
        "insert into patient values ('P1', 'Mr.', 'Ram Kumar', 35, 'M', '1990-05-04', 'Shyam "
        "Kumar', 'Indian', "
        "'0471-220', 'PN2')");
    hospital->execute("insert into consmast values ('D1', 'Mehta', 'Dr.')");
    // The link is application-wide state, so it is cleared once the report is built and has to be
    // set again for the styled report further down.
    core::app().hospitalConnection = hospital;  // ...read on the hospital link
    // The open debit of 450 is what stands in brackets after the lab number.
    db->conn().execute(
        "insert into accounts (refno, acode, tc, drcr, amt) values ('LB1', 'PCA', 'LR', 'D', 450)");
    // Two profiles, each with one booked result under it. Liver is booked first and has the lower
    // number, yet Kidney is expected first, so neither of these decides the order.
    db->test("LFT", "Liver Function", "HAEM", 9);
    db->test("KFT", "Kidney Function", "HAEM", 10);
    db->conn().execute("update testlib set ispf = 'Y' where code in ('LFT', 'KFT')");
    db->result("LB1", "SGOT", 2, "30", true, "LAB", "LFT");
    db->result("LB1", "UREA", 3, "30", true, "LAB", "KFT");
    LabReportRequest req;
    // Prints as the department serial number, and the booked haemoglobin test is entered under it,
    // so the request finds a test.
    req.DNO = "12";
    auto r = block(req);
    core::app().hospitalConnection.reset();
    const QString today = core::ServerNow(&db->conn()).format("dd/mm/yyyy");
    EXPECT_EQ(pairs(*r), QStringList({"Name=Mr. Ram Kumar",
                                      "Age / Sex=35Yrs   / M",
                                      "DateOfBirth=04/May/1990",
                                      "Reffered By=Dr. Mehta",  // the hospital's own "Dr." once
                                      "Date=17/Dec/2026",
                                      "Regn. No.=H-9",
                                      "Dept. Sno.=12",
                                      "LAB No.=LB1(450)",
                                      "Sample By=Nurse Mary",
                                      "Collect.Center=CC1",
                                      "Father's/Husband's Name=Shyam Kumar",
                                      "Nationality=Indian",
                                      "Tel. No.=0471-220",
                                      "IP=M-77",
                                      "Patient No.=P1",
                                      "Rect. No.=R0000009",
                                      "Type Of Sample=Serum",
                                      "Blood Source=Venous",
                                      "Show Printed Date=" + today,
                                      "PANEL=Star Health",  // the booking's panel
                                      "Status=CASH",
                                      "Image No.=IMG-4",
                                      "Perf. By=Iyer",
                                      "Report At=5 PM",
                                      "Sample Coll Date=16/12/2026",
                                      "Room No.=204",
                                      "Profile=Kidney Function,Liver Function"}));

    // Two pairs to a row: captions in columns 1 and 3, values in 2 and 4.
    const report::Section& s = r->labReport().pageHeader().section(4);
    // Example for i = 6, the third object of the second row: left 6000, top 50 + 350 * 1 = 400.
    const int lefts[] = {100, 1700, 6000, 7200};
    for (int i = 0; i < s.objectCount() - 1; ++i) {  // the last object is the border
        const report::ReportObject& o = s.object(i + 1);
        EXPECT_EQ(o.left(), lefts[i % 4]) << i;
        EXPECT_EQ(o.height(), 350);
        // Rows 350 twips apart from 50; a row holding a wrapped text ("Collect.Center"
        // in its 1200 twips) moves the rows after it down instead of being covered.
        if (i < 12) {
            EXPECT_EQ(o.top(), 50 + 350 * (i / 4)) << i;
        } else if (i % 4 == 0) {
            // object() counts from 1, so object(i - 3) is four places before o: the first object
            // of the row above. The distance may exceed 350 when that row has grown.
            EXPECT_GE(o.top(), s.object(i - 3).top() + 350) << i;
        }
    }

    // Read back from the page: rows 50, 400 and 750 twips into the patient-block
    // section. The header's sections above it print blank here and are dropped, so
    // the block starts at the top margin (1 inch).
    const QString path = lab.folder.file("namefirst.pdf");
    ASSERT_TRUE(report::exportPdf(r->labReport(), path).done());
    const auto words = testsupport::pdfWords(path);
    const auto at = [&](const char* text) { return testsupport::expectWord(words, text, 1); };
    using labreporttest::PointsFromMargin;
    // A point is 20 twips, so with the 1440 twips of margin the caption starts at (1440 + 100) /
    // 20 = 77 points.
    EXPECT_NEAR(at("Name").xMin, PointsFromMargin(100), 0.6);
    EXPECT_NEAR(at("Mr.").xMin, PointsFromMargin(1700), 0.6);
    EXPECT_NEAR(at("Age").xMin, PointsFromMargin(6000), 0.6);
    EXPECT_NEAR(at("35Yrs").xMin, PointsFromMargin(7200), 0.6);
    EXPECT_NEAR(at("Name").yMin, (1440 + 50) / 20.0, 1);
    // One row down is 350 / 20 = 17.5 points; "Regn." stands in the third row, twice as far.
    EXPECT_NEAR(at("DateOfBirth").yMin - at("Name").yMin, 17.5, 0.3);
    EXPECT_NEAR(at("Regn.").yMin - at("Name").yMin, 35, 0.3);
    EXPECT_NEAR(at("Regn.").xMin, PointsFromMargin(6000), 0.6);
    EXPECT_NEAR(at("H-9").xMin, PointsFromMargin(7200), 0.6);

    // The nine value styles.
    SetReportSetting("lbfntpname", "Liberation Serif");
    SetReportSetting("lbszepname", "14");
    SetReportSetting("lbclpname", "255");
    SetReportSetting("lbfntrb", "DejaVu Sans");
    SetReportSetting("lbszerb", "4.6");
    SetReportSetting("lbclRB", "32768");
    SetReportSetting("lbrqblhdr", "Y");
    SetReportSetting("lbszehd", "");
    lab.setSetting("lbwrrefby", "Y");
    // The patient is read anew for this report, so it needs the hospital link again.
    core::app().hospitalConnection = hospital;
    auto styled = block(req);
    core::app().hospitalConnection.reset();
    struct Style {
        const char* text;
        const char* font;
        double size;
        bool bold;
        qint64 colour;
        bool grows;
    };
    const Style styles[] = {
        {"Mr. Ram Kumar", "Liberation Serif", 14, true, 255, true},  // N (lbnamebold's factory "Y")
        {"35Yrs   / M", "Arial", 9, false, 0, true},                 // H: a blank size prints at 9
        {"12", "Arial", 9, true, 0, true},                           // HB
        {"17/Dec/2026", "Arial", 9, false, 0, true},                 // HL
        {"Venous", "Arial", 9, true, 0, true},                       // HBL
        {"H-9", "DejaVu Sans", 9, false, 32768, true},        // RS: whole size, below 6 prints at 9
        {"Nurse Mary", "DejaVu Sans", 9, true, 32768, true},  // RB
        {"Dr. Mehta", "DejaVu Sans", 9, false, 32768, true},  // RG, growing with lbwrrefby
        {"Name", "Arial", 9, true, 0, true},                  // every caption as HB
    };
    for (const Style& st : styles) {
        // Each text belongs to a pair that uses the style under test, so the text alone picks the
        // object. The size is compared as it prints, not as it is stored.
        const report::ReportObject& o = value(*styled, st.text);
        EXPECT_EQ(o.font().name, st.font) << st.text;
        EXPECT_EQ(report::effectiveFontSize(o.font().size), st.size) << st.text;
        EXPECT_EQ(o.font().bold, st.bold) << st.text;
        EXPECT_EQ(report::rgbNumberOf(o.textColour()), st.colour) << st.text;
        EXPECT_EQ(o.canGrow(), st.grows) << st.text;
    }
    EXPECT_EQ(value(*styled, "17/Dec/2026").alignment(), report::Alignment::Left);
}

TEST_P(NameFirstBlock, NothingSwitchedOnPlacesNothingButTheFinish) {
    // The border has a switch of its own that allOff() leaves alone, so it remains until lbrqbrd
    // is "N".
    allOff();
    auto r = block();
    report::Area& ph = r->labReport().pageHeader();
    ASSERT_EQ(ph.section(4).objectCount(), 1);  // the border alone
    EXPECT_EQ(ph.section(4).object(1).kind(), report::ObjectKind::Box);
    for (int s = 1; s <= ph.count(); ++s) EXPECT_TRUE(ph.section(s).suppressIfBlank()) << s;
    SetReportSetting("lbrqbrd", "N");
    // The report is a temporary that lives to the end of this statement, long enough to count its
    // objects.
    EXPECT_EQ(block()->labReport().pageHeader().section(4).objectCount(), 0);
}

TEST_P(NameFirstBlock, AgeAndSexFollowTheNamesSwitch) {
    allOff();
    SetReportSetting("lbrqbrd", "N");
    SetReportSetting("lbrqname", "Y");
    struct Case {
        const char *age, *sex;
        double years;
        const char* sexValue;
        const char* pair;
    };
    // An age of 0 drops the age but leaves two spaces before the sex, whereas switching the age
    // off leaves none. With both off the pair is an empty caption and an empty value, which
    // pairs() shows as "=".
    const Case cases[] = {
        {"Y", "Y", 34, "M", "Age / Sex=34Yrs   / M"},
        {"Y", "Y", 0, "M", "Sex=  M"},
        {"N", "Y", 34, "M", "Sex=M"},
        {"Y", "N", 34, "M", "Age=34Yrs  "},
        {"N", "N", 34, "M", "="},  // the pair still takes its two cells
    };
    // The booking still carries "Ram Kumar" as patname, so an empty name here also shows that the
    // block takes the name from the patient.
    db->conn().execute("update patient set pre = '', name = ''");
    for (const Case& c : cases) {
        SetReportSetting("lbrqage", c.age);
        SetReportSetting("lbrqsex", c.sex);
        db->conn().execute("update patient set age = ?, sex = ?", {c.years, QString(c.sexValue)});
        auto r = block();
        // An empty name takes no cells: age and sex is the first pair.
        EXPECT_EQ(pairs(*r), QStringList({c.pair})) << c.age << c.sex << c.years;
        EXPECT_EQ(r->labReport().pageHeader().section(4).object(1).left(), 100);
        EXPECT_EQ(r->labReport().pageHeader().section(4).object(1).top(), 50);
    }
    // Age and sex are both "N" after the last case, which gave "=" while the name was on. An empty
    // list now means that the two cells are gone as well.
    SetReportSetting("lbrqname", "y");
    EXPECT_EQ(pairs(*block()), QStringList());  // no name, no age and sex
}

TEST_P(NameFirstBlock, EmptyAndFreeBookingsLeaveTheirPairsOut) {
    allOn();
    // The spaces around "free" test the trimming, and the booking keeps its panel, so PANEL is
    // missing because the booking is free. No department number is requested, which leaves out
    // Dept. Sno.
    db->conn().execute(
        "update labm set tdate = null, cashval = ' free ', refcon = 'D404', consname = '', "
        "sampletype = '', "
        "bloodsource = null");
    db->conn().execute("update patient set dob = null");
    const QStringList p = pairs(*block());
    // The leading bar and the equals sign make the whole caption match: "|Date=" finds neither
    // "DateOfBirth=" nor "Show Printed Date=".
    for (const char* gone :
         {"DateOfBirth", "Date", "PANEL", "Type Of Sample", "Blood Source", "Dept. Sno."})
        EXPECT_FALSE(p.join("|").contains(QString("|") + gone + "=")) << gone;
    EXPECT_TRUE(p.contains("Status=free"));
    EXPECT_TRUE(p.contains("Reffered By=Dr. D404"));  // a code no consultant has
    // Day 0 of the serial dates used by Access, which an empty date would show if it were printed
    // as a number.
    EXPECT_FALSE(p.join("|").contains("30/Dec/1899"));
}

TEST_P(NameFirstBlock, AGrowingReferrerPushesTheRowsAfterItDown) {
    // The four switches below give two rows: referrer and lab number, then father's name and
    // nationality. The long name sits in the first row, so the second shows whether it was pushed
    // down.
    allOff();
    SetReportSetting("lbrqbrd", "N");
    SetReportSetting("lbrqreffby", "Y");
    SetReportSetting("lbrqregno", "Y");
    SetReportSetting("lbrqfname", "Y");
    SetReportSetting("lbrqnation", "Y");
    lab.setSetting("lbpreRefby", "Dr.");
    db->conn().execute(
        "update consmast set name = 'Venkataraman Subramaniam Krishnamurthy Iyengar' where code = "
        "'D1'");
    const auto topOf = [&](LabReport& r, const QString& text) { return value(r, text).top(); };
    auto cut = block();
    EXPECT_EQ(topOf(*cut, "Nationality"), 400);  // one line: the next row as always
    EXPECT_FALSE(value(*cut, "Dr. Venkataraman Subramaniam Krishnamurthy Iyengar").canGrow());
    lab.setSetting("lbwrrefby", "Y");
    auto grown = block();
    const report::ReportObject& name =
        value(*grown, "Dr. Venkataraman Subramaniam Krishnamurthy Iyengar");
    EXPECT_TRUE(name.canGrow());
    EXPECT_GT(name.grownHeight(), 350);
    // The pair beside it stays on its row; the next row starts below the grown name.
    EXPECT_EQ(topOf(*grown, "LAB No."), 50);
    // The next row starts where the tallest text of the row above ends: a name grown to 600 twips
    // would put it at 650.
    EXPECT_EQ(topOf(*grown, "Nationality"), 50 + name.grownHeight());
}

TEST_P(NameFirstBlock, AReportWhosePatientCannotBeReadStops) {
    allOn();
    // The report is made here and not through block(), because it has to survive the exception for
    // its header to be examined. Booking the test is then up to this test too.
    labreporttest::BookOneTest(*db);
    db->conn().execute("update labm set patno = 'H-9'");  // the hospital link is not connected
    LabReportRequest req;
    req.labno = "LB1";
    LabReport r(req);
    EXPECT_THROW(labreporttest::BuildWithBlock(*db, r, 2), base::Error);
    // The error comes before anything is placed, so no half-filled block is left behind.
    EXPECT_EQ(r.labReport().pageHeader().section(4).objectCount(), 0);
}

// Covers all parameterised tests of the suite, including the one that follows.
INSTANTIATE_TEST_SUITE_P(Backends, NameFirstBlock,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST_P(NameFirstBlock, EachSwitchIsReadWithTheTestOfItsPair) {
    // The expected lists follow this order. " Y" separates trimming from an exact comparison, "y"
    // shows whether case matters, and "Yes" and "TRUE" are accepted by ReadsTrue alone.
    const char* values[] = {"Y", "y", " Y", "Yes", "TRUE", "0"};
    const std::map<SwitchTest, std::vector<bool>> expected{
        {SwitchTest::EqualsY, {true, false, false, false, false, false}},
        {SwitchTest::TrimmedY, {true, true, true, false, false, false}},
        {SwitchTest::ReadsTrue, {true, true, true, true, true, false}},
    };
    // Stored in lower case: keys are found whatever the case they are asked in.
    const auto store = [&](const NameFirstSwitch& s, const QString& v) {
        if (s.general)
            lab.setSetting(QString(s.key).toLower(), v);
        else
            SetReportSetting(QString(s.key).toLower(), v);
    };
    for (const NameFirstSwitch& s : NameFirstSwitches()) {
        // A pair can hang on more than one switch, so all switches of the pair are first set to
        // "Y"; after that the value of s alone decides.
        for (const NameFirstSwitch& other : NameFirstSwitches())
            if (other.pair == s.pair) store(other, "Y");
        for (int i = 0; i < 6; ++i) {
            store(s, values[i]);
            EXPECT_EQ(NameFirstPairOn(s.pair), expected.at(s.test)[size_t(i)])
                << s.key << " = " << values[i];
        }
    }
    // The pairs read as the block describes them.
    const std::map<QString, SwitchTest> kinds{
        {"lbrqname", SwitchTest::EqualsY},    {"lbrqdate", SwitchTest::ReadsTrue},
        {"LBRQMRDNO", SwitchTest::TrimmedY},  {"lbrqrctno", SwitchTest::TrimmedY},
        {"lbrqpdate", SwitchTest::ReadsTrue}, {"lbcashval", SwitchTest::ReadsTrue},
        {"LBrqpanel", SwitchTest::EqualsY},   {"syspatdob", SwitchTest::ReadsTrue}};
    for (const NameFirstSwitch& s : NameFirstSwitches())
        if (kinds.count(s.key)) {
            EXPECT_EQ(s.test, kinds.at(s.key)) << s.key;
        }
    EXPECT_TRUE(NameFirstPairOn(22));  // no switch of its own
}

}  // namespace
