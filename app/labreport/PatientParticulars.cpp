/*
 * Reads a booking and its patient from the database and turns them into the texts that the report
 * header prints. One of the two readers fills a PatientParticulars first; the text functions then
 * work on that copy of the rows and go back to the database only for names, counts and the present
 * date. The strict reader throws when the booking or patient is absent, while the lenient one
 * returns whatever it found. Both set hospitalPatient, which later decides the connection
 * ReferrerName() uses, so the struct must come from a reader and not be filled by hand.
 */
#include "PatientParticulars.h"

#include "ReportSettingValues.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "platform/base/Error.h"
#include "platform/base/NumberText.h"

namespace labreport {

namespace {

// Copies the current row, so the values outlive the recordset. The recordset must stand on a row,
// so callers test eof() first. Keys are upper-cased here and again at each lookup, which lets
// callers write a column name in any case.
QHash<QString, base::Value> RowOf(const db::Recordset& rs) {
    QHash<QString, base::Value> row;
    for (int i = 0; i < rs.fieldCount(); ++i) row.insert(rs.field(i).name.toUpper(), rs.value(i));
    return row;
}

// A column the row does not have reads like a Null one, so a misspelt name gives an empty text and
// no error.
QString TextOf(const QHash<QString, base::Value>& row, const QString& column) {
    return core::ToStr(row.value(column.toUpper(), base::Value::null()));
}

// Never returns, so the readers can go on after a failed check without an else branch.
[[noreturn]] void Refuse(const QString& text) {
    throw base::Error(base::err::InvalidCall, text, QStringLiteral("patient block"));
}

// Bills less payments of the booking on the patient account.
double ReadBalance(const QString& labno, db::Connection& conn) {
    // Credit entries count as minus and all others as plus: a bill of 500 with a payment of 200
    // gives 300, and an overpaid booking comes out negative.
    const QString sql =
        QStringLiteral("select sum(") +
        core::SqlIif(QStringLiteral("drcr='C'"), QStringLiteral("-amt"), QStringLiteral("amt")) +
        QStringLiteral(
            ") from accounts where tc in ('LR','LP','PP') and refno = ? and acode = 'PCA'");
    db::Recordset rs = conn.query(sql, {base::Value(labno)});
    // A sum over no entries still gives one row holding Null, which converts to 0.
    return rs.eof() ? 0 : core::ToDbl(rs.value(0));
}

}  // namespace

QString PatientParticulars::bookingText(const QString& column) const {
    return TextOf(booking, column);
}

QString PatientParticulars::patientText(const QString& column) const {
    return TextOf(patient, column);
}

// Null, an absent column and a text that is no number all come out as 0, which PatientAgeText()
// treats as nothing to print.
double PatientParticulars::patientNumber(const QString& column) const {
    return core::ToDbl(patient.value(column.toUpper(), base::Value::null()));
}

PatientParticulars ReadPatientParticulars(const QString& labno, db::Connection& conn) {
    PatientParticulars p;
    p.labno = labno;
    // Only this reader fills the balance. After ReadBookingAndPatient() it stays 0, and
    // LabNumberWithBalance() then prints the bare number.
    p.balance = ReadBalance(labno, conn);
    db::Recordset booking =
        conn.query(QStringLiteral("select * from labm where labno = ?"), {base::Value(labno)});
    if (booking.eof())
        Refuse(QStringLiteral("The booking of lab number ") + labno.trimmed() +
               QStringLiteral(" is not found: the report is not printed without its patient."));
    p.booking = RowOf(booking);
    p.hospitalPatient = !p.bookingText(QStringLiteral("patno")).trimmed().isEmpty();
    // A pointer, because the patient may have to be read on another connection than the booking.
    db::Connection* patientConn = &conn;
    if (p.hospitalPatient) {
        // The link is tested before it is dereferenced below; falling back to the laboratory's own
        // patient table could find another person under the same code.
        const db::ConnectionPtr& link = core::app().hospitalConnection;
        if (!link || !link->isOpen())
            Refuse(
                QStringLiteral("The patient of lab number ") + labno.trimmed() +
                QStringLiteral(" is registered in the hospital database, which is not connected: "
                               "the report is not printed without its patient."));
        patientConn = link.get();
    }
    const QString pcode = p.bookingText(QStringLiteral("pcode"));
    db::Recordset patient = patientConn->query(
        QStringLiteral("select * from patient where code = ?"), {base::Value(pcode)});
    if (patient.eof())
        Refuse(QStringLiteral("The patient ") + pcode.trimmed() +
               QStringLiteral(" of lab number ") + labno.trimmed() +
               QStringLiteral(" is not found: the report is not printed without its patient."));
    p.patient = RowOf(patient);
    return p;
}

PatientParticulars ReadBookingAndPatient(const QString& labno, db::Connection& conn) {
    PatientParticulars p;
    p.labno = labno;
    db::Recordset booking =
        conn.query(QStringLiteral("select * from labm where labno = ?"), {base::Value(labno)});
    if (booking.eof()) return p;
    p.booking = RowOf(booking);
    const db::ConnectionPtr& link = core::app().hospitalConnection;
    // The order of the tests matters: the link is checked for null before isOpen() is called, and
    // a true result is what allows *link to be dereferenced in the next statement.
    p.hospitalPatient =
        !p.bookingText(QStringLiteral("patno")).trimmed().isEmpty() && link && link->isOpen();
    db::Connection& patientConn = p.hospitalPatient ? *link : conn;
    db::Recordset patient =
        patientConn.query(QStringLiteral("select * from patient where code = ?"),
                          {base::Value(p.bookingText(QStringLiteral("pcode")))});
    if (!patient.eof()) p.patient = RowOf(patient);
    return p;
}

QString LabNumberWithBalance(const QString& labno, const PatientParticulars& p) {
    // A settled or overpaid booking returns here before the setting is even read, so a credit
    // never shows in brackets.
    if (p.balance <= 0 ||
        !SwitchOn(core::GetSetting(QStringLiteral("LBSHOWBAL"), QStringLiteral("N")),
                  SwitchTest::ReadsTrue))
        return labno.trimmed();
    const QString amount = core::FormatAmount(base::Value(p.balance), core::WholeNumberForm, false,
                                              true, 0, false, std::nullopt, -1, true);
    return labno + QLatin1Char('(') + amount + QLatin1Char(')');
}

QString PrintDateText(db::Connection& conn) {
    const bool withTime = SwitchOn(
        core::GetSetting(QStringLiteral("isRepTime"), QStringLiteral("Y")), SwitchTest::ReadsTrue);
    return core::ServerNow(&conn).format(withTime ? QStringLiteral("dd/mm/yyyy hh:mm")
                                                  : QStringLiteral("dd/mm/yyyy"));
}

QString ReportDateText(const base::Value& value) {
    const base::DateTime date = core::ToDate(value);
    // The zero date stands for no date here; formatting it would print a date that nobody entered.
    if (date.isZero()) return {};
    return date.format(QStringLiteral("dd/MMM/yyyy"));
}

// The two joining blanks are there even when all three parts are empty, so the result is never an
// empty string and callers must trim it before testing it. An age of 2 years, 0 months and 5 days
// gives "2Yrs", two blanks and "5Dy".
QString PatientAgeText(const PatientParticulars& p) {
    const auto part = [&](const char* column, const char* unit) {
        const double n = p.patientNumber(QLatin1String(column));
        return n > 0 ? base::numberText(n) + QLatin1String(unit) : QString();
    };
    return part("age", "Yrs") + QLatin1Char(' ') + part("mons", "Mn") + QLatin1Char(' ') +
           part("days", "Dy");
}

QString ReferrerName(const PatientParticulars& p, db::Connection& conn) {
    const QString refcon = p.bookingText(QStringLiteral("refcon"));
    QString name;
    if (p.hospitalPatient) {
        // ReadPatientParticulars has made sure the link is open.
        name = core::ConsultantNameWithPrefix(refcon, core::app().hospitalConnection.get());
    } else {
        // An unknown code comes back as itself, so the typed name below is reached only when
        // refcon is empty or the consultant's own name is blank.
        name = MasterColumn(QStringLiteral("consmast"), QStringLiteral("name"), refcon, conn);
    }
    name = name.trimmed();
    if (name.isEmpty()) name = p.bookingText(QStringLiteral("consname")).trimmed();
    return name;
}

QString ReferrerAdditionalText(const PatientParticulars& p, db::Connection& conn) {
    const QString refcon = p.bookingText(QStringLiteral("refcon"));
    if (refcon.isEmpty()) return {};
    db::Recordset rs = conn.query(QStringLiteral("select addtext from consmast where code = ?"),
                                  {base::Value(refcon)});
    const QString more = rs.eof() ? QString() : core::ToStr(rs.value(0));
    return more.trimmed().isEmpty() ? QString() : more;
}

// The prefix is matched without regard to case and printed as the setting spells it. With "Dr."
// set, "DR.Mehta" leaves "Mehta" and gives "Dr. Mehta", because the prefix ends in a full stop.
// With "Dr" set, "Drew" leaves "ew" directly after a letter, so it counts as a name and gives "Dr
// Drew". An empty prefix leaves one leading blank before the name.
QString ReferrerWithPrefix(const QString& name) {
    const QString prefix = core::GetSetting(QStringLiteral("lbpreRefby")).trimmed();
    const QString trimmed = name.trimmed();
    if (!prefix.isEmpty() && trimmed.startsWith(prefix, Qt::CaseInsensitive)) {
        const QString rest = trimmed.mid(prefix.size());
        // "Dr. Mehta" already carries "Dr."; "Drew" does not.
        if (rest.isEmpty() || rest.front().isSpace() || !prefix.back().isLetterOrNumber())
            return prefix + QLatin1Char(' ') + rest.trimmed();
    }
    return prefix + QLatin1Char(' ') + name;
}

QString BookingPanelName(const PatientParticulars& p, db::Connection& conn) {
    // The booking's cash value is compared without regard to case or outer blanks.
    if (p.bookingText(QStringLiteral("cashval")).trimmed().toUpper() == QLatin1String("FREE"))
        return {};
    return MasterColumn(QStringLiteral("panel"), QStringLiteral("name"),
                        p.bookingText(QStringLiteral("panel")), conn)
        .trimmed();
}

QString BookedProfileNames(const QString& labno, db::Connection& conn) {
    // The subquery only tests membership, so a code booked on several rows of labtest still gives
    // its name once.
    db::Recordset rs =
        conn.query(QStringLiteral("select name, ispf from testlib where code in "
                                  "(select bcode from labtest where labno = ?) order by code"),
                   {base::Value(labno)});
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        if (core::ToStr(rs.value(1)) == QLatin1String("Y"))
            names << core::ToStr(rs.value(0)).trimmed();
    return names.join(QLatin1Char(','));
}

int BookedCodeCount(const QString& labno, db::Connection& conn) {
    // Grouping makes repeated rows of a code count once: bookings of A, A and B give 2.
    db::Recordset rs = conn.query(QStringLiteral("select count(*) from (select bcode from labtest "
                                                 "where labno = ? group by bcode) codes"),
                                  {base::Value(labno)});
    return rs.eof() ? 0 : int(core::ToDbl(rs.value(0)));
}

// Table and column names cannot be bound as parameters, so they are joined into the statement and
// must be constants of the program, as the callers here pass them. Only the code is data, and it
// is bound.
QString MasterColumn(const QString& table, const QString& column, const QString& code,
                     db::Connection& conn) {
    if (code.isEmpty()) return {};
    db::Recordset rs = conn.query(QStringLiteral("select ") + column + QStringLiteral(" from ") +
                                      table + QStringLiteral(" where code = ?"),
                                  {base::Value(code)});
    // A row whose column is Null gives "", not the code; the code stands in only when there is no
    // row at all.
    return rs.eof() ? code : core::ToStr(rs.value(0));
}

}  // namespace labreport
