#include "FieldValidator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "Focus.h"

namespace ui {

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
    if (swallowClickOf_) swallowClickOf_->removeEventFilter(this);
}

bool FieldValidator::contains(const QWidget* w) const {
    return w && field_ && (w == field_ || field_->isAncestorOf(w));
}

void FieldValidator::onFocusChanged(QWidget* /*old*/, QWidget* now) {
    if (busy_ || !field_ || !now) return;
    if (contains(now)) {
        inside_ = true;
        lastInside_ = now;
        return;
    }
    if (!inside_ || now->window() != field_->window()) return;
    inside_ = false;
    if (!check_) return;
    const bool strict = causesValidation(now);
    busy_ = true;
    bool ok = true;
    try {
        ok = check_(strict);
    } catch (...) {
        busy_ = false;
        throw;
    }
    busy_ = false;
    if (ok || !strict || !field_) return;
    // The mouse press that moved the focus onto a button must not become a click.
    auto* button = qobject_cast<QAbstractButton*>(now);
    if (button && QApplication::mouseButtons() != Qt::NoButton) {
        if (swallowClickOf_) swallowClickOf_->removeEventFilter(this);
        swallowClickOf_ = button;
        button->installEventFilter(this);
    }
    // The check may have put the focus where it wants it in the field.
    QWidget* f = QApplication::focusWidget();
    if (contains(f)) {
        inside_ = true;
        lastInside_ = f;
        return;
    }
    QWidget* back = lastInside_ ? lastInside_.data() : field_.data();
    back->setFocus(Qt::OtherFocusReason);
}

bool FieldValidator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == swallowClickOf_ && event->type() == QEvent::MouseButtonRelease) {
        swallowClickOf_->setDown(false);
        swallowClickOf_->removeEventFilter(this);
        swallowClickOf_ = nullptr;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
