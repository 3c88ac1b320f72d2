// The Windows receipt (style W) on bookings saved through the booking save: its
// geometry by the layout the engine placed, its PDF read by the PDF tools, its
// print marking the receipt printed, and the window's Back and Next.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ReceiptFixture.h"
#include "app/labreport/ReceiptPage.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/WIN4RCT.h"
#include "app/receipts/WINRCT.h"
#include "app/receipts/WindowsReceipt.h"
#include "app/shell/ShellWindows.h"
#include "platform/report/Layout.h"
#include "platform/report/PageItems.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;

// Where find() saw a text, in twips (1440 to the inch). The left edge is counted from the left
// margin, the top as the page dump gives it. The -1 values remain when nothing was found.
struct Placed {
    int left = -1, top = -1, width = 0;
    QString section;
};

// Adds the settings of the Windows receipt to the saved bookings of the base fixture. Tests change
// a setting first and build the receipt afterwards, then look up captions and values in the dump
// of its first page.
class WindowsReceiptTest : public receiptstest::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"rformat", "COLLCENTRE", "printset", "PanelRate"});
        lab.setSetting("lbrcprnstyl", "W");
        labreporttest::SetReportSetting("lbcrcpcap", "CASH RECEIPT");
        // Margins are stored as text in inches: 1 is 1440 twips and 0.2 is 288, the two numbers
        // that the width checks below take off the page.
        labreporttest::SetReportSetting("lblrecleft", "1");
        labreporttest::SetReportSetting("lblrecrht", "0.2");
    }
    // The first text placed with exactly that text, relative to the margins.
    Placed find(receipts::WindowsReceipt& r, const QString& text) {
        // Only the first page is searched, so a text that has moved to a second page counts as not
        // placed.
        const QJsonArray items = r.report->layout().dumpPage(0);
        for (const auto& v : items) {
            const QJsonObject o = v.toObject();
            // The whole text must match, so "Date" does not find "Req. Date". Of several equal
            // texts the first in the dump wins.
            if (o.value("text").toString() != text) continue;
            return {o.value("left").toInt() - r.report->leftMargin(), o.value("top").toInt(),
                    o.value("width").toInt(), o.value("section").toString()};
        }
        // This marks the test as failed but does not stop it. The caller goes on with the -1
        // defaults, so further position checks may fail after this one.
        ADD_FAILURE() << "not placed: " << text.toStdString();
        return {};
    }
    // Items without a text, such as boxes, add an empty string. That does no harm to the searches
    // for whole captions made on this list.
    QStringList texts(receipts::WindowsReceipt& r) {
        QStringList out;
        for (const auto& v : r.report->layout().dumpPage(0))
            out << v.toObject().value("text").toString();
        return out;
    }
};

TEST_P(WindowsReceiptTest, TheA5BlockStandsInItsTwoColumns) {
    // The blanks and small letters are deliberate input: the page style has to be recognised as A5
    // all the same.
    labreporttest::SetReportSetting("reppagesty", " a5 ");
    receipts::WindowsReceipt r = receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
    // The two 7632 terms cancel out, so the printable width must be the page width less 1440 and
    // 288, whatever the page measures.
    EXPECT_EQ(r.report->printableWidth(), 7632 - 1440 - 288 + (r.report->pageWidth() - 7632));
    const Placed receipt = find(r, "Receipt No."), number = find(r, receiptOf("LB-0000001"));
    const Placed lab = find(r, "Regn No."), labNo = find(r, "LB-0000001");
    // Both columns keep the same distance of 1400 from caption to value: 100 to 1500 on the left,
    // 4500 to 5900 on the right.
    EXPECT_EQ(receipt.left, 100);
    EXPECT_EQ(number.left, 1500);
    EXPECT_EQ(lab.left, 4500);
    EXPECT_EQ(labNo.left, 5900);
    EXPECT_EQ(lab.top, receipt.top);
    const Placed date = find(r, "Date"), age = find(r, "Age/ Sex"), name = find(r, "Name");
    // Rows are 300 twips apart: the date stands one row below the receipt number and the name two
    // rows below.
    EXPECT_EQ(date.top - receipt.top, 300);
    EXPECT_EQ(age.top, date.top);
    EXPECT_EQ(age.left, 4500);
    EXPECT_EQ(name.top - receipt.top, 600);
    EXPECT_TRUE(texts(r).contains("3 Years / m"));
    EXPECT_TRUE(texts(r).contains("MRS Asha Rao"));
    // No price column on A5.
    EXPECT_FALSE(texts(r).contains("Price"));
}

