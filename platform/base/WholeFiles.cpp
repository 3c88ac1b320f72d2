#include "WholeFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Error.h"

namespace base {

namespace {
bool writeAll(int fd, const char* bytes, ssize_t size) {
    for (ssize_t done = 0; done < size;) {
        const ssize_t w = ::write(fd, bytes + done, size_t(size - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += w;
    }
    return true;
}
}  // namespace

void copyWhole(const QString& from, const QString& to) {
    const auto failed = [&](int err) {
        return Error(75, QStringLiteral("The copy ") + to + QStringLiteral(" of ") + from +
                             QStringLiteral(" could not be made: ") +
                             QString::fromLocal8Bit(std::strerror(err)));
    };
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw failed(errno);
    const int out =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        throw failed(err);
    }
    int err = 0;
    // In the kernel where it can, which copies a large file in a fraction of the
    // time reads and writes take; by reading and writing where it cannot.
    bool inKernel = true;
    QByteArray buffer;
    for (;;) {
        ssize_t n = 0;
        if (inKernel) {
            n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
            if (n < 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false;
                continue;
            }
        } else {
            if (buffer.isEmpty()) buffer.resize(1 << 20);
            n = ::read(in, buffer.data(), size_t(buffer.size()));
            if (n > 0 && !writeAll(out, buffer.constData(), n)) {
                err = errno ? errno : EIO;
                break;
            }
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
    }
    if (!err && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && !err) err = errno;
    ::close(in);
    if (err) {
        QFile::remove(to);
        throw failed(err);
    }
}

void putInPlace(const QString& from, const QString& to) {
    const auto failed = [&](const QString& why) {
        return Error(75, QStringLiteral("Could not put ") + from + QStringLiteral(" in place of ") +
                             to + QStringLiteral(": ") + why);
    };
    {
        QFile f(from);
        if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0)
            throw failed(QStringLiteral("it could not be written to the disk"));
    }
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    // The new name itself is on the disk only once its folder is.
    const int dir = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace base
