#pragma once
#include <QColor>
#include <QList>
#include <QObject>

class QPushButton;
class QWidget;

namespace core {

// The action buttons of a screen lit while they have the focus or the mouse
// (RGB 249, 187, 119 unless the screen gives its own), grey otherwise (RGB 192,
// 192, 192); the mouse over the screen itself greys them again.
class HoverColours : public QObject {
public:
    HoverColours(QWidget* screen, QList<QPushButton*> buttons,
                 const QColor& lit = QColor(249, 187, 119));

    // Every button grey.
    void Defaultcolor();
    static QString greyStyle();
    static QString litStyle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* screen_;
    QList<QPushButton*> buttons_;
    QString lit_;
};

}  // namespace core
