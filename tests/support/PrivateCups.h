#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

// A print scheduler of the test binary's own: its configuration, spool and
// socket in a folder of its own (CUPS_SERVER points there), started on first use
// and stopped when the binary ends. Its queues are raw queues whose device
// keeps every job as a file with its title, so a test reads back exactly the
// bytes a job carried. Every test that prints raw (text reports, receipts,
// tabular text reports) uses this one.
class PrivateCups {
public:
    struct Job {
        int id = 0;
        QString title;
        QByteArray bytes;
    };

    // The one scheduler, started when first asked for.
    static PrivateCups& instance();
    ~PrivateCups();

    bool available() const { return running_; }
    const QString& reason() const { return reason_; }

    // A raw queue of that name (made once); its earlier jobs are forgotten.
    bool addRawQueue(const QString& name);
    // The same, the queue reporting that default resolution, as a label printer's
    // queue does (its PPD's DefaultResolution).
    bool addRawQueue(const QString& name, int dpi);
    // The jobs the queue's device has received, in the order they arrived; waits
    // up to the timeout for `atLeast` of them.
    std::vector<Job> jobs(const QString& queue, int atLeast = 0, int timeoutMs = 15000) const;
    // The ids `lpstat -W completed -o <queue>` lists, waiting for `atLeast`.
    QStringList completedJobIds(const QString& queue, int atLeast = 0) const;
    // The queue refuses new jobs from now on.
    bool rejectJobs(const QString& queue) const;
    void forgetJobs(const QString& queue) const;

private:
    PrivateCups();
    QString queueFolder(const QString& queue) const;
    bool run(const QString& program, const QStringList& args, QString* output = nullptr) const;

    QString root_;
    qint64 pid_ = 0;
    bool running_ = false;
    QString reason_;
    QStringList queues_;
};

}  // namespace testsupport

// Skips the test when the scheduler could not start.
#define REQUIRE_PRIVATE_CUPS()                                                           \
    do {                                                                                 \
        if (!testsupport::PrivateCups::instance().available())                           \
            GTEST_SKIP() << testsupport::PrivateCups::instance().reason().toStdString(); \
    } while (0)
