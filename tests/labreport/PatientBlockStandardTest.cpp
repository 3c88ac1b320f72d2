/*
 * Builds lab reports on a small test database and checks which texts the patient block places,
 * where they stand, in what size and colour, and what frame is drawn round them. A test first
 * changes settings and rows, then calls build(), because the block is made from whatever the
 * database holds at that moment. The result is read back as Cells, plain texts or placed strings;
 * where a height can grow, the laid-out page or an exported PDF is read instead. Settings are
 * written in two ways, lab.setSetting and SetReportSetting, and a test has to use the one its item
 * reads. Items fill the block pair by pair, so leaving one out moves the later ones.
 */
#include <gtest/gtest.h>

#include "LabReportFixture.h"
#include "app/labreport/PatientBlocks.h"
#include "app/labreport/PatientGrid.h"
#include "support/PdfTools.h"

using namespace labreport;
using labreporttest::ReportDatabase;
using labreporttest::SetReportSetting;

namespace {

// One text of the patient-block section as built (twips from the section's corner).
struct Cell {
    QString text;
    // A twip is a twentieth of a point, 1440 to the inch: a left of 7200 is 5 inches from the
    // corner. The height is the one the object was built with, not the one it grows to in layout.
    int left = 0, top = 0, width = 0, height = 0;
    double size = 0;
    bool bold = false;
};

// One patient, one booking and one result are enough for the factory block's two rows: lab number
// and date at top 50, name and age with sex at top 400. Tests add only what their own item needs.
class PatientBlock : public testing::Test {
protected:
    // The database has to be open before ReportDatabase is made on it, and the two declared tables
    // must exist before a test can insert a sample type or a blood source.
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<ReportDatabase>(lab);
        testsupport::CreateDeclaredTables({"LAB_Sample_type", "LAB_Blood_Source"});
        db->dept("LAB");
        db->head("BIO", "BIOCHEMISTRY", 1);
        db->test("GLU", "Glucose Fasting", "BIO", 1, {}, "mg/dl", "70", "110");
        // In the library but without a result on LB1, so the count of tests can later be raised by
        // booking it.
        db->test("UREA", "Urea", "BIO", 2, {}, "mg/dl", "15", "40");
        db->patient("P1", "Ram Kumar", 30, "M");
        db->booking("LB1", "P1", "Ram Kumar");
        db->result("LB1", "GLU", 1, "95");
        // Gives the "Dr." of the expected "Dr. Mehta"; the consultant's own row holds just
        // "Mehta".
        lab.setSetting("lbpreRefby", "Dr.");
    }
    // The hospital link is kept in core::app(), outside the fixture, so it is dropped here even
    // when a test stops early; otherwise the next test would inherit it. ReportDatabase goes
    // before the database under it is closed.
    void TearDown() override {
        core::app().hospitalConnection.reset();
        db.reset();
        lab.close();
    }

    // The column name is put into the SQL text because a placeholder can stand only for a value.
    // The booking must exist already: for an unknown lab number the update matches no row and
    // changes nothing.
    void labm(const QString& column, const base::Value& value, const QString& labno = "LB1") {
        db->conn().execute(QString("update labm set %1 = ? where labno = ?").arg(column),
                           {value, labno});
    }
    // The added text becomes a second line under the consultant's name in the referrer's cell,
    // which makes that cell grow.
    void consultant(const QString& code, const QString& name, const QString& addText = {}) {
        db->conn().execute("insert into consmast (code, name, addtext) values (?, ?, ?)",
                           {code, name, addText});
    }

