#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

class QPlainTextEdit;

namespace core {

// The window that shows the details of a failure to the user: the message and the
// screen it happened on.
class frmDetailError : public QDialog {
    Q_OBJECT
public:
    explicit frmDetailError(QWidget* parent = nullptr);

    QString errmsg;
    QString formname;
    QPointer<QWidget> errform;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* text_;
};

// Shows the error details window modally for a message and, when given, the screen
// it came from. The second text is not used.
void ShowErrorDetails(const QString& message, const QString& unused, QWidget* screen);

}  // namespace core
