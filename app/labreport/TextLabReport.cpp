/*
 * Prints lab reports as lines of text with printer codes, to a printer or a preview window.
 * PrintTextLabReport picks the bookings; for those it prints, RowsFor gathers the performed tests,
 * SignatureLines lays out the signatories, PrintTextPatientHeader fills the page heading and
 * PrintTextReportBody prints the rows. The rows must arrive sorted by head, because the body
 * starts a new block wherever the head code changes. One TextReportLibrary serves the whole run.
 * Lab numbers are collected as they print, and their tests are marked only after the output has
 * gone out.
 */
#include "TextLabReport.h"

#include <algorithm>
#include <memory>

#include <QHash>

#include "PrintTest.h"
#include "ReportHeaderFooter.h"
#include "ReportOpening.h"
#include "app/booking/LabNumbering.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/FieldValues.h"
#include "app/core/InTransaction.h"
#include "app/core/Lookups.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/printing/repwin.h"
#include "app/results/NormalRange.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace labreport {

namespace {

using core::LeftJustify;
using core::Spaces;

QString Rv(const char* code) {
    return core::GetReportValue(QString::fromLatin1(code));
}
bool ExactlyY(const char* code) {
    return Rv(code) == QLatin1String("Y");
}
bool TrimmedY(const QString& v) {
    return v.trimmed().toUpper() == QLatin1String("Y");
}
// A half goes to the even number: 2.5 gives 2 and 3.5 gives 4. Line counts, column widths and
// margins all pass through here, so they round alike.
int Rounded(double v) {
    return int(base::roundHalfEven(v));
}
int Lines(const char* code) {
    return Rounded(core::ToDbl(base::Value(Rv(code))) * 6);
}
QString Code(int slot) {
    return printing::PrinterCode(slot);
}
// The first column of the first row, "" when there is none.
QString FirstText(const QString& sql, const base::Value& key) {
    db::Recordset rs = core::SharedConnection().query(sql, {key});
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

// The connection a booking's patient is read on: the hospital's for a booking
// with a hospital registration number while the link is open, else the shared one.
db::Connection& PatientConnection(const QString& patno) {
    const db::ConnectionPtr& link = core::app().hospitalConnection;
    if (!patno.trimmed().isEmpty() && link && link->isOpen()) return *link;
    return core::SharedConnection();
}

// The booking date in its default text form when it fits the width, else the day
// alone: a time of day cut short ("05/12/2026 15:4") reads as another time.
QString DateFitting(const base::DateTime& when, int width) {
    const QString full = when.toText();
    return full.size() <= width ? full : when.datePart().toText();
}

// A part that is 0 or negative leaves no text, so an age of 3 years and 0 months shows no "0Mn".
// The caller still puts its blanks between the parts and therefore trims before testing for an
// empty age.
QString AgePart(double n, const char* unit) {
    return n > 0 ? base::numberText(n) + QLatin1String(unit) : QString();
}

// Centred in the width; a longer text (the factory rules are 100 characters) is
// cut to the width.
QString CentreJustify(const QString& text, int width) {
    if (text.size() >= width) return text.left(width);
    return core::CentreJustify(base::Value(text), width);
}

// The lines of a text wrapped at 75 after the last blank, comma or semicolon.
QStringList Wrapped75(const QString& text) {
    QStringList out;
    // The count and the pieces must be asked for with the same width and the same last argument,
    // or the loop would miss or repeat part of the text.
    const int n = core::CountWrappedLines(int(text.size()), 75, text, true);
    for (int i = 1; i <= n; ++i) out << core::WrappedLine(text, i, 75, true);
    return out;
}

// A result cell: the visible characters cut to the width, the underline codes
// around them taking no column, padding after. The characters beyond the width
// come back in rest.
QString ResultCell(const QString& value, int width, bool underline, bool bold, QString& rest) {
    QString shown = value;
    rest.clear();
    // Leaves rest empty for a width of 0 or less. Handing the text back as rest would keep the
    // caller's loop, which runs until rest is empty, going for ever.
    if (width <= 0) return QString();
    if (shown.size() > width) {
        rest = shown.mid(width);
        shown = shown.left(width);
    }
    // The codes go into a second string so that the padding below is still counted from the
    // characters that show. With a width of 12, "7.5" gets 9 blanks and the closing one, 13
    // columns, underlined or not.
    QString visible = shown;
    if (underline && !shown.trimmed().isEmpty())
        visible = Code(printing::UnderlineOn) + shown + Code(printing::UnderlineOff);
    QString cell = visible + Spaces(width - int(shown.size())) + QLatin1Char(' ');
    // Double strike goes around the padded cell, where it changes nothing in the blanks; a blank
    // cell gets no codes at all.
    if (bold && !cell.trimmed().isEmpty())
        cell = Code(printing::DoubleStrikeOn) + cell + Code(printing::DoubleStrikeOff);
    return cell;
}

// Widths of the name and result columns in characters, each without the one blank that follows it.
struct Widths {
    int tw = 22;
    int rw = 12;
    // What is left of 78 columns after name, result, units (8 + 1) and range (15 + 1), set between
    // units and range. The defaults leave 78 - 23 - 13 - 9 - 16 = 17. Wide columns can use up the
    // whole line; the gap then stays at 0 and the row runs past 78.
    int gap() const { return std::max(0, 78 - (tw + 1) - (rw + 1) - 9 - 16); }
};

Widths ReadWidths() {
    Widths w;
    // Ten characters to the stored unit: 2.2 gives 22. A blank or zero setting falls back to 22.
    w.tw = Rounded(core::ToDbl(base::Value(Rv("lbtnamewd"))) * 10);
    if (w.tw == 0) w.tw = 22;
    // The two extra columns are added before rounding, so a setting of 1 gives 12.
    w.rw = Rounded(core::ToDbl(base::Value(Rv("lbreswd"))) * 10 + 2);
    return w;
}

// The result must come from ResultCell, already padded and with its own closing blank; it is
// joined as it stands, because justifying it here would count the printer codes as columns.
QString RowLine(const Widths& w, const QString& name, const QString& result, const QString& units,
                const QString& range) {
    return LeftJustify(base::Value(name), w.tw) + QLatin1Char(' ') + result +
           LeftJustify(base::Value(units), 8) + QLatin1Char(' ') + Spaces(w.gap()) +
           LeftJustify(base::Value(range), 15) + QLatin1Char(' ');
}

void PrintTable(printing::PagePrinter& p, const Widths& w, const TextReportRow& r) {
    // Shares the room right of the row captions among six columns: with a name width of 22, 52 / 6
    // = 8.67 gives 9.
    const int cw = Rounded((74.0 - w.tw) / 6.0);
    const QChar q(QLatin1Char('`'));
    QStringList caps;
    // The table's definition is one text split at back-quotes: tokens 1 to 6 caption the rows and
    // tokens 7 to 12 the columns.
    for (int c = 7; c <= 12; ++c) caps << CentreJustify(core::Token(c, r.deftab, q), cw);
    p.printline(Spaces(w.tw + 2) + caps.join(QLatin1Char(' ')));
    for (int k = 1; k <= 6; ++k) {
        const QString caption = core::Token(k, r.deftab, q);
        // A row without a caption is left out, but its six values keep their places in the stored
        // text, so the rows after it still find their own.
        if (caption.trimmed().isEmpty()) continue;
        QStringList vals;
        // The values are stored row after row, six to a row: row 1 takes tokens 1 to 6, row 2
        // takes 7 to 12, row 6 takes 31 to 36.
        for (int f = 6 * k - 5; f <= 6 * k; ++f)
            vals << CentreJustify(core::Token(f, r.comments, q), cw);
        p.printline(LeftJustify(base::Value(caption), w.tw) + QLatin1Char(' ') +
                    vals.join(QLatin1Char(' ')));
    }
}

// Comments typed with a result print as typed: braces and back-quotes are the
// user's text, not a template. The library's interpretation is the laboratory's
// own text and is evaluated as a template, as the other text reports do.
void PrintWrappedText(printing::PagePrinter& p, const QString& text, bool asTemplate) {
    // Switched on for this text alone and off again at the end; left on, the printer would treat
    // the user's own text that follows as a template too.
    if (asTemplate) p.setdynamic(true);
    const int lines = core::CountLines(base::Value(text));
    for (int i = 1; i <= lines; ++i) {
        const QString line = core::LineOfText(base::Value(text), i);
        // At least one piece for a typed line, so that an empty line between two paragraphs still
        // prints as a blank one.
        const int n = std::max(1, core::CountWrappedLines(int(line.size()), 75, line, true));
        for (int k = 1; k <= n; ++k) p.printline(core::WrappedLine(line, k, 75, true));
    }
    if (asTemplate) p.setdynamic(false);
}

// The signature block of a lab number: each department's signatory, double-
// struck, at least eight lines. On the page footer (eight lines) several stand
// side by side, each in its share of the 75 columns; when one does not fit there
// the block prints under the report instead, so that no name is cut (second).
std::pair<QStringList, bool> SignatureLines(const std::vector<QStringList>& signatories) {
    // An empty line stays empty instead of becoming a pair of codes with nothing between them.
    auto struck = [](const QString& s) {
        return s.isEmpty() ? s
                           : Code(printing::DoubleStrikeOn) + s + Code(printing::DoubleStrikeOff);
    };
    QStringList out;
    bool fits = true;
    if (signatories.size() <= 1) {
        const QStringList one = signatories.empty() ? QStringList() : signatories.front();
        for (const QString& s : one) out << struck(s);
        // A single signatory is held to the eight lines of the footer only; the width is tested
        // just when several have to share the line.
        fits = one.size() <= 8;
    } else {
        // Two signatories get 37 columns each, three get 25.
        const int width = 75 / int(signatories.size());
        int tallest = 0;
        for (const QStringList& block : signatories) {
            tallest = std::max(tallest, int(block.size()));
            // Strictly less than the share, so at least one blank parts a name from its neighbour:
            // with two signatories a line may hold 36 characters.
            for (const QString& s : block) fits = fits && s.trimmed().size() < width;
        }
        fits = fits && tallest <= 8;
        if (fits) {
            for (int n = 0; n < tallest; ++n) {
                QString line;
                // A block shorter than the tallest one is padded with blanks, which keeps the
                // signatories to its right in their own columns.
                for (const QStringList& block : signatories)
                    line += LeftJustify(
                        base::Value(n < block.size() ? block[n].trimmed() : QString()), width);
                out << struck(line.trimmed().isEmpty() ? QString() : line);
            }
        } else {
            for (const QStringList& block : signatories) {
                // Under the report the blocks stand one below another, a blank line between them.
                if (!out.isEmpty()) out << QString();
                for (const QString& s : block) out << struck(s);
            }
        }
    }
    while (out.size() < 8) out << QString();
    // The list has at least eight lines whatever came in, and exactly eight when it fits. The page
    // footer copies entries 0 to 7 without asking for the size.
    return {out, fits};
}

}  // namespace

// Takes booked tests whether performed or not, so a lab number with no performed test still leads
// to a department. Gives "" when nothing is booked.
QString FirstTestCodeInList(const QString& labno) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select tcode from labtest where labno = ? order by tcode"),
        {base::Value(labno)});
    return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
}

