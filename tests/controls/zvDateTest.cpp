// The date picker on a small host form, typed into and picked from as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/datepicker/zvDate.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "support/ScriptedPrompter.h"

namespace {

struct Host {
    QWidget w;
    zvDate* date;
    QLineEdit* next;
    QPushButton* cancel;
    explicit Host(const QString& pattern = "dd/MM/yyyy") {
        zvDate::setShortDatePattern(pattern);
        w.resize(400, 300);
        date = new zvDate(&w);
        date->setObjectName("dtpFrom");
        date->move(10, 10);
        next = new QLineEdit(&w);
        next->setObjectName("Text1");
        next->move(10, 250);
        cancel = new QPushButton("Cancel", &w);
        cancel->setObjectName("cmdCancel");
        cancel->move(200, 250);
        ui::setCausesValidation(cancel, false);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        date->setValue(base::DateTime::fromParts(2024, 3, 15));
    }
    ~Host() { zvDate::setShortDatePattern("dd/MM/yyyy"); }
    QLineEdit* focused() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    void type(const QString& keys) {
        for (QChar c : keys) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void startTyping() {
        date->box(1)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void leave() {
        next->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    QString boxes() {
        return date->box(1)->text() + "|" + date->box(2)->text() + "|" + date->box(3)->text();
    }
};

TEST(zvDate, TypedDigitsFillTheBoxesAndValueIsCurrentBeforeLeaving) {
    Host h;
    h.startTyping();
    h.type("05062024");
    EXPECT_EQ(h.boxes(), "05|06|2024");
    EXPECT_EQ(h.focused(), h.date->dayBox()) << "after the year the focus goes back to the day";
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 6, 5)) << "read while still inside";
    h.leave();
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 6, 5));
}

// A box clicked into holds the cursor, not a selection: the digits typed there
// still give the date (the booking screen's back-dated bookings).
TEST(zvDate, DigitsTypedIntoAClickedBoxReplaceItsValue) {
    Host h;
    QTest::mouseClick(h.date->dayBox(), Qt::LeftButton, {}, QPoint(4, 4));
    QApplication::processEvents();
    QTest::mouseClick(h.date->dayBox(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(h.focused(), h.date->dayBox());
    h.date->dayBox()->deselect();
    h.type("01122026");
    EXPECT_EQ(h.boxes(), "01|12|2026");
    // The month clicked into alone.
    QTest::mouseClick(h.date->monthBox(), Qt::LeftButton);
    h.date->monthBox()->deselect();
    h.type("3");
    h.leave();
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2026, 3, 1));
}

// A year typed before 1900 (a digit lost: 026 becomes 0260) is refused as a date
// that does not exist, and the date stays as it was; a date the host showed stays.
TEST(zvDate, AYearTypedBefore1900IsRefused) {
    testsupport::ScriptedPrompter prompts;
    Host h;
    prompts.expectMessage("The date 02/12/0260 does not exist. Please enter a valid date.");
    h.startTyping();
    h.type("0212026");
    QTest::keyClick(h.focused(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(h.focused(), h.date->dayBox());
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 3, 15));
    EXPECT_TRUE(prompts.messages().contains(
        "The date 02/12/0260 does not exist. Please enter a valid date."));
    Host shown;
    shown.date->setValue(base::DateTime::fromParts(1899, 12, 30));
    shown.startTyping();
    shown.leave();
    EXPECT_EQ(shown.date->value(), base::DateTime::fromParts(1899, 12, 30));
}

// Digits typed faster than the screen redraws still land in order: the focus
// moving on to a box selects its text again only while nothing was typed there
// yet (the next digit would replace the one typed).
TEST(zvDate, QuickTypingLosesNoDigit) {
    Host h;
    h.date->monthBox()->setFocus(Qt::TabFocusReason);
    // The first digit before the box's deferred selection has run, the second after.
    QTest::keyClick(h.date->monthBox(), '0');
    QApplication::processEvents();
    QTest::keyClick(h.date->monthBox(), '3');
    QApplication::processEvents();
    EXPECT_EQ(h.date->monthBox()->text(), "03");
    EXPECT_EQ(h.focused(), h.date->yearBox());
    h.leave();
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 3, 15));
}

