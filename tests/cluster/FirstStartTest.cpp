// Workstations' first start on a new database, each a process of this test binary
// made as copies of one disk image are: the same host name and program folder, each
// in a process namespace of its own, where the others' process numbers are no
// process's. On the three nodes of a cluster, and on one server: three starting at
// the same moment (one makes the layout while the others wait for it, every start
// goes on without a message, and then each workstation saves bookings), a start
// killed a second in (the next one takes over at once), and a start whose statement
// runs for longer than the quiet time (it keeps its claim).
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/core/AppState.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/SchemaRevision.h"
#include "app/shell/Startup.h"
#include "booking/Workstation.h"
#include "support/MariaDb.h"
#include "support/MariaDbCluster.h"

using namespace bookingtest;

namespace firststart {

constexpr int kStartingDesks = 3;
constexpr int kSavesAfterStart = 3;

// Every message a start-up or a save shows, answered with OK.
class Messages : public testsupport::ScriptedPrompter {
public:
    QStringList shown;
    ui::Answer message(const QString& prompt, int, const QString&) override {
        shown << prompt;
        return ui::Ok;
    }
};

// A statement that changes a layout of the program's (the claim's own table and a
// session's temporary table aside).
bool changesLayout(const QString& sql) {
    const QString s = sql.trimmed().toLower();
    if (s.contains(QLatin1String("corvantis_schema"))) return false;
    return s.startsWith(QLatin1String("create table")) ||
           s.startsWith(QLatin1String("create index")) ||
           s.startsWith(QLatin1String("create view")) || s.startsWith(QLatin1String("alter table"));
}

void writeLine(QFile& log, const QJsonObject& line) {
    log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    log.flush();
}

qint64 clockMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

enum class Where { OneServer, Cluster };

class FirstStart : public testing::TestWithParam<Where> {
protected:
    QTemporaryDir folder;
    QTemporaryDir programFolder;  // the one program folder of every copy of the image
    std::vector<std::unique_ptr<QProcess>> desks;
    testsupport::MariaDbCluster cluster;
    std::unique_ptr<testsupport::MariaDbDatabase> database;

    bool onCluster() const { return GetParam() == Where::Cluster; }
    // The database on the first node (or the one server); false when there is none.
    bool open() {
        database = onCluster() ? std::make_unique<testsupport::MariaDbDatabase>(cluster.socket(1))
                               : std::make_unique<testsupport::MariaDbDatabase>();
        return database->available();
    }
    void TearDown() override {
        for (auto& p : desks)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
    }
    int nodeOf(int desk) const { return onCluster() ? (desk - 1) % cluster.nodes() + 1 : 1; }
    QString where(int desk) const {
        return onCluster() ? cluster.connectionString(nodeOf(desk), database->name())
                           : database->connectionString();
    }
    QString logOf(int desk) const {
        return folder.filePath(QStringLiteral("desk%1.log").arg(desk));
    }
    QString goFile() const { return folder.filePath(QStringLiteral("go")); }

    QProcessEnvironment environment(int desk, const QString& database) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORV_WORKER_DATABASE", database);
        env.insert("CORV_WORKER_ID", QString::number(desk));
        env.insert("CORV_WORKER_LOG", logOf(desk));
        env.insert("CORV_WORKER_GO", goFile());
        env.insert("CORVANTIS_HOME", programFolder.path());
        return env;
    }
    // Starts the workstation in a process namespace of its own, at a process number
    // of its own (each desk's earlier ones taken by short-lived processes first).
    void startDesk(int desk, const QProcessEnvironment& env) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral("unshare"),
                 {"--map-current-user", "--pid", "--fork", "--kill-child", "sh", "-c",
                  "i=0; while [ $i -lt $1 ]; do /bin/true; i=$((i+1)); done; shift; \"$@\"", "sh",
                  QString::number(3 * desk), QCoreApplication::applicationFilePath(),
                  "--gtest_filter=FirstStartWorkstation.DISABLED_StartsThenSaves",
                  "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(p->waitForStarted(10000)) << "unshare: " << p->errorString().toStdString();
        desks.push_back(std::move(p));
    }

