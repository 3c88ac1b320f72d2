/*
 * Takes write access to a path away on construction and gives it back on destruction, from the
 * mode and flag state remembered in between.
 */
#include "ReadOnlyPath.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace testsupport {
namespace {

bool setImmutable(const QByteArray& path, bool on) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

ReadOnlyPath::ReadOnlyPath(const QString& path) : path_(path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) return;
    // Stays 0 when stat fails, which tells the destructor to restore nothing; otherwise 0644, say,
    // becomes 0444 below.
    mode_ = st.st_mode & 07777;
    ::chmod(p.constData(), mode_ & ~0222u);
    if (::access(p.constData(), W_OK) == 0) immutable_ = setImmutable(p, true);
    active_ = ::access(p.constData(), W_OK) != 0;
}

ReadOnlyPath::~ReadOnlyPath() {
    const QByteArray p = QFile::encodeName(path_);
    // The flag has to go first, as chmod fails on an immutable file even for root.
    if (immutable_) setImmutable(p, false);
    if (mode_) ::chmod(p.constData(), mode_);
}

}  // namespace testsupport
