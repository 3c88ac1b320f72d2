#include "frmDetailError.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

frmDetailError::frmDetailError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDetailError"));
    setWindowTitle(QStringLiteral("Error Details"));
    auto* lay = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("txtError"));
    text_->setReadOnly(true);
    lay->addWidget(text_);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    lay->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(480, 240);
}

void frmDetailError::showEvent(QShowEvent* event) {
    QString t = errmsg;
    if (!formname.isEmpty()) t = formname + QStringLiteral(": ") + t;
    text_->setPlainText(t);
    QDialog::showEvent(event);
}

void ShowErrorDetails(const QString& message, const QString& /*unused*/, QWidget* screen) {
    frmDetailError w(screen ? screen->window() : nullptr);
    w.errmsg = message;
    w.errform = nullptr;
    if (screen) {
        w.formname = screen->objectName();
        w.errform = screen;
    }
    w.exec();
}

}  // namespace core
