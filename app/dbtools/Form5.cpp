#include "Form5.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Logs.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/WholeFiles.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace dbtools {
namespace {

QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / 1024 / 1024, 'f', 1) + QStringLiteral(" MB");
}

qint64 withWal(const QString& path) {
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

// The tables every database of this program has held since its first version:
// the bookings, their tests and patients, the settings and the users.
constexpr const char* kProgramTables[] = {"labm", "labtest", "patient", "systun", "userrole"};

// Why the file cannot serve as the program's database; "" when it can. A file
// that is sound but no database of this program (or one with nobody who could
// log in) is refused too: put in place, it would end the laboratory's work as
// surely as a damaged one.
QString unsoundReason(db::Connection& c) {
    const QString check = c.integrityCheck();
    if (check != QLatin1String("ok")) return QStringLiteral("its integrity check says: ") + check;
    QStringList missing;
    for (const char* table : kProgramTables)
        if (!c.tableExists(QLatin1String(table))) missing << QLatin1String(table);
    if (!missing.isEmpty())
        return QStringLiteral("it is not a database of this program (it has no table ") +
               missing.join(QStringLiteral(", ")) + QLatin1Char(')');
    auto empty = [&c](const char* table) {
        return c
            .query(QStringLiteral("select 1 from ") + QLatin1String(table) +
                   QStringLiteral(" limit 1"))
            .eof();
    };
    if (empty("systun"))
        return QStringLiteral(
            "it is not a database of this program (its settings table systun "
            "is empty)");
    if (empty("userrole"))
        return QStringLiteral("it holds no user who could log in (its table userrole is empty)");
    return {};
}

// The chosen file checked as the copy that will be put in place, with the work
// that still lies in its write-ahead file (a copy kept of a damaged file has one),
// then made one file that holds it all. The chosen file itself is only read.
QString checkedCopy(const QString& chosen, const QString& copy) {
    core::RemoveWithCompanions(copy);
    base::copyWhole(chosen, copy);
    const QString wal = chosen + QStringLiteral("-wal");
    if (QFileInfo::exists(wal)) base::copyWhole(wal, copy + QStringLiteral("-wal"));
    QString reason;
    try {
        db::Connection c;
        c.openLocalFile(copy, false);
        reason = unsoundReason(c);
        // Its write-ahead file written into it, and gone.
        if (reason.isEmpty()) c.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        c.close();
    } catch (const base::Error& e) {
        reason = QStringLiteral("it does not open as a database: ") + e.description();
    }
    if (reason.isEmpty() && QFileInfo::exists(copy + QStringLiteral("-wal")))
        reason = QStringLiteral("the work in its write-ahead file could not be written into it");
    if (!reason.isEmpty()) core::RemoveWithCompanions(copy);
    return reason;
}

// A name of its own for the day's safety copy: the first one may be the only copy
// of the damaged file's last work.
QString safetyCopyName() {
    const QString base = base::ProgramFolder::file(
        QStringLiteral("Corvantis") + QDate::currentDate().toString(QStringLiteral("ddMM")));
    QString path = base + QStringLiteral(".abc");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".abc");
    return path;
}

// The current file copied, what still lies in its write-ahead file with it: through
// the engine on the connection that holds the file alone, or, for a file the
// engine cannot read, as it lies, its write-ahead file beside it.
void makeSafetyCopy(db::Connection* alone, const QString& current, const QString& copy) {
    const QString temp = copy + QStringLiteral(".tmp");
    core::RemoveWithCompanions(temp);
    if (alone) {
        try {
            alone->backupTo(temp);
            base::putInPlace(temp, copy);
            return;
        } catch (const db::DbError&) {
            QFile::remove(temp);
        }
    }
    base::copyWhole(current, temp);
    const QString wal = current + QStringLiteral("-wal");
    if (QFileInfo::exists(wal)) {
        try {
            base::copyWhole(wal, copy + QStringLiteral("-wal"));
        } catch (const base::Error&) {
            QFile::remove(temp);
            throw;
        }
    }
    base::putInPlace(temp, copy);
}

}  // namespace

QList<QFileInfo> BackupFilesOfProgramFolder() {
    QList<QFileInfo> files;
    for (const QFileInfo& fi : QDir(base::ProgramFolder::path()).entryInfoList(QDir::Files)) {
        const QString suffix = fi.suffix().toLower();
        if (suffix == QLatin1String("mdb") || suffix == QLatin1String("old")) files << fi;
    }
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    return files;
}

