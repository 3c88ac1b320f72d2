#include "DatabaseWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace core {

namespace {

// A step that ends within this shows nothing that would only flash.
constexpr auto kShowAfter = std::chrono::milliseconds(900);
// How often the window looks again at whether the step has ended, repainting between.
constexpr auto kLook = std::chrono::milliseconds(100);
// How often the server is asked again what the step waits for.
constexpr qint64 kAskAgainMs = 5000;

bool isLock(db::WaitFor what) {
    return what == db::WaitFor::Rows || what == db::WaitFor::Table ||
           what == db::WaitFor::Database || what == db::WaitFor::File;
}

WaitWindowWatcher& watcher() {
    static WaitWindowWatcher w;
    return w;
}

// Most steps end within microseconds: a thread that went to sleep for each would
// take longer to wake than the step takes. Each side of a hand-over looks at its
// flag for a while before it sleeps on the condition.
constexpr auto kSpin = std::chrono::microseconds(300);

template <class Ready>
bool spinUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int i = 0;; ++i) {
        if (ready()) return true;
        if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until) return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

// The step's end as the program's thread waits for it. The end is told under the
// lock, and the waiter takes the lock once it has seen it, so that it never leaves
// while the notice is still under way.
struct Ending {
    std::mutex m;
    std::condition_variable cv;
    std::atomic<bool> done{false};
    std::exception_ptr failure;

    bool waitFor(std::chrono::milliseconds d) {
        if (spinUntil([this] { return done.load(std::memory_order_acquire); })) {
            std::lock_guard lock(m);
            return true;
        }
        std::unique_lock lock(m);
        return cv.wait_for(lock, d, [this] { return done.load(std::memory_order_acquire); });
    }
    void end(std::exception_ptr f) {
        std::lock_guard lock(m);
        failure = std::move(f);
        done.store(true, std::memory_order_release);
        cv.notify_all();
    }
};

// The one thread that runs the steps, for the whole run: a thread started for each
// statement would cost more than most statements take.
class StepThread {
public:
    static StepThread& get() {
        static StepThread t;
        return t;
    }
    // Starts the step there, its end told to `ending` once the thread is free again;
    // false while it runs another (a step of another connection begun from an event
    // let through meanwhile), which the caller then runs itself. Both stay the
    // caller's until the end is told.
    bool start(const std::function<void()>& step, Ending& ending) {
        {
            std::lock_guard lock(m_);
            if (pending_.load() || running_) return false;
            step_ = &step;
            ending_ = &ending;
            pending_.store(true, std::memory_order_release);
        }
        cv_.notify_all();
        return true;
    }
    ~StepThread() {
        {
            std::lock_guard lock(m_);
            stop_.store(true);
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    StepThread() : thread_([this] { loop(); }) {}
    void loop() {
        for (;;) {
            // The next step of a save follows the last within microseconds.
            spinUntil([this] { return pending_.load(std::memory_order_acquire) || stop_.load(); });
            std::unique_lock lock(m_);
            cv_.wait(lock, [this] { return stop_.load() || pending_.load(); });
            if (stop_.load()) return;
            const std::function<void()>* step = step_;
            Ending* ending = ending_;
            pending_.store(false);
            running_ = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                (*step)();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            running_ = false;
            lock.unlock();
            ending->end(std::move(failure));
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    const std::function<void()>* step_ = nullptr;
    Ending* ending_ = nullptr;
    std::atomic<bool> pending_{false};
    bool running_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;  // last: it starts once the rest is made
};

// A question to the server about the step, on a thread of its own: a server that
// does not answer keeps it a few seconds (the probe's own timeouts), and the window
// goes on meanwhile. Threads whose question ended are joined at the next question,
// the rest at the end of the run.
struct Asking {
    std::atomic<int> answer{-1};
};

class Questions {
public:
    static Questions& get() {
        static Questions q;
        return q;
    }
    std::shared_ptr<Asking> ask(const db::WaitProbe& probe) {
        joinEnded();
        auto asking = std::make_shared<Asking>();
        threads_.push_back(
            {asking, std::thread([asking, probe] { asking->answer.store(int(probe.ask())); })});
        return asking;
    }
    ~Questions() {
        for (Running& r : threads_) r.thread.join();
    }

private:
    struct Running {
        std::shared_ptr<Asking> asking;
        std::thread thread;
    };
    void joinEnded() {
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->asking->answer.load() < 0) {
                ++it;
                continue;
            }
            it->thread.join();
            it = threads_.erase(it);
        }
    }
    std::vector<Running> threads_;
};

// Until the step has ended: the window, its text from the probe, repainted between
// looks at the step. Only the window system's events and posted ones are taken
// meanwhile: no key, click or timer starts other work on the database.
QPointer<DatabaseWaitWindow> openWindow() {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QPointer<DatabaseWaitWindow> window = new DatabaseWaitWindow(parent);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window->show();
    return window;
}

// Repaints what shows: the window system's events and posted ones only, so that no
// key, click or timer starts other work on the database.
void repaint(DatabaseWaitWindow* window, int seconds) {
    if (window) {
        window->waited(seconds);
        if (watcher()) watcher()(*window);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::X11ExcludeTimers);
}

void closeWindow(QPointer<DatabaseWaitWindow>& window) {
    QApplication::restoreOverrideCursor();
    if (window) {
        window->stepEnded();
        delete window.data();
    }
    window = nullptr;
}

bool onProgramsThread() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

void showUntilEnded(Ending& ending, const db::WaitProbe& probe, const QElapsedTimer& since) {
    QPointer<DatabaseWaitWindow> window = openWindow();
    std::shared_ptr<Asking> asking = Questions::get().ask(probe);
    QElapsedTimer asked;
    asked.start();
    for (;;) {
        if (window) {
            if (asking && asking->answer.load() >= 0) {
                window->waitingFor(db::WaitFor(asking->answer.load()));
                asking.reset();
                asked.restart();
            } else if (!asking && asked.elapsed() >= kAskAgainMs) {
                asking = Questions::get().ask(probe);
            }
        }
        repaint(window, int(since.elapsed() / 1000));
        if (ending.waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kLook))) break;
    }
    closeWindow(window);
}

