#pragma once
#include <QPushButton>

namespace dbtools {

// A button with the system's control name and caption.
inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace dbtools
