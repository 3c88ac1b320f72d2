// The booking slips on a booking saved through the booking save: three
// departments, a profile whose tests lie in two of them, a panel code, two
// consultants and a baby's age; read from the engine's layout and from the PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "ReceiptFixture.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/receipts/BookingSlip.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/frmBookSlip.h"
#include "app/shell/ShellWindows.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"

namespace {

using testsupport::LabBackend;

// One placed object of the layout in twips, its left measured from the margin. A fill of -1 means
// that the object is no box or that the box has no fill.
struct Item {
    QString text, section;
    int left = -1, top = -1, width = 0, height = 0;
    double size = 0;
    bool bold = false, hidden = false;
    double fill = -1;
};

// Each test starts from one saved booking, LB-0000009, that brings the hard cases together. Tests
// change settings or rows, build the slip again and read it through items(), shown() and find().
class BookingSlipTest : public receiptstest::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"printset", "PanelRate", "BookSlipFormat"});
        // The sno values give the order of the departments on the slip: Haematology, Biochemistry,
        // Microbiology.
        lab.conn->execute("update dept set sno = 1 where code = 'HAEM'");
        lab.conn->execute(
            "insert into dept (code, name, sno) values ('BIO', 'Biochemistry', 2), "
            "('MICRO', 'Microbiology', 3)");
        lab.addHead("MH", "MICRO");
        lab.addTest("URC", "MH", "MICRO", 300);
        lab.conn->execute("update testlib set lcode = 'BH', rate = 180 where code = 'LFT'");
        // Due dates from a booking on Friday 15/Dec/2023 10:30: CBC a day later,
        // ESR on the Sunday off, GLU through its cut-off hour 9, URC on Mondays.
        lab.conn->execute("update testlib set rptime = 1 where code in ('CBC', 'LFT')");
        // Friday the 15th plus 2 days is the 17th, the Sunday that is set as the day off at the
        // end of SetUp.
        lab.conn->execute("update testlib set rptime = 2 where code = 'ESR'");
        lab.conn->execute("update testlib set rptime = 2, rphrs = 9 where code = 'GLU'");
        // The first of the seven places stands for Monday, and the first Monday after Friday
        // 15/Dec/2023 is the 18th.
        lab.conn->execute("update testlib set rday = '1000000' where code = 'URC'");
        // The name is long on purpose: it does not fit on one line of its column, and the wrapping
        // is checked below.
        lab.conn->execute(
            "update testlib set name = 'URINE CULTURE SENSITIVITY, COLONY COUNTS' where code = "
            "'URC'");
        auto e = entry({"CBC", "ESR", "GLU", "LFT", "URC"}, "LB-0000009");
        e.TxtPatientID = "P0000009";
        e.precombo = "BABY";
        e.Text3 = "Tara";
        // The changes that follow are made to the rows this save has written, so they cannot come
        // before it.
        ASSERT_TRUE(save(e));
        // The profile's second test in another department, its first one priced.
        lab.conn->execute(
            "update labtest set dcode = 'HAEM', rate = 0 where labno = 'LB-0000009' and tcode = "
            "'AST'");
        // The profile's price is on ALT alone. With AST at 0 in another department, the profile
        // must still appear once and count 180 once.
        lab.conn->execute(
            "update labtest set rate = 180 where labno = 'LB-0000009' and tcode = 'ALT'");
        lab.conn->execute(
            "update labm set panel = 'PNL', consname = 'Anil Shah', consname1 = 'Rita Sen' "
            "where labno = 'LB-0000009'");
        // The panel's own test code, P17, is printed behind the test's name, as in Test CBC(P17).
        lab.conn->execute(
            "insert into panelrate (panel, tcode, ptestcode, rate) values ('PNL', 'CBC', 'P17', "
            "150)");
        // With no years the age is given in months and days, and the caption beside it becomes
        // Sex.
        lab.conn->execute(
            "update patient set age = 0, mons = 3, days = 10, sex = 'F' where code = 'P0000009'");
        lab.conn->execute(
            "insert into bookslipformat (header, footer) values ('{\\rtf1 CITY LABORATORY\\par}', "
            "'{\\rtf1 Collect reports after 5 pm\\par}')");
        lab.setSetting("sybkshead", "BOOKING SLIP");
        lab.setSetting("sybksreqamt", "Y");
        lab.setSetting("sybkssepbs", "N");
        lab.setSetting("lbprefixdr", "Y");
        lab.setSetting("lbreqbktime", "Y");
        labreporttest::SetReportSetting("lbwkdyoff", "SUNDAY");
    }

    // Taking off the left margin lets the tests state column positions that hold for any margin
    // setting. Texts are trimmed, so padding does not matter in the comparisons.
    static std::vector<Item> items(receipts::BookingSlip& s, int page = 0) {
        std::vector<Item> out;
        for (const auto& v : s.report->layout().dumpPage(page)) {
            const QJsonObject o = v.toObject();
            Item i;
            i.text = o.value("text").toString().trimmed();
            i.section = o.value("section").toString();
            i.left = o.value("left").toInt() - s.report->leftMargin();
            i.top = o.value("top").toInt();
            i.width = o.value("width").toInt();
            i.height = o.value("height").toInt();
            i.size = o.value("size").toDouble();
            i.bold = o.value("bold").toBool();
            i.hidden = o.value("hidden").toBool();
            if (o.value("kind").toString() == "box") i.fill = o.value("fill").toDouble(-1);
            out.push_back(i);
        }
        return out;
    }
    // The visible texts in the order of the layout. The tests count and slice this list, so the
    // order matters to them.
    static QStringList shown(receipts::BookingSlip& s, int page = 0) {
        QStringList t;
        for (const Item& i : items(s, page))
            if (!i.hidden && !i.text.isEmpty()) t << i.text;
        return t;
    }
    // Gives the nth visible match on the first page, counted from 0. If there is none it records a
    // failure and returns a default item, so the caller goes on without a crash.
    static Item find(receipts::BookingSlip& s, const QString& text, int nth = 0) {
        for (const Item& i : items(s))
            if (i.text == text && !i.hidden && nth-- == 0) return i;
        ADD_FAILURE() << "not placed: " << text.toStdString();
        return {};
    }
};