TEST_P(WindowsReceiptTest, TheA4ReceiptItsLinesAmountsAndSentence) {
    // With this builder the style "4INCH" gives the A4 layout. The narrow receipt has a builder of
    // its own, BuildFourInchReceipt.
    labreporttest::SetReportSetting("reppagesty", "4INCH");
    lab.setSetting("reqindi", "Y");
    lab.setSetting("lbdno", "Y");
    receipts::WindowsReceipt r = receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
    // 8 inches of A4 less the factory margins of 1 and 0.2 inch.
    EXPECT_EQ(11520 - r.report->leftMargin() - r.report->rightMargin(), 9792);
    const Placed title = find(r, "CASH RECEIPT");
    // The title is as wide as the whole printable area: 11520 - 1440 - 288 = 9792.
    EXPECT_EQ(title.width, 9792);
    for (const auto& [caption, left] : {std::pair{"SNo.", 0}, {"Test Name", 1000}, {"Price", 8850}})
        EXPECT_EQ(find(r, caption).left, left) << caption;
    // The amounts hang together: 230.00 less the concession of 23.00 plus a home collection of 50
    // is 257.00 net, and less the 150.00 paid leaves 107.00.
    const QStringList shown = texts(r);
    for (const char* t :
         {"Test CBC", "Test GLU", "Total Amount", "Concession", "Home Collection", "Net Amount",
          "Amount Paid", "Amount Balance", "230.00", "23.00", "257.00", "150.00", "107.00"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(t))) << t;
    EXPECT_TRUE(shown.contains("Received with thanks Rs. One Hundred Fifty only via Cash"));
    // The department numbers line under the date, the name one row lower.
    const Placed depts = find(r, "Dept. Nos.");
    // The extra line pushes the name down to three rows below the receipt number, where the A5
    // receipt above has it two rows below.
    EXPECT_EQ(depts.top - find(r, "Date").top, 300);
    EXPECT_EQ(find(r, "Name").top - depts.top, 300);
    // With the box switch the frame runs from the title down below the amounts.
    lab.setSetting("reqbox", "Y");
    // The receipt is built a second time because the first was made before the box switch was set.
    receipts::WindowsReceipt boxed = receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
    int frameTop = -1, frameBottom = -1, paidBottom = -1;
    for (const auto& v : boxed.report->layout().dumpPage(0)) {
        const QJsonObject o = v.toObject();
        // The size limits pick out the frame, which is close to 9792 wide, and leave smaller boxes
        // aside.
        if (o.value("kind").toString() == "box" && o.value("width").toInt() > 9000 &&
            o.value("height").toInt() > 1000) {
            frameTop = o.value("top").toInt();
            frameBottom = frameTop + o.value("height").toInt();
        }
        if (o.value("text").toString() == "Amount Paid")
            paidBottom = o.value("top").toInt() + o.value("height").toInt();
    }
    EXPECT_EQ(frameTop, find(boxed, "CASH RECEIPT").top);
    // Without this check a missing caption and a missing frame would both be -1, and the
    // comparison below would pass on nothing.
    EXPECT_GT(paidBottom, 0);
    EXPECT_GE(frameBottom, paidBottom);
    // A cheque, unpaid and credit bookings.
    receipts::WindowsReceipt cheque = receipts::BuildWindowsReceipt(receiptOf("LB-0000002"));
    // Only the start and the end of the sentence are compared; the amount in words between them is
    // left open.
    bool found = false;
    for (const QString& t : texts(cheque))
        found = found || (t.startsWith("Received with thanks Rs. ") &&
                          t.endsWith(" only via Cheque, Dated 05/Jan/2024 Cheque No 445566 Bank "
                                     "State Bank"));
    EXPECT_TRUE(found);
    // The leading blank and the small letters in the stored payment kind are part of the case.
    // With nothing paid, the heading becomes "Bill" and the paid and balance lines and the thanks
    // are left out.
    lab.conn->execute("update labm set paid = 0, cashval = ' credit' where labno = 'LB-0000004'");
    receipts::WindowsReceipt credit = receipts::BuildWindowsReceipt(receiptOf("LB-0000004"));
    const QStringList c = texts(credit);
    EXPECT_TRUE(c.contains("Bill"));
    EXPECT_FALSE(c.contains("Amount Paid"));
    EXPECT_FALSE(c.contains("Amount Balance"));
    for (const QString& t : c)
        EXPECT_FALSE(t.startsWith("Received with thanks")) << t.toStdString();
}

