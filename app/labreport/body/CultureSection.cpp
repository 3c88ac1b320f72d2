/*
 * Decides how a report shows antibiotics and builds that layout. When the state asks for the
 * inline layout, or no culture test has result rows, one detail section prints up to three
 * medicine fields per record. Otherwise each culture test with rows gets a detail section of its
 * own, holding a sub-report with findings, grouped antibiotic pairs and a legend. The sections
 * belong to the main report and come up for every record, so a format handler hides each one where
 * it does not apply.
 */
#include "Body.h"
#include "app/core/Conversions.h"
#include "app/labreport/ReportRows.h"
#include "app/labreport/ReportSettingValues.h"

namespace labreport::body {

namespace {

// Red sits in the lowest byte: 212 + 208 * 256 + 200 * 65536 = 13160660.
constexpr qint64 kGroupBand = 13160660;  // the grey 212, 208, 200

bool HasCultureRows(db::Connection& conn, const QString& testCode, const QString& labno) {
    db::Recordset rs =
        conn.query(QStringLiteral("select count(*) from LabTestCult where tcode = ? and labno = ?"),
                   {base::Value(testCode), base::Value(labno)});
    return !rs.eof() && core::ToDbl(rs.value(0)) > 0;
}

// The record's culture section prints where med1 is filled; in the table layout
// only in the record of its own culture test.
void SuppressUnlessMedicines(report::SectionInstance& i, const QString& testCode) {
    // An empty testCode switches the second condition off, so the inline layout goes by the
    // medicine field alone. With a code, the section shows just in records of that test, compared
    // without regard to case.
    if (core::ToStr(i.fieldValue(QStringLiteral("MEDICINEINCULT"))).trimmed().isEmpty() ||
        (!testCode.isEmpty() &&
         i.text(QStringLiteral("TESTCODE")).trimmed().compare(testCode, Qt::CaseInsensitive) != 0))
        i.setSuppress(true);
}

void ApplyMedicineFont(report::ReportObject& o) {
    o.setFontName(ReportValue(QStringLiteral("lculmedfnt")));
    o.setFontSize(getFontsizeforRepoTun(QStringLiteral("lculmedsiz")));
}

// Builds one test's sub-report in a fixed order: data first, then the header and footer sections,
// the findings, the group band, the row and the legend. The number serves only to give the
// sub-report a distinct name: subrep, subrep2, subrep3.
void BuildAntibioticTable(BodyBuilder& b, report::Section& section, const QString& testCode,
                          int number) {
    const QString labno = b.s.request.labno;
    QString colonyCount, gramStain, cultureReport;
    db::Recordset texts = b.lab.connection().query(
        QStringLiteral("select cultfld, cultval, cultsno from LabTestCult where tcode = ? and "
                       "labno = ? and cultfld in ('GS', 'CR', 'CC') order by cultsno"),
        {base::Value(testCode), base::Value(labno)});
    for (; !texts.eof(); texts.moveNext()) {
        const QString kind = core::ToStr(texts.value(0)).trimmed().toUpper();
        const QString value = core::ToStr(texts.value(1));
        // The rows arrive by serial number, so if a kind occurs twice the value with the higher
        // number replaces the earlier one.
        if (kind == QLatin1String("CC")) colonyCount = value;
        if (kind == QLatin1String("GS")) gramStain = value;
        if (kind == QLatin1String("CR")) cultureReport = value;
    }

    report::RowSet pairs({QStringLiteral("grpname"), QStringLiteral("medname1"),
                          QStringLiteral("medname2"), QStringLiteral("result1"),
                          QStringLiteral("result2")});
    // Results are gathered separately for the legend, since the row set is moved into the
    // sub-report before the legend is made.
    QStringList results;
    for (const AntibioticPair& p : b.lab.antibioticPairs)
        if (p.testcode.compare(testCode, Qt::CaseInsensitive) == 0) {
            pairs.addRow({p.GRPName, p.MedName1, p.MedName2, p.Result1, p.Result2});
            results << p.Result1 << p.Result2;
        }
    // Must be read before the move below, after which the row set's content can no longer be
    // relied on.
    const bool empty = pairs.rowCount() == 0;

    const double W = b.W;
    section.setKeepTogether(false);
    const QString name =
        number == 1 ? QStringLiteral("subrep") : QStringLiteral("subrep%1").arg(number);
    report::ReportObject& object = section.addSubreport(name, 0, 0);
    object.setKeepTogether(false);
    object.setWidth(W);
    report::Report& sub = *object.subreport();
    sub.setData(std::move(pairs));
    for (report::Area* a : {&sub.reportHeader(), &sub.reportFooter(), &sub.details()})
        a->setKeepTogether(false);
    report::Section& rh1 = sub.reportHeader().section(1);
    // BuildCultureFindings fetches this second header section by number, so it has to be added
    // before that call.
    report::Section& rh2 = sub.reportHeader().addSection();
    report::Section& rf1 = sub.reportFooter().section(1);
    report::Section& rf2 = sub.reportFooter().addSection();
    for (report::Section* s : {&rh1, &rh2, &rf1, &rf2, &sub.details().section(1)})
        s->setKeepTogether(false);
    rh1.setHeight(40);
    rh2.setHeight(40);
    rf1.setHeight(40);
    rf2.setHeight(0);
    sub.setTopMargin(0);

    if (empty) {
        // Without antibiotic pairs the whole sub-report is hidden, and neither the findings nor
        // the legend are built for it.
        object.setSuppress(true);
    } else {
        object.setSuppress(false);
        BuildCultureFindings(b, sub, testCode, gramStain, cultureReport, colonyCount);
    }

    // The frame runs down the whole table; every line stays inside the page.
    rh2.addLine(4700, 0, 4500, 20, &rf1).setLineThickness(15);
    rh2.addLine(0, 0, 0, 20, &rf1).setLineThickness(15);
    rh2.addLine(W - 20, 0, W - 20, 20, &rf1).setLineThickness(15);

    report::Group& group = sub.addGroup(QStringLiteral("{ADO.grpname}"));
    report::Area& gh = group.header();
    gh.setKeepGroupTogether(false);
    // A group that runs over a page break prints its name again at the top of the next page.
    gh.setRepeatGroupHeader(true);
    group.footer().section(1).setKeepTogether(false);
    report::Section& band = gh.section(1);
    // The group name stands over both medicine columns, at the same left positions as the medicine
    // names in the rows.
    for (double left : {100.0, 4750.0}) {
        report::ReportObject& g = band.addField(QStringLiteral("{ADO.grpname}"), left, 0);
        g.setWidth(3350);
        g.setCanGrow(true);
        g.setHeight(260);
        g.setBold(true);
        ApplyMedicineFont(g);
    }
    band.setKeepTogether(false);
    band.addBox(0, 0, W, 350).setFillColourRgb(kGroupBand);
    group.footer().section(1).setHeight(0);

    report::Section& row = sub.details().section(1);
    // The rule lies at 300, below the fields' height of 260.
    row.addLine(0, 300, W - 20, 300);
    struct Column {
        const char* field;
        double left, width;
        bool medicineFont;
    };
    // The two halves of a pair share one row. Each name ends before its result starts: 100 + 3350
    // = 3450 against 3500, and 4750 + 3350 = 8100 exactly.
    for (const Column& c :
         {Column{"{ADO.medname1}", 100, 3350, true}, Column{"{ADO.RESULT1}", 3500, 500, false},
          Column{"{ADO.medname2}", 4750, 3350, true}, Column{"{ADO.RESULT2}", 8100, 500, false}}) {
        report::ReportObject& f = row.addField(QString::fromLatin1(c.field), c.left, 0);
        f.setWidth(c.width);
        f.setCanGrow(true);
        f.setHeight(260);
        if (c.medicineFont) ApplyMedicineFont(f);
    }
    row.addLine(0, 0, 1750, 300).setLineThickness(15);
    row.addLine(W - 20, 0, W - 20, 280).setLineThickness(15);

    // Under the table, what its bare letters stand for, in the laboratory's words.
    const QString legend = SensitivityLegend(results, ReportSensitivityCaptions());
    // Placed in the second footer section, which has no height of its own until there is a legend
    // to print.
    if (!empty && !legend.isEmpty()) {
        report::ReportObject& t = rf2.addText(legend, 100, 60);
        t.setWidth(W - 100);
        t.setHeight(240);
        t.setCanGrow(true);
        t.setFontName(b.detailFont);
        t.setFontSize(b.detailSize);
    }
}

}  // namespace

void BuildCultureSection(BodyBuilder& b) {
    report::Area& d = b.r.details();
    LabReportState& s = b.s;
    // The table layout needs a culture test with culture result rows.
    QStringList withRows;
    for (const QString& code : s.cultureTests)
        if (HasCultureRows(b.lab.connection(), code, s.request.labno)) withRows << code;
    // With no test to build a table for, the inline layout is the fallback, whatever the setting
    // was.
    if (withRows.isEmpty()) s.sensitivitySameColumn = true;

    auto cultureSection = [&](const QString& testCode) -> report::Section& {
        report::Section& section = d.addSection();
        section.setHeight(0);
        // A hidden copy of the first medicine field, named so that the section's handler can read
        // its value; it never prints itself.
        report::ReportObject& marker = section.addField(QStringLiteral("{Ado.MED1}"), 0, 0);
        marker.setSuppress(true);
        marker.setName(QStringLiteral("MEDICINEINCULT"));
        // The code is captured by value: the handler runs while the report is laid out, long after
        // this function has returned.
        section.setFormatHandler(
            [testCode](report::SectionInstance& i) { SuppressUnlessMedicines(i, testCode); });
        return section;
    };

    if (s.sensitivitySameColumn) {
        report::Section& section = cultureSection(QString());
        // Three columns, each 3000 wide with a gap of 100: 100 to 3100, 3200 to 6200, 6300 to
        // 9300.
        const double lefts[] = {100, 3200, 6300};
        const char* fields[] = {"{ADO.MED1}", "{ADO.MED2}", "{ADO.MED3}"};
        for (int k = 0; k < 3; ++k) {
            report::ReportObject& f = section.addField(QString::fromLatin1(fields[k]), 0, 0);
            f.setLeft(lefts[k]);
            f.setTop(0);
            f.setWidth(3000);
            f.setCanGrow(true);
            ApplyMedicineFont(f);
        }
        return;
    }
    // Each culture test prints its own findings and antibiotics, in its own record.
    int number = 0;
    // Tests without culture rows are left out of the numbering, so the first table is named subrep
    // even if an earlier test was passed over.
    for (const QString& code : withRows)
        BuildAntibioticTable(b, cultureSection(code), code, ++number);
}

}  // namespace labreport::body