namespace {
// A library test's values the report prints, read once a run.
struct LibraryTest {
    // Stays false for a code the library does not have. That answer is kept as well, so a missing
    // test is looked up once and its bookings are left out of the report.
    bool found = false;
    QString lcode, dcode, name, units, details, kind, definetab;
    double sno = 0;
    testlib::NormalRangeBands bands;
};
// A head's values the report prints, read once a run.
struct LibraryHead {
    bool found = false;
    // The text of headval holds the head's three column switches in order: name and result, units,
    // range. "NNN" means that no head block is printed.
    QString name, headval;
    // When false, the head's name and the names of its tests are both left blank in the rows.
    bool nameOn = true;
};
// The library's tests and heads a run has read: a run of many lab numbers reads
// each test and each head once, not once a lab number.
struct TextReportLibrary {
    QHash<QString, LibraryTest> tests;
    QHash<QString, LibraryHead> heads;

    // Looks in the hash first and reads the database only for a code not yet met. The result is a
    // reference into the hash, and a later insert may move the entries, so use it before test is
    // called again. Calling head in between does no harm, since heads have a hash of their own.
    const LibraryTest& test(db::Connection& conn, const QString& tcode) {
        auto it = tests.find(tcode);
        if (it != tests.end()) return *it;
        LibraryTest t;
        // Reads the whole row because ReadNormalRangeBands takes its range columns from the same
        // record.
        db::Recordset lib = conn.query(QStringLiteral("select * from testlib where code = ?"),
                                       {base::Value(tcode)});
        if (!lib.eof()) {
            t.found = true;
            t.lcode = core::FieldText(lib, "lcode").trimmed();
            t.dcode = core::FieldText(lib, "dcode").trimmed();
            t.name = core::FieldText(lib, "name").trimmed().left(40);
            t.units = core::FieldText(lib, "units").trimmed().left(40);
            t.sno = core::ToDbl(lib.value(QStringLiteral("sno")));
            // Converted here once, so a test that appears in many lab numbers does not have its
            // rich text converted each time.
            t.details = core::RtfToText(core::FieldText(lib, "details"));
            t.kind = core::FieldText(lib, "testtype").trimmed().toUpper();
            t.definetab = core::FieldText(lib, "definetab");
            t.bands = testlib::ReadNormalRangeBands(lib);
        }
        return *tests.insert(tcode, t);
    }

