// Growth and page flow: texts that split or move, groups and records kept together,
// spanning lines and boxes per page, sections at the foot of the page.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "ReportTesting.h"
#include "support/PdfTools.h"

namespace {

using reporttest::findText;

// An RTF text of `lines` paragraphs "Line 1" ... "Line n".
QString longRtf(int lines) {
    QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    for (int i = 1; i <= lines; ++i) rtf += QString("Line %1\\par ").arg(i);
    return rtf + "}";
}

// One row whose details hold an intro block 9000 twips tall, then an RTF comment
// three pages long.
std::unique_ptr<report::Report> commentReport(bool keepTogether) {
    auto r = std::make_unique<report::Report>();
    r->setTopMargin(1440);
    r->setBottomMargin(1440);
    r->setLeftMargin(1440);
    report::RowSet rows({"COMMENTS"});
    rows.addRow({longRtf(150)});
    r->setData(rows);
    r->pageHeader().section(1).addText("Header", 0, 0);
    r->details().section(1).addText("Intro", 0, 0);
    r->details().section(1).setHeight(9000);
    report::Section& s = r->details().addSection();
    auto& f = s.addField("{ADO.COMMENTS}", 100, 0);
    f.setWidth(6000);
    f.setTextFormat(report::TextFormat::Rtf);
    f.setCanGrow(true);
    f.setKeepTogether(keepTogether);
    return r;
}

// The numbers n of the words "Line n" in a page text, in order.
std::vector<int> lineNumbers(const QString& page) {
    std::vector<int> out;
    QRegularExpression re("Line (\\d+)");
    for (auto it = re.globalMatch(page); it.hasNext();)
        out.push_back(it.next().captured(1).toInt());
    return out;
}

TEST(PageFlow, ALongRichTextSplitsBetweenLinesUnlessKeptTogether) {
    QTemporaryDir dir;
    for (bool keep : {false, true}) {
        auto r = commentReport(keep);
        const QString pdf = dir.filePath(keep ? "kept.pdf" : "split.pdf");
        ASSERT_TRUE(report::exportPdf(*r, pdf).done());
        const QStringList pages = testsupport::pdfPageTexts(pdf);
        ASSERT_GE(pages.size(), 3);
        std::vector<int> all;
        for (const QString& p : pages) {
            EXPECT_TRUE(p.contains("Header"));
            const auto n = lineNumbers(p);
            all.insert(all.end(), n.begin(), n.end());
        }
        // Every line once, in order: no line is lost at a break or printed twice.
        std::vector<int> expected(150);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(all, expected) << (keep ? "kept" : "split") << " " << all.size()
                                 << " lines, last " << all.back();
        const auto* first = findText(r->layout(), keep ? 1 : 0, "Line 1", true);
        ASSERT_TRUE(first) << keep;
        const auto* header = findText(r->layout(), keep ? 1 : 0, "Header");
        if (keep) {
            EXPECT_TRUE(lineNumbers(pages[0]).empty());  // moved whole to the next page
            EXPECT_EQ(first->rect.top(), header->rect.bottom() + 1);
        } else {
            EXPECT_EQ(first->rect.top(),
                      header->rect.bottom() + 1 + 9000);  // right below the intro
            const auto onFirst = lineNumbers(pages[0]);
            EXPECT_GT(onFirst.size(), 5u);
            // The page is filled: the next line would not have fitted.
            const auto& slice = *first;
            EXPECT_LE(slice.rect.bottom(), r->pageHeight() - r->bottomMargin());
            EXPECT_GT(slice.rect.bottom() + 300, r->pageHeight() - r->bottomMargin());
        }
    }
}

TEST(PageFlow, AGroupKeptTogetherThatDoesNotFitTheRestOfThePageStartsTheNext) {
    for (bool keep : {false, true}) {
        report::Report r;
        r.setTopMargin(720);
        r.setBottomMargin(720);
        report::RowSet rows({"G", "T"});
        for (int g = 1; g <= 2; ++g)
            for (int i = 1; i <= 20; ++i)
                rows.addRow({QString("Group%1").arg(g), QString("G%1R%2").arg(g).arg(i)});
        r.setData(rows);
        report::Group& group = r.addGroup("G");
        group.header().section(1).addField("G", 0, 0);
        group.header().setKeepGroupTogether(keep);
        r.details().section(1).addField("T", 0, 0);
        r.details().section(1).setHeight(
            400);  // a group is some 8200 twips: one fits a page, two do not
        const auto* onFirst = findText(r.layout(), 0, "Group2");
        const auto* onSecond = findText(r.layout(), 1, "Group2");
        EXPECT_EQ(onFirst != nullptr, !keep);
        ASSERT_EQ(onSecond != nullptr, keep);
        if (keep) {
            EXPECT_EQ(onSecond->rect.top(), 720);
        }
    }
}

TEST(PageFlow, ARecordKeptTogetherIsNotPartedBetweenItsSections) {
    for (bool keep : {false, true}) {
        report::Report r;
        // 15898 twips of body: nineteen records of 800 and 698 to spare, room for a
        // record's first section (300) but not its second (500).
        r.setTopMargin(220);
        r.setBottomMargin(720);
        QStringList values;
        for (int i = 1; i <= 25; ++i) values << QString("R%1").arg(i);
        r.setData(reporttest::textRows("T", values));
        r.details().section(1).setHeight(300);
        r.details().section(1).addField("T");
        r.details().addSection().setHeight(500);
        r.details().setKeepTogether(keep);
        const auto* r20 = findText(r.layout(), 0, "R20");
        EXPECT_EQ(r20 != nullptr, !keep);
        EXPECT_EQ(findText(r.layout(), 1, "R20") != nullptr, keep);
        if (keep) {
            EXPECT_EQ(findText(r.layout(), 1, "R20")->rect.top(), 220);
        }
    }
}

TEST(PageFlow, SpanningLinesAndBoxesAreDrawnPerPageSegment) {
    auto r = commentReport(false);
    // A frame from the intro section to the comment's section, and a rule from the
    // report header down to the report footer.
    report::Section& intro = r->details().section(1);
    report::Section& comment = r->details().section(2);
    intro.addBox(0, 9000 - 100, 6200, 0, &comment).setExtendToBottom(true);
    r->reportHeader().section(1).addLine(50, 0, 50, 0, &r->reportFooter().section(1));
    r->reportFooter().section(1).addText("The end", 200, 0);
    const report::Layout& l = r->layout();
    ASSERT_GE(l.pageCount(), 3);
    for (int p = 0; p < l.pageCount(); ++p) {
        std::vector<const report::PlacedItem*> boxes, rules;
        for (const auto& it : l.pages[p].items) {
            if (it.kind == report::PlacedItem::Kind::Box) boxes.push_back(&it);
            if (it.kind == report::PlacedItem::Kind::Line) rules.push_back(&it);
        }
        ASSERT_EQ(boxes.size(), 1u) << p;
        ASSERT_EQ(rules.size(), 1u) << p;
        const bool first = p == 0, last = p == l.pageCount() - 1;
        EXPECT_EQ(boxes[0]->openTop, !first) << p;
        EXPECT_EQ(boxes[0]->openBottom, !last) << p;
        EXPECT_EQ(rules[0]->line.x1(), rules[0]->line.x2());
        // The text of the page lies inside its segment of the frame.
        for (const auto& it : l.pages[p].items)
            if (it.kind == report::PlacedItem::Kind::Text && it.plainText.startsWith("Line")) {
                EXPECT_GE(it.rect.top(), boxes[0]->rect.top()) << p;
                EXPECT_LE(it.rect.bottom(), boxes[0]->rect.bottom() + 1) << p;
            }
    }
    // The last segment of the rule ends at the top of the report footer.
    const auto* end = findText(l, l.pageCount() - 1, "The end");
    ASSERT_TRUE(end);
    for (const auto& it : l.pages.back().items)
        if (it.kind == report::PlacedItem::Kind::Line) {
            EXPECT_EQ(it.line.y2(), end->rect.top());
        }
}

TEST(PageFlow, APageHeaderBoxEndingInTheReportFooterFramesEachPageFromTheHeader) {
    report::Report r;
    QStringList values;
    for (int i = 1; i <= 80; ++i) values << QString("Line %1").arg(i);
    r.setData(reporttest::textRows("T", values));
    r.pageHeader().section(1).setHeight(400);
    r.pageHeader().section(1).addText("Title", 0, 0);
    report::Section& band = r.pageHeader().addSection();
    band.setHeight(300);
    band.addText("Caption", 0, 0);
    r.details().section(1).setHeight(300);
    r.details().section(1).addField("T");
    report::Section& closing = r.reportFooter().addSection();
    r.reportFooter().section(1).setHeight(300);
    r.reportFooter().section(1).addText("Amounts", 0, 0);
    closing.setHeight(0);
    r.pageHeader().section(1).addBox(0, 0, 6000, 10, &closing).setExtendToBottom(true);
    const report::Layout& l = r.layout();
    ASSERT_GE(l.pageCount(), 2);
    for (int p = 0; p < l.pageCount(); ++p) {
        std::vector<const report::PlacedItem*> boxes;
        for (const auto& it : l.pages[p].items)
            if (it.kind == report::PlacedItem::Kind::Box) boxes.push_back(&it);
        ASSERT_EQ(boxes.size(), 1u) << p;
        const auto* title = findText(l, p, "Title");
        ASSERT_TRUE(title) << p;
        EXPECT_EQ(boxes[0]->rect.top(), title->rect.top()) << p;
        EXPECT_FALSE(boxes[0]->openTop) << p;
        EXPECT_FALSE(boxes[0]->openBottom) << p;
        // Every line of the page lies inside the page's frame.
        for (const auto& it : l.pages[p].items)
            if (it.kind == report::PlacedItem::Kind::Text && it.plainText.startsWith("Line")) {
                EXPECT_LE(it.rect.bottom(), boxes[0]->rect.bottom() + 1) << p;
            }
    }
    // On the last page the frame closes below the amounts.
    const auto* amounts = findText(l, l.pageCount() - 1, "Amounts");
    ASSERT_TRUE(amounts);
    for (const auto& it : l.pages.back().items)
        if (it.kind == report::PlacedItem::Kind::Box) {
            EXPECT_GE(it.rect.bottom() + 1, amounts->rect.top() + 300);
        }
}

TEST(PageFlow, LinesRunAcrossOrDownNeverAslant) {
    report::Report r;
    r.setLeftMargin(1000);
    r.setData(reporttest::textRows("T", {"row"}));
    r.details().section(1).setHeight(500);
    r.details().section(1).addLine(0, 0, 1750, 300);    // two ends apart: runs down at its left
    r.details().section(1).addLine(100, 20, 3000, 20);  // one height: runs across
    r.reportHeader().section(1).addLine(4700, 0, 4500, 20, &r.reportFooter().section(1));
    r.reportFooter().section(1).setHeight(100);
    std::vector<QLine> lines;
    for (const auto& it : r.layout().pages[0].items)
        if (it.kind == report::PlacedItem::Kind::Line) lines.push_back(it.line);
    ASSERT_EQ(lines.size(), 3u);
    const int top = r.topMargin();
    EXPECT_EQ(lines[0], QLine(1000, top, 1000, top + 300));
    EXPECT_EQ(lines[1], QLine(1100, top + 20, 4000, top + 20));
    EXPECT_EQ(lines[2], QLine(5700, top, 5700, top + 500 + 20));
}

TEST(PageFlow, ALastReportFooterSectionCanPrintAtTheFootOfThePage) {
    report::Report r;
    r.setBottomMargin(500);
    r.setData(reporttest::textRows("T", {"only row"}));
    r.details().section(1).addField("T");
    r.pageFooter().section(1).setHeight(700);
    r.reportFooter().section(1).addText("Remarks");
    report::Section& sign = r.reportFooter().addSection();
    sign.setHeight(600);
    sign.setPrintAtBottomOfPage(true);
    sign.addText("Signatory");
    const auto* remarks = findText(r.layout(), 0, "Remarks");
    const auto* signatory = findText(r.layout(), 0, "Signatory");
    ASSERT_TRUE(remarks && signatory);
    EXPECT_EQ(signatory->rect.top(), r.pageHeight() - 500 - 700 - 600);
    EXPECT_LT(remarks->rect.top(), 2000);
    EXPECT_EQ(r.layout().pageCount(), 1);
}

TEST(PageFlow, NewPageBeforeStartsAPageOnlyWhenTheBodyHasSomething) {
    report::Report r;
    r.setData(reporttest::textRows("T", {"a", "b", "c"}));
    r.details().section(1).addField("T");
    r.details().section(1).setNewPageBefore(true);  // the first record has nothing above it
    EXPECT_EQ(r.layout().pageCount(), 3);
    EXPECT_TRUE(findText(r.layout(), 0, "a"));
    EXPECT_TRUE(findText(r.layout(), 2, "c"));
}

}  // namespace