// Every amount caption is printed whole, in each page style, beside its amount.
TEST_P(WindowsReceiptTest, AmountCaptionsAreNotCutOff) {
    for (const char* style : {"A4", "A5", "4INCH"}) {
        labreporttest::SetReportSetting("reppagesty", style);
        // The style is a plain character pointer, so it is turned into a string first; comparing
        // two pointers with == would not compare their text.
        receipts::WindowsReceipt r = std::string(style) == "4INCH"
                                         ? receipts::BuildFourInchReceipt(receiptOf("LB-0000001"))
                                         : receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
        QStringList seen;
        // The placed items are read directly, not through the dump, because measuring the text
        // needs the item's own font.
        for (const report::PlacedItem& it : r.report->layout().pages.at(0).items) {
            if (it.kind != report::PlacedItem::Kind::Text) continue;
            if (!QStringList{"Total Amount", "Concession", "Home Collection", "Net Amount",
                             "Amount Paid", "Amount Balance"}
                     .contains(it.plainText))
                continue;
            seen << it.plainText;
            EXPECT_GE(it.rect.width(), report::textWidth(it.plainText, it.font))
                << style << " " << it.plainText.toStdString();
        }
        // The loop checks widths only for captions it meets. These two lines make sure it met
        // some, so a receipt without amounts cannot pass.
        EXPECT_TRUE(seen.contains("Amount Balance")) << style;
        EXPECT_TRUE(seen.contains("Home Collection")) << style;
    }
}

// The seven flags stand for the days from Monday to Sunday, and the due date is the next flagged
// day after the given one.
TEST_P(WindowsReceiptTest, ReportDaysWrapIntoTheNextWeek) {
    const base::DateTime friday = base::DateTime::fromParts(2024, 1, 5);
    // 5 January 2024 is a Friday. "1000100" flags Monday and Friday, but the day itself does not
    // count, so the answer is Monday the 8th.
    EXPECT_EQ(receipts::ReportDueDate(friday, "1000100"), base::DateTime::fromParts(2024, 1, 8));
    // From Wednesday the 3rd the next flagged day is Friday the 5th, in the same week.
    EXPECT_EQ(receipts::ReportDueDate(friday.addDays(-2), "1000100"), friday);
    // From Sunday the 7th the search passes the end of the flags and finds Monday the 8th.
    EXPECT_EQ(receipts::ReportDueDate(friday.addDays(2), "1000100"), friday.addDays(3));
    // The last flag is Sunday, which is two days after Friday.
    EXPECT_EQ(receipts::ReportDueDate(friday, "1000101"), friday.addDays(2));
    // With no day flagged there is no due date, and the zero date says so.
    EXPECT_TRUE(receipts::ReportDueDate(friday, "0000000").isZero());
}

