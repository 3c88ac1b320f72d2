// The data tools at a laboratory's size, on the local file and, when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server, on MariaDB:
//   transfer    "Transfer Data Between Tables" of a patient table of 100,000 rows from
//               the local file into a second database and back (another local file,
//               or a MariaDB database reached by a data source), beside the bare
//               bound inserts of the same rows in one transaction on each target;
//   conversion  "Import Data From Old Corvantis" of dBASE files holding 5,000 tests and
//               100,000 customers (the patients' copy accepted), beside the bare bound
//               inserts of the same rows in one transaction after reading the same files.
// Prints "ratio transfer_local", "ratio transfer_mariadb", "ratio conversion_local"
// and "ratio conversion_mariadb". CORV_BENCH_SIZES (two numbers) replaces the
// sizes: the patients of the transfer and the customers of the conversion.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "BenchRatio.h"
#include "QuietPrompter.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "app/dbtools/DbaseTable.h"
#include "app/dbtools/OldEditionConversion.h"
#include "app/dbtools/formtransferdatamdb.h"
#include "app/dbtools/frmexport.h"

namespace {

// Passed to the generator script as it stands: CORV_BENCH_SIZES changes the number of customers,
// never this.
constexpr int kTests = 5000;

// Takes the first number of the list and customers() the last, so a list of one number sets both.
// The static keeps the size the same for the whole run.
int patients() {
    static const int n = benchsupport::sizes({100000, 100000}).front();
    return n;
}
int customers() {
    static const int n = benchsupport::sizes({100000, 100000}).back();
    return n;
}

// Made on first use and deleted with its contents when the process ends normally. The local
// databases, the generated old files and odbc.ini all live here, so the functions below agree on
// paths by going through it.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Answers every question Yes: the copies of the conversion are wanted.
class YesPrompter : public benchsupport::QuietPrompter {
public:
    // The two closing messages are matched letter for letter, spelling included; a text that
    // differs goes to the quiet prompter like any other message.
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        if (ui::buttonsOf(style) == ui::YesNo) return ui::Yes;
        if (prompt == QLatin1String("DONE") || prompt == QLatin1String("Data transfered"))
            return ui::Ok;
        return QuietPrompter::message(prompt, style, title);
    }
    // The file "Open Database from Path" takes.
    QString openFile(const QString&, const QString&, const QString&) override { return path; }
    // Has to be set before the screen's openFromPath() runs. The conversion leaves it empty.
    QString path;
};

// An empty result means "no server", and callers test for it before connecting; one variable
// without the other counts as none. The text ends in a semicolon so that open() can append
// DATABASE= directly.
QString serverText() {
    const QString socket = qEnvironmentVariable("CORV_MARIADB_SOCKET");
    const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
    if (socket.isEmpty() || driver.isEmpty()) return {};
    return QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;").arg(driver, socket);
}

// The process number keeps two runs on one server apart: process 4321 uses corvdt_4321. It stays
// the same throughout a run, so creating, opening and dropping the database all mean the same one.
QString serverDatabase() {
    return QStringLiteral("corvdt_%1").arg(QCoreApplication::applicationPid());
}

// Goes through the program's own declarations and picks those named, whatever their case. A name
// without a declaration is passed over silently, so a misspelt one shows only later, when a
// statement misses its table.
void declare(db::Connection& conn, const QStringList& tables) {
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (tables.contains(t.name, Qt::CaseInsensitive))
            core::EnsureTable(t.fields, t.name, &conn);
}

// A database: the local file of that name, or the server's bench database.
db::ConnectionPtr open(bool server, const QString& name) {
    auto c = std::make_shared<db::Connection>();
    // On the server the name is not used: "Temp.mdb" and "Converted.mdb" both lead to the one
    // bench database, so transfer and conversion share its patient table there. Locally they are
    // separate files.
    if (server) {
        c->openOdbc(serverText() + QStringLiteral("DATABASE=") + serverDatabase(),
                    db::Dialect::MySql);
    } else {
        c->openLocalFile(folder().filePath(name));
    }
    return c;
}

