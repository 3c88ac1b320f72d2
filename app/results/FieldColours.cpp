/*
 * Colours go into the widget's own palette and, for an editable combo box, into its inner line
 * edit too, which draws the text. The getters read from that same part, so they return what the
 * setters stored.
 */
#include "FieldColours.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace results {

namespace {
// The part of a control that shows its text: an editable combo's line edit.
QWidget* textPart(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) return c->lineEdit();
    return w;
}
}  // namespace

void SetTextColour(QWidget* w, const QColor& colour) {
    // Outside editable combos both entries are the same widget, set twice to the same effect.
    for (QWidget* part : {w, textPart(w)}) {
        QPalette p = part->palette();
        // Widget kinds draw text with different roles, so all three are set and callers need not
        // know the kind.
        p.setColor(QPalette::WindowText, colour);
        p.setColor(QPalette::Text, colour);
        p.setColor(QPalette::ButtonText, colour);
        part->setPalette(p);
    }
}

QColor TextColour(const QWidget* w) {
    const QWidget* part = textPart(const_cast<QWidget*>(w));
    return qobject_cast<const QLineEdit*>(part) ? part->palette().color(QPalette::Text)
                                                : part->palette().color(QPalette::WindowText);
}

void SetBackColour(QWidget* w, const QColor& colour) {
    for (QWidget* part : {w, textPart(w)}) {
        QPalette p = part->palette();
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::Button, colour);
        p.setColor(QPalette::Window, colour);
        part->setPalette(p);
        // A label leaves its background unpainted unless auto fill is on.
        part->setAutoFillBackground(true);
    }
}

QColor BackColour(const QWidget* w) {
    const QWidget* part = textPart(const_cast<QWidget*>(w));
    return qobject_cast<const QLineEdit*>(part) ? part->palette().color(QPalette::Base)
                                                : part->palette().color(QPalette::Button);
}

}  // namespace results
