#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/ListQuery.h"
#include "platform/db/Recordset.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace masters {

class ListRows;
class RecordsetModel;

// "srchform": a list to look through, re-ordered by its order buttons, moved by
// typing the start of a value of the current (text) order column, and searched
// by a column for exact leading characters. It hands nothing back. An opener
// that hands `listQuery` in place of RS1 gets a list read on demand.
class listsmall : public QDialog {
    Q_OBJECT
public:
    explicit listsmall(QWidget* parent = nullptr);

    std::shared_ptr<db::Recordset> RS1;
    std::shared_ptr<db::ListQuery> listQuery;
    QString sqlquery;
    QString ordstr;
    QString corder;
    QStringList Orders;
    QString prkey;
    bool reshow = false;

    void load();
    void orderClicked(int k);
    void typeSearchKey(QChar ch);  // or '\b'
    void seekClicked();
    int currentRow() const;
    void setCurrentRow(int row);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool typedSearchApplies() const;
    void useRows();

    bool loaded_ = false;
    RecordsetModel* model_;
    std::shared_ptr<ListRows> rows_;
    int current_ = -1;
    QTableView* grid_;
    QLabel* label1_;
    QLabel* orderLabel_;
    QListWidget* list1_;
    QLineEdit* text1_;
    QPushButton* template_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace masters
