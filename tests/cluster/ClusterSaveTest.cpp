// Workstations on the nodes of a cluster saving bookings at once: six processes of
// this test binary, two on each node, each on a connection of its own to one
// database that every node holds and writes. Each save is stored, or refused with
// a message in the laboratory's words; what a workstation was told is what the
// database holds; the numbers run without a gap or a repeat; and the nodes hold
// the same rows at the end, also after one of them was killed while they saved.
// CORV_CLUSTER_SAVES sets how many bookings each workstation saves.
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <map>

#include "app/core/AppState.h"
#include "app/core/DatabaseWait.h"
#include "app/shell/DatabaseSelection.h"
#include "booking/BookingLibrary.h"
#include "booking/Workstation.h"
#include "support/MariaDbCluster.h"

using namespace booking;
using namespace bookingtest;

namespace {

constexpr int kDesks = 6;

int savesEach() {
    const int given = qEnvironmentVariableIntValue("CORV_CLUSTER_SAVES");
    return given > 0 ? given : 20;
}

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Odd bookings are of one department's tests (with department numbers, that
// department's own number), even ones of two departments (the laboratory's).
QStringList codesOf(int n) {
    return n % 2 ? QStringList{"CBC"} : QStringList{"CBC", "GLU"};
}

// What one save told its workstation's user.
struct Told {
    int desk = 0;
    int n = 0;
    QString who;
    bool saved = false;
    QString labNo, receipt, patient;
    QStringList shown;  // the error details and messages it showed, in order
    int asked = 0;      // the questions to connect again that it asked
    qint64 started = 0, ended = 0;
};

// A text a user may see carries no driver text, server message or statement.
bool carriesDriverText(const QString& text) {
    static const QRegularExpression driver(
        QStringLiteral("\\[ma-|mariadb|wsrep|sqlstate|deadlock|lock wait|\\b(HY000|08S01|40001)\\b|"
                       "\\b(insert|select|update|delete)\\b.*\\b(into|from|set|where)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return driver.match(text).hasMatch();
}

// A workstation's user: answers the question to connect again with Yes after a
// moment, as a user would, and every other message with OK, keeping what it saw.
class DeskPrompter : public testsupport::ScriptedPrompter {
public:
    QStringList shown;
    int asked = 0;
    ui::Answer message(const QString& prompt, int, const QString&) override {
        if (prompt.endsWith(QLatin1String("Do you want to connect again?"))) {
            ++asked;
            reconnectQuestions << prompt;
            QThread::msleep(200);
            return ui::Yes;
        }
        shown << prompt;
        return ui::Ok;
    }
    QStringList reconnectQuestions;
};

class ClusterSaves : public BookingTest {
protected:
    void SetUp() override {
        REQUIRE_CLUSTER(cluster);
        ASSERT_TRUE(folder.isValid());
        if (!lab.open(LabBackend::MariaDb, cluster.socket(1))) REQUIRE_MARIADB(*lab.maria);
        addLibrary();
        lab.conn->execute(
            "insert into Corvantis_labcounter (dcode, cval) values ('HAEM', 'H000000')");
    }
    void TearDown() override {
        for (auto& p : desks)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        BookingTest::TearDown();
    }

    int nodeOf(int desk) const { return (desk - 1) % cluster.nodes() + 1; }
    QString logOf(int desk) const {
        return folder.filePath(QStringLiteral("desk%1.log").arg(desk));
    }
    QString stopFile() const { return folder.filePath(QStringLiteral("stop")); }
    QString errorsOf(int desk) const {
        return folder.filePath(QStringLiteral("desk%1-Error.txt").arg(desk));
    }
    // What the desks' error logs say of a save (its patient's name, its lab number),
    // to tell why it went wrong.
    std::string loggedOf(const QStringList& marks) const {
        QStringList lines;
        for (int desk = 1; desk <= kDesks; ++desk) {
            QFile f(errorsOf(desk));
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
                for (const QString& mark : marks)
                    if (!mark.isEmpty() && line.contains(mark)) {
                        lines << line.left(400);
                        break;
                    }
        }
        return lines.mid(0, 40).join('\n').toStdString();
    }

    // Starts the workstations, each on its node: `saves` bookings each, or with 0
    // until the stop file is there.
    void startDesks(int saves) {
        std::vector<QProcessEnvironment> envs;
        for (int desk = 1; desk <= kDesks; ++desk) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("CORV_WORKER_TYPE", "MYSQL");
            env.insert("CORV_WORKER_DATABASE",
                       cluster.connectionString(nodeOf(desk), lab.maria->name()));
            env.insert("CORV_WORKER_ID", QString::number(desk));
            env.insert("CORV_WORKER_SAVES", QString::number(saves));
            env.insert("CORV_WORKER_STOP", stopFile());
            env.insert("CORV_WORKER_LOG", logOf(desk));
            env.insert("CORV_WORKER_ERRORS", errorsOf(desk));
            envs.push_back(env);
        }
        desks = StartWorkstations("ClusterWorkstation.DISABLED_SavesItsBookings", envs);
    }
    void waitForDesks() {
        for (auto& p : desks) {
            ASSERT_TRUE(p->waitForFinished(280000)) << "a workstation did not finish";
            EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        }
    }

    std::vector<Told> told(int onlyDesk = 0) const {
        std::vector<Told> out;
        for (int desk = 1; desk <= kDesks; ++desk) {
            if (onlyDesk && desk != onlyDesk) continue;
            QFile f(logOf(desk));
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& line : f.readAll().split('\n')) {
                const QJsonObject o = QJsonDocument::fromJson(line).object();
                if (o.isEmpty()) continue;
                Told t;
                t.desk = desk;
                t.n = o["n"].toInt();
                t.who = o["who"].toString();
                t.saved = o["saved"].toBool();
                t.labNo = o["labno"].toString();
                t.receipt = o["receipt"].toString();
                t.patient = o["patient"].toString();
                for (const QJsonValue& v : o["shown"].toArray()) t.shown << v.toString();
                t.asked = o["asked"].toInt();
                t.started = qint64(o["started"].toDouble());
                t.ended = qint64(o["ended"].toDouble());
                out.push_back(t);
            }
        }
        return out;
    }
    // What each desk has done so far: its saves and the last thing it showed.
    std::string progress() const {
        QStringList out;
        for (int desk = 1; desk <= kDesks; ++desk) {
            const std::vector<Told> saves = told(desk);
            int saved = 0;
            QString last;
            for (const Told& t : saves) {
                saved += t.saved;
                if (!t.shown.isEmpty()) last = t.shown.last().left(200);
            }
            out << QStringLiteral("desk %1: %2 of %3 saved%4")
                       .arg(desk)
                       .arg(saved)
                       .arg(saves.size())
                       .arg(last.isEmpty() ? QString() : QStringLiteral(", last shown: ") + last);
        }
        return out.join('\n').toStdString();
    }
    // Waits until each of the desks has saved `count` bookings that it began after
    // `since`; false after `seconds`.
    bool waitForSaves(const QList<int>& which, int count, qint64 since, int seconds) const {
        const qint64 until = now() + seconds * 1000;
        for (;;) {
            bool all = true;
            for (int desk : which) {
                int saved = 0;
                for (const Told& t : told(desk))
                    if (t.saved && t.started >= since) ++saved;
                all = all && saved >= count;
            }
            if (all) return true;
            if (now() > until) return false;
            QThread::msleep(100);
        }
    }

    // Every save is stored as the workstation was told, or refused with a message
    // of the laboratory's, and stored not at all. Each list names the saves that
    // went wrong, so a failure shows all of them at once.
    void everySaveToldTheTruth(const std::vector<Told>& saves) {
        std::map<QString, QStringList> stored;
        for (const QString& row : lab.rowsOf("select patname, labno, rctno, pcode from labm")) {
            const QStringList cells = row.split('|');
            stored[cells[0]] << cells.mid(1).join('|');
        }
        QStringList savedNotStored, refusedButStored, refusedInSilence, marks;
        QSet<QString> driverTexts;
        int refused = 0;
        for (const Told& t : saves) {
            const QStringList rows = stored.count(t.who) ? stored[t.who] : QStringList();
            if (t.saved) {
                if (rows != QStringList{t.labNo + "|" + t.receipt + "|" + t.patient}) {
                    savedNotStored << t.who + " as " + t.labNo + ": " + rows.join(", ");
                    marks << t.who + "'"
                          << "'" + t.labNo + "'";
                }
            } else {
                ++refused;
                if (!rows.isEmpty() ||
                    lab.number("select count(*) from patient where name = ?", {t.who}) > 0) {
                    // What the desk was shown tells where the outcome was lost.
                    refusedButStored << t.who + ": " + rows.join(", ") + " (shown: " +
                                            t.shown.join(" / ") + ")";
                    marks << t.who + "'";
                }
                if (t.shown.isEmpty()) refusedInSilence << t.who;
            }
            for (const QString& text : t.shown)
                if (carriesDriverText(text)) driverTexts << text;
        }
        EXPECT_EQ(savedNotStored, QStringList()) << "told saved, not stored so";
        EXPECT_EQ(refusedButStored, QStringList()) << "told not saved, stored";
        if (!marks.isEmpty()) ADD_FAILURE() << "their workstations logged:\n" << loggedOf(marks);
        EXPECT_EQ(refusedInSilence, QStringList()) << "refused without a message";
        EXPECT_EQ(driverTexts.values(), QStringList()) << "messages with the driver's text";
        // Nothing stored that no workstation saved: the logs hold every save begun.
        EXPECT_EQ(lab.rows("labm"), int(saves.size()) - refused);
    }

    // The numbers of a column, grouped by what comes before their digits: each
    // group runs from 1 without a gap or a repeat, and ends where its counter is
    // (the counter read by the statement given for the group's letters).
    void numbersRunFromOne(const QString& sql, const std::map<QString, QString>& counters = {}) {
        SCOPED_TRACE(sql.toStdString());
        std::map<QString, std::vector<int>> groups;
        static const QRegularExpression split(QStringLiteral("^(.*?)(\\d+)$"));
        for (const QString& value : lab.rowsOf(sql)) {
            const auto m = split.match(value);
            ASSERT_TRUE(m.hasMatch()) << value.toStdString();
            groups[m.captured(1)].push_back(m.captured(2).toInt());
        }
        for (auto& [prefix, numbers] : groups) {
            std::sort(numbers.begin(), numbers.end());
            QStringList repeated, missing;
            for (size_t i = 1; i < numbers.size(); ++i)
                if (numbers[i] == numbers[i - 1]) repeated << QString::number(numbers[i]);
            for (int n = 1, i = 0; n <= numbers.back(); ++n) {
                while (i < int(numbers.size()) && numbers[i] < n) ++i;
                if (i == int(numbers.size()) || numbers[i] != n) missing << QString::number(n);
            }
            EXPECT_EQ(repeated, QStringList()) << "repeated " << prefix.toStdString() << " numbers";
            EXPECT_EQ(missing, QStringList()) << "missing " << prefix.toStdString() << " numbers";
        }
        for (const auto& [prefix, counter] : counters) {
            const auto at = groups.find(prefix);
            const QString value = lab.text(counter);
            EXPECT_TRUE(value.startsWith(prefix))
                << counter.toStdString() << ": " << value.toStdString();
            EXPECT_EQ(value.mid(prefix.size()).toInt(), at == groups.end() ? 0 : at->second.back())
                << counter.toStdString();
        }
    }

    // Each stored booking is whole: its patient, its test rows, its payment and its
    // voucher; and nothing is stored for a booking that is not.
    void everyBookingWhole(const std::vector<Told>& saves) {
        int tests = 0, stored = 0;
        QStringList broken;
        for (const Told& t : saves) {
            if (!t.saved) continue;
            ++stored;
            tests += int(codesOf(t.n).size());
            const QString amount = QString::number(150 * codesOf(t.n).size());
            QStringList wrong;
            if (lab.number("select count(*) from patient where code = ? and name = ?",
                           {t.patient, t.who}) != 1)
                wrong << "patient";
            if (lab.number("select count(*) from labtest where labno = ? and pcode = ?",
                           {t.labNo, t.patient}) != codesOf(t.n).size())
                wrong << "tests";
            if (lab.rowsOf("select labno, amt from payment where rectno = ?", {t.receipt}) !=
                QStringList{t.labNo + "|" + amount})
                wrong << "payment";
            // Its vouchers, each under a code of its own: the bill, and the cash
            // received at booking under its receipt.
            if (lab.rowsOf("select tc, drcr, acode, amt, rectno from accounts where refno = ? "
                           "order by tc, drcr",
                           {t.labNo}) != QStringList{"LP|C|PCA|" + amount + "|" + t.receipt,
                                                     "LP|D|CASH|" + amount + "|" + t.receipt,
                                                     "LR|C|SALE|" + amount + "|",
                                                     "LR|D|PCA|" + amount + "|"} ||
                lab.number("select count(distinct vcode) from accounts where refno = ?",
                           {t.labNo}) != 2)
                wrong << "vouchers";
            if (!wrong.isEmpty()) broken << t.who + " (" + t.labNo + "): " + wrong.join(", ");
        }
        EXPECT_EQ(broken, QStringList()) << "bookings not whole";
        EXPECT_EQ(lab.rows("patient"), stored);
        EXPECT_EQ(lab.rows("labtest"), tests);
        EXPECT_EQ(lab.rows("payment"), stored);
        EXPECT_EQ(lab.rows("accounts"), 4 * stored);
    }

    // Once every node has applied every change, they hold the same rows.
    void nodesAgree() {
        QString why;
        ASSERT_TRUE(cluster.waitUntilAgreed(120, &why)) << why.toStdString();
        const QStringList first = cluster.checksums(1, lab.maria->name());
        EXPECT_GT(first.size(), 10);
        for (int node = 2; node <= cluster.nodes(); ++node)
            EXPECT_EQ(cluster.checksums(node, lab.maria->name()), first) << "node " << node;
    }

    void everyCheck(bool counters) {
        const std::vector<Told> saves = told();
        everySaveToldTheTruth(saves);
        everyBookingWhole(saves);
        if (counters) {
            numbersRunFromOne(
                "select labno from labm",
                {{"LB", "select cvalue from ccounter where code = 'LAB'"},
                 {"H", "select cval from Corvantis_labcounter where dcode = 'HAEM'"}});
            numbersRunFromOne("select rctno from labm",
                              {{"R", "select cvalue from ccounter where code = 'RCP'"}});
            numbersRunFromOne("select pcode from labm",
                              {{"P", "select cvalue from ccounter where code = 'PAT'"}});
        } else {
            numbersRunFromOne("select labno from labm");
            numbersRunFromOne("select rctno from labm");
        }
        numbersRunFromOne("select rectno from payment");
        numbersRunFromOne("select vcode from accounts where drcr = 'D'");
        nodesAgree();
    }

    testsupport::MariaDbCluster cluster;
    QTemporaryDir folder;
    std::vector<std::unique_ptr<QProcess>> desks;
};

}  // namespace

