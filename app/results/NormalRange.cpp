#include "NormalRange.h"

#include "app/core/AppState.h"
#include "platform/base/NumberText.h"

namespace results {

namespace {

// The bound pair of a band for the sex, or nothing for a sex that has no columns.
const testlib::BoundPair* sexPair(const testlib::AgeBand& band, const QString& sex) {
    if (sex == QLatin1String("M")) return &band.male;
    if (sex == QLatin1String("F")) return &band.female;
    return nullptr;
}

}  // namespace

testlib::BoundPair SelectNormalRange(const testlib::NormalRangeBands& bands,
                                     const PatientAge& patient) {
    if (patient.years == 0 && patient.months == 0 && patient.days == 0) return bands.defaults;
    const QString sex = patient.sex.trimmed().toUpper();
    const testlib::BoundPair* found = nullptr;
    if (patient.years > 0) {
        for (const testlib::AgeBand& band : bands.years)
            if (band.upperAge >= patient.years) {
                found = sexPair(band, sex);
                break;
            }
    } else {
        // Below one year the months decide; the days count only for "no age".
        const auto& c = bands.years[testlib::NormalRangeBands::C];
        if (bands.infants[0].upperAge >= patient.months)
            found = sexPair(bands.infants[0], sex);
        else if (bands.infants[1].upperAge >= patient.months)
            found = sexPair(bands.infants[1], sex);
        else if (c.upperAge * 12 > patient.months)
            found = sexPair(c, sex);
    }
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
    if (rs.eof()) return {};
    return GetNormalRange(rs, patient);
}

testlib::BoundPair GetNormalRange(const db::Recordset& libraryRow, const PatientAge& patient) {
    return SelectNormalRange(testlib::ReadNormalRangeBands(libraryRow), patient);
}

testlib::BoundPair GetNormalRange(const QHash<QString, base::Value>& libraryRow,
                                  const PatientAge& patient) {
    return SelectNormalRange(testlib::ReadNormalRangeBands([&](const QString& column) {
                                 return libraryRow.value(column.toUpper());
                             }),
                             patient);
}

bool IsAbnormal(const QString& value, const QString& lower, const QString& upper) {
    const std::optional<double> v = base::parseNumber(value.trimmed());
    if (!v) return false;
    const std::optional<double> lo = base::parseNumber(lower.trimmed());
    const std::optional<double> hi = base::parseNumber(upper.trimmed());
    if (lo && hi && *lo == 0 && *hi == 0) return false;
    return (lo && *v < *lo) || (hi && *v > *hi);
}

}  // namespace results
