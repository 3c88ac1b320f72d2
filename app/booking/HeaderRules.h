#pragma once
#include <QString>

#include "platform/db/Connection.h"

// The rules of a booking's header that both booking screens follow, so that the
// two never disagree about a name, a sex or a patient's debt.
namespace booking {

// Each word's first letter in capitals, the rest as typed ("ram  kumar" gives
// "Ram  Kumar").
QString CapitaliseName(const QString& name);

// The sex a title prefix implies ("MALE" or "FEMALE"); "" when it implies none.
// A baby may be a boy: "BABY" implies nothing.
QString SexOfPrefix(const QString& prefix);

// What the patient still owes on his bookings: the sum of the balances above 0,
// cancelled bookings and the booking exceptLabNo left out.
double PreviousBalance(const QString& patientCode, const QString& exceptLabNo = {},
                       db::Connection* conn = nullptr);

// The notice of a previous balance ("PATIENT HAS TO PAY ... RS 250.00").
QString PreviousBalanceNotice(double balance);

}  // namespace booking
