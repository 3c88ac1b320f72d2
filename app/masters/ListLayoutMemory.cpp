/*
 * Reads and writes the order text a list window keeps in tagmemo under its tag. The constructor
 * decides once whether the memory is usable, and the public reads and writes do nothing when it is
 * not. A stored text is matched against the window's offered orders before it is handed back.
 */
#include "ListLayoutMemory.h"

#include "AppState.h"
#include "Conversions.h"

namespace masters {

namespace {
const QString kTable = QStringLiteral("tagmemo");
}

ListLayoutMemory::ListLayoutMemory(QString tag, db::Connection* conn)
    : tag_(tag.trimmed()), conn_(&core::ConnOr(conn)) {
    // The order of the tests matters: the table is asked for only on an open connection.
    active_ = !tag_.isEmpty() && conn_->isOpen() && conn_->tableExists(kTable);
}

QString ListLayoutMemory::rememberedOrder() const {
    if (!active_) return {};
    db::Recordset rs = conn_->query("select tagval from tagmemo where tagname = ?", {tag_});
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

QString ListLayoutMemory::offeredOrder(const OrderOffer& offers, const QString& current,
                                       QString OfferedOrder::*orderText) const {
    const QString remembered = rememberedOrder();
    if (remembered.trimmed().isEmpty()) return {};
    const int index = offers.indexOf(remembered);
    if (index < 0) return {};
    const QString order = offers.entries[size_t(index)].*orderText;
    // An order equal to the current one comes back empty, sparing the window a needless change.
    return order.trimmed().compare(current.trimmed(), Qt::CaseInsensitive) == 0 ? QString() : order;
}

// Does not test active_ itself, so callers must. Counting first keeps one row per name.
void ListLayoutMemory::put(const QString& name, const QString& value) const {
    db::Recordset rs = conn_->query("select count(*) from tagmemo where tagname = ?", {name});
    if (!rs.eof() && core::ToDbl(rs.value(0)) > 0)
        conn_->execute("update tagmemo set tagval = ? where tagname = ?", {value, name});
    else
        conn_->execute("insert into tagmemo (tagname, tagval) values (?, ?)", {name, value});
}

void ListLayoutMemory::rememberOrder(const QString& order) const {
    if (active_) put(tag_, order);
}

}  // namespace masters
