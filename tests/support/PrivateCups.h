#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

// A print scheduler of the test binary's own: its configuration, spool and
// socket in a folder of its own (CUPS_SERVER points there), started on first use
// and stopped when the binary ends. Its queues' device keeps every job as a file
// with its title, so a test reads back exactly the bytes a job carried. Raw
// queues (no driver, as a dot-matrix text printer's) take the text printing's
// jobs; page queues, whose driver takes PDF as it is, take pages (the page
// window's, labels, the report engine's). Every test that prints uses this one.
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
    // A queue with a driver that passes PDF on untouched, as a page printer's or
    // a label printer's does; with a dpi above 0 it reports that resolution (its
    // PPD's DefaultResolution), otherwise none.
    bool addPageQueue(const QString& name, int dpi = 0);
    // The queue stops printing (its jobs wait in it) and starts again.
    bool stopQueue(const QString& queue) const;
    bool startQueue(const QString& queue) const;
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
    bool addQueue(const QString& name, const QStringList& driver);
    bool run(const QString& program, const QStringList& args, QString* output = nullptr) const;

    QString root_;
    qint64 pid_ = 0;
    bool running_ = false;
    QString reason_;
    QStringList queues_;
    QSet<QString> pageQueues_;
};

}  // namespace testsupport

// Skips the test when the scheduler could not start.
#define REQUIRE_PRIVATE_CUPS()                                                           \
    do {                                                                                 \
        if (!testsupport::PrivateCups::instance().available())                           \
            GTEST_SKIP() << testsupport::PrivateCups::instance().reason().toStdString(); \
    } while (0)
