#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace rawprint {

// Text printing's bytes go to a print queue exactly as the program wrote them: a
// raw job, so no filter of the print system turns the printer codes and form feeds
// into printed text. One call is one job.
enum class Status { Done, NoSuchPrinter, Failed };

struct Result {
    Status status = Status::Failed;
    QString error;
    int jobId = 0;  // the print system's number of the job, when it took one
};

Result submitRaw(const QString& queue, const QString& title, const QByteArray& bytes);

// One job of a document the print system converts for the printer itself, of the
// MIME type given ("application/pdf").
Result submitDocument(const QString& queue, const QString& title, const QByteArray& bytes,
                      const QByteArray& mimeType);

// Forgets the print server found so far, so the next call asks the environment
// (CUPS_SERVER) again: a test's own scheduler, started after printers were listed.
void reconnect();

// Whether the print system knows a queue of that name.
bool queueExists(const QString& queue);

// The dots an inch the queue prints at, as the queue reports it: its default
// printer resolution (which the print system takes from the PPD's
// DefaultResolution where the queue has one); 0 when it reports none or there is
// no such queue. Qt's print engine cannot tell it: it draws at its own resolution
// whatever the printer.
int queueResolution(const QString& queue);

// Whether the queue hands every job to its printer untouched: a queue made
// without a driver, as a dot-matrix text printer's is. Such a queue passes a page
// document's PDF bytes on as they are, and the printer prints them as text, so
// only text printing's raw jobs may go there. False for a queue there is not.
bool isRawQueue(const QString& queue);
// What a page job for such a queue is refused with ("" when the queue takes
// pages); `draftOffered`: the window offers Draft Printing, the text the queue can
// print.
QString pageJobRefusal(const QString& queue, bool draftOffered);

// How many of the queue's jobs among `jobIds` are still waiting there without
// being printed: held, or queued while the queue is stopped. A job printing or
// done, or one the print system no longer has, does not count.
int jobsHeldBack(const QString& queue, const std::vector<int>& jobIds);

}  // namespace rawprint
