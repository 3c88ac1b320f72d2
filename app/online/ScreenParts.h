#pragma once
// Controls of the online screens, each made with the system's control name.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace online {

inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

inline QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

inline QLineEdit* NamedBox(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The address stored by Upload Data's settings ("" when none).
QString StoredUploadAddress();

}  // namespace online
