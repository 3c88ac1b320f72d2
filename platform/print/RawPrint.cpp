#include "platform/print/RawPrint.h"

#include <cups/cups.h>

#include <memory>

namespace rawprint {

namespace {

struct DestDeleter {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

DestPtr namedDest(const QString& queue) {
    if (queue.trimmed().isEmpty()) return nullptr;
    return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr));
}

QString lastError() {
    const char* text = cupsLastErrorString();
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

}  // namespace

void reconnect() {
    cupsSetServer(nullptr);
}

bool queueExists(const QString& queue) {
    return namedDest(queue) != nullptr;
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
    return {Status::Done, {}};
}

}  // namespace rawprint