TEST(zvDate, SeparatorsMoveOnAndBackspaceTakesBackADigit) {
    Host h;
    h.startTyping();
    h.type("7/");
    EXPECT_EQ(h.focused(), h.date->monthBox());
    h.type("12");
    QTest::keyClick(h.focused(), Qt::Key_Backspace);
    EXPECT_EQ(h.date->yearBox()->text(), "") << "the year box was selected whole";
    QTest::keyClick(h.date->yearBox(), Qt::Key_Left);
    EXPECT_EQ(h.focused(), h.date->monthBox());
    h.type("1");
    QTest::keyClick(h.focused(), Qt::Key_Backspace);
    h.type("9");
    QTest::keyClick(h.focused(), Qt::Key_Right);
    h.type("x24");
    h.leave();
    EXPECT_EQ(h.boxes(), "07|09|2024");
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 9, 7));
}

TEST(zvDate, ADayThatDoesNotExistIsReportedNotMovedIntoTheNextMonth) {
    Host h;
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("The date 31/04/2024 does not exist. Please enter a valid date.");
    h.startTyping();
    h.type("31042024");
    QTest::keyClick(h.focused(), Qt::Key_Tab);  // day -> month
    QTest::keyClick(h.focused(), Qt::Key_Tab);  // month -> year
    QTest::keyClick(h.focused(), Qt::Key_Tab);  // out of the control
    QApplication::processEvents();
    EXPECT_EQ(h.focused(), h.date->dayBox()) << "the focus stays to mend the day";
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 3, 15));
    EXPECT_EQ(h.boxes(), "31|04|2024");
    EXPECT_FALSE(prompts.pending());
    // Cancel takes the focus without a check; the boxes return to the last good date.
    QTest::mouseClick(h.cancel, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), h.cancel);
    EXPECT_EQ(h.boxes(), "15|03|2024");
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 3, 15));
}

// "31/02/2026" typed as people write it: the "/" after a full box does not skip
// the month, and the day February lacks is reported, not changed in silence.
TEST(zvDate, ADateTypedWithItsSlashesFillsEachBoxAndAnImpossibleDayIsReported) {
    Host h;
    testsupport::ScriptedPrompter prompts;
    h.startTyping();
    h.type("05/06/2024");
    EXPECT_EQ(h.boxes(), "05|06|2024");
    h.leave();
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 6, 5));
    h.startTyping();
    h.type("7/9/2025");
    h.leave();
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2025, 9, 7));
    prompts.expectMessage("The date 31/02/2026 does not exist. Please enter a valid date.");
    h.startTyping();
    h.type("31/02/2026");
    EXPECT_EQ(h.boxes(), "31|02|2026");
    QTest::keyClick(h.focused(), Qt::Key_Tab);
    QTest::keyClick(h.focused(), Qt::Key_Tab);
    QTest::keyClick(h.focused(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(prompts.messages().last(),
              "The date 31/02/2026 does not exist. Please enter a valid date.");
    EXPECT_EQ(h.focused(), h.date->dayBox());
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2025, 9, 7));
}