// The conversion is called without a connection, so the program's state has to point at the right
// database first. Connection and database type are set together because they must describe the
// same database.
void use(const db::ConnectionPtr& conn, bool server) {
    core::app().sharedConnection = conn;
    core::app().databaseType = server ? QStringLiteral("MYSQL") : QStringLiteral("ACCESS");
    core::app().currentUserName = QStringLiteral("bench");
    core::app().currentUserRole = QStringLiteral("MANAGER");
    core::ForgetColumnSizes();
}

// Filled on the first call only; later calls return the kept connection without touching the
// program's state, which is why transfer() calls use() itself.
db::ConnectionPtr mainWithPatients() {
    static db::ConnectionPtr conn;
    if (conn) return conn;
    conn = open(false, QStringLiteral("Main.mdb"));
    use(conn, false);
    declare(*conn, {"PATIENT"});
    conn->beginTransaction();
    db::Statement st = conn->prepare(QStringLiteral(
        "insert into patient (code, name, age, sex, addr1, mobile) values (?, ?, ?, ?, ?, ?)"));
    // Row 7 becomes code P0000007, age 7, sex M, and a mobile of "98" followed by the 7 padded
    // with spaces to eight places, so that mobiles are ten characters long.
    for (int i = 1; i <= patients(); ++i)
        st.execute({QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')),
                    QStringLiteral("PATIENT %1").arg(i), i % 90, i % 2 ? "M" : "F",
                    QStringLiteral("STREET %1").arg(i), QStringLiteral("98%1").arg(i, 8)});
    conn->commit();
    return conn;
}

// Keeps one connection for each kind of target, with the patient table declared before a screen
// opens the same database by its own route. In the layer runs this connection only prepares the
// table; in the direct runs it also does the writing.
db::ConnectionPtr temp(bool server) {
    static db::ConnectionPtr local, remote;
    db::ConnectionPtr& c = server ? remote : local;
    if (!c) {
        c = open(server, QStringLiteral("Temp.mdb"));
        declare(*c, {"PATIENT"});
    }
    return c;
}

// One iteration is a round trip: patients out to the second database, then back into the main one.
// Both ways end with the main file filled again, so the next run starts from the same rows.
void transfer(benchmark::State& state, bool server, bool layer) {
    if (server && serverText().isEmpty()) return state.SkipWithError("no MariaDB server");
    db::ConnectionPtr main = mainWithPatients();
    // The main database is the local file even when the target is MariaDB; the server flag chooses
    // only the other side.
    use(main, false);
    db::ConnectionPtr other = temp(server);
    YesPrompter yes;
    // The rows as the direct way writes them, read before.
    std::vector<db::Params> rows;
    QStringList columns;
    // Read outside the timed loop, so the direct way is charged for its writes alone. The insert
    // names the columns from columns() but binds values by their position in "select *", so both
    // must keep the same order.
    if (!layer) {
        for (const db::ColumnInfo& c : main->columns(QStringLiteral("patient"))) columns << c.name;
        for (db::Recordset rs = main->query(QStringLiteral("select * from patient")); !rs.eof();
             rs.moveNext()) {
            db::Params row;
            for (int i = 0; i < rs.fieldCount(); ++i) row.push_back(rs.value(i));
            rows.push_back(std::move(row));
        }
    }
    // Empties and refills the table in one transaction, so a failure before the commit does not
    // leave half a table committed. Three columns would give the marks "?,?,?". The same rows
    // serve both targets.
    auto direct = [&](db::Connection& target) {
        target.beginTransaction();
        target.execute(QStringLiteral("delete from patient"));
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        db::Statement st = target.prepare(
            QStringLiteral("insert into patient (") + columns.join(QLatin1Char(',')) +
            QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"));
        for (const db::Params& row : rows) st.execute(row);
        target.commit();
    };
    for (auto _ : state) {
        // Building the screen and opening the second database are inside the measured time, as
        // they are part of what a user waits for.
        if (layer) {
            dbtools::formtransferdatamdb screen;
            if (server) {
                // The name is a section of the odbc.ini that writeDataSources() wrote, and it
                // leads to the same server database that temp() prepared.
                screen.tdsnname->setText(QStringLiteral("BENCHTEMP"));
                screen.reopen();
            } else {
                yes.path = folder().filePath(QStringLiteral("Temp.mdb"));
                screen.openFromPath();
            }
            screen.Combo1->setCurrentText(QStringLiteral("patient"));
            // The two options stand for the two directions. The order matches the direct branch:
            // the second database is written first, then the main one.
            screen.Option1->setChecked(true);
            screen.transfer();
            screen.Option2->setChecked(true);
            screen.transfer();
        } else {
            direct(*other);
            direct(*main);
        }
    }
}

// The script runs once per process, at the first conversion that is not skipped, and outside the
// timed loop. The wait has no time limit, since a large customer count can take long. A non-zero
// exit prints the script's error text, and the path is returned either way.
QString oldFolder() {
    static const QString path = [] {
        const QString f = folder().filePath(QStringLiteral("old"));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(CORV_SOURCE_DIR "/tests/dbtools/fixtures/old_edition.py"), f,
                 QStringLiteral("--bulk"), QString::number(kTests), QString::number(customers())});
        p.waitForFinished(-1);
        if (p.exitCode() != 0) std::fprintf(stderr, "%s\n", p.readAllStandardError().constData());
        return f;
    }();
    return path;
}