bool RestoreDatabaseFile(const QString& chosen) {
    const QString target = base::ProgramFolder::file(QStringLiteral("Corvantis.mdb"));
    // The current file chosen: there is nothing to put in its place.
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) return true;
    const QString folder = base::ProgramFolder::path();
    const qint64 needed = withWal(target) + withWal(chosen);
    const qint64 available = core::FreeBytesOf(folder);
    if (available < needed) {
        ui::msgBox(QStringLiteral("There is not enough free disk space to restore ") + chosen +
                       QStringLiteral(": it needs ") + megabytes(needed) +
                       QStringLiteral(", the disk has ") + megabytes(available) +
                       QStringLiteral(" free. Nothing was changed."),
                   ui::Critical);
        return false;
    }
    const QString temp = target + QStringLiteral(".restoring");
    // The program's own connection to the file lets go of it for the hold, and is
    // opened again on every way out but the replacement (after which the start-up
    // runs again): every later screen would find it closed.
    db::Connection& shared = core::SharedConnection();
    const bool sharedOnTarget =
        shared.isOpen() && shared.isLocalFile() &&
        QFileInfo(shared.localFilePath()).canonicalFilePath() ==
            QFileInfo(target).canonicalFilePath();
    const QString sharedPath = sharedOnTarget ? shared.localFilePath() : QString();
    bool sharedClosed = false;
    try {
        const QString reason = checkedCopy(chosen, temp);
        // A copy checked on a disk that filled meanwhile fails its check too.
        if (!reason.isEmpty() && core::FreeBytesOf(folder) < needed)
            throw base::Error(75, reason);
        if (!reason.isEmpty()) {
            ui::msgBox(QStringLiteral("The file ") + chosen +
                           QStringLiteral(" cannot be used as the database: ") + reason +
                           QStringLiteral(". Nothing was changed."),
                       ui::Critical);
            return false;
        }
        if (sharedOnTarget) {
            shared.close();
            sharedClosed = true;
        }
        // Held alone from the safety copy to the replacement: another workstation
        // working on the file would go on saving into a file no longer there, every
        // save reported done and none of them kept.
        std::optional<db::Connection> alone;
        if (QFileInfo::exists(target)) {
            alone.emplace();
            try {
                core::OpenAlone(*alone, target);
            } catch (const db::DbError&) {
                // A file that does not open as a database is no program's at work.
                alone.reset();
            }
            if (alone) core::RemoveUnfinishedWorkHeld(target, temp);
            makeSafetyCopy(alone ? &*alone : nullptr, target, safetyCopyName());
        }
        // Renamed over the file while it is still held: a workstation that opens it
        // meanwhile waits, then opens the restored file.
        const auto replace = [&] { core::PutInPlaceOfDatabase(temp, target); };
        if (alone) {
            alone->closeAfterReplacing(replace);
        } else {
            QFile::remove(target + QStringLiteral("-wal"));
            QFile::remove(target + QStringLiteral("-shm"));
            replace();
        }
        return true;
    } catch (const base::Error& e) {
        core::RemoveWithCompanions(temp);
        if (sharedClosed) {
            try {
                shared.openLocalFile(sharedPath, false);
            } catch (const base::Error& reopen) {
                core::LogError(QStringLiteral("RestoreDatabaseFile reopening ") + sharedPath, true,
                               1, &reopen);
            }
        }
        const qint64 free = core::FreeBytesOf(folder);
        QString why = free < needed ? core::DiskFullText(QStringLiteral("restoring it"), folder,
                                                         needed, free)
                                    : e.description();
        if (why.endsWith(QLatin1Char('.'))) why.chop(1);
        ui::msgBox(QStringLiteral("The database could not be restored from ") + chosen +
                       QStringLiteral(": ") + why +
                       QStringLiteral(". Corvantis.mdb was left as it was."),
                   ui::Critical);
        core::LogError(QStringLiteral("RestoreDatabaseFile"), false, 1, &e);
        return false;
    }
}

Form5::Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Select New database"));
    lblSelectDB_ = new QLabel(QStringLiteral(" these are the existing backup files, double Click "
                                             "to select database which you want to use.."),
                              this);
    lblSelectDB_->setObjectName(QStringLiteral("lblSelectDB"));
    grid_ = new ui::Grid(this);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelectDB_);
    layout->addWidget(grid_);
    layout->addWidget(cmdClose_, 0, Qt::AlignRight);
    resize(900, 420);
    ui::connectGuarded(grid_, &QTableWidget::cellDoubleClicked, this,
                       [this](int row, int) { choose(row); });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
    loadList();
}

void Form5::loadList() {
    files_ = BackupFilesOfProgramFolder();
    grid_->setCols(3);
    grid_->setFixedCols(0);
    grid_->setFixedRows(1);
    grid_->setRows(int(files_.size()) + 1);
    grid_->setTextMatrix(0, 0, QStringLiteral("FileDate"));
    grid_->setTextMatrix(0, 1, QStringLiteral("DatabaseName"));
    grid_->setTextMatrix(0, 2, QStringLiteral("Path"));
    grid_->setColWidth(0, 2000);
    grid_->setColWidth(1, 2000);
    grid_->setColWidth(2, 8000);
    for (int i = 0; i < files_.size(); ++i) {
        const QFileInfo& fi = files_[i];
        grid_->setTextMatrix(i + 1, 0,
                             fi.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        grid_->setTextMatrix(i + 1, 1, fi.fileName());
        grid_->setTextMatrix(i + 1, 2, fi.absoluteFilePath());
    }
    // The date with its time and a backup's long name are read whole: the two
    // columns widen to what they hold, never below their own widths.
    for (int c : {0, 1}) {
        const double need =
            (static_cast<QAbstractItemView*>(grid_)->sizeHintForColumn(c) + 6) * 15.0;
        if (need > grid_->colWidth(c)) grid_->setColWidth(c, need);
    }
}

void Form5::choose(int row) {
    if (row < 1 || row > files_.size()) return;
    const QFileInfo& fi = files_[row - 1];
    if (ui::msgBox(QStringLiteral("you selected :") + fi.fileName() +
                       QStringLiteral(",database ,do you want to continue.."),
                   ui::YesNo) != ui::Yes)
        return;
    if (!RestoreDatabaseFile(fi.absoluteFilePath())) return;
    ui::msgBox(QStringLiteral("New Database Selected for Corvantis "));
    core::app().restartRequested = true;
    accept();
}

}  // namespace dbtools
