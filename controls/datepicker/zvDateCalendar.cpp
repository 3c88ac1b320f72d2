/*
 * Draws the drop-down month grid and turns presses and keys into calls on the owning picker,
 * keeping no date state of its own. Painting reads the shown month, the day grid and the marked
 * day back from the picker, so those must be up to date before a repaint. Geometry is written in
 * twips of the whole open square and converted to pixels at the edges, with the closed row's
 * height taken off because the window starts below that row. However the window comes to be
 * hidden, the hide event tells the picker.
 */
#include "zvDateCalendar.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "platform/base/DateTime.h"
#include "platform/ui/Twips.h"
#include "zvDate.h"

namespace {

// The calendar is laid out in twips of the open square that hangs from the
// picker's top-left; the pop-up shows that square below the closed row, so its
// own top lies the closed height down the square.
double squarePixels(double twips) {
    return twips * ui::kControlScale / ui::kTwipsPerPixel;
}
// Exact inverse of squarePixels, so a press maps back to the same twips the painting used.
double squareTwips(double pixels) {
    return pixels * ui::kTwipsPerPixel / ui::kControlScale;
}

const QColor kMarkColour(255, 255, 0);  // yellow

}  // namespace

// The picker is the Qt parent, so it deletes the calendar, yet the popup flag makes this a
// separate window placed in screen coordinates.
zvDateCalendar::zvDateCalendar(zvDate* owner) : QWidget(owner, Qt::Popup), owner_(owner) {
    setObjectName(QStringLiteral("calendar"));
    // The boxes keep the focus while the calendar is open.
    setFocusPolicy(Qt::NoFocus);
    // The height is the square less the closed row: 2500 - 285 = 2215 twips, converted to pixels.
    resize(ui::controlPixels(zvDate::kOpenSize),
           ui::controlPixels(zvDate::kOpenSize - zvDate::kClosedHeight));

    auto* leftYear = addButton("cmdLeftYear", 45, 360, 225, 195);
    leftYear->setText(QStringLiteral("<<"));
    connect(leftYear, &QToolButton::clicked, owner, &zvDate::showPreviousYear);
    auto* leftMonth = addButton("cmdLeftMonth", 255, 360, 225, 195);
    leftMonth->setArrowType(Qt::LeftArrow);
    connect(leftMonth, &QToolButton::clicked, owner, &zvDate::showPreviousMonth);
    auto* rightMonth = addButton("cmdRightMonth", 2010, 360, 225, 195);
    rightMonth->setArrowType(Qt::RightArrow);
    connect(rightMonth, &QToolButton::clicked, owner, &zvDate::showNextMonth);
    auto* rightYear = addButton("cmdRightYear", 2235, 360, 225, 195);
    rightYear->setText(QStringLiteral(">>"));
    connect(rightYear, &QToolButton::clicked, owner, &zvDate::showNextYear);
}

// Takes top in twips of the open square, so 360 lands 360 - 285 = 75 twips below the window's own
// top edge. The button refuses focus so that a click on it leaves the keyboard in the boxes.
QToolButton* zvDateCalendar::addButton(const char* name, int left, int top, int width, int height) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setGeometry(ui::controlPixels(left), ui::controlPixels(top - zvDate::kClosedHeight),
                   ui::controlPixels(width), ui::controlPixels(height));
    return b;
}

void zvDateCalendar::popUp() {
    const QRect control(owner_->mapToGlobal(QPoint(0, 0)), owner_->size());
    QScreen* screen = QGuiApplication::screenAt(control.center());
    // No screen contains the control's centre when its window is dragged partly off the desktop.
    if (!screen) screen = owner_->screen();
    const QRect room = screen->availableGeometry();
    QPoint at(control.left(), control.bottom() + 1);
    // QRect::bottom() is the last row inside, hence the + 1. With room for rows 0 to 1039, a
    // calendar 148 high and a control on rows 932 to 950, below would end at 951 + 148 = 1099,
    // past 1040, so it opens at 932 - 148 = 784.
    if (at.y() + height() > room.bottom() + 1 && control.top() - height() >= room.top())
        at.setY(control.top() - height());
    // Where neither side has room it covers the picker rather than leave the screen.
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - width())));
    // The outer max wins, so a calendar taller than the screen keeps its top edge visible and
    // loses the bottom.
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - height())));
    // The place of the calendar itself: a window system may frame even a pop-up.
    setGeometry(QRect(at, size()));
    show();
    raise();
}

