#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace messaging {

// "E-Mail": a finished tabular report, whose path the caller puts into "Attach
// File", to the typed addresses. It closes once the message left; after a
// failure it stays open with what was typed.
class Frmmail : public QDialog {
    Q_OBJECT
public:
    explicit Frmmail(QWidget* parent = nullptr);

    QLineEdit* txtattachFile;

    // Sends what the fields hold; true (and closed) when the message left.
    bool sendMessage();

private:
    QLineEdit* txtTo;
    QLineEdit* txtCC;
    QLineEdit* Txtbccc;
    QLineEdit* txtSubject;
    QPlainTextEdit* txtmsg;
    QPushButton* cmdSend;
    QPushButton* cmdcancel;
    QPushButton* Cmdsettings;
};

}  // namespace messaging
