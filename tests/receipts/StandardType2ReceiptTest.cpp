// The receipt of style S on bookings saved through the booking save: the heading
// with the sentence of the sum received, one department's tests line by line or
// several departments in bands of three columns, and the amounts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTimer>
#include <set>

#include "ReceiptFixture.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/StandardType2Receipt.h"
#include "app/receipts/frmCrystalReceiptFormat.h"
#include "app/shell/ShellWindows.h"
#include "platform/report/Output.h"
#include "support/PdfTools.h"

namespace {

using testsupport::LabBackend;

// Needs no database: the tests go in as plain values of department code, department name, test
// name and rate.
TEST(ThreeColumnLines, DepartmentsStackInColumnsThreeABand) {
    // A a1 a2 a3, B b1, C c1 c2, D d1; A again continues its own column.
    const std::vector<receipts::ColumnTest> tests{
        {"A", "A", "a1", 1}, {"A", "A", "a2", 2}, {"B", "B", "b1", 3}, {"C", "C", "c1", 4},
        {"C", "C", "c2", 5}, {"D", "D", "d1", 6}, {"a ", "A", "a3", 7}};
    // Departments are matched by code without regard to case or trailing blanks, so "a " joins A.
    // A band is as tall as its longest column: A has three tests, so A, B and C take three lines,
    // and D opens a second band with one, four in all.
    const std::vector<receipts::ThreeColumnLine> l = receipts::ThreeColumnLines(tests);
    ASSERT_EQ(l.size(), 4u);
    // The band number and department names are repeated on every line of a band, including lines
    // where a column has run out of tests.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i].band, 1);
        EXPECT_EQ(l[i].department[0], "A");
        EXPECT_EQ(l[i].department[1], "B");
        EXPECT_EQ(l[i].department[2], "C");
    }
    EXPECT_EQ(l[0].name[0], "a1");
    EXPECT_EQ(l[0].name[1], "b1");
    EXPECT_EQ(l[0].name[2], "c1");
    EXPECT_EQ(l[1].name[0], "a2");
    // hasTest is what tells an empty cell from a filled one: B has a single test, so its column is
    // empty from the second line on.
    EXPECT_FALSE(l[1].hasTest[1]);
    EXPECT_EQ(l[1].name[2], "c2");
    EXPECT_EQ(l[2].name[0], "a3");
    // The rate travels with its test: a3 came last in the input, with rate 7, and lands in the
    // third line of A's column.
    EXPECT_EQ(l[2].rate[0], 7);
    EXPECT_FALSE(l[2].hasTest[1]);
    EXPECT_FALSE(l[2].hasTest[2]);
    EXPECT_EQ(l[3].band, 2);
    EXPECT_EQ(l[3].department[0], "D");
    EXPECT_EQ(l[3].name[0], "d1");
    EXPECT_TRUE(l[3].department[1].isEmpty());
    EXPECT_FALSE(l[3].hasTest[1]);
    // Ten departments make four bands: none is dropped.
    std::vector<receipts::ColumnTest> ten;
    // Each department has one test, so each band is one line and the line count equals the band
    // count: 3 + 3 + 3 + 1 departments give four bands, with the tenth, named 9, alone in the
    // last.
    for (int i = 0; i < 10; ++i) ten.push_back({QString::number(i), QString::number(i), "t", 1});
    const auto bands = receipts::ThreeColumnLines(ten);
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[3].department[0], "9");
    // Two codes of one name are two columns.
    const auto twins = receipts::ThreeColumnLines({{"H1", "Lab", "x", 1}, {"H2", "Lab", "y", 2}});
    ASSERT_EQ(twins.size(), 1u);
    EXPECT_EQ(twins[0].name[0], "x");
    EXPECT_EQ(twins[0].name[1], "y");
}

