/*
 * Builds the report and rows that the tests print, and finds placed items again in a layout. The
 * demo is put together from the paper and margins through the data to the sections, whose fields
 * name the row set's columns as {ADO.column}. The object names and the order in which objects are
 * added matter to the tests, which look items up by them. Both lookups return pointers into the
 * layout they are given, so they hold only as long as that layout does.
 */
#include "ReportTesting.h"

namespace reporttest {

std::unique_ptr<report::Report> demoReport(int rowsPerHead) {
    auto r = std::make_unique<report::Report>();
    r->setPaper(QPageSize::A4);
    r->setLeftMargin(1440);
    r->setRightMargin(1440);
    r->setTopMargin(1440);
    r->setBottomMargin(720);
    report::RowSet rows({"HCODEPOS", "HNAME", "TNAME", "TVAL", "UNITS", "NORANGE", "ABNORMAL"});
    const char* heads[] = {"HAEMATOLOGY", "BIOCHEMISTRY", "SEROLOGY"};
    // The fifth row of the second head, for example, is "002", "BIOCHEMISTRY", "Test2x5", "14",
    // "mg/dl", "(5-24)", "Y". Every fifth row of a head is abnormal.
    for (int h = 0; h < 3; ++h)
        for (int i = 0; i < rowsPerHead; ++i)
            rows.addRow({QString("%1").arg(h + 1, 3, 10, QChar('0')), QString(heads[h]),
                         QString("Test%1x%2").arg(h + 1).arg(i + 1), QString::number(10 + i),
                         QString("mg/dl"), QString("(5-%1)").arg(20 + i),
                         QString(i % 5 == 4 ? "Y" : "N")});
    r->setData(std::move(rows));
    // Read only now because it depends on the paper and margins set above; the title, band, head
    // name and page number all take this width.
    const double width = r->printableWidth();

    report::Section& title = r->pageHeader().section(1);
    auto& lab = title.addText("City Pathology Laboratory", 0, 0);
    lab.setFontName("Times New Roman");
    lab.setFontSize(14);
    lab.setBold(true);
    lab.setWidth(width);
    lab.setHorizontalAlignment(2);
    report::Section& captions = r->pageHeader().addSection();
    captions.setHeight(400);
    // Each column starts 100 twips after the last one ends: 100, then 100 + 2995.2 + 100 = 3195.2,
    // then 4735.2 and 5641.6, which land on whole twips as 3195, 4735 and 5642.
    double cursor = 100;
    const double widths[] = {2.08 * 1440, 1 * 1440, 0.56 * 1440, 2 * 1440};
    const char* names[] = {"Test Name", "Result", "Units", "Normal Range"};
    for (int c = 0; c < 4; ++c) {
        auto& t = captions.addText(names[c], cursor, 100);
        t.setWidth(widths[c]);
        t.setFontName("Arial");
        t.setBold(true);
        cursor += widths[c] + 100;
    }

    report::Group& group = r->addGroup("{ADO.HCODEPOS}");
    group.header().setRepeatGroupHeader(true);
    report::Section& head = group.header().section(1);
    // Added before the name, so it comes first among the section's items; the PDF tests take the
    // first item as the band and the second as the name.
    head.addBox(0, 0, width, 350).setFillColourRgb(13160660);
    auto& name = head.addField("{ADO.HNAME}", 0, 40);
    name.setWidth(width);
    name.setHorizontalAlignment(2);
    name.setBold(true);
    name.setName("HNAME");

    report::Section& row = r->details().section(1);
    const char* fields[] = {"{ADO.TNAME}", "{ADO.TVAL}", "{ADO.UNITS}", "{ADO.NORANGE}"};
    // The same walk over the same widths as for the captions, which keeps each value under its
    // caption.
    cursor = 100;
    for (int c = 0; c < 4; ++c) {
        auto& f = row.addField(fields[c], cursor, 0);
        f.setWidth(widths[c]);
        if (c == 1) {
            f.setName("RESULT");
            f.setFontName("Courier New");
        }
        cursor += widths[c] + 100;
    }
    // Hidden, so it prints nothing, but the format handler below reads its text to decide the
    // colour of the row's result.
    row.addField("{ADO.ABNORMAL}", 0, 0).setSuppress(true);
    row.setFormatHandler([](report::SectionInstance& i) {
        if (i.text("ABNORMAL") == "Y") i.object("RESULT")->setTextColourRgb(255);
    });
    // An empty second section leaves 60 twips, 3 points, after every row without changing the
    // height of the first.
    r->details().addSection().setHeight(60);

    r->pageFooter().section(1).setHeight(300);
    auto& page = r->pageFooter().section(1).addSpecial(report::SpecialKind::PageNofM, 0, 0);
    page.setWidth(width);
    page.setHorizontalAlignment(3);
    r->reportFooter().section(1).addText("End of Report", 0, 100).setItalic(true);
    return r;
}

report::RowSet textRows(const QString& column, const QStringList& values) {
    report::RowSet rows({column});
    for (const QString& v : values) rows.addRow({v});
    return rows;
}

const report::PlacedItem* findText(const report::Layout& layout, int page, const QString& text,
                                   bool contains) {
    // Checked before the cast below, which would turn a negative page into a huge index.
    if (page < 0 || page >= layout.pageCount()) return nullptr;
    for (const auto& it : layout.pages[size_t(page)].items)
        if (it.kind == report::PlacedItem::Kind::Text &&
            (contains ? it.plainText.contains(text) : it.plainText == text))
            return &it;
    return nullptr;
}

std::vector<const report::PlacedItem*> itemsOf(const report::Layout& layout, int page,
                                               const QString& section) {
    // Items keep the layout's order, so front() is the first one placed; a page out of range gives
    // an empty list.
    std::vector<const report::PlacedItem*> out;
    if (page < 0 || page >= layout.pageCount()) return out;
    for (const auto& it : layout.pages[size_t(page)].items)
        if (it.section == section) out.push_back(&it);
    return out;
}

}  // namespace reporttest
