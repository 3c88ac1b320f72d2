#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

class QLabel;
class QPushButton;
class QTimer;
namespace ui {
class Grid;
}

// The clean-up of the per-run work tables ("xt…") that report screens left behind.
namespace dbtools {

// The statement that lists the leftover work tables where the catalogue is read by
// a select (SQL Server and Oracle); "" for the databases whose catalogue the
// connection reads itself.
QString TempTableListStatement(const QString& databaseType);
// The leftover work tables of the shared database: on the local file the tables
// named as the program names them (exactly "xt" first), in catalogue order and
// without a bound; elsewhere the names beginning with XT in any letter case, in
// name order, at most `limit`.
QStringList LeftoverTempTables(int limit = 4000);

// "Delete Temporary TAbles": the leftover work tables, ticked and dropped. In
// automatic mode it ticks and drops every listed table itself and closes at the
// next tick of its timer.
class frmDeletTemp : public QDialog {
    Q_OBJECT
public:
    explicit frmDeletTemp(QWidget* parent = nullptr);

    // Set by the opener before the screen is shown.
    bool automode = false;

    void gridload();
    void CmdSelect_Click();
    void cmdunselect_Click();
    void cmddelete_Click();

    bool isTicked(int row) const;

signals:
    // Each status text as it is shown, so what a long run showed can be followed.
    void statusShown(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTick(int row, bool ticked);
    void toggleCurrentRow();
    void showStatus(const QString& text);

    QLabel* title_ = nullptr;
    ui::Grid* fg1_ = nullptr;
    QLabel* LBLsTATUS_ = nullptr;
    QLabel* Label2_ = nullptr;
    QPushButton* CmdSelect_ = nullptr;
    QPushButton* cmdunselect_ = nullptr;
    QPushButton* cmddelete_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QTimer* Timer1_ = nullptr;
    bool loaded_ = false;
    bool deletionDone_ = false;
};

}  // namespace dbtools
