#include "HoverColours.h"

#include <QEvent>
#include <QPushButton>

namespace core {

namespace {

QString BackgroundStyle(const QColor& c) {
    return QStringLiteral("background-color: rgb(%1, %2, %3);")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

}  // namespace

HoverColours::HoverColours(QWidget* screen, QList<QPushButton*> buttons, const QColor& lit)
    : QObject(screen), screen_(screen), buttons_(std::move(buttons)), lit_(BackgroundStyle(lit)) {
    screen->setMouseTracking(true);
    screen->installEventFilter(this);
    for (QPushButton* b : buttons_) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    Defaultcolor();
}

QString HoverColours::greyStyle() {
    return QStringLiteral("background-color: rgb(192, 192, 192);");
}

QString HoverColours::litStyle() {
    return QStringLiteral("background-color: rgb(249, 187, 119);");
}

void HoverColours::Defaultcolor() {
    for (QPushButton* b : buttons_) b->setStyleSheet(greyStyle());
}

bool HoverColours::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (auto* b = qobject_cast<QPushButton*>(watched); b && buttons_.contains(b)) {
        if (t == QEvent::FocusIn || t == QEvent::Enter || t == QEvent::MouseMove) {
            Defaultcolor();
            b->setStyleSheet(lit_);
        } else if (t == QEvent::FocusOut || (t == QEvent::Leave && !b->hasFocus())) {
            Defaultcolor();
        }
    } else if (watched == screen_ && t == QEvent::MouseMove) {
        bool focused = false;
        for (QPushButton* b : buttons_) focused = focused || b->hasFocus();
        if (!focused) Defaultcolor();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace core