    // The lab number's report with its patient block. Until the report header is
    // built, the three page-header sections it appends before calling the block
    // stand in here.
    std::unique_ptr<LabReport> build(const QString& labno = "LB1", LabReportRequest req = {}) {
        auto r = labreporttest::BuildReport(labno, req);
        report::Area& ph = r->labReport().area("PH");
        // A count of 1 means the block has not been placed yet. Three more sections make four,
        // which is why the page dumps below look for "PH4". With any other count the report is
        // taken as it came, so that the block is not placed twice.
        if (ph.count() == 1) {
            for (int i = 0; i < 3; ++i) ph.addSection();
            PatientBlockStandard(*r);
        }
        return r;
    }
    // Texts come out in the section's own order, caption before value, so a test may pick a cell
    // by its index. The frame's box is passed over here, though it does count in objects().
    static std::vector<Cell> cells(LabReport& r) {
        std::vector<Cell> out;
        for (const auto& o : PatientBlockSection(r).objects())
            if (o->kind() == report::ObjectKind::Text)
                out.push_back({o->text(), o->left(), o->top(), o->width(), o->height(),
                               o->font().size, o->font().bold});
        return out;
    }
    // Tests look for whole entries in this list, so blanks matter: " Ram Kumar" does not match
    // "Ram Kumar".
    static QStringList texts(LabReport& r) {
        QStringList t;
        for (const Cell& c : cells(r)) t << c.text;
        return t;
    }
    // "text@left,top" of every text of the block.
    static QStringList places(LabReport& r) {
        QStringList t;
        for (const Cell& c : cells(r)) t << QString("%1@%2,%3").arg(c.text).arg(c.left).arg(c.top);
        return t;
    }
    // Gives the first match, or null. The pointer leads into the vector passed in, so that vector
    // must be a named variable that lives as long as the pointer is used.
    static const Cell* find(const std::vector<Cell>& all, const QString& text) {
        for (const Cell& c : all)
            if (c.text == text) return &c;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the prompter is there before
    // the database opens, and ReportDatabase goes before the LabDatabase it was made from.
    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
};

// Captions stand at 100 and 6000, values at 1700 and 7200, and rows are 350 twips apart: 50, 400,
// 750. The blank before "Ram Kumar" is where a prefix would end; a patient with "Mrs." prints as
// "Mrs. Thomas Baker".
TEST_F(PatientBlock, FactoryRowsReadBackFromThePdfInTheFourColumns) {
    consultant("C1", "Mehta");
    labm("refcon", "C1");
    auto r = build();
    EXPECT_EQ(places(*r),
              QStringList({"LAB No.@100,50", "LB1@1700,50", "Date@6000,50", "17/Dec/2026@7200,50",
                           "Name@100,400", " Ram Kumar@1700,400", "Age / Sex@6000,400",
                           "30Yrs   / M@7200,400", "Reffered By@100,750", "Dr. Mehta@1700,750"}));

    // The fourth column ends at the printable width (9792 on the factory page).
    const auto all = cells(*r);
    // The last column has no fixed width but takes what the page leaves it, here 2592 twips.
    EXPECT_EQ(find(all, "17/Dec/2026")->width, 9792 - 7200);
    // 1700 + 4000 = 5700, so the second column stops 300 twips before the third begins.
    EXPECT_EQ(find(all, "LB1")->width, 4000);

    const QString path = lab.folder.file("block.pdf");
    ASSERT_TRUE(report::exportPdf(r->labReport(), path).done());
    const auto words = testsupport::pdfWords(path);
    // The frame's top is the section's top on the page.
    double sectionTop = -1;
    // The dump gives positions on the page, while a Cell counts from the section's corner. The
    // frame's top supplies the difference between the two.
    for (const QJsonValue& v : r->labReport().layout().dumpPage(0)) {
        const QJsonObject o = v.toObject();
        if (o["kind"] == "box" && o["section"] == "PH4") sectionTop = o["top"].toDouble();
    }
    // The -1 is still there if no frame was drawn, and every height checked below would then be
    // wrong.
    ASSERT_GE(sectionTop, 0);
    const double margin = r->labReport().leftMargin();
    struct Expect {
        const char* word;
        double left, top;
        // The PDF reports a word from its first letter, so the blank in front of "Ram" shifts it
        // 2.8 points to the right of its cell's edge.
        double after = 0;  // blanks before the word, in points
    };
    for (const Expect& e :
         {Expect{"LAB", 100, 50}, Expect{"LB1", 1700, 50}, Expect{"Date", 6000, 50},
          Expect{"17/Dec/2026", 7200, 50}, Expect{"Name", 100, 400}, Expect{"Ram", 1700, 400, 2.8},
          Expect{"Age", 6000, 400}, Expect{"30Yrs", 7200, 400}, Expect{"Reffered", 100, 750},
          Expect{"Dr.", 1700, 750}}) {
        const testsupport::PdfWord* w = testsupport::findWord(words, e.word, 1);
        ASSERT_TRUE(w) << e.word;
        // Dividing by 20 turns twips into points: a left of 1700 lies 85 points inside the margin.
        // The tolerances allow for the small gap between a cell's edge and the drawn letters.
        EXPECT_NEAR(w->xMin, (margin + e.left) / 20.0 + e.after, 1.5) << e.word;
        EXPECT_NEAR(w->yMin, (sectionTop + e.top) / 20.0, 2.0) << e.word;
    }
}

// Type 1 puts the lab number before the date and type 3 the date before the lab number. The
// department number needs both a switch of exactly "Y" and a DNO in the request. When it is
// placed, it takes a pair of its own and moves the third item to the second row.
TEST_F(PatientBlock, VisitItemsFollowTheHeaderType) {
    struct Case {
        const char* headType;
        const char* deptSwitch;
        const char* dno;
        QStringList expected;
    };
    const Case cases[] = {
        {"1", "N", "", {"LAB No.@100,50", "Date@6000,50", "Name@100,400"}},
        {"3", "N", "", {"Date@100,50", "LAB No.@6000,50", "Name@100,400"}},
        {"3", "Y", "LAB", {"Date@100,50", "Dept. Sno.@6000,50", "LAB No.@100,400"}},
        {"1", "Y", "LAB", {"Dept. Sno.@100,50", "LAB No.@6000,50", "Date@100,400"}},
        // No department number asked: no item and no empty cells.
        {"3", "Y", "", {"Date@100,50", "LAB No.@6000,50", "Name@100,400"}},
        {"1", "y", "LAB", {"LAB No.@100,50", "Date@6000,50", "Name@100,400"}},
    };
    for (const Case& c : cases) {
        // Settings last from one round to the next, so each case writes both of them, even where
        // it wants the plain "N".
        lab.setSetting("lbHeadtype", c.headType);
        SetReportSetting("lbrqdptsno", c.deptSwitch);
        LabReportRequest req;
        req.DNO = c.dno;
        auto r = build("LB1", req);
        QStringList captions;
        for (const Cell& cell : cells(*r))
            if (cell.left == 100 || cell.left == 6000)
                captions << QString("%1@%2,%3").arg(cell.text).arg(cell.left).arg(cell.top);
        // Three captions are enough to tell the cases apart. With a department number the name is
        // the fourth and falls outside the comparison.
        EXPECT_EQ(captions.mid(0, 3), c.expected) << c.headType << c.deptSwitch << c.dno;
    }
}

// The switch skips a single pair, wherever that falls, and does not simply break the row. After
// two pairs the empty place is at 100,400 and the name lands to its right; after one pair the
// empty place is at 6000,50.
TEST_F(PatientBlock, NameOnANewLineLeavesOnePairPositionEmpty) {
    lab.setSetting("lbnmnxtline", "yes");
    // After two pairs the skipped cells are the next row's first two.
    EXPECT_TRUE(places(*build()).contains("Name@6000,400"));
    // After one pair the name starts the next row.
    SetReportSetting("lbrqdate", "N");
    EXPECT_TRUE(places(*build()).contains("Name@100,400"));
}

TEST_F(PatientBlock, AgeAndSexFollowTheirSwitches) {
    struct Case {
        const char *age, *sex;
        double years, months, days;
        const char* sexValue;
        const char *caption, *value;
    };
    // Age parts that are zero are left out: 0 years, 5 months and 10 days give " 5Mn 10Dy". With
    // no age at all the caption shrinks to "Sex" although the age switch is on, and the value
    // keeps two blanks before the "F".
    const Case cases[] = {
        {"Y", "Y", 35, 0, 0, "M", "Age / Sex", "35Yrs   / M"},
        {"Y", "N", 0, 5, 10, "M", "Age", " 5Mn 10Dy"},
        {"Y", "Y", 0, 0, 0, "F", "Sex", "  F"},
        {"N", "N", 35, 0, 0, "M", "", ""},
    };
    for (const Case& c : cases) {
        db->conn().execute(
            "update patient set age = ?, mons = ?, days = ?, sex = ? where code = 'P1'",
            {c.years, c.months, c.days, QString(c.sexValue)});
        SetReportSetting("lbrqage", c.age);
        SetReportSetting("lbrqsex", c.sex);
        auto r = build();
        const auto all = cells(*r);
        // Even empty, the pair takes the two cells after the name.
        ASSERT_GE(all.size(), 8u);
        // Cells 0 to 5 are the lab number, date and name with their values, so the age and sex
        // pair is cells 6 and 7.
        EXPECT_EQ(all[6].text, c.caption) << c.caption;
        EXPECT_EQ(all[7].text, c.value) << c.caption;
        EXPECT_EQ(all[6].left, 6000);
        EXPECT_EQ(all[7].top, 400);
    }
    // Without the name switch neither the name nor the age and sex is placed.
    SetReportSetting("lbrqname", "y");
    EXPECT_EQ(texts(*build()), QStringList({"LAB No.", "LB1", "Date", "17/Dec/2026"}));
}

// Every switch of the block, tested the way its item asks: exactly "Y", "Y" once
// trimmed, "Y" once upper-cased, or read as true.
TEST_F(PatientBlock, EachSwitchIsTestedTheWayItsItemAsks) {
    // An item with nothing to print is left out whatever its switch says. Each one therefore gets
    // a value first, so that a missing text can be put down to the switch.
    consultant("C1", "Mehta");
    consultant("PF", "Dr. Verma");
    db->conn().execute("insert into panel (code, name) values ('PN', 'Corporate')");
    db->conn().execute("insert into lab_sample_type (code, name) values ('S1', 'Serum')");
    db->conn().execute("insert into lab_blood_source (code, name) values ('B1', 'Venous')");
    db->conn().execute(
        "update patient set gname = 'Hari Kumar', nation = 'Indian', phone1 = '0471 2345', "
        "mobile = '98470 12345', dob = ? where code = 'P1'",
        {base::DateTime::fromParts(1990, 4, 2)});
    labm("refcon", "C1");
    labm("collcent", "CC1");
    labm("mrdno", "M77");
    labm("mrdtype", "OPD");
    labm("rctno", "R0000009");
    labm("sampletype", "S1");
    labm("bloodsource", "B1");
    labm("panel", "PN");
    labm("cashval", "CREDIT");
    labm("investigation", "Fever for three days");
    // The single debit of 250 is the open balance behind the expected "LB1(250)".
    db->conn().execute(
        "insert into accounts (refno, acode, tc, amt, drcr) values ('LB1', 'PCA', 'LR', 250, 'D')");
    lab.setSetting("syspatdob", "Y");
    // The pattern is "Y", "y", " Y", "Yes", "TRUE", "0" switching the item on (1) or not.
    const QStringList values{"Y", "y", " Y", "Yes", "TRUE", "0"};
    const char* equalsY = "100000";
    // Accepts "y" as well as " Y", so letter case is ignored too. The next pattern differs from it
    // only in refusing the leading blank.
    const char* trimmedY = "111000";
    const char* upperY = "110000";
    const char* readsTrue = "111110";
    struct Case {
        const char* key;  // as the catalogue stores it
        // Chooses the writer: true for lab.setSetting, false for SetReportSetting.
        bool systun;
        const char* pattern;
        // Must be a text that goes away when this one switch is off while the others stay on. With
        // lbrqage off, for example, the sex still prints, but "30Yrs   / M" no longer does.
        const char* shows;  // a text the item places
    };
    const Case cases[] = {
        {"lbrqdate", false, readsTrue, "Date"},
        {"lbrqregno", false, equalsY, "LAB No."},
        {"lbrqname", false, equalsY, "Name"},
        {"lbrqage", false, equalsY, "30Yrs   / M"},
        {"lbrqsex", false, equalsY, "Age / Sex"},
        {"LBSHOWBAL", true, readsTrue, "LB1(250)"},
        {"Iscolcentr", true, readsTrue, "Collect.Center"},
        {"lbrqdob", false, equalsY, "DateOfBirth"},
        {"syspatdob", true, readsTrue, "02/Apr/1990"},
        {"lbrqreffby", false, equalsY, "Reffered By"},
        {"lbrqfname", false, equalsY, "Hari Kumar"},
        {"lbrqnation", false, equalsY, "Nationality"},
        {"lbrqtelno", false, equalsY, "Tel. No."},
        {"ispriMobil", false, readsTrue, "Mobile No"},
        {"lbrqmrdno", true, trimmedY, "OPD"},
        {"lbrqpatno", false, equalsY, "Patient No."},
        {"lbrqrctno", false, trimmedY, "Rect. No."},
        {"lbrqsamtyp", false, readsTrue, "Serum"},
        {"lbrqBloSor", false, readsTrue, "Venous"},
        {"LBrqpanel", false, equalsY, "Corporate"},
        {"lbcashval", true, readsTrue, "CREDIT"},
        {"lbreqtotal", false, readsTrue, "Total No Of Tests"},
        {"lbrqpdate", false, readsTrue, "Show Printed Date"},
        {"lbrqInv", false, upperY, "Fever for three days"},
    };
    // Every switch on but the one in hand, which runs through the values.
    auto allOn = [&] {
        for (const char* k :
             {"lbrqdate", "lbrqregno", "lbrqname", "lbrqage", "lbrqsex", "lbrqdob", "lbrqreffby",
              "lbrqfname", "lbrqnation", "lbrqtelno", "ispriMobil", "lbrqpatno", "lbrqrctno",
              "lbrqsamtyp", "lbrqBloSor", "LBrqpanel", "lbreqtotal", "lbrqpdate", "lbrqInv"})
            SetReportSetting(k, "Y");
        for (const char* k : {"LBSHOWBAL", "Iscolcentr", "syspatdob", "lbrqmrdno", "lbcashval"})
            lab.setSetting(k, "Y");
    };
    for (const Case& c : cases) {
        for (int i = 0; i < values.size(); ++i) {
            // The previous round leaves its switch at its last value, "0" at the end of a case, so
            // all of them are turned on again before the next report.
            allOn();
            if (c.systun)
                lab.setSetting(c.key, values[i]);
            else
                SetReportSetting(c.key, values[i]);
            const bool on = c.pattern[i] == '1';
            // 24 switches with 6 values each make 144 reports, so the message names the key and
            // the value that failed.
            EXPECT_EQ(texts(*build()).contains(c.shows), on)
                << c.key << " = \"" << values[i].toStdString() << "\"";
        }
    }
}

TEST_F(PatientBlock, MissingDatesAreLeftOutNeverPrintedAsTheZeroDate) {
    // The booking loses its date. The birth date needs no such step, as the fixture gives the
    // patient none.
    labm("tdate", base::Value());
    lab.setSetting("syspatdob", "Y");
    SetReportSetting("lbrqdob", "Y");
    auto r = build();
    const QStringList t = texts(*r);
    EXPECT_FALSE(t.contains("Date"));
    EXPECT_FALSE(t.contains("DateOfBirth"));
    // Day zero of an OLE date is 30 December 1899, so the year 1899 in any text would betray an
    // empty date that was printed after all.
    EXPECT_FALSE(t.join("|").contains("1899"));
    // The name moves up into the cells the date would have taken.
    EXPECT_TRUE(places(*r).contains("Name@6000,50"));
}

TEST_F(PatientBlock, AGrownTextPushesTheRowsAfterItDown) {
    consultant("C1", "Mehta", "MD Pathology, City Hospital");
    labm("refcon", "C1");
    db->conn().execute(
        "update patient set gname = 'Hari Kumar', nation = 'Indian' where code = 'P1'");
    SetReportSetting("lbrqnation", "Y");
    auto r = build();
    const auto all = cells(*r);
    // The consultant's name and added text form one object with a line break inside, so the search
    // needs both lines.
    const Cell* referrer = find(all, "Dr. Mehta\r\nMD Pathology, City Hospital");
    const Cell* father = find(all, "Hari Kumar");
    const Cell* nationality = find(all, "Nationality");
    ASSERT_TRUE(referrer && father && nationality);
    EXPECT_EQ(referrer->top, 750);
    // The pair beside it stays on its line; the next line starts under both lines.
    EXPECT_EQ(father->top, 750);
    EXPECT_EQ(father->left, 7200);
    // The first four pairs are objects 0 to 7 and the referrer's caption is 8, which makes object
    // 9 the referrer's text. Its built height would not do here, since only the grown height
    // includes the second line.
    const int referrerBottom = 750 + int(PatientBlockSection(*r).objects()[9]->grownHeight());
    // A row is 350 twips, so a bottom below 1100 proves that the cell really grew.
    EXPECT_GT(referrerBottom, 750 + 350);
    EXPECT_GE(nationality->top, referrerBottom);

    // On paper too: the nationality prints under the referrer's second line.
    const QString path = lab.folder.file("grown.pdf");
    ASSERT_TRUE(report::exportPdf(r->labReport(), path).done());
    const auto words = testsupport::pdfWords(path);
    const testsupport::PdfWord* pathology = testsupport::findWord(words, "Pathology,");
    const testsupport::PdfWord* nation = testsupport::findWord(words, "Nationality");
    ASSERT_TRUE(pathology && nation);
    // PDF heights count downwards from the top of the page here, so the greater yMin is the lower
    // line.
    EXPECT_GT(nation->yMin, pathology->yMax);

    // A name too long for its cell pushes the rows after it down the same way.
    db->conn().execute("update patient set name = ? where code = 'P1'",
                       {QString("Ramachandran Venkatasubramanian Padmanabhan Iyer Narayanan")});
    consultant("C2", "Rao");
    labm("refcon", "C2");
    const auto again = cells(*build());
    const Cell* rao = find(again, "Dr. Rao");
    ASSERT_TRUE(rao);
    // With single-line rows the referrer stands at 750. Anything more comes from the wrapped name
    // in the row above it.
    EXPECT_GT(rao->top, 750);
}

TEST_F(PatientBlock, HospitalPatientsComeFromTheLinkWithTheirConsultantsPrefixOnce) {
    // H9 and C9 are written only to this second database, so their names in the report prove that
    // patient and consultant were both read over the link.
    auto hospital = lab.folder.openLocalDatabase("Halvermed.mdb");
    hospital->execute(
        "create table patient (code varchar(10), pre varchar(10), name varchar(50), age float, "
        "mons float, days float, sex varchar(1), dob datetime, gname varchar(50), nation "
        "varchar(20), phone1 varchar(20), mobile varchar(20), panel varchar(8))");
    hospital->execute(
        "insert into patient (code, pre, name, age, mons, days, sex) values ('H9', 'Mrs.', "
        "'Thomas Baker', 61, 0, 0, 'F')");
    hospital->execute("create table consmast (code varchar(8), name varchar(50), pre varchar(10))");
    // SetUp's prefix setting is "Dr." as well. Putting one in front of the other would print "Dr.
    // Dr. Rao".
    hospital->execute("insert into consmast (code, name, pre) values ('C9', 'Rao', 'Dr.')");
    db->booking("LB2", "H9");
    db->result("LB2", "GLU", 1, "101");
    labm("patno", "QV-100", "LB2");
    labm("refcon", "C9", "LB2");
    SetReportSetting("lbrqqvpat", "Y");
    // The link must be set before build(), because that is when the patient is looked up.
    core::app().hospitalConnection = hospital;
    const QStringList t = texts(*build("LB2"));
    EXPECT_TRUE(t.contains("Mrs. Thomas Baker"));
    EXPECT_TRUE(t.contains("Regn. No."));
    EXPECT_TRUE(t.contains("QV-100"));
    // The consultant's own "Dr." and the prefix setting's are one "Dr.".
    EXPECT_TRUE(t.contains("Dr. Rao")) << t.join("|").toStdString();

    // Without the link the report stops rather than print without the patient.
    core::app().hospitalConnection.reset();
    EXPECT_THROW(build("LB2"), base::Error);
}

TEST_F(PatientBlock, AMissingBookingOrPatientStopsTheReport) {
    // Built while its rows still exist, so that the exceptions below come from the block itself
    // and not from the building of the report around it.
    auto r = build();
    db->conn().execute("delete from patient where code = 'P1'");
    EXPECT_THROW(PatientBlockStandard(*r), base::Error);
    db->conn().execute("delete from labm where labno = 'LB1'");
    EXPECT_THROW(PatientBlockStandard(*r), base::Error);
}

TEST_F(PatientBlock, SampleAndReportItems) {
    db->conn().execute(
        "insert into panel (code, name) values ('PN', 'Corporate'), ('PX', 'Staff')");
    db->conn().execute("update patient set panel = 'PX' where code = 'P1'");
    db->conn().execute("insert into lab_sample_type (code, name) values ('S1', 'Serum')");
    consultant("PF", "Verma");
    labm("panel", "PN");
    labm("bloodsource", "B7");
    labm("performby", "PF");
    labm("repotimecap", "Reported");
    // Expected back with its leading blank, so the value is placed as stored and not trimmed.
    labm("repotimeval", " 10:30");
    labm("sampledate", "17/12/2026 08:15");
    // A room number made of blanks counts as empty, and its caption goes with it.
    labm("roomno", "  ");
    labm("imageno", "IMG-4");
    SetReportSetting("lbrqsamtyp", "Y");
    SetReportSetting("lbrqBloSor", "Y");
    SetReportSetting("lbreqtotal", "Y");
    // Two codes booked besides glucose, one of them a profile of two tests.
    db->test("LFT", "Liver Profile", "BIO", 3);
    db->set("testlib", "LFT", "ispf", "Y");
    db->result("LB1", "UREA", 2, "20");
    // Both results are booked under the profile LFT. That makes four result rows on LB1 but only
    // three booked codes, which is what the total must count.
    db->result("LB1", "SGOT", 3, "30", true, "LAB", "LFT");
    db->result("LB1", "SGPT", 4, "31", true, "LAB", "LFT");
    SetReportSetting("lbrqpfl", "Y");
    auto r = build();
    const QStringList p = places(*r);
    const QStringList t = texts(*r);
    // The booking's panel, not the patient's present one.
    EXPECT_TRUE(t.contains("Corporate"));
    EXPECT_FALSE(t.contains("Staff"));
    // No sample type on the booking: the item is left out like any empty item;
    // a blood source code no master has prints as the code.
    EXPECT_FALSE(t.contains("Type Of Sample"));
    EXPECT_TRUE(t.contains("B7"));
    EXPECT_TRUE(t.contains("Verma"));
    EXPECT_TRUE(t.contains("IMG-4"));
    EXPECT_TRUE(t.contains(" 10:30"));
    EXPECT_TRUE(t.contains("17/12/2026 08:15"));
    EXPECT_FALSE(t.contains("Room No."));
    EXPECT_TRUE(t.contains("Liver Profile"));
    const int total = int(t.indexOf("Total No Of Tests"));
    // A missing caption gives -1, and the value is read from the entry after the caption, so the
    // test must stop here first.
    ASSERT_GE(total, 0);
    // Booked codes: glucose, urea and the profile.
    EXPECT_EQ(t[total + 1], "3");

    // A free booking never shows its panel.
    labm("cashval", " free ");
    lab.setSetting("lbcashval", "Y");
    const QStringList freeTexts = texts(*build());
    EXPECT_FALSE(freeTexts.contains("PANEL"));
    EXPECT_TRUE(freeTexts.contains("free"));
}

TEST_F(PatientBlock, PrintDateWithOrWithoutTheTime) {
    SetReportSetting("lbrqpdate", "Y");
    for (const char* withTime : {"Y", "N"}) {
        lab.setSetting("isRepTime", withTime);
        auto r = build();
        const QStringList t = texts(*r);
        const int i = int(t.indexOf("Show Printed Date"));
        ASSERT_GE(i, 0);
        // The printed time is that of the test run, so only its form can be checked. The anchors
        // at both ends make a date with a time fail the form without one.
        const QRegularExpression form(QString(withTime) == "Y" ? R"(^\d\d/\d\d/\d{4} \d\d:\d\d$)"
                                                               : R"(^\d\d/\d\d/\d{4}$)");
        EXPECT_TRUE(form.match(t[i + 1]).hasMatch()) << t[i + 1].toStdString();
    }
}

TEST_F(PatientBlock, TheFrameRunsAroundTheBlockAcrossThePrintableWidth) {
    // The second round adds a fifth pair, which starts a third row, so the frame is measured at
    // two block heights.
    for (const bool printDate : {false, true}) {
        SetReportSetting("lbrqpdate", printDate ? "Y" : "N");
        SetReportSetting("lbrqbrdsha", printDate ? "yes" : "N");
        auto r = build();
        report::Section& block = PatientBlockSection(*r);
        const report::ReportObject* frame = nullptr;
        for (const auto& o : block.objects())
            if (o->kind() == report::ObjectKind::Box) frame = o.get();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->lineThickness(), 30);
        // The number holds red in its lowest byte: 124 + 146 * 256 + 148 * 65536 = 9736828, the
        // same colour as the QColor on the next line.
        EXPECT_EQ(report::rgbNumberOf(frame->lineColour()), 9736828);
        EXPECT_EQ(frame->lineColour(), QColor(124, 146, 148));
        EXPECT_EQ(frame->dropShadow(), printDate);

        const report::Report& rep = r->labReport();
        double boxTop = -1, boxHeight = 0, boxLeft = 0, boxWidth = 0, lowest = 0;
        for (const QJsonValue& v : r->labReport().layout().dumpPage(0)) {
            const QJsonObject o = v.toObject();
            // Other sections of the page would falsify the lowest edge.
            if (o["section"] != "PH4") continue;
            if (o["kind"] == "box") {
                boxTop = o["top"].toDouble();
                boxHeight = o["height"].toDouble();
                boxLeft = o["left"].toDouble();
                boxWidth = o["width"].toDouble();
            } else {
                // Takes the bottom edge of the lowest object as laid out, so a text that has grown
                // counts with its full height.
                lowest = std::max(lowest, o["top"].toDouble() + o["height"].toDouble());
            }
        }
        ASSERT_GE(boxTop, 0);
        EXPECT_EQ(boxLeft, rep.leftMargin());
        EXPECT_EQ(boxWidth, r->state.bodyWidth);
        // From the top of the block to 50 twips under its last row.
        EXPECT_EQ(boxTop + boxHeight, lowest + 50);
    }
    // For the frame a lower-case "y" counts as off, unlike the "yes" that turned its shadow on
    // above.
    SetReportSetting("lbrqbrd", "y");
    auto r = build();
    for (const auto& o : PatientBlockSection(*r).objects())
        EXPECT_NE(o->kind(), report::ObjectKind::Box);
}

