// What receipts, slips, worksheets and tabular reports need of the engine:
// special fields, sums, rounded boxes, sub-reports, the layout dump.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "ReportTesting.h"
#include "support/PdfTools.h"

namespace {

using reporttest::findText;

// Gives a colour as the single number the colour setters take, so the tests can write red, green
// and blue apart. Elsewhere in these tests 255 prints red and 65535 yellow, so red is the lowest
// byte and green the next.
qint64 rgbOf(int r, int g, int b) {
    return report::rgbNumberOf(QColor(r, g, b));
}

TEST(DocumentFeatures, RecordNumbersPrintDateSumsPerGroupAndGrandTotal) {
    report::Report r;
    report::RowSet rows({"DEPT", "TEST", "AMOUNT"});
    rows.addRow({QString("LAB"), QString("CBC"), 250.5});
    rows.addRow({QString("LAB"), QString("ESR"), QString("100")});  // numbers as text add too
    rows.addRow({QString("XRAY"), QString("Chest"), 400});
    // A null amount adds nothing, yet the row still counts as a record: the XRAY sum stays 400 and
    // Knee is numbered 4.
    rows.addRow({QString("XRAY"), QString("Knee"), base::Value::null()});
    r.setData(rows);
    // Fixed, so that the expected text does not depend on the day the test runs.
    r.setPrintDate(base::DateTime::fromParts(2024, 3, 7));
    r.reportHeader()
        .section(1)
        .addSpecial(report::SpecialKind::PrintDate, 0, 0)
        .setDatePattern("dd/MMM/yyyy");
    report::Group& g = r.addGroup("DEPT");
    g.header().section(1).addField("DEPT");
    report::Section& d = r.details().section(1);
    d.addSpecial(report::SpecialKind::RecordNumber, 0, 0).setName("NO");
    d.addField("TEST", 500, 0);
    // The same column is summed twice, once by its braced name and once by its bare one, so both
    // spellings must reach AMOUNT. The two differ in their number pattern: 350.5 prints as
    // "350.50" here and as "350.5" in the sum below.
    auto& deptSum = g.footer().section(1).addSum("{ADO.AMOUNT}", 3000, 0);
    deptSum.setNumberPattern("0.00");
    deptSum.setName("DEPTSUM");
    g.footer().section(1).addSum("AMOUNT", 6000, 0).setName("PLAIN");
    // The same sum placed in the report footer runs over both groups: 250.5 + 100 + 400 = 750.5,
    // printed as "750.50".
    r.reportFooter().section(1).addSum("AMOUNT", 3000, 0).setNumberPattern("#,##0.00");
    r.pageFooter().section(1).addSpecial(report::SpecialKind::PageNumber, 0, 0);
    r.pageFooter().section(1).addSpecial(report::SpecialKind::TotalPages, 1000, 0);

    const report::Layout& l = r.layout();
    EXPECT_TRUE(findText(l, 0, "07/Mar/2024"));
    QStringList numbers, sums;
    // Items are read in layout order, so each group gives its patterned sum and then its plain
    // one.
    for (const auto& it : l.pages[0].items) {
        if (it.name == "NO") numbers << it.plainText;
        if (it.name == "DEPTSUM" || it.name == "PLAIN") sums << it.plainText;
    }
    // Numbering runs on across the group break; a count restarted per group would give 1, 2, 1, 2.
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(sums, (QStringList{"350.50", "350.5", "400.00", "400"}));
    EXPECT_TRUE(findText(l, 0, "750.50"));
    // PF1 is the first page footer section. Its items come in the order they were added, page
    // number before total, and both are 1 because everything fits on one page.
    EXPECT_EQ(reporttest::itemsOf(l, 0, "PF1").size(), 2u);
    EXPECT_EQ(reporttest::itemsOf(l, 0, "PF1")[0]->plainText, "1");
    EXPECT_EQ(reporttest::itemsOf(l, 0, "PF1")[1]->plainText, "1");
}

TEST(DocumentFeatures, RichTextThatSetsNoFontPrintsInTheObjectsFont) {
    report::Report r;
    // The text has neither a font table nor a size, so font and size have to come from the object.
    auto& f = r.reportHeader().section(1).addText("{\\rtf1\\ansi plain words}", 0, 0);
    f.setTextFormat(report::TextFormat::Rtf);
    f.setFontName("Courier New");
    f.setFontSize(14);
    f.setCanGrow(true);
    f.setWidth(5000);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("rtf.pdf");
    ASSERT_TRUE(report::exportPdf(r, pdf).done());
    const QStringList fonts = testsupport::pdfFonts(pdf);
    // A default font brought in by the rich text conversion would show up as another entry or in
    // place of this one.
    ASSERT_EQ(fonts.size(), 1);
    // Courier New is expected to resolve to Liberation Mono, so the test needs a machine whose
    // font matching does that.
    EXPECT_TRUE(fonts[0].contains("LiberationMono")) << fonts[0].toStdString();
    const auto* w = testsupport::findWord(testsupport::pdfWords(pdf), "plain");
    ASSERT_TRUE(w);
    EXPECT_GT(w->yMax - w->yMin, 12.5);  // 14 points, not the 10 of the default
}

TEST(DocumentFeatures, RoundedFilledBoxesAndBackColours) {
    report::Report r;
    report::Section& s = r.reportHeader().section(1);
    // The arguments are left, top, right and bottom in twips: a box of 2880 by 1440, two inches by
    // one. The pixel checks below use these numbers as page positions, so they rely on the section
    // starting at the page's top left corner.
    auto& box = s.addBox(1440, 1440, 1440 + 2880, 1440 + 1440);
    box.setCornerEllipse(465, 465);
    box.setFillColourRgb(rgbOf(200, 230, 255));
    box.setLineThickness(30);
    box.setDropShadow(true);
    auto& label = s.addText("Receipt", 1440 + 300, 1440 + 300);
    label.setBackColourRgb(65535);  // yellow
    QTemporaryDir dir;
    const QString pdf = dir.filePath("box.pdf");
    ASSERT_TRUE(report::exportPdf(r, pdf).done());
    const QImage page = testsupport::pdfPageImage(pdf, 1, 144);  // 10 twips a pixel
    ASSERT_FALSE(page.isNull());
    // Takes twips and divides down to pixels, so the point (2880, 2440) reads pixel (288, 244).
    auto px = [&](int twipsX, int twipsY) { return page.pixelColor(twipsX / 10, twipsY / 10); };
    // 1000 below the top edge keeps this point well under the label, whose yellow background
    // starts 300 below it.
    EXPECT_EQ(px(1440 + 1440, 1440 + 1000), QColor(200, 230, 255));  // inside the fill
    EXPECT_EQ(px(1440 + 20, 1440 + 20), QColor(255, 255, 255));      // cut off by the round corner
    // 40 twips past the right edge also clears the outer half of the 30 twip outline, so the
    // shadow itself is what gets read.
    EXPECT_EQ(px(1440 + 2880 + 40, 1440 + 720), QColor(128, 128, 128));  // the shadow at the right
    const auto* text = findText(r.layout(), 0, "Receipt");
    ASSERT_TRUE(text);
    // The label was given no size, so its rectangle is taken from the layout. A point close to the
    // top right corner should meet background and not a letter.
    EXPECT_EQ(px(text->rect.right() - 5, text->rect.top() + 5), QColor(255, 255, 0));
    const QJsonArray items = r.layout().dumpPage(0);
    // The box was added before the label, so it comes first in the dump.
    EXPECT_EQ(items[0].toObject()["kind"].toString(), "box");
    EXPECT_EQ(items[0].toObject()["fill"].toDouble(), double(rgbOf(200, 230, 255)));
}

TEST(DocumentFeatures, AnUnfilledBoxShowsItsShadowOnlyBesideAndUnderIt) {
    report::Report r;
    report::Section& s = r.reportHeader().section(1);
    auto& box = s.addBox(1440, 1440, 1440 + 2880, 1440 + 1440);
    box.setLineThickness(30);
    box.setDropShadow(true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("shadow.pdf");
    ASSERT_TRUE(report::exportPdf(r, pdf).done());
    const QImage page = testsupport::pdfPageImage(pdf, 1, 144);  // 10 twips a pixel
    ASSERT_FALSE(page.isNull());
    auto px = [&](int twipsX, int twipsY) { return page.pixelColor(twipsX / 10, twipsY / 10); };
    // The centre would turn grey if the shadow were drawn as a whole rectangle behind the box,
    // since no fill covers it here.
    EXPECT_EQ(px(1440 + 1440, 1440 + 720), QColor(255, 255, 255));        // inside: the page
    EXPECT_EQ(px(1440 + 2880 + 40, 1440 + 720), QColor(128, 128, 128));   // beside
    EXPECT_EQ(px(1440 + 1440, 1440 + 1440 + 40), QColor(128, 128, 128));  // under
}

// A culture's antibiotics: a sub-report over its own rows, grouped by class, in a
// details section of the report it sits in.
TEST(DocumentFeatures, ASubreportLaysOutItsOwnRowsWithItsGroupRepeatedOnANewPage) {
    report::Report r;
    r.setTopMargin(720);
    r.setBottomMargin(720);
    report::RowSet rows({"TNAME", "MED1"});
    rows.addRow({QString("Urine culture"), QString("yes")});
    // The empty MED1 makes the handler below hide the whole culture section for this record,
    // sub-report included.
    rows.addRow({QString("Glucose"), QString()});
    r.setData(rows);
    r.pageHeader().section(1).addText("Lab header");
    r.details().section(1).addField("TNAME");
    r.details().section(1).setHeight(7000);  // the culture's findings fill half a page
    report::Section& culture = r.details().addSection();
    // The field is there to be read by the handler and is not printed: a suppressed field still
    // gives its value.
    culture.addField("{ADO.MED1}").setName("MEDICINEINCULT");
    culture.find("MEDICINEINCULT")->setSuppress(true);
    culture.setFormatHandler([](report::SectionInstance& i) {
        if (i.fieldValue("MEDICINEINCULT").toText().trimmed().isEmpty()) i.setSuppress(true);
    });
    auto& holder = culture.addSubreport("subrep", 0, 0);
    // The report hands out its sub-report by name, and it must be the very object the holder has,
    // or the set-up below would go to a different one.
    report::Report* sub = r.subreport("subrep");
    ASSERT_EQ(sub, holder.subreport());
    report::RowSet meds({"grpname", "medname1", "result1"});
    // The classes come in reverse alphabetical order, so sorted groups would fail the order check
    // below. The 36 rows of 300 twips take 10800, under a record that already took 7000, which
    // pushes the sub-report past the first page.
    for (const char* grp : {"C", "B", "A"})
        for (int i = 1; i <= 12; ++i)
            meds.addRow({QString(grp), QString("%1-drug%2").arg(grp).arg(i), QString("S")});
    sub->setData(meds);
    sub->reportHeader().section(1).addText("Antibiotic", 100, 0);
    report::Group& grp = sub->addGroup("{ADO.grpname}");
    grp.header().setRepeatGroupHeader(true);
    // The band is added before the name, so it is drawn beneath it and comes first among the
    // header's items, which the check on heads[1] relies on.
    grp.header().section(1).addBox(0, 0, 9000, 350).setFillColourRgb(13160660);
    grp.header().section(1).addField("{ADO.grpname}", 100, 40).setBold(true);
    sub->details().section(1).addField("{ADO.medname1}", 100, 0);
    sub->details().section(1).addField("{ADO.result1}", 3500, 0);
    sub->details().section(1).setHeight(300);
    sub->reportFooter().section(1).addText("End of antibiotics", 100, 0);

    const report::Layout& l = r.layout();
    ASSERT_GE(l.pageCount(), 2);
    // In order, every drug once, after its class; the page breaks between rows, and the
    // class goes on under its band again at the top of the next page.
    QStringList order;
    for (int p = 0; p < l.pageCount(); ++p)
        for (const auto& it : l.pages[p].items)
            if (it.kind == report::PlacedItem::Kind::Text) order << it.plainText;
    // indexOf compares whole strings, so "C" finds the class heading and not "C-drug1", and it
    // gives the first heading even though one is repeated.
    const int c = order.indexOf("C"), b = order.indexOf("B"), a = order.indexOf("A");
    EXPECT_TRUE(c >= 0 && c < b && b < a) << order.join(",").toStdString();
    EXPECT_EQ(order.filter("-drug").size(), 36);
    // A single end line also shows that the sub-report was not laid out again for Glucose.
    EXPECT_EQ(order.count("End of antibiotics"), 1);
    // Finds the first sub-report detail on page two; its sections carry the sub-report's name as a
    // prefix. The pointer leads into the layout's own items and is good as long as that layout
    // stands.
    const auto* firstOnPage2 = [&]() -> const report::PlacedItem* {
        for (const auto& it : l.pages[1].items)
            if (it.section == "subrep:D1") return &it;
        return nullptr;
    }();
    ASSERT_TRUE(firstOnPage2);
    const auto heads = reporttest::itemsOf(l, 1, "subrep:GH1-1");
    ASSERT_EQ(heads.size(), 2u);  // the band and the class's name, repeated
    EXPECT_LT(heads[1]->rect.top(), firstOnPage2->rect.top());
    // The drug names begin with their class letter, as in "C-drug5", so this ties the repeated
    // heading to the very group that goes on.
    EXPECT_EQ(heads[1]->plainText, QString(firstOnPage2->plainText.left(1)));
    EXPECT_TRUE(findText(l, 1, "Lab header"));
    // The sub-report sits at its section's place, under the record it belongs to.
    const auto* culturesRow = findText(l, 0, "Urine culture");
    const auto* title = findText(l, 0, "Antibiotic");
    ASSERT_TRUE(culturesRow && title);
    // Both texts sit at the top of their sections, so they lie exactly one 7000 twip details
    // section apart.
    EXPECT_EQ(title->rect.top(), culturesRow->rect.top() + 7000);
    // The outer report takes up its next record after the sub-report has ended, on whichever page
    // that is.
    EXPECT_TRUE(findText(l, l.pageCount() - 1, "Glucose"));
}

}  // namespace
