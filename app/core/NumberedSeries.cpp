/*
 * Draws the next number of a named series and builds numbers from a date pattern. NextNumber
 * settles the prefix and the connection, then runs nextNumberOnce, again from its start after a
 * conflict. One draw moves the value in the counter table, looks the new number up where numbers
 * of its series are stored, and records it in the detail table. The GEN series can instead take
 * its number from FormatNumberCode, which counts on from the highest one of the day. The counter
 * row is what the workstations share, so it is moved only from the value that was read.
 */
#include "NumberedSeries.h"

#include <QRegularExpression>

#include "AppState.h"
#include "Conversions.h"
#include "Counters.h"
#include "SaveAgain.h"
#include "Settings.h"
#include "Statements.h"
#include "TableDeclarations.h"
#include "TextUtilities.h"
#include "platform/ui/Prompter.h"

namespace core {
namespace {

// Differs from tailB only in the blanks before PLEASE. The table below points at these texts, so
// they must live as long as it does.
const QString tailA = QStringLiteral(
    " AND THIS NO. IS ALREADY THERE IN TRANSACTION.   PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR "
    "IMMEDIATELY. ");
const QString tailB = QStringLiteral(
    " AND THIS NO. IS ALREADY THERE IN TRANSACTION. PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR "
    "IMMEDIATELY. ");
const QString tailArc = QStringLiteral(
    " AND THIS NO. IS ALREADY THERE IN Code for Ambulance Request CODE.PLEASE CONSULT YOUR SYSTEM "
    "ADMINISTRATOR "
    "IMMEDIATELY. ");

// Where a drawn number may already be stored, and the words that refuse it. The series is compared
// with the upper-cased name, so it has to be written in capitals here.
struct SeriesCheck {
    const char* series;
    const char* table;
    const char* column;
    // True puts the caller's prefix before the table's name; false looks in the plain table
    // whatever the prefix is.
    bool prefixed;
    const char* head;
    const QString* tail;  // nullptr: the head alone, without the number
};

// "Custom" tails are spelled out in the rows that have them.
const QString tailPpn = QStringLiteral(
    " AND THIS NO. IS ALREADY THERE IN Patient Payment.   PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR "
    "IMMEDIATELY. ");
const QString tailAbi = QStringLiteral(
    " AND THIS NO. IS ALREADY THERE IN Add Bill Item No. PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR "
    "IMMEDIATELY. ");
const QString tailTkn = QStringLiteral(
    " AND THIS NO. IS ALREADY THERE IN Code for Token No.PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR "
    "IMMEDIATELY. ");

// A series may have several rows, and each is looked up: LNO is tested in PAYMENT.LINKNO, with the
// prefix, and in Bills.TARGLINKNO, without it. A series with no row is handed out without a
// look-up. Table and column names go into the statement as they stand here, so they must be plain
// identifiers.
const SeriesCheck checks[] = {
    {"OPD", "BILLS", "PATNO", true, "SORRY NO NEW UNIQUE OPDNO CAN BE GENERATED.CURRENT OPDNO IS ",
     &tailA},
    {"IPD", "BILLS", "PATNO", true, "SORRY NO NEW UNIQUE iPDNO CAN BE GENERATED.CURRENT IPDNO IS ",
     &tailA},
    {"APT", "BILLS", "PATNO", true,
     "SORRY NO NEW ADVANCE PATIENT NO. CAN BE GENERATED.CURRENT Advance PAtient IS ", &tailA},
    {"GEN", "BILLS", "PATNO", true,
     "SORRY NO NEW UNIQUE general OPDNO CAN BE GENERATED.CURRENT GENERAL OPDNO IS ", &tailA},
    {"RCP", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW RECEIPT NO. CAN BE GENERATED.CURRENT RECEIPT NO IS ", &tailA},
    {"ICP", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW IPD RECEIPT NO.[ICP] CAN BE GENERATED.CURRENT RECEIPT NO IS ", &tailA},
    {"RFD", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW REFUND NO. CAN BE GENERATED.CURRENT REFUND NO IS ", &tailA},
    {"CAR", "qv_Request_Cancellation", "RECEIPTNO", false,
     "SORRY NO NEW Approval Cancel Request NO. CAN BE GENERATED.CURRENT Approval Cancel Request NO "
     "IS ",
     &tailA},
    {"CRN", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW CREDIT NOTE  NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", &tailA},
    {"DBN", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW DEBIT NOTE  NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", &tailA},
    {"CTN", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW CREDIT NOTE  NO FOR PAYMENT TRANSFER CAN BE GENERATED.CURRENT CREDIT NOTE NO "
     "IS ",
     &tailA},
    {"TNS", "PaymentTrans", "code", false,
     "SORRY NO NEW TRANSFER NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", &tailA},
    {"TPR", "QV_LinkPaymentTrans", "code", false,
     "SORRY NO NEW TRANSFER NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", &tailA},
    {"ASI", "QV_Bill_IPD", "code", false,
     "SORRY NO NEW Additional Service Entry CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", &tailA},
    {"BKR", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW BOOKING ADVAMNCE NO. CAN BE GENERATED.CURRENT BOOKING ADVANE NO IS ", &tailA},
    {"ACR", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW ADVANCE RECEIPT NO. CAN BE GENERATED.CURRENT ACR IS ", &tailA},
    {"OBL", "bills", "billno", false, "SORRY NO NEW BILL NO. CAN BE GENERATED.CURRENT OPDNO IS ",
     &tailA},
    {"BIL", "bills", "billno", false, "SORRY NO NEW BILL NO. CAN BE GENERATED.CURRENT OPDNO IS ",
     &tailA},
    {"PAT", "PATIENT", "CODE", true,
     "SORRY NO NEW patient CODE NO. CAN BE GENERATED.CURRENT OPDNO IS ", &tailA},
    {"TRI", "BILLTR", "TRID", true,
     "SORRY NO NEW TRANSACTION NO. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", &tailA},
    {"BP", "accounts", "Vcode", false,
     "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BP.CURRENT TRANSACTION NO. IS ",
     &tailA},
    {"BR", "accounts", "Vcode", false,
     "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BR.CURRENT TRANSACTION NO. IS ",
     &tailA},
    {"BK", "accounts", "Vcode", false,
     "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BK.CURRENT TRANSACTION NO. IS ",
     &tailB},
    {"CR", "accounts", "Vcode", false,
     "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CR.CURRENT TRANSACTION NO. IS ",
     &tailB},
    {"CA", "accounts", "Vcode", false,
     "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CA.CURRENT TRANSACTION NO. IS ",
     &tailB},
    {"CP", "accounts", "Vcode", false,
     "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CP.CURRENT TRANSACTION NO. IS ",
     &tailB},
    {"JV", "accounts", "Vcode", false,
     "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER JV.CURRENT TRANSACTION NO. IS ",
     &tailB},
    {"LNO", "PAYMENT", "LINKNO", true,
     "SORRY NO NEW LINKED VOUCHER NO. CAN BE GENERATED FOR COUNTER JV.CURRENT TRANSACTION NO. IS ",
     &tailB},
    {"LNO", "Bills", "TARGLINKNO", false,
     "SORRY NO NEW LINKED VOUCHER NO. CAN BE GENERATED FOR COUNTER JV.CURRENT TRANSACTION NO. IS ",
     &tailB},
    {"BTH", "Qv_CertificateMaster", "CODE", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED",
     nullptr},
    {"PPN", "QV_Patient_Payment", "code", false,
     "SORRY NO NEW Patient Payment No. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", &tailPpn},
    {"ABI", "Qv_Consolidatebills", "BilltrRefno", false,
     "SORRY NO NEW Add Bill Item No. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", &tailAbi},
    {"TKN", "QV_Bill_Token", "code", false,
     "SORRY NO NEW Code For Token  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", &tailTkn},
    {"ARC", "QV_Ambulance_Status", "RequestCode", false,
     "SORRY NO NEW  Code For Ambulance Request  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ",
     &tailArc},
    {"RFN", "ERP_QV_Medicine_REQ", "code", false,
     "SORRY NO NEW  Code For Medicine Request  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ",
     &tailArc},
    {"CBO", "PAYMENT", "RECTNO", false,
     "SORRY NO NEW Cheque Bounce NO. CAN BE GENERATED.CURRENT Cheque Bounce NO IS ", &tailA},
    {"ELN", "qv_panelEmergencyletter", "Code", false,
     "SORRY NO NEW Emergency Letter NO. CAN BE GENERATED.CURRENT Emergency Letter NO IS ", &tailA},
    {"VPN", "Kiosk_visitor_pass", "Code", false,
     "SORRY NO NEW Visitor Pass No. CAN BE GENERATED.CURRENT Visitor Pass NO IS ", &tailA},
    {"APS", "Kiosk_Attendent_pass", "Code", false,
     "SORRY NO NEW Attendent Pass No CAN BE GENERATED.CURRENT Attendent Pass NO IS ", &tailA},
    {"RET", "Payment", "rectno", false,
     "SORRY NO NEW Refund External Test No CAN BE GENERATED.CURRENT Refund External Test NO IS ",
     &tailA},
    {"TOI", "Qv_transfer_Mast", "code", false,
     "SORRY NO NEW Transfer No  OPD TO IPD CAN BE GENERATED.CURRENT Transfer No  OPD TO IPD IS ",
     &tailA},
    {"ARE", "Qv_autoRoompostmast", "code", false, "SORRY NO  ", nullptr},
};

// A table name cannot be bound as a parameter, so the prefix becomes part of the statement's text
// and is held to letters, digits and underscores. An empty prefix matches too and means the plain
// tables.
void requireIdentifier(const QString& prefix) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (!identifier.match(prefix).hasMatch())
        throw base::Error(
            5, QStringLiteral("Invalid table name prefix [") + prefix + QStringLiteral("]"),
            QStringLiteral("NextNumber"));
}

// Takes off blanks at the end only; those in front stay, unlike with trimmed().
QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return s.left(n);
}

// The table is tested first, so that columns are asked for only where it exists. Case is ignored
// because the names here are written in both cases ("PATNO", "billno") and databases report them
// in their own.
bool hasColumn(db::Connection& conn, const QString& table, const QString& column) {
    if (!conn.tableExists(table)) return false;
    for (const db::ColumnInfo& c : conn.columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// True when the check table holds the number. A database without the check table
// (the laboratory's own has none of the hospital tables) cannot hold it.
bool numberUsed(db::Connection& conn, const QString& table, const QString& column,
                const QString& number) {
    // A missing column counts like a missing table: the number is not used there.
    if (!hasColumn(conn, table, column)) return false;
    db::Recordset rs = conn.query(QStringLiteral("select count(*) from ") + table +
                                      QStringLiteral(" where ") + column + QStringLiteral("=?"),
                                  {number});
    // A count without grouping gives one row even for an empty table, so the value is read without
    // testing eof.
    return ToDbl(rs.value(0)) > 0;
}

QString refusal(const SeriesCheck& c, const QString& number) {
    if (!c.tail) return QString::fromUtf8(c.head);
    return QString::fromUtf8(c.head) + number + *c.tail;
}

// Moves the series from its stored value to the given one, only while nobody else
// has moved it; the number of rows changed.
std::int64_t storeSeries(db::Connection& conn, const QString& table, const QString& name,
                         const QString& from, const QString& to) {
    // The old value in the condition makes this a compare and set: 0 rows means that the stored
    // value is no longer the one read, and the caller must not use its number.
    return conn.execute(
        QStringLiteral("update ") + table + QStringLiteral(" set value=? where name=? and value=?"),
        {to, name, from});
}

// A database the schema step has not brought up to date (or a prefixed table)
// may lack CounterDetail; without it every draw would fail after the series had
// advanced. MariaDB and Oracle commit an open transaction before they create a
// table, which would land half of the caller's save: there it is refused instead.
void ensureCounterDetail(db::Connection& conn, const QString& table) {
    if (conn.tableExists(table)) return;
    // Outside a transaction there is nothing of the caller's to commit early, and the other
    // dialects are let through to create the table at any level.
    if (conn.transactionLevel() > 0 &&
        (conn.dialect() == db::Dialect::MySql || conn.dialect() == db::Dialect::Oracle))
        throw base::Error(1122,
                          QStringLiteral("Table ") + table +
                              QStringLiteral(" is missing and cannot be created inside a "
                                             "transaction. Restart the program to bring the "
                                             "database up to date."),
                          QStringLiteral("NextNumber"));
    EnsureTable(CounterDetailDeclaration(), table, &conn);
}

}  // namespace

// The widths set what a draw can record where the database enforces them: three characters for the
// series, ten for the number, and both joined in TID. The insert at the end of nextNumberOnce
// names the same five columns and has to change with them.
QStringList CounterDetailDeclaration() {
    return {QStringLiteral("TID,TID varchar(30) null"),
            QStringLiteral("CCODE,CCODE varchar(3) null"),
            QStringLiteral("CURRVAL,CURRVAL varchar(10) null"),
            QStringLiteral("SESSIONID,SESSIONID varchar(20) null"),
            QStringLiteral("LASTMOD,LASTMOD datetime null")};
}

namespace {

// One whole draw. It expects conn to be set, which NextNumber sees to. lastValue receives the
// value the series held before the draw, on the counter's path only; a GEN number made from the
// pattern leaves it as it was. retryCount counts the redraws of TRI and LNO.
QString nextNumberOnce(const QString& name, QString& lastValue, db::Connection*& conn,
                       const base::DateTime& date, const QString& department, int& retryCount,
                       const QString& prefix) {
    // Used for comparisons and for the TID; the statements on the counter table get the name as
    // the caller wrote it.
    const QString series = name.trimmed().toUpper();
    QString number;

    // With this setting on, GEN reads no counter row and skips the look-ups in the checks table,
    // but its number is still recorded in the detail table below.
    if (series == QLatin1String("GEN") &&
        ToBool(GetSetting(QStringLiteral("sydailrsop"), QStringLiteral("N")))) {
        number = FormatNumberCode(date, department);
    } else {
        const QString table = prefix + QStringLiteral("counter");
        QString drawnFrom;
        // Each turn reads the row afresh, because a failed store means that its value has changed.
        // The turn numbered 1001 is the last: if its store fails too, the draw gives up with an
        // error.
        for (int attempt = 0;; ++attempt) {
            // A locking read, so that a draw inside the caller's transaction sees
            // the other workstations' draws (see NextCounterValue).
            db::Recordset rs = conn->queryForUpdate(table, QStringLiteral("value"),
                                                    QStringLiteral("name=?"), {name});
            if (rs.eof())
                throw base::Error(
                    1122,
                    QStringLiteral("No counter definition for (") + name + QStringLiteral(")."),
                    QStringLiteral("NextNumber"));
            // The text exactly as stored is kept for the condition of storeSeries; the trimmed one
            // serves the counting and the caller. Comparing with the trimmed text could miss a
            // value stored with blanks around it.
            drawnFrom = ToStr(rs.value(0));
            const QString last = drawnFrom.trimmed();
            number = NextCode(rtrim(last));
            // Both tests come before the store, so a series that cannot go on keeps its stored
            // value.
            if (number.trimmed().isEmpty())
                throw base::Error(
                    1122,
                    QStringLiteral("Return Counter is blank for ") + name +
                        QStringLiteral(" . Please contact your system administrator immediately."),
                    QStringLiteral("NextNumber"));
            // A code that does not come after the last one would hand out numbers of the series a
            // second time, so the series stops here until it is reset.
            if (!IsLaterCode(number, last))
                throw base::Error(
                    6,
                    QStringLiteral("Series ") + name +
                        QStringLiteral(" has reached its last value ") + last +
                        QStringLiteral(" and cannot hand out another without being reset."),
                    QStringLiteral("NextNumber"));
            // Should two desks both read 00000602, the first to store 00000603 changes one row.
            // The other's update no longer finds 00000602, changes none, and goes round to draw
            // from 00000603.
            if (storeSeries(*conn, table, name, drawnFrom, number) > 0) {
                lastValue = last;
                break;
            }
            if (attempt > 1000)
                throw base::Error(1122, QStringLiteral("Unable to draw series ") + name,
                                  QStringLiteral("NextNumber"));
        }

        // The look-up follows the store, so the number tested is already this draw's own in the
        // counter. A used number then has three outcomes: ELN shows a message and goes on with it,
        // TRI searches further ahead, and the other series raise the refusal.
        for (const SeriesCheck& c : checks) {
            if (series != QLatin1String(c.series)) continue;
            const QString checkTable =
                (c.prefixed ? prefix : QString()) + QString::fromUtf8(c.table);
            const QString column = QString::fromUtf8(c.column);
            if (!numberUsed(*conn, checkTable, column, number)) continue;
            if (series == QLatin1String("ELN")) {
                ui::msgBox(refusal(c, number), ui::Critical);
                continue;
            }
            // Leaps over a stretch of used numbers instead of testing them one by one: fifty codes
            // a pass, four passes at most. Where the code counts up by one, a used 1000 leads to
            // 1050, 1100, 1150 and 1200, and the first unused one is taken.
            if (series == QLatin1String("TRI")) {
                QString tried = number;
                bool found = false;
                for (int pass = 0; pass < 4 && !found; ++pass) {
                    for (int step = 0; step < 50; ++step) tried = NextCode(rtrim(tried));
                    found = !numberUsed(*conn, checkTable, column, tried);
                }
                if (!found)
                    throw base::Error(1122, refusal(c, tried), QStringLiteral("NextNumber"));
                // The counter stands at the number stored above and must follow the leap, or later
                // draws would start inside the used stretch. No row changed means that another
                // desk drew meanwhile; the draw then ends in an error, not in a second search.
                if (storeSeries(*conn, table, name, number, tried) == 0)
                    throw base::Error(1122, refusal(c, tried), QStringLiteral("NextNumber"));
                number = tried;
                continue;
            }
            throw base::Error(1122, refusal(c, number), QStringLiteral("NextNumber"));
        }
    }

    const QString detail = prefix + QStringLiteral("COUNTERDETAIL");
    // Series and number joined, the number in capitals: RCP with r-00000603 gives RCPR-00000603.
    // The insert below writes the number itself in its own case.
    const QString tid = series + number.toUpper();
    ensureCounterDetail(*conn, detail);
    // These two series are also tested against the numbers recorded earlier. A number found there
    // is dropped and the draw begins again; as the counter has already moved on, the next turn
    // gets a later number.
    if (series == QLatin1String("TRI") || series == QLatin1String("LNO")) {
        db::Recordset rs = conn->query(
            QStringLiteral("select count(*) from ") + detail + QStringLiteral(" where TID=?"),
            {tid});
        if (ToDbl(rs.value(0)) > 0) {
            // Counted from the caller's value: starting at 0, eleven redraws are allowed and the
            // twelfth number found recorded raises the error.
            if (retryCount > 10)
                throw base::Error(111,
                                  QStringLiteral("Unable to gerenrate unique counter for [") +
                                      name + QStringLiteral("] last value tried ") + number,
                                  QStringLiteral("NextNumber"));
            ++retryCount;
            // The inner call records its own number, so returning here keeps the dropped one from
            // being recorded again.
            return nextNumberOnce(name, lastValue, conn, date, department, retryCount, prefix);
        }
    }
    conn->execute(
        QStringLiteral("insert into ") + detail +
            QStringLiteral(" (TID, CCODE, CURRVAL, SESSIONID, LASTMOD) values (?, ?, ?, ?, ?)"),
        {tid, name, number, app().sessionId, ServerNow(conn)});
    // Reached only after the insert, so a number is returned only once its detail row is written.
    return number;
}

}  // namespace

QString NextNumber(const QString& name, QString& lastValue, db::Connection*& conn,
                   const base::DateTime& date, const QString& department, int& retryCount,
                   const QString& prefix) {
    // Comes before the first statement, as the prefix is part of the table names from here on.
    requireIdentifier(prefix);
    // The pointer is the caller's own variable, so a caller that passed null finds the shared
    // connection in it afterwards.
    if (!conn) conn = &SharedConnection();
    // A draw of its own that the server ended for another's at the same moment is
    // drawn again from its start; inside a caller's transaction the caller's save
    // runs again whole.
    const int retries = retryCount;
    // The second function puts the caller's redraw count back, so that redraws of an attempt the
    // server ended do not use up those of the next one.
    return SaveAgainOnConflict(
        *conn, QStringLiteral("NextNumber"),
        [&] { return nextNumberOnce(name, lastValue, conn, date, department, retryCount, prefix); },
        [&] { retryCount = retries; });
}

// Fills the date, the suffix and the serial into a pattern. With YYMMDDXXX, 7 March 2024 and the
// last number 240307012, the date gives 240307, the X run starts at place 6 with width 3, "012" is
// cut out and counted on to "013", and the result is 240307013. Without a last number it is
// 240307001.
QString NumberFromPattern(const QString& pattern, const base::DateTime& date, const QString& suffix,
                          const QString& lastNumber) {
    const QString& p = pattern;
    QString w = pattern;
    const int year = date.year(), month = date.month(), day = date.day();
    const QString y4 = QString::number(year).rightJustified(4, QLatin1Char('0'));
    // The longest form is tested first because the shorter ones are contained in it: with YY
    // first, YYYY would become the two-digit year twice. The months and days below keep the same
    // order. The tests read the untouched pattern, while the replacements go into the copy.
    if (p.contains(QLatin1String("YYYY")))
        w.replace(QLatin1String("YYYY"), y4);
    else if (p.contains(QLatin1String("YYY")))
        w.replace(QLatin1String("YYY"), y4.right(3));
    else if (p.contains(QLatin1String("YY")))
        w.replace(QLatin1String("YY"), y4.right(2));
    else if (p.contains(QLatin1Char('Y')))
        w.replace(QLatin1Char('Y'), QChar(64 + year % 100));

    // Fills up to the width but never cuts, so DDD gives 007 for the 7th: the day of the month
    // with zeros, not the day of the year.
    auto padded = [](int v, int width) {
        return QString::number(v).rightJustified(width, QLatin1Char('0'));
    };
    if (p.contains(QLatin1String("MMMM")))
        w.replace(QLatin1String("MMMM"), padded(month, 4));
    else if (p.contains(QLatin1String("MMM")))
        w.replace(QLatin1String("MMM"), padded(month, 3));
    else if (p.contains(QLatin1String("MM")))
        w.replace(QLatin1String("MM"), padded(month, 2));
    else if (p.contains(QLatin1Char('M')))
        w.replace(QLatin1Char('M'), QChar(QLatin1Char('A').unicode() + month - 1));

    // A single D stays one character for every day: 1 to 9 as the digit, then 10 as A (55 + 10 is
    // 65) up to 31 as V (55 + 31 is 86).
    if (p.contains(QLatin1String("DDDD")))
        w.replace(QLatin1String("DDDD"), padded(day, 4));
    else if (p.contains(QLatin1String("DDD")))
        w.replace(QLatin1String("DDD"), padded(day, 3));
    else if (p.contains(QLatin1String("DD")))
        w.replace(QLatin1String("DD"), padded(day, 2));
    else if (p.contains(QLatin1Char('D')))
        w.replace(QLatin1Char('D'), day < 10 ? QString::number(day) : QString(QChar(55 + day)));

    // An empty suffix takes the N out of the number.
    if (p.contains(QLatin1Char('N'))) w.replace(QLatin1Char('N'), suffix);

    // Counts neighbouring pairs of X and adds one: XXX has two pairs, so the width is 3. Pairs are
    // counted over the whole pattern, so its X have to stand in one run.
    int width = 1;
    for (qsizetype i = 0; i + 1 < p.size(); ++i)
        if (p.at(i) == QLatin1Char('X') && p.at(i + 1) == QLatin1Char('X')) ++width;
    const qsizetype place = p.indexOf(QLatin1Char('X'));  // 0-based, -1 when none

    QString serial;
    if (!lastNumber.trimmed().isEmpty()) {
        // A pattern without X has no place to cut the serial from. With a last number that is an
        // error; with none the text is returned without any serial.
        if (place < 0) throw base::Error::standard(5, QStringLiteral("FormatNumberCode"));
        // The place is measured in the pattern but used on the last number, so the parts before
        // the X run must fill as many characters as they have in the pattern.
        serial = NextCode(lastNumber.mid(place, width));
    } else {
        serial = QStringLiteral("1").rightJustified(width, QLatin1Char('0'));
    }
    return w.replace(QString(width, QLatin1Char('X')), serial);
}

// Gathers what NumberFromPattern needs: the pattern from the settings, the department's suffix,
// and the day's highest number so far. It reads through the shared connection and stores nothing,
// so it reserves no number.
QString FormatNumberCode(const base::DateTime& date, const QString& department) {
    db::Connection& conn = SharedConnection();
    const QString pattern = GetSetting(QStringLiteral("syopnumfmt"), QStringLiteral("YYMMDDXXX"));
    QString suffix;
    // The suffix is looked up only when the pattern has a place for it; a department without a row
    // leaves it empty.
    if (pattern.contains(QLatin1Char('N')) &&
        hasColumn(conn, QStringLiteral("Dmast"), QStringLiteral("sufx"))) {
        db::Recordset rs =
            conn.query(QStringLiteral("select sufx from Dmast where Code=?"), {department});
        if (!rs.eof()) suffix = ToStr(rs.value(0));
    }
    QString last;
    // Without all three tables there is no last number, and the serial starts at 1.
    if (conn.tableExists(QStringLiteral("billtr")) && conn.tableExists(QStringLiteral("bills")) &&
        conn.tableExists(QStringLiteral("service"))) {
        const base::DateTime start =
            base::DateTime::fromParts(date.year(), date.month(), date.day(), 0, 0);
        const base::DateTime end =
            base::DateTime::fromParts(date.year(), date.month(), date.day(), 23, 59);
        // Takes the highest patient number among the day's bills of types O and G that have a
        // service of this department's group. On a day without such bills max gives Null, which
        // becomes an empty text, so the serial starts again at 1 each day.
        db::Recordset rs =
            conn.query(QStringLiteral("select max(billtr.patno) from (billtr inner join bills on "
                                      "bills.patno = billtr.patno)"
                                      "left outer join service on billtr.icode=service.code "
                                      "where bills.typ in ('O','G') and service.grp = ? "
                                      "and bills.bdate>= ? and bills.bdate <= ?"),
                       {department, start, end});
        if (!rs.eof()) last = ToStr(rs.value(0));
    }
    return NumberFromPattern(pattern, date, suffix, last);
}

}  // namespace core