// A day or a month out of range is no date: refused with the message of a date
// that does not exist by every way of leaving the control, never made the nearest
// day; the focus stays in the day box and Value keeps the last good date.
TEST(zvDate, ADayOrMonthOutOfRangeIsRefusedByEveryWayOfLeaving) {
    struct Case {
        const char* typed;  // into the boxes from the day on
        const char* shown;
    };
    const Case cases[] = {{"32012026", "32/01/2026"}, {"15132026", "15/13/2026"},
                          {"00052026", "00/05/2026"}, {"10002026", "10/00/2026"},
                          {"31022026", "31/02/2026"}, {"29022025", "29/02/2025"},
                          {"31112026", "31/11/2026"}, {"99992026", "99/99/2026"}};
    enum class Way { Tab, Enter, Click, Confirm };
    for (const Case& c : cases)
        for (const Way way : {Way::Tab, Way::Enter, Way::Click, Way::Confirm}) {
            SCOPED_TRACE(std::string(c.typed) + " way " + std::to_string(int(way)));
            testsupport::ScriptedPrompter prompts;
            Host h;
            ui::FocusKeyLayer::install(&h.w)->setEnterAsTab(true);
            const QString message =
                QString("The date %1 does not exist. Please enter a valid date.")
                    .arg(QLatin1String(c.shown));
            prompts.expectMessage(message);
            h.startTyping();
            h.type(c.typed);
            ASSERT_EQ(h.focused(), h.date->dayBox());
            switch (way) {
                case Way::Tab:
                    for (int i = 0; i < 3; ++i) QTest::keyClick(h.focused(), Qt::Key_Tab);
                    break;
                case Way::Enter:
                    // The whole year typed: Enter leaves the control.
                    QTest::keyClick(h.focused(), Qt::Key_Return);
                    break;
                case Way::Click:
                    QTest::mouseClick(h.next, Qt::LeftButton);
                    break;
                case Way::Confirm:
                    EXPECT_FALSE(h.date->confirmTyped());
                    break;
            }
            QApplication::processEvents();
            EXPECT_FALSE(prompts.pending());
            EXPECT_EQ(prompts.messages(), QStringList{message});
            EXPECT_EQ(h.focused(), h.date->dayBox()) << "the focus stays to mend the date";
            EXPECT_EQ(h.boxes(), QString(c.shown).replace('/', '|')) << "the date as typed";
            EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 3, 15));
        }
}

// A box left empty is no date either; a good date passes confirmTyped and is Value.
TEST(zvDate, AnEmptyDayIsRefusedAndAGoodDateConfirmed) {
    testsupport::ScriptedPrompter prompts;
    Host h;
    prompts.expectMessage("The date /03/2024 does not exist. Please enter a valid date.");
    h.startTyping();
    QTest::keyClick(h.focused(), Qt::Key_Backspace);
    h.leave();
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(h.focused(), h.date->dayBox());
    h.type("29022028");
    EXPECT_TRUE(h.date->confirmTyped());
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2028, 2, 29));
    EXPECT_EQ(h.boxes(), "29|02|2028");
    EXPECT_TRUE(zvDate::confirmTypedIn(&h.w));
}

TEST(zvDate, AShortYearIsCompletedWhenItsBoxIsLeft) {
    struct Case {
        const char* typed;
        const char* left;
    };
    const Case cases[] = {
        {"", "2000"}, {"5", "2005"}, {"49", "2049"}, {"50", "1950"}, {"199", "1990"}};
    for (const auto& c : cases) {
        Host h;
        h.date->setValue(base::DateTime::fromParts(2024, 1, 10));
        QLineEdit* b = h.date->yearBox();
        b->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        h.type(c.typed);
        h.leave();
        EXPECT_EQ(b->text(), c.left) << c.typed;
        EXPECT_EQ(h.date->value().year(), QString(c.left).toInt()) << c.typed;
    }
}

TEST(zvDate, OrderFollowsTheShortDatePattern) {
    struct Case {
        const char* pattern;
        bool monthFirst;
    };
    for (const Case& c : {Case{"M/d/yyyy", true}, Case{"dd.MM.yyyy", false},
                          Case{"yyyy-MM-dd", false}, Case{"", false}}) {
        Host h(c.pattern);
        EXPECT_EQ(h.date->monthFirst(), c.monthFirst) << c.pattern;
        EXPECT_EQ(h.date->box(1)->text(), c.monthFirst ? "03" : "15") << c.pattern;
        EXPECT_EQ(h.date->box(1)->property("Index").toInt(), 1);
    }
    Host us("M/d/yyyy");
    us.startTyping();
    us.type("1225");
    us.type("24");
    us.leave();
    EXPECT_EQ(us.date->value(), base::DateTime::fromParts(2024, 12, 25));
}

TEST(zvDate, TimePartLastsUntilTheFocusLeaves) {
    Host h;
    const auto withTime = base::DateTime::fromParts(2024, 2, 29, 14, 30);
    h.date->setValue(withTime);
    EXPECT_EQ(h.date->value(), withTime);
    h.startTyping();
    EXPECT_EQ(h.date->value(), withTime);
    h.leave();
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 2, 29));
}

