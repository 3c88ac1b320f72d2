#pragma once
#include <QColor>
#include <QList>
#include <QObject>

class QPushButton;
class QWidget;

namespace reports {

// The action buttons of a report screen lit while they have the focus or the mouse
// (RGB 249, 187, 119), grey otherwise (RGB 192, 192, 192); the mouse over the
// screen itself greys them again. A screen may light its buttons in a colour of
// its own.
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
    QString litStyle_;
};

}  // namespace reports
