#pragma once
#include <QString>

#include "platform/base/DateTime.h"

namespace accounts {

// One batch of a medicine as the batch picker hands it back.
struct BatchDetail {
    QString BatchNo;
    base::DateTime Expiry = base::DateTime::zero();
    double qty = 0;
    double MRP = 0;
    QString ITEMCODE;
    QString itemname;
    double packets = 0;
    double QtyPerPack = 0;
    bool isItemBatchWise = false;
    double taxp = 0;
};

}  // namespace accounts