TEST_P(WindowsReceiptTest, PdfPrintAndTheDuplicateMark) {
    lab.setSetting("reqdp", "Y");
    // The number is changed in both tables, since the test rows belong to the booking by it. The
    // slash cannot stand in a file name, and the PDF below is expected without it:
    // LabReceiptLB-00012A.pdf.
    lab.conn->execute("update labm set labno = 'LB-00012/A' where labno = 'LB-0000003'");
    lab.conn->execute("update labtest set labno = 'LB-00012/A' where labno = 'LB-0000003'");
    const QStringList list{receiptOf("LB-0000001"), receiptOf("LB-00012/A")};
    // The window opens on the last receipt of the list, so there is one to go back to and none to
    // go on to.
    receipts::WINRCT w(list[1], list, receipts::kPreview);
    EXPECT_TRUE(w.lblback->isEnabled());
    EXPECT_FALSE(w.lblnext->isEnabled());
    const QString pdf = QDir(lab.folder.path()).filePath("LabReceiptLB-00012A.pdf");
    // The message is announced beforehand because it appears during the export itself.
    prompts.expectMessage("Report Exported to file " + pdf);
    w.exportPdf();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    const QString page = testsupport::pdfPageTexts(pdf).value(0);
    for (const char* t : {"CASH RECEIPT", "Receipt No.", "Test Name", "Test GLU", "Total Amount"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(t))) << t;
    EXPECT_TRUE(testsupport::pdfFonts(pdf).join(' ').contains("Liberation"));
    // Exporting a PDF does not count as printing, so the booking is still unmarked.
    EXPECT_EQ(lab.number("select isprint from labm where labno = 'LB-00012/A'"), 0);

    // From here on a print server is needed. The PDF checks stand above this line so that they run
    // without one.
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    // The queue is named after the backend, so the job count of one below is not disturbed by the
    // other backend's run.
    const QString queue = QStringLiteral("winrct%1").arg(int(GetParam()));
    ASSERT_TRUE(cups.addPageQueue(queue)) << cups.reason().toStdString();
    lab.conn->execute("insert into printset (printer1) values (?)", {queue});
    // A new window is made because the first was built before the printer was stored.
    receipts::WINRCT printing(list[1], list, receipts::kPreview);
    EXPECT_EQ(printing.lblselectPrint->text(), "Print on " + queue);
    EXPECT_TRUE(printing.printAtOnce().done());
    EXPECT_EQ(cups.jobs(queue, 1).size(), size_t(1));
    EXPECT_EQ(lab.number("select isprint from labm where labno = 'LB-00012/A'"), 1);
    // Printing has set isprint, and with the switch reqdp on, a receipt built after that carries
    // the duplicate mark in its title.
    receipts::WindowsReceipt again = receipts::BuildWindowsReceipt(list[1]);
    EXPECT_TRUE(texts(again).contains("CASH RECEIPT (Duplicate)"));
}

TEST_P(WindowsReceiptTest, TheBookingScreensPreviewOpensTheWindowAndNextStepsOn) {
    shell::RegisterShellWindows();
    const QStringList list{receiptOf("LB-0000001"), receiptOf("LB-0000002")};
    QStringList seen;
    // Each receipt window as it shows: the first steps on, the second closes.
    QTimer poll;
    // PrintReceipts does not return while a receipt window is open, so the windows have to be
    // worked from a timer that fires inside their event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<receipts::WINRCT*>(t);
            // A window already dealt with is passed over, so each receipt is handled once however
            // often the timer fires.
            if (!w || !w->isVisible() || seen.contains(w->receiptNo())) continue;
            seen << w->receiptNo();
            if (seen.size() == 1) {
                EXPECT_FALSE(w->lblback->isEnabled());
                // From outside this check, which keeps looking while the next shows.
                QTimer::singleShot(0, w->lblnext, &QPushButton::click);
            } else {
                EXPECT_FALSE(w->lblnext->isEnabled());
                // The first window's modal run has ended: one receipt window at a time.
                int windows = 0;
                for (QWidget* o : QApplication::topLevelWidgets())
                    if (qobject_cast<receipts::WINRCT*>(o)) ++windows;
                EXPECT_EQ(windows, 1);
                w->close();
            }
            // Stop after one window: closing it may have changed the widgets, and the list being
            // walked was taken before that.
            return;
        }
    });
    poll.start(20);
    receipts::PrintReceipts(list[0], list[1], receipts::kPreview, "", "");
    // The order counts as well: the first receipt showed first, and Next led to the second.
    EXPECT_EQ(seen, list);
}

