#pragma once
// A laboratory's history filled fast, for the benches of the receipts, the printed
// documents and the payments: bookings at 275 a day up to today, each with its
// patient, five test rows, its bill (LR) and payment at booking (LP) vouchers and
// the register row of its receipt, and a later payment (PP, with its register row)
// on every tenth. Rows are made by the database from a number series, so 300,000
// bookings (about 1.2 million account rows) take seconds, on the local file and
// on MariaDB alike.
#include <map>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/booking/BookingRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/ListIndexes.h"
#include "app/core/schema/PermanentTables.h"
#include "platform/base/DateTime.h"

namespace benchsupport {

constexpr int kBookingsPerDay = 275;

// The program's state is made before main, so that it outlives every bench's map of
// databases (function statics made later are destroyed sooner): a database's
// destructor lets go of the shared connection it made, which it cannot do in a state
// already destroyed (the connection was then freed twice at exit).
inline const bool kProgramStateFirst = (core::app(), true);

class BulkBookings {
public:
    // A database of its own, local or on the MariaDB test server (named by
    // CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER; or the server of another socket,
    // a node of the test cluster); no connection when none is named.
    explicit BulkBookings(bool onServer, const QString& serverSocket = {}) : server_(onServer) {
        conn = std::make_shared<db::Connection>();
        if (onServer) {
            const QString socket =
                serverSocket.isEmpty() ? qEnvironmentVariable("CORV_MARIADB_SOCKET") : serverSocket;
            const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
            if (socket.isEmpty() || driver.isEmpty()) {
                conn.reset();
                return;
            }
            static int n = 0;
            serverText_ = QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;").arg(driver, socket);
            name_ =
                QStringLiteral("corvbulk_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
            db::Connection admin;
            admin.openOdbc(serverText_, db::Dialect::MySql);
            admin.execute(QStringLiteral("drop database if exists %1").arg(name_));
            admin.execute(QStringLiteral("create database %1 character set utf8mb4").arg(name_));
            conn->openOdbc(serverText_ + QStringLiteral("DATABASE=%1;").arg(name_),
                           db::Dialect::MySql);
        } else {
            conn->openLocalFile(dir_.filePath(QStringLiteral("Corvantis.mdb")));
        }
        use();
        static const QStringList tables{"LabM",
                                        "LabTest",
                                        "PATIENT",
                                        "accounts",
                                        "PAYMENT",
                                        "testlib",
                                        "Testlibtr",
                                        "testlibHEAD",
                                        "Dept",
                                        "systun",
                                        "cCOUNTER",
                                        "LabBilltr",
                                        "LabStockMonth",
                                        "LabItemmast",
                                        "LabItemTest",
                                        "Corvantis_LabCounter",
                                        "Labemail",
                                        "NationMast",
                                        "COLLCENTRESETT",
                                        "Lab_Approval_Request",
                                        "Lab_Approval_Selection_Details",
                                        "LabTestLibApprovals",
                                        "USERROLE",
                                        "LabTestCult",
                                        "Corvantis_BookingMark"};
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (tables.contains(t.name, Qt::CaseInsensitive)) core::EnsureTable(t.fields, t.name);
        core::EnsureListIndexes();
        conn->execute(QStringLiteral("insert into testlibhead (code, dcode) values ('H', 'D')"));
        for (int i = 1; i <= 5; ++i)
            conn->execute(QStringLiteral("insert into testlib (code, name, lcode, dcode, ismain, "
                                         "rate, ispf, isgrp, ispkg) values (?, ?, 'H', 'D', 'Y', "
                                         "100, 'N', 'N', 'N')"),
                          {QStringLiteral("T%1").arg(i), QStringLiteral("Test %1").arg(i)});
    }
    ~BulkBookings() {
        if (core::app().sharedConnection == conn) core::app().sharedConnection.reset();
        conn.reset();
        if (name_.isEmpty()) return;
        db::Connection admin;
        admin.openOdbc(serverText_, db::Dialect::MySql);
        admin.execute(QStringLiteral("drop database if exists %1").arg(name_));
    }

    // Makes this database the program's shared one.
    void use() {
        core::app().sharedConnection = conn;
        core::app().databaseType = server_ ? QStringLiteral("MYSQL") : QStringLiteral("ACCESS");
        core::app().currentUserName = QStringLiteral("bench");
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::ForgetColumnSizes();
    }

    // The first day of `count` bookings that end today.
    static base::DateTime firstDay(int count, int perDay = kBookingsPerDay) {
        return base::DateTime::today().addDays(-double((count - 1) / perDay));
    }

    // Fills `count` bookings LB-0000001 ... (receipts R-00000001 ...), billed 1000
    // with 400 paid at booking; every tenth has a later payment of 100 on its day
    // (receipt P-00000001 ...). Vouchers are LR/LP/PP and the booking number. The
    // test rows carry the booking's department number (its own number, 7 digits).
    void fill(int count, int perDay = kBookingsPerDay) {
        count_ = count;
        const QString first = firstDay(count, perDay).toIso().left(10);
        conn->beginTransaction();
        QString n;
        if (server_) {
            n = QStringLiteral("seq_1_to_%1").arg(count);
        } else {
            conn->execute(QStringLiteral("create table bulk_seq (seq integer primary key)"));
            db::Statement s = conn->prepare(QStringLiteral("insert into bulk_seq values (?)"));
            for (int i = 1; i <= count; ++i) s.execute({i});
            n = QStringLiteral("bulk_seq");
        }
        // The per-booking texts and dates in each database's own functions.
        const auto num = [this](const char* prefix, int width) {
            return server_ ? QStringLiteral("concat('%1', lpad(seq, %2, '0'))")
                                 .arg(QLatin1String(prefix))
                                 .arg(width)
                           // (built whole: "%0" would be taken for a place marker)
                           : QStringLiteral("'") + QLatin1String(prefix) +
                                 QStringLiteral("' || printf('%0") + QString::number(width) +
                                 QStringLiteral("d', seq)");
        };
        const QByteArray lead = voucherLead.toLatin1();
        const QString labno = num("LB-", 7), pcode = num("P", 7), rct = num("R-", 8),
                      prct = num("P-", 8), lr = num((lead + "LR").constData(), voucherDigits),
                      lp = num((lead + "LP").constData(), voucherDigits),
                      pp = num((lead + "PP").constData(), voucherDigits);
        const QString when = server_
                                 ? QStringLiteral(
                                       "timestamp('%1') + interval floor((seq - 1) / %2) day + "
                                       "interval 420 + ((seq - 1) mod %2) * 2 minute")
                                       .arg(first)
                                       .arg(perDay)
                                 : QStringLiteral(
                                       "datetime('%1', '+' || ((seq - 1) / %2) || ' days', '+' || "
                                       "(420 + ((seq - 1) % %2) * 2) || ' minutes')")
                                       .arg(first)
                                       .arg(perDay);
        const QString tenth =
            server_ ? QStringLiteral("seq mod 10 = 0") : QStringLiteral("seq % 10 = 0");
        auto run = [&](const QString& into, const QString& select, const QString& where = {}) {
            conn->execute(QStringLiteral("insert into ") + into + QStringLiteral(" select ") +
                          select + QStringLiteral(" from ") + n +
                          (where.isEmpty() ? QString() : QStringLiteral(" where ") + where));
        };
        run(QStringLiteral("patient (code, name, sex, age, isuploaded, ismodified)"),
            pcode + QStringLiteral(", ") + num("Patient ", 1) + QStringLiteral(", 'M', 40, 0, 0"));
        run(QStringLiteral("labm (labno, pcode, tdate, ramt, amt, paid, rctno, patname, cashval, "
                           "pd, testcodes, isuploaded, ismodified)"),
            labno + QStringLiteral(", ") + pcode + QStringLiteral(", ") + when +
                QStringLiteral(", 1000, 1000, 400, ") + rct + QStringLiteral(", ") +
                num("Patient ", 1) + QStringLiteral(", 'CASH', 'P', 'T1,T2,T3,T4,T5', 0, 0"));
        for (int t = 1; t <= 5; ++t)
            run(QStringLiteral("labtest (labno, pcode, bcode, tcode, rate, tdate, ischk, isprnt, "
                               "isdlv, isperf, dcode, dno, booksno, isuploaded, ismodified, "
                               "hideinduplicate)"),
                labno + QStringLiteral(", ") + pcode +
                    QStringLiteral(", 'T%1', 'T%1', 200, ").arg(t) + when +
                    QStringLiteral(", 'N', 'N', 'N', 'N', 'D', ") + num("", 7) +
                    QStringLiteral(", %1, 0, 0, 0").arg(t));
        const QString account = QStringLiteral(
            "accounts (vcode, drcr, acode, amt, vdate, tc, active, rectno, chqdt, username, "
            "refno)");
        auto voucher = [&](const QString& code, const char* drcr, const char* acode, int amount,
                           const char* tc, const QString& receipt, const QString& where = {}) {
            run(account,
                code +
                    QStringLiteral(", '%1', '%2', %3, ")
                        .arg(QLatin1String(drcr), QLatin1String(acode))
                        .arg(amount) +
                    when + QStringLiteral(", '%1', 'Y', ").arg(QLatin1String(tc)) +
                    (receipt.isEmpty() ? QStringLiteral("null") : receipt) + QStringLiteral(", ") +
                    when + QStringLiteral(", 'bench', ") + labno,
                where);
        };
        voucher(lr, "D", "PCA", 1000, "LR", {});
        voucher(lr, "C", "SALE", 1000, "LR", {});
        voucher(lp, "C", "PCA", 400, "LP", rct);
        voucher(lp, "D", "CASH", 400, "LP", rct);
        voucher(pp, "C", "PCA", 100, "PP", prct, tenth);
        voucher(pp, "D", "CASH", 100, "PP", prct, tenth);
        const QString reg = QStringLiteral(
            "payment (rectno, labno, sno, paymode, pcode, amt, drcr, bdate, chqdt, cancel, narr, "
            "username, isuploaded)");
        run(reg, rct + QStringLiteral(", ") + labno + QStringLiteral(", 1, 'C', ") + pcode +
                     QStringLiteral(", 400, 'C', ") + when + QStringLiteral(", ") + when +
                     QStringLiteral(", 'N', 'Payment', 'bench', 0"));
        run(reg,
            prct + QStringLiteral(", ") + labno + QStringLiteral(", 2, 'C', ") + pcode +
                QStringLiteral(", 100, 'C', ") + when + QStringLiteral(", ") + when +
                QStringLiteral(", 'N', 'Payment', 'bench', 0"),
            tenth);
        if (!server_) conn->execute(QStringLiteral("drop table bulk_seq"));
        conn->commit();
        // The server plans by its statistics; the local file keeps none, as the
        // program never gathers them.
        if (server_)
            conn->query(QStringLiteral("analyze table labm, labtest, patient, accounts, payment"));
        settle();
    }

    // What a fill leaves to be done before anything is timed: the local file's
    // journal written into the file (else the first commit timed copies every page
    // of the fill into it).
    void settle() {
        if (!server_) conn->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    // The form of the vouchers' codes a fill writes: a text before the transaction
    // code and the digits after it (LR000001 ... as the program numbers them, by
    // default).
    QString voucherLead;
    int voucherDigits = 6;

    int count() const { return count_; }
    // The number of bookings a fill of the bench's own made.
    void setCount(int count) { count_ = count; }
    // The folder of the local file (Corvantis.mdb).
    QString folder() const { return dir_.path(); }
    // The database's name on its server ("" for the local file).
    const QString& name() const { return name_; }

    db::ConnectionPtr conn;

private:
    bool server_ = false;
    int count_ = 0;
    QTemporaryDir dir_;
    QString name_, serverText_;
};

// The booking save's counters, handing out numbers past those of the history
// (patients Q..., bookings LC-..., receipts S-...), with the settings that make
// the save draw from them, without department numbers.
inline void DrawFromCounters(db::Connection& c) {
    const char* counters[][2] = {{"PAT", "Q0000000"}, {"LAB", "LC-0000000"}, {"RCP", "S-00000000"}};
    for (const auto& k : counters)
        c.execute(QStringLiteral("insert into ccounter (code, cvalue) values (?, ?)"),
                  {QLatin1String(k[0]), QLatin1String(k[1])});
    const char* settings[][2] = {{"UseCounter", "Y"}, {"DptCounter", "N"}};
    for (const auto& s : settings)
        c.execute(QStringLiteral("insert into systun (code, value) values (?, ?)"),
                  {QLatin1String(s[0]), QLatin1String(s[1])});
}

// A new cash booking of the tests T1 ... T`tests` at 100 each, for a new patient
// of that name, as the booking screen holds it after Add, for the save to draw
// its numbers.
inline booking::BookingEntry NewCounterBooking(const QString& patient, int tests) {
    booking::BookingEntry e;
    e.frmstatus = QStringLiteral("A");
    e.Text3 = patient;
    e.SEXCOMBO = QStringLiteral("MALE");
    e.txtage = QStringLiteral("40");
    e.zvDate1 = base::DateTime::today();
    e.zvhours = QStringLiteral("9");
    e.zvminutes = QStringLiteral("0");
    for (int i = 1; i <= tests; ++i) {
        booking::BookingGridRow r;
        r.testId = QStringLiteral("T%1").arg(i);
        r.rate = QStringLiteral("100");
        r.dept = QStringLiteral("D");
        e.fg1.push_back(r);
    }
    e.Testamt = e.amttot = e.tamtPAID = QString::number(100 * tests);
    return e;
}

// The lengths of the texts of every field of the rows the set has left, read to
// its end: what a bench's direct read does with the rows it selects.
inline size_t textCells(db::Recordset& rs) {
    size_t cells = 0;
    for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c) cells += size_t(core::ToStr(rs.value(c)).size());
    return cells;
}

// The fields of the rows the set has left, read to its end as the statement returns
// them, converted to nothing: the plain read a layer that sums rows is held to.
inline size_t readCells(db::Recordset& rs) {
    size_t cells = 0;
    for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c) cells += rs.value(c).isNull() ? 0 : 1;
    return cells;
}

// The bench's database of a size, on the local file or on the server: made and
// filled with size bookings on the first call, then given `prepare` (which adds
// what the bench reads), and on every call made the one in use. nullptr when there
// is no server. Each bench's own prepare keeps its own databases.
// `fill` (BulkBookings&, size) fills it in a bench's own way.
// Why the last FilledOnce gave no database: its fill's error, or no server.
inline std::string& fillError() {
    static std::string text;
    return text;
}
inline const char* noDatabaseText() {
    return fillError().empty() ? "no MariaDB server" : fillError().c_str();
}

// A fill that fails (a server's error) fails the runs of its own size alone, with
// its error (noDatabaseText); the other sizes go on.
template <class Prepare, class Fill>
BulkBookings* FilledOnce(bool server, int size, Prepare&& prepare, Fill&& fill) {
    static std::map<std::pair<bool, int>, std::unique_ptr<BulkBookings>> made;
    static std::map<std::pair<bool, int>, std::string> failed;
    auto& slot = made[{server, size}];
    if (!slot) {
        slot = std::make_unique<BulkBookings>(server);
        if (slot->conn) {
            try {
                fill(*slot, size);
                prepare(*slot);
                slot->settle();
            } catch (const base::Error& e) {
                failed[{server, size}] = "the fill of " + std::to_string(size) +
                                         " failed: " + qPrintable(e.description());
                std::fprintf(stderr, "%s\n", failed[{server, size}].c_str());
                if (core::app().sharedConnection == slot->conn)
                    core::app().sharedConnection.reset();
                slot->conn.reset();
            }
        }
    }
    const auto why = failed.find({server, size});
    fillError() = why == failed.end() ? std::string() : why->second;
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

template <class Prepare>
BulkBookings* FilledOnce(bool server, int size, Prepare&& prepare) {
    return FilledOnce(server, size, std::forward<Prepare>(prepare),
                      [](BulkBookings& b, int n) { b.fill(n); });
}

}  // namespace benchsupport
