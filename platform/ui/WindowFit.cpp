/*
 * Shrinks and moves top-level windows so that they fit the free area of their screen. install()
 * puts one filter on the application, which sees the Show events of its widgets and passes windows
 * of the right kind to fit(); fit() can also be called directly. The size is settled before the
 * position, because the position is worked out from it.
 */
#include "WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

bool isFittedKind(const QWidget* w) {
    if (!w->isWindow()) return false;
    switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool:
            return true;
        default:
            return false;
    }
}

WindowFitter*& installedFitter() {
    static WindowFitter* fitter = nullptr;
    return fitter;
}

}  // namespace

void WindowFitter::install() {
    if (installedFitter()) return;
    installedFitter() = new WindowFitter(qApp);
    qApp->installEventFilter(installedFitter());
}

void WindowFitter::uninstall() {
    // Deleting a QObject also removes it as an event filter, and deleting null does nothing, so
    // this may be called without install().
    delete installedFitter();
    installedFitter() = nullptr;
}

void WindowFitter::fit(QWidget* w) {
    if (!w || !isFittedKind(w) || w->isMaximized() || w->isFullScreen()) return;
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // The frame the window manager puts round the window: known once it has been
    // shown, else the usual title bar and border.
    QMargins frame(w->geometry().left() - w->frameGeometry().left(),
                   w->geometry().top() - w->frameGeometry().top(),
                   w->frameGeometry().right() - w->geometry().right(),
                   w->frameGeometry().bottom() - w->geometry().bottom());
    if (frame.isNull()) {
        const int border = 4;
        frame = QMargins(border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border,
                         border, border);
    }
    const QSize most(room.width() - frame.left() - frame.right(),
                     room.height() - frame.top() - frame.bottom());
    if (most.width() <= 0 || most.height() <= 0) return;
    // The minimum size wins over the screen, so a window with a large minimum can stay bigger than
    // the room.
    if (w->width() > most.width() || w->height() > most.height())
        w->resize(w->size().boundedTo(most).expandedTo(w->minimumSize()));
    // Placed by the program (or shown before) past an edge: back inside, the title
    // bar first.
    if (w->testAttribute(Qt::WA_Moved) || w->isVisible()) {
        // pos() and move() are the frame's top left corner.
        QPoint at = w->pos();
        const int wide = frame.left() + w->width() + frame.right();
        const int high = frame.top() + w->height() + frame.bottom();
        // QRect::right() is the last pixel inside, hence the + 1: in a room from 0 to 1919, a
        // window 1000 wide with its frame at 1500 moves to 920. The max comes last so that a
        // window too wide keeps its left edge in view.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - wide)));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - high)));
        if (at != w->pos()) w->move(at);
    }
}

bool WindowFitter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (isFittedKind(w)) fit(w);
    }
    // False lets the event go on to the widget.
    return false;
}

}  // namespace ui
