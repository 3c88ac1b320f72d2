#pragma once
#include <QPushButton>

namespace testlib::detail {

// A button of a screen, named as the screen's code names it, that Enter on
// another control never presses.
inline QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace testlib::detail
