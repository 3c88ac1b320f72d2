#pragma once
#include <QDialog>
#include <QFileInfo>
#include <QList>

class QLabel;
class QPushButton;
namespace ui {
class Grid;
}

// The choice of another database file when the local one cannot be used.
namespace dbtools {

// The database files and backup copies of the program folder (".mdb" and ".old" in
// any letter case), newest first by last-modified time.
QList<QFileInfo> BackupFilesOfProgramFolder();

// The file's copy put in place of the program folder's Corvantis.mdb, once the file
// is found to be a sound database of this program and a safety copy of the current
// file (Corvantis + ddMM + ".abc", a name of its own when that exists) is made. On
// any failure the current file stays as it was and the reason is told. True when
// the file was put in place (or was Corvantis.mdb itself).
bool RestoreDatabaseFile(const QString& chosen);

// "Select New database": the list of backup files; a double-click restores one
// (after the user's consent) and asks for the start-up to run again.
class Form5 : public QDialog {
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr);
    void loadList();

private:
    void choose(int row);

    QLabel* lblSelectDB_ = nullptr;
    ui::Grid* grid_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QList<QFileInfo> files_;
};

}  // namespace dbtools
