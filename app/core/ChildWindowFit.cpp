/*
 * Works from the inside out: the screen, then its child window, which is last moved up or left if
 * it overhangs.
 */
#include "ChildWindowFit.h"

#include <QMdiSubWindow>

namespace core {

void FitChildWindow(QWidget* screen, bool shrink) {
    const QSize before = screen->size();
    screen->adjustSize();
    // Each dimension keeps its larger value: 300x200 before and 250x260 asked give 300x260.
    if (!shrink) screen->resize(screen->size().expandedTo(before));
    auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    if (!sub) return;
    const QSize frame = sub->size();
    sub->adjustSize();
    if (!shrink) sub->resize(sub->size().expandedTo(frame));
    if (QWidget* area = sub->parentWidget()) {
        const int bottom = area->height() - sub->height();
        const int right = area->width() - sub->width();
        // A window taller than the area makes bottom negative; the 0 keeps its top edge in view.
        if (sub->y() > bottom) sub->move(sub->x(), qMax(0, bottom));
        if (sub->x() > right) sub->move(qMax(0, right), sub->y());
    }
}

}  // namespace core
