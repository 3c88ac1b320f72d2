/*
 * Writes a file through a memory buffer and a QSaveFile, so the target name changes only on
 * commit. After open, the caller appends to the buffer, flush moves it to the file, and commit or
 * discard ends the output. A failed write goes through fail, which discards and throws.
 */
#include "PdfOutput.h"

#include <QDir>
#include <QSaveFile>

#include "platform/base/Error.h"

namespace printing::pdf {

PdfOutput::PdfOutput() = default;

PdfOutput::~PdfOutput() {
    discard();
}

void PdfOutput::open(const QString& path) {
    discard();
    // Held locally until it has opened, so a failure here leaves isOpen false.
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("Cannot create %1: %2")
                              .arg(QDir::toNativeSeparators(path), file->errorString()));
    // A report file holds patients' data: only its owner may read it, whatever a
    // file of the same name allowed before.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file_ = std::move(file);
    path_ = path;
    buf_.clear();
    // The extra 64 KB let the buffer run past the flush mark without reallocating.
    buf_.reserve(kChunk + (1 << 16));
    flushed_ = 0;
}

void PdfOutput::flush() {
    if (!file_) fail(QStringLiteral("the file is not open"));
    if (buf_.empty()) return;
    const qint64 n = file_->write(buf_.data(), static_cast<qint64>(buf_.size()));
    if (n != static_cast<qint64>(buf_.size())) fail(file_->errorString());
    // Grows by exactly what the buffer then loses, so written() stays the same across a flush.
    flushed_ += buf_.size();
    buf_.clear();
}

void PdfOutput::commit() {
    flush();
    if (!file_->commit()) fail(file_->errorString());
    file_.reset();
}

void PdfOutput::discard() {
    if (file_) file_->cancelWriting();
    file_.reset();  // the temporary file goes with it
    buf_.clear();
}

void PdfOutput::fail(const QString& what) {
    // The error text in `what` is a copy, so it outlives the file that discard destroys.
    const QString name = QDir::toNativeSeparators(path_);
    discard();
    throw base::Error(base::err::PathFileAccess,
                      QStringLiteral("Cannot write %1: %2").arg(name, what));
}

}  // namespace printing::pdf
