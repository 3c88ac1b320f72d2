#pragma once
#include <QDialog>
#include <functional>

#include "app/printing/tabular/ReportJob.h"

class QFrame;
class QLineEdit;
class QPushButton;
namespace ui {
class Grid;
}

namespace dbtools {

// The type name of a catalogue data type number, "not defined" for one the table
// does not hold.
QString gettypename(int coltype);
// The column's type name with its defined size, as the structure grid and the
// prints show it.
QString ColumnTypeText(const db::ColumnInfo& column);
// The column's attribute flags as the catalogue numbers them: 1 for a column of
// fixed length, 2 for one that takes a Null.
int ColumnAttributes(const db::ColumnInfo& column);
// The foreign keys of a child table on SQL Server, the table passed as a literal.
QString ForeignKeyQuery(const QString& childTable);

// "Trial": the structure of the connected database. Lists its tables, shows the
// columns of one, previews or prints the structures, checks and adds primary keys
// and exports one table in the settings-export format.
class trial : public QDialog {
    Q_OBJECT
public:
    explicit trial(QWidget* parent = nullptr);

    ui::Grid* fg1 = nullptr;
    ui::Grid* fg2 = nullptr;
    ui::Grid* fg_fkey = nullptr;
    QLineEdit* TXTTABNAME = nullptr;
    QLineEdit* txtchildtable = nullptr;
    QFrame* Frame2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdIndex = nullptr;
    QPushButton* cmdfKey = nullptr;
    QPushButton* cmdConvertTableStructure = nullptr;
    QPushButton* Command6 = nullptr;

    // The table last double-clicked in the list, as listed.
    QString selectedTable() const { return selected_; }

    void showTables();
    void findTable();
    void openStructure(int row);
    void preview();
    void printAllTables();
    void ChkPrimeryKey(const QString& srchTab);
    bool chkPrimeryKeyExists(const QString& srchTab);
    bool CreatePrimaryKey(const QString& strTablename, const QString& strKeyName,
                          const QString& strcolname);
    void fg_fkeyLoad();
    void loadFkeyData();
    void exportTable();

    // Where the preview's job goes; left empty, to the report preview window.
    using PreviewRunner =
        std::function<void(const printing::ReportColumns&, const printing::ReportJob&)>;
    static PreviewRunner& previewRunner();

private:
    void layoutStructureGrid();
    QString selected_;
};

}  // namespace dbtools
