#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace messaging {

// "Email Lab Report": the lab report window's PDF to the addresses it proposes,
// with the message as the plain text body. The caller sets the members before it
// shows the dialog; the fields take them when it opens. F2 sends, Esc closes, and
// the dialog stays open after a send so the user can correct and send again.
class frmEmailReport : public QDialog {
    Q_OBJECT
public:
    explicit frmEmailReport(QWidget* parent = nullptr);

    QString strTo, strCC, strmsg, strSubject, sStrFileName;

    // Sends what the fields hold; true when the message left.
    bool sendMessage();
    // Whether a message of this dialog left: the report was sent.
    bool sentOnce() const { return sentOnce_; }

protected:
    frmEmailReport(QWidget* parent, const QString& name, const QString& caption);
    void showEvent(QShowEvent* event) override;
    // The sender's call for this dialog.
    virtual bool send(const QString& to, const QString& cc, const QString& subject,
                      const QString& message);

    QLineEdit* txtTo;
    QLineEdit* txtCC;
    QLineEdit* txtSubject;
    QPlainTextEdit* txtMessage;
    QPushButton* cmdSend;
    QPushButton* cmdcancel;
    QPushButton* cmdMailSettings;

private:
    bool filled_ = false;
    bool sentOnce_ = false;
};

}  // namespace messaging
