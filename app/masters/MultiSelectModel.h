#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <memory>
#include <vector>

#include "ListRows.h"
#include "platform/db/Recordset.h"

namespace masters {

// The rows of the multi-select list: the recordset's fields, then (when asked
// for) an edit column of numbers per code, then the mark column, "*" on each
// chosen row. Chosen rows are drawn bold in pink. Marks are kept per marked row
// (or, after a re-reading, by the chosen codes), so a long list costs nothing per
// row that is not marked.
class MultiSelectModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MultiSelectModel(QObject* parent = nullptr);

    void setRecordset(std::shared_ptr<db::Recordset> rs, int codeField, bool editColumn,
                      int shownFields = 0);
    // markedCodes: after a re-reading, every row whose code is one of them shows marked.
    void setRows(std::shared_ptr<ListRows> rows, int codeField, bool editColumn,
                 int shownFields = 0, QSet<QString> markedCodes = {});
    const std::shared_ptr<ListRows>& rows() const { return rows_; }
    void rowsGrew();

    int dataColumns() const { return dataColumns_; }
    int editColumn() const { return editColumn_ ? dataColumns_ : -1; }
    int markColumn() const { return dataColumns_ + (editColumn_ ? 1 : 0); }
    int codeField() const { return codeField_; }

    QString code(int row) const;
    QString cellText(int row, int column) const;
    bool isMarked(int row) const;
    void setMarked(int row, bool marked);
    void clearMarks();
    // Edited values, by code.
    QString editValue(const QString& code) const { return edits_.value(code.toCaseFolded()); }
    void setEditValue(const QString& code, const QString& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Before its count is known, a list read on demand grows as it is scrolled.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<ListRows> rows_;
    QSet<int> marked_, unmarked_;
    QSet<QString> markedCodes_;  // folded
    int shownRows_ = 0;
    QHash<QString, QString> edits_;
    int codeField_ = 0;
    int dataColumns_ = 0;
    bool editColumn_ = false;
};

}  // namespace masters
