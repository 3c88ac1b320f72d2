#pragma once
#include <QWidget>

class QToolButton;
class zvDate;

// The month calendar of a date picker, a pop-up window of its own so that no host
// frame or small window clips it. It draws the picker's month and takes its
// presses; the picker keeps the date, the shown month and the focus, so a key
// typed while the calendar is open still lands in the picker's boxes.
class zvDateCalendar : public QWidget {
public:
    explicit zvDateCalendar(zvDate* owner);

    // Shows the calendar under the picker, above it when the screen has no room
    // below, and moved left when it would run off the screen's right edge: always
    // whole on the screen.
    void popUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QToolButton* addButton(const char* name, int left, int top, int width, int height);

    zvDate* owner_;
};