void zvDateCalendar::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // An open pop-up grabs the mouse, so presses elsewhere in the application arrive here too,
    // with coordinates beyond its own rectangle.
    if (!rect().contains(p.toPoint())) {
        // A press outside closes the calendar and picks nothing. The control
        // clicked takes the keyboard, as a click gives it, so that what is typed
        // next goes there and not on into the date (not every window system hands
        // on a press that closed a pop-up); one on the drop button leaves it here.
        const QPoint global = event->globalPosition().toPoint();
        const QWidget* drop = owner_->cmdOpen_;
        const QRect button(drop->mapToGlobal(QPoint(0, 0)), drop->size());
        setAttribute(Qt::WA_NoMouseReplay, true);
        event->accept();
        // Hiding runs hideEvent at once, so the picker knows the calendar is closed before the
        // focus moves below.
        hide();
        if (button.contains(global)) return;
        QWidget* target = QApplication::widgetAt(global);
        // A press over another pop-up leaves the focus alone.
        if (!target || target->window()->windowType() == Qt::Popup) return;
        // Climbs from the widget hit to the nearest enabled ancestor that takes focus by click, as
        // a label or viewport may not take it itself. The window is the last one tried.
        for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
        return;
    }
    owner_->pressCalendarAt(squareTwips(p.x()), squareTwips(p.y()) + zvDate::kClosedHeight);
    event->accept();
}

void zvDateCalendar::keyPressEvent(QKeyEvent* event) {
    // Enter on the number pad carries the keypad modifier; dropping it lets that key match the
    // plain test below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        owner_->closeCalendar();
        owner_->focusInside();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::NoModifier) {
        owner_->takeBoxesDate();
        event->accept();
        return;
    }
    // Everything else goes to the boxes, including Escape or Enter held with Shift or Ctrl.
    owner_->typeIntoBoxes(event);
}

void zvDateCalendar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    owner_->calendarHidden();
}

void zvDateCalendar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Shifts the origin up by the closed row, so all drawing below can use coordinates of the open
    // square.
    p.translate(0, -squarePixels(zvDate::kClosedHeight));
    const double h = zvDate::kClosedHeight;
    // Takes two corners, not a corner and a size.
    auto rect = [](double x1, double y1, double x2, double y2) {
        return QRectF(squarePixels(x1), squarePixels(y1), squarePixels(x2 - x1),
                      squarePixels(y2 - y1));
    };
    auto point = [](double x, double y) { return QPointF(squarePixels(x), squarePixels(y)); };
    const QColor face = owner_->palette().color(QPalette::Button);
    p.fillRect(rect(0, h, 2470, 800), face);
    p.fillRect(rect(0, 800, 2500, 2500), Qt::white);
    // Painted after the white area, which reaches the bottom, so the footer strip must come later
    // to show.
    p.fillRect(rect(0, 2240, 2470, 2500), face);
    p.setPen(Qt::black);
    p.drawRect(rect(0, h, 2470, 2470));
    p.drawLine(point(15, 2485), point(2485, 2485));
    p.drawLine(point(2485, h + 15), point(2485, 2485));
    p.drawLine(point(0, 800), point(2485, 800));
    p.drawLine(point(0, 2240), point(2485, 2240));

    // The picker's font: a pop-up window does not inherit it.
    QFont f = owner_->font();
    f.setPixelSize(11);
    // The line height in twips, used to centre text in rows 240 high: a height of 180 leaves (240
    // - 180) / 2 = 30 above and below.
    const double textH = squareTwips(QFontMetricsF(f).height());
    QFont bold = f;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(rect(0, 350, 2500, 350 + textH), Qt::AlignHCenter | Qt::AlignTop,
               base::monthName(owner_->shownMonth()) + QLatin1Char(' ') +
                   QString::number(owner_->shownYear()));
    p.setFont(f);
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 1; i <= 7; ++i) {
        const double x = (i - 1) * 350 + 25;
        p.drawText(rect(x, 600, x + 350, 600 + textH), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromLatin1(days[i - 1]));
    }
    // Read at each paint, so the footer date changes only when the calendar is redrawn.
    const QDate today = QDate::currentDate();
    p.drawText(rect(0, 2240 + (240 - textH) / 2, 2500, 2240 + (240 + textH) / 2),
               Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("%1 %2 %3")
                   .arg(today.day())
                   .arg(base::monthName(today.month()))
                   .arg(today.year(), 4, 10, QLatin1Char('0')));

    const int markedDay = owner_->markedDay();
    for (int r = 1; r <= 6; ++r) {
        const double y = (r - 1) * 240 + 800 + (240 - textH) / 2;
        for (int c = 1; c <= 7; ++c) {
            const int day = owner_->calendarDay(r, c);
            // Must come before the mark test: empty cells hold -1, which is also the marked day
            // when there is none, and would otherwise be circled.
            if (day < 0) continue;
            if (day == markedDay) {
                p.setPen(Qt::NoPen);
                p.setBrush(kMarkColour);
                // The circle shares the number's centre: column 1 text spans 25 to 375, middle
                // 200, and row 1 spans 800 to 1040, middle 920. It is drawn first so the number
                // lies on top.
                p.drawEllipse(point((c - 1) * 350 + 200, (r - 1) * 240 + 920), squarePixels(120),
                              squarePixels(120));
                // Text is drawn with the pen, so without this the marked day and those after it
                // would vanish.
                p.setPen(Qt::black);
                p.setBrush(Qt::NoBrush);
            }
            const double x = (c - 1) * 350 + 25;
            p.drawText(rect(x, y, x + 350, y + textH), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(day));
        }
    }
}
