#include "FocusEvents.h"

#include <QApplication>
#include <QWidget>

#include "platform/ui/FieldValidator.h"

namespace booking {

FocusEvents::FocusEvents(QWidget* screen) : QObject(screen), screen_(screen) {
    connect(qApp, &QApplication::focusChanged, this, &FocusEvents::changed);
}

void FocusEvents::onGotFocus(QWidget* control, std::function<void()> handler) {
    got_.insert(control, std::move(handler));
}

void FocusEvents::onLostFocus(QWidget* control, std::function<void()> handler) {
    lost_.insert(control, std::move(handler));
}

QWidget* FocusEvents::controlOf(QWidget* w,
                                const QHash<QWidget*, std::function<void()>>& handlers) const {
    for (QWidget* p = w; p && p != screen_; p = p->parentWidget())
        if (handlers.contains(p)) return p;
    return nullptr;
}

void FocusEvents::changed(QWidget* old, QWidget* now) {
    if (!screen_) return;
    // A leave that a validation refused, and the focus it gives back, run neither.
    if (ui::FieldValidator::checking() || ui::FieldValidator::returning()) return;
    QWidget* current = QApplication::focusWidget();
    // Focus that moved to another window (a message, a dialog) is no leaving.
    if (now && now->window() != screen_->window()) return;
    QWidget* left = old && old->window() == screen_->window() ? controlOf(old, lost_) : nullptr;
    // Coming back from a message or a dialog is no entering either.
    QWidget* entered =
        now && old && old->window() == screen_->window() ? controlOf(now, got_) : nullptr;
    if (left && current && controlOf(current, lost_) == left) left = nullptr;
    if (entered && controlOf(current, got_) != entered) entered = nullptr;
    if (left == entered && left) return;
    if (left) {
        const auto handler = lost_.value(left);
        handler();
    }
    if (entered && QApplication::focusWidget() &&
        controlOf(QApplication::focusWidget(), got_) == entered) {
        const auto handler = got_.value(entered);
        handler();
    }
}

}  // namespace booking

#include <QMouseEvent>

namespace booking {

void ClickEvents::onClick(QWidget* control, std::function<void()> handler) {
    click_.insert(control, std::move(handler));
    control->installEventFilter(this);
}

void ClickEvents::onDoubleClick(QWidget* control, std::function<void()> handler) {
    doubleClick_.insert(control, std::move(handler));
    control->installEventFilter(this);
}

bool ClickEvents::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        const auto it = click_.constFind(watched);
        if (m->button() == Qt::LeftButton && it != click_.constEnd()) {
            const auto handler = it.value();
            handler();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        const auto it = doubleClick_.constFind(watched);
        if (it != doubleClick_.constEnd()) {
            const auto handler = it.value();
            handler();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace booking