TEST_F(PatientBlock, TheInvestigationLineClosesTheBlock) {
    SetReportSetting("lbrqInv", "y");
    // An investigation of blanks counts as none, even with its switch on. This build therefore
    // gives the number of sections without the line.
    labm("investigation", "   ");
    const int sections = build()->labReport().area("PH").count();
    labm("investigation",
         "Fever for three days with chills and rigors, suspected enteric fever, on oral "
         "antibiotics since Monday; review with the culture report");
    auto r = build();
    // One more (empty) page-header section, and the caption and text on a row of their own.
    EXPECT_EQ(r->labReport().area("PH").count(), sections + 1);
    const auto all = cells(*r);
    const Cell* caption = find(all, "Investigation");
    ASSERT_TRUE(caption);
    const Cell& text = all.back();
    // The factory page: 8 inches wide, margins 1 and 0.2 inch, 9792 twips to print on.
    ASSERT_EQ(r->state.bodyWidth, 9792);
    EXPECT_EQ(caption->left, 100);
    EXPECT_EQ(caption->width, 1440);
    EXPECT_EQ(text.left, 1612);
    // The text starts 72 twips after the caption ends: 100 + 1440 + 72 = 1612. It ends at 1612 +
    // 8130 = 9742, which is 50 twips short of the printable width.
    EXPECT_EQ(text.width, 8130);
    // Under the two rows of the factory block.
    EXPECT_EQ(caption->top, 750);
    EXPECT_EQ(text.top, 750);
    // The long text wraps and grows; the frame holds it.
    const report::ReportObject& value = *PatientBlockSection(*r).objects().back();
    EXPECT_GT(value.grownHeight(), 350);
    for (const QJsonValue& v : r->labReport().layout().dumpPage(0)) {
        const QJsonObject o = v.toObject();
        if (o["section"] == "PH4" && o["kind"] == "box") {
            EXPECT_EQ(o["height"].toDouble(), 750 + value.grownHeight() + 50);
        }
    }

    // Nothing placed before it: the line's top is the first row's.
    for (const char* k : {"lbrqdate", "lbrqregno", "lbrqname"}) SetReportSetting(k, "N");
    const auto alone = cells(*build());
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[0].top, 50);
}

