#pragma once
#include <QFrame>
#include <QLabel>

namespace accounts {

// The payment screens' captions and the sunken labels that show a worked-out
// figure, placed in pixels as their screens are drawn.
inline QLabel* PaymentCaption(QWidget* parent, const QString& text, int x, int y, int w = 100) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 24);
    return l;
}

inline QLabel* PaymentShown(QWidget* parent, const char* name, int x, int y, int w) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 24);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

}  // namespace accounts