    // Works as test does: one read for a code, a missing head remembered too, and a reference that
    // holds until the next insert into heads.
    const LibraryHead& head(db::Connection& conn, const QString& lcode) {
        auto it = heads.find(lcode);
        if (it != heads.end()) return *it;
        LibraryHead h;
        db::Recordset rs = conn.query(
            QStringLiteral("select name, printreq, unitreq, rangereq, headreq from testlibhead "
                           "where code = ?"),
            {base::Value(lcode)});
        if (rs.eof()) {
            // A test whose head is gone prints with its own values, without a head block.
            h.headval = QStringLiteral("NNN");
        } else {
            h.found = true;
            h.headval =
                core::ToStr(rs.value(1)) + core::ToStr(rs.value(2)) + core::ToStr(rs.value(3));
            // A head with all three switches blank counts as one with all three off, and so prints
            // no head block.
            if (h.headval.trimmed().isEmpty()) h.headval = QStringLiteral("NNN");
            h.name = core::ToStr(rs.value(0)).trimmed().left(40);
            // Only an "N" hides the names; a blank or a null value shows them.
            h.nameOn = core::ToStr(rs.value(4)).trimmed() != QLatin1String("N");
        }
        return *heads.insert(lcode, h);
    }
};

// What a culture found, as lines under its name: specimen, organism, colony
// count, Gram's stain, culture report, the sterile report and comments, then each
// antibiotic with its result. Dates are the patient block's and the booking's.
QString CultureFindings(db::Connection& conn, const QString& labno, const QString& tcode) {
    // Three lists, because the printed order differs from the stored one: captioned findings
    // first, then the sterile report and comments, then the antibiotics under their own title.
    // Within a list the order of cultsno is kept.
    QStringList lines, antibiotics, notes;
    db::Recordset rs = conn.query(
        QStringLiteral("select LabTestCult.cultfld, LabTestCult.cultval, LabTestCult.medcode, "
                       "antibiotics.name from LabTestCult left join antibiotics on "
                       "antibiotics.code = LabTestCult.medcode where LabTestCult.labno = ? and "
                       "LabTestCult.tcode = ? order by LabTestCult.cultsno"),
        {base::Value(labno), base::Value(tcode)});
    for (; !rs.eof(); rs.moveNext()) {
        const QString field = core::ToStr(rs.value(0)).trimmed().toUpper();
        const QString value = core::RtfToText(core::ToStr(rs.value(1))).trimmed();
        // A field without text is dropped, so an antibiotic that was listed but given no result
        // does not print.
        if (value.isEmpty()) continue;
        static const QHash<QString, QString> captions{
            {QStringLiteral("SPEC"), QStringLiteral("Specimen")},
            {QStringLiteral("ORG"), QStringLiteral("Organism Isolated")},
            {QStringLiteral("CC"), QStringLiteral("Colony Count")},
            {QStringLiteral("GS"), QStringLiteral("Gram's Stain")},
            {QStringLiteral("CR"), QStringLiteral("Culture Report")}};
        if (field == QLatin1String("MED")) {
            // The left join keeps a result whose antibiotic is no longer in the antibiotics table;
            // its code then stands in for the name.
            QString name = core::ToStr(rs.value(3)).trimmed();
            if (name.isEmpty()) name = core::ToStr(rs.value(2)).trimmed();
            antibiotics << LeftJustify(base::Value(name), 30) + QLatin1Char(' ') + value;
        } else if (captions.contains(field)) {
            // Only the five captioned fields come here; a field name that none of the branches
            // knows is passed over.
            lines << LeftJustify(base::Value(captions.value(field)), 20) + QStringLiteral(": ") +
                         value;
        } else if (field == QLatin1String("ST") || field == QLatin1String("AD")) {
            notes << value;
        }
    }
    lines << notes;
    if (!antibiotics.isEmpty()) lines << QStringLiteral("Antibiotic Sensitivity") << antibiotics;
    // PrintWrappedText takes the joined text apart again line by line, so a long finding is
    // wrapped without running into the next.
    return lines.join(QStringLiteral("\r\n"));
}

// Builds the rows of one lab number from its performed tests, sorted by head. The codes narrow the
// choice to tests, or to heads when selectionIsTests is false; an empty list takes them all. An
// empty result means that nothing performed is there or chosen, and callers have to expect it.
std::vector<TextReportRow> RowsFor(const QString& labno, const QStringList& codes,
                                   bool selectionIsTests, TextReportLibrary& library) {
    db::Connection& conn = core::SharedConnection();
    std::vector<TextReportRow> rows;
    db::Recordset tests = conn.query(
        QStringLiteral("select pcode, tcode, tval, comments") + results::StoredRangeColumnList() +
            QStringLiteral(" from labtest where labno = ? and isperf = 'Y' order by "
                           "tcode"),
        {base::Value(labno)});
    if (tests.eof()) return rows;
    results::PatientAge age;
    {
        // The patient is read once, from the first test's row, and the age and sex found serve the
        // ranges of all tests in the booking.
        const QString pcode = core::ToStr(tests.value(QStringLiteral("pcode")));
        const QString patno =
            FirstText(QStringLiteral("select patno from labm where labno = ?"), base::Value(labno));
        db::Recordset pat = PatientConnection(patno).query(
            QStringLiteral("select age, sex, mons, days from patient where code = ?"),
            {base::Value(pcode)});
        // Without a patient record the age stays at its defaults, and the tests are still printed.
        if (!pat.eof()) {
            age.years = core::ToDbl(pat.value(0));
            age.sex = core::ToStr(pat.value(1));
            age.months = core::ToDbl(pat.value(2));
            age.days = core::ToDbl(pat.value(3));
        }
    }
    for (; !tests.eof(); tests.moveNext()) {
        const QString tcode = core::ToStr(tests.value(QStringLiteral("tcode")));
        const LibraryTest& lib = library.test(conn, tcode);
        if (!lib.found) continue;
        if (!codes.isEmpty()) {
            // The codes are compared after trimming but with regard to case: "cbc" does not choose
            // "CBC".
            const QString key = selectionIsTests ? tcode.trimmed() : lib.lcode;
            bool chosen = false;
            for (const QString& c : codes) chosen = chosen || c.trimmed() == key;
            if (!chosen) continue;
        }
        TextReportRow r;
        r.tcode = tcode;
        r.hcode = lib.lcode;
        r.dcode = lib.dcode;
        r.tname = lib.name;
        r.units = lib.units;
        r.sno = lib.sno;
        r.intp = lib.details;
        const QString stored = core::ToStr(tests.value(QStringLiteral("tval")));
        // The kind decides which fields are filled, and the body prints by what is filled.
        // Paragraphs, cultures and tables leave tval empty and put their content in comments; a
        // sub heading gets neither, so its line carries the name without a result.
        if (lib.kind == QLatin1String("PARAGRAPH") || lib.kind == QLatin1String("X")) {
            r.comments = core::RtfToText(stored);
        } else if (lib.kind == QLatin1String("SUB HEADING")) {
        } else if (lib.kind == QLatin1String("CULTURE")) {
            r.comments = CultureFindings(conn, labno, tcode);
        } else if (lib.kind == QLatin1String("TABLE")) {
            // The definition travels with the values, since a filled deftab is what makes the body
            // print comments as a table. The values stay as stored, for their back-quotes are the
            // separators.
            r.comments = stored.trimmed();
            r.deftab = lib.definetab;
        } else {
            r.tval = stored.trimmed();
            r.comments = core::RtfToText(core::ToStr(tests.value(QStringLiteral("comments"))));
            // The range the result was read against when it was stored, else today's.
            const std::optional<results::ResultRange> stored = results::StoredResultRange(tests);
            // The units belong to the stored range: a result read in older units must not appear
            // beside the library's present ones.
            if (stored) r.units = stored->units;
            const testlib::BoundPair range =
                stored ? stored->bounds : results::SelectNormalRange(lib.bands, age);
            // Bounds 3.5 and 5.0 print as (3.5-5.0). A one-sided range prints its one side without
            // a dash, so an upper bound of 40 alone gives (40).
            const QString lo = range.lower.trimmed(), up = range.upper.trimmed();
            if (!lo.isEmpty() && !up.isEmpty())
                r.norange = QLatin1Char('(') + lo + QLatin1Char('-') + up + QLatin1Char(')');
            else if (!lo.isEmpty() || !up.isEmpty())
                r.norange = QLatin1Char('(') + lo + up + QLatin1Char(')');
            r.norange = r.norange.trimmed().left(50);
            // The mark is the patient's own range, the one this line prints.
            r.abnormal = results::IsAbnormal(r.tval, lo, up);
        }
        // This may add to the heads, not to the tests, so the lib reference taken above is still
        // good.
        const LibraryHead& head = library.head(conn, lib.lcode);
        r.headval = head.headval;
        r.hname = head.name;
        if (!head.nameOn) r.tname.clear(), r.hname.clear();
        rows.push_back(r);
    }
    // The body finds a head's tests as a run of equal hcode, so rows of one head must stand
    // together. Tests with the same sno keep the order of tcode from the query because the sort is
    // stable.
    std::stable_sort(rows.begin(), rows.end(), [](const TextReportRow& a, const TextReportRow& b) {
        if (a.hcode != b.hcode) return a.hcode < b.hcode;
        return a.sno < b.sno;
    });
    return rows;
}
}  // namespace

