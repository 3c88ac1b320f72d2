#pragma once
#include <QString>
#include <map>

#include "platform/db/Connection.h"

namespace masters {

// What a list window remembers under its layout tag in table tagmemo: the last
// order (row tagname = tag) and its column widths in twips (rows tag, a
// back-quote and the 0-based column index). Without a tag, or without the
// table, nothing is read or written.
class ListLayoutMemory {
public:
    ListLayoutMemory(QString tag, db::Connection* conn);

    bool active() const { return active_; }
    QString rememberedOrder() const;
    void rememberOrder(const QString& order) const;
    // Column index -> width in twips.
    std::map<int, int> rememberedWidths() const;
    void rememberWidths(const std::map<int, int>& twips) const;

private:
    void put(const QString& name, const QString& value) const;

    QString tag_;
    db::Connection* conn_;
    bool active_ = false;
};

}  // namespace masters