    std::vector<QJsonObject> lines(int desk) const {
        std::vector<QJsonObject> out;
        QFile f(logOf(desk));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (!o.isEmpty()) out.push_back(o);
        }
        return out;
    }
    // Waits until the desks' starts have ended, each told in its log's first line.
    bool started(const QList<int>& which, int seconds) {
        const qint64 until = clockMs() + seconds * 1000;
        for (;;) {
            bool all = true;
            for (int desk : which) all = all && !lines(desk).empty();
            if (all) return true;
            if (clockMs() > until) return false;
            QThread::msleep(100);
        }
    }
    // The claim's holder as the database holds it now ("" when none, or no table yet).
    QString holder() const {
        try {
            db::Recordset rs = database->connection()->query(
                "select holder from Corvantis_schema where code = 'STEP'");
            return rs.eof() ? QString() : rs.value(0).toText().trimmed();
        } catch (const db::DbError&) {
            return {};
        }
    }
    bool claimed(int seconds) const {
        for (const qint64 until = clockMs() + seconds * 1000; clockMs() < until;
             QThread::msleep(20))
            if (!holder().isEmpty()) return true;
        return false;
    }
    // What a start showed, for a failure's message.
    static std::string shownOf(const QJsonObject& start) {
        return QJsonDocument(start["shown"].toArray()).toJson().toStdString();
    }
};

}  // namespace firststart

using firststart::FirstStart;
using firststart::Where;

// One workstation: its first start, then (once the test library is there) its saves.
TEST(FirstStartWorkstation, DISABLED_StartsThenSaves) {
    using namespace firststart;
    Messages messages;
    auto conn = std::make_shared<db::Connection>();
    conn->openOdbc(qEnvironmentVariable("CORV_WORKER_DATABASE"), db::Dialect::MySql);
    auto& app = core::app();
    app.sharedConnection = conn;
    app.databaseType = QStringLiteral("MYSQL");
    app.versionText = shell::ProgramVersion();
    app.errorLogFile = qEnvironmentVariable("CORV_WORKER_LOG") + ".errors";
    app.queryLogFile = app.errorLogFile + ".queries";
    app.currentUserName = "desk" + qEnvironmentVariable("CORV_WORKER_ID");
    app.currentUserRole = QStringLiteral("MANAGER");
    QFile log(qEnvironmentVariable("CORV_WORKER_LOG"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Append));

    if (const int quiet = qEnvironmentVariableIntValue("CORV_WORKER_QUIET"); quiet > 0)
        core::SetClaimQuietSeconds(quiet);
    const int longStatement = qEnvironmentVariableIntValue("CORV_WORKER_SLEEP");
    // A pause before each change of the layout, in milliseconds: a start that is to be
    // killed in the middle of its work is still in it however fast the machine is.
    const int pace = qEnvironmentVariableIntValue("CORV_WORKER_PACE");
    int changes = 0;
    qint64 firstChange = 0;
    conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        if (!changesLayout(sql)) return;
        if (changes++ == 0) firstChange = clockMs();
        if (pace > 0) QThread::msleep(pace);
    });
    QElapsedTimer took;
    took.start();
    core::BringSchemaUpToDate([&] {
        // A statement that runs for longer than the quiet time, as a change of a large
        // table does.
        if (longStatement > 0) conn->execute(QStringLiteral("do sleep(%1)").arg(longStatement));
        core::EnsureSchema();
        core::DefineLabSettings();
        core::LoadSettings();
        shell::InitAfterConnect();
    });
    conn->setStatementObserver({});
    writeLine(log, {{"started", double(took.elapsed())},
                    {"changes", changes},
                    {"firstChange", double(firstChange)},
                    {"ended", double(clockMs())},
                    {"shown", QJsonArray::fromStringList(messages.shown)}});
    if (qEnvironmentVariable("CORV_WORKER_SAVES") == QLatin1String("0")) return;

    QElapsedTimer waiting;
    waiting.start();
    while (!QFile::exists(qEnvironmentVariable("CORV_WORKER_GO")) && waiting.elapsed() < 240000)
        QThread::msleep(50);
    core::LoadSettings();
    WorkstationHost host;
    for (int n = 1; n <= kSavesAfterStart; ++n) {
        const QString who = app.currentUserName + "-" + QString::number(n);
        booking::BookingEntry e = WorkstationBooking(who, {"CBC"});
        const qsizetype before = messages.shown.size();
        booking::SaveBtn(e, host);
        writeLine(
            log, {{"saved", e.entrySaved},
                  {"labno", e.txtlabno.trimmed()},
                  {"shown", QJsonArray::fromStringList(messages.shown.mid(before) + host.errors)}});
    }
}

