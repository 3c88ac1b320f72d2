#include "FieldValidator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QTimer>
#include <QWidget>

#include "ErrorBarrier.h"
#include "Focus.h"

namespace ui {

namespace {

// Windows whose fields are being checked or given the focus back: a focus move
// there is the check's own, not the user leaving a field.
QList<QPointer<QWidget>>& checkingWindows() {
    static QList<QPointer<QWidget>> windows;
    return windows;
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

// Leaves whose checks wait, in the order the focus left their fields.
QList<QPointer<FieldValidator>>& waiting() {
    static QList<QPointer<FieldValidator>> list;
    return list;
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

// Runs the waiting checks before the next input reaches any window, and keeps the
// input that belonged to a refused leave from taking effect elsewhere.
class LeaveSettler : public QObject {
public:
    static LeaveSettler& instance() {
        static LeaveSettler* s = new LeaveSettler;
        return *s;
    }

    void update() {
        const bool want = !waiting().isEmpty() || swallowRelease;
        if (want == installed) return;
        installed = want;
        if (want)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

    void schedule() {
        update();
        if (timerSet) return;
        timerSet = true;
        QTimer::singleShot(0, this, [this] {
            timerSet = false;
            settle();
        });
    }

    // True when a refused check put the focus back into its field.
    bool settle() {
        bool movedBack = false;
        while (!waiting().isEmpty()) {
            QPointer<FieldValidator> v = waiting().takeFirst();
            if (!v) continue;
            if (v->runWaitingCheck()) {
                movedBack = true;
                refusedField = v->field();
                // The later moves started from a field the user never left.
                for (const QPointer<FieldValidator>& later : waiting())
                    if (later) later->waiting_ = false;
                waiting().clear();
            }
        }
        update();
        return movedBack;
    }

    bool swallowRelease = false;
    QPointer<QWidget> refusedField;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        auto* w = qobject_cast<QWidget*>(watched);
        if (type == QEvent::MouseButtonRelease && swallowRelease) {
            swallowRelease = false;
            update();
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setDown(false);
            return true;
        }
        if (!w || !isInput(type) || waiting().isEmpty()) return false;
        if (!settle()) return false;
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
    LeaveSettler() : QObject(qApp) {}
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

FieldValidator::~FieldValidator() {
    if (waiting_) waiting().removeAll(this);
}

bool FieldValidator::contains(const QWidget* w) const {
    return w && field_ && (w == field_ || field_->isAncestorOf(w));
}

bool FieldValidator::checking() {
    return !checkingWindows().isEmpty();
}

void FieldValidator::settleAll() {
    if (!waiting().isEmpty()) LeaveSettler::instance().settle();
}

void FieldValidator::onFocusChanged(QWidget* /*old*/, QWidget* now) {
    if (!field_ || !now) return;
    if (contains(now)) {
        inside_ = true;
        lastInside_ = now;
        if (waiting_) {
            // Back in the field before its check ran: nothing was left.
            waiting_ = false;
            waiting().removeAll(this);
        }
        return;
    }
    if (!inside_ || now->window() != field_->window()) return;
    inside_ = false;
    if (!check_ || isCheckingWindow(field_->window()) || waiting_) return;
    waitingStrict_ = causesValidation(now);
    waiting_ = true;
    waiting().append(this);
    LeaveSettler::instance().schedule();
}

bool FieldValidator::runWaitingCheck() {
    if (!waiting_) return false;
    waiting_ = false;
    if (!field_ || !check_) return false;
    if (contains(QApplication::focusWidget())) {
        inside_ = true;
        return false;
    }
    // A field that was hidden or disabled meanwhile was not left by the user.
    if (!field_->isVisible() || !field_->isEnabled()) return false;
    QPointer<QWidget> window = field_->window();
    bool ok = true;
    {
        CheckingWindow guard(window);
        try {
            ok = check_(waitingStrict_);
        } catch (const std::exception& e) {
            // Nothing accepted the value; the error is the user's to see.
            reportError(e, QStringLiteral("Checking a field"));
            ok = false;
        }
    }
    if (ok || !waitingStrict_ || !field_) return false;
    QWidget* f = QApplication::focusWidget();
    if (!contains(f)) {
        QWidget* back = lastInside_ && contains(lastInside_) && lastInside_->isVisible() &&
                                lastInside_->isEnabled()
                            ? lastInside_.data()
                            : field_.data();
        CheckingWindow guard(window);
        // A window the check opened may have left another one active.
        if (window && !window->isActiveWindow()) window->activateWindow();
        back->setFocus(Qt::OtherFocusReason);
        f = back;
    }
    inside_ = true;
    lastInside_ = f;
    // The press that moved the focus onto a button must not become a click.
    if (QApplication::mouseButtons() != Qt::NoButton) {
        LeaveSettler::instance().swallowRelease = true;
        LeaveSettler::instance().update();
    }
    return true;
}

}  // namespace ui
