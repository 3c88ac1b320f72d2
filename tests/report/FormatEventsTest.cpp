// Format handlers: per instance, once per layout.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "ReportTesting.h"
#include "platform/report/Preview.h"
#include "support/PdfTools.h"

namespace {

using reporttest::findText;

// Two rows share the head 001 and one has 002, and only WBC is abnormal. The tests below count on
// this for their page numbers, handler calls and styled row.
report::RowSet labRows() {
    report::RowSet rows({"HCODEPOS", "TNAME", "TVAL", "TYP", "ABNORMAL"});
    rows.addRow(
        {QString("001"), QString("Haemoglobin"), QString("13.2"), QString("N"), QString("N")});
    rows.addRow({QString("001"), QString("WBC"), QString("19000"), QString("N"), QString("Y")});
    rows.addRow({QString("002"), QString("Glucose"), QString("96"), QString("N"), QString("N")});
    return rows;
}

TEST(FormatEvents, AHandlerStylesItsInstanceOnlyAndTheNextStartsFromTheDesign) {
    report::Report r;
    r.setData(labRows());
    report::Section& d = r.details().section(1);
    d.addField("{ADO.TNAME}", 100, 0).setName("DETTNAME");
    auto& result = d.addField("{ADO.TVAL}", 3195, 0);
    result.setName("DETRESULT");
    result.setWidth(1440);
    d.addField("{ADO.ABNORMAL}").setSuppress(true);
    d.addField("{ADO.HCODEPOS}").setName("HCODEPOS");
    d.find("HCODEPOS")->setSuppress(true);
    QStringList seen;
    // Runs while r.layout() is working, so seen is empty until then. text(2) gives TNAME, the
    // second column of the rows counted from 1. A column that does not exist gives empty text, and
    // the suppressed HCODEPOS is still readable.
    d.setFormatHandler([&](report::SectionInstance& i) {
        // By position, by name in any case, a column the rows lack, a hidden field.
        seen << QString("%1|%2|%3|%4|%5")
                    .arg(i.text(2), i.text("tval"), i.text("{ADO.NoSuchColumn}"),
                         i.fieldValue("hcodepos").toText())
                    .arg(i.recordNumber());
        if (i.text("ABNORMAL") == "Y") {
            // The object belongs to this instance: bold, red and the new width reach the WBC row,
            // while Glucose after it is back to the design.
            report::ReportObject* res = i.object("DETRESULT");
            res->setBold(true);
            res->setTextColourRgb(255);
            res->setWidth(3000);
        }
    });
    const report::Layout& l = r.layout();
    EXPECT_EQ(seen,
              (QStringList{"Haemoglobin|13.2||001|1", "WBC|19000||001|2", "Glucose|96||002|3"}));
    const char* values[] = {"13.2", "19000", "96"};
    for (int row = 0; row < 3; ++row) {
        const auto* v = findText(l, 0, values[row]);
        ASSERT_TRUE(v) << row;
        // Row 1 is WBC; checking the rows on both sides of it catches styling that leaks either
        // way.
        const bool styled = row == 1;
        EXPECT_EQ(v->font.bold, styled) << row;
        EXPECT_EQ(v->colour, styled ? QColor(255, 0, 0) : QColor(0, 0, 0)) << row;
        EXPECT_EQ(v->rect.width(), styled ? 3000 : 1440) << row;
    }
    // The design itself is untouched.
    EXPECT_FALSE(result.font().bold);
    EXPECT_EQ(result.width(), 1440);
}

TEST(FormatEvents, AHandlerCanHideGrowSwapPicturesAndBreakPagesForOneInstance) {
    QTemporaryDir dir;
    QImage logo(96, 48, QImage::Format_RGB32);  // one inch by half an inch at 96 dpi
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
    report::Report r;
    r.setData(labRows());
    report::Section& d = r.details().section(1);
    auto& name = d.addField("{ADO.TNAME}", 0, 0);
    name.setName("NAME");
    name.setWidth(500);
    QImage blank(10, 10, QImage::Format_RGB32);
    auto& picture = d.addPicture(blank, 4000, 0);
    picture.setName("PICTURE");
    picture.setSuppress(true);
    report::Section& comment = r.details().addSection();
    comment.addText("{\\rtf1 {\\b bold} words}", 0, 0).setName("NOTE");
    // Each row takes a different path: Haemoglobin grows and shows the logo, WBC is hidden,
    // Glucose moves to page two. The logo is read from dir when the handler runs, so the directory
    // has to outlive the layout.
    d.setFormatHandler([&](report::SectionInstance& i) {
        if (i.text("TNAME") == "Haemoglobin") {
            i.object("NAME")->setCanGrow(true);  // wraps in its 500 twips
            report::ReportObject* p = i.object("PICTURE");
            p->setPictureFile(dir.filePath("logo.png"));
            p->setWidth(1440);
            p->setHeight(720);
            p->setSuppress(false);
        }
        // Hides this section for WBC but not the comment section after it, which has its own
        // handler and still prints the note.
        if (i.text("TNAME") == "WBC") i.setSuppress(true);
        // The break comes before the record's first section, so its note follows it to page two.
        if (i.text("TNAME") == "Glucose") i.setNewPageBefore(true);
    });
    comment.setFormatHandler([](report::SectionInstance& i) {
        if (i.text("TNAME") == "Glucose") i.object("NOTE")->setTextFormat(report::TextFormat::Rtf);
    });
    const report::Layout& l = r.layout();
    ASSERT_EQ(l.pageCount(), 2);
    const auto* grown = findText(l, 0, "Haemoglobin");
    ASSERT_TRUE(grown);
    EXPECT_GT(grown->rect.height(), 300);  // more than one line
    EXPECT_FALSE(findText(l, 0, "WBC"));
    const auto* glucose = findText(l, 1, "Glucose");
    ASSERT_TRUE(glucose);
    EXPECT_LT(glucose->rect.height(), 300);  // not grown: the design's one line
    int pictures = 0;
    for (const auto& page : l.pages)
        for (const auto& it : page.items)
            if (it.kind == report::PlacedItem::Kind::Picture) {
                ++pictures;
                EXPECT_EQ(it.rect.size(), QSize(1440, 720));
                // The rectangle is in twips and the picture in pixels; 96 by 48 proves that the
                // file replaced the 10 by 10 design picture.
                EXPECT_EQ(it.picture.size(), QSize(96, 48));
            }
    EXPECT_EQ(pictures, 1);
    // The note is plain text for the first two rows and rich text for the third.
    EXPECT_TRUE(findText(l, 0, "{\\rtf1 {\\b bold} words}"));
    EXPECT_TRUE(findText(l, 1, "bold words"));
}

// A handler with state, as the lab report keeps the first head it saw: every
// head after that one starts a new page.
std::unique_ptr<report::Report> separateHeads(int* calls) {
    auto r = std::make_unique<report::Report>();
    r->setData(labRows());
    report::Group& g = r->addGroup("{ADO.HCODEPOS}");
    g.header().section(1).addField("{ADO.HCODEPOS}").setName("HCODEPOS");
    r->details().section(1).addField("{ADO.TNAME}");
    // Shared with the handler, so the remembered head lives on after this function returns and
    // from one layout to the next.
    auto firstHead = std::make_shared<QString>();
    g.header().section(1).setFormatHandler([firstHead, calls](report::SectionInstance& i) {
        ++*calls;
        const QString key = i.fieldValue("HCODEPOS").toText();
        // Empty means that no head has been seen yet, so this relies on keys that are not empty.
        if (firstHead->isEmpty())
            *firstHead = key;
        else if (key != *firstHead)
            i.setNewPageBefore(true);
    });
    return r;
}

TEST(FormatEvents, PreviewPrintAndPdfDrawOneLayoutSoHandlersRunOnce) {
    int calls = 0;
    auto r = separateHeads(&calls);
    report::ReportViewer viewer;
    // The viewer gets a plain pointer while r keeps ownership; r is declared first and so is
    // destroyed after the viewer.
    viewer.setReport(r.get());
    // Moving through the pages must draw from the finished layout, without formatting sections
    // again.
    viewer.lastPage();
    viewer.firstPage();
    const QJsonObject previewed = r->layout().dump();
    QTemporaryDir dir;
    ASSERT_TRUE(report::exportPdf(*r, dir.filePath("a.pdf")).done());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    ASSERT_TRUE(report::printOn(*r, printer, {}).done());
    ASSERT_TRUE(report::exportPdf(*r, dir.filePath("b.pdf")).done());
    // Preview, dump, two PDF exports and a print have all used the report by now; a layout made
    // per output would push the count above 2.
    EXPECT_EQ(calls, 2);  // two heads, formatted once each
    // Printing at high resolution must leave the layout as the preview saw it.
    EXPECT_EQ(r->layout().dump(), previewed);
    for (const char* f : {"a.pdf", "printed.pdf", "b.pdf"}) {
        const QStringList pages = testsupport::pdfPageTexts(dir.filePath(f));
        ASSERT_EQ(pages.size(), 2) << f;
        EXPECT_TRUE(pages[0].contains("WBC")) << f;
        EXPECT_TRUE(pages[1].contains("Glucose")) << f;
    }
    // A layout made again on purpose runs the handlers again, with their state.
    r->relayout();
    // Still two pages, because the handler remembers 001 from the first layout: 001 matches it and
    // 002 breaks again. Asking for the layout before reading calls makes sure the second run has
    // happened, taking the count from 2 to 4.
    EXPECT_EQ(r->layout().pageCount(), 2);
    EXPECT_EQ(calls, 4);
}

}  // namespace
