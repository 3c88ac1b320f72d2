#include "ListLayoutMemory.h"

#include "AppState.h"
#include "Conversions.h"

namespace masters {

namespace {
const QString kTable = QStringLiteral("tagmemo");
}

ListLayoutMemory::ListLayoutMemory(QString tag, db::Connection* conn)
    : tag_(tag.trimmed()), conn_(&core::ConnOr(conn)) {
    active_ = !tag_.isEmpty() && conn_->isOpen() && conn_->tableExists(kTable);
}

QString ListLayoutMemory::rememberedOrder() const {
    if (!active_) return {};
    db::Recordset rs = conn_->query("select tagval from tagmemo where tagname = ?", {tag_});
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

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

std::map<int, int> ListLayoutMemory::rememberedWidths() const {
    std::map<int, int> widths;
    if (!active_) return widths;
    const QString prefix = tag_ + QLatin1Char('`');
    db::Recordset rs =
        conn_->query("select tagname, tagval from tagmemo where tagname like ? order by tagname",
                     {prefix + QLatin1Char('%')});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = core::ToStr(rs.value(0));
        // LIKE may match more than the tag (an underscore in it matches any letter).
        if (!name.startsWith(prefix, Qt::CaseInsensitive)) continue;
        bool ok = false;
        const int column = name.mid(prefix.size()).toInt(&ok);
        if (ok && column >= 0) widths[column] = int(core::ToDbl(rs.value(1)));
    }
    return widths;
}

void ListLayoutMemory::rememberWidths(const std::map<int, int>& twips) const {
    if (!active_) return;
    conn_->beginTransaction();
    try {
        for (const auto& [column, width] : twips)
            put(tag_ + QLatin1Char('`') + QString::number(column), QString::number(width));
        conn_->commit();
    } catch (...) {
        conn_->rollback();
        throw;
    }
}

}  // namespace masters