TEST_P(FirstStart, ThreeWorkstationsStartingAtOnceMakeTheLayoutOnceThenSave) {
    using namespace firststart;
    if (onCluster()) REQUIRE_CLUSTER(cluster);
    if (!open()) REQUIRE_MARIADB(*database);
    for (int desk = 1; desk <= kStartingDesks; ++desk)
        startDesk(desk, environment(desk, where(desk)));

    // Every start ends, one workstation having made the layout, and none shows a word.
    QList<int> all;
    for (int desk = 1; desk <= kStartingDesks; ++desk) all << desk;
    ASSERT_TRUE(started(all, 240)) << "the workstations' first starts did not end";
    int making = 0;
    for (int desk = 1; desk <= kStartingDesks; ++desk) {
        const QJsonObject start = lines(desk).front();
        making += start["changes"].toInt() > 0;
        EXPECT_TRUE(start["shown"].toArray().isEmpty())
            << "desk " << desk << ": " << shownOf(start);
    }
    EXPECT_EQ(making, 1) << "the layout was made by more than one workstation, or by none";
    db::ConnectionPtr c = database->connection();
    EXPECT_EQ(core::ReadSchemaRevision(*c).revision, core::kSchemaRevision);

    // The laboratory's first test, then every workstation saves.
    c->execute("insert into testlibhead (code, name, dcode) values ('HH', 'HH', 'HAEM')");
    c->execute(
        "insert into testlib (code, name, lcode, dcode, ismain, rate, ispf, isgrp, ispkg) values "
        "('CBC', 'Test CBC', 'HH', 'HAEM', 'Y', 150, 'N', 'N', 'N')");
    c->execute("insert into testlibtr (mcode, scode, sno) values ('CBC', 'CBC', 1)");
    if (onCluster()) {
        QString why;
        ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();
    }
    QFile go(goFile());
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (auto& p : desks) {
        ASSERT_TRUE(p->waitForFinished(240000)) << "a workstation did not finish its saves";
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    QSet<QString> labNumbers;
    for (int desk = 1; desk <= kStartingDesks; ++desk) {
        const std::vector<QJsonObject> told = lines(desk);
        ASSERT_EQ(int(told.size()), 1 + kSavesAfterStart) << "desk " << desk;
        for (std::size_t i = 1; i < told.size(); ++i) {
            EXPECT_TRUE(told[i]["saved"].toBool()) << "desk " << desk << ": " << shownOf(told[i]);
            labNumbers.insert(told[i]["labno"].toString());
        }
    }
    EXPECT_EQ(labNumbers.size(), kStartingDesks * kSavesAfterStart)
        << "a lab number was given twice";
    EXPECT_EQ(c->query("select count(*) from labm").value(0).toInteger(),
              kStartingDesks * kSavesAfterStart);
}

// A first start killed a second in, in the middle of its work: the workstation
// waiting for it (on another node of a cluster) takes its claim over as soon as the
// killed start's session is gone, not after a while unheard of, and completes the
// layout.
TEST_P(FirstStart, AStartKilledASecondInIsTakenOverAtOnce) {
    using namespace firststart;
    if (onCluster()) REQUIRE_CLUSTER(cluster);
    if (!open()) REQUIRE_MARIADB(*database);
    QProcessEnvironment first = environment(1, where(1));
    first.insert("CORV_WORKER_SAVES", "0");
    // Its layout's changes paced: a second in is the middle of its work, where a start
    // at full speed may have made the whole layout by then.
    first.insert("CORV_WORKER_PACE", "50");
    const qint64 begun = clockMs();
    startDesk(1, first);
    ASSERT_TRUE(claimed(60)) << "the first start claimed nothing";
    const QString killedClaim = holder();
    QProcessEnvironment second = environment(2, where(2));
    second.insert("CORV_WORKER_SAVES", "0");
    startDesk(2, second);
    QThread::msleep(std::max<qint64>(0, begun + 1000 - clockMs()));
    ASSERT_TRUE(lines(1).empty()) << "the first start ended before a second";
    desks[0]->kill();
    ASSERT_TRUE(desks[0]->waitForFinished(10000));
    const qint64 killedAt = clockMs();

    ASSERT_TRUE(started({2}, 240)) << "the second start did not end";
    const QJsonObject start = lines(2).front();
    EXPECT_TRUE(start["shown"].toArray().isEmpty()) << shownOf(start);
    EXPECT_GT(start["changes"].toInt(), 0) << "the second start made nothing of the layout";
    EXPECT_LT(qint64(start["firstChange"].toDouble()) - killedAt, 15000)
        << "the killed start's claim was taken over only after a while";
    EXPECT_EQ(core::ReadSchemaRevision(*database->connection()).revision, core::kSchemaRevision);
    EXPECT_NE(holder(), killedClaim);
    EXPECT_EQ(holder(), "") << "the claim was not let go";
}

// A first start whose one statement runs for longer than the quiet time keeps its
// claim: the workstation waiting for it, whose login may not look at the others'
// sessions, hears of it all the while and starts nothing of the layout beside it.
TEST_P(FirstStart, AStatementLongerThanTheQuietTimeKeepsItsClaim) {
    using namespace firststart;
    if (onCluster()) REQUIRE_CLUSTER(cluster);
    if (!open()) REQUIRE_MARIADB(*database);
    db::ConnectionPtr admin = database->connection();
    admin->execute("create user if not exists 'firstdesk'@'localhost' identified by 'desk-pw'");
    admin->execute("grant all on `" + database->name() + "`.* to 'firstdesk'@'localhost'");
    struct Dropped {
        db::ConnectionPtr admin;
        ~Dropped() { admin->execute("drop user if exists 'firstdesk'@'localhost'"); }
    } dropped{admin};
    QProcessEnvironment first = environment(1, where(1));
    first.insert("CORV_WORKER_SAVES", "0");
    first.insert("CORV_WORKER_SLEEP", "8");
    first.insert("CORV_WORKER_QUIET", "2");
    startDesk(1, first);
    ASSERT_TRUE(claimed(60)) << "the first start claimed nothing";
    QString login = where(2);
    login.replace("UID=root;", "UID=firstdesk;PWD=desk-pw;");
    QProcessEnvironment second = environment(2, login);
    second.insert("CORV_WORKER_SAVES", "0");
    second.insert("CORV_WORKER_QUIET", "2");
    startDesk(2, second);

    ASSERT_TRUE(started({1, 2}, 240)) << "the first starts did not end";
    const QJsonObject held = lines(1).front(), waited = lines(2).front();
    EXPECT_TRUE(held["shown"].toArray().isEmpty()) << shownOf(held);
    EXPECT_TRUE(waited["shown"].toArray().isEmpty()) << shownOf(waited);
    EXPECT_GT(held["changes"].toInt(), 0);
    EXPECT_EQ(waited["changes"].toInt(), 0) << "the waiting start made the layout beside the first";
    EXPECT_GE(waited["ended"].toDouble(), held["ended"].toDouble() - 2000);
    EXPECT_EQ(core::ReadSchemaRevision(*admin).revision, core::kSchemaRevision);
}

INSTANTIATE_TEST_SUITE_P(Where, FirstStart, testing::Values(Where::OneServer, Where::Cluster),
                         [](const testing::TestParamInfo<Where>& info) {
                             return info.param == Where::Cluster ? "Cluster" : "OneServer";
                         });