TEST_P(BookingSlipTest, TheNormalSlipOfThreeDepartments) {
    // The settings are read while the slip is built, so they are set first. At 1440 twips an inch,
    // 0.5 gives 720 and 0.75 gives 1080.
    labreporttest::SetReportSetting("lblftmrgn", "0.5");
    labreporttest::SetReportSetting("lbtopmrgn", "0.75");
    labreporttest::SetReportSetting("lbpgwd", "7.5");
    receipts::BookingSlip s = receipts::BuildBookingSlip("LB-0000009");
    EXPECT_EQ(s.report->leftMargin(), 720);
    EXPECT_EQ(s.report->topMargin(), 1080);
    ASSERT_EQ(s.report->layout().pageCount(), 1);
    const QStringList t = shown(s);
    // The slip header, the heading, and each department above its captions.
    EXPECT_EQ(t.value(0), "CITY LABORATORY");
    const Item heading = find(s, "BOOKING SLIP");
    // The page of 7.5 inches is 10800 twips, and the heading takes what is left beside the left
    // margin, 10080.
    EXPECT_EQ(heading.width, 10800 - 720);
    EXPECT_EQ(heading.size, 16);
    for (const char* d : {"Haematology", "Biochemistry", "Microbiology"})
        EXPECT_TRUE(t.contains(d)) << d;
    EXPECT_LT(t.indexOf("Haematology"), t.indexOf("Biochemistry"));
    EXPECT_LT(t.indexOf("Biochemistry"), t.indexOf("Microbiology"));
    // The block in every group: the baby's age under "Sex", the consultants.
    EXPECT_EQ(t.count("3 Months 10 Days / F"), 3);
    EXPECT_EQ(find(s, "3 Months 10 Days / F").left, 7100);
    EXPECT_EQ(find(s, "Sex").left, 5600);
    EXPECT_TRUE(t.contains("DR. Anil Shah  ,  DR. Rita Sen"));
    EXPECT_TRUE(t.contains("BABY Tara"));
    EXPECT_TRUE(t.contains("15/Dec/2023 10:30"));
    // Serial numbers restart in each department; the profile once, in biochemistry.
    const int haem = t.indexOf("Haematology"), bio = t.indexOf("Biochemistry"),
              micro = t.indexOf("Microbiology");
    // Each slice runs from one department's name to the next, so a text found in it belongs to
    // that group.
    const QStringList h = t.mid(haem, bio - haem), b = t.mid(bio, micro - bio), m = t.mid(micro);
    EXPECT_TRUE(h.contains("Test CBC(P17)"));
    EXPECT_TRUE(h.contains("Test ESR"));
    // CBC and ESR are the two lines of this group, so its numbering reaches 2. Microbiology has
    // one test and must stop at 1.
    EXPECT_TRUE(h.contains("2"));
    // AST was moved to this department, but a part of the profile must not bring the profile's
    // line here.
    EXPECT_FALSE(h.contains("Composite LFT"));
    EXPECT_TRUE(b.contains("Test GLU"));
    EXPECT_EQ(t.count("Composite LFT"), 1);
    EXPECT_TRUE(b.contains("Composite LFT"));
    EXPECT_TRUE(b.contains("180.00") || b.contains("180"));
    EXPECT_TRUE(m.contains("1"));
    EXPECT_FALSE(m.contains("2"));
    // Due dates: a day later, none on the Sunday off, the cut-off hour passed by
    // the 10:30 booking, and Mondays only wrapping to the next week.
    EXPECT_TRUE(h.contains("16/Dec/2023"));
    EXPECT_FALSE(t.contains("17/Dec/2023"));
    EXPECT_TRUE(b.contains("17/Dec/2023") == false);
    EXPECT_EQ(t.count("18/Dec/2023"), 2);  // GLU (1 + 1 after 9 o'clock) and URC
    // The total of the rates in 16 points bold.
    const Item total = find(s, "Total :-");
    EXPECT_EQ(total.size, 16);
    EXPECT_TRUE(total.bold);
    // URC at 300 and the profile at 180 make 480 of the total; the other three tests bring the
    // remaining 280.
    EXPECT_TRUE(t.contains("760.00")) << t.join('|').toStdString();
    // The captions on the grey band; the rate column at 8750; every group framed
    // to 10050.
    EXPECT_EQ(find(s, "Rate").left, 8750);
    EXPECT_EQ(find(s, "Rep. Date").left, 4500);
    int bands = 0, frames = 0;
    // The grey caption bands are told by their fill, with 200 in each byte. The frames are
    // unfilled boxes in the group headers that start at the margin and are 10050 wide. There is
    // one of each for every department.
    for (const Item& i : items(s)) {
        if (i.fill == 200 + 200 * 256 + 200 * 65536) ++bands;
        if (i.section.startsWith("GH") && i.fill < 0 && i.left == 0 && i.width == 10050) ++frames;
    }
    EXPECT_EQ(bands, 3);
    EXPECT_EQ(frames, 3);
    // A long name wraps within its column, clear of the due date.
    const Item longName = find(s, "URINE CULTURE SENSITIVITY, COLONY COUNTS");
    // The date column starts at 4500, so the name has to end before it; a height above 300 shows
    // that it took more than one line.
    EXPECT_LE(longName.left + longName.width, 4500);
    EXPECT_GT(longName.height, 300);
    // The footer under every group.
    EXPECT_EQ(t.count("Collect reports after 5 pm"), 3);
}

