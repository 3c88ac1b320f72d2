#pragma once
// The controls the messaging screens are built of, each with the system's control
// name. A button is never an auto-default one: Enter in a dialog's box moves on
// rather than pressing whichever button the dialog would choose.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace messaging {

inline QLineEdit* NamedBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

inline QCheckBox* NamedCheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QLatin1String(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

inline QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace messaging