TEST_P(WindowsReceiptTest, TheFourInchReceiptInItsNarrowColumnOnARollLongPage) {
    // The page style must make no difference here, so an A5, a four-inch and an empty setting all
    // have to give the same layout.
    for (const char* style : {"a5", "4INCH", ""}) {
        labreporttest::SetReportSetting("reppagesty", style);
        lab.setSetting("lbreqbktime", "Y");
        receipts::WindowsReceipt r = receipts::BuildFourInchReceipt(receiptOf("LB-0000001"));
        // Four inches of 1440 twips are 5760. Less the right margin of 200, the contents end at
        // 5560, the limit used in the checks below.
        EXPECT_EQ(r.report->pageWidth(), 5760) << style;
        // The factory margins of 1 and 0.2 inch would push the layout off the roll.
        EXPECT_EQ(r.report->leftMargin(), 0) << style;
        EXPECT_EQ(r.report->rightMargin(), 200) << style;
        for (const auto& v : r.report->layout().dumpPage(0)) {
            const QJsonObject o = v.toObject();
            // Boxes and rules end on 5560 (their rectangles one twip past).
            EXPECT_LE(o.value("left").toInt() + o.value("width").toInt(),
                      o.value("kind").toString() == "text" ? 5560 : 5561)
                << o.value("text").toString().toStdString();
        }
        ASSERT_EQ(r.report->pageCount(), 1);
        // As long as the receipt, not an A4 sheet.
        EXPECT_LT(r.report->pageHeight(), 8000) << style;
        const Placed receipt = find(r, "Receipt No."), number = find(r, receiptOf("LB-0000001"));
        EXPECT_EQ(receipt.left, 100);
        EXPECT_EQ(receipt.width, 1008);
        // The caption ends at 100 + 1008 = 1108, short of its value at 1180. Both columns put the
        // value 1080 after the caption: 100 to 1180, and 3052 to 4132.
        EXPECT_EQ(number.left, 1180);
        EXPECT_EQ(find(r, "Regn No.").left, 3052);
        const Placed lab1 = find(r, "LB-0000001");
        EXPECT_EQ(lab1.left, 4132);
        EXPECT_EQ(lab1.top, receipt.top);
        // Column 2 ends with the price column.
        EXPECT_EQ(lab1.width, 5560 - 4132);
        const Placed date = find(r, "Date");
        EXPECT_EQ(date.top - receipt.top, 300);
        EXPECT_EQ(find(r, "Name").top - receipt.top, 600);
        // The date alone, whatever lbreqbktime says.
        db::Recordset booked = lab.conn->query("select tdate from labm where labno = 'LB-0000001'");
        // The expected text is made from the stored booking date, so the check does not depend on
        // the day the test runs.
        const QString day = core::ToDate(booked.value(0)).format("dd/MMM/yyyy");
        EXPECT_TRUE(texts(r).contains(day)) << day.toStdString();
        EXPECT_EQ(find(r, "SNo.").left, 0);
        EXPECT_EQ(find(r, "Test Name").left, 504);
        EXPECT_EQ(find(r, "Test Name").width, 3240);
        EXPECT_EQ(find(r, "Price").left, 4840);
        EXPECT_EQ(find(r, "Test CBC").left, 504);
        EXPECT_EQ(find(r, "Total Amount").left, 3200);
        const Placed total = find(r, "230.00");
        EXPECT_EQ(total.left, 4660);
        // The amounts end at the right edge: 4660 + 900 = 5560.
        EXPECT_EQ(total.width, 900);
        for (const auto& v : r.report->layout().dumpPage(0)) {
            const QJsonObject o = v.toObject();
            // The heading is set in size 8 and the amount captions in size 10. The sizes are read
            // from the dump because find() does not return them.
            if (o.value("text").toString() == "Receipt No.") {
                EXPECT_EQ(o.value("size").toDouble(), 8);
            }
            if (o.value("text").toString() == "Total Amount") {
                EXPECT_EQ(o.value("size").toDouble(), 10);
            }
        }
    }
    // The window: Print, Exit and PDF, a PDF four inches wide.
    receipts::WIN4RCT w(receiptOf("LB-0000001"));
    EXPECT_EQ(w.windowTitle(), "Window Receipt");
    const QString pdf = QDir(lab.folder.path()).filePath("LabReceiptLB-0000001.pdf");
    prompts.expectMessage("Report Exported to file " + pdf);
    w.exportPdf();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    // PDF lengths are in points, 72 to the inch, so four inches are 288.
    EXPECT_NEAR(testsupport::pdfInfo(pdf).width, 288, 0.5);
    const QString page = testsupport::pdfPageTexts(pdf).value(0);
    for (const char* t : {"CASH RECEIPT", "Receipt No.", "Test CBC", "Total Amount"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(t))) << t;
}

