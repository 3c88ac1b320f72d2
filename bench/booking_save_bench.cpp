// The booking save of 10 items, two of them profiles, 1,000 times, beside the
// bare inserts of the same rows (patient, booking, test rows, vouchers, payment)
// as prepared statements in one transaction per booking: on the local file, and
// on MariaDB when CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server.
#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "app/booking/BookingSave.h"
#include "app/core/AppState.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "platform/ui/Prompter.h"

namespace {

constexpr int kBookings = 1000;

const QStringList& tables() {
    static const QStringList names{"LabM",
                                   "LabTest",
                                   "PATIENT",
                                   "accounts",
                                   "PAYMENT",
                                   "LabBilltr",
                                   "LabItemmast",
                                   "LabItemTest",
                                   "testlib",
                                   "Testlibtr",
                                   "testlibHEAD",
                                   "Dept",
                                   "systun",
                                   "cCOUNTER",
                                   "Corvantis_LabCounter",
                                   "Labemail",
                                   "NationMast",
                                   "COLLCENTRESETT",
                                   "Lab_Approval_Request",
                                   "LabTestLibApprovals",
                                   "USERROLE"};
    return names;
}

// Eight tests and two profiles of two tests each.
const QStringList kItems{"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "P1", "P2"};

struct Database {
    QTemporaryDir dir;
    db::ConnectionPtr conn;
    QString maria;  // the database name on the server, dropped at the end

    explicit Database(bool onServer) {
        conn = std::make_shared<db::Connection>();
        if (onServer) {
            const QString socket = qEnvironmentVariable("CORV_MARIADB_SOCKET");
            const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
            if (socket.isEmpty() || driver.isEmpty()) {
                conn.reset();
                return;
            }
            const QString server =
                QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;").arg(driver, socket);
            maria = QStringLiteral("corvbench_%1").arg(QCoreApplication::applicationPid());
            db::Connection admin;
            admin.openOdbc(server, db::Dialect::MySql);
            admin.execute(QStringLiteral("drop database if exists %1").arg(maria));
            admin.execute(QStringLiteral("create database %1 character set utf8mb4").arg(maria));
            conn->openOdbc(server + QStringLiteral("DATABASE=%1;").arg(maria), db::Dialect::MySql);
            conn->execute(QStringLiteral("set session innodb_strict_mode = 0"));
            core::app().databaseType = QStringLiteral("MYSQL");
        } else {
            conn->openLocalFile(dir.filePath(QStringLiteral("Corvantis.mdb")));
            core::app().databaseType = QStringLiteral("ACCESS");
        }
        core::app().sharedConnection = conn;
        core::app().currentUserName = QStringLiteral("bench");
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::ForgetColumnSizes();
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (tables().contains(t.name, Qt::CaseInsensitive)) core::EnsureTable(t.fields, t.name);
        conn->execute(QStringLiteral("insert into testlibhead (code, dcode) values ('H', 'D')"));
        for (int i = 1; i <= 12; ++i) {
            const QString t = QStringLiteral("T%1").arg(i);
            conn->execute(
                QStringLiteral("insert into testlib (code, name, lcode, dcode, ismain, rate) "
                               "values (?, ?, 'H', 'D', 'Y', 100)"),
                {t, t});
            conn->execute(
                QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, 1)"),
                {t, t});
        }
        for (const char* p : {"P1", "P2"}) {
            const QString code = QString::fromLatin1(p);
            conn->execute(
                QStringLiteral("insert into testlib (code, name, dcode, ismain, ispf, rate) "
                               "values (?, ?, 'D', 'Y', 'Y', 300)"),
                {code, code});
            const int first = code == QLatin1String("P1") ? 9 : 11;
            for (int m = 0; m < 2; ++m)
                conn->execute(
                    QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)"),
                    {code, QStringLiteral("T%1").arg(first + m), m + 1});
        }
    }
    ~Database() {
        core::app().sharedConnection.reset();
        conn.reset();
        if (maria.isEmpty()) return;
        db::Connection admin;
        admin.openOdbc(QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;")
                           .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                                qEnvironmentVariable("CORV_MARIADB_SOCKET")),
                       db::Dialect::MySql);
        admin.execute(QStringLiteral("drop database if exists %1").arg(maria));
    }
};

booking::BookingEntry entry(int n) {
    booking::BookingEntry e;
    e.frmstatus = QStringLiteral("A");
    e.txtlabno = QStringLiteral("LB-%1").arg(n, 7, 10, QLatin1Char('0'));
    e.TxtPatientID = QStringLiteral("P%1").arg(n, 7, 10, QLatin1Char('0'));
    e.Text3 = QStringLiteral("Patient %1").arg(n);
    e.SEXCOMBO = QStringLiteral("MALE");
    e.txtage = QStringLiteral("40");
    e.zvDate1 = base::DateTime::today();
    e.zvhours = QStringLiteral("9");
    e.zvminutes = QStringLiteral("0");
    for (const QString& item : kItems) {
        booking::BookingGridRow r;
        r.testId = item;
        r.rate = item.startsWith(QLatin1Char('P')) ? QStringLiteral("300") : QStringLiteral("100");
        r.dept = QStringLiteral("D");
        e.fg1.push_back(r);
    }
    e.Testamt = e.amttot = e.tamtPAID = QStringLiteral("1400");
    e.trectno = QStringLiteral("R-%1").arg(n, 8, 10, QLatin1Char('0'));
    return e;
}

