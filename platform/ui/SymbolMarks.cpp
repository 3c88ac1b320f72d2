/*
 * Draws symbol-font cells with Unicode marks by changing the style option the delegate paints
 * from, not the item itself. installSymbolMarks() sets the delegate for the grid, and lookAlike()
 * swaps the characters; cells in other fonts are painted as usual.
 */
#include "SymbolMarks.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace ui {

namespace {

QString lookAlike(const QString& family, const QString& text) {
    QString out;
    // Any family but Wingdings is treated as Webdings here, since the delegate lets no other
    // through. An "a" becomes a tick in Webdings but stays "a" in Wingdings.
    const bool wingdings = family.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
    for (QChar c : text) {
        if (wingdings && c == QChar(0xFE))
            out += QChar(0x2611);
        else if (wingdings && c == QLatin1Char('q'))
            out += QChar(0x2610);
        else if (wingdings && c == QChar(0xFC))
            out += QChar(0x2713);
        else if (!wingdings && c == QLatin1Char('a'))
            out += QChar(0x2713);
        else
            out += c;
    }
    return out;
}

class SymbolMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString family = option->font.family();
        if (family.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) != 0 &&
            family.compare(QLatin1String("Webdings"), Qt::CaseInsensitive) != 0)
            return;
        option->text = lookAlike(family, option->text);
        QFont f(QStringLiteral("DejaVu Sans"));
        // A font sized in pixels reports a point size of -1, so 10 points is used instead.
        f.setPointSizeF(option->font.pointSizeF() > 0 ? option->font.pointSizeF() : 10);
        option->font = f;
    }
};

}  // namespace

void installSymbolMarks(QTableWidget* grid) {
    // The view does not take ownership of its delegate; the grid deletes it as its parent.
    grid->setItemDelegate(new SymbolMarkDelegate(grid));
}

}  // namespace ui
