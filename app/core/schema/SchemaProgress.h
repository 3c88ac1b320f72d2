#pragma once
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace core {

// What the schema step shows while it works on an older database (its first
// start after an upgrade) or makes a new one: the window "Please wait..." with the
// notice that the first start after an upgrade takes a while (on a new database,
// that the database is being made), the step under way ("Making the
// carried stock: month 17 of 36") and its bar, and the time it has taken. The
// window appears with the first step that does work, so an up-to-date database
// shows nothing. It repaints about every 100 ms, also while one long statement
// runs: the step's connection tells it of the step's work meanwhile
// (Connection::setStepWatcher, set once the window shows in place of the
// connection's own watcher, which is set back at the end).
// Without a window system nothing is shown and the steps only run.
class SchemaProgress {
public:
    // While it lives, the steps of the schema step on `conn` are shown.
    explicit SchemaProgress(db::Connection& conn);
    ~SchemaProgress();
    SchemaProgress(const SchemaProgress&) = delete;
    SchemaProgress& operator=(const SchemaProgress&) = delete;

    // Told every step's text as it begins, so that another workstation waiting for
    // this one can show it (the schema step's claim).
    using Beat = std::function<void(const QString& step)>;
    void setBeat(Beat beat) { beat_ = std::move(beat); }

    // The window, once a step has shown it (nullptr before).
    static class QDialog* window();

private:
    friend void SchemaStep(const QString&, int, int);
    void show(const QString& step, int done, int total);
    void pump();

    db::Connection& conn_;
    std::shared_ptr<db::Connection::StepWatcher> before_;
    Beat beat_;
    struct Window;
    Window* window_ = nullptr;
    bool newDatabase_ = false;  // the database is being made, not upgraded
};

// Names the step now under way, `done` of `total` (no bar for a total of 0), in
// the schema step's window; nothing outside the schema step.
void SchemaStep(const QString& step, int done = 0, int total = 0);

}  // namespace core