TEST_P(BookingSlipTest, WithoutTheRateColumnTheTotalStays) {
    // Only the column is switched off. The sum is still worked out from the same rates and stays
    // at 760.00.
    lab.setSetting("sybksreqamt", "N");
    lab.setSetting("lbreqbktime", "N");
    receipts::BookingSlip s = receipts::BuildBookingSlip("LB-0000009");
    const QStringList t = shown(s);
    EXPECT_FALSE(t.contains("Rate"));
    EXPECT_FALSE(t.contains("150"));
    EXPECT_TRUE(t.contains("Total :-"));
    EXPECT_TRUE(t.contains("760.00"));
    // The list is matched by whole texts, so this also shows that the time is no longer printed
    // behind the date.
    EXPECT_TRUE(t.contains("15/Dec/2023"));
}

TEST_P(BookingSlipTest, SeparateSlipsPutEachDepartmentOnItsOwnPage) {
    lab.setSetting("sybkssepbs", "Y");
    receipts::BookingSlip s = receipts::BuildBookingSlip("LB-0000009");
    const QString pdf = lab.folder.file("slip.pdf");
    ASSERT_TRUE(report::exportPdf(*s.report, pdf).done());
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    // A department may run on to another page, so at least three are asked for; the checks below
    // look at the first three.
    EXPECT_GE(testsupport::pdfInfo(pdf).pages, 3);
    const QStringList pages = testsupport::pdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 3);
    const QStringList depts{"Haematology", "Biochemistry", "Microbiology"};
    // Every page is compared with every department: a name must be on its own page and missing
    // from the other two.
    for (int p = 0; p < 3; ++p)
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(pages[p].contains(depts[d]), p == d) << p << " " << depts[d].toStdString();
    EXPECT_TRUE(pages[0].contains("Test CBC(P17)"));
    EXPECT_TRUE(pages[1].contains("Composite LFT"));
    EXPECT_FALSE(pages[0].contains("Composite LFT"));
    // The department name in the patient block, none above the captions.
    const Item d = find(s, "Haematology");
    EXPECT_TRUE(d.section.startsWith("GH1-2")) << d.section.toStdString();
    // The band's grey under the captions, by the pixels of the page.
    const QImage page = testsupport::pdfPageImage(pdf, 1, 72);
    ASSERT_FALSE(page.isNull());
    const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(pdf);
    // Between the due date's and the rate's captions.
    const testsupport::PdfWord rate = testsupport::expectWord(words, "Rate", 1);
    // At 72 dots an inch a pixel is a point. The sample lies 40 points left of the word Rate,
    // where the band has no letters.
    const QColor beside = page.pixelColor(int(rate.xMin) - 40, int((rate.yMin + rate.yMax) / 2));
    EXPECT_EQ(beside, QColor(200, 200, 200));
}

