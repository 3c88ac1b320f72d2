/*
 * Links the columns of a report row to their names, to the fields the report engine sees and to
 * the order of printing. Names() holds one name per column, while Fields() lists the report's
 * fields, and both ToRowSet and ReportFieldNames follow that list so that values and names line
 * up. PrintsBefore compares two rows key by key with the database-like comparisons, and
 * SortForPrinting applies it. The name and field tables are built once, on first use, and then
 * shared.
 */
#include "LabReportRow.h"

#include <algorithm>

#include "app/core/Conversions.h"

namespace labreport {

namespace {

// The place in the list is the column number, so the names must stand in the order of Col.
const char* const kSimpleNames[] = {
    "codepk",  "printpos", "booksno", "hcodepos", "sno",    "testcode",
    "cultsno", "labno",    "hcode",   "hcodesno", "hNAME",  "grpcode",
    "grpname", "tname",    "units",   "NORANGE",  "LBOUND", "UBOUND",
};
const char* const kTailNames[] = {
    "tval",   "comments",  "INTP",        "SIGN",        "EOR",      "Remarks",     "Remrep",
    "IFINTP", "IFCOMM",    "abnormal",    "HEADVAL",     "TYP",      "med1",        "med2",
    "med3",   "senst",     "Bookedunder", "REPWNHD",     "REPWNFT",  "PanelRemark", "ImageAddress",
    "METHOD", "REPWNADHD", "TABFONT",     "TABFONTSIZE", "TABCAPWD", "TABCOLWD",    "TABCOLS",
};
// A column added without a name stops the build here. Just the counts are checked: two swapped
// names would pass.
static_assert(std::size(kSimpleNames) == size_t(Col::Row1));
static_assert(std::size(kTailNames) == size_t(Col::Count) - size_t(Col::tval));

const std::array<QString, kColumnCount>& Names() {
    static const std::array<QString, kColumnCount> names = [] {
        std::array<QString, kColumnCount> n;
        for (size_t i = 0; i < std::size(kSimpleNames); ++i)
            n[i] = QString::fromLatin1(kSimpleNames[i]);
        for (int r = 1; r <= 7; ++r) {
            n[size_t(RowCaptionCol(r))] = QStringLiteral("Row%1").arg(r);
            // The declaration spells the first row's values with a capital R.
            for (int v = 1; v <= 6; ++v)
                n[size_t(RowValueCol(r, v))] =
                    QStringLiteral("%1%2val%3").arg(r == 1 ? "Row" : "row").arg(r).arg(v);
        }
        // The tail list is counted from Col::tval: its entry 0 names tval itself, entry 1 the
        // column after it.
        for (size_t i = 0; i < std::size(kTailNames); ++i)
            n[size_t(Col::tval) + i] = QString::fromLatin1(kTailNames[i]);
        return n;
    }();
    return names;
}

// A report field and the column it shows.
struct Field {
    QString name;
    Col column;
};

// The order here is the order of the report's fields. A field name may differ from the column's
// own name, so ColumnName does not give the name to use in the report.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> f;
        auto add = [&](const char* name, Col c) { f.push_back({QString::fromLatin1(name), c}); };
        add("HCODEPOS", Col::hcodepos);
        add("HCODE", Col::hcode);
        add("HNAME", Col::hNAME);
        add("TNAME", Col::tname);
        add("UNITS", Col::units);
        add("LBOUND", Col::LBOUND);
        add("UBOUND", Col::UBOUND);
        add("NORANGE", Col::NORANGE);
        add("SNO", Col::sno);
        add("IFINTP", Col::IFINTP);
        add("IFCOMM", Col::IFCOMM);
        add("ABNORMAL", Col::abnormal);
        add("TVAL", Col::tval);
        add("COMMENTS", Col::comments);
        add("INTP", Col::INTP);
        add("REPWNHD", Col::REPWNHD);
        add("REPWNFT", Col::REPWNFT);
        // Six captions stand here; ROW7 has its place further down, after TYP.
        for (int r = 1; r <= 6; ++r)
            f.push_back({QStringLiteral("ROW%1").arg(r), RowCaptionCol(r)});
        add("SIGN", Col::SIGN);
        add("EOR", Col::EOR);
        add("REMARKS", Col::Remarks);
        add("REMREP", Col::Remrep);
        add("HEADVAL", Col::HEADVAL);
        add("TYP", Col::TYP);
        add("ROW7", Col::Row7);
        add("TESTCODE", Col::testcode);
        add("HCODESNO", Col::hcodesno);
        add("GRPNAME", Col::grpname);
        add("MED1", Col::med1);
        add("MED2", Col::med2);
        add("MED3", Col::med3);
        add("SENST", Col::senst);
        for (int r = 1; r <= 7; ++r)
            for (int v = 1; v <= 6; ++v)
                f.push_back({QStringLiteral("row%1val%2").arg(r).arg(v), RowValueCol(r, v)});
        add("panelremark", Col::PanelRemark);
        // A second field on the column that HCODEPOS shows, so both carry the same value.
        add("HCODEPOSORACLE", Col::hcodepos);
        add("imageaddress", Col::ImageAddress);
        add("method", Col::METHOD);
        add("REPWNADHD", Col::REPWNADHD);
        add("TABFONT", Col::TABFONT);
        add("TABFONTSIZE", Col::TABFONTSIZE);
        add("TABCAPWD", Col::TABCAPWD);
        add("TABCOLWD", Col::TABCOLWD);
        add("TABCOLS", Col::TABCOLS);
        return f;
    }();
    return fields;
}

