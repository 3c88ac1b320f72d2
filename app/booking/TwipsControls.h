#pragma once
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "platform/ui/Twips.h"

// Controls of the booking screens placed by their design positions in twips.
namespace booking {

template <class W>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return ui::placeInTwips<W>(parent, name, left, top, width, height);
}

// A caption; a width of 0 sizes it to its text.
inline QLabel* caption(QWidget* parent, const char* name, const QString& text, int left, int top,
                       int width = 0, int height = 300) {
    auto* l = place<QLabel>(parent, name, left, top, width ? width : 2400, height);
    l->setText(text);
    if (!width) l->adjustSize();
    return l;
}

inline QPushButton* button(QWidget* parent, const char* name, const QString& text, int left,
                           int top, int width, int height) {
    auto* b = place<QPushButton>(parent, name, left, top, width, height);
    b->setText(text);
    b->setAutoDefault(false);
    return b;
}

}  // namespace booking
