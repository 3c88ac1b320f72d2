#pragma once
#include <QDialog>
#include <QHash>
#include <QStringList>

#include "SettingsFile.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Connection;
}
namespace ui {
class Grid;
}

namespace dbtools {

// "Import Settings": the rows of a settings export file back into the database.
// "Import Selected Data" replaces each marked table with the file's rows, a table
// at a time in one transaction; "Import Bill in QV" (F12) adds and updates bills,
// payments and patients by their keys, every table in one transaction.
class frmImportSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmImportSettings(QWidget* parent = nullptr);

    QLineEdit* txtPath = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdLoad = nullptr;
    ui::Grid* fgtables = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdDeSelectAll = nullptr;
    QPushButton* cmdImportData = nullptr;
    QPushButton* CMDiMPORTqv = nullptr;
    QLabel* lblStatus = nullptr;

    void fgtablesLoad();
    void loadXMLForTables(const QString& strpath);
    void markstar(bool forciblymarkstarinall, bool forciblymarkblankinall);
    void importSelected();
    void importMerging();
    // The question names the table as the file does; the columns are the database's.
    bool chkforFieldnamesinImport(const QStringList& collFldnames, const QString& tablename,
                                  const QString& table = {});
    bool isUpdadatableField(const QString& strcolname) const;

private:
    void choose();
    void load();
    // One marked table: as the file names it, and as the database does.
    struct Marked {
        QString listed, table;
    };
    // The marked tables; nothing when one of them is no table of the database
    // (the user is told).
    std::optional<std::vector<Marked>> markedTables();
    // The question answered Yes, the marked tables all the database's and the file
    // read again.
    bool confirmed(const QString& warning, std::vector<Marked>& tables,
                   std::vector<SettingsTable>& file);
    // Writes one table of the file; false when its field check said No.
    bool loadXML(const std::vector<SettingsTable>& file, const Marked& marked, bool insertonly);
    QStringList updatable_;
};

}  // namespace dbtools
