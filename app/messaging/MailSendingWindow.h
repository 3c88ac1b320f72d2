#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <atomic>

#include "platform/net/Smtp.h"

class QLabel;
class QPushButton;

namespace messaging {

// "Sending Mail": shown while a mail is on its way, so the program is seen to be at
// work, with the seconds gone and a Cancel button. Cancel, Esc and the close box ask
// the send to stop; the window closes once it has stopped.
class MailSendingWindow : public QDialog {
    Q_OBJECT
public:
    MailSendingWindow(QWidget* parent, const QString& to, int limitSeconds,
                      std::atomic<bool>& cancel);
    // The send has ended: the window closes.
    void finish();
    void reject() override;

private:
    void tick();
    QLabel* lblSending;
    QLabel* lblElapsed;
    QPushButton* cmdcancel;
    std::atomic<bool>& cancel_;
    QElapsedTimer clock_;
    int limitSeconds_;
    bool finished_ = false;
};

// Sends the message from a thread of its own, which touches nothing but the message,
// while this thread keeps the program alive: a send that takes longer than a moment
// shows "Sending Mail" until it ends. `to` is what the window says it is sent to.
// Raises the send's SmtpFailure (reason Cancelled when the user stopped it).
void SendShowingProgress(net::SmtpMail mail, const QString& to);

}  // namespace messaging
