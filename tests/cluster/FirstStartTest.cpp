// Three workstations' first start on a new database at the same moment, each a
// process of this test binary: on the three nodes of a cluster, and on one server.
// One of them makes the layout while the others wait for it, every start goes on
// without a message, and then each workstation saves bookings.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
           s.startsWith(QLatin1String("create view")) ||
           s.startsWith(QLatin1String("alter table"));
}

void writeLine(QFile& log, const QJsonObject& line) {
    log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    log.flush();
}

enum class Where { OneServer, Cluster };

class FirstStart : public testing::TestWithParam<Where> {
protected:
    QTemporaryDir folder;
    std::vector<std::unique_ptr<QProcess>> desks;

    void TearDown() override {
        for (auto& p : desks)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
    }
    QString logOf(int desk) const { return folder.filePath(QStringLiteral("desk%1.log").arg(desk)); }
    QString goFile() const { return folder.filePath(QStringLiteral("go")); }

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

    int changes = 0;
    conn->setStatementObserver([&changes](const QString& sql, const db::Params&) {
        if (changesLayout(sql)) ++changes;
    });
    QElapsedTimer took;
    took.start();
    core::BringSchemaUpToDate([] {
        core::EnsureSchema();
        core::DefineLabSettings();
        core::LoadSettings();
        shell::InitAfterConnect();
    });
    conn->setStatementObserver({});
    writeLine(log, {{"started", double(took.elapsed())},
                    {"changes", changes},
                    {"shown", QJsonArray::fromStringList(messages.shown)}});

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
        writeLine(log, {{"saved", e.entrySaved},
                        {"labno", e.txtlabno.trimmed()},
                        {"shown", QJsonArray::fromStringList(messages.shown.mid(before) +
                                                             host.errors)}});
    }
}

TEST_P(FirstStart, ThreeWorkstationsStartingAtOnceMakeTheLayoutOnceThenSave) {
    using namespace firststart;
    testsupport::MariaDbCluster cluster;
    const bool onCluster = GetParam() == Where::Cluster;
    if (onCluster) REQUIRE_CLUSTER(cluster);
    auto database = onCluster ? std::make_unique<testsupport::MariaDbDatabase>(cluster.socket(1))
                              : std::make_unique<testsupport::MariaDbDatabase>();
    REQUIRE_MARIADB(*database);
    const auto where = [&](int desk) {
        return onCluster ? cluster.connectionString((desk - 1) % cluster.nodes() + 1,
                                                    database->name())
                         : database->connectionString();
    };
    std::vector<QProcessEnvironment> envs;
    for (int desk = 1; desk <= kStartingDesks; ++desk) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORV_WORKER_DATABASE", where(desk));
        env.insert("CORV_WORKER_ID", QString::number(desk));
        env.insert("CORV_WORKER_LOG", logOf(desk));
        env.insert("CORV_WORKER_GO", goFile());
        envs.push_back(env);
    }
    desks = StartWorkstations("FirstStartWorkstation.DISABLED_StartsThenSaves", envs);

    // Every start ends, one workstation having made the layout, and none shows a word.
    QElapsedTimer waited;
    waited.start();
    const auto started = [&] {
        for (int desk = 1; desk <= kStartingDesks; ++desk)
            if (lines(desk).empty()) return false;
        return true;
    };
    while (!started() && waited.elapsed() < 240000) {
        for (auto& p : desks)
            ASSERT_NE(p->state(), QProcess::NotRunning) << p->readAll().toStdString();
        QThread::msleep(100);
    }
    ASSERT_TRUE(started()) << "the workstations' first starts did not end";
    int making = 0;
    for (int desk = 1; desk <= kStartingDesks; ++desk) {
        const QJsonObject start = lines(desk).front();
        making += start["changes"].toInt() > 0;
        EXPECT_TRUE(start["shown"].toArray().isEmpty())
            << "desk " << desk << ": "
            << QJsonDocument(start["shown"].toArray()).toJson().toStdString();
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
    if (onCluster) {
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
            EXPECT_TRUE(told[i]["saved"].toBool())
                << "desk " << desk << ": "
                << QJsonDocument(told[i]["shown"].toArray()).toJson().toStdString();
            labNumbers.insert(told[i]["labno"].toString());
        }
    }
    EXPECT_EQ(labNumbers.size(), kStartingDesks * kSavesAfterStart) << "a lab number was given twice";
    EXPECT_EQ(c->query("select count(*) from labm").value(0).toInteger(), kStartingDesks * kSavesAfterStart);
}

INSTANTIATE_TEST_SUITE_P(Where, FirstStart, testing::Values(Where::OneServer, Where::Cluster),
                         [](const testing::TestParamInfo<Where>& info) {
                             return info.param == Where::Cluster ? "Cluster" : "OneServer";
                         });
