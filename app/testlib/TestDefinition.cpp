/*
 * Reads a test's stored definition into one TestDefinition value: the testlib row first, then its
 * options, consumables, antibiotics and members from their own tables. ReadTestDefinition drives
 * the rest, handing its row to ReadNormalRangeBands, its RDAY text to WeekdaysOf and its
 * connection to ReadCultureAntibiotics. The band column names are spelled once, in the overload
 * that takes a column function, so a recordset row and values held elsewhere are read alike.
 * Nothing here writes to the database.
 */
#include "TestDefinition.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"

namespace testlib {

namespace {

QString text(const db::Recordset& rs, const QString& field) {
    return core::ToStr(rs.value(field));
}

double number(const db::Recordset& rs, const QString& field) {
    return core::ToDbl(rs.value(field));
}

// Only a Y counts as set, after trimming and in either case: " y " gives true, while "Yes", "1"
// and blank give false.
bool flag(const db::Recordset& rs, const char* field) {
    return text(rs, QLatin1String(field)).trimmed().toUpper() == QLatin1String("Y");
}

}  // namespace

// The loop ends at seven or at the text's end, whichever comes first. "101" gives Monday and
// Wednesday, and characters after the seventh are ignored.
Weekdays WeekdaysOf(const QString& scheduleText) {
    Weekdays days{};
    for (int i = 0; i < 7 && i < scheduleText.size(); ++i) days[i] = scheduleText[i] == u'1';
    return days;
}

// The result has seven characters whatever was read: a stored "101" that went through WeekdaysOf
// comes back as "1010000".
QString WeekdayScheduleText(const Weekdays& days) {
    QString t;
    for (bool d : days) t += d ? u'1' : u'0';
    return t;
}

NormalRangeBands ReadNormalRangeBands(const db::Recordset& rs) {
    // Capturing rs by reference is enough, because the other overload calls the function only
    // before it returns.
    return ReadNormalRangeBands([&rs](const QString& column) { return rs.value(column); });
}

NormalRangeBands ReadNormalRangeBands(const std::function<base::Value(const QString&)>& column) {
    // The bounds stay texts, so a blank bound can still be told from a bound of 0.
    auto pairOf = [&](const QString& lower, const QString& upper) {
        return BoundPair{core::ToStr(column(lower)), core::ToStr(column(upper))};
    };
    NormalRangeBands b;
    b.defaults = pairOf(QStringLiteral("lbound"), QStringLiteral("Ubound"));
    // The order must match the YearBand enum, whose values index years. For i = 1 the letter is
    // "A", so years[1] is filled from AgeA, lboundmA, UboundmA, lboundfA and UboundfA.
    static const char* const letters[] = {"C", "A", "O", "E", "F"};
    for (int i = 0; i < 5; ++i) {
        const QString l = QLatin1String(letters[i]);
        AgeBand& band = b.years[size_t(i)];
        band.upperAge = core::ToDbl(column(QStringLiteral("Age") + l));
        band.male = pairOf(QStringLiteral("lboundm") + l, QStringLiteral("Uboundm") + l);
        band.female = pairOf(QStringLiteral("lboundf") + l, QStringLiteral("Uboundf") + l);
    }
    for (int i = 0; i < 2; ++i) {
        // The columns count from 1 and the array from 0: infants[0] comes from agemon1,
        // lbagemon1Male and so on.
        const QString n = QString::number(i + 1);
        AgeBand& band = b.infants[size_t(i)];
        band.upperAge = core::ToDbl(column(QStringLiteral("agemon") + n));
        band.male = pairOf(QStringLiteral("lbagemon") + n + QStringLiteral("Male"),
                           QStringLiteral("Ubagemon") + n + QStringLiteral("Male"));
        band.female = pairOf(QStringLiteral("lbagemon") + n + QStringLiteral("FeMale"),
                             QStringLiteral("Ubagemon") + n + QStringLiteral("FeMale"));
    }
    return b;
}

std::vector<CultureAntibiotic> ReadCultureAntibiotics(const QString& code, db::Connection* conn) {
    std::vector<CultureAntibiotic> list;
    // A subquery, not a join: an antibiotic code held twice by the master must not
    // list the antibiotic twice.
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select c.abcode, (select max(a.name) from AntiBiotics a where a.code = "
                       "c.abcode) from CultureTest c where c.tcode = ?"),
        {base::Value(code)});
    for (; !rs.eof(); rs.moveNext()) {
        const QString ab = core::ToStr(rs.value(0));
        const base::Value& name = rs.value(1);
        // max() over no rows gives Null, so a code that the master lacks arrives here with a Null
        // name and is listed under its code.
        list.push_back({ab, name.isNull() ? ab : core::ToStr(name)});
    }
    return list;
}

