#include "platform/print/RawPrint.h"

#include <cups/cups.h>

#include <QScopeGuard>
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

bool queueExists(const QString& queue) {
    return namedDest(queue) != nullptr;
}

Result submitRaw(const QString& queue, const QString& title, const QByteArray& bytes) {
    DestPtr dest = namedDest(queue);
    if (!dest) return {Status::NoSuchPrinter, lastError()};
    http_t* http = cupsConnectDest(dest.get(), CUPS_DEST_FLAGS_NONE, 30000, nullptr, nullptr, 0,
                                   nullptr, nullptr);
    if (!http) return {Status::Failed, lastError()};
    const auto close = qScopeGuard([http] { httpClose(http); });
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest.get());
    const auto freeInfo = qScopeGuard([info] {
        if (info) cupsFreeDestInfo(info);
    });
    int jobId = 0;
    const QByteArray name = title.toUtf8();
    if (cupsCreateDestJob(http, dest.get(), info, &jobId, name.constData(), 0, nullptr) !=
        IPP_STATUS_OK)
        return {Status::Failed, lastError()};
    if (cupsStartDestDocument(http, dest.get(), info, jobId, name.constData(), CUPS_FORMAT_RAW, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelDestJob(http, dest.get(), jobId);
        return {Status::Failed, lastError()};
    }
    if (cupsWriteRequestData(http, bytes.constData(), size_t(bytes.size())) !=
        HTTP_STATUS_CONTINUE) {
        cupsFinishDestDocument(http, dest.get(), info);
        cupsCancelDestJob(http, dest.get(), jobId);
        return {Status::Failed, lastError()};
    }
    if (cupsFinishDestDocument(http, dest.get(), info) != IPP_STATUS_OK)
        return {Status::Failed, lastError()};
    return {Status::Done, {}};
}

}  // namespace rawprint