// Adds the heading, footer and captions that style S reads. Most tests call the builder directly
// and look at the placed texts; the last goes through PrintReceipts and so depends on the style
// setting.
class StandardType2ReceiptTest : public receiptstest::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"rformat", "PanelRate"});
        lab.conn->execute(
            "insert into rformat (rctwnhd, rctwnft) values ('{\\rtf1 CITY LABORATORY\\par}', "
            "'{\\rtf1 Thank you\\par}')");
        lab.setSetting("lbrcprnstyl", "S");
        // The currency's name appears in the sentence of the sum received, while the fixture's Rs.
        // stands beside the amounts.
        lab.setSetting("sycurrsname", "Rupees");
        labreporttest::SetReportSetting("lbcrcpcap", "CASH RECEIPT");
    }
    // A text placed on the page, with its position in twips, 1440 to the inch.
    struct Item {
        QString text;
        int left = 0, top = 0;
    };
    // Reads the first page only. The left margin is taken off, so left counts from the receipt's
    // own edge, while top still counts as the layout gives it.
    static std::vector<Item> items(receipts::StandardType2Receipt& r) {
        std::vector<Item> out;
        for (const auto& v : r.report->layout().dumpPage(0)) {
            const QJsonObject o = v.toObject();
            out.push_back({o.value("text").toString(),
                           o.value("left").toInt() - r.report->leftMargin(),
                           o.value("top").toInt()});
        }
        return out;
    }
    static QStringList texts(receipts::StandardType2Receipt& r) {
        QStringList t;
        for (const Item& i : items(r)) t << i.text.trimmed();
        return t;
    }
    // Returns the first item whose whole trimmed text matches. A missing text fails the test but
    // gives an item at 0, 0, so the checks that follow still run.
    static Item find(receipts::StandardType2Receipt& r, const QString& text) {
        for (const Item& i : items(r))
            if (i.text.trimmed() == text) return i;
        ADD_FAILURE() << "not placed: " << text.toStdString();
        return {};
    }
};

TEST_P(StandardType2ReceiptTest, OneDepartmentLineByLineWithTheSumInWords) {
    // As saved, the two tests belong to different departments; putting both in HAEM gives the
    // single group that prints line by line.
    lab.conn->execute("update labtest set dcode = 'HAEM' where labno = 'LB-0000001'");
    const QString receiptNo = receiptOf("LB-0000001");
    receipts::StandardType2Receipt r = receipts::BuildStandardType2Receipt(receiptNo);
    ASSERT_TRUE(r.report);
    EXPECT_EQ(r.departmentGroups, 1);
    EXPECT_EQ(r.labNo, "LB-0000001");
    const QStringList shown = texts(r);
    for (const QString& t :
         {QString("CITY LABORATORY"), QString("CASH RECEIPT"), QString("Receipt No."), receiptNo,
          QString("Date"), QString("Haematology"), QString("Test CBC"), QString("Test GLU"),
          QString("Net Amount :Rs."), QString("257.00"), QString("Amount Balance :Rs."),
          QString("107.00"), QString("Amount Paid :Rs."), QString("150.00"),
          QString("Please bring this Receipt for Collection"), QString("Thank you")})
        EXPECT_TRUE(shown.contains(t))
            << t.toStdString() << " in " << shown.join('|').toStdString();
    bool sentence = false;
    // Only the start and the end are compared, so the words between them may vary. The sum in
    // words is the 150 paid, not the net amount of 257.
    for (const QString& t : shown)
        sentence = sentence || (t.startsWith("Received with thanks from MRS Asha Rao the Sum Of  "
                                             "Rupees One Hundred Fifty Only.") &&
                                t.endsWith("For Professional Service Rendered"));
    EXPECT_TRUE(sentence) << shown.join('|').toStdString();
    // The receipt number block ends at the receipt's width: 8 inches less the margins.
    const double W = 11520 - 1440 - 288;
    // W is 9792, so the caption starts at 9792 - 2880 - 1440 = 5472 and the number at 6912, one
    // inch further right.
    EXPECT_EQ(find(r, "Receipt No.").left, int(W - 2880 - 1440));
    EXPECT_EQ(find(r, receiptNo).left, int(W - 2880));
    EXPECT_EQ(find(r, "Date").top - find(r, "Receipt No.").top, 300);
    EXPECT_EQ(find(r, "Test CBC").left, 800);
    // The amounts stand clear of their captions.
    EXPECT_EQ(find(r, "Net Amount :Rs.").left, 0);
    EXPECT_EQ(find(r, "257.00").left, 2100);
    EXPECT_EQ(find(r, "150.00").left, 2100);
}