class QuietHost : public booking::BookingSaveHost {
public:
    void showErrorDetails(const QString& description) override {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(description));
    }
};

void saveLayer(benchmark::State& state, bool onServer) {
    Database db(onServer);
    if (!db.conn) {
        state.SkipWithError("no MariaDB server");
        return;
    }
    QuietHost host;
    int n = 0;
    for (auto _ : state) {
        booking::BookingEntry e = entry(++n);
        booking::SaveBtn(e, host);
        if (!e.entrySaved) state.SkipWithError("a save failed");
    }
}

// The same rows, written by hand: one patient, one booking, twelve test rows,
// four voucher rows and one payment row.
void saveDirect(benchmark::State& state, bool onServer) {
    Database db(onServer);
    if (!db.conn) {
        state.SkipWithError("no MariaDB server");
        return;
    }
    db::Connection& c = *db.conn;
    db::Statement patient =
        c.prepare(QStringLiteral("insert into patient (code, name, sex, age, isuploaded, "
                                 "ismodified) values (?, ?, 'M', 40, 0, 0)"));
    db::Statement labm = c.prepare(QStringLiteral(
        "insert into labm (labno, pcode, tdate, ramt, amt, paid, rctno, patname, cashval, pd, "
        "testcodes, isuploaded, ismodified) values (?, ?, ?, 1400, 1400, 1400, ?, ?, 'CASH', 'P', "
        "'T1,T2,T3,T4,T5,T6,T7,T8,P1,P2', 0, 0)"));
    db::Statement labtest = c.prepare(QStringLiteral(
        "insert into labtest (labno, pcode, bcode, tcode, rate, tdate, ischk, isprnt, isdlv, "
        "isperf, dcode, booksno, isuploaded, ismodified, hideinduplicate) values (?, ?, ?, ?, ?, "
        "?, "
        "'N', 'N', 'N', 'N', 'D', ?, 0, 0, 0)"));
    db::Statement account =
        c.prepare(QStringLiteral("insert into accounts (vcode, drcr, acode, amt, vdate, tc, "
                                 "active, rectno, username, refno) "
                                 "values (?, ?, ?, 1400, ?, ?, 'Y', ?, 'bench', ?)"));
    db::Statement payment = c.prepare(QStringLiteral(
        "insert into payment (rectno, labno, sno, paymode, pcode, amt, drcr, bdate, cancel, "
        "isuploaded) values (?, ?, 1, 'C', ?, 1400, 'C', ?, 'N', 0)"));
    int n = 0;
    const base::DateTime when = base::DateTime::now();
    for (auto _ : state) {
        booking::BookingEntry e = entry(++n);
        c.beginTransaction();
        patient.execute({e.TxtPatientID, e.Text3});
        labm.execute({e.txtlabno, e.TxtPatientID, when, e.trectno, e.Text3});
        int order = 0;
        for (const QString& item : kItems) {
            QStringList tests{item};
            if (item == QLatin1String("P1")) tests = {QStringLiteral("T9"), QStringLiteral("T10")};
            if (item == QLatin1String("P2")) tests = {QStringLiteral("T11"), QStringLiteral("T12")};
            ++order;
            for (const QString& t : tests)
                labtest.execute({e.txtlabno, e.TxtPatientID, item, t, 100.0, when, ++order});
        }
        const QString lr = QStringLiteral("LR%1").arg(n, 6, 10, QLatin1Char('0'));
        const QString lp = QStringLiteral("LP%1").arg(n, 6, 10, QLatin1Char('0'));
        account.execute({lr, QStringLiteral("D"), QStringLiteral("PCA"), when, QStringLiteral("LR"),
                         QString(), e.txtlabno});
        account.execute({lr, QStringLiteral("C"), QStringLiteral("SALE"), when,
                         QStringLiteral("LR"), QString(), e.txtlabno});
        account.execute({lp, QStringLiteral("C"), QStringLiteral("PCA"), when, QStringLiteral("LP"),
                         e.trectno, e.txtlabno});
        account.execute({lp, QStringLiteral("D"), QStringLiteral("CASH"), when,
                         QStringLiteral("LP"), e.trectno, e.txtlabno});
        payment.execute({e.trectno, e.txtlabno, e.TxtPatientID, when});
        c.commit();
    }
}

void BM_booking_localfile_layer(benchmark::State& s) {
    saveLayer(s, false);
}
void BM_booking_localfile_direct(benchmark::State& s) {
    saveDirect(s, false);
}
void BM_booking_mariadb_layer(benchmark::State& s) {
    saveLayer(s, true);
}
void BM_booking_mariadb_direct(benchmark::State& s) {
    saveDirect(s, true);
}

}  // namespace

BENCHMARK(BM_booking_localfile_layer)
    ->Name("booking_localfile/layer")
    ->Iterations(kBookings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_booking_localfile_direct)
    ->Name("booking_localfile/direct")
    ->Iterations(kBookings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_booking_mariadb_layer)
    ->Name("booking_mariadb/layer")
    ->Iterations(kBookings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_booking_mariadb_direct)
    ->Name("booking_mariadb/direct")
    ->Iterations(kBookings)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