// Starts with an empty library that lasts for this one call; a run over many lab numbers calls
// RowsFor with a shared one instead.
std::vector<TextReportRow> TextReportRows(const QString& labno, const QStringList& codes,
                                          bool selectionIsTests) {
    TextReportLibrary library;
    return RowsFor(labno, codes, selectionIsTests, library);
}

std::array<QString, 9> PrintTextPatientHeader(const TextBooking& b) {
    std::array<QString, 9> lines;
    db::Recordset pat = PatientConnection(b.patno).query(
        QStringLiteral("select pre, name, age, mons, days, sex, gname, phone1 from patient "
                       "where code = ?"),
        {base::Value(b.pcode)});
    if (pat.eof()) return lines;
    auto item = [](const QString& caption, const QString& value, int width) {
        return LeftJustify(base::Value(caption), 15) + LeftJustify(base::Value(value), width);
    };
    auto line = [](const QString& left, bool leftOn, int leftWidth, const QString& gap,
                   const QString& right) {
        return (leftOn ? left : Spaces(leftWidth)) + gap + right;
    };
    const QString name = core::FieldText(pat, "name"), gname = core::FieldText(pat, "gname"),
                  phone = core::FieldText(pat, "phone1"), sex = core::FieldText(pat, "sex");
    // Line 1: lab number, date.
    const bool labOn = ExactlyY("lbrqregno") && !b.labno.trimmed().isEmpty();
    lines[1] =
        line(item(Rv("lbASregno"), b.labno, 29), labOn, 44, QStringLiteral(" "),
             ExactlyY("lbrqdate") ? item(Rv("lbASdate"), DateFitting(b.tdate, 15), 15) : QString());
    // Line 2: name, age and sex.
    QString nameItem;
    const bool nameOn = ExactlyY("lbrqname") && !name.trimmed().isEmpty();
    const QString fullName =
        core::FieldText(pat, "pre").trimmed() + QLatin1Char(' ') + name.trimmed();
    // Double width makes 14 characters fill 28 columns, close to the 29 the name gets otherwise; a
    // longer limit would push the age to the right.
    if (core::ToBool(core::GetSetting(QStringLiteral("LBPNAMEENL"), QStringLiteral("N"))))
        nameItem = LeftJustify(base::Value(Rv("lbASname")), 15) +
                   Code(printing::DoubleWidthLineOn) + LeftJustify(base::Value(fullName), 14) +
                   Code(printing::DoubleWidthOff);
    else
        nameItem = LeftJustify(base::Value(Rv("lbASname")), 15) + Code(printing::DoubleStrikeOn) +
                   LeftJustify(base::Value(fullName), 29) + Code(printing::DoubleStrikeOff);
    QString ageText = AgePart(core::ToDbl(pat.value(2)), "Yr") + QLatin1Char(' ') +
                      AgePart(core::ToDbl(pat.value(3)), "Mn") + QLatin1Char(' ') +
                      AgePart(core::ToDbl(pat.value(4)), "Dy");
    QString ageCaption = ageText.trimmed().isEmpty() ? QString() : QStringLiteral("Age");
    // Age and sex share one item. With both, the captions and the values are each joined by a
    // slash; with the sex alone, the slash and the word "Age" are left out.
    if (ExactlyY("lbrqsex") && !sex.trimmed().isEmpty()) {
        if (!ageText.trimmed().isEmpty())
            ageCaption += QLatin1Char('/'), ageText += QLatin1Char('/');
        ageCaption += LeftJustify(base::Value(Rv("lbASsex")), 15);
        ageText += sex;
    }
    const QString ageItem = ageText.trimmed().isEmpty() ? QString() : item(ageCaption, ageText, 15);
    // With neither a name nor an age and sex to show, the line stays empty instead of holding
    // blanks.
    if (nameOn || !ageItem.trimmed().isEmpty())
        lines[2] = line(nameItem, nameOn, 44, QStringLiteral(" "), ageItem);
    // Line 3: referred by, father's or husband's name.
    lines[3] =
        line(item(Rv("lbASreffby"), b.consname, 29),
             ExactlyY("lbrqreffby") && !b.consname.trimmed().isEmpty(), 44, QStringLiteral(" "),
             ExactlyY("lbrqfname") && !gname.trimmed().isEmpty()
                 ? item(Rv("lbASFNAME") + QLatin1Char(' '), gname, 15)
                 : QString());
    const QString gap(15, QLatin1Char(' '));
    lines[4] =
        line(item(Rv("lbAStelno"), phone, 15), ExactlyY("lbrqtelno") && !phone.trimmed().isEmpty(),
             30, gap,
             TrimmedY(core::GetSetting(QStringLiteral("LBRQMRDNO"))) && !b.mrdno.trimmed().isEmpty()
                 ? item(QStringLiteral("MRD No."), b.mrdno, 45)
                 : QString());
    lines[5] = line(item(Rv("lbasPatno"), b.pcode, 15),
                    ExactlyY("lbrqPatno") && !b.pcode.trimmed().isEmpty(), 30, gap,
                    TrimmedY(Rv("lbrqrctno")) && !b.rctno.trimmed().isEmpty()
                        ? item(Rv("lbasrctno"), b.rctno, 15)
                        : QString());
    lines[6] = line(item(Rv("lbasQVPat"), b.patno, 15),
                    ExactlyY("lbrqQVPat") && !b.patno.trimmed().isEmpty(), 30, gap,
                    TrimmedY(Rv("lbrqPANEL")) && !b.panel.trimmed().isEmpty()
                        ? item(Rv("lbasPANEL"), b.panel, 15)
                        : QString());
    QString performer;
    if (!b.performby.trimmed().isEmpty()) {
        db::Recordset cons = core::SharedConnection().query(
            QStringLiteral("select name from consmast where code = ?"), {base::Value(b.performby)});
        // A code that consmast does not have is printed itself, so the report still says who
        // performed the test.
        performer = cons.eof() ? b.performby : core::ToStr(cons.value(0));
        performer = performer.trimmed();
    }
    lines[7] =
        line(item(QStringLiteral("Performed By"), performer, 15), !performer.isEmpty(), 30, gap,
             b.imageno.trimmed().isEmpty() ? QString()
                                           : item(QStringLiteral("Image No."), b.imageno, 15));
    const QString sample = b.sampledate.trimmed();
    lines[8] = line(
        item(QStringLiteral("Sam Coll Date"), sample, 15), !sample.isEmpty(), 30, gap,
        b.roomno.trimmed().isEmpty() ? QString() : item(QStringLiteral("Room No."), b.roomno, 15));
    return lines;
}