void conversion(benchmark::State& state, bool server, bool layer) {
    if (server && serverText().isEmpty()) return state.SkipWithError("no MariaDB server");
    const QString old = oldFolder();
    static db::ConnectionPtr local, remote;
    db::ConnectionPtr& conn = server ? remote : local;
    // The tables are declared once for each kind of database; the layer and direct runs then work
    // on the same tables, one after the other.
    if (!conn) {
        conn = open(server, QStringLiteral("Converted.mdb"));
        use(conn, server);
        declare(*conn, {"testlib", "Testlibtr", "testlibHEAD", "Dept", "PATIENT", "CONSMAST",
                        "panel", "PanelRate", "cCOUNTER"});
    }
    // Needed even when the connection already existed: an earlier benchmark may have left the
    // program's state on another database, and the conversion would then run there.
    use(conn, server);
    YesPrompter yes;
    for (auto _ : state) {
        if (layer) {
            dbtools::ConvertFromDosVersion();
            // The program's conversion does its own reading and writing, so nothing of the plain
            // way may run in the same iteration.
            continue;
        }
        // The plain way reads the same files too.
        db::Recordset heads =
            dbtools::ReadDbaseTable(dbtools::DbaseFileOf(old, QStringLiteral("testlibh")));
        db::Recordset tests =
            dbtools::ReadDbaseTable(dbtools::DbaseFileOf(old, QStringLiteral("testlib")));
        db::Recordset patients =
            dbtools::ReadDbaseTable(dbtools::DbaseFileOf(old, QStringLiteral("customer")));
        db::Connection& c = *conn;
        c.beginTransaction();
        // Clears what the previous run left, inside the same transaction as the inserts, so the
        // rows do not pile up. The consultant, panel and counter tables are left alone.
        for (const char* t : {"testlibhead", "testlib", "testlibtr", "dept", "patient"})
            c.execute(QStringLiteral("delete from ") + QLatin1String(t));
        db::Statement head = c.prepare(
            QStringLiteral("insert into testlibhead (code, name, hname, isuploaded) values (?, "
                           "?, ?, 0)"));
        int n = 0;
        // Heads are numbered as they are read: H1, H2 and so on. The tests below all name H1, the
        // first of them, as their head.
        for (heads.moveFirst(); !heads.eof(); heads.moveNext())
            head.execute({QStringLiteral("H%1").arg(++n), heads.value(QStringLiteral("printName")),
                          heads.value(QStringLiteral("HeadName"))});
        db::Statement test = c.prepare(QStringLiteral(
            "insert into testlib (code, name, rate, lcode, grp, ismain, ispf, isuploaded) values "
            "(?, ?, ?, 'H1', ?, 'Y', 'N', 0)"));
        db::Statement group =
            c.prepare(QStringLiteral("insert into testlibtr (scode, mcode) values (?, ?)"));
        for (tests.moveFirst(); !tests.eof(); tests.moveNext()) {
            const base::Value code = tests.value(QStringLiteral("code"));
            test.execute({code, tests.value(QStringLiteral("testname")),
                          tests.value(QStringLiteral("rate")), code});
            // Every test is entered as its own single member: code 15 gives the pair (15, 15),
            // matching the grp value written above.
            group.execute({code, code});
        }
        db::Statement patient = c.prepare(
            QStringLiteral("insert into patient (code, name, addr1, age) values (?, ?, ?, ?)"));
        for (patients.moveFirst(); !patients.eof(); patients.moveNext())
            patient.execute({patients.value(QStringLiteral("code")),
                             patients.value(QStringLiteral("Name")),
                             patients.value(QStringLiteral("Address")),
                             core::ToDbl(patients.value(QStringLiteral("ageyy")))});
        c.commit();
    }
}