TEST_P(WindowsReceiptTest, StoredLengthsGiveTheTwipsTheSettingsMeant) {
    // The second argument of the call below is the length in inches to use for an empty setting:
    // "" gives 1440. A stored "0.0" is a real zero and does not fall back, and blanks around a
    // number are ignored, so " 0.7 " gives 1008.
    const std::pair<const char*, int> cases[] = {{"1.50", 2160},  {"0.0", 0},    {"", 1440},
                                                 {" 0.7 ", 1008}, {"0.50", 720}, {"1", 1440}};
    for (const auto& [stored, twips] : cases)
        EXPECT_EQ(labreport::ReceiptLengthTwips(QString::fromLatin1(stored), 1), twips) << stored;
    // Half a twip rounds to even, as every length of the engine.
    EXPECT_EQ(labreport::ReceiptLengthTwips(QString::number(1250.5 / 1440, 'g', 17), 0), 1250);
    // Seventeen digits carry the number through text without loss, so the half stays exact. 1250.5
    // goes down to 1250 and 1251.5 up to 1252; rounding halves up would turn the first into 1251.
    EXPECT_EQ(labreport::ReceiptLengthTwips(QString::number(1251.5 / 1440, 'g', 17), 0), 1252);
    // A receipt built after the settings change takes the new lengths at once.
    for (const auto& [stored, twips] : cases) {
        // The same cases again by way of the stored setting, where an empty value must also end as
        // one inch.
        labreporttest::SetReportSetting("lblrecleft", stored);
        receipts::WindowsReceipt r = receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
        EXPECT_EQ(r.report->leftMargin(), twips) << stored;
    }
    // The dialog's pages are the receipts' pages.
    labreporttest::SetReportSetting("lblrecleft", "0");
    // With both margins at zero the title is as wide as the page, so its width can be compared
    // with the page size directly.
    labreporttest::SetReportSetting("lblrecrht", "0");
    labreporttest::SetReportSetting("reppagesty", "A5");
    receipts::WindowsReceipt a5 = receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
    EXPECT_EQ(find(a5, "CASH RECEIPT").width, labreport::kReceiptA5.width);
    EXPECT_EQ(receipts::BuildFourInchReceipt(receiptOf("LB-0000001")).report->pageWidth(),
              labreport::kReceiptFourInch.width);
}

TEST_P(WindowsReceiptTest, TheReceiptLogoStandsInTheHeadingOrIsSaidMissing) {
    testsupport::CreateDeclaredTables({"LogoSettingsRcpt"});
    lab.setSetting("reqlogorcpt", "Y");
    const QString file = QDir(lab.folder.path()).filePath("logo.png");
    // The logo's size and place are stored in inches: half an inch high, one wide, and a quarter
    // in from the left.
    lab.conn->execute(
        "insert into LogoSettingsRcpt (flname, ht, wid, lft, tp) values (?, 0.5, "
        "1.0, 0.25, 0.1)",
        {file});
    // The file does not exist yet, only its path is stored. The message must appear, and the
    // receipt must still be built with its tests.
    prompts.expectMessage("Logo For Reciept Defined But Logo File Not Present At Defined Path");
    receipts::WindowsReceipt missing = receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
    EXPECT_TRUE(texts(missing).contains("Test CBC"));
    // The picture is twice as wide as it is high, the same shape as the stored 1.0 by 0.5 inch.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(file));
    receipts::WindowsReceipt r = receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
    bool placed = false;
    for (const auto& v : r.report->layout().dumpPage(0)) {
        const QJsonObject o = v.toObject();
        if (o.value("kind").toString() != "picture") continue;
        placed = true;
        // A quarter inch is 360 twips, one inch 1440 and half an inch 720.
        EXPECT_EQ(o.value("left").toInt() - r.report->leftMargin(), 360);
        EXPECT_EQ(o.value("width").toInt(), 1440);
        EXPECT_EQ(o.value("height").toInt(), 720);
    }
    // The checks in the loop run only if a picture was met, so its presence is checked on its own.
    EXPECT_TRUE(placed);
    // A file that is no picture.
    QFile bad(file);
    // Opening for writing empties the file, so nothing of the real picture is left. It is closed
    // before the build so that the text is on disk when the logo is read.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    prompts.expectMessage("Logo For Reciept Defined But Logo Path Is Not Valid");
    (void)receipts::BuildWindowsReceipt(receiptOf("LB-0000001"));
}

