/*
 * Lays out the table-test grid in the details area: a start section that owns the frame and the
 * column separators, seven row sections with a rule after the first, and an end section down to
 * which the frame and separators run. Geometry turns widths into positions, once from the
 * report-wide settings for the design and again for each formatted record from the table settings
 * in its row. The handlers of the start, rule and row sections share that second calculation, so
 * the lines and cells of one record agree.
 */
#include <cmath>

#include "Body.h"
#include "app/core/Conversions.h"
#include "app/labreport/ReportSettingValues.h"

namespace labreport::body {

namespace {

// The grid of one table test: its caption and value columns, its font, and the
// right edge of its frame.
struct GridGeometry {
    double captionWidth = 0, valueWidth = 0;
    double lefts[7] = {};  // lefts[1..6]
    int columns = 0;
    double right = 0;
    QString font;
    double fontSize = 0;
};

// Widths come in inches and leave in twips, 1440 to the inch; testNameWidth is passed on without
// that factor. With captionWidth 2880 and valueWidth 700, lefts[1] is 150 + 2880 + 100 = 3130 and
// lefts[2] is 3930, so a grid of two columns ends at 3930 + 700 + 50 = 4680.
GridGeometry Geometry(const QString& fontName, double fontSize, double capWidth, double colWidth,
                      int columns, const QString& detailFont, double detailSize,
                      double testNameWidth) {
    GridGeometry g;
    g.captionWidth = report::toTwips(capWidth * 1440);
    if (g.captionWidth == 0) g.captionWidth = report::toTwips(testNameWidth);
    g.valueWidth = report::toTwips(colWidth * 1440);
    if (g.valueWidth == 0) g.valueWidth = 700;
    g.lefts[1] = 150 + g.captionWidth + 100;
    for (int k = 2; k <= 6; ++k) g.lefts[k] = g.lefts[k - 1] + g.valueWidth + 100;
    g.columns = columns;
    // The range test also guards the index into lefts, which has no entry past 6. A column count
    // outside 1 to 6 gives a right edge of 0.
    g.right = columns >= 1 && columns <= 6 ? g.lefts[columns] + g.valueWidth + 50 : 0;
    // Font and size are chosen as a pair: a blank name discards the given size too, and the detail
    // size that replaces it is rounded to a whole number.
    if (!fontName.trimmed().isEmpty()) {
        g.font = fontName;
        g.fontSize = fontSize;
    } else {
        g.font = detailFont;
        g.fontSize = std::nearbyint(detailSize);
    }
    return g;
}

// What a grid falls back to when its test sets no font or widths.
struct GridDefaults {
    QString font;
    double size = 0;
    double testNameWidth = 0;
};

// The record's own grid, from the table settings its row carries.
GridGeometry RecordGeometry(const report::SectionInstance& i, const GridDefaults& d) {
    return Geometry(
        i.text(QStringLiteral("TABFONT")), core::ToDbl(i.value(QStringLiteral("TABFONTSIZE"))),
        core::ToDbl(i.value(QStringLiteral("TABCAPWD"))),
        core::ToDbl(i.value(QStringLiteral("TABCOLWD"))),
        int(core::ToDbl(i.value(QStringLiteral("TABCOLS")))), d.font, d.size, d.testNameWidth);
}

// A blank first value cell in row 1 marks a record without a grid; the start, rule and end
// sections use this to hide themselves.
bool NoCaptions(const report::SectionInstance& i) {
    return i.text(QStringLiteral("ROW1val1")).trimmed().isEmpty();
}

// Captions and values grow onto further lines rather than being cut at their
// column: the frame and its separators run from the first section to the last,
// so a taller row stays inside them.
void PlaceRowFields(report::Section& section, int rowNumber, const GridGeometry& g) {
    const QString prefix =
        rowNumber == 1 ? QStringLiteral("ROW1") : QStringLiteral("row%1").arg(rowNumber);
    // The caption has to be added before the values: RestyleRow finds the fields by position,
    // object 1 as the caption and objects 2 to 7 as value columns 1 to 6.
    report::ReportObject& caption = section.addField(QStringLiteral("{ADO.%1}").arg(prefix), 0, 0);
    caption.setLeft(150);
    caption.setTop(0);
    caption.setWidth(g.captionWidth);
    caption.setCanGrow(true);
    caption.setFontName(g.font);
    caption.setFontSize(g.fontSize);
    for (int j = 1; j <= 6; ++j) {
        report::ReportObject& v =
            section.addField(QStringLiteral("{ADO.%1val%2}").arg(prefix).arg(j), 0, 0);
        v.setLeft(g.lefts[j]);
        v.setTop(0);
        v.setWidth(g.valueWidth);
        v.setHorizontalAlignment(2);
        v.setCanGrow(true);
        v.setFontName(g.font);
        v.setFontSize(g.fontSize);
    }
}

// Row sections: the record's own widths and font; value columns the test does
// not have print nothing.
void RestyleRow(report::SectionInstance& i, const GridGeometry& g) {
    for (int k = 1; k <= i.objectCount(); ++k) {
        report::ReportObject& o = i.object(k);
        o.setFontName(g.font);
        o.setFontSize(g.fontSize);
        // The caption needs only a new width, because its left edge is 150 in every grid.
        if (k == 1) {
            o.setWidth(g.captionWidth);
            continue;
        }
        const int column = k - 1;
        o.setLeft(g.lefts[column]);
        o.setWidth(g.valueWidth);
        // With g.columns at 3, objects 5 to 7 are columns 4 to 6 and are suppressed.
        if (column > g.columns) o.setSuppress(true);
    }
}

}  // namespace

void BuildTableGrid(BodyBuilder& b) {
    const testlib::clsTableFontSettings& t = b.s.tableFontSet;
    const GridGeometry g =
        Geometry(t.FONTNAME, t.fontsize, t.capWidth, t.colwisth, b.s.tableColCount, b.detailFont,
                 b.detailSize, b.s.testNameWidth);
    if (!b.s.hasTableTest) return;
    report::Area& d = b.r.details();
    // References to sections are held while further ones are added, so the area must keep its
    // sections at fixed addresses.
    report::Section& start = d.addSection();
    start.setHeight(0);
    start.setSuppressIfBlank(true);
    std::vector<report::Section*> rowSections;
    auto addRow = [&](int number) {
        report::Section& s = d.addSection();
        s.setHeight(0);
        s.setSuppressIfBlank(true);
        PlaceRowFields(s, number, g);
        rowSections.push_back(&s);
    };
    addRow(1);
    report::Section& rule = d.addSection();
    rule.setHeight(0);
    rule.setSuppressIfBlank(true);
    for (int n = 2; n <= 7; ++n) addRow(n);
    report::Section& end = d.addSection();

    rule.addLine(100, 20, g.right, 20).setName(QStringLiteral("GRIDRULE"));
    start.addBox(100, 0, g.right, 20, &end).setName(QStringLiteral("GRIDFRAME"));
    for (int k = 6; k >= 1; --k)
        start.addLine(g.lefts[k] - 20, 0, g.lefts[k] - 20, 20, &end)
            .setName(QStringLiteral("GRIDCOLUMN%1").arg(k));

    // The handlers run when records are formatted, so they hold their own copy of the fallback
    // values instead of a reference to the builder.
    const GridDefaults defaults{b.detailFont, b.detailSize, b.s.testNameWidth};
    start.setFormatHandler([defaults](report::SectionInstance& i) {
        if (NoCaptions(i)) {
            i.setSuppress(true);
            return;
        }
        const GridGeometry own = RecordGeometry(i, defaults);
        if (report::ReportObject* frame = i.object(QStringLiteral("GRIDFRAME")))
            frame->setRight(own.right);
        for (int k = 1; k <= 6; ++k)
            if (report::ReportObject* line = i.object(QStringLiteral("GRIDCOLUMN%1").arg(k))) {
                line->setLeft(own.lefts[k] - 20);
                line->setRight(own.lefts[k] - 20);
                // Separator k stands 20 twips left of value column k, so it is hidden by the same
                // test that RestyleRow applies to the cells.
                line->setSuppress(k > own.columns);
            }
    });
    rule.setFormatHandler([defaults](report::SectionInstance& i) {
        if (NoCaptions(i)) {
            i.setSuppress(true);
            return;
        }
        if (report::ReportObject* line = i.object(QStringLiteral("GRIDRULE")))
            line->setRight(RecordGeometry(i, defaults).right);
    });
    end.setFormatHandler([](report::SectionInstance& i) {
        if (NoCaptions(i)) i.setSuppress(true);
    });
    for (report::Section* s : rowSections)
        s->setFormatHandler([defaults](report::SectionInstance& i) {
            // Rows of another type keep the positions and font given to them at design time.
            if (i.text(QStringLiteral("TYP")).trimmed() != QLatin1String("T")) return;
            RestyleRow(i, RecordGeometry(i, defaults));
        });
}

}  // namespace labreport::body