// One workstation: run by ClusterSaves in a process of its own, on the node its
// connection string names, with the program's question to connect again. Each
// save's outcome is a line of its log as soon as the save is over.
TEST(ClusterWorkstation, DISABLED_SavesItsBookings) {
    DeskPrompter prompts;
    OpenWorkstation();
    core::app().errorLogFile = qEnvironmentVariable("CORV_WORKER_ERRORS");
    core::app().queryLogFile = qEnvironmentVariable("CORV_WORKER_ERRORS") + ".queries";
    core::SharedConnection().setLostConnectionHandler(shell::AskToReconnect);
    core::ShowDatabaseWaits(core::SharedConnection());
    WorkstationHost host;
    QFile log(qEnvironmentVariable("CORV_WORKER_LOG"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Append));
    const int saves = qEnvironmentVariableIntValue("CORV_WORKER_SAVES");
    const QString stop = qEnvironmentVariable("CORV_WORKER_STOP");
    for (int n = 1; saves > 0 ? n <= saves : !QFile::exists(stop); ++n) {
        const QString who =
            "desk" + qEnvironmentVariable("CORV_WORKER_ID") + "-" + QString::number(n);
        BookingEntry e = WorkstationBooking(who, codesOf(n));
        const qsizetype shownBefore = prompts.shown.size(), errorsBefore = host.errors.size();
        const int askedBefore = prompts.asked;
        const qint64 started = now();
        SaveBtn(e, host);
        QJsonArray shown;
        for (const QString& s : host.errors.mid(errorsBefore)) shown.append(s);
        for (const QString& s : prompts.shown.mid(shownBefore)) shown.append(s);
        for (const QString& s : prompts.reconnectQuestions.mid(askedBefore)) shown.append(s);
        const QJsonObject line{{"n", n},
                               {"who", who},
                               {"saved", e.entrySaved},
                               {"labno", e.txtlabno.trimmed()},
                               {"receipt", e.trectno.trimmed()},
                               {"patient", e.TxtPatientID.trimmed()},
                               {"shown", shown},
                               {"asked", prompts.asked - askedBefore},
                               {"started", double(started)},
                               {"ended", double(now())}};
        log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        log.flush();
    }
}

