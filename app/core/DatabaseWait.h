#pragma once
#include <QDialog>
#include <functional>

#include "platform/db/Connection.h"

class QLabel;

namespace core {

// The window of a step of the database that has waited about a second: what it waits
// for (as the server tells it), how long it has waited so far and, for a lock, when
// the wait ends; for a server that answers nothing, how long it has not and when the
// connection is given up; a sign turns while it waits. The program's thread shows it
// while the step runs on a thread of its own (ShowDatabaseWaits), so it repaints. It
// has no button and never becomes the active window: a statement cannot be stopped
// halfway, the session's bound (db::lockWaitSeconds) ends a wait for a lock, and the
// data layer's (db::noAnswerSeconds) a server that answers nothing; the keys and
// clicks of the user meanwhile wait for the step's end in the window they were
// meant for.
class DatabaseWaitWindow : public QDialog {
    Q_OBJECT
public:
    explicit DatabaseWaitWindow(QWidget* parent = nullptr);
    QLabel* lblwaitfor;
    QLabel* lblwaited;
    QLabel* lblsign;

    void waitingFor(db::WaitFor what);
    db::WaitFor what() const { return what_; }
    // What the step has met so far; the sign moves on.
    void waited(const db::StepWait& wait);
    // The words for what a step waits for, as lblwaitfor shows them.
    static QString textFor(db::WaitFor what);
    // The step has ended: the window may close.
    void stepEnded() { ended_ = true; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void fitText();
    db::WaitFor what_ = db::WaitFor::Server;
    db::StepWait wait_;
    int turns_ = 0;
    bool ended_ = false;
};

// Sets the connection's step watcher (Connection::setStepWatcher): a step that has
// not ended after about a second shows the DatabaseWaitWindow until it ends, its
// text from what the connection tells of the step (the server's probe, asked again
// every few seconds; the local file's wait for its write lock). Meanwhile the
// program's thread repaints its windows and takes no keys, clicks or timers: nothing
// else the program does reaches the database while a step waits. A step begun
// elsewhere than on the program's thread runs where it was begun, without a window.
void ShowDatabaseWaits(db::Connection& conn);

// Told whenever a wait window shows or changes, while it shows: a test reads it there.
using WaitWindowWatcher = std::function<void(DatabaseWaitWindow&)>;
void SetWaitWindowWatcher(WaitWindowWatcher watcher);

}  // namespace core
