/*
 * Writes a file by filling a temporary one in the same folder, flushing it to disk and only then
 * giving it the final name, so that name never shows half-written content. The last step is rename
 * where an existing file may be replaced, and link where it may not. A system call that fails once
 * the temporary file exists leads to its removal and to an error with the system's reason.
 */
#include "PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/base/Error.h"

namespace crypto {
namespace {

[[noreturn]] void fail(int number, const QString& what, const QString& path, int err) {
    throw base::Error(number,
                      what + QLatin1Char(' ') + path + QStringLiteral(": ") +
                          QString::fromLocal8Bit(std::strerror(err)),
                      QStringLiteral("crypto"));
}

}  // namespace

void writePrivateFile(const QString& path, const QByteArray& bytes, bool replaceExisting) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder))
        fail(75, QStringLiteral("Cannot create the folder of"), path, errno);
    // mkostemp overwrites the six X in this buffer, so afterwards it holds the real name that the
    // later calls use. The same folder keeps both names on one file system, which rename and link
    // need.
    QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.") + target.fileName() +
                                        QStringLiteral(".XXXXXX"));
    // mkostemp opens with O_CREAT|O_EXCL and mode 0600.
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) fail(75, QStringLiteral("Cannot create"), path, errno);
    // The error number comes in by value, because close and unlink may change errno before the
    // message is made.
    auto discard = [&](int err, const char* what) {
        ::close(fd);
        ::unlink(temp.constData());
        fail(75, QString::fromUtf8(what), path, err);
    };
    // The mode stays owner-only whatever the umask allowed.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) discard(errno, "Cannot protect");
    qsizetype done = 0;
    // write may take fewer bytes than asked: when 60 of 100 are taken, the next round starts at 60
    // and asks for 40.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) discard(errno, "Cannot write");
        done += n;
    }
    if (::fsync(fd) != 0) discard(errno, "Cannot write");
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        fail(75, QStringLiteral("Cannot write"), path, err);
    }
    const QByteArray final = QFile::encodeName(target.absoluteFilePath());
    if (replaceExisting) {
        if (::rename(temp.constData(), final.constData()) != 0) {
            const int err = errno;
            ::unlink(temp.constData());
            fail(75, QStringLiteral("Cannot write"), path, err);
        }
        return;
    }
    // link() refuses a name that exists, where rename would replace it.
    const int linked = ::link(temp.constData(), final.constData());
    // Kept before unlink can change it, since EEXIST decides between the two errors below.
    const int err = errno;
    ::unlink(temp.constData());
    if (linked != 0) {
        if (err == EEXIST) fail(58, QStringLiteral("File already exists:"), path, err);
        fail(75, QStringLiteral("Cannot create"), path, err);
    }
}

}  // namespace crypto
