#pragma once
#include <QAbstractTableModel>
#include <QStringList>

#include "platform/db/Connection.h"

namespace core {

// The rows of a SELECT over one table, editable in a grid: a changed cell is
// written at once by an UPDATE of that row, found by the table's primary key (or,
// without one, a unique index) whose columns the SELECT must return. A result
// that cannot be traced back to its rows that way (joins, groups, DISTINCT, a
// table without a key, a key not selected) is shown but cannot be changed.
class UpdatableRows : public QAbstractTableModel {
    Q_OBJECT
public:
    // Runs the SELECT on the connection (the shared one when none is given).
    // Throws the database's error when the statement fails.
    explicit UpdatableRows(const QString& select, db::ConnectionPtr conn = {},
                           QObject* parent = nullptr);

    bool isUpdatable() const { return refusal_.isEmpty(); }
    // Why the rows cannot be changed ("" when they can).
    const QString& refusal() const { return refusal_; }
    const QString& table() const { return table_; }
    const QStringList& keyColumns() const { return keys_; }
    const db::Recordset& recordset() const { return rs_; }

    // Columns (0-based) that may not be changed, given as texts; a text that is not
    // a number counts as 0.
    void setLockedColumns(const QStringList& columns);
    bool isLocked(int column) const;
    bool isEditable(int column) const;

    // Writes one value into a row (0-based) of the table and into the buffer.
    // Throws base::Error when the rows cannot be changed, the column is locked,
    // the database refuses, or the row is no longer there.
    void updateCell(int row, int column, const base::Value& value);
    // The value a typed text stands for in a column: Null for an empty text in
    // a column that is not text; numbers and dates in the program's English forms.
    // Throws base::Error (13) for a text the column cannot hold.
    base::Value valueFromText(int column, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits from the grid: a refused edit is shown through the prompter and the
    // cell keeps its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void findKey();

    db::ConnectionPtr conn_;
    db::Recordset rs_;
    QString table_;
    QStringList keys_;
    std::vector<int> keyFields_;
    std::vector<bool> tableColumn_;
    std::vector<int> locked_;
    QString refusal_;
};

}  // namespace core
