/*
 * Picks the pair of bounds that fits a patient, reads a typed result as a number, and compares the
 * two. The GetNormalRange overloads differ in where the library row comes from; they turn it into
 * bands for SelectNormalRange, which touches no database. ReadResultNumber takes off a leading "<"
 * or ">" and leaves the rest to readPlainNumber. IsAbnormal and IsNumericTest read the bounds the
 * same way, so a comma means the same in a result and in its bounds. The stored-range functions
 * share one list of column names, whose order matters.
 */
#include "NormalRange.h"

#include <QRegularExpression>
#include <cmath>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "platform/base/NumberText.h"

namespace results {

namespace {

// The bound pair of a band for the sex, or nothing for a sex that has no columns.
const testlib::BoundPair* sexPair(const testlib::AgeBand& band, const QString& sex) {
    // Matches exact capitals, so SelectNormalRange trims and upper-cases the sex before calling.
    if (sex == QLatin1String("M")) return &band.male;
    if (sex == QLatin1String("F")) return &band.female;
    return nullptr;
}

}  // namespace

testlib::BoundPair SelectNormalRange(const testlib::NormalRangeBands& bands,
                                     const PatientAge& patient) {
    // All three parts at zero stand for "no age"; a newborn with days = 1 goes on to the infant
    // bands.
    if (patient.years == 0 && patient.months == 0 && patient.days == 0) return bands.defaults;
    const QString sex = patient.sex.trimmed().toUpper();
    const testlib::BoundPair* found = nullptr;
    if (patient.years > 0) {
        // The first band that reaches the age wins: with upper ages 12 and 60, a patient of 12
        // gets the first and one of 13 the second. The search stops there even if the sex gives no
        // pair, and an age above every band leaves found null; both end in the defaults.
        for (const testlib::AgeBand& band : bands.years)
            if (band.upperAge >= patient.years) {
                found = sexPair(band, sex);
                break;
            }
    } else {
        // Below one year the months decide; the days count only for "no age".
        const auto& c = bands.years[testlib::NormalRangeBands::C];
        // The infant limits include their own month, while band C ends before its limit: an upper
        // age of 1 covers 11 months (12 > 11) but not 12.
        if (bands.infants[0].upperAge >= patient.months)
            found = sexPair(bands.infants[0], sex);
        else if (bands.infants[1].upperAge >= patient.months)
            found = sexPair(bands.infants[1], sex);
        else if (c.upperAge * 12 > patient.months)
            found = sexPair(c, sex);
    }
    // One filled bound is enough to keep the pair; its empty side is not filled from the defaults.
    if (!found || found->isBlank()) return bands.defaults;
    return *found;
}

testlib::BoundPair GetNormalRange(const QString& testCode, const PatientAge& patient,
                                  db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select ageC,lboundMC,lboundFC,uboundMC,uboundFC,ageA,lboundMA,lboundFA,"
                       "uboundMA,uboundFA,ageO,lboundMO,lboundFO,uboundMO,uboundFO,lbound,ubound,"
                       "ageE,lboundME,lboundFE,uboundME,uboundFE,ageF,lboundMF,lboundFF,uboundMF,"
                       "uboundFF,agemon1,agemon2,lbagemon1male,lbagemon2male,lbagemon1female,"
                       "lbagemon2female,ubagemon1male,ubagemon2male,ubagemon1female,"
                       "ubagemon2female from testlib where code = ?"),
        {base::Value(testCode)});
    // An unknown code gives empty bounds, which boundNumber reads as no bounds, so IsAbnormal
    // marks nothing against them.
    if (rs.eof()) return {};
    return GetNormalRange(rs, patient);
}

testlib::BoundPair GetNormalRange(const db::Recordset& libraryRow, const PatientAge& patient) {
    return SelectNormalRange(testlib::ReadNormalRangeBands(libraryRow), patient);
}