// Cuts white space at the end and keeps it at the front: " CBC  " becomes " CBC".
QString TrailingTrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// Numbers as a database orders them: Null (never set) before every number.
int CompareNumbers(const base::Value& a, const base::Value& b) {
    const bool an = a.isNullOrEmpty(), bn = b.isNullOrEmpty();
    // Two unset values are equal, and an unset one comes before a set one, even before a negative
    // number.
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const double x = core::ToDbl(a), y = core::ToDbl(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Texts are ordered character by character, so "10" comes before "9"; this applies to hcodepos and
// testcode. An empty text counts as unset and comes first.
int CompareTexts(const base::Value& a, const base::Value& b) {
    const bool an = a.isNullOrEmpty(), bn = b.isNullOrEmpty();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    return CompareAsDatabase(core::ToStr(a), core::ToStr(b));
}

}  // namespace

QString ColumnName(Col c) {
    return Names()[size_t(c)];
}

// Rows count from 1 to 7. The captions must follow each other in Col, as the column is found by
// adding to Row1.
Col RowCaptionCol(int r) {
    return Col(int(Col::Row1) + r - 1);
}

// Col must list the values row by row, six to a row. Row 3, value 2 gives (3 - 1) * 6 + 2 - 1 =
// 13, the 13th column after Row1val1. Neither number is checked, so r must be 1 to 7 and v 1 to 6.
Col RowValueCol(int r, int v) {
    return Col(int(Col::Row1val1) + (r - 1) * 6 + v - 1);
}

QString LabReportRow::text(Col c) const {
    const base::Value& v = value(c);
    return v.isNullOrEmpty() ? QString() : core::ToStr(v);
}

double LabReportRow::number(Col c) const {
    return core::ToDbl(value(c));
}

const QStringList& ReportFieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const Field& f : Fields()) n << f.name;
        return n;
    }();
    return names;
}

// Each row given becomes a record, group rows too; the caller must leave out what should not
// print.
report::RowSet ToRowSet(const LabReportRows& rows) {
    report::RowSet set(ReportFieldNames());
    const auto& fields = Fields();
    for (const LabReportRow& row : rows) {
        std::vector<base::Value> values;
        values.reserve(fields.size());
        for (const Field& f : fields) values.push_back(row.value(f.column));
        set.addRow(std::move(values));
    }
    return set;
}

// Blanks at the end and case do not count, so "Urea " equals "urea" and a text of blanks equals an
// empty one.
int CompareAsDatabase(const QString& a, const QString& b) {
    return QString::compare(TrailingTrimmed(a), TrailingTrimmed(b), Qt::CaseInsensitive);
}

// The first key that differs decides; a result of 0 falls through to the next. With equal booksno
// and hcodepos, sno 3 prints before sno 5 whatever the test codes are. Rows equal in all five keys
// give false both ways, as the sort requires.
bool PrintsBefore(const LabReportRow& a, const LabReportRow& b) {
    if (int c = CompareNumbers(a.value(Col::booksno), b.value(Col::booksno))) return c < 0;
    if (int c = CompareTexts(a.value(Col::hcodepos), b.value(Col::hcodepos))) return c < 0;
    if (int c = CompareNumbers(a.value(Col::sno), b.value(Col::sno))) return c < 0;
    if (int c = CompareTexts(a.value(Col::testcode), b.value(Col::testcode))) return c < 0;
    return CompareNumbers(a.value(Col::cultsno), b.value(Col::cultsno)) < 0;
}

void SortForPrinting(LabReportRows& rows) {
    // Stable, so rows with equal keys keep the order in which they were built.
    std::stable_sort(rows.begin(), rows.end(), PrintsBefore);
}

}  // namespace labreport