TEST_P(BookingSlipTest, NoTableIsMadeAndTwoSlipsKeepTheirOwnItems) {
    auto other = entry({"GLU"}, "LB-0000010");
    other.TxtPatientID = "P0000010";
    ASSERT_TRUE(save(other));
    receipts::BookingSlip a = receipts::BuildBookingSlip("LB-0000009");
    // Both slips are built before either is read, so items kept in one shared place would show up
    // here as CBC on the second slip.
    receipts::BookingSlip b = receipts::BuildBookingSlip("LB-0000010");
    EXPECT_TRUE(shown(a).contains("Test CBC(P17)"));
    EXPECT_FALSE(shown(b).contains("Test CBC(P17)"));
    EXPECT_TRUE(shown(b).contains("Test GLU"));
    // Building a slip must leave no working table under these names in the database.
    for (const char* table : {"TMPBOOKSLIPPRINT", "TMP4INCHBOOKSLIPPRINT"})
        EXPECT_FALSE(lab.conn->tableExists(table)) << table;
}

TEST_P(BookingSlipTest, TheFourInchSlip) {
    core::DefineLabSettings();
    for (const char* code : {"BSliptop", "BSliplft", "BSliprgt", "BSlipfthgt", "BSlipsfnts"})
        core::GetSetting(base::Value(QString::fromLatin1(code)));
    receipts::BookingSlip s = receipts::BuildBookingSlip("LB-0000009", true);
    // The margins are a tenth of an inch, 144 twips, and the page width of 5760 twips is four
    // inches.
    EXPECT_EQ(s.report->leftMargin(), 144);
    EXPECT_EQ(s.report->rightMargin(), 144);
    EXPECT_EQ(s.report->topMargin(), 144);
    EXPECT_EQ(s.report->pageWidth(), 5760);
    // 16838 twips is the height of an A4 sheet; the page is cut to the length of the slip and so
    // stays below it.
    EXPECT_LT(s.report->pageHeight(), 16838);
    const QStringList t = shown(s);
    EXPECT_TRUE(t.contains("15/Dec/23"));
    EXPECT_TRUE(t.contains("Ref By"));
    // CompactAge gives "3Mn 10D" without a trailing blank, so the slash follows directly. An age
    // of one part ends in a blank, as in "35Y / F".
    EXPECT_TRUE(t.contains("3Mn 10D/ F"));
    EXPECT_EQ(find(s, "Lab No.").size, 9);
    // The captions stay on their line, clear of the row below.
    EXPECT_LT(find(s, "Lab No.").height, 300);
    EXPECT_LT(find(s, "Ref By").height, 300);
    EXPECT_EQ(find(s, "Rate").left, 4550);
    const Item total = find(s, "Total :-");
    EXPECT_EQ(total.left, 5328 - 4000);
    EXPECT_EQ(total.size, 12);
    // Nothing runs past the printable width of 5328.
    for (const Item& i : items(s)) {
        if (i.hidden) continue;
        // Ten twips are allowed for rounding. Hidden items are passed over, as they do not print.
        EXPECT_LE(i.left + i.width, 5328 + 10) << i.text.toStdString();
    }
    // A page four inches wide, as long as the slip and its blank inch at the foot.
    const QString pdf = lab.folder.file("slip4.pdf");
    ASSERT_TRUE(report::exportPdf(*s.report, pdf).done());
    // The PDF's width is in points: four inches at 72 points each are 288.
    EXPECT_EQ(testsupport::pdfInfo(pdf).width, 288);
}

