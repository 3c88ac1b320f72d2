/*
 * Lays out the printed patient history and shows it in a preview window. BuildHistoryReport puts
 * the print rows into a row set, whose column names the report's fields refer to, and then fills
 * the page header, group header, details and footers according to the page settings read from the
 * database. Positions and widths are in twips, 1440 to the inch. Sections are added before
 * anything is placed in them. The window owns the finished report and does not build it again.
 */
#include "frmViewHistory.h"

#include <cmath>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "app/labreport/PatientParticulars.h"
#include "platform/report/ReportEngine.h"

namespace labreport {

namespace {

const QColor kRule(200, 200, 200);

// The margins are in inches. The defaults are what a missing settings row gives: no header or
// footer text, no margins, no rules and no row of lab numbers.
struct PageSettings {
    QString hdr, ftr;
    double lmargin = 0, tmargin = 0;
    bool verline = false, horline = false, showlabno = false;
};

PageSettings ReadPageSettings(db::Connection& conn) {
    PageSettings s;
    const QString sql = QStringLiteral(
        "select hdr, ftr, lmargin, tmargin, verline, horline, showlabno from historypageset");
    core::RememberQuery(sql);
    db::Recordset rs = conn.query(sql);
    if (rs.eof()) return s;
    s.hdr = core::ToStr(rs.value(0));
    s.ftr = core::ToStr(rs.value(1));
    s.lmargin = core::ToDbl(rs.value(2));
    s.tmargin = core::ToDbl(rs.value(3));
    // The flags are read as numbers, and exactly 1 switches one on.
    s.verline = core::ToDbl(rs.value(4)) == 1;
    s.horline = core::ToDbl(rs.value(5)) == 1;
    s.showlabno = core::ToDbl(rs.value(6)) == 1;
    return s;
}

// The consultant of a hospital patient: the doctor in charge of the patient's bill
// in the hospital's system, with the doctor's own prefix.
QString HospitalConsultant(const QString& mrdNumber, db::Connection& link) {
    // Gives the first column of the first row, or "" when there is no row, so the three lookups
    // below need no check of their own.
    auto first = [&link](const QString& sql, const QString& key) {
        core::RememberQuery(sql, {key});
        db::Recordset rs = link.query(sql, {key});
        return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    };
    const QString code =
        first(QStringLiteral("select consinch from Bills where Patno = ?"), mrdNumber);
    QString prefix = first(QStringLiteral("select pre from consmast where code = ?"), code);
    if (!prefix.isEmpty()) prefix += QLatin1Char(' ');
    const QString name = first(QStringLiteral("select Name from Consmast where code = ?"), code);
    // A doctor without a name on file appears by code: prefix "Dr." and code "D12" give "Dr. D12".
    return prefix + (name.isEmpty() ? code : name);
}

// Bold stands for a label and plain for a value. The same flag decides whether the text may grow,
// so a label keeps its height of 200 twips.
report::ReportObject& Caption(report::Section& s, const QString& text, double left, double top,
                              double width, double size, bool bold) {
    report::ReportObject& o = s.addText(text, left, top);
    o.setWidth(width);
    o.setHeight(200);
    o.setFontName(QStringLiteral("arial"));
    o.setFontSize(size);
    o.setBold(bold);
    // A value wider than its place goes on to a second line instead of being cut.
    o.setCanGrow(!bold);
    return o;
}

report::ReportObject& Field(report::Section& s, const QString& ref, double left, double top,
                            double width, double size, bool bold) {
    report::ReportObject& o = s.addField(ref, left, top);
    o.setWidth(width);
    o.setFontName(QStringLiteral("arial"));
    o.setFontSize(size);
    o.setBold(bold);
    o.setCanGrow(true);
    return o;
}

void PatientBlock(report::Section& ph2, const QString& labno, db::Connection& conn) {
    const PatientParticulars p = ReadBookingAndPatient(labno, conn);
    // An unknown booking leaves the section without captions.
    if (p.booking.isEmpty()) return;
    const QString mrd = p.bookingText(QStringLiteral("patno")).trimmed();
    QString consultant;
    const db::ConnectionPtr& link = core::app().hospitalConnection;
    // Unless the patient is the hospital's and the link is open, the consultant stays blank while
    // its label still prints.
    if (p.hospitalPatient && link && link->isOpen()) consultant = HospitalConsultant(mrd, *link);
    const QString ageSex =
        PatientAgeText(p) + QStringLiteral(" / ") + p.patientText(QStringLiteral("sex")).trimmed();
    // Two lines, at 50 and 350, with two pairs each: labels at 50 and 7550, the values 1500
    // further right. The last value ends at 10250, inside the 10500 wide box drawn around the
    // block.
    Caption(ph2, QStringLiteral("Name"), 50, 50, 1200, 10, true);
    Caption(ph2, p.patientText(QStringLiteral("name")).trimmed(), 1550, 50, 5500, 10, false);
    Caption(ph2, QStringLiteral("Age/Sex"), 7550, 50, 1200, 10, true);
    Caption(ph2, ageSex, 9050, 50, 1200, 10, false);
    Caption(ph2, QStringLiteral("Consultant"), 50, 350, 1200, 10, true);
    Caption(ph2, consultant, 1550, 350, 5500, 10, false);
    Caption(ph2, QStringLiteral("MRD No."), 7550, 350, 1200, 10, true);
    Caption(ph2, mrd, 9050, 350, 1200, 10, false);
}

}  // namespace

std::unique_ptr<report::Report> BuildHistoryReport(const HistoryReportInput& in,
                                                   db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    auto r = std::make_unique<report::Report>();
    r->setTitle(QStringLiteral("Patient History"));
    const PageSettings set = ReadPageSettings(c);

    // The order must match the order in which the values are appended below: five single ones,
    // then val1 to val5, head1 to head5 and lab1 to lab5, twenty in all. A vector of another
    // length would shift the columns after it.
    QStringList columns{QStringLiteral("grp"), QStringLiteral("srno"), QStringLiteral("hdr"),
                        QStringLiteral("ftr"), QStringLiteral("tname")};
    for (const char* kind : {"val", "head", "lab"})
        for (int i = 1; i <= 5; ++i) columns << QLatin1String(kind) + QString::number(i);
    report::RowSet rows(columns);
    for (const HistoryPrintRow& p : in.rows) {
        // Header and footer text are repeated in each row so that they can be bound as fields like
        // the rest.
        std::vector<base::Value> v{base::Value(p.grp), base::Value(p.srno), base::Value(set.hdr),
                                   base::Value(set.ftr), base::Value(p.tname)};
        for (const auto* part : {&p.val, &p.head, &p.lab})
            v.insert(v.end(), part->begin(), part->end());
        rows.addRow(std::move(v));
    }
    r->setData(std::move(rows));
    if (in.rows.empty()) return r;  // nothing to print: an empty report

    // Grouping on grp gives each slice of five lab numbers its own header, and with it its own
    // dates.
    r->addGroup(QStringLiteral("{ado.grp}"));
    report::Section& gh1 = r->area(QStringLiteral("GH")).section(1);
    gh1.setHeight(0);
    if (!in.groupsOnSamePages) gh1.setNewPageBefore(true);

    // Kept between 1 and 5: the lower bound avoids a division by zero, the upper one matches the
    // five slots of a print row.
    const int n = in.noofcols <= 0 ? 1 : std::min(in.noofcols, 5);
    const double width = 8000.0 / n;
    // Three columns are 2666.67 wide and start at 2700, 5367 and 8033. Each start is rounded from
    // the exact width, so rounding errors do not add up.
    auto left = [width](int i) { return std::round(2700 + (i - 1) * width); };
    r->setLeftMargin(std::round(set.lmargin * 1440));
    r->setTopMargin(std::round(set.tmargin * 1440));

    // The layout below addresses sections by number, so they have to exist first. In the page
    // header, 1 takes the header text, 2 the patient and 3 the start of the vertical rules.
    report::Area& ph = r->pageHeader();
    while (ph.count() < 3) ph.addSection();
    report::Area& d = r->details();
    while (d.count() < 3) d.addSection();
    report::Area& rf = r->reportFooter();
    while (rf.count() < 2) rf.addSection();
    report::Section& gf1 = r->area(QStringLiteral("GF")).section(1);

    report::ReportObject& hdr = ph.section(1).addField(QStringLiteral("{ado.hdr}"), 50, 0);
    hdr.setWidth(10500);
    hdr.setTextFormat(report::TextFormat::Rtf);
    hdr.setCanGrow(true);

    Caption(gh1, QStringLiteral("Test Name"), 50, 100, 2500, 10, true);
    // The lab numbers come newest first, so the patient's particulars are those of the latest
    // booking.
    if (!in.lcoll.isEmpty()) PatientBlock(ph.section(2), in.lcoll.first(), c);

    rf.section(1).setPrintAtBottomOfPage(false);
    report::ReportObject& ftr = rf.section(2).addField(QStringLiteral("{ado.ftr}"), 50, 10);
    ftr.setWidth(10500);
    ftr.setTextFormat(report::TextFormat::Rtf);
    ftr.setCanGrow(true);

    if (set.horline) d.section(3).addLine(50, 0, 10500, 0).setLineColour(kRule);
    // Every second row prints on a grey band.
    report::ReportObject& band = d.section(2).addBox(50, 0, 10450, 0);
    // Drawn without a height of its own, the band follows the section down when a long result
    // makes it grow.
    band.setExtendToBottom(true);
    band.setLineColour(kRule);
    band.setFillColour(kRule);

    // Stays null when lab numbers are not wanted; the column loop tests it.
    report::Section* gh2 = nullptr;
    if (set.showlabno) {
        gh2 = &r->area(QStringLiteral("GH")).addSection();
        gh2->setHeight(0);
    }
    for (int i = 1; i <= n; ++i) {
        const QString no = QString::number(i);
        if (set.verline) {
            report::ReportObject& rule =
                ph.section(3).addLine(left(i) - 50, 0, left(i) - 50, 0, &gf1);
            rule.setExtendToBottom(true);
            rule.setLineColour(kRule);
        }
        Field(gh1, QStringLiteral("{ADO.head") + no + QLatin1Char('}'), left(i), 100,
              std::round(width), 8, true);
        if (gh2)
            Field(*gh2, QStringLiteral("{ADO.lab") + no + QLatin1Char('}'), left(i), 30,
                  std::round(width), 8, true);
        // Both detail sections carry the same fields, because a row prints through one or the
        // other.
        for (int s = 1; s <= 2; ++s)
            Field(d.section(s), QStringLiteral("{ado.val") + no + QLatin1Char('}'), left(i), 0,
                  std::round(width), 8, false);
    }
    for (int s = 1; s <= 2; ++s)
        Field(d.section(s), QStringLiteral("{ado.TNAME}"), 50, 0, 2500, 9, true);
    report::ReportObject& srno = d.section(1).addField(QStringLiteral("{ado.srno}"), 50, 0);
    srno.setSuppress(true);
    // The two handlers must stay exact opposites, or a row would print twice or not at all. For
    // srno 3 the remainder is 1: section 1 prints and the grey section 2 is suppressed; srno 4
    // does the reverse.
    d.section(1).setFormatHandler([](report::SectionInstance& s) {
        s.setSuppress(int(core::ToDbl(s.value(QStringLiteral("srno")))) % 2 == 0);
    });
    d.section(2).setFormatHandler([](report::SectionInstance& s) {
        s.setSuppress(int(core::ToDbl(s.value(QStringLiteral("srno")))) % 2 != 0);
    });
    report::Section& ph2 = ph.section(2);
    ph2.addBox(0, 0, 10500, 700);
    ph2.setHeight(800);
    if (set.verline) ph.section(3).addBox(0, 0, 10500, 0, &gf1).setExtendToBottom(true);
    return r;
}

frmViewHistory::frmViewHistory(const HistoryReportInput& in, QWidget* parent)
    : frmViewHistory(BuildHistoryReport(in), parent) {}

// The base class is initialised before the member, so built.get() is read while `built` still
// holds the report; the move into report_ follows.
frmViewHistory::frmViewHistory(std::unique_ptr<report::Report> built, QWidget* parent)
    : report::PreviewWindow(built.get(), parent), report_(std::move(built)) {
    setObjectName(QStringLiteral("frmViewHistory"));
    setWindowTitle(QStringLiteral("Patient History"));
}

// Defined here because the header merely declares report::Report, and unique_ptr needs the
// complete type to delete it.
frmViewHistory::~frmViewHistory() = default;

}  // namespace labreport