TEST(zvDate, CalendarLaysOutTheMonthAndPicksADay) {
    Host h;
    h.date->setValue(base::DateTime::fromParts(2015, 2, 10));
    QTest::mouseClick(h.date->findChild<QToolButton*>("cmdOpen"), Qt::LeftButton);
    ASSERT_TRUE(h.date->droppedDown());
    EXPECT_TRUE(h.date->calendar()->isVisible());
    EXPECT_GT(h.date->calendar()->height(), 150);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(h.date->calendarDay(1, c), -1) << "February 2015 begins on a Sunday";
    EXPECT_EQ(h.date->calendarDay(2, 1), 1);
    EXPECT_EQ(h.date->calendarDay(5, 7), 28);
    // Margins pick nothing.
    h.date->pressCalendarAt(2480, 1000);
    h.date->pressCalendarAt(10, 1000);
    EXPECT_TRUE(h.date->droppedDown());
    // Row 3 (y 1280 .. 1520), column 4 (x 1075 .. 1425): Wednesday the 11th; clicked as
    // pixels of the control's layout (10 of its twips to a pixel) on the calendar,
    // which shows the square below the closed row (285 twips).
    QTest::mouseClick(h.date->calendar(), Qt::LeftButton, {}, QPoint(1200 / 10, (1400 - 285) / 10));
    EXPECT_FALSE(h.date->droppedDown());
    EXPECT_FALSE(h.date->calendar()->isVisible());
    EXPECT_EQ(h.boxes(), "11|02|2015");
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2015, 2, 11));
    EXPECT_EQ(h.date->height(), h.date->findChild<QLabel*>("lblBorder")->height());
}

TEST(zvDate, MonthButtonsMoveOnlyTheShownMonth) {
    Host h;
    h.date->setValue(base::DateTime::fromParts(2024, 12, 31));
    h.date->dropDown();
    QTest::mouseClick(h.date->findChild<QToolButton*>("cmdRightMonth"), Qt::LeftButton);
    EXPECT_EQ(h.date->shownMonth(), 1);
    EXPECT_EQ(h.date->shownYear(), 2025);
    QTest::mouseClick(h.date->findChild<QToolButton*>("cmdLeftYear"), Qt::LeftButton);
    EXPECT_EQ(h.date->shownYear(), 2024);
    EXPECT_EQ(h.boxes(), "31|12|2024");
    h.date->dropDown();
    EXPECT_FALSE(h.date->droppedDown());
    h.date->dropDown();
    EXPECT_EQ(h.date->shownMonth(), 1) << "opens again on the month last shown";
    h.date->pressCalendarAt(1200, 2300);  // the today line
    EXPECT_EQ(h.date->value(), base::DateTime::today());
    h.date->dropDown();
    h.date->setEnabled(false);
    EXPECT_FALSE(h.date->droppedDown());
}