TestDefinition ReadTestDefinition(const QString& code, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    TestDefinition d;
    const db::Params key{base::Value(code)};
    db::Recordset rs = c.query(QStringLiteral("select * from testlib where code = ?"), key);
    // Without a row the other tables are not read, so found stays false and the lists stay empty.
    if (rs.eof()) return d;
    d.found = true;
    // The code is taken from the row, not from the argument, so the stored spelling is kept where
    // the database matched a different one.
    d.code = text(rs, QStringLiteral("code"));
    d.name = text(rs, QStringLiteral("name"));
    d.shortname = text(rs, QStringLiteral("shortname"));
    d.lcode = text(rs, QStringLiteral("lcode"));
    d.dcode = text(rs, QStringLiteral("DCODE"));
    d.grp = text(rs, QStringLiteral("GRP"));
    d.isMain = flag(rs, "ISMAIN");
    d.isProfile = flag(rs, "ISPF");
    d.isGroup = flag(rs, "ISGRP");
    d.isPackage = flag(rs, "ISPKG");
    d.rate = number(rs, QStringLiteral("RATE"));
    d.discount = number(rs, QStringLiteral("DISC"));
    d.sno = number(rs, QStringLiteral("SNO"));
    d.testType = text(rs, QStringLiteral("TestType"));
    d.units = text(rs, QStringLiteral("units"));
    // The bands come from the same current row, so rs must not be moved before the last field is
    // read.
    d.ranges = ReadNormalRangeBands(rs);
    d.lowVal = text(rs, QStringLiteral("LowVal"));
    d.highVal = text(rs, QStringLiteral("HighVal"));
    d.defval = text(rs, QStringLiteral("defval"));
    d.formula = ParseFormula(text(rs, QStringLiteral("FORMULA")));
    d.condition = ParseCondition(text(rs, QStringLiteral("condition")));
    d.comments = text(rs, QStringLiteral("comments"));
    d.searchParam = text(rs, QStringLiteral("SearchParam"));
    d.remarks = text(rs, QStringLiteral("remarks"));
    d.printComments = text(rs, QStringLiteral("prcomnt"));
    d.method = text(rs, QStringLiteral("method"));
    d.narration = text(rs, QStringLiteral("NARRATION"));
    d.preSample = text(rs, QStringLiteral("PRESAMPLE"));
    for (int i = 0; i < 5; ++i)
        d.choices[size_t(i)] = text(rs, QStringLiteral("option") + QString::number(i + 1));
    d.reportDays = number(rs, QStringLiteral("rptime"));
    d.reportHours = number(rs, QStringLiteral("rphrs"));
    d.scheduleText = text(rs, QStringLiteral("RDAY"));
    d.schedule = WeekdaysOf(d.scheduleText);
    for (int i = 0; i < 10; ++i) {
        // A name and its text belong together by number: name3 and int3 both land at index 2.
        d.detailNames[size_t(i)] = text(rs, QStringLiteral("name") + QString::number(i + 1));
        d.detailTexts[size_t(i)] = text(rs, QStringLiteral("int") + QString::number(i + 1));
    }
    d.interpretations = text(rs, QStringLiteral("details"));
    d.precautions = text(rs, QStringLiteral("precautions"));
    d.tableLayout = text(rs, QStringLiteral("defineTab"));
    d.tableFont.FONTNAME = text(rs, QStringLiteral("tableFont"));
    d.tableFont.fontsize = std::int16_t(number(rs, QStringLiteral("tableFontsize")));
    d.tableFont.colwisth = number(rs, QStringLiteral("tableColWidth"));
    d.tableFont.capWidth = number(rs, QStringLiteral("tableCaptionWidth"));
    for (int i = 0; i < 20; ++i)
        d.specimens[size_t(i)] = text(rs, QStringLiteral("spec") + QString::number(i + 1));
    d.isWord = number(rs, QStringLiteral("isWord"));

    db::Recordset opts =
        c.query(QStringLiteral("select OPTIONID, OPTIONDS from TESTLINT where CODE = ?"), key);
    for (; !opts.eof(); opts.moveNext())
        d.options.push_back({core::ToStr(opts.value(0)), core::ToStr(opts.value(1))});

    db::Recordset items =
        c.query(QStringLiteral("select icode, qty, unit from labitemtest where tcode = ?"), key);
    for (; !items.eof(); items.moveNext())
        d.consumables.push_back({core::ToStr(items.value(0)), core::ToDbl(items.value(1)),
                                 core::ToStr(items.value(2))});

    // Passing the connection already resolved above keeps this query on the one the other reads
    // use.
    d.antibiotics = ReadCultureAntibiotics(code, &c);

    // Scode as second sort key gives members with the same sno a fixed order.
    db::Recordset tr = c.query(
        QStringLiteral("select Scode from testlibtr where mCode = ? order by sno, Scode"), key);
    for (; !tr.eof(); tr.moveNext()) d.members << core::ToStr(tr.value(0));
    return d;
}

}  // namespace testlib
