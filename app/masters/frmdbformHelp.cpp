/*
 * Shows a help text in a read-only box until the user leaves with the button or Esc.
 */
#include "frmdbformHelp.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/Twips.h"

namespace masters {

frmdbformHelp::frmdbformHelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmdbformHelp"));
    setWindowTitle(QStringLiteral("Help"));
    resize(ui::twipsToPixels(9615), ui::twipsToPixels(6240));
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setGeometry(ui::twipsToPixels(360), ui::twipsToPixels(360), ui::twipsToPixels(8775),
                        ui::twipsToPixels(4935));
    command1_ = new QPushButton(QStringLiteral("Esc: E&xit"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(ui::twipsToPixels(3600), ui::twipsToPixels(5640),
                           ui::twipsToPixels(1815), ui::twipsToPixels(375));
    connect(command1_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmdbformHelp::showEvent(QShowEvent* e) {
    // hlpstr is read on each show, so a text set or changed between two shows appears on the next.
    // The replacement works on a copy and leaves hlpstr as the caller set it.
    QString t = hlpstr;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text1_->setPlainText(t);
    QDialog::showEvent(e);
}

}  // namespace masters
