/*
 * Supplies the rows of a list window from a recordset in memory or from a query read on demand,
 * and postpones counting the latter until the window has painted. CountAfterPaint waits for the
 * paint through AfterNextPaint, starts the count aside, then polls with CountWhenDone until it is
 * known. The waiting steps hold weak references, so a closed window or released rows end the chain
 * quietly.
 */
#include "ListRows.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace masters {

// A row out of range gives a recordset with the fields but no rows, which is why moveFirst is
// guarded.
db::Recordset ListRows::rowAsRecordset(int row) {
    std::vector<base::Value> cells;
    if (row >= 0 && row < rowCount())
        for (int f = 0; f < fieldCount(); ++f) cells.push_back(cell(row, f));
    db::Recordset rs(fields(), std::move(cells));
    if (rs.recordCount() > 0) rs.moveFirst();
    return rs;
}

// A null recordset is replaced by an empty one, so rs_ can be used without a null test.
BufferedRows::BufferedRows(std::shared_ptr<db::Recordset> rs)
    : rs_(rs ? std::move(rs) : std::make_shared<db::Recordset>()) {}

const std::vector<db::Field>& BufferedRows::fields() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::vector<db::Field> none;
    return rs_->isOpen() ? rs_->fields() : none;
}

int BufferedRows::findPrefix(int field, const QString& text) {
    // The column's folded texts are made once and kept for the next letters.
    if (!search_.isValid() || search_.field() != field) search_ = ColumnSearch(*rs_, field);
    return search_.find(text);
}

int BufferedRows::scan(int from, int to, int field,
                       const std::function<bool(const base::Value&)>& test) {
    // The end is exclusive and cut to the row count: with 10 rows, from -3 to -1 tests rows 0 to
    // 9, and from 4 to 6 tests rows 4 and 5.
    const int end = to < 0 ? rowCount() : qMin(to, rowCount());
    for (int r = qMax(0, from); r < end; ++r)
        if (test(rs_->cell(r, field))) return r;
    return -1;
}

std::shared_ptr<ListRows> QueryRows::fromEnd() {
    std::shared_ptr<db::ListQuery> reversed = list_->fromEnd();
    if (!reversed) return nullptr;
    return std::make_shared<QueryRows>(std::move(reversed));
}

namespace {

// An event filter sees the paint before the widget handles it, so fn is queued with a zero timer
// to run after it. The watch removes itself with deleteLater, being inside its own call, and
// fired_ stops a second paint from queuing fn again before that.
class PaintWatch : public QObject {
public:
    PaintWatch(QObject* context, std::function<void()> fn)
        : context_(context), fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !fired_) {
            fired_ = true;
            if (context_) QTimer::singleShot(0, context_.data(), fn_);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> context_;
    std::function<void()> fn_;
    bool fired_ = false;
};

}  // namespace

void AfterNextPaint(QWidget* w, QObject* context, std::function<void()> fn) {
    auto* watch = new PaintWatch(context, std::move(fn));
    // The widget owns the watch, so one that never paints still frees it.
    watch->setParent(w);
    w->installEventFilter(watch);
}

namespace {

void CountWhenDone(QPointer<QObject> context, std::weak_ptr<ListRows> rows,
                   std::function<void()> counted) {
    // The lock lasts for this one look; between looks only the weak pointer is held, so polling
    // does not keep the rows alive.
    const std::shared_ptr<ListRows> alive = rows.lock();
    if (!context || !alive) return;
    if (alive->countDone()) {
        counted();
        return;
    }
    // Looked at again shortly: the count's thread tells nothing by itself.
    QTimer::singleShot(15, context.data(), [context, rows, counted = std::move(counted)] {
        CountWhenDone(context, rows, counted);
    });
}

}  // namespace

void CountAfterPaint(QWidget* w, QObject* context, const std::shared_ptr<ListRows>& rows,
                     std::function<void()> counted) {
    // Buffered rows always know their count, so they leave here and counted is not called.
    if (!rows || rows->countKnown()) return;
    std::weak_ptr<ListRows> weak = rows;
    QPointer<QObject> guard(context);
    AfterNextPaint(w, context, [guard, weak, counted = std::move(counted)] {
        if (const std::shared_ptr<ListRows> alive = weak.lock()) alive->countAside();
        CountWhenDone(guard, weak, counted);
    });
}

std::shared_ptr<ListRows> RowsOf(const std::shared_ptr<db::ListQuery>& list,
                                 const std::shared_ptr<db::Recordset>& rs) {
    if (list) return std::make_shared<QueryRows>(list);
    return std::make_shared<BufferedRows>(rs);
}

}  // namespace masters
