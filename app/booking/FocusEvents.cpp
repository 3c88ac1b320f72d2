#include "FocusEvents.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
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
    if (!screen_ || ui::FieldValidator::checking()) return;
    // Focus that moved to another window (a message, a dialog) is no leaving, and
    // coming back from one is no entering.
    if (!now || now->window() != screen_->window()) return;
    const bool fromHere = old && old->window() == screen_->window();
    QWidget* left = fromHere ? controlOf(old, lost_) : nullptr;
    QWidget* entered = fromHere ? controlOf(now, got_) : nullptr;
    if (left && left == controlOf(now, lost_)) left = nullptr;
    if (entered && entered == controlOf(old, got_)) entered = nullptr;
    if (!left && !entered) return;
    pending_.append(Change{left, entered});
    schedule();
}

void FocusEvents::schedule() {
    if (!filtering_) {
        filtering_ = true;
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, &FocusEvents::flush);
    }
}

bool FocusEvents::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // A click whose press left a field its check refused is the check's to
            // hold back: settled here first, the focus would be back before the check's
            // own look at the click, and the click would press its button after all.
            if (ui::FieldValidator::returning()) break;
            flush();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusEvents::flush() {
    if (flushing_) return;
    flushing_ = true;
    if (filtering_) {
        filtering_ = false;
        qApp->removeEventFilter(this);
    }
    // The check of the field being left comes first.
    ui::FieldValidator::settleAll();
    while (!pending_.isEmpty()) {
        const Change c = pending_.takeFirst();
        QWidget* focus = QApplication::focusWidget();
        // A refused check put the focus back: nothing was left or entered.
        if (c.left && focus && controlOf(focus, lost_) == c.left) continue;
        if (c.left) {
            const auto handler = lost_.value(c.left);
            handler();
        }
        if (c.entered && QApplication::focusWidget() &&
            controlOf(QApplication::focusWidget(), got_) == c.entered) {
            const auto handler = got_.value(c.entered);
            handler();
        }
    }
    flushing_ = false;
}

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
