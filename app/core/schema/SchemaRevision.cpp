#include "SchemaRevision.h"

#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <QThread>

#include "SchemaProgress.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "platform/base/ProgramFolder.h"

namespace core {

namespace {

const QString kRevisionRow = QStringLiteral("REVISION");
const QString kStepRow = QStringLiteral("STEP");

int& failures() {
    static int n = 0;
    return n;
}

struct Rows {
    bool table = false;
    SchemaRevisionRow revision;
    QString holder, step;
    qint64 beat = 0;
};

Rows readRows(db::Connection& conn) {
    Rows rows;
    db::Recordset rs;
    try {
        rs = conn.query(QStringLiteral("select code, revision, version, holder, beat, step from ") +
                        SchemaRevisionTable());
    } catch (const db::DbError& e) {
        // A database of an earlier version records nothing.
        if (e.kind() == db::ErrorKind::MissingTable) return rows;
        throw;
    }
    rows.table = true;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = ToStr(rs.value(0)).trimmed().toUpper();
        if (code == kRevisionRow) {
            rows.revision.revision = int(ToDbl(rs.value(1)));
            rows.revision.version = ToStr(rs.value(2)).trimmed();
        } else if (code == kStepRow) {
            rows.holder = ToStr(rs.value(3)).trimmed();
            rows.beat = qint64(ToDbl(rs.value(4)));
            rows.step = ToStr(rs.value(5)).trimmed();
        }
    }
    return rows;
}

// The table and its two rows, where they are missing; two workstations making
// them at once leave one of each.
void makeTable(db::Connection& conn) {
    const QString& t = SchemaRevisionTable();
    try {
        conn.execute(QStringLiteral("create table ") + t +
                     QStringLiteral(" (code varchar(10) not null primary key, revision integer "
                                    "null, version varchar(20) null, holder varchar(255) null, "
                                    "beat integer null, step varchar(255) null)"));
    } catch (const db::DbError& e) {
        if (e.kind() != db::ErrorKind::ObjectExists) throw;
    }
    for (const QString& row : {kRevisionRow, kStepRow}) {
        try {
            conn.execute(QStringLiteral("insert into ") + t +
                             QStringLiteral(" (code, revision, version, holder, beat, step) "
                                            "select ?, 0, '', '', 0, '' from (select 1 as one) d "
                                            "where not exists (select 1 from ") +
                             t + QStringLiteral(" where code = ?)"),
                         {row, row});
        } catch (const db::DbError& e) {
            if (e.kind() != db::ErrorKind::DuplicateKey && e.kind() != db::ErrorKind::Conflict)
                throw;
        }
    }
}

void refuseNewer(const SchemaRevisionRow& stored) {
    if (stored.revision <= kSchemaRevision) return;
    const QString which =
        (stored.version.isEmpty() ? QString()
                                  : QStringLiteral("version ") + stored.version +
                                        QStringLiteral(", ")) +
        QStringLiteral("schema revision ") + QString::number(stored.revision);
    throw base::Error(kNewerSchema,
                      QStringLiteral("This database was brought to a newer version of the program "
                                     "(") +
                          which +
                          QStringLiteral("); install that version on this workstation"));
}

// The machine and program folder a claim names, before the process's number.
QString workstationHead() {
    return LocalHostName() + QLatin1Char(' ') + base::ProgramFolder::path() +
           QStringLiteral(" #");
}

// A claim of a run of this program folder on this machine that has ended (killed
// midway): nobody is at the work any more.
bool endedRunHere(const QString& holder) {
    const QString head = workstationHead();
    if (!holder.startsWith(head)) return false;
    bool ok = false;
    const qint64 pid = holder.mid(head.size()).toLongLong(&ok);
    return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The claim of the work, let go when it ends, however it ends.
class Claim {
public:
    Claim(db::Connection& conn, const QString& me) : conn_(conn), me_(me) {}
    ~Claim() {
        if (!held_) return;
        try {
            conn_.execute(QStringLiteral("update ") + SchemaRevisionTable() +
                              QStringLiteral(" set holder = '', beat = beat + 1, step = '' where "
                                             "code = ? and holder = ?"),
                          {kStepRow, me_});
        } catch (const base::Error& e) {
            // The others take it over once it has gone unheard of.
            LogError(QStringLiteral("letting the schema step go: ") + e.description(), false, 1,
                     &e);
        }
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    // Waits for another workstation's claim and takes it; false when the database
    // reached this revision meanwhile (the work then only checks).
    bool take() {
        QElapsedTimer quiet;
        qint64 heard = -1;
        for (;;) {
            const Rows r = readRows(conn_);
            refuseNewer(r.revision);
            if (r.revision.revision >= kSchemaRevision) return false;
            if (r.beat != heard) {
                heard = r.beat;
                quiet.start();
            }
            if (r.holder.isEmpty() || r.holder == me_ || endedRunHere(r.holder) ||
                quiet.elapsed() >= qint64(kClaimQuietSeconds) * 1000) {
                try {
                    // Only while the row is as read: of two workstations claiming at
                    // once, one changes it (on a cluster, the other's commit is
                    // refused as a conflict).
                    if (conn_.execute(QStringLiteral("update ") + SchemaRevisionTable() +
                                          QStringLiteral(" set holder = ?, beat = beat + 1, step "
                                                         "= '' where code = ? and beat = ? and "
                                                         "holder = ?"),
                                      {me_, kStepRow, r.beat, r.holder}) == 1) {
                        held_ = true;
                        return true;
                    }
                } catch (const db::DbError& e) {
                    if (e.kind() != db::ErrorKind::Conflict) throw;
                }
                continue;
            }
            const QString text =
                QStringLiteral("Waiting for the workstation %1, which is bringing the database "
                               "to this version of the program") +
                (r.step.isEmpty() ? QString() : QStringLiteral(": ") + r.step);
            for (int i = 0; i < 3; ++i) {
                SchemaStep(text.arg(r.holder.section(QLatin1Char(' '), 0, 0)));
                QThread::msleep(100);
            }
        }
    }

    // Tells the waiting workstations what this one is doing.
    void beat(const QString& step) {
        try {
            conn_.execute(QStringLiteral("update ") + SchemaRevisionTable() +
                              QStringLiteral(" set beat = beat + 1, step = ? where code = ? and "
                                             "holder = ?"),
                          {step.left(255), kStepRow, me_});
        } catch (const base::Error& e) {
            LogError(QStringLiteral("telling the schema step: ") + e.description(), false, 1, &e);
        }
    }

private:
    db::Connection& conn_;
    QString me_;
    bool held_ = false;
};

}  // namespace

const QString& SchemaRevisionTable() {
    static const QString t = QStringLiteral("Corvantis_schema");
    return t;
}

QString SchemaClaimant() {
    return (workstationHead() + QString::number(QCoreApplication::applicationPid())).left(255);
}

SchemaRevisionRow ReadSchemaRevision(db::Connection& conn) {
    return readRows(conn).revision;
}

int SchemaFailures() {
    return failures();
}

void CountSchemaFailure() {
    ++failures();
}

void BringSchemaUpToDate(const std::function<void()>& work) {
    db::Connection& conn = SharedConnection();
    const Rows found = readRows(conn);
    // Before anything is written.
    refuseNewer(found.revision);
    SchemaProgress progress(conn);
    Claim claim(conn, SchemaClaimant());
    if (found.revision.revision < kSchemaRevision) {
        makeTable(conn);
        // One server's workstations, or a cluster's, make the layout one at a time.
        if (conn.dialect() == db::Dialect::MySql && claim.take())
            progress.setBeat([&claim](const QString& step) { claim.beat(step); });
    }
    const int before = SchemaFailures();
    work();
    if (SchemaFailures() != before || ReadSchemaRevision(conn).revision >= kSchemaRevision)
        return;
    conn.execute(QStringLiteral("update ") + SchemaRevisionTable() +
                     QStringLiteral(" set revision = ?, version = ? where code = ?"),
                 {kSchemaRevision, app().versionText, kRevisionRow});
}

}  // namespace core
