#pragma once
// A booking of `count` tests for the header and footer tests, with the report's
// texts in RFORMAT, and readers of what the laid-out pages hold.
#include <QImage>
#include <QJsonArray>

#include "LabReportFixture.h"
#include "app/labreport/ReportHeaderFooter.h"
#include "platform/report/Layout.h"
#include "support/PdfTools.h"

namespace labreporttest {

class HeaderFooterFixture {
public:
    explicit HeaderFooterFixture(testsupport::LabDatabase& lab) : lab(lab), db(lab) {
        db.dept("LAB");
        db.head("HAEM", "HAEMATOLOGY", 1);
        db.patient("P1", "Ram Kumar", 30, "M");
        db.booking("LB1", "P1", "Ram Kumar");
        lab.conn->execute("insert into rformat (repwnhd, repwnft, repwnadhd) values (?, ?, ?)",
                          {QString("{\\rtf1\\ansi City Pathology Lab\\par}"),
                           QString("{\\rtf1\\ansi Thank you for choosing us\\par}"),
                           QString("{\\rtf1\\ansi Additional header text\\par}")});
    }
    // Tests T1.. of one head, each with a result.
    void tests(int count) {
        for (int i = 1; i <= count; ++i) {
            const QString code = QString("T%1").arg(i);
            db.test(code, QString("Test number %1").arg(i), "HAEM", i, {}, "u", "1", "9");
            db.result("LB1", code, i, "5");
        }
    }
    // A picture file of one colour.
    QString picture(const QString& name, QColor colour, int w = 200, int h = 100) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = lab.folder.file(name);
        image.save(path);
        return path;
    }
    std::unique_ptr<labreport::LabReport> build(labreport::LabReportRequest req = {}) {
        return BuildReport("LB1", req);
    }
    // The PDF of a report, written once per call.
    QString pdf(labreport::LabReport& r) {
        const QString path = lab.folder.file(QString("report%1.pdf").arg(++pdfs));
        EXPECT_TRUE(report::exportPdf(r.labReport(), path).done());
        return path;
    }

    testsupport::LabDatabase& lab;
    ReportDatabase db;
    int pdfs = 0;
};

// The items of one page (0-based) placed by sections whose label starts with
// `section` ("PH3", "RF", ...).
inline std::vector<report::PlacedItem> ItemsOf(labreport::LabReport& r, int page,
                                               const QString& section) {
    std::vector<report::PlacedItem> items;
    const report::Layout& layout = r.labReport().layout();
    if (page >= layout.pageCount()) return items;
    for (const report::PlacedItem& i : layout.pages[size_t(page)].items)
        if (i.section.startsWith(section)) items.push_back(i);
    return items;
}

// The first text item holding the text; nothing when none.
inline std::optional<report::PlacedItem> TextItem(const std::vector<report::PlacedItem>& items,
                                                  const QString& text) {
    for (const report::PlacedItem& i : items)
        if (i.kind == report::PlacedItem::Kind::Text && i.plainText.contains(text)) return i;
    return std::nullopt;
}

inline int PictureCount(const std::vector<report::PlacedItem>& items) {
    int n = 0;
    for (const report::PlacedItem& i : items) n += i.kind == report::PlacedItem::Kind::Picture;
    return n;
}

}  // namespace labreporttest