TEST_F(PatientBlock, ABlankOrOddSizePrintsAtNine) {
    consultant("C1", "Mehta");
    labm("refcon", "C1");
    db->conn().execute("update labm set consname1 = 'Dr. Second' where labno = 'LB1'");
    SetReportSetting("lbszerb", "");
    SetReportSetting("lbszepname", "4");
    // A fraction is kept as it is, while the "4" above does not reach the page and prints as 9.
    SetReportSetting("lbszehd", "11.5");
    const auto all = cells(*build());
    const Cell* referrer = find(all, "Dr. Mehta");
    const Cell* second = find(all, "Dr. Second");
    const Cell* name = find(all, " Ram Kumar");
    ASSERT_TRUE(referrer && second && name);
    EXPECT_EQ(referrer->size, 9);
    EXPECT_EQ(second->size, 9);
    EXPECT_EQ(name->size, 9);
    EXPECT_EQ(find(all, "LAB No.")->size, 11.5);
}

TEST_F(PatientBlock, LabNumberCarriesTheOpenBalanceWhenAsked) {
    lab.setSetting("LBSHOWBAL", "Y");
    // With no entry in the accounts the lab number stands alone, without an empty pair of
    // brackets.
    EXPECT_TRUE(texts(*build()).contains("LB1"));
    // Debits add and credits subtract: 300 - 49.6 = 250.4, shown as 250. The "XX" entry must not
    // count, or the balance would come to 750.
    db->conn().execute(
        "insert into accounts (refno, acode, tc, amt, drcr) values ('LB1', 'PCA', 'LR', 300, 'D'), "
        "('LB1', 'PCA', 'LP', 49.6, 'C'), ('LB1', 'PCA', 'XX', 500, 'D')");
    EXPECT_TRUE(texts(*build()).contains("LB1(250)"));
    lab.setSetting("LBSHOWBAL", "N");
    EXPECT_TRUE(texts(*build()).contains("LB1"));
}

