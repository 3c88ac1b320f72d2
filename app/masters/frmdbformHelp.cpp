#include "frmdbformHelp.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "Twips.h"

namespace masters {

frmdbformHelp::frmdbformHelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmdbformHelp"));
    setWindowTitle(QStringLiteral("Help"));
    resize(TwipsToPixels(9615), TwipsToPixels(6240));
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setGeometry(TwipsToPixels(360), TwipsToPixels(360), TwipsToPixels(8775),
                        TwipsToPixels(4935));
    command1_ = new QPushButton(QStringLiteral("Esc: E&xit"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(TwipsToPixels(3600), TwipsToPixels(5640), TwipsToPixels(1815),
                           TwipsToPixels(375));
    connect(command1_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmdbformHelp::showEvent(QShowEvent* e) {
    QString t = hlpstr;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text1_->setPlainText(t);
    QDialog::showEvent(e);
}

}  // namespace masters