QRect onScreen(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A picker in the bottom-right corner of a small window, the window at either end
// of the screen: the calendar is a window of its own, whole on the screen and
// clear of the picker, and it hands over what the keys and the mouse pick to the
// boxes, the focus staying with the control (or going where a click outside went).
TEST(zvDate, TheCalendarPopsUpWholeOnTheScreenFromACornerOfASmallWindow) {
    enum class Place { TopLeft, BottomRight };
    for (Place place : {Place::TopLeft, Place::BottomRight}) {
        SCOPED_TRACE(place == Place::TopLeft ? "window at the screen's top-left"
                                             : "window at the screen's bottom-right");
        zvDate::setShortDatePattern("dd/MM/yyyy");
        QWidget w;
        w.resize(300, 70);
        auto* date = new zvDate(&w);
        date->move(w.width() - date->width() - 4, w.height() - date->height() - 4);
        // Beside the picker: clear of the calendar above it or below it.
        auto* other = new QLineEdit(&w);
        other->setGeometry(4, date->y(), 80, date->height());
        w.show();
        const QRect room = w.screen()->availableGeometry();
        if (place == Place::TopLeft)
            w.move(room.topLeft());
        else
            w.move(room.right() + 1 - w.frameGeometry().width(),
                   room.bottom() + 1 - w.frameGeometry().height());
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
        other->setFocus(Qt::TabFocusReason);
        date->setValue(base::DateTime::fromParts(2024, 3, 15));
        auto* drop = date->findChild<QToolButton*>("cmdOpen");
        QWidget* calendar = date->calendar();
        const auto boxes = [date] {
            return date->box(1)->text() + "|" + date->box(2)->text() + "|" + date->box(3)->text();
        };

        QTest::mouseClick(drop, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(date->droppedDown());
        const QRect picker = onScreen(date);
        const QRect shown = onScreen(calendar);
        EXPECT_TRUE(calendar->isWindow());
        EXPECT_EQ(calendar->windowType(), Qt::Popup);
        EXPECT_TRUE(room.contains(shown)) << shown.x() << "," << shown.y();
        EXPECT_FALSE(w.geometry().contains(shown));
        EXPECT_FALSE(shown.intersects(picker));
        if (place == Place::TopLeft) {
            EXPECT_EQ(shown.topLeft(), picker.bottomLeft() + QPoint(0, 1)) << "under the control";
        } else {
            EXPECT_EQ(shown.bottom(), picker.top() - 1) << "above: no room below";
            EXPECT_LT(shown.left(), picker.left()) << "moved left: no room to the right";
        }
        EXPECT_EQ(QApplication::focusWidget(), date->box(1)) << "opening brings the focus in";

        // Keys reach the boxes as the window system delivers them, to the window
        // that has the focus, while the calendar is open.
        const auto typeIntoWindow = [&w](const char* keys) {
            for (const char* k = keys; *k; ++k) QTest::keyClick(w.windowHandle(), *k);
        };
        typeIntoWindow("05062024");
        EXPECT_EQ(boxes(), "05|06|2024");
        EXPECT_TRUE(date->droppedDown());
        QTest::keyClick(w.windowHandle(), Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), date->box(3));
        typeIntoWindow("25");
        QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(date->droppedDown());
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), date->box(3));
        EXPECT_EQ(boxes(), "05|06|25");
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(date->value(), base::DateTime::fromParts(2025, 6, 5));

        // A click on a day of the calendar's own window.
        QTest::mouseClick(drop, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(date->droppedDown());
        EXPECT_EQ(date->shownMonth(), 6);
        QPoint day18;
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 7; ++c)
                if (date->calendarDay(r, c) == 18)
                    day18 = QPoint((25 + 350 * (c - 1) + 175) / 10,
                                   (800 + 240 * (r - 1) + 120 - 285) / 10);
        QTest::mouseClick(calendar->windowHandle(), Qt::LeftButton, {}, day18);
        EXPECT_FALSE(date->droppedDown());
        EXPECT_EQ(boxes(), "18|06|2025");
        EXPECT_EQ(QApplication::focusWidget(), date->box(1));
        EXPECT_EQ(date->value(), base::DateTime::fromParts(2025, 6, 18));

        // A click outside closes the calendar and picks nothing. One on the drop
        // button leaves the focus with the control and does not open the calendar
        // again; one on another control takes the keyboard there, after digits
        // typed into the boxes: what is typed next goes into that control.
        const auto inWindow = [&w](QWidget* x) { return x->mapTo(&w, x->rect().center()); };
        for (QWidget* target : {static_cast<QWidget*>(drop), static_cast<QWidget*>(other)}) {
            QTest::mouseClick(drop, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_TRUE(date->droppedDown());
            typeIntoWindow("19");
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, inWindow(target));
            QApplication::processEvents();
            EXPECT_FALSE(date->droppedDown());
            EXPECT_FALSE(calendar->isVisible());
            if (target == drop)
                EXPECT_TRUE(date->isAncestorOf(QApplication::focusWidget()));
            else
                EXPECT_EQ(QApplication::focusWidget(), other);
        }
        other->clear();
        typeIntoWindow("42");
        EXPECT_EQ(other->text(), "42");
        EXPECT_EQ(boxes(), "19|06|2025");
        EXPECT_EQ(date->value(), base::DateTime::fromParts(2025, 6, 19));
    }
}