// Days are dropped once there are years, and also at 8 months, but kept at 2 months. A single part
// keeps its trailing blank, which the sex on the slip relies on.
TEST_P(BookingSlipTest, CompactAges) {
    const struct {
        double y, m, d;
        const char* text;
    } cases[] = {{35, 0, 0, "35Y "}, {1, 6, 0, "1Y 6Mn"},   {1, 0, 12, "1Y "},
                 {0, 8, 3, "8Mn "},  {0, 2, 10, "2Mn 10D"}, {0, 3, 0, "3Mn "},
                 {0, 0, 15, "15D "}, {1.5, 0, 0, "1.5Y "}};
    for (const auto& c : cases) EXPECT_EQ(receipts::CompactAge(c.y, c.m, c.d), c.text) << c.text;
    // The four-inch block: "35Y / F" under "Age/ Sex", "5Mn / M" under "Sex", and no
    // row for five months without a sex.
    lab.conn->execute("update patient set age = 35, mons = 0, days = 0 where code = 'P0000009'");
    // Each build reads the patient again, so the age and sex changed just before are the ones
    // printed.
    receipts::BookingSlip adult = receipts::BuildBookingSlip("LB-0000009", true);
    EXPECT_TRUE(shown(adult).contains("35Y / F"));
    EXPECT_TRUE(shown(adult).contains("Age/ Sex"));
    lab.conn->execute(
        "update patient set age = 0, mons = 5, days = 0, sex = 'M' where code = 'P0000009'");
    receipts::BookingSlip boy = receipts::BuildBookingSlip("LB-0000009", true);
    EXPECT_TRUE(shown(boy).contains("5Mn / M"));
    EXPECT_TRUE(shown(boy).contains("Sex"));
    lab.conn->execute("update patient set sex = '' where code = 'P0000009'");
    receipts::BookingSlip none = receipts::BuildBookingSlip("LB-0000009", true);
    // Without a sex the whole row is left out, caption and age together, although the five months
    // are still stored.
    EXPECT_FALSE(shown(none).contains("Sex"));
    EXPECT_FALSE(shown(none).contains("5Mn "));
}

TEST_P(BookingSlipTest, ACancelledBookingGetsItsMessageAndPrintingClosesTheSlip) {
    shell::RegisterShellWindows();
    lab.conn->execute("update labm set cancellab = 1 where labno = 'LB-0000009'");
    // The refusal is the same for a preview, and the loop after it checks that no slip window was
    // even created.
    prompts.expectMessage("This (LB-0000009) Lab no has been canceled, so it can't be Print ");
    receipts::PrintBookingSlip("LB-0000009", receipts::kPreview);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "frmBookSlip");
    // The booking is made valid again, since the second half of the test prints it.
    lab.conn->execute("update labm set cancellab = 0 where labno = 'LB-0000009'");

    // The printing below needs a print server of its own; the checks on the cancelled booking
    // stand above this line as they need none.
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    // The print server is shared by the tests of one run, so the queue's name carries the database
    // parameter and the two runs do not count each other's jobs.
    const QString queue = QStringLiteral("bookslip%1").arg(int(GetParam()));
    ASSERT_TRUE(cups.addPageQueue(queue)) << cups.reason().toStdString();
    // The slip is printed on the printer named in printset, so this row sends it to the private
    // queue.
    lab.conn->execute("insert into printset (printer1) values (?)", {queue});
    receipts::PrintBookingSlip("LB-0000009", receipts::kPrint);
    EXPECT_EQ(cups.jobs(queue, 1).size(), size_t(1));
    // Printing works through the slip without leaving its window behind, hidden or shown.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "frmBookSlip");
}

INSTANTIATE_TEST_SUITE_P(Databases, BookingSlipTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