// Walks the rows one head at a time: head block, tests, the head's remarks and the closing line.
// It relies on the order RowsFor gives and prints nothing for an empty list.
void PrintTextReportBody(printing::PagePrinter& p, const std::vector<TextReportRow>& rows) {
    const Widths w = ReadWidths();
    // A size above 10 prints the head in double width. It is then centred in 35 characters, which
    // take 70 columns, instead of in 75.
    const bool bigHead = core::ToDbl(base::Value(Rv("lbszetname"))) > 10;
    const int between = Lines("LBDISBETTS");
    const bool nameCol = ExactlyY("lbrqtname"), resultCol = ExactlyY("lbrqresult"),
               unitsCol = ExactlyY("lbrqunits"), rangeCol = ExactlyY("lbrqnorng");
    // Belongs to this call, so the column captions come back at the first head block of the next
    // lab number.
    bool firstHead = true;
    auto blanks = [&p](int n) {
        for (int i = 0; i < n; ++i) p.printline(QString());
    };
    size_t i = 0;
    while (i < rows.size()) {
        // After this line's loop, end is one past the last row with the same head code, and the
        // block is rows i to end - 1.
        size_t end = i;
        while (end < rows.size() && rows[end].hcode == rows[i].hcode) ++end;
        const TextReportRow& first = rows[i];
        // Without a head block the tests still print, and firstHead stays true, so the column
        // captions wait for the first head that has one.
        if (first.headval != QLatin1String("NNN")) {
            blanks(Lines("lbhntop"));
            const QString hname = first.hname.trimmed();
            if (bigHead)
                p.printline(Code(printing::DoubleWidthLineOn) + Code(printing::DoubleStrikeOn) +
                            CentreJustify(hname, 35) + Code(printing::DoubleStrikeOff) +
                            Code(printing::DoubleWidthOff));
            else
                p.printline(Code(printing::DoubleStrikeOn) + CentreJustify(hname, 75) +
                            Code(printing::DoubleStrikeOff));
            const QString hv = first.headval;
            // Anything but "N" leaves a column's caption on, a missing character included. "YNY"
            // captions name, result and range but not units.
            auto on = [&hv](int pos) { return hv.mid(pos, 1) != QLatin1String("N"); };
            const QString capName = nameCol && on(0) ? Rv("lbastname") : QString();
            const QString capResult = resultCol && on(0) ? Rv("lbasresult") : QString();
            const QString capUnits = unitsCol && on(1) ? Rv("lbasunits") : QString();
            const QString capRange = rangeCol && on(2) ? Rv("lbasnorng") : QString();
            // The captions of the columns and the texts around them stand once, above the first
            // head block's tests; later heads are set off by a blank line instead.
            if (firstHead) {
                blanks(Lines("lbinvbtop"));
                const QString above = Rv("lbaboveinv"), below = Rv("lbbelowinv");
                if (!above.trimmed().isEmpty()) p.printline(CentreJustify(above, 75));
                if (ExactlyY("lbrqinvest")) {
                    // RowLine needs a cell from ResultCell for the caption as well. Whatever is
                    // left in rest is not used: a caption longer than the column is cut.
                    QString rest;
                    p.printline(RowLine(w, capName, ResultCell(capResult, w.rw, false, false, rest),
                                        capUnits, capRange));
                }
                if (!below.trimmed().isEmpty()) p.printline(CentreJustify(below, 75));
                firstHead = false;
            } else {
                p.printline(QString());
            }
        }
        blanks(Lines("lbdettop"));
        for (size_t k = i; k < end; ++k) {
            const TextReportRow& r = rows[k];
            blanks(between);
            QString value;
            bool bold = false, underline = false;
            if (resultCol) {
                value = r.tval;
                if (r.abnormal) {
                    // Added before the value is cut to its column, so it counts as a character: a
                    // result that fills all 12 columns carries its asterisk to the line below.
                    if (ExactlyY("lbabast")) value += QLatin1Char('*');
                    bold = ExactlyY("lbabbold");
                    underline = ExactlyY("lbabul");
                }
            }
            QString rest;
            p.printline(RowLine(w, nameCol ? r.tname : QString(),
                                ResultCell(value, w.rw, underline, bold, rest),
                                unitsCol ? r.units : QString(), rangeCol ? r.norange : QString()));
            // A result longer than its column goes on under itself.
            while (!rest.isEmpty()) {
                // Each round takes one column width off the front, so 30 characters in a column of
                // 12 print as 12, 12 and 6. Bold and underline are applied to each piece anew, and
                // the indent of w.tw + 1 puts it under the result.
                const QString piece = rest;
                p.printline(Spaces(w.tw + 1) + ResultCell(piece, w.rw, underline, bold, rest));
            }
            if (!r.comments.trimmed().isEmpty()) {
                if (!r.deftab.trimmed().isEmpty())
                    PrintTable(p, w, r);
                else
                    PrintWrappedText(p, r.comments, false);
            }
            // Prints after the comments and as a template, the one text of the row that goes to
            // the printer that way.
            if (!r.intp.trimmed().isEmpty()) PrintWrappedText(p, r.intp, true);
        }
        // Read for every block, also for a head that prints no head block; the library kept for
        // the run does not hold the remarks.
        const QString remarks =
            FirstText(QStringLiteral("select remarks from testlibhead where code = ?"),
                      base::Value(first.hcode));
        if (!remarks.trimmed().isEmpty()) p.printline(remarks);
        p.printline(LeftJustify(base::Value(Rv("lbprnthd")), 75));
        // A new page comes only between two heads. After the last one it would push the remarks
        // and the end of the report onto a page of their own.
        if (end < rows.size() && ExactlyY("lbrqhdsppg")) p.printline(QStringLiteral("\f"));
        i = end;
    }
}

