/*
 * Talks to CUPS about one named queue: it submits jobs and reads the queue's resolution, driver
 * model and waiting jobs. Each of these calls looks the queue up afresh and frees that record on
 * return, so no queue data is kept here between calls. A job goes through create, start, write and
 * finish in that order, and raw submission takes the same path with CUPS's raw format as its type.
 */
#include "platform/print/RawPrint.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <QFile>

#include <algorithm>
#include <memory>

namespace rawprint {

namespace {

// CUPS hands over a single destination, which is freed as an array of one, on every early return
// too.
struct DestDeleter {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

// A blank name gives null without asking CUPS. The result owns its name and options, so pointers
// into them are valid only as long as it lives.
DestPtr namedDest(const QString& queue) {
    if (queue.trimmed().isEmpty()) return nullptr;
    return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr));
}

// CUPS may have no text to give, and a null pointer would become an empty message.
QString lastError() {
    const char* text = cupsLastErrorString();
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

}  // namespace

// A null name puts CUPS back to its default lookup. CUPS keeps the server per thread, so this
// counts for the calling thread.
void reconnect() {
    cupsSetServer(nullptr);
}

bool queueExists(const QString& queue) {
    return namedDest(queue) != nullptr;
}

namespace {

constexpr const char* kPrinterResolution = "printer-resolution";

// "203dpi", "300x300dpi", "118dpcm": the horizontal figure, in dots an inch.
int resolutionFromText(const QString& text) {
    const QString t = text.trimmed().toLower();
    int digits = 0;
    while (digits < t.size() && t.at(digits).isDigit()) ++digits;
    // The digits stop at the first other character, so "300x300dpi" gives 300. No leading digit,
    // or a number too large for int, converts to 0 and counts as unknown.
    const int value = t.left(digits).toInt();
    if (value <= 0) return 0;
    // Dots per centimetre become dots an inch, rounded: 118 * 2.54 + 0.5 = 300.22, cut to 300.
    return t.endsWith(QLatin1String("dpcm")) ? int(value * 2.54 + 0.5) : value;
}

}  // namespace

namespace {

// A queue with a driver file reports what the file declares; one whose file
// declares no resolution reports the print system's own default instead (300),
// which says nothing of the printer. Nothing (the file is not there) is asked of
// the queue's attributes.
enum class DriverFile { None, Declares, Silent };

DriverFile driverResolution(const char* queue) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const char* copy = cupsGetPPD2(CUPS_HTTP_DEFAULT, queue);
#pragma GCC diagnostic pop
    if (!copy) return DriverFile::None;
    QFile file(QString::fromLocal8Bit(copy));
    // A copy that cannot be opened also counts as Silent, which keeps the caller away from the
    // queue's attributes.
    DriverFile found = DriverFile::Silent;
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            if (line.startsWith("*DefaultResolution:") || line.startsWith("*Resolution ")) {
                found = DriverFile::Declares;
                break;
            }
        }
        file.close();
    }
    file.remove();  // the print system's copy is the caller's to delete
    return found;
}

}  // namespace

int queueResolution(const QString& queue) {
    DestPtr dest = namedDest(queue);
    if (!dest) return 0;
    // Silent skips the attribute query, whose answer would only be the print system's default; the
    // options below are still consulted. None and Declares both go on to ask.
    const bool silent = driverResolution(dest->name) == DriverFile::Silent;
    if (cups_dinfo_t* info = silent ? nullptr : cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get())) {
        int dpi = 0;
        if (ipp_attribute_t* a =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info, kPrinterResolution)) {
            // The default may come as an IPP resolution or as text, so both are read. A result of
            // 0 falls through to the options.
            if (ippGetValueTag(a) == IPP_TAG_RESOLUTION) {
                int y = 0;
                ipp_res_t units = IPP_RES_PER_INCH;
                const int x = ippGetResolution(a, 0, &y, &units);
                dpi = units == IPP_RES_PER_CM ? int(x * 2.54 + 0.5) : x;
            } else if (const char* text = ippGetString(a, 0, nullptr)) {
                dpi = resolutionFromText(QString::fromUtf8(text));
            }
        }
        cupsFreeDestInfo(info);
        if (dpi > 0) return dpi;
    }
    // A queue's defaults set by its administrator reach the destination as options.
    if (const char* v = cupsGetOption(kPrinterResolution, dest->num_options, dest->options))
        return resolutionFromText(QString::fromUtf8(v));
    return 0;
}

Result submitRaw(const QString& queue, const QString& title, const QByteArray& bytes) {
    return submitDocument(queue, title, bytes, QByteArrayLiteral(CUPS_FORMAT_RAW));
}

Result submitDocument(const QString& queue, const QString& title, const QByteArray& bytes,
                      const QByteArray& mimeType) {
    DestPtr dest = namedDest(queue);
    if (!dest) return {Status::NoSuchPrinter, lastError()};
    const QByteArray name = dest->name;
    const QByteArray jobTitle = title.toUtf8();
    const int jobId =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (jobId == 0) return {Status::Failed, lastError()};
    // CUPS answers CONTINUE when it is ready for the data, and the final 1 marks the job's last
    // document. The job already exists by now, so a failure cancels it rather than leave it queued
    // without data.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), jobId, jobTitle.constData(),
                          mimeType.constData(), 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), jobId, 0);
        return {Status::Failed, lastError()};
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), jobId, 0);
        return {Status::Failed, lastError()};
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return {Status::Failed, lastError()};
    return {Status::Done, {}, jobId};
}

bool isRawQueue(const QString& queue) {
    DestPtr dest = namedDest(queue);
    if (!dest) return false;
    // The print system names a queue without a driver so; an administrator cannot
    // give a queue that model except by making it raw.
    const char* model = cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
    return model && QString::fromUtf8(model).trimmed().compare(QLatin1String("Local Raw Printer"),
                                                               Qt::CaseInsensitive) == 0;
}

QString pageJobRefusal(const QString& queue, bool draftOffered) {
    // An unknown queue gets no refusal here, because isRawQueue is false for it; submitting to it
    // is what reports NoSuchPrinter.
    if (!isRawQueue(queue)) return {};
    return draftOffered ? QStringLiteral(
                              "A raw text printer cannot print this page; choose another printer "
                              "or use Draft Printing")
                        : QStringLiteral(
                              "A raw text printer cannot print this page; choose another printer");
}

int jobsHeldBack(const QString& queue, const std::vector<int>& jobIds) {
    if (jobIds.empty()) return 0;
    DestPtr dest = namedDest(queue);
    if (!dest) return 0;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, and ACTIVE leaves finished ones out. A failed call
    // gives -1, so the loop does not run and the answer is 0.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, dest->name, 0, CUPS_WHICHJOBS_ACTIVE);
    int held = 0;
    for (int i = 0; i < count; ++i) {
        const cups_job_t& job = jobs[i];
        if (std::find(jobIds.begin(), jobIds.end(), job.id) == jobIds.end()) continue;
        // With the queue stopped, job 7 pending and job 8 processing, the ids 7 and 8 give 1; with
        // the queue running they give 0.
        if (job.state == IPP_JSTATE_HELD || (stopped && job.state == IPP_JSTATE_PENDING)) ++held;
    }
    cupsFreeJobs(count, jobs);
    return held;
}

}  // namespace rawprint
