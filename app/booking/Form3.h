#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace booking {

// The re-entry dialog of a lab or receipt number that another booking took: it
// shows the caller's message and the old number and takes a new number only when
// it is not in use and does not sort below the old one. Closing it by its frame
// hands back nothing, so the caller stops instead of going on with an unchecked
// number.
class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    // Set by the caller before showing: the message (read back: the number typed),
    // which number is asked ("Lab No" or "Reciept No") and the number in use.
    QString lblmain;
    QString lbllbl;
    QString lblold;

    QLabel* lbldprcno;
    QLabel* lblno;
    QLineEdit* txtrctno;
    QLabel* lbloldno;
    QPushButton* cmdok;
    QFrame* frmseries;
    QLabel* lblseries;
    QPushButton* cmdseriesok;

    // The checks of OK; True when the typed number was taken.
    bool takeNumber();
    bool accepted() const { return accepted_; }

    // Shows a new dialog modally: the number typed, or nothing when it was closed.
    static std::optional<QString> ask(const QString& message, const QString& label,
                                      const QString& oldNumber, QWidget* parent = nullptr);

    static QString seriesRuleText();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool accepted_ = false;
};

}  // namespace booking