// The receipt names its lab number, and its amounts lead from the test lines to
// the net amount: the tests' total, the concession given, the home collection and
// the tax, as the PDF prints them.
TEST_P(StandardType2ReceiptTest, TheLabNumberAndEveryAmountUpToTheNetArePrinted) {
    lab.conn->execute("update labtest set dcode = 'HAEM' where labno = 'LB-0000001'");
    // The rows are listed in printing order. Without tax there is no tax row at all, so the first
    // case has four rows and the second five.
    struct Case {
        const char* what;
        double tax;
        QStringList rows;
    };
    const Case cases[] = {
        {"a concession and home collection",
         0,
         {"Total Amount :Rs. 230.00", "Concession :Rs. 23.00", "Home Collection :Rs. 50.00",
          "Net Amount :Rs. 257.00"}},
        {"and tax",
         12,
         {"Total Amount :Rs. 230.00", "Concession :Rs. 23.00", "Home Collection :Rs. 50.00",
          "Tax :Rs. 12.00", "Net Amount :Rs. 269.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tax is put on one test line, and the booking's amount is raised by the same sum so
        // that the rows still add up: 230 - 23 + 50 + 12 = 269.
        lab.conn->execute(
            "update labtest set taxamt = ? where labno = 'LB-0000001' and tcode = 'GLU'", {c.tax});
        lab.conn->execute("update labm set amt = ? where labno = 'LB-0000001'", {257 + c.tax});
        receipts::StandardType2Receipt r =
            receipts::BuildStandardType2Receipt(receiptOf("LB-0000001"));
        ASSERT_TRUE(r.report);
        const QString pdf = lab.folder.file("type2.pdf");
        // Goes through a real PDF, so this checks what reaches the page and not only what the
        // layout holds.
        ASSERT_TRUE(report::exportPdf(*r.report, pdf).done());
        QStringList lines;
        // Runs of blanks are folded to one, so that a caption and its amount compare as one text
        // whatever the gap between them.
        for (QString line : testsupport::pdfPageTexts(pdf).value(0).split('\n')) {
            line = line.simplified();
            if (!line.isEmpty()) lines << line;
        }
        const QString page = lines.join('|');
        EXPECT_TRUE(page.contains(QRegularExpression("Receipt No\\. R-\\d+")))
            << page.toStdString();
        EXPECT_TRUE(page.contains("Lab No. LB-0000001")) << page.toStdString();
        // The footer's rows in their order, each caption with its amount.
        int at = -1;
        // Each search starts below the row found last, so a row out of order counts as missing.
        // After a miss the position stays where it was, and the remaining rows are still checked.
        for (const QString& row : c.rows) {
            int found = -1;
            for (int i = at + 1; i < lines.size() && found < 0; ++i)
                if (lines[i].startsWith(row)) found = i;
            EXPECT_GE(found, 0) << row.toStdString() << " in " << page.toStdString();
            at = qMax(at, found);
        }
    }
}

TEST_P(StandardType2ReceiptTest, SeveralDepartmentsPrintInBandsOfThreeColumns) {
    // Names the second department; the fixture names HAEM only. The booking's CBC and GLU then
    // fall under two headings.
    lab.conn->execute("insert into dept (code, name) values ('BIO', 'Biochemistry')");
    receipts::StandardType2Receipt r = receipts::BuildStandardType2Receipt(receiptOf("LB-0000001"));
    ASSERT_TRUE(r.report);
    EXPECT_EQ(r.departmentGroups, 2);
    const Item haem = find(r, "Haematology"), bio = find(r, "Biochemistry");
    const Item cbc = find(r, "Test CBC"), glu = find(r, "Test GLU");
    // The width left after 150 twips is shared by three columns: 9792 - 150 = 9642, and a third of
    // that is 3214.
    const double C = (11520 - 1440 - 288 - 150) / 3.0;
    EXPECT_EQ(haem.top, bio.top);
    EXPECT_EQ(cbc.top, glu.top);
    EXPECT_GT(cbc.top, haem.top);
    // Either department may come first, so the two positions are compared as a set: one at the
    // left edge and one a column further.
    const std::set<int> lefts{haem.left, bio.left};
    EXPECT_TRUE(lefts.count(0));
    EXPECT_TRUE(lefts.count(int(C + 0.5)) || lefts.count(int(C)));
    // Ties each test to its own heading: if CBC stands at the left edge then Haematology must too,
    // otherwise Biochemistry must.
    EXPECT_EQ(cbc.left == 0 ? haem.left : bio.left, 0);
    EXPECT_TRUE(texts(r).contains("Amount Paid :Rs."));
}

TEST_P(StandardType2ReceiptTest, ACreditBookingHidesItsRatesInTheColumnsToo) {
    lab.conn->execute("update labm set cashval = 'CREDIT' where labno = 'LB-0000001'");
    receipts::StandardType2Receipt r = receipts::BuildStandardType2Receipt(receiptOf("LB-0000001"));
    ASSERT_TRUE(r.report);
    EXPECT_EQ(r.departmentGroups, 2);
    EXPECT_FALSE(r.showRates);
    const QStringList shown = texts(r);
    EXPECT_TRUE(shown.contains("Test CBC"));
    // The list is searched for a whole text, so the rate 150 is not confused with the paid amount,
    // which prints as 150.00.
    EXPECT_FALSE(shown.contains("150")) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains("80")) << shown.join('|').toStdString();
}

TEST_P(StandardType2ReceiptTest, ACreditBookingShowsNoRatesAndNothingPaidNoSentence) {
    // The leading blank and small letters still count as a credit booking. With nothing paid the
    // amount shows as 0.00, and the sentence of thanks is left out.
    lab.conn->execute("update labm set paid = 0, cashval = ' credit' where labno = 'LB-0000004'");
    receipts::StandardType2Receipt r = receipts::BuildStandardType2Receipt(receiptOf("LB-0000004"));
    ASSERT_TRUE(r.report);
    EXPECT_FALSE(r.showRates);
    const QStringList shown = texts(r);
    EXPECT_TRUE(shown.contains("Test ESR"));
    EXPECT_TRUE(shown.contains("Amount Paid :Rs."));
    EXPECT_TRUE(shown.contains("0.00")) << shown.join('|').toStdString();
    for (const QString& t : shown)
        EXPECT_FALSE(t.startsWith("Received with thanks")) << t.toStdString();
}

// PrintReceipts returns only when the preview is closed, so the timer is started before the call
// and works the window from inside it.
TEST_P(StandardType2ReceiptTest, ThePreviewOpensTheWindowAndNextStaysInTheStyle) {
    shell::RegisterShellWindows();
    const QStringList list{receiptOf("LB-0000001"), receiptOf("LB-0000002")};
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<receipts::frmCrystalReceiptFormat*>(t);
            // A receipt already seen is passed over, so each one is handled once although the
            // timer fires every 20 milliseconds.
            if (!w || !w->isVisible() || seen.contains(w->receiptNo())) continue;
            seen << w->receiptNo();
            EXPECT_EQ(w->windowTitle(), "Receipt");
            if (seen.size() == 1) {
                EXPECT_FALSE(w->lblback->isEnabled());
                // The click is queued, so it happens after this handler has returned and not in
                // the middle of the loop over the windows.
                QTimer::singleShot(0, w->lblnext, &QPushButton::click);
            } else {
                EXPECT_FALSE(w->lblnext->isEnabled());
                // Closing on the last receipt lets PrintReceipts return. Next is disabled there,
                // as Back was on the first.
                w->close();
            }
            return;
        }
    });
    poll.start(20);
    receipts::PrintReceipts(list[0], list[1], receipts::kPreview, "", "");
    // Both receipts appeared, in order and in this style's own window, so Next did not fall back
    // to another layout.
    EXPECT_EQ(seen, list);
}

INSTANTIATE_TEST_SUITE_P(Databases, StandardType2ReceiptTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
