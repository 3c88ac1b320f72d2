#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace core {

// The table of the deleted bookings the portal may still hold (its column
// DeletedLabNo, with deldate the deletion's time): the upload takes each off the
// portal and then its row.
inline constexpr const char* kPortalDeletionsTable = "Corvantis_PortalDeletions";

// Notes, inside the deletion's transaction, that the portal is to be told the
// booking is gone: a booking the portal took (isuploaded 1), or edited since it
// took it (ismodified 1). One never sent leaves nothing to tell. A number deleted
// again replaces its earlier row.
void NotePortalDeletion(const QString& labNo, double isUploaded, double isModified,
                        db::Connection& conn);

}  // namespace core
