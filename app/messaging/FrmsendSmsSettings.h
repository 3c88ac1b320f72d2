#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace messaging {

// "SMS Settings": the provider text of SMS_Setting. OK stores it trimmed (one row,
// replaced in one transaction) and leaves it as typed in strProvider; the close
// box stores nothing and leaves strProvider empty.
class FrmsendSmsSettings : public QDialog {
    Q_OBJECT
public:
    explicit FrmsendSmsSettings(QWidget* parent = nullptr);
    QString strProvider;
    bool save();

private:
    QLineEdit* txtProvider;
    QPushButton* cmdok;
};

// The preview of one composed SMS text; its caption is empty.
class frmsmsPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmsmsPreview(const QString& text, QWidget* parent = nullptr);

private:
    QTextEdit* txtProvider;
    QPushButton* Command1;
};

}  // namespace messaging
