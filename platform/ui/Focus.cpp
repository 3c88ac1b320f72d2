/*
 * Moves the focus between controls and decides how they treat Enter, from what a control says in a
 * dynamic property first and from its class second. These functions keep no state of their own:
 * the answers live on the widgets, and parents are searched up to the window, so a composite
 * control can speak for the boxes inside it. The one object with state is the event filter that
 * selects a box's text when the focus arrives.
 */
#include "Focus.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

bool canTakeTabFocus(QWidget* w, QWidget* window) {
    // The masked comparison also admits StrongFocus and WheelFocus, which contain the TabFocus
    // bit.
    return w->window() == window && !w->focusProxy() && w->isVisible() && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The filter is a child of the box it watches, so it is deleted with the box and box_ needs no
// null check.
class SelectOnEntry : public QObject {
public:
    explicit SelectOnEntry(QLineEdit* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            typedSinceFocus_ = true;
        } else if (event->type() == QEvent::FocusIn) {
            typedSinceFocus_ = false;
            box_->selectAll();
            // A click places the caret after the focus came.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, box_, [this] {
                    // By the time this runs the focus may have moved on, or a first key may be in
                    // the box; selecting then would let the next key wipe it.
                    if (box_->hasFocus() && !typedSinceFocus_) box_->selectAll();
                });
        }
        return false;
    }

private:
    QLineEdit* box_;
    bool typedSinceFocus_ = false;
};

}  // namespace

void selectTextOnEntry(QLineEdit* box) {
    if (box) new SelectOnEntry(box);
}

bool focusNextField(QWidget* from, bool forward) {
    if (!from) return false;
    // A composite control's focus may rest on the control itself while the chain runs
    // through its proxy.
    while (from->focusProxy()) from = from->focusProxy();
    QWidget* window = from->window();
    QWidget* w = from;
    // The composite control is taken to be the box's direct parent.
    QWidget* done =
        from->property(kLeavesControlProperty).toBool() ? from->parentWidget() : nullptr;
    // The chain is a ring; walking it once at most finds every candidate.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Back at the start: no other widget could take the focus.
        if (!w || w == from) return false;
        if (done && done->isAncestorOf(w)) continue;
        if (canTakeTabFocus(w, window)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool isMultiLineTextBox(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

bool isStandardTextBox(const QWidget* w) {
    if (!qobject_cast<const QLineEdit*>(w)) return false;
    // The walk starts at the parent, so a property on the box itself does not count; on a parent
    // even a false value marks a composite.
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return false;
        if (p->property(kEnterAsTabProperty).isValid()) return false;
    }
    return true;
}

bool takesEnterAsTab(QWidget* focus) {
    if (!focus) return false;
    // The outermost control that says how it takes Enter decides.
    QVariant said;
    for (QWidget* p = focus; p && !p->isWindow(); p = p->parentWidget()) {
        const QVariant v = p->property(kEnterAsTabProperty);
        // Each hit overwrites the one below it, so a panel saying false beats a box in it saying
        // true.
        if (v.isValid()) said = v;
    }
    if (said.isValid()) return said.toBool();
    if (isMultiLineTextBox(focus)) return false;
    for (QWidget* p = focus; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return true;
    if (qobject_cast<QLineEdit*>(focus)) return true;
    if (qobject_cast<QRadioButton*>(focus)) return true;
    // List boxes only: tables and trees are no QListView.
    if (qobject_cast<QListView*>(focus)) return true;
    return false;
}

void setCausesValidation(QWidget* w, bool causes) {
    if (w) w->setProperty(kCausesValidationProperty, causes);
}

bool causesValidation(const QWidget* w) {
    if (!w) return true;
    const QVariant v = w->property(kCausesValidationProperty);
    // A control that says nothing causes validation.
    return !v.isValid() || v.toBool();
}

QWidget* focusWidgetIn(const QWidget* screen) {
    QWidget* f = QApplication::focusWidget();
    if (!f || !screen) return nullptr;
    return (f == screen || screen->isAncestorOf(f)) ? f : nullptr;
}

}  // namespace ui