TEST_P(ClusterSaves, CounterNumbersFromSixWorkstationsOnThreeNodes) {
    lab.setSetting("UseCounter", "Y");
    lab.setSetting("DptCounter", "Y");
    startDesks(savesEach());
    waitForDesks();
    ASSERT_EQ(told().size(), size_t(kDesks * savesEach()));
    everyCheck(true);
}

TEST_P(ClusterSaves, SeriesNumbersFromSixWorkstationsOnThreeNodes) {
    startDesks(savesEach());
    waitForDesks();
    ASSERT_EQ(told().size(), size_t(kDesks * savesEach()));
    everyCheck(false);
}

// A node killed while its workstations save: they are asked to connect again, the
// others go on saving meanwhile, and once it has joined again its workstations
// save again and every node holds the same rows.
TEST_P(ClusterSaves, ANodeKilledWhileTheySaveJoinsAgainAndTheNodesAgree) {
    lab.setSetting("UseCounter", "Y");
    lab.setSetting("DptCounter", "Y");
    constexpr int killed = 2;
    QList<int> onKilled, others;
    for (int desk = 1; desk <= kDesks; ++desk) (nodeOf(desk) == killed ? onKilled : others) << desk;
    startDesks(0);
    ASSERT_TRUE(waitForSaves(onKilled + others, 3, 0, 120)) << "the workstations do not save\n"
                                                            << progress();

    cluster.kill(killed);
    const qint64 killedAt = now();
    EXPECT_TRUE(waitForSaves(others, 3, killedAt, 90))
        << "the workstations of the other nodes stopped saving\n"
        << progress();
    QString why;
    ASSERT_TRUE(cluster.start(killed, &why)) << why.toStdString();
    const qint64 joinedAt = now();
    EXPECT_TRUE(waitForSaves(onKilled, 3, joinedAt, 90))
        << "the workstations of the node killed do not save again\n"
        << progress();
    QFile stop(stopFile());
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    waitForDesks();

    for (int desk = 1; desk <= kDesks; ++desk) {
        int asked = 0;
        for (const Told& t : told(desk)) asked += t.asked;
        if (onKilled.contains(desk))
            EXPECT_GE(asked, 1) << "desk " << desk << " was not asked to connect again";
        else
            EXPECT_EQ(asked, 0) << "desk " << desk;
    }
    everyCheck(true);
}

INSTANTIATE_TEST_SUITE_P(Cluster, ClusterSaves, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);
