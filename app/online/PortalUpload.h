#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/online/PortalClient.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace online {

// What is sent of one booking or master row, and what the portal answered.

// The not-uploaded bookings of the day, its whole day: from 00:00 to the next
// day's 00:00, exclusive.
QStringList BookingsToUpload(const base::DateTime& day);
// Every booking of the day, sent or not.
QStringList BookingsOfDay(const base::DateTime& day);

// The rows of some bookings read together: five statements for all of them (the
// booking, its tests, cultures and payments, and the patients), where each booking
// alone takes five of its own.
class BookingRows {
public:
    // `locked`: read as they stand now and kept from other connections' writes until
    // the caller's transaction ends.
    explicit BookingRows(const QStringList& labnos, bool locked = false);

    // The statements of one of the bookings: a new one (ismodified 0 or Null) as
    // inserts of its booking, tests, cultures, payments and patient; an edited one
    // (1) as an update of the booking and a delete and insert of its tests, cultures
    // and payments. Any other mark gives no statements and `refusal` says why.
    // `cleaned` gets the columns whose texts went without characters XML cannot carry.
    QString statements(const QString& labno, QString* refusal = nullptr,
                       QStringList* cleaned = nullptr) const;
    // Whether the booking's rows are the same here and in `other`, value for value.
    bool sameAs(const BookingRows& other, const QString& labno) const;

    // The rows of one table, and which of them belong to each key.
    struct Table {
        PortalRows rows;
        QHash<QString, std::vector<int>> byKey;
        const std::vector<int>& of(const QString& key) const;
    };

private:
    const QString& patientOf(const QString& labno) const;

    Table bookings_, tests_, cultures_, payments_, patients_;
    QHash<QString, QString> patientCodes_;
};

// The statements of one booking, as BookingRows gives them.
QString BookingStatements(const QString& labno, QString* refusal = nullptr,
                          QStringList* cleaned = nullptr);

// How many bookings a run reads at once: each group's rows are read before its posts
// (while the posts of the group before go, where the database can tell that they stood
// until its own posts begin, else just before them), and read again when their marks
// are written, unless the database tells that nothing changed, so a booking changed
// since is sent again by the next run. Each marking is a commit of its own, so the
// marks of a group are written while the posts of the next go, or sooner when its
// posts have taken kMarkSeconds: a slow portal's accepted bookings are not left
// unmarked for long.
constexpr int kBookingGroup = 200;
constexpr int kMarkSeconds = 2;

// What a run tells as it goes: before each booking (its index in the list), and its
// outcome: accepted or not, with "Done" or the reason.
struct BookingRunTold {
    std::function<void(int index)> before;
    std::function<void(const QString& labno, bool accepted, const QString& message)> after;
};

// Sends the bookings in order, each in one call, from a thread of the run's own that
// touches no database; a call goes once the outcome before it is told, or while the
// run works on the database. With `mark`, the bookings the portal accepted are marked
// uploaded (also when a failure stops the run, the calls that went before the stop
// included) in one transaction that reads their rows again: a booking changed since
// its rows were read is not marked uploaded, but edited, so that the next run sends
// its rows again and they replace what the portal holds. A transport failure or error
// 1122 stops the run and is raised.
void UploadBookings(PortalClient& client, const QStringList& labnos, bool mark,
                    const BookingRunTold& told = {}, int group = kBookingGroup);

// The bookings deleted here that the portal may still hold, in the order they were
// deleted.
QStringList PortalDeletionsToTell();
// The statements that take a deleted booking off the portal: its booking, test,
// culture and payment rows (its patient stays, as patients are shared).
QString DeletionStatements(const QString& labno);
// Takes each deleted booking off the portal, one call each, in order; one the
// portal took leaves the list, one it refused stays for the next run. `told.after` hears each
// outcome. A transport failure stops the run and is raised. Gives the numbers the portal still
// holds: a new booking of such a number is not sent before the old one is off.
QStringList TellPortalDeletions(PortalClient& client, const BookingRunTold& told = {});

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
// Marks what the portal accepted: isuploaded 1 and ismodified 0 on the master rows
// of the key (only isuploaded on the table sent whole).
void MarkMasterUploaded(const QString& key, const QString& table);

// The tables the structure alignment goes through, in order.
const QStringList& AlignedTables();
// One statement for each local column (of the selection's fields) that the
// portal's column list lacks.
QStringList StructureStatements(const QString& table, const std::vector<db::Field>& local,
                                const QStringList& portalColumns);
void syncTableStructure(PortalClient& client, const QString& table);

}  // namespace online
