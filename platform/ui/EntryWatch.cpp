/*
 * Takes snapshots of a screen's control values as a flat list of strings and compares them later
 * to find unsaved typing. take() stores the first list, changed() builds a fresh one through the
 * same now(), and mayCloseWithoutSaving() asks the user only when the two differ.
 */
#include "EntryWatch.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

#include "Prompter.h"

namespace ui {

QStringList EntryWatch::valuesOf(const QWidget* screen) {
    QStringList values;
    if (!screen) return values;
    // Children come in creation order, which a screen keeps from one reading to the
    // next: each value is compared with the one at the same place.
    for (const QWidget* w : screen->findChildren<QWidget*>()) {
        if (const auto* e = qobject_cast<const QLineEdit*>(w))
            values << e->text();
        else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w))
            values << p->toPlainText();
        else if (const auto* t = qobject_cast<const QTextEdit*>(w))
            values << t->toHtml();
        else if (const auto* c = qobject_cast<const QComboBox*>(w))
            values << c->currentText();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            values << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
            values << s->text();
        else if (const auto* g = qobject_cast<const QTableWidget*>(w)) {
            // The size goes in ahead of the cells because a 2x3 and a 3x2 grid, both empty, would
            // otherwise give the same six empty strings.
            values << QString::number(g->rowCount()) + QLatin1Char('x') +
                          QString::number(g->columnCount());
            // A cell without an item counts as empty text, so a cell that merely gains an empty
            // item is no change.
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (const QTableWidgetItem* item = g->item(r, c))
                        values << item->text();
                    else
                        values << QString();
        }
    }
    return values;
}

QStringList EntryWatch::now() const {
    QStringList values = valuesOf(screen_);
    if (kept_) values << kept_();
    return values;
}

void EntryWatch::take(QWidget* screen, std::function<QStringList()> kept) {
    screen_ = screen;
    kept_ = std::move(kept);
    // Must come last: now() reads the screen_ and kept_ set just above.
    taken_ = now();
}

bool EntryWatch::changed() const {
    // screen_ is also null once the screen is deleted; kept_ is then not called.
    return screen_ && now() != taken_;
}

bool mayCloseWithoutSaving(const EntryWatch& watch, const QString& question) {
    if (!watch.changed()) return true;
    // The second button, No, is the default, so a hasty Enter keeps the screen open.
    return msgBox(question, YesNo + Question + DefaultButton2) == Yes;
}

}  // namespace ui