// Enter on the open calendar takes the date typed into the boxes and closes it,
// the focus staying in the control, on a screen that takes Enter as Tab as well;
// a date that does not exist is reported, as on leaving, and the date is kept.
TEST(zvDate, EnterOnTheOpenCalendarTakesTheTypedDate) {
    for (bool enterAsTab : {false, true}) {
        SCOPED_TRACE(enterAsTab ? "Enter as Tab" : "plain Enter");
        Host h;
        if (enterAsTab) ui::FocusKeyLayer::install(&h.w)->setEnterAsTab(true);
        testsupport::ScriptedPrompter prompts;
        const auto typeIntoWindow = [&h](const char* keys) {
            for (const char* k = keys; *k; ++k) QTest::keyClick(h.w.windowHandle(), *k);
        };
        h.startTyping();
        h.date->dropDown();
        ASSERT_TRUE(h.date->droppedDown());
        typeIntoWindow("0706");
        QTest::keyClick(h.w.windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(h.date->droppedDown());
        EXPECT_FALSE(h.date->calendar()->isVisible());
        EXPECT_EQ(h.focused(), h.date->box(3));
        EXPECT_EQ(h.boxes(), "07|06|2024");
        EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 6, 7));

        prompts.expectMessage("The date 31/02/2024 does not exist. Please enter a valid date.");
        h.startTyping();
        h.date->dropDown();
        typeIntoWindow("3102");
        QTest::keyClick(h.w.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(prompts.pending());
        EXPECT_FALSE(h.date->droppedDown());
        EXPECT_EQ(h.focused(), h.date->dayBox()) << "the focus stays to mend the day";
        EXPECT_EQ(h.boxes(), "31|02|2024");
        EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 6, 7));
    }
}

TEST(zvDate, TakesEnterAsTabAndKeepsItsClosedHeight) {
    Host h;
    EXPECT_TRUE(ui::takesEnterAsTab(h.date->dayBox()));
    h.date->resize(200, 60);
    EXPECT_EQ(h.date->height(), h.date->findChild<QLabel*>("lblBorder")->height());
    EXPECT_LT(h.date->height(), 40);
    EXPECT_EQ(h.date->findChild<QLabel*>("lblBorder")->width(), 200);
}

TEST(zvDate, ALayoutKeepsTheClosedHeightAndPutsTheNextControlBelowIt) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->setSpacing(0);
    auto* date = new zvDate(&page);
    auto* show = new QPushButton("Show", &page);
    column->addWidget(date);
    column->addWidget(show);
    column->addStretch();
    page.resize(300, 10);
    page.show();
    QApplication::processEvents();
    const int closed = date->findChild<QLabel*>("lblBorder")->height();
    EXPECT_EQ(date->height(), closed);
    EXPECT_GE(show->y(), date->y() + closed);
}

// A box shows its text whole when moving the caret from the first digit to the
// last does not scroll it (the caret itself is drawn only in the focused box).
bool showsWholeText(QLineEdit* b) {
    b->setCursorPosition(0);
    const QImage first = b->grab().toImage();
    b->setCursorPosition(int(b->text().size()));
    return b->grab().toImage() == first;
}

