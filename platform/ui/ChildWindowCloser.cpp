#include "ChildWindowCloser.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace ui {

namespace {

class ChildWindowCloser : public QObject {
public:
    ChildWindowCloser(QWidget* screen, QMdiSubWindow* sub)
        : QObject(sub), screen_(screen), sub_(sub) {
        screen->installEventFilter(this);
        connect(screen, &QObject::destroyed, this, [this] { closeLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The screen may still refuse to close: look once the close is over.
        if (watched == screen_ && event->type() == QEvent::Close) closeLater();
        return false;
    }

private:
    // From the event loop that ran when the close began, or one outside it: a
    // window opened meanwhile runs a loop of its own, and the close that started
    // outside it is still under way.
    void closeLater() { closeAtLevel(QThread::currentThread()->loopLevel(), 0); }
    void closeAtLevel(int level, int delayMs) {
        QTimer::singleShot(delayMs, sub_, [this, sub = sub_, screen = screen_, level] {
            if (!sub || (screen && !screen->isHidden())) return;
            if (QThread::currentThread()->loopLevel() > level) {
                closeAtLevel(level, 50);
                return;
            }
            sub->close();
        });
    }

    QPointer<QWidget> screen_;
    QPointer<QMdiSubWindow> sub_;
};

}  // namespace

void CloseChildWindowWithScreen(QWidget* screen, QMdiSubWindow* sub) {
    if (screen && sub) new ChildWindowCloser(screen, sub);
}

}  // namespace ui
