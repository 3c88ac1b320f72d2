#pragma once
#include <QObject>

class QWidget;

namespace ui {

// Keeps every window the program opens inside the screen it opens on: a window
// larger than the screen's free area (a preview drawn for a large monitor, on a
// small laboratory monitor) is made smaller, and one placed past an edge is moved
// back, so that its title bar and its buttons stay in sight. A window the user
// maximises, and menus and tips, are left alone.
class WindowFitter : public QObject {
public:
    // Watches the windows of the whole application from now on (once is enough).
    static void install();
    // Stops watching (a test that installed it).
    static void uninstall();
    // Fits one window now.
    static void fit(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace ui
