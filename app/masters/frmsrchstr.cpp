/*
 * Asks for one line of text: ask runs the window modally and returns what text gives once it is
 * closed, while eventFilter handles Esc and Enter before the box or button sees them.
 */
#include "frmsrchstr.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/Twips.h"

namespace masters {

frmsrchstr::frmsrchstr(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmsrchstr"));
    setWindowTitle(QStringLiteral("Please enter value to search"));
    setFixedSize(ui::twipsToPixels(4800), ui::twipsToPixels(1300));
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(ui::twipsToPixels(240), ui::twipsToPixels(240), ui::twipsToPixels(4320),
                        ui::twipsToPixels(375));
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setAutoDefault(false);
    ok->setGeometry(ui::twipsToPixels(1800), ui::twipsToPixels(720), ui::twipsToPixels(1215),
                    ui::twipsToPixels(375));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    text1_->installEventFilter(this);
    ok->installEventFilter(this);
}

QString frmsrchstr::text() const {
    // result() is Rejected until accept runs, so the text counts only after Ok. A caller cannot
    // tell Esc from Ok on an empty box: both give an empty string.
    return result() == QDialog::Accepted ? text1_->text() : QString();
}

QString frmsrchstr::ask(QWidget* parent) {
    frmsrchstr w(parent);
    w.exec();
    return w.text();
}

bool frmsrchstr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter in the box only moves the focus on, so typing a text and pressing Enter does not
        // yet close the window.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == text1_) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace masters
