/*
 * Runs an SMTP send on a worker thread while a modal window keeps the program responsive and
 * offers Cancel. SendShowingProgress() owns the message, the cancel flag and the result, and the
 * window holds just a reference to the flag. Cancelling sets that flag; the window closes when a
 * timer sees that the worker has ended. The worker is joined before the function returns, and its
 * exception is then raised again in the caller's thread.
 */
#include "app/messaging/MailSendingWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "app/messaging/NamedControls.h"

namespace messaging {

// `cancel` is kept by reference and must outlive the window.
MailSendingWindow::MailSendingWindow(QWidget* parent, const QString& to, int limitSeconds,
                                     std::atomic<bool>& cancel)
    : QDialog(parent), cancel_(cancel), limitSeconds_(limitSeconds) {
    setObjectName(QStringLiteral("frmMailSending"));
    setWindowTitle(QStringLiteral("Sending Mail"));
    setModal(true);
    lblSending =
        new QLabel(QStringLiteral("Sending the mail to ") + to + QStringLiteral(" ..."), this);
    lblSending->setObjectName(QStringLiteral("lblSending"));
    lblSending->setWordWrap(true);
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("pbSending"));
    busy->setRange(0, 0);  // no end known: the bar shows that work goes on
    busy->setTextVisible(false);
    lblElapsed = new QLabel(this);
    lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
    cmdcancel = NamedButton(this, "cmdcancel", "&Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblElapsed, 1);
    buttons->addWidget(cmdcancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblSending);
    all->addWidget(busy);
    all->addLayout(buttons);
    setMinimumWidth(420);
    connect(cmdcancel, &QPushButton::clicked, this, &MailSendingWindow::reject);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MailSendingWindow::tick);
    timer->start(250);
    // Started before the first tick(), which reads it. It counts from the opening of the window,
    // so the short wait before that is not included.
    clock_.start();
    tick();
}

void MailSendingWindow::tick() {
    // Once cancelled, the timer must not write over "Cancelling ...". Otherwise whole seconds are
    // shown: 1900 ms with a limit of 60 reads "1 s of at most 60 s".
    if (cancel_.load()) return;
    const qint64 seconds = clock_.elapsed() / 1000;
    lblElapsed->setText(QStringLiteral("%1 s of at most %2 s").arg(seconds).arg(limitSeconds_));
}

void MailSendingWindow::finish() {
    finished_ = true;
    done(QDialog::Accepted);
}

// Cancel, Esc and the close box all arrive here. Before finish() has run, the base class is not
// called, so the dialog stays open and exec() does not return while the worker is busy.
void MailSendingWindow::reject() {
    if (finished_) {
        QDialog::reject();
        return;
    }
    // The send stops at its next look at the flag; the window waits for it, so
    // that nothing of it is left running.
    cancel_.store(true);
    cmdcancel->setEnabled(false);
    lblElapsed->setText(QStringLiteral("Cancelling ..."));
}

void SendShowingProgress(net::SmtpMail mail, const QString& to) {
    std::atomic<bool> cancel{false};
    // Points into this stack frame, which is valid because the join below comes before the return.
    mail.cancel = &cancel;
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    // An exception that left the thread function would end the program, so each one is caught and
    // carried over. `failure` is set before `done`, under the same lock.
    std::thread worker([&mail, &m, &ended, &done, &failure] {
        std::exception_ptr caught;
        try {
            net::sendSmtp(mail);
        } catch (...) {
            caught = std::current_exception();
        }
        std::lock_guard lock(m);
        failure = caught;
        done = true;
        ended.notify_all();
    });
    const auto isDone = [&] {
        std::lock_guard lock(m);
        return done;
    };
    {
        // A send that ends at once shows no window that would only flash.
        std::unique_lock lock(m);
        // The predicate covers a send that ended before the wait began, as well as spurious
        // wake-ups.
        ended.wait_for(lock, std::chrono::milliseconds(400), [&] { return done; });
    }
    if (!isDone()) {
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent) parent = QApplication::activeWindow();
        MailSendingWindow window(parent, to, mail.totalTimeoutSeconds, cancel);
        QTimer poll;
        // Widgets may be touched only in the GUI thread, so the worker does not call finish()
        // itself; this timer asks every 50 ms.
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            if (isDone()) window.finish();
        });
        poll.start(50);
        window.exec();
    }
    // Needed on every path, since destroying a thread that is still joinable ends the program.
    // After it, `failure` can be read without the lock.
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace messaging
