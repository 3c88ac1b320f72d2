#include "StepAside.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

// How often the watcher is told while the step runs.
constexpr auto kTell = std::chrono::milliseconds(100);
// A step that has run this long is asked about: most end well before.
constexpr auto kAskAfter = std::chrono::milliseconds(900);
// How often the server is asked again what the step waits for while it answers.
constexpr auto kAskAgain = std::chrono::seconds(5);

// Most steps end within microseconds: a thread that went to sleep for each would
// take longer to wake than the step takes. Each side of a hand-over looks at its
// flag for a while before it sleeps on the condition.
constexpr auto kSpin = std::chrono::microseconds(300);

template <class Ready>
bool spinUntil(Ready ready) {
    const auto until = Clock::now() + kSpin;
    for (int i = 0;; ++i) {
        if (ready()) return true;
        if ((i & 63) == 63 && Clock::now() >= until) return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

// The step's end as the calling thread waits for it. The end is told under the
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
    // false while it runs another, which the caller then runs itself. Both stay the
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
// does not answer keeps it a few seconds (the probe's own timeouts), and the wait
// goes on meanwhile. Threads whose question ended are joined at the next question,
// the rest at the end of the run.
struct Asking {
    std::atomic<int> answer{-1};
    Clock::time_point asked = Clock::now();
};

class Questions {
public:
    static Questions& get() {
        static Questions q;
        return q;
    }
    std::shared_ptr<Asking> ask(const WaitProbe& probe) {
        std::lock_guard lock(m_);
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
    std::mutex m_;
    std::vector<Running> threads_;
};

int msBetween(Clock::time_point from, Clock::time_point to) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

}  // namespace

void runAside(const std::function<void()>& step, const WaitProbe& probe,
              const std::function<bool()>& cut, Connection::StepWatcher& watcher) {
    const auto since = Clock::now();
    Ending ending;
    if (!StepThread::get().start(step, ending)) return step();
    if (ending.waitFor(kTell)) {
        if (ending.failure) std::rethrow_exception(ending.failure);
        return;
    }
    StepWait wait;
    std::shared_ptr<Asking> asking;
    auto lastAsked = since;
    // The start of the first question of those the server has answered nothing since.
    std::optional<Clock::time_point> unansweredSince;
    bool cutMade = false;
    const auto bound = std::chrono::seconds(noAnswerSeconds());
    struct Told {
        Connection::StepWatcher& watcher;
        ~Told() { watcher.ended(); }
    } told{watcher};
    do {
        const auto now = Clock::now();
        if (asking && asking->answer.load() >= 0) {
            wait.what = WaitFor(asking->answer.load());
            if (wait.what != WaitFor::NoAnswer)
                unansweredSince.reset();
            else if (!unansweredSince)
                unansweredSince = asking->asked;
            lastAsked = asking->asked;
            asking.reset();
        }
        // Asked once the step has run a while, then every few seconds; while the server
        // answers nothing, at once again, so that its silence is measured throughout.
        if (!asking && now - since >= kAskAfter &&
            (unansweredSince || lastAsked == since || now - lastAsked >= kAskAgain))
            asking = Questions::get().ask(probe);
        wait.waitedMs = msBetween(since, now);
        wait.unansweredMs = unansweredSince ? msBetween(*unansweredSince, now) : 0;
        wait.endsAfterMs = cut && !cutMade ? int(bound.count() * 1000) : 0;
        if (unansweredSince && !cutMade && cut && now - *unansweredSince >= bound) {
            cutMade = true;
            // A connection that cannot be ended so is waited for as before.
            if (!cut()) wait.endsAfterMs = 0;
        }
        watcher.waiting(wait);
    } while (!ending.waitFor(kTell));
    if (ending.failure) std::rethrow_exception(ending.failure);
}

}  // namespace db