testlib::BoundPair GetNormalRange(const QHash<QString, base::Value>& libraryRow,
                                  const PatientAge& patient) {
    return SelectNormalRange(testlib::ReadNormalRangeBands([&](const QString& column) {
                                 // The keys must be upper case for this lookup; a column the hash
                                 // lacks comes back as a default-constructed Value, not as an
                                 // error.
                                 return libraryRow.value(column.toUpper());
                             }),
                             patient);
}

namespace {

// ASCII figures only: QChar::isDigit would also take digits of other scripts, which the patterns
// below do not match.
bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A plain number, its commas read as ReadResultNumber says.
ResultNumber readPlainNumber(const QString& s) {
    ResultNumber out;
    out.kind = ResultNumber::Kind::NotANumber;
    out.text = s;
    int points = 0, commas = 0, digits = 0;
    bool other = false;
    for (const QChar c : s) {
        if (isDigit(c))
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char(' '))
            other = true;
    }
    // Figures without letters that still make no number: a number mistyped.
    const auto mistyped = [&] {
        // "0.10.2" sets the flag; "12a" does not because of its letter, nor does "-", which has no
        // digit.
        out.mistypedNumber = !other && digits > 0;
        return out;
    };
    // The mantissa and the exponent, apart.
    QString mantissa = s, exponent;
    // "1.5E3" splits into 1.5 and 3. A word such as "Negative" is split at its e too, but "gative"
    // is no exponent, so it leaves as NotANumber.
    const qsizetype e = s.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    if (e > 0) {
        mantissa = s.left(e);
        exponent = s.mid(e + 1);
        static const QRegularExpression expForm(QStringLiteral("^[+-]?\\d{1,3}$"));
        if (!expForm.match(exponent).hasMatch()) return out;
    }
    QString sign;
    // The sign is set aside because the patterns below begin with digits; blanks after it go too,
    // so "- 2" gives -2. The mantissa is empty when "<" or ">" was typed alone.
    if (!mantissa.isEmpty() &&
        (mantissa[0] == QLatin1Char('+') || mantissa[0] == QLatin1Char('-'))) {
        sign = mantissa.left(1);
        mantissa = mantissa.mid(1).trimmed();
    }
    static const QRegularExpression plain(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    // Digit groups joined by commas, then a fraction.
    static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(,\\d{2,3})+(\\.\\d*)?$"));
    static const QRegularExpression decimalComma(QStringLiteral("^\\d+,\\d+$"));
    QString digitsOnly;
    // The order of the cases matters: "3,25" also fits the grouped pattern, and would become 325
    // if the decimal comma were not tried first.
    const int mantissaCommas = int(mantissa.count(QLatin1Char(',')));
    if (mantissaCommas == 0) {
        if (!plain.match(mantissa).hasMatch()) return mistyped();
        digitsOnly = mantissa;
    } else if (mantissaCommas == 1 && !mantissa.contains(QLatin1Char('.')) &&
               decimalComma.match(mantissa).hasMatch() &&
               (mantissa.size() - mantissa.indexOf(QLatin1Char(',')) - 1 != 3 ||
                mantissa.startsWith(QLatin1Char('0')))) {
        // "3,2", "0,125": the comma is the decimal point (no thousands begin with 0).
        digitsOnly = QString(mantissa).replace(QLatin1Char(','), QLatin1Char('.'));
        out.text = QString(s).replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (grouped.match(mantissa).hasMatch()) {
        // Only the number loses its commas; out.text keeps "1,500", from which CheckNumericEntry
        // builds both readings.
        digitsOnly = QString(mantissa).remove(QLatin1Char(','));
        out.ambiguousComma = mantissaCommas == 1 && !mantissa.contains(QLatin1Char('.'));
    } else {
        return mistyped();
    }
    bool ok = false;
    const double d =
        (sign + digitsOnly + (exponent.isEmpty() ? QString() : QStringLiteral("e") + exponent))
            .toDouble(&ok);
    if (!ok || !std::isfinite(d)) return mistyped();
    out.kind = ResultNumber::Kind::Number;
    out.number = d;
    return out;
}

// A bound written as "<5" is not a plain number and so counts as no bound.
std::optional<double> boundNumber(const QString& bound) {
    const ResultNumber n = ReadResultNumber(bound);
    if (!n.isPlainNumber()) return std::nullopt;
    return n.number;
}

}  // namespace

ResultNumber ReadResultNumber(const QString& input) {
    const QString s = input.trimmed();
    if (s.isEmpty()) return {};
    const QChar first = s[0];
    if (first != QLatin1Char('<') && first != QLatin1Char('>')) return readPlainNumber(s);
    QString rest = s.mid(1);
    if (rest.startsWith(QLatin1Char('='))) rest = rest.mid(1);
    ResultNumber out = readPlainNumber(rest.trimmed());
    // Puts back what was cut off in front of the number: "<= 0,01" gives "<=", then the blank,
    // then "0.01".
    out.text =
        s.left(s.size() - rest.size()) + rest.left(rest.size() - rest.trimmed().size()) + out.text;
    if (out.kind != ResultNumber::Kind::Number) {
        out.kind = ResultNumber::Kind::NotANumber;
        return out;
    }
    out.kind = first == QLatin1Char('<') ? ResultNumber::Kind::Below : ResultNumber::Kind::Above;
    return out;
}

bool IsAbnormal(const QString& value, const QString& lower, const QString& upper) {
    const ResultNumber v = ReadResultNumber(value);
    const std::optional<double> lo = boundNumber(lower);
    const std::optional<double> hi = boundNumber(upper);
    // Has to come before the switch, or a test without a range would have every result above 0
    // marked.
    if (lo && hi && *lo == 0 && *hi == 0) return false;
    switch (v.kind) {
        case ResultNumber::Kind::Number:
            return (lo && v.number < *lo) || (hi && v.number > *hi);
        case ResultNumber::Kind::Below:
            // With a lower bound of 4, "<4" is marked but "<5" is not, since 4.5 would be normal.
            return lo && v.number <= *lo;
        case ResultNumber::Kind::Above:
            return hi && v.number >= *hi;
        default:
            return false;
    }
}

bool IsNumericTest(const QString& entryKind, const QString& formula, const QString& lower,
                   const QString& upper) {
    if (entryKind != QLatin1String("T")) return false;
    // The formula decides before the range is looked at, so a worked test with bounds 0 and 0 is
    // still numeric.
    if (!formula.trimmed().isEmpty()) return true;
    const std::optional<double> lo = boundNumber(lower);
    const std::optional<double> hi = boundNumber(upper);
    if (lo && hi && *lo == 0 && *hi == 0) return false;
    return lo || hi;
}

std::optional<ResultRange> StoredResultRange(const db::Recordset& row) {
    // Reads by column name, so the row's query must have selected these columns, as
    // StoredRangeColumnList does.
    const std::array<QString, 3>& c = StoredRangeColumns();
    return StoredResultRange(row.value(c[0]), row.value(c[1]), row.value(c[2]));
}

const std::array<QString, 3>& StoredRangeColumns() {
    static const std::array<QString, 3> columns{
        QStringLiteral("ResLBound"), QStringLiteral("ResUBound"), QStringLiteral("ResUnits")};
    return columns;
}

QString StoredRangeColumnList(const QString& table) {
    QString sql;
    // The text starts with a comma, so it has to follow at least one column in the select list.
    // The table name goes into the SQL as given.
    for (const QString& c : StoredRangeColumns())
        sql += QStringLiteral(", ") + table + QLatin1Char('.') + c;
    return sql;
}

std::optional<ResultRange> StoredResultRange(const base::Value& lower, const base::Value& upper,
                                             const base::Value& units) {
    // Null and empty differ here: a row saved with empty strings still has a stored range, one
    // without bounds.
    if (lower.isNull() && upper.isNull() && units.isNull()) return std::nullopt;
    ResultRange r;
    r.bounds.lower = core::ToStr(lower);
    r.bounds.upper = core::ToStr(upper);
    r.units = core::ToStr(units);
    return r;
}

}  // namespace results