// Chooses bookings by patient when patients are given, else by the range of lab numbers, and
// prints them as one job. A booking that is cancelled, or held back while printing, is reported
// and skipped, and the run goes on. If the output cannot be started, the run ends and no test is
// marked.
void PrintTextLabReport(bool preview, const QString& fromLabNo, const QString& toLabNo,
                        const QStringList& patients, const QStringList& codes,
                        bool selectionIsTests) {
    // Both ends must be filled even when patients are given, although the query then goes by the
    // patients alone.
    if (fromLabNo.trimmed().isEmpty() || toLabNo.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("SOME FIELDS ARE BLANK"));
        return;
    }
    db::Connection& conn = core::SharedConnection();
    std::array<QString, 6> heading;
    {
        db::Recordset fmt = conn.query(QStringLiteral("select doshead from dosformat"));
        const QString head = fmt.eof() ? QString() : core::ToStr(fmt.value(0));
        for (int n = 1; n <= 6; ++n)
            heading[size_t(n - 1)] = core::LineOfText(base::Value(head), n);
    }
    // Switched off, the rule is an empty line that still takes its place in the heading.
    const QString rule = ExactlyY("lbrqbrd") ? QString(75, QLatin1Char('-')) : QString();
    const bool signatureFooter = core::ToBool(Rv("lbaspf"));
    const bool reportFooter = core::ToBool(Rv("lbrqft"));
    const int footerLine = Rounded(core::ToDbl(base::Value(Rv("lbrfatline"))));

    // The two printers share one interface. The casts to repwin further down are valid only
    // because they sit behind the same preview flag that chose the object here.
    std::unique_ptr<printing::PagePrinter> p;
    if (preview)
        p = std::make_unique<printing::repwin>();
    else
        p = std::make_unique<printing::printclass>();
    p->PrintPgFTOnLastPage = true;
    p->PRINHEADER = false;
    // The report printer of Printer Configuration, in print and from the preview.
    p->printerRole = printing::PrinterRole::Report;
    // Six lines and ten characters to the unit: a page of 11 is 66 lines long, and a left margin
    // of 0.5 is 5 characters.
    p->pglen = Rounded(core::ToDbl(base::Value(Rv("lbpght"))) * 6);
    p->sytop = Rounded(core::ToDbl(base::Value(Rv("lbtopmrgn"))) * 6);
    p->syleft = Rounded(core::ToDbl(base::Value(Rv("lblftmrgn"))) * 10);

    QString sql = QStringLiteral("select * from labm where ");
    std::vector<base::Value> args;
    if (patients.isEmpty()) {
        // Lab numbers compare as text without regard to case, both ends included:
        // both databases compare their text columns so, through the index on labno.
        sql += QStringLiteral("labno >= ? and labno <= ? order by labno");
        args = {base::Value(fromLabNo), base::Value(toLabNo)};
    } else {
        QStringList marks;
        for (const QString& patient : patients) {
            // Only question marks go into the SQL text; the patient numbers are bound as values,
            // one for each mark and in the same order.
            marks << QStringLiteral("?");
            args.push_back(base::Value(patient));
        }
        sql += QStringLiteral("patno in (") + marks.join(QLatin1Char(',')) +
               QStringLiteral(") order by labno desc");
    }
    db::Recordset labs = conn.query(sql, args);
    bool started = false;
    // What has been sent to the output so far. Nothing is marked while the loop runs, because the
    // job can still be refused at the end.
    std::vector<std::pair<QString, QStringList>> printed;
    TextReportLibrary library;
    for (; !labs.eof(); labs.moveNext()) {
        QString labno = core::FieldText(labs, "labno");
        if (booking::IsLabCancelled(labno, QString())) {
            ui::msgBox(QStringLiteral("This (") + labno.trimmed() +
                       QStringLiteral(") Lab no has been canceled, so it can't be Print "));
            continue;
        }
        // An unapproved report the laboratory keeps back is shown, never printed.
        const ReportApproval approval = ReportApprovalOf(labno, conn);
        if (!approval.outputAllowed) {
            if (!preview) {
                ui::msgBox(QStringLiteral("Lab No ") + labno.trimmed() + QStringLiteral(": ") +
                               NotApprovedMessage(),
                           ui::OkOnly + ui::Exclamation);
                continue;
            }
            // Reached only in a preview. The refusal is set on the pages of the whole run and not
            // taken back for the next lab number.
            static_cast<printing::repwin*>(p.get())->pages()->outputRefused = NotApprovedMessage();
        }
        // Every lab number is printed as it would be alone: its own departments
        // and their signatories, double-struck, one after another in the order
        // the report prints their tests (a lab number of two departments is signed
        // by both).
        const std::vector<TextReportRow> rows = RowsFor(labno, codes, selectionIsTests, library);
        QStringList depts;
        for (const TextReportRow& r : rows)
            if (!r.dcode.isEmpty() && !depts.contains(r.dcode, Qt::CaseInsensitive))
                depts << r.dcode;
        // No row gave a department, for example because no test is performed yet. It is then taken
        // from the first chosen code, or from the lowest test code booked, so that the report can
        // still be signed.
        if (depts.isEmpty()) {
            if (!codes.isEmpty())
                depts << FirstText(
                    selectionIsTests
                        ? QStringLiteral("select dcode from testlib where code = ?")
                        : QStringLiteral("select dcode from testlibhead where code = ?"),
                    base::Value(codes.first().trimmed()));
            else
                depts << FirstText(QStringLiteral("select dcode from testlib where code = ?"),
                                   base::Value(FirstTestCodeInList(labno)));
        }
        // There is at least one entry by now, though it may be empty; an empty one normally finds
        // no department and so no signatory.
        const QString dept = depts.first();
        QString eor;
        std::vector<QStringList> signatories;
        for (const QString& d : depts) {
            db::Recordset deptRow = conn.query(
                QStringLiteral("select signatory, eor from dept where code = ?"), {base::Value(d)});
            if (deptRow.eof()) continue;
            if (d == dept) eor = core::RtfToText(core::ToStr(deptRow.value(1)));
            const QString text = core::RtfToText(core::ToStr(deptRow.value(0)));
            // Blank lines at the end of a signatory text are dropped before it is measured, or
            // they would count towards the eight lines of the footer.
            QStringList lines;
            for (int n = 1; n <= core::CountLines(base::Value(text)); ++n)
                lines << core::LineOfText(base::Value(text), n);
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
            // A department without a signatory adds no block, so the others do not lose a share of
            // the width to it.
            if (!lines.isEmpty()) signatories.push_back(lines);
        }
        const auto [signature, fitsFooter] = SignatureLines(signatories);
        // The opposite of this test, after the body, prints the same lines under the report, so
        // the signature appears in one place or the other.
        if (signatureFooter && fitsFooter) {
            printing::PageFooterLines footer;
            footer.pgftlines = 8;
            for (int n = 0; n < 8; ++n) footer.lines[size_t(n)] = signature[n];
            footer.IsReportFooter = reportFooter;
            footer.RepFtLines = footerLine;
            p->setpagefooter(footer);
        }
        TextBooking b;
        b.patno = core::FieldText(labs, "patno");
        b.pcode = core::FieldText(labs, "pcode");
        b.labno = labno;
        b.tdate = core::ToDate(labs.value(QStringLiteral("tdate")));
        b.consname = core::FieldText(labs, "consname");
        b.rctno = core::FieldText(labs, "rctno");
        b.panel = core::FieldText(labs, "panel");
        b.mrdno = core::FieldText(labs, "mrdno");
        b.performby = core::FieldText(labs, "performby");
        b.imageno = core::FieldText(labs, "imageno");
        b.sampledate = core::FieldText(labs, "sampledate");
        b.roomno = core::FieldText(labs, "roomno");
        const std::array<QString, 9> block = PrintTextPatientHeader(b);
        printing::ReportHeading h;
        // Counts the heading lines as they are filled: 1 rule, 6 of the laboratory's heading, 9 of
        // the patient block and 1 rule make 17, and the mark of an unapproved report makes 18. A
        // line added here needs room in ReportHeading.
        int at = 0;
        h.lines[size_t(at++)] = rule;
        for (const QString& l : heading) h.lines[size_t(at++)] = l;
        for (const QString& l : block) h.lines[size_t(at++)] = l;
        h.lines[size_t(at++)] = rule;
        // A report printed before its approval says so on every page, as the
        // graphic report does.
        if (approval.unapprovedMark)
            h.lines[size_t(at++)] = Code(printing::DoubleStrikeOn) +
                                    CentreJustify(UnapprovedMarkText(), 75) +
                                    Code(printing::DoubleStrikeOff);
        // Set before the report starts or the next page begins, so that the page opens with this
        // patient's heading and not with the one before.
        p->setrepheader(h);
        if (!started) {
            // Nothing has been marked at this point, so leaving here has no effect on the
            // bookings.
            if (!p->startReport()) return;
            started = true;
        } else {
            // The first page of every lab number begins with its own header.
            p->printline(QStringLiteral("\f"));
            if (!preview) p->Printhead();
        }
        PrintTextReportBody(*p, rows);
        // The first booked test by code, performed or not and chosen or not: its remarks and its
        // department close the report.
        db::Recordset first = conn.query(
            QStringLiteral("select remarks, dcode from labtest where labno = ? order by tcode"),
            {base::Value(labno)});
        const QString remarks =
            first.eof() ? QString() : core::RtfToText(core::ToStr(first.value(0)));
        if (!remarks.isEmpty())
            for (const QString& l : Wrapped75(remarks)) p->printline(l);
        // The end of the report is the first booked test's department's, which under a
        // selection across departments is not the signatory's.
        const QString closingDept = first.eof() ? QString() : core::ToStr(first.value(1)).trimmed();
        // Read anew only when the closing department differs from the first one signing; otherwise
        // the text fetched with the signatories is used. Without a closing department that text
        // stays as well.
        if (!closingDept.isEmpty() && closingDept.compare(dept.trimmed(), Qt::CaseInsensitive) != 0)
            eor = core::RtfToText(FirstText(QStringLiteral("select eor from dept where code = ?"),
                                            base::Value(closingDept)));
        const int eorLines = core::CountLines(base::Value(eor));
        for (int n = 1; n <= eorLines; ++n) p->printline(core::LineOfText(base::Value(eor), n));
        if (!signatureFooter || !fitsFooter)
            for (const QString& s : signature) p->printline(s);
        QStringList tcodes;
        // The codes of the rows that were printed, so tests left out by the selection or not yet
        // performed are not marked.
        for (const TextReportRow& r : rows) tcodes << r.tcode;
        printed.emplace_back(labno, tcodes);
    }
    // No booking was found, or all were skipped: there is no job to close and nothing to mark.
    if (!started) return;
    // One transaction for the whole run: one wait for the disk, not one a test.
    const auto markPrinted = [printed] {
        // Works on its own copy of the list, which the preview needs because it keeps this
        // function and calls it when the pages go out.
        db::Connection& c = core::SharedConnection();
        core::InTransaction(c, [&] {
            // Given the connection of the transaction, so that the marks of all lab numbers are
            // written within it.
            for (const auto& [labno, tcodes] : printed) MarkTestsPrinted(labno, tcodes, {}, &c);
        });
    };
    // From the preview the tests are marked once the pages leave its window.
    if (preview) static_cast<printing::repwin*>(p.get())->pages()->whenOutput = markPrinted;
    // The preview has its callback by now; set after this call, it could come too late for pages
    // sent out from the window.
    const bool accepted = p->endrepo();
    // The tests are marked printed once the printer has taken the job.
    if (preview || !accepted) return;
    markPrinted();
}

}  // namespace labreport
