#include "DatabaseWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

namespace core {

namespace {

// A step that ends within this shows nothing that would only flash.
constexpr int kShowAfterMs = 900;
// How often the window repaints while the local file tells its wait every few ms.
constexpr qint64 kLookMs = 100;

bool isLock(db::WaitFor what) {
    return what == db::WaitFor::Rows || what == db::WaitFor::Table ||
           what == db::WaitFor::Database || what == db::WaitFor::File;
}

WaitWindowWatcher& watcher() {
    static WaitWindowWatcher w;
    return w;
}

bool onProgramsThread() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

// The program's watcher: once a step has waited about a second, the window, its text
// from what the step met, repainted each time it is told. Only the window system's
// events and posted ones are taken meanwhile: no key, click or timer starts other
// work on the database.
class ProgramWatcher : public db::Connection::StepWatcher {
public:
    bool watchesHere() const override { return onProgramsThread(); }
    void waiting(const db::StepWait& wait) override {
        if (wait.waitedMs < kShowAfterMs) return;
        if (!window_) {
            if (shown_) return;  // closed by the window system meanwhile
            QWidget* parent = QApplication::activeModalWidget();
            if (!parent) parent = QApplication::activeWindow();
            window_ = new DatabaseWaitWindow(parent);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            shown_ = true;
            window_->show();
        } else if (looked_.isValid() && looked_.elapsed() < kLookMs) {
            return;
        }
        looked_.start();
        if (window_->what() != wait.what) window_->waitingFor(wait.what);
        window_->waited(wait);
        if (watcher()) watcher()(*window_);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::X11ExcludeTimers);
    }
    void ended() override {
        if (!shown_) return;
        QApplication::restoreOverrideCursor();
        if (window_) {
            window_->stepEnded();
            delete window_.data();
        }
        window_ = nullptr;
        shown_ = false;
        looked_.invalidate();
    }

private:
    QPointer<DatabaseWaitWindow> window_;
    bool shown_ = false;
    QElapsedTimer looked_;  // the last repaint
};

}  // namespace

DatabaseWaitWindow::DatabaseWaitWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmdbwait"));
    setWindowTitle(QStringLiteral("Waiting for the database"));
    // A window that never takes the keyboard: what the user types and clicks while
    // a step waits goes, once it has ended, where it was typed. A window that became
    // the active one took the keys typed meanwhile (and ate them), and when it went
    // the desktop gave the keyboard back to the control the screen had focused
    // before the wait, not to the one the user had clicked since: a name typed
    // during the first slow statements of a start landed in Patient ID. No frame of
    // the window manager either, so nothing can close it: it goes when the step has
    // ended.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("frmbox"));
    box->setFrameShape(QFrame::Box);
    outer->addWidget(box);
    auto* lay = new QVBoxLayout(box);
    auto* heading = new QLabel(windowTitle(), box);
    heading->setObjectName(QStringLiteral("lblheading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);
    lblwaitfor = new QLabel(box);
    lblwaitfor->setObjectName(QStringLiteral("lblwaitfor"));
    lblwaitfor->setWordWrap(true);
    lblwaited = new QLabel(box);
    lblwaited->setObjectName(QStringLiteral("lblwaited"));
    lblwaited->setWordWrap(true);
    lblsign = new QLabel(QStringLiteral("/"), box);
    lblsign->setObjectName(QStringLiteral("lblsign"));
    lblsign->setAlignment(Qt::AlignCenter);
    lay->addWidget(lblwaitfor);
    lay->addWidget(lblwaited);
    lay->addWidget(lblsign);
    // As wide as the longest words need on two lines; as high as the words take.
    setMinimumWidth(480);
    resize(480, 120);
    waitingFor(db::WaitFor::Server);
    waited(db::StepWait{});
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
    wait_.what = what;
    waited(wait_);
    fitText();
}

void DatabaseWaitWindow::waited(const db::StepWait& wait) {
    wait_ = wait;
    QString text = QStringLiteral("Waited %1 s so far.").arg(wait.waitedMs / 1000);
    if (isLock(what_))
        text += QStringLiteral(" After %1 s it is given up, with nothing of it stored.")
                    .arg(db::lockWaitSeconds());
    else if (what_ == db::WaitFor::NoAnswer && wait.endsAfterMs > 0)
        text += QStringLiteral(
                    " It has answered nothing for %1 s; after %2 s without an answer the "
                    "connection to it is given up.")
                    .arg(wait.unansweredMs / 1000)
                    .arg(wait.endsAfterMs / 1000);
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

void ShowDatabaseWaits(db::Connection& conn) {
    conn.setStepWatcher(std::make_shared<ProgramWatcher>());
}

void SetWaitWindowWatcher(WaitWindowWatcher w) {
    watcher() = std::move(w);
}

}  // namespace core