QRect inWindow(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// A screen's row of captions, two pickers and a button, its window made as small
// as its layout lets it: each date shows whole, clear of its neighbours.
TEST(zvDate, ASqueezingLayoutShowsEveryBoxWholeAtTheControlsFont) {
    enum class WideFont { None, BeforeShowing, AfterShowing };
    struct Case {
        const char* name;
        const char* pattern;
        WideFont wide;
    };
    const Case cases[] = {
        {"drawn font", "dd/MM/yyyy", WideFont::None},
        {"month first", "MM/dd/yyyy", WideFont::None},
        {"wide font before showing", "dd/MM/yyyy", WideFont::BeforeShowing},
        {"wide font after showing", "MM/dd/yyyy", WideFont::AfterShowing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zvDate::setShortDatePattern(c.pattern);
        QWidget page;
        auto* row = new QHBoxLayout(&page);
        row->setSpacing(0);
        row->addWidget(new QLabel("From", &page));
        auto* from = new zvDate(&page);
        from->setValue(base::DateTime::fromParts(2024, 12, 28));
        row->addWidget(from);
        row->addWidget(new QLabel("To", &page));
        auto* to = new zvDate(&page);
        to->setValue(base::DateTime::fromParts(2008, 8, 8));
        row->addWidget(to);
        auto* show = new QPushButton("Show", &page);
        row->addWidget(show);
        QFont wide = page.font();
        wide.setLetterSpacing(QFont::AbsoluteSpacing, 5);
        if (c.wide == WideFont::BeforeShowing) page.setFont(wide);
        page.show();
        QApplication::processEvents();
        if (c.wide == WideFont::AfterShowing) {
            page.setFont(wide);
            QApplication::processEvents();
        }
        page.resize(1, 1);
        show->setFocus();
        QApplication::processEvents();

        const QList<QWidget*> order{from, row->itemAt(2)->widget(), to, show};
        for (int i = 1; i < order.size(); ++i)
            EXPECT_LE(inWindow(order[i - 1]).right(), inWindow(order[i]).left()) << i;
        for (zvDate* d : {from, to}) {
            EXPECT_EQ(d->height(), d->findChild<QLabel*>("lblBorder")->height());
            const QRect open = inWindow(d->findChild<QToolButton*>("cmdOpen"));
            QRect last;
            for (QWidget* piece :
                 {static_cast<QWidget*>(d->box(1)), d->findChild<QWidget*>("lblSlash1"),
                  static_cast<QWidget*>(d->box(2)), d->findChild<QWidget*>("lblSlash2"),
                  static_cast<QWidget*>(d->box(3))}) {
                const QRect r = inWindow(piece);
                EXPECT_TRUE(inWindow(d).contains(r)) << piece->objectName().toStdString();
                EXPECT_LT(r.right(), open.left()) << piece->objectName().toStdString();
                EXPECT_GT(r.right(), last.right()) << piece->objectName().toStdString();
                last = r;
            }
            EXPECT_TRUE(inWindow(d).contains(open));
            for (int pos = 1; pos <= 3; ++pos)
                EXPECT_TRUE(showsWholeText(d->box(pos))) << d->box(pos)->text().toStdString();
        }
    }
    zvDate::setShortDatePattern("dd/MM/yyyy");
}

}  // namespace

namespace {

TEST(zvDate, EnterMovesThroughTheBoxesOnAScreenThatTakesEnterAsTab) {
    Host h;
    ui::FocusKeyLayer::install(&h.w)->setEnterAsTab(true);
    h.startTyping();
    h.type("9");
    QTest::keyClick(h.focused(), Qt::Key_Return);
    EXPECT_EQ(h.focused(), h.date->box(2));
    QTest::keyClick(h.focused(), Qt::Key_Return);
    QTest::keyClick(h.focused(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), h.next);
    EXPECT_EQ(h.boxes(), "09|03|2024");
    EXPECT_EQ(h.date->value(), base::DateTime::fromParts(2024, 3, 9));
    // A date typed whole, the focus back on its day: Enter goes on to the next
    // control, so that the next date typed lands there and leaves this one whole.
    h.startTyping();
    h.type("05062024");
    ASSERT_EQ(h.focused(), h.date->dayBox());
    QTest::keyClick(h.focused(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), h.next);
    EXPECT_EQ(h.boxes(), "05|06|2024");
}

}  // namespace

namespace {

// On a screen of the main window, a Tab out of the last box with the calendar open
// goes on to the screen's next control, as it does with the calendar closed.
TEST(zvDate, TabOutOfTheControlWithTheCalendarOpenGoesOnToTheNextControl) {
    QMdiArea area;
    auto* page = new QWidget;
    auto* first = new QLineEdit(page);
    first->setGeometry(5, 5, 100, 22);
    auto* date = new zvDate(page);
    date->move(5, 40);
    area.addSubWindow(page)->show();
    area.resize(600, 400);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "calendar open" : "calendar closed");
        date->box(3)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (open) date->dropDown();
        QApplication::processEvents();
        EXPECT_EQ(date->droppedDown(), open);
        QTest::keyClick(area.windowHandle(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), first);
        EXPECT_FALSE(date->droppedDown());
        EXPECT_FALSE(date->calendar()->isVisible());
    }
}

}  // namespace
