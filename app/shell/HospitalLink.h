#pragma once
#include <QString>
#include <memory>

#include "app/core/Lookups.h"
#include "platform/base/Collection.h"
#include "platform/base/Object.h"
#include "platform/db/Connection.h"

namespace shell {

// A consultant of the hospital administration product, as the pick hands it back.
class QVServiceDetails : public base::Object {
public:
    QString code;
    QString Name;
    QString grp;
    double rate = 0;
};

// True when a new connection opens with the string (the trial is closed again;
// nothing is reported).
bool CanOpenConnection(const QString& connectionString);

using core::ConsultantNameWithPrefix;

// The first consultant found for the code (a list opens when the code is not an
// in-use consultant); further chosen consultants are appended to `more`.
std::shared_ptr<QVServiceDetails> PickConsultant(QString& code, bool multiSelect,
                                                 base::Collection* more);

// Opens the second connection, to the hospital administration database, from
// QVCONN.txt in the program folder; true when it opened.
bool ConnectHospitalLink();

}  // namespace shell
