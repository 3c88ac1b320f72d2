#include "StepAside.h"

#include <algorithm>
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
// A question the server has not answered this long is silence so far (most are
// answered within milliseconds).
constexpr auto kSilentAfter = std::chrono::seconds(3);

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
        // Never destroyed: a statement run by a static object's destructor at the
        // program's exit still finds it (its thread ends with the process).
        static StepThread& t = *new StepThread;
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

private:
    StepThread() : thread_([this] { loop(); }) {}
    void loop() {
        for (;;) {
            // The next step of a save follows the last within microseconds.
            spinUntil([this] { return pending_.load(std::memory_order_acquire); });
            std::unique_lock lock(m_);
            cv_.wait(lock, [this] { return pending_.load(); });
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
    std::thread thread_;  // last: it starts once the rest is made
};

// A question to the server about the step, on one of a few threads kept for the run:
// a server that does not answer keeps a thread up to the bound of its silence (the
// probe's own timeouts), and the wait goes on meanwhile. A workstation asks at most
// kQuestionsAtOnce questions at a time, so that the side connections of many
// workstations whose server is slow never take the connections its sessions need;
// a question that finds every thread busy is asked again at the next look. The
// threads never end, so none is left unjoined; one still asking as the program ends
// ends with it.
constexpr std::size_t kQuestionsAtOnce = 2;

struct Asking {
    explicit Asking(const WaitProbe& p) : probe(p) {}
    const WaitProbe probe;
    std::atomic<int> answer{-1};
    const Clock::time_point asked = Clock::now();
};

class Questions {
public:
    static Questions& get() {
        // Never destroyed: a statement run by a static object's destructor at the
        // program's exit still finds it (its threads end with the process).
        static Questions& q = *new Questions;
        return q;
    }
    // The question started, or none while kQuestionsAtOnce others are under way.
    std::shared_ptr<Asking> ask(const WaitProbe& probe) {
        std::lock_guard lock(m_);
        if (asking_ + waiting_.size() >= kQuestionsAtOnce) return nullptr;
        auto asking = std::make_shared<Asking>(probe);
        waiting_.push_back(asking);
        if (threads_.size() < asking_ + waiting_.size()) threads_.emplace_back([this] { loop(); });
        cv_.notify_one();
        return asking;
    }

private:
    Questions() = default;
    void loop() {
        std::unique_lock lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return !waiting_.empty(); });
            std::shared_ptr<Asking> asking = std::move(waiting_.front());
            waiting_.erase(waiting_.begin());
            ++asking_;
            lock.unlock();
            asking->answer.store(int(asking->probe.ask()));
            asking.reset();
            lock.lock();
            --asking_;
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::shared_ptr<Asking>> waiting_;
    std::size_t asking_ = 0;
    std::vector<std::thread> threads_;
};

int msBetween(Clock::time_point from, Clock::time_point to) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

}  // namespace

namespace {

// What a step has met of the server's answers so far, looked at from time to time while
// it runs: what the server last told it waits for, how long the server has answered
// nothing, and the connection ended under it once that reaches the bound.
class Bound {
public:
    Bound(const WaitProbe& probe, const std::function<bool()>& cut)
        : probe_(probe), cut_(cut), bound_(std::chrono::seconds(noAnswerSeconds())) {}
    const Clock::time_point since = Clock::now();

    StepWait look() {
        const auto now = Clock::now();
        if (asking_ && asking_->answer.load() >= 0) {
            wait_.what = WaitFor(asking_->answer.load());
            if (wait_.what != WaitFor::NoAnswer)
                unansweredSince_.reset();
            else if (!unansweredSince_)
                unansweredSince_ = asking_->asked;
            lastAsked_ = asking_->asked;
            asking_.reset();
        }
        // Asked once the step has run a while, then every few seconds; while the server
        // answers nothing, at once again, so that its silence is measured throughout.
        if (!asking_ && now - since >= kAskAfter &&
            (unansweredSince_ || lastAsked_ == since || now - lastAsked_ >= kAskAgain))
            asking_ = Questions::get().ask(probe_);
        // The probe waits for the server's answer as long as the bound: a question
        // still unanswered after a few seconds is silence so far, shown as it grows
        // and ended at the bound, unless its answer comes first.
        std::optional<Clock::time_point> silent = unansweredSince_;
        if (!silent && asking_ && now - asking_->asked >= kSilentAfter) silent = asking_->asked;
        wait_.waitedMs = msBetween(since, now);
        wait_.unansweredMs = silent ? msBetween(*silent, now) : 0;
        wait_.endsAfterMs = cut_ && !cutMade_ ? int(bound_.count() * 1000) : 0;
        if (silent && !cutMade_ && cut_ && now - *silent >= bound_) {
            cutMade_ = true;
            // A connection that cannot be ended so is waited for as before.
            if (!cut_()) wait_.endsAfterMs = 0;
        }
        return wait_;
    }

private:
    const WaitProbe& probe_;
    const std::function<bool()>& cut_;
    const std::chrono::seconds bound_;
    StepWait wait_;
    std::shared_ptr<Asking> asking_;
    Clock::time_point lastAsked_ = since;
    // The start of the first question of those the server has answered nothing since.
    std::optional<Clock::time_point> unansweredSince_;
    bool cutMade_ = false;
};

// The steps that run untold where they were begun, looked at by one thread of its own
// about every 100 ms while any runs, asleep while none does. A step is looked at only
// while it is kept here, so its connection is never ended once the step is over.
class Guard {
public:
    static Guard& get() {
        // Never destroyed: a statement run by a static object's destructor at the
        // program's exit still finds it (its thread ends with the process).
        static Guard& g = *new Guard;
        return g;
    }
    void add(Bound& b) {
        std::lock_guard lock(m_);
        steps_.push_back(&b);
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        // Most steps end long before their first look: the thread is woken only when
        // it sleeps for want of steps.
        if (idle_) cv_.notify_all();
    }
    void remove(Bound& b) {
        std::lock_guard lock(m_);
        steps_.erase(std::find(steps_.begin(), steps_.end(), &b));
    }

private:
    Guard() = default;
    void loop() {
        std::unique_lock lock(m_);
        for (;;) {
            if (steps_.empty()) {
                idle_ = true;
                cv_.wait(lock, [this] { return !steps_.empty(); });
                idle_ = false;
                continue;
            }
            cv_.wait_for(lock, kTell);
            for (Bound* b : steps_) b->look();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<Bound*> steps_;
    bool idle_ = false;
    std::thread thread_;
};

}  // namespace

void runAside(const std::function<void()>& step, const WaitProbe& probe,
              const std::function<bool()>& cut, Connection::StepWatcher& watcher) {
    Ending ending;
    if (!StepThread::get().start(step, ending)) return runBounded(step, probe, cut);
    Bound bound(probe, cut);
    if (ending.waitFor(kTell)) {
        if (ending.failure) std::rethrow_exception(ending.failure);
        return;
    }
    struct Told {
        Connection::StepWatcher& watcher;
        ~Told() { watcher.ended(); }
    } told{watcher};
    do {
        watcher.waiting(bound.look());
    } while (!ending.waitFor(kTell));
    if (ending.failure) std::rethrow_exception(ending.failure);
}

void runBounded(const std::function<void()>& step, const WaitProbe& probe,
                const std::function<bool()>& cut) {
    if (!cut) return step();
    Bound bound(probe, cut);
    struct Kept {
        Bound& bound;
        explicit Kept(Bound& b) : bound(b) { Guard::get().add(bound); }
        ~Kept() { Guard::get().remove(bound); }
    } kept(bound);
    step();
}

}  // namespace db