// The program's runner: a server's steps on the step thread, the local file's on the
// program's thread with the window shown from the file's own wait.
class ProgramRunner : public db::Connection::StepRunner {
public:
    void run(const std::function<void()>& step, const db::WaitProbe& probe) override {
        RunShowingWait(step, probe);
    }
    void waiting(int waitedMs, db::WaitFor what) override {
        if (waitedMs < int(kShowAfter.count()) || !onProgramsThread()) return;
        if (!window_) {
            window_ = openWindow();
            if (window_) window_->waitingFor(what);
        } else if (looked_.isValid() && looked_.elapsed() < kLook.count()) {
            return;
        }
        looked_.start();
        repaint(window_, waitedMs / 1000);
    }
    void ended() override {
        if (!window_ && !looked_.isValid()) return;
        closeWindow(window_);
        looked_.invalidate();
    }

private:
    QPointer<DatabaseWaitWindow> window_;
    QElapsedTimer looked_;  // the last repaint
};

}  // namespace

DatabaseWaitWindow::DatabaseWaitWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmdbwait"));
    setWindowTitle(QStringLiteral("Waiting for the database"));
    // A title and no button to close it: the window goes when the step has ended.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* lay = new QVBoxLayout(this);
    lblwaitfor = new QLabel(this);
    lblwaitfor->setObjectName(QStringLiteral("lblwaitfor"));
    lblwaitfor->setWordWrap(true);
    lblwaited = new QLabel(this);
    lblwaited->setObjectName(QStringLiteral("lblwaited"));
    lblwaited->setWordWrap(true);
    lblsign = new QLabel(QStringLiteral("/"), this);
    lblsign->setObjectName(QStringLiteral("lblsign"));
    lblsign->setAlignment(Qt::AlignCenter);
    lay->addWidget(lblwaitfor);
    lay->addWidget(lblwaited);
    lay->addWidget(lblsign);
    // As wide as the longest words need on two lines; as high as the words take.
    setMinimumWidth(480);
    resize(480, 120);
    waitingFor(db::WaitFor::Server);
    waited(0);
}

void DatabaseWaitWindow::fitText() {
    const int high = layout()->totalHeightForWidth(width());
    if (high > height()) resize(width(), high);
}

QString DatabaseWaitWindow::textFor(db::WaitFor what) {
    switch (what) {
        case db::WaitFor::Server:
            break;
        case db::WaitFor::Rows:
            return QStringLiteral(
                "Waiting for another workstation's save, which holds the rows this one needs.");
        case db::WaitFor::Table:
            return QStringLiteral("Waiting for a table that another session has locked.");
        case db::WaitFor::Database:
            return QStringLiteral(
                "Waiting for the database, which another session has locked as a whole (a "
                "backup).");
        case db::WaitFor::Cluster:
            return QStringLiteral(
                "Waiting for the other servers of the database cluster: one of them does not "
                "answer.");
        case db::WaitFor::NoAnswer:
            return QStringLiteral("Waiting for the database server, which does not answer.");
        case db::WaitFor::File:
            return QStringLiteral(
                "Waiting for the database file, which another workstation or program is "
                "writing.");
        case db::WaitFor::Connecting:
            return QStringLiteral("Connecting to the database server again.");
    }
    return QStringLiteral("Waiting for the database server to finish.");
}

void DatabaseWaitWindow::waitingFor(db::WaitFor what) {
    what_ = what;
    lblwaitfor->setText(textFor(what));
    waited(seconds_);
    fitText();
}

void DatabaseWaitWindow::waited(int seconds) {
    seconds_ = seconds;
    QString text = QStringLiteral("Waited %1 s so far.").arg(seconds);
    if (isLock(what_))
        text += QStringLiteral(" After %1 s it is given up, with nothing of it stored.")
                    .arg(db::lockWaitSeconds());
    if (lblwaited->text() != text) {
        lblwaited->setText(text);
        fitText();
    }
    static const QString signs = QStringLiteral("/-\\|");
    lblsign->setText(QString(signs[turns_++ / 3 % signs.size()]));
}

void DatabaseWaitWindow::keyPressEvent(QKeyEvent* e) {
    // Esc would close a dialog: the wait goes on whatever is pressed.
    e->accept();
}

void DatabaseWaitWindow::closeEvent(QCloseEvent* e) {
    if (ended_)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

void RunShowingWait(const std::function<void()>& step, const db::WaitProbe& probe) {
    if (!onProgramsThread()) return step();
    QElapsedTimer since;
    since.start();
    Ending ending;
    if (!StepThread::get().start(step, ending)) return step();
    if (!ending.waitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kShowAfter)))
        showUntilEnded(ending, probe, since);
    if (ending.failure) std::rethrow_exception(ending.failure);
}

void ShowDatabaseWaits(db::Connection& conn) {
    conn.setStepRunner(std::make_shared<ProgramRunner>());
}

void SetWaitWindowWatcher(WaitWindowWatcher w) {
    watcher() = std::move(w);
}

}  // namespace core