TEST_F(PatientBlock, SettingsAskedInAnotherCaseThanStoredAreFound) {
    consultant("C1", "Mehta");
    labm("refcon", "C1");
    db->conn().execute("insert into panel (code, name) values ('PN', 'Corporate')");
    labm("panel", "PN");
    db->test("LFT", "Liver Profile", "BIO", 3);
    db->set("testlib", "LFT", "ispf", "Y");
    db->result("LB1", "SGOT", 2, "30", true, "LAB", "LFT");
    // As the catalogue stores them.
    SetReportSetting("lbclRB", "255");
    SetReportSetting("LBaspanel", "Panel Name");
    SetReportSetting("lbaspfl", "Profiles");
    SetReportSetting("lbrqpfl", "Y");
    SetReportSetting("lbrqpatno", "Y");
    SetReportSetting("lbaspatno", "Patient Code");
    lab.setSetting("lbrqmrdno", "Y");
    labm("mrdno", "M1");
    labm("mrdtype", "IPD");
    auto r = build();
    const QStringList t = texts(*r);
    for (const char* shown : {"Panel Name", "Profiles", "Patient Code", "IPD"})
        EXPECT_TRUE(t.contains(shown)) << shown;
    const report::ReportObject* referrer = nullptr;
    for (const auto& o : PatientBlockSection(*r).objects())
        if (o->text() == "Dr. Mehta") referrer = o.get();
    ASSERT_TRUE(referrer);
    // The setting's 255 fills only the lowest byte, which is red, as in the frame's colour number.
    EXPECT_EQ(referrer->textColour(), QColor(255, 0, 0));
}

}  // namespace