// Must run before the first benchmark, because the data sources are looked up through ODBCINI.
// OLDSRC points at the folder that oldFolder() fills later; both use the name "old", so a change
// to one needs the other.
void writeDataSources() {
    QString ini = QStringLiteral("[OLDSRC]\nDefaultDir=%1\n").arg(folder().filePath("old"));
    if (!serverText().isEmpty()) {
        db::Connection admin;
        // Connects without naming a database, as the bench database does not exist yet. Dropping
        // first gives an empty one even if an earlier process with the same number left its own
        // behind.
        admin.openOdbc(serverText(), db::Dialect::MySql);
        admin.execute(QStringLiteral("drop database if exists ") + serverDatabase());
        admin.execute(QStringLiteral("create database ") + serverDatabase() +
                      QStringLiteral(" character set utf8mb4"));
        ini += QStringLiteral("[BENCHTEMP]\nDriver=%1\nSOCKET=%2\nUID=root\nDATABASE=%3\n")
                   .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"),
                        qEnvironmentVariable("CORV_MARIADB_SOCKET"), serverDatabase());
    }
    QFile file(folder().filePath(QStringLiteral("odbc.ini")));
    if (file.open(QIODevice::WriteOnly)) file.write(ini.toUtf8());
    file.close();
    qputenv("ODBCINI", folder().filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
}

void dropServerDatabase() {
    if (serverText().isEmpty()) return;
    db::Connection admin;
    admin.openOdbc(serverText(), db::Dialect::MySql);
    admin.execute(QStringLiteral("drop database if exists ") + serverDatabase());
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this when the application object is built, so it has to come first; the screens
    // then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    writeDataSources();
    for (const char* kind : {"transfer", "conversion"})
        for (bool server : {false, true})
            for (bool layer : {true, false}) {
                // Gives names such as transfer_mariadb/direct. The part before the slash is shared
                // by the two ways and is the name the ratio is printed under.
                const std::string name = std::string(kind) + (server ? "_mariadb" : "_local") +
                                         (layer ? "/layer" : "/direct");
                const bool isTransfer = std::string(kind) == "transfer";
                benchmark::RegisterBenchmark(name.c_str(),
                                             [=](benchmark::State& s) {
                                                 if (isTransfer)
                                                     transfer(s, server, layer);
                                                 else
                                                     conversion(s, server, layer);
                                             })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
    const int rc = benchsupport::runWithRatios(argc, argv);
    // Lets go of the program's shared connection before the server database is dropped and while
    // the application object still exists.
    core::app().sharedConnection.reset();
    dropServerDatabase();
    return rc;
}
