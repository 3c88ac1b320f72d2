#pragma once
#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "ColumnSearch.h"
#include "ListOrders.h"
#include "platform/db/Connection.h"
#include "platform/db/ListQuery.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;

namespace masters {

class ListRows;
class RecordsetModel;

// The single-select list: one row of an open recordset is chosen. The recordset
// is shared with the caller, so the row current when the window closes is the
// choice. The caller sets the public members, then shows the window modally
// (exec) or opens it (open) and waits for finished(); Accepted means a row was
// taken, Rejected (Esc or the closing box) that nothing was chosen.
//
// A caller that hands `listQuery` instead (LookupOrPick) gets a list read on
// demand: the window reads the rows it shows, counts after its first paint, asks
// the database again on another order and leaves typed search to it; the row
// taken is then chosenRow().
class lISTfORM : public QDialog {
    Q_OBJECT
public:
    explicit lISTfORM(QWidget* parent = nullptr);
    ~lISTfORM() override;

    // Set by the caller before the window loads.
    std::shared_ptr<db::Recordset> RS1;
    std::shared_ptr<db::ListQuery> listQuery;
    QString ordstr;
    QString sqlquery;
    QString RSETTYPE = QStringLiteral("U");
    QString deflens;
    QString ordtype = QStringLiteral("ASC");
    QString funccall;
    bool inchkfl = false;
    QPointer<QWidget> CALLFORM;
    QPointer<QWidget> retcontrol;
    bool FROMMASTERFORM = false;
    QString corder;
    db::Connection* tmpConn = nullptr;
    QString prevvalue;
    QString TAGNAME;

    // The window's own state, read by the caller afterwards.
    bool newadd = false;
    bool isEscapePress = false;
    QString prkey;

    // Lays the window out from the members; runs once, at the latest when shown.
    void load();
    bool isLoaded() const { return loaded_; }
    // Re-opens the list in the current order and direction; on failure the list
    // and the order stay as they were and the error is shown.
    bool REDRAWGRID();
    // The expression of an offered order ("" when none has that name).
    QString getOredrCOlName(const QString& orderName) const;
    void findrecord(bool fromFirst);
    void formloadx();
    void OK_Click();
    void addnew_Click();
    void showHelp();
    // One typed character (or Backspace, '\b') of the incremental search.
    void typeSearchKey(QChar ch);

    const OrderOffer& orders() const { return orders_; }
    QTableView* grid() const { return grid_; }
    // 0-based current row of the list; -1 without rows.
    int currentRow() const;
    void setCurrentRow(int row);
    // The current row alone, as a recordset on it (empty without rows).
    db::Recordset chosenRow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void buildOrderButtons();
    void applyDefaultWidths();
    void applyColumnWidths(const std::vector<int>& pixels);
    std::vector<int> columnWidths() const;
    void orderButtonClicked(int index);
    void setDirection(const QString& direction);
    void positionAtStartingText();
    void restoreRememberedState();
    void rememberState();
    void refreshCount();
    // Ctrl+End: the last row. Before the list's count is in, the last rows read
    // from the end, numbered once it comes (numberTheEnd); where they cannot be read
    // so, the count is waited for.
    void goToLastRow();
    // Ctrl+Home: the first row.
    void goToFirstRow();
    // The rows shown from the end: read on towards the top as the view nears the
    // top of those read; where only the count can place them, it is waited for.
    void growTheEnd();
    void numberTheEnd();
    // Waits for the count where the rows shown from the end need their numbers
    // (what works by the list's row numbers: Find).
    void numberTheEndNow();
    // A row of the whole list current, the rows from the top shown again where the
    // last rows were shown from the end.
    void setListRow(int row);
    void showTypedKey();
    void watchKeys(QWidget* w);
    void useRows();
    bool onDemand() const { return listQuery != nullptr; }

    bool loaded_ = false;
    bool syncing_ = false;
    bool growing_ = false;
    OrderOffer orders_;
    RecordsetModel* model_ = nullptr;
    std::shared_ptr<ListRows> rows_;
    int current_ = -1;  // the current row of a list read on demand, as the view shows it

    QTableView* grid_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* recCount_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* addnew_ = nullptr;
    QListWidget* list1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* newval_ = nullptr;
    QPushButton* seek_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* template_ = nullptr;
    QScrollArea* orderArea_ = nullptr;
    QWidget* orderStrip_ = nullptr;
    std::vector<QPushButton*> orderButtons_;
    QRadioButton* opasc_ = nullptr;
    QRadioButton* opdesc_ = nullptr;
};

}  // namespace masters
