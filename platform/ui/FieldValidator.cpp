#include "FieldValidator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

#include "ErrorBarrier.h"
#include "Focus.h"
#include "FocusKeyLayer.h"

namespace ui {

namespace {

// Windows whose fields are being checked or given the focus back: a focus move
// there is the check's own, not the user leaving a field.
QList<QPointer<QWidget>>& checkingWindows() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// A screen: a widget with the key layer, a child window of the frame, or the
// widget a child window holds.
bool isScreen(const QWidget* w) {
    return FocusKeyLayer::of(w) || qobject_cast<const QMdiSubWindow*>(w) ||
           qobject_cast<const QMdiSubWindow*>(w->parentWidget());
}

// Whether the field went out of sight with its screen: the screen closed or
// hidden, or its child window hidden (as the frame maximises it) or closing. A
// field hidden itself, or with a part of its screen (a page), is not.
bool outOfSightWithItsScreen(const QWidget* field) {
    for (const QWidget* w = field->parentWidget(); w; w = w->parentWidget()) {
        if (w->isHidden() && isScreen(w)) return true;
        if (w->isWindow()) break;
    }
    return false;
}

bool isCheckingWindow(const QWidget* window) {
    for (const QPointer<QWidget>& w : checkingWindows())
        if (w == window) return true;
    return false;
}

struct CheckingWindow {
    explicit CheckingWindow(QWidget* window) { checkingWindows().append(window); }
    ~CheckingWindow() { checkingWindows().removeLast(); }
};

// Where a refusing check wants the focus back in its field.
QPointer<QWidget>& focusBackTo() {
    static QPointer<QWidget> to;
    return to;
}

bool isInput(QEvent::Type t) {
    switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Gives the focus back to a field whose leave was refused, once the focus change
// is over, and keeps the input that came with the refused leave from taking effect
// elsewhere.
class FocusReturn : public QObject {
public:
    static FocusReturn& instance() {
        static FocusReturn* s = new FocusReturn;
        return *s;
    }

    void request(FieldValidator* v) {
        pending = v;
        update();
        if (timerSet) return;
        timerSet = true;
        QTimer::singleShot(0, this, [this] {
            timerSet = false;
            settle();
        });
    }

    void update() {
        const bool want = pending || swallowRelease;
        if (want == installed) return;
        installed = want;
        if (want)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

    // True when the focus went back into the refused field (it may be there already).
    bool settle() {
        QPointer<FieldValidator> v = pending;
        pending = nullptr;
        bool moved = false;
        if (v) {
            refusedField = v->field();
            moved = v->giveFocusBack();
        }
        update();
        return moved;
    }

    QPointer<FieldValidator> pending;
    QPointer<QWidget> refusedField;
    bool swallowRelease = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !isInput(type)) return false;
        if (swallowRelease && !pending) {
            if (type == QEvent::MouseButtonRelease) {
                swallowRelease = false;
                update();
                if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setDown(false);
                return true;
            }
            // A new press: the release of the refused one went elsewhere (to a
            // message box the check showed), so this press's release is a click.
            if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
                swallowRelease = false;
                update();
            }
        }
        if (!pending) return false;
        settle();
        QWidget* focus = QApplication::focusWidget();
        const bool inField = refusedField && (w == refusedField || refusedField->isAncestorOf(w));
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A click back into the field goes on; a click elsewhere was the
                // leave that the check refused.
                if (inField) return false;
                swallowRelease = true;
                update();
                return true;
            case QEvent::MouseButtonRelease:
                swallowRelease = false;
                update();
                if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setDown(false);
                return !inField;
            case QEvent::KeyPress:
                if (!focus || w == focus) return false;
                // The key was typed after the refused Tab: it belongs where the
                // focus stayed.
                {
                    auto* k = static_cast<QKeyEvent*>(event);
                    QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(),
                                   k->isAutoRepeat(), ushort(k->count()));
                    QApplication::sendEvent(focus, &copy);
                }
                return true;
            case QEvent::KeyRelease:
                return focus && w != focus;
            default:
                return false;
        }
    }