TEST_P(WindowsReceiptTest, TwoTestsARowStandSideBySideUnderTheirCaptions) {
    labreporttest::SetReportSetting("reppagesty", "A4");
    labreporttest::SetReportSetting("lbrcpdoubl", "Y");
    lab.setSetting("Reqrepdate", "Y");
    // This booking holds both CBC and ESR, the pair that should share a row.
    receipts::WindowsReceipt r = receipts::BuildWindowsReceipt(receiptOf("LB-0000002"));
    const QStringList shown = texts(r);
    EXPECT_EQ(shown.count("Test Name"), 2);
    EXPECT_TRUE(shown.contains("Req. Date"));
    EXPECT_FALSE(shown.contains("SNo."));
    EXPECT_FALSE(shown.contains("Price"));
    const Placed cbc = find(r, "Test CBC"), esr = find(r, "Test ESR");
    EXPECT_EQ(cbc.top, esr.top);
    EXPECT_EQ(cbc.left, 1900);
    // The second test stands 4750 twips to the right of the first, at 1900 + 4750 = 6650.
    EXPECT_EQ(esr.left, 6650);
}

TEST_P(WindowsReceiptTest, AReceiptOfTwoPagesIsFramedOnEachFromTheTitle) {
    lab.setSetting("reqbox", "Y");
    // The added tests borrow the head and department of GLU, so they belong to a group that
    // already exists.
    const QString head = lab.text("select lcode from testlib where code = 'GLU'");
    const QString dept = lab.text("select dcode from testlib where code = 'GLU'");
    // Seventy more lines are enough to run past one A4 page. The codes are padded to two digits,
    // X01 to X70.
    for (int n = 1; n <= 70; ++n) {
        const QString code = QStringLiteral("X%1").arg(n, 2, 10, QLatin1Char('0'));
        lab.addTest(code, head, dept);
        // The laboratory and patient numbers are copied from the booking itself, so the new rows
        // belong to it, and booksno n + 1 numbers them one after another.
        lab.conn->execute(
            "insert into labtest (labno, pcode, tcode, bcode, rate, dcode, booksno) "
            "select labno, pcode, ?, ?, 10, ?, ? from labm where labno = 'LB-0000003'",
            {code, code, dept, n + 1});
    }
    receipts::WindowsReceipt r = receipts::BuildWindowsReceipt(receiptOf("LB-0000003"));
    const report::Layout& l = r.report->layout();
    // With a single page the loop below would say nothing about page breaks, so the test stops
    // here in that case.
    ASSERT_GE(l.pageCount(), 2);
    for (int p = 0; p < l.pageCount(); ++p) {
        // The two starting values differ on purpose: a page with neither title nor frame fails the
        // comparison below instead of matching.
        int titleTop = -1, frames = 0, frameTop = -2;
        for (const auto& v : l.dumpPage(p)) {
            const QJsonObject o = v.toObject();
            if (o.value("text").toString() == "CASH RECEIPT") titleTop = o.value("top").toInt();
            if (o.value("kind").toString() == "box" && o.value("width").toInt() > 9000 &&
                o.value("height").toInt() > 1000) {
                ++frames;
                frameTop = o.value("top").toInt();
            }
        }
        // A frame is needed on each page, and just one. Its top must meet the title, which
        // therefore has to be repeated on each page too.
        EXPECT_EQ(frames, 1) << p;
        EXPECT_EQ(frameTop, titleTop) << p;
    }
}

// Both database backends run all of these tests, and the names of the runs tell them apart.
INSTANTIATE_TEST_SUITE_P(Databases, WindowsReceiptTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
