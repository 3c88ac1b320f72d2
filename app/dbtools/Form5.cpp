#include "Form5.h"

#include <unistd.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Logs.h"
#include "platform/base/ProgramFolder.h"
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

// Why a file cannot serve as the program's database; "" when it can.
QString unsoundReason(const QString& path) {
    try {
        db::Connection c;
        c.openLocalFile(path, false);
        const QString check = c.integrityCheck();
        QString reason;
        if (check != QLatin1String("ok"))
            reason = QStringLiteral("its integrity check says: ") + check;
        else if (!c.tableExists(QStringLiteral("labm")) || !c.tableExists(QStringLiteral("systun")))
            reason = QStringLiteral("it does not hold the tables of this program");
        c.close();
        return reason;
    } catch (const base::Error& e) {
        return QStringLiteral("it does not open as a database: ") + e.description();
    }
}

void flushAndRename(const QString& from, const QString& to) {
    QFile f(from);
    if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0 ||
        std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw base::Error(75, QStringLiteral("Could not put ") + from +
                                  QStringLiteral(" in place of ") + to + QStringLiteral(": ") +
                                  QString::fromLocal8Bit(std::strerror(errno)));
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

// The current file copied through the engine, so what still lies in its
// write-ahead file is in the copy; a file the engine cannot read is copied as it
// lies, its write-ahead file beside it.
void makeSafetyCopy(const QString& current, const QString& copy) {
    const QString temp = copy + QStringLiteral(".tmp");
    QFile::remove(temp);
    try {
        db::Connection c;
        c.openLocalFile(current, false);
        c.backupTo(temp);
        c.close();
        flushAndRename(temp, copy);
        return;
    } catch (const base::Error&) {
        QFile::remove(temp);
    }
    if (!QFile::copy(current, copy))
        throw base::Error(
            75, QStringLiteral("The safety copy ") + copy + QStringLiteral(" could not be made"));
    const QString wal = current + QStringLiteral("-wal");
    if (QFileInfo::exists(wal) && !QFile::copy(wal, copy + QStringLiteral("-wal"))) {
        QFile::remove(copy);
        throw base::Error(75, QStringLiteral("The safety copy ") + copy +
                                  QStringLiteral("-wal could not be made"));
    }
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
    QString copy;
    try {
        // Checked as the copy that will be put in place, so the chosen file itself
        // is only read.
        QFile::remove(temp);
        if (!QFile::copy(chosen, temp))
            throw base::Error(
                75, QStringLiteral("Could not copy ") + chosen + QStringLiteral(" into ") + folder);
        const QString reason = unsoundReason(temp);
        if (!reason.isEmpty()) {
            QFile::remove(temp);
            QFile::remove(temp + QStringLiteral("-wal"));
            QFile::remove(temp + QStringLiteral("-shm"));
            ui::msgBox(QStringLiteral("The file ") + chosen +
                           QStringLiteral(" cannot be used as the database: ") + reason +
                           QStringLiteral(". Nothing was changed."),
                       ui::Critical);
            return false;
        }
        if (QFileInfo::exists(target)) {
            copy = safetyCopyName();
            makeSafetyCopy(target, copy);
        }
        core::SharedConnection().close();
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
        flushAndRename(temp, target);
        return true;
    } catch (const base::Error& e) {
        QFile::remove(temp);
        ui::msgBox(QStringLiteral("The database could not be restored from ") + chosen +
                       QStringLiteral(": ") + e.description() +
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
