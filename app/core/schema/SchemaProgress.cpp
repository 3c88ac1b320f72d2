#include "SchemaProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/base/Error.h"

namespace core {

namespace {

SchemaProgress*& current() {
    static SchemaProgress* p = nullptr;
    return p;
}

// The window stays until the work ends: closing it (its frame's button, Esc) would
// only hide what is still being done.
class StepsWindow : public QDialog {
public:
    using QDialog::QDialog;
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// Repaints the window while one long statement runs, its work told by the connection.
class Repainting : public db::Connection::StepWatcher {
public:
    explicit Repainting(std::function<void()> pump) : pump_(std::move(pump)) {}
    bool watchesWork() const override { return true; }
    void waiting(const db::StepWait&) override { pump_(); }

private:
    std::function<void()> pump_;
};

}  // namespace

struct SchemaProgress::Window {
    QPointer<QDialog> dialog;
    QLabel* step = nullptr;
    QLabel* time = nullptr;
    QProgressBar* bar = nullptr;
    QElapsedTimer clock;
};

SchemaProgress::SchemaProgress(db::Connection& conn) : conn_(conn) {
    current() = this;
    // A database without the bookings' table is a new one being made, not an
    // older one being upgraded: its window says so.
    try {
        newDatabase_ = !conn.tableExists(QStringLiteral("labm"));
    } catch (const base::Error&) {
        newDatabase_ = false;
    }
}

SchemaProgress::~SchemaProgress() {
    if (window_) conn_.setStepWatcher(before_);
    if (current() == this) current() = nullptr;
    if (window_) {
        if (window_->dialog) delete window_->dialog.data();
        delete window_;
    }
}

QDialog* SchemaProgress::window() {
    SchemaProgress* p = current();
    return p && p->window_ ? p->window_->dialog.data() : nullptr;
}

void SchemaProgress::show(const QString& step, int done, int total) {
    if (!window_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        window_ = new Window;
        auto* d = new StepsWindow;
        d->setObjectName(QStringLiteral("SchemaProgress"));
        d->setWindowTitle(QStringLiteral("Please wait..."));
        d->setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* lay = new QVBoxLayout(d);
        auto* notice = new QLabel(
            newDatabase_
                ? QStringLiteral("Making the database: its tables, indexes and first rows are "
                                 "being made for this version of the program; please do not "
                                 "close the program.")
                : QStringLiteral("The database is being brought to this version of the program. "
                                 "The first start after an upgrade takes a while (minutes on "
                                 "years of data); please do not close the program."),
            d);
        notice->setObjectName(QStringLiteral("lblNotice"));
        notice->setWordWrap(true);
        window_->step = new QLabel(d);
        window_->step->setObjectName(QStringLiteral("lblStep"));
        window_->step->setWordWrap(true);
        window_->bar = new QProgressBar(d);
        window_->bar->setObjectName(QStringLiteral("barStep"));
        window_->time = new QLabel(d);
        window_->time->setObjectName(QStringLiteral("lblTime"));
        lay->addWidget(notice);
        lay->addWidget(window_->step);
        lay->addWidget(window_->bar);
        lay->addWidget(window_->time);
        d->setMinimumWidth(480);
        window_->dialog = d;
        window_->clock.start();
        d->show();
        // Only once there is a window to paint: a start with nothing to do sends its
        // statements as before. The window shows the waits too, in place of the wait
        // window, until the work is done.
        before_ = conn_.stepWatcher();
        conn_.setStepWatcher(std::make_shared<Repainting>([this] { pump(); }));
    }
    if (window_ && window_->dialog) {
        window_->step->setText(step);
        window_->bar->setVisible(total > 0);
        if (total > 0) {
            window_->bar->setRange(0, total);
            window_->bar->setValue(done);
        }
    }
    if (beat_) beat_(step);
    pump();
}

void SchemaProgress::pump() {
    if (!window_ || !window_->dialog) return;
    window_->time->setText(QString::number(window_->clock.elapsed() / 1000) + QStringLiteral(" s"));
    window_->dialog->repaint();
    // Only what keeps the window alive: no key or click starts other work meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SchemaStep(const QString& step, int done, int total) {
    if (SchemaProgress* p = current()) p->show(step, done, total);
}

}  // namespace core
