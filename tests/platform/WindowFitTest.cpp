// Windows larger than the screen, or placed past its edge, are brought inside it
// when they show, and rows of buttons wrap: the title bar and the buttons stay in
// sight on a small monitor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "platform/ui/FlowLayout.h"
#include "platform/ui/WindowFit.h"

namespace {

TEST(WindowFit, AWindowLargerThanTheScreenOrPastItsEdgeShowsWholeInsideIt) {
    ui::WindowFitter::install();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QSize size;
        QPoint at;  // where the program put it; (-1, -1) for nowhere in particular
    } cases[] = {
        {"taller and wider", room.size() + QSize(300, 200), {-1, -1}},
        {"past the top", QSize(200, 150), {room.left() + 10, room.top() - 120}},
        {"past the bottom right", QSize(200, 150), room.bottomRight() - QPoint(50, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget w(nullptr, Qt::Window);
        w.resize(c.size);
        if (c.at.x() != -1) w.move(c.at);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(room.contains(w.frameGeometry()))
            << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
            << w.frameGeometry().width() << "x" << w.frameGeometry().height();
        EXPECT_LE(w.width(), room.width());
        EXPECT_LE(w.height(), room.height());
    }
    // A window that fits is left as the program made it.
    QDialog small;
    small.resize(300, 200);
    small.show();
    QApplication::processEvents();
    EXPECT_EQ(small.size(), QSize(300, 200));
    ui::WindowFitter::uninstall();
}

}  // namespace

namespace {

// A row of buttons too wide for its window goes on in further rows: every button
// inside the window, none over another; where the window is wide, one row.
TEST(FlowLayout, ButtonsGoOnInFurtherRowsInsteadOfPastTheEdge) {
    for (int width : {1200, 420, 150}) {
        SCOPED_TRACE(width);
        QWidget w;
        auto* flow = new ui::FlowLayout(&w);
        QList<QPushButton*> buttons;
        for (const char* caption : {"Print Page", "Print All", "Dos Printing", "PDF", "Setting",
                                    "Show Printer", "Fonts", "Width", "Search", "Exit"}) {
            auto* b = new QPushButton(QString::fromLatin1(caption), &w);
            flow->addWidget(b);
            buttons << b;
        }
        w.resize(width, flow->heightForWidth(width));
        w.show();
        QApplication::processEvents();
        int rows = 0, lastTop = -1;
        for (QPushButton* b : buttons) {
            EXPECT_TRUE(w.rect().contains(b->geometry()) || b->width() > width)
                << b->text().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width());
            for (QPushButton* other : buttons) {
                if (other != b) {
                    EXPECT_FALSE(b->geometry().intersects(other->geometry()));
                }
            }
            if (b->y() != lastTop) ++rows, lastTop = b->y();
        }
        EXPECT_EQ(rows == 1, width == 1200) << rows;
    }
}

}  // namespace
