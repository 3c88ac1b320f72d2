#pragma once
#include <QString>
#include <QWidget>
#include <array>

#include "platform/base/DateTime.h"

class QLabel;
class QLineEdit;
class QToolButton;
class zvDateCalendar;

// One date typed as day, month and year boxes (in the order of the short-date
// pattern: month first when it begins with M, else day first; the year is always
// last), with a month calendar that drops down in a pop-up window of its own, over
// whatever frame or window edge holds the control.
//
// Value is the date the boxes show: read while the focus is still in the control
// it already gives what was typed or picked. When the focus leaves, the boxes are
// checked; a date that does not exist (31 April, a day 32 or 0, a month 13 or 0)
// is reported and the focus stays in the control, unless it leaves for a control
// that causes no validation (a Cancel button), in which case the boxes return to
// the last good date.
class zvDate : public QWidget {
    Q_OBJECT
public:
    enum DateFormatType { DMYFormat = 0, MDYFormat = 1 };

    explicit zvDate(QWidget* parent = nullptr);

    // Both the width that shows the whole date (the boxes, slashes and drop
    // button, wider than drawn when the control's font needs it) and the closed
    // height: a layout neither cuts the date nor lays the next control over it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What the boxes spell while they are edited, else the date last set or accepted:
    // boxes that spell no date (31/02, 32/01, month 13) give the last good date.
    base::DateTime value() const;
    // Keeps the time part until the date is next rebuilt from the boxes.
    void setValue(const base::DateTime& value);

    // For a host about to act on Value while the focus may still be inside (a save
    // by its key): the typed boxes checked as leaving the control checks them. A date
    // that does not exist is reported as there, the focus put in the day box, and
    // the answer is false; Value then still gives the last good date.
    bool confirmTyped();
    // confirmTyped on every date control the screen shows enabled, up to the first
    // refused.
    static bool confirmTypedIn(const QWidget* screen);

    bool droppedDown() const { return droppedDown_; }
    // Opens the calendar, or closes it when open. Opening brings the focus into the
    // control, as a click on the drop button does.
    void dropDown();
    void closeUp();
    // The calendar's pop-up window (hidden while closed).
    QWidget* calendar() const;

    // The short-date pattern that decides the order of the boxes for every date
    // control; by default the system's. Controls made afterwards, and those that
    // call applyDateOrder, follow it.
    static void setShortDatePattern(const QString& pattern);
    static QString shortDatePattern();
    void applyDateOrder();
    bool monthFirst() const { return monthFirst_; }

    // The boxes by position from the left (1 to 3), and by meaning.
    QLineEdit* box(int position) const;
    QLineEdit* dayBox() const { return box(dayPos_); }
    QLineEdit* monthBox() const { return box(monthPos_); }
    QLineEdit* yearBox() const { return box(3); }

    // The month the calendar shows.
    int shownMonth() const { return shownMonth_; }
    int shownYear() const { return shownYear_; }
    // The day in a calendar cell (row 1-6, column 1-7 Sunday to Saturday), -1 for none.
    int calendarDay(int row, int column) const { return grid_[size_t(row)][size_t(column)]; }
    // A press on the open calendar at a point in twips of its square: the square
    // hangs from the control's top-left, and the pop-up shows all of it below the
    // closed row (kClosedHeight twips).
    void pressCalendarAt(double xTwips, double yTwips);
    void showPreviousMonth();
    void showNextMonth();
    void showPreviousYear();
    void showNextYear();

    // The year a typed year text stands for: "" 2000, "5" 2005, "49" 2049, "50"
    // 1950, "199" 1990.
    static QString expandYear(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class zvDateCalendar;
    // The control's own layout, in twips: the closed height and the side of the
    // calendar's square.
    static constexpr int kClosedHeight = 285;
    static constexpr int kOpenSize = 2500;

    void showDate(int day, int month, int year);
    int positionOf(const QObject* box) const;
    void focusBox(int position);
    void typeCharacter(QLineEdit* box, QChar c);
    void normaliseBox(QLineEdit* box);
    // The date the boxes spell after the checks of leaving each box; none when that
    // day does not exist in that month.
    std::optional<base::DateTime> dateFromBoxes() const;
    bool leaveControl(bool strict);
    // The message of boxes that spell no date, with what they hold.
    void reportNoDate();
    void fillCalendar();
    void openCalendar();
    void closeCalendar();
    // The calendar was hidden, by the control or by a press outside it.
    void calendarHidden();
    // The day the calendar marks: the boxes' day when it shows their month and
    // year, else -1.
    int markedDay() const;
    // Puts the focus in the first box unless it is in the control already.
    void focusInside();
    // Enter on the open calendar: closes it and takes the date the boxes show, the
    // focus staying in the control; a date that does not exist is reported as on
    // leaving the control.
    void takeBoxesDate();
    // A key pressed while the calendar is open, given to the box that has the focus.
    void typeIntoBoxes(QKeyEvent* event);
    void moveShown(int months);
    QSize closedSize() const;
    // Places the boxes and slashes at their drawn places, widened where the font
    // needs it, and sets the width the whole date takes.
    void placeRow();

    QLabel* border_;
    std::array<QLineEdit*, 4> boxes_{};  // 1 to 3 by position
    // The closed row's boxes and slashes, left to right.
    std::array<QWidget*, 5> row_{};
    int wholeWidth_ = 0;
    QToolButton* cmdOpen_;
    zvDateCalendar* calendar_;
    base::DateTime value_;
    int shownDay_ = 1, shownMonth_ = 1, shownYear_ = 2000;
    int dayPos_ = 1, monthPos_ = 2;
    bool monthFirst_ = false;
    // The box a full box moved the focus into, until something is typed there.
    QLineEdit* advancedInto_ = nullptr;
    bool droppedDown_ = false;
    bool resizing_ = false;
    // Typed or picked since the date was last shown: Value then reads the boxes.
    bool edited_ = false;
    // The boxes were refused as no date and not set since.
    bool refused_ = false;
    std::array<std::array<int, 8>, 7> grid_{};
};
