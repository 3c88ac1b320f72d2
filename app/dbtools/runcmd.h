#pragma once
#include <QDialog>
#include <functional>
#include <vector>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
class Recordset;
struct ColumnInfo;
}  // namespace db

namespace dbtools {

// The list statement of "Show Long Queries ", newest first; `limited` keeps the
// first 5000 rows (SQL Server's form).
QString LongQueryListStatement(bool limited);
// The question asked before a long list on SQL Server, or "" when none is asked.
QString LongQueryLimitQuestion(const QString& databaseType, double rows);
// The table or column as the catalogue spells it, "" when the database has none
// of that name (letter case aside).
QString CatalogueTable(db::Connection& conn, const QString& name);
QString CatalogueColumn(db::Connection& conn, const QString& table, const QString& name);
// The same among a table's columns read once, for a caller that looks up many names.
QString CatalogueColumn(const std::vector<db::ColumnInfo>& columns, const QString& name);
// A name the catalogue holds, quoted as one identifier of the connection's database.
QString QuotedName(const db::Connection& conn, const QString& name);

// "Run Command": statements typed by a manager run against the shared database.
// While locked only viewing statements run, and where they cannot write; a right
// answer to the administrator's challenge (F3) unlocks every statement until the
// console closes.
class runcmd : public QDialog {
    Q_OBJECT
public:
    explicit runcmd(QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QRadioButton* typsel = nullptr;
    QRadioButton* typupd = nullptr;
    QRadioButton* typselupdt = nullptr;
    QLineEdit* ttabname = nullptr;
    QLineEdit* tfldname = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* tmasttab = nullptr;
    QLineEdit* tmastfield = nullptr;
    QLineEdit* tchldtab = nullptr;
    QLineEdit* tchldfld = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdlongQuery = nullptr;
    QPushButton* cmdExportSettings = nullptr;
    QPushButton* Command5 = nullptr;
    QFrame* Frame4 = nullptr;  // "Command to Run"
    QPlainTextEdit* txtcommand = nullptr;

    bool unlocked() const { return unlocked_; }

    void Run_Click();
    void unlock();
    void showDuplicates();
    void writeMissingMasterQuery();
    void showLongQueries();
    void importSettings();

    // Opens the structure tools; set by the shell's registration.
    static std::function<void(QWidget*)>& structureTools();
    // Opens the settings import after the challenge; set by the shell's registration.
    static std::function<void(QWidget*)>& settingsImport();

private:
    void keyDown(int& key, int shift);
    void showRows(db::Recordset rs);
    void runStatement(const QString& sql);
    bool unlocked_ = false;
};

}  // namespace dbtools
