#pragma once
#include <QString>

#include "ListOrders.h"
#include "platform/db/Connection.h"

namespace masters {

// The order a list window remembers under its layout tag in table tagmemo (row
// tagname = tag; the column widths sit beside it, kept by the grid layout
// routines). Without a tag, or without the table, nothing is read or written.
class ListLayoutMemory {
public:
    ListLayoutMemory(QString tag, db::Connection* conn);

    bool active() const { return active_; }
    QString rememberedOrder() const;
    // The order a window's list comes back with: the remembered one when the window
    // offers it and it is not the current order already, as the window's order
    // text (orderText of the offer); empty when the list stays as it is. A stored
    // text never reaches the statement by itself.
    QString offeredOrder(const OrderOffer& offers, const QString& current,
                         QString OfferedOrder::*orderText) const;
    void rememberOrder(const QString& order) const;

private:
    void put(const QString& name, const QString& value) const;

    QString tag_;
    db::Connection* conn_;
    bool active_ = false;
};

}  // namespace masters
