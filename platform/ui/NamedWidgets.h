#pragma once
// The controls screens are built of, each given the system's control name, by
// which the screen's code and its tests find it.
#include <QLineEdit>

namespace ui {

template <class W>
W* Named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

inline QLineEdit* NamedLineEdit(QWidget* parent, const char* name) {
    return Named(new QLineEdit(parent), name);
}

}  // namespace ui
