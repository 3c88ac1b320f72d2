#pragma once
#include <QString>
#include <QStringList>

#include "app/online/PortalClient.h"
#include "platform/base/DateTime.h"

namespace online {

// What is sent of one booking or master row, and what the portal answered.

// The not-uploaded bookings of the day, its whole day: from 00:00 to the next
// day's 00:00, exclusive.
QStringList BookingsToUpload(const base::DateTime& day);
// Every booking of the day, sent or not.
QStringList BookingsOfDay(const base::DateTime& day);

// The statements of one booking: a new one (ismodified 0 or Null) as inserts of
// its booking, tests, cultures, payments and patient; an edited one (1) as an
// update of the booking and a delete and insert of its tests, cultures and
// payments. Any other mark gives no statements and `refusal` says why.
QString BookingStatements(const QString& labno, QString* refusal = nullptr);
// Sends a booking; true when the portal accepted it. The message holds "Done" or
// the reason.
bool uploadBooking(PortalClient& client, const QString& labno, QString& message);

// The master tables of the upload in their order, with the column of their key
// ("" for the table sent whole).
struct MasterTable {
    const char* table;
    const char* keyColumn;
};
const std::vector<MasterTable>& MasterTables();
// The keys of the table's not-uploaded rows, each once (a composite of testlibtr
// once for all its member rows); one blank key for a table sent whole.
QStringList MasterKeysToUpload(const QString& table);
QString MasterStatements(const QString& key, const QString& table, QString* refusal = nullptr);
bool uploadMasterTable(PortalClient& client, const QString& key, const QString& table,
                       QString& message);
// Marks what the portal accepted: isuploaded 1 and ismodified 0 on the booking or
// the master rows of the key (only isuploaded on the table sent whole).
void MarkBookingUploaded(const QString& labno);
void MarkMasterUploaded(const QString& key, const QString& table);

// The tables the structure alignment goes through, in order.
const QStringList& AlignedTables();
// One statement for each local column (of the selection's fields) that the
// portal's column list lacks.
QStringList StructureStatements(const QString& table, const std::vector<db::Field>& local,
                                const QStringList& portalColumns);
void syncTableStructure(PortalClient& client, const QString& table);

}  // namespace online
