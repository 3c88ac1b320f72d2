#pragma once
#include <QDialog>
#include <memory>

#include "ListOrders.h"
#include "platform/base/Collection.h"
#include "platform/db/Connection.h"
#include "platform/db/ListQuery.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace masters {

class ListRows;
class MultiSelectModel;

// The multi-select list: any number of rows are chosen by click or Enter, all
// at once, by a condition (F6) or from codes chosen before. The chosen codes
// collect in RETCOLL in the order chosen. Ok, F5 and the closing box keep them;
// Esc leaves RETCOLL as it was when the window opened (nothing chosen).
// A caller that hands `listQuery` in place of rs2 gets a list read on demand.
class MULSEL : public QDialog {
    Q_OBJECT
public:
    explicit MULSEL(QWidget* parent = nullptr);
    ~MULSEL() override;

    // Set by the caller before formuse.
    std::shared_ptr<db::Recordset> rs2;
    std::shared_ptr<db::ListQuery> listQuery;
    QString prevvalue;
    QString addfunc;
    base::CollectionPtr RETCOLL;
    QString deflens;
    int gridcols = 0;
    QString Query;
    QString currord;
    QString ordstr;
    QString CODEFLD;
    // Switches the edit column on; on Ok it receives the edited value of every
    // chosen code under that code.
    base::CollectionPtr EDITCOL;
    db::Connection* tmpConn = nullptr;
    QString TAGNAME;
    base::CollectionPtr coll_AlreadySelectedItemsinCaseofMultiple;

    // The window's own state.
    QString prkey;
    QString corder;
    base::Collection NAMECOLL;

    // Lays the window out (once) and puts the current cell on the first row.
    void formuse();
    bool wasCancelled() const { return cancelled_; }

    void chkkey();  // chooses or un-chooses the current row
    void selectAll();
    void unselectAll();
    void find();                  // F3: the text of txtSearchText in the column of cmbSearchon
    void shortList();             // F6
    void typeAheadKey(QChar ch);  // a typed character, or '\b'
    bool REDRAWGRID();
    void addClicked();
    void showHelp();
    QString chosenLine() const;

    int currentRow() const;
    void setCurrentRow(int row, int column = -1);
    const OrderOffer& orders() const { return orders_; }
    MultiSelectModel* model() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void load();
    void buildOrderButtons();
    void applyColumnWidths();
    void sizeColumns();
    void choose(int row);
    void ShowSelectedService();
    void preFillCollectionwithSelected();
    void countRows();
    bool onDemand() const { return listQuery != nullptr; }
    void restoreRememberedState();
    void rememberState();
    int columnOfHeader(const QString& header, bool last) const;

    bool loaded_ = false;
    bool cancelled_ = false;
    base::Collection atOpening_;
    OrderOffer orders_;
    MultiSelectModel* model_ = nullptr;
    std::shared_ptr<ListRows> rows_;
    QTableView* grid_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* selected_ = nullptr;
    QPlainTextEdit* txtlist_ = nullptr;
    QComboBox* searchOn_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* template_ = nullptr;
    QWidget* orderStrip_ = nullptr;
    std::vector<QPushButton*> orderButtons_;
};

}  // namespace masters
