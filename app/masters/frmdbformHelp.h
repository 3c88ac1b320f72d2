#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace masters {

// The help text of the master screens.
class frmdbformHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmdbformHelp(QWidget* parent = nullptr);
    QString hlpstr;
    QPlainTextEdit* text() const { return text1_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPlainTextEdit* text1_;
    QPushButton* command1_;
};

}  // namespace masters
