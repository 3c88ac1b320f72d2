#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ColumnSearch.h"
#include "platform/db/ListQuery.h"
#include "platform/db/Recordset.h"

namespace masters {

// The rows a list window shows: a buffered recordset that its caller shares (the
// master screen's own rows), or a list read on demand from the database. The
// windows, their models and their searches see only this.
class ListRows {
public:
    virtual ~ListRows() = default;

    virtual const std::vector<db::Field>& fields() const = 0;
    int fieldCount() const { return int(fields().size()); }
    const db::Field& field(int f) const { return fields()[size_t(f)]; }
    virtual int fieldIndex(const QString& name) const = 0;

    // The rows a view shows now: all of them once counted, else those read.
    virtual int rowCount() const = 0;
    virtual bool countKnown() const = 0;
    // Every row, counted if need be.
    virtual int count() = 0;
    // The count worked out on another thread while the list is used; whether it
    // is known now (never waits for it).
    virtual void countAside() {}
    virtual bool countDone() { return countKnown(); }
    // The next rows read, for a view that grows as it is scrolled; false at the end.
    virtual bool readMore() { return false; }
    // The same rows read from the end (its row 0 the last), for the last rows shown
    // before the count numbers them; none where the list cannot be read so.
    virtual std::shared_ptr<ListRows> fromEnd() { return nullptr; }
    // Rows read from the end whose order may not be the list's turned round.
    virtual bool orderUnsure() const { return false; }
    virtual base::Value cell(int row, int field) = 0;
    // Whether the list has the row, without counting it.
    virtual bool hasRow(int row) { return row >= 0 && row < rowCount(); }

    // The first row in list order whose field begins with the text (letter case
    // ignored); -1 when none does.
    virtual int findPrefix(int field, const QString& text) = 0;
    // The first row from `from` up to `to` (-1: the end) whose value meets the test.
    virtual int scan(int from, int to, int field,
                     const std::function<bool(const base::Value&)>& test) = 0;

    // A row alone, as a recordset on that row, for the caller of a list that closed.
    db::Recordset rowAsRecordset(int row);
    // The fields alone, without rows (the short list's field names).
    db::Recordset fieldsOnly() const { return db::Recordset(fields(), {}); }
};

// A buffered recordset shared with the caller.
class BufferedRows : public ListRows {
public:
    explicit BufferedRows(std::shared_ptr<db::Recordset> rs);
    const std::shared_ptr<db::Recordset>& recordset() const { return rs_; }

    const std::vector<db::Field>& fields() const override;
    int fieldIndex(const QString& name) const override { return rs_->fieldIndex(name); }
    int rowCount() const override { return rs_->isOpen() ? rs_->recordCount() : 0; }
    bool countKnown() const override { return true; }
    int count() override { return rowCount(); }
    base::Value cell(int row, int field) override { return rs_->cell(row, field); }
    int findPrefix(int field, const QString& text) override;
    int scan(int from, int to, int field,
             const std::function<bool(const base::Value&)>& test) override;

private:
    std::shared_ptr<db::Recordset> rs_;
    ColumnSearch search_;
};

// A list read on demand.
class QueryRows : public ListRows {
public:
    explicit QueryRows(std::shared_ptr<db::ListQuery> list) : list_(std::move(list)) {}
    const std::shared_ptr<db::ListQuery>& list() const { return list_; }

    const std::vector<db::Field>& fields() const override { return list_->fields(); }
    int fieldIndex(const QString& name) const override { return list_->fieldIndex(name); }
    int rowCount() const override { return list_->knownRows(); }
    bool countKnown() const override { return list_->countKnown(); }
    int count() override { return list_->count(); }
    void countAside() override { list_->countAside(); }
    bool countDone() override { return list_->countDone(); }
    bool readMore() override { return list_->readMore(); }
    std::shared_ptr<ListRows> fromEnd() override;
    bool orderUnsure() const override { return list_->tiesUnsure(); }
    bool hasRow(int row) override { return list_->rowExists(row); }
    base::Value cell(int row, int field) override { return list_->value(row, field); }
    int findPrefix(int field, const QString& text) override {
        return list_->findPrefix(field, text);
    }
    int scan(int from, int to, int field,
             const std::function<bool(const base::Value&)>& test) override {
        return list_->scan(from, to, field, test);
    }

private:
    std::shared_ptr<db::ListQuery> list_;
};

// Runs `fn` once `w` has painted for the first time from now (the count of a
// list read on demand waits for the rows on screen).
void AfterNextPaint(QWidget* w, QObject* context, std::function<void()> fn);

// Once `w` has painted, counts the rows on another thread and runs `counted` in
// `context` when the count is known; the list is used meanwhile. Nothing is run
// for rows no longer alive.
void CountAfterPaint(QWidget* w, QObject* context, const std::shared_ptr<ListRows>& rows,
                     std::function<void()> counted);

// The rows of a list window: on demand when the caller handed a list query,
// otherwise the caller's recordset.
std::shared_ptr<ListRows> RowsOf(const std::shared_ptr<db::ListQuery>& list,
                                 const std::shared_ptr<db::Recordset>& rs);

}  // namespace masters