private:
    FocusReturn() : QObject(qApp) {}
    bool installed = false;
    bool timerSet = false;
};

FieldValidator::FieldValidator(QWidget* field, Check check)
    : QObject(field), field_(field), check_(std::move(check)) {
    connect(qApp, &QApplication::focusChanged, this, &FieldValidator::onFocusChanged);
    QWidget* f = QApplication::focusWidget();
    if (contains(f)) {
        inside_ = true;
        lastInside_ = f;
    }
}

FieldValidator::~FieldValidator() = default;

bool FieldValidator::contains(const QWidget* w) const {
    return w && field_ && (w == field_ || field_->isAncestorOf(w));
}

bool FieldValidator::checking() {
    return !checkingWindows().isEmpty();
}

bool FieldValidator::returning() {
    return FocusReturn::instance().pending != nullptr;
}

void FieldValidator::settleAll() {
    if (FocusReturn::instance().pending) FocusReturn::instance().settle();
}

void FieldValidator::returnFocusTo(QWidget* control) {
    focusBackTo() = control;
}

void FieldValidator::onFocusChanged(QWidget* /*old*/, QWidget* now) {
    if (!field_ || !now) return;
    // A change that another one overtook while it was announced (a check or a
    // window moved the focus on) is stale: the newer one was announced already.
    if (now != QApplication::focusWidget()) return;
    FocusReturn& back = FocusReturn::instance();
    if (contains(now)) {
        inside_ = true;
        lastInside_ = now;
        if (back.pending == this) back.pending = nullptr;  // back already
        return;
    }
    // Moves before the focus is given back belong to the refused leave.
    if (back.pending == this) return;
    if (!inside_ || now->window() != field_->window()) return;
    inside_ = false;
    // A field that went out of sight with its screen (the screen closing, Esc or
    // Exit, or its child window hidden while the frame maximises it) was not left
    // by the user: nothing to check. A message of a check would open while the
    // window closes, and the close would go on under it.
    if (outOfSightWithItsScreen(field_)) return;
    if (!check_ || isCheckingWindow(field_->window())) return;
    const bool strict = causesValidation(now);
    bool ok = true;
    // The check may close the screen, and its window may be deleted while a
    // message of the check is open: the check is held here, and what follows
    // looks whether the field is still there.
    QPointer<FieldValidator> alive(this);
    const Check check = check_;
    focusBackTo() = nullptr;
    {
        CheckingWindow guard(field_->window());
        try {
            ok = check(strict);
        } catch (const std::exception& e) {
            // Nothing accepted the value; the error is the user's to see.
            reportError(e, QStringLiteral("Checking a field"));
            ok = false;
        }
    }
    const QPointer<QWidget> backTo = focusBackTo();
    focusBackTo() = nullptr;
    if (!alive || ok || !strict || !field_) return;
    if (backTo && contains(backTo)) lastInside_ = backTo;
    if (outOfSightWithItsScreen(field_)) return;
    if (QWidget* f = QApplication::focusWidget(); contains(f)) {
        // The check put the focus where it wants it in the field.
        inside_ = true;
        lastInside_ = f;
        return;
    }
    // The press that moved the focus onto a button must not become a click.
    if (QApplication::mouseButtons() != Qt::NoButton) back.swallowRelease = true;
    back.request(this);
}

bool FieldValidator::giveFocusBack() {
    if (!field_) return false;
    QWidget* f = QApplication::focusWidget();
    if (contains(f)) {
        inside_ = true;
        lastInside_ = f;
        return false;
    }
    if (!field_->isVisible() || !field_->isEnabled()) return false;
    QWidget* to =
        lastInside_ && contains(lastInside_) && lastInside_->isVisible() && lastInside_->isEnabled()
            ? lastInside_.data()
            : field_.data();
    QPointer<QWidget> window = field_->window();
    {
        CheckingWindow guard(window);
        // A window the check opened may have left another one active.
        if (window && !window->isActiveWindow()) window->activateWindow();
        to->setFocus(Qt::OtherFocusReason);
    }
    inside_ = true;
    lastInside_ = to;
    return true;
}

}  // namespace ui
