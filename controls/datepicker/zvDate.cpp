#include "zvDate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "zvDateCalendar.h"

#include "platform/base/NumberText.h"
#include "platform/ui/FieldValidator.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kClosedWidth = 1575;  // twips
// The closed row from left to right: day or month box, slash, month or day box,
// slash, year box (left and width in twips, at the drawn font).
struct RowPiece {
    int left, width;
};
constexpr std::array<RowPiece, 5> kRow{
    {{120, 195}, {360, 135}, {480, 195}, {720, 135}, {840, 375}}};
constexpr int kRowTop = 45, kRowHeight = 195;

std::optional<QString>& patternOverride() {
    static std::optional<QString> p;
    return p;
}

int px(double twips) {
    return ui::controlPixels(twips);
}

int numberOf(const QString& t) {
    return int(base::leadingNumber(t));
}

// The pixels a row piece needs at its font. A box keeps 2 pixels clear on either
// side of its text and one for the caret; its widest text is its widest digit
// repeated to its length, so no date it can hold scrolls out of sight.
int neededWidth(const QWidget* piece) {
    const QFontMetrics fm(piece->font());
    if (auto* b = qobject_cast<const QLineEdit*>(piece)) {
        int widest = 0;
        for (char d = '0'; d <= '9'; ++d)
            widest =
                std::max(widest, fm.horizontalAdvance(QString(b->maxLength(), QLatin1Char(d))));
        return widest + 2 * 2 + 1;
    }
    return fm.horizontalAdvance(static_cast<const QLabel*>(piece)->text());
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

zvDate::zvDate(QWidget* parent) : QWidget(parent) {
    setProperty(ui::kEnterAsTabProperty, true);
    border_ = new QLabel(this);
    border_->setObjectName(QStringLiteral("lblBorder"));
    border_->setFrameShape(QFrame::Box);
    border_->setAutoFillBackground(true);
    QPalette white = border_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    border_->setPalette(white);
    border_->setGeometry(0, 0, px(kClosedWidth), px(zvDate::kClosedHeight));

    QFont small = font();
    small.setPixelSize(11);
    for (int pos = 1; pos <= 3; ++pos) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("txtDate"));
        b->setProperty("Index", pos);
        b->setFrame(false);
        b->setFont(small);
        b->setPalette(white);
        b->setTextMargins(0, 0, 0, 0);
        b->setMaxLength(pos == 3 ? 4 : 2);
        b->setText(pos == 3 ? QStringLiteral("2000") : QStringLiteral("01"));
        b->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), b));
        b->installEventFilter(this);
        connect(b, &QLineEdit::textEdited, this, [this] { edited_ = true; });
        // The open calendar marks the day of the boxes' month and year.
        connect(b, &QLineEdit::textChanged, this, [this] {
            if (droppedDown_) calendar_->update();
        });
        boxes_[size_t(pos)] = b;
        row_[size_t(2 * (pos - 1))] = b;
    }
    for (int i = 1; i <= 2; ++i) {
        auto* slash = new QLabel(QStringLiteral("/"), this);
        slash->setObjectName(QStringLiteral("lblSlash%1").arg(i));
        slash->setFont(small);
        slash->setAutoFillBackground(true);
        slash->setPalette(white);
        slash->setAlignment(Qt::AlignCenter);
        row_[size_t(2 * i - 1)] = slash;
    }
    setTabOrder(boxes_[1], boxes_[2]);
    setTabOrder(boxes_[2], boxes_[3]);
    setFocusProxy(boxes_[1]);
    setFocusPolicy(Qt::StrongFocus);

    cmdOpen_ = new QToolButton(this);
    cmdOpen_->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen_->setFocusPolicy(Qt::NoFocus);
    cmdOpen_->setAutoRaise(true);
    cmdOpen_->setGeometry(px(1320), px(30), px(225), px(225));
    cmdOpen_->setArrowType(Qt::DownArrow);
    connect(cmdOpen_, &QToolButton::clicked, this, &zvDate::dropDown);
    calendar_ = new zvDateCalendar(this);

    placeRow();
    border_->resize(wholeWidth_, border_->height());
    cmdOpen_->move(wholeWidth_ - cmdOpen_->width() - px(30), cmdOpen_->y());
    resizing_ = true;
    resize(closedSize());
    resizing_ = false;

    setValue(base::DateTime::today());
    applyDateOrder();
    new ui::FieldValidator(this, [this](bool strict) { return leaveControl(strict); });
}

// ---- the order of the boxes ----

void zvDate::setShortDatePattern(const QString& pattern) {
    patternOverride() = pattern;
}

QString zvDate::shortDatePattern() {
    if (patternOverride()) return *patternOverride();
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

void zvDate::applyDateOrder() {
    const QString p = shortDatePattern().trimmed();
    monthFirst_ = !p.isEmpty() && p.at(0).toUpper() == QLatin1Char('M');
    dayPos_ = monthFirst_ ? 2 : 1;
    monthPos_ = monthFirst_ ? 1 : 2;
    const base::DateTime keep = value_;
    setValue(keep);
}

QLineEdit* zvDate::box(int position) const {
    return position >= 1 && position <= 3 ? boxes_[size_t(position)] : nullptr;
}

int zvDate::positionOf(const QObject* b) const {
    for (int pos = 1; pos <= 3; ++pos)
        if (boxes_[size_t(pos)] == b) return pos;
    return 0;
}

// ---- value ----

base::DateTime zvDate::value() const {
    if (edited_)
        if (auto d = dateFromBoxes()) return *d;
    return value_;
}

void zvDate::setValue(const base::DateTime& v) {
    value_ = v;
    refused_ = false;
    showDate(v.day(), v.month(), v.year());
    edited_ = false;
    if (droppedDown_) {
        fillCalendar();
        calendar_->update();
    }
}

void zvDate::showDate(int day, int month, int year) {
    dayBox()->setText(twoDigits(day));
    monthBox()->setText(twoDigits(month));
    yearBox()->setText(QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
    shownDay_ = day;
    shownMonth_ = month;
    shownYear_ = year;
}

QString zvDate::expandYear(const QString& t) {
    switch (t.size()) {
        case 0:
            return QStringLiteral("2000");
        case 1:
            return QStringLiteral("200") + t;
        case 2:
            return (numberOf(t) < 50 ? QStringLiteral("20") : QStringLiteral("19")) + t;
        case 3:
            return t + QLatin1Char('0');
        default:
            return t;
    }
}

std::optional<base::DateTime> zvDate::dateFromBoxes() const {
    // A day or a month out of range (32, 13, 0, a box left empty) is no date, never
    // made the nearest one: a slip of the keys would be stored as another day.
    const int day = numberOf(dayBox()->text());
    const int month = numberOf(monthBox()->text());
    const int year = numberOf(expandYear(yearBox()->text()));
    const QDate d(year, month, day);
    // A year typed before 1900 is a slip of the keys (a digit lost from 2026 gives
    // 0260): no database keeps such a date alike, and the program reads dates
    // before 1900 as no date at all. A date the host showed is left as it is.
    if (!d.isValid() || year < (edited_ ? 1900 : 100)) return std::nullopt;
    return base::DateTime::fromQDate(d);
}

void zvDate::normaliseBox(QLineEdit* b) {
    // The day and the month stay as typed, for leaving the control to accept or refuse.
    if (b == yearBox()) b->setText(expandYear(b->text()));
}

bool zvDate::confirmTyped() {
    if (!edited_) return true;
    return leaveControl(true);
}

bool zvDate::confirmTypedIn(const QWidget* screen) {
    for (zvDate* d : screen->findChildren<zvDate*>())
        if (d->isVisible() && d->isEnabled() && !d->confirmTyped()) return false;
    return true;
}

bool zvDate::leaveControl(bool strict) {
    for (int pos = 1; pos <= 3; ++pos) normaliseBox(boxes_[size_t(pos)]);
    // The focus is on its way out: a pop-up that closes now would hand it back to
    // where the window had it last, here, so the calendar goes once the move is over.
    if (droppedDown_) {
        droppedDown_ = false;
        QTimer::singleShot(0, calendar_, [this] {
            if (!droppedDown_) calendar_->hide();
        });
    }
    if (auto d = dateFromBoxes()) {
        setValue(*d);
        return true;
    }
    if (!strict) {
        setValue(value_);
        return true;
    }
    refused_ = true;
    reportNoDate();
    // Refusing a leave, the check names where the focus goes back once the move is
    // over; called by the host, it puts the focus there itself.
    if (ui::FieldValidator::checking()) {
        ui::FieldValidator::returnFocusTo(dayBox());
    } else {
        dayBox()->setFocus(Qt::OtherFocusReason);
        dayBox()->selectAll();
    }
    return false;
}

void zvDate::reportNoDate() {
    const QString typed =
        box(1)->text() + QLatin1Char('/') + box(2)->text() + QLatin1Char('/') + box(3)->text();
    ui::msgBox(QStringLiteral("The date %1 does not exist. Please enter a valid date.").arg(typed),
               ui::OkOnly | ui::Exclamation);
}

// ---- typing ----

void zvDate::focusBox(int position) {
    if (position > 3) position = 1;
    if (position < 1) position = 3;
    boxes_[size_t(position)]->setFocus(Qt::TabFocusReason);
}

void zvDate::typeCharacter(QLineEdit* b, QChar c) {
    const int pos = positionOf(b);
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('-')) {
        // A full box already moved the focus on: the separator typed after it
        // belongs to that box, and must not carry the focus past this one.
        if (advancedInto_ == b) {
            advancedInto_ = nullptr;
            return;
        }
        advancedInto_ = nullptr;
        focusBox(pos + 1);
        return;
    }
    advancedInto_ = nullptr;
    // A letter typed after a date was refused (a name typed on while the message
    // showed, the focus back here) is told, not dropped without a word.
    if (refused_ && !c.isDigit() && c != QChar(8) && !dateFromBoxes()) {
        reportNoDate();
        return;
    }
    if (c == QChar(8)) {
        // Backspace takes back the last digit (or the selected ones).
        if (b->hasSelectedText())
            b->del();
        else
            b->setText(b->text().chopped(b->text().isEmpty() ? 0 : 1));
        edited_ = true;
        return;
    }
    if (!c.isDigit() || c.unicode() > '9') return;
    b->setProperty("typedSinceFocus", true);
    // A digit typed into a full box starts it afresh, as into a selected one: a box
    // clicked into (the click puts the cursor in it and takes the selection away)
    // takes the new day, month or year instead of refusing every key.
    if (b->hasSelectedText() || b->text().size() >= b->maxLength())
        b->setText(QString(c));
    else
        b->setText(b->text() + c);
    b->setCursorPosition(int(b->text().size()));
    edited_ = true;
    if (b->text().size() == b->maxLength()) {
        focusBox(pos + 1);
        advancedInto_ = boxes_[size_t(pos == 3 ? 1 : pos + 1)];
        // A year typed whole ends the date: Enter now goes on to the next control,
        // not into the month box, where the next date typed would overwrite this one.
        if (pos == 3) boxes_[1]->setProperty(ui::kLeavesControlProperty, true);
    }
}

bool zvDate::eventFilter(QObject* watched, QEvent* event) {
    auto* b = qobject_cast<QLineEdit*>(watched);
    const int pos = positionOf(watched);
    if (!b || pos == 0) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            b->setProperty(ui::kLeavesControlProperty, false);
            if (key->key() == Qt::Key_Left && key->modifiers() == Qt::NoModifier) {
                focusBox(pos - 1);
                return true;
            }
            if (key->key() == Qt::Key_Right && key->modifiers() == Qt::NoModifier) {
                focusBox(pos + 1);
                return true;
            }
            const QString t = key->text();
            // Tab, Enter, Esc and shortcuts keep their own meaning; only typed
            // characters (and Backspace) edit the box here.
            if (t.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) ||
                key->key() == Qt::Key_Delete ||
                (t.at(0).category() == QChar::Other_Control && t.at(0) != QChar(8)))
                return false;
            // A character typed with Alt held is a shortcut nothing took, not a digit
            // for the box (which, full, would start afresh with it).
            if (key->modifiers() & Qt::AltModifier) return true;
            typeCharacter(b, t.at(0));
            return true;
        }
        case QEvent::FocusIn:
            if (b != advancedInto_) advancedInto_ = nullptr;
            // Selected again once a click that gave the focus has put its caret: but not
            // over a digit typed meanwhile (quick typing, a scanner), which the next
            // digit would otherwise replace.
            b->setProperty("typedSinceFocus", false);
            QTimer::singleShot(0, b, [b] {
                if (b->hasFocus() && !b->property("typedSinceFocus").toBool()) b->selectAll();
            });
            b->selectAll();
            return false;
        case QEvent::FocusOut:
            b->setProperty(ui::kLeavesControlProperty, false);
            normaliseBox(b);
            return false;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

// ---- the calendar ----

QSize zvDate::closedSize() const {
    return border_->size();
}

void zvDate::placeRow() {
    int grown = 0;  // what the pieces to the left took beyond their drawn width
    for (size_t i = 0; i < row_.size(); ++i) {
        const int drawn = px(kRow[i].width);
        const int width = std::max(drawn, neededWidth(row_[i]));
        row_[i]->setGeometry(px(kRow[i].left) + grown, px(kRowTop), width, px(kRowHeight));
        grown += width - drawn;
    }
    wholeWidth_ = px(kClosedWidth) + grown;
}

QSize zvDate::sizeHint() const {
    return {wholeWidth_, closedSize().height()};
}

QSize zvDate::minimumSizeHint() const {
    return sizeHint();
}

void zvDate::dropDown() {
    if (droppedDown_)
        closeCalendar();
    else
        openCalendar();
}

void zvDate::closeUp() {
    if (droppedDown_) closeCalendar();
}

QWidget* zvDate::calendar() const {
    return calendar_;
}

void zvDate::openCalendar() {
    focusInside();
    // The field that had the focus refused to let it go: it keeps the user there.
    if (ui::FieldValidator::returning()) return;
    droppedDown_ = true;
    fillCalendar();
    calendar_->popUp();
}

void zvDate::closeCalendar() {
    droppedDown_ = false;
    calendar_->hide();
}

void zvDate::calendarHidden() {
    droppedDown_ = false;
}

int zvDate::markedDay() const {
    const bool marked =
        numberOf(monthBox()->text()) == shownMonth_ && numberOf(yearBox()->text()) == shownYear_;
    return marked ? shownDay_ : -1;
}

void zvDate::focusInside() {
    QWidget* f = QApplication::focusWidget();
    if (f && isAncestorOf(f)) return;
    boxes_[1]->setFocus(Qt::OtherFocusReason);
}

void zvDate::takeBoxesDate() {
    closeCalendar();
    focusInside();
    leaveControl(true);
}

void zvDate::typeIntoBoxes(QKeyEvent* event) {
    // The focus is in the control but for the moment a leave takes to close the
    // calendar.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = boxes_[1];
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), ushort(event->count()));
    QApplication::sendEvent(target, &copy);
    event->setAccepted(copy.isAccepted());
}

void zvDate::fillCalendar() {
    for (auto& row : grid_) row.fill(-1);
    QDate d(shownYear_, shownMonth_, 1);
    if (!d.isValid()) return;
    int row = 1;
    while (d.month() == shownMonth_ && row <= 6) {
        const int w = d.dayOfWeek() % 7 + 1;  // Sunday 1 .. Saturday 7
        if (w == 1) ++row;  // also for the 1st: a month that begins on a Sunday leaves row 1 empty
        if (row > 6) break;
        grid_[size_t(row)][size_t(w)] = d.day();
        d = d.addDays(1);
    }
}

void zvDate::moveShown(int months) {
    int m = shownMonth_ - 1 + months;
    int y = shownYear_ + (m < 0 ? (m - 11) / 12 : m / 12);
    m = ((m % 12) + 12) % 12;
    shownMonth_ = m + 1;
    shownYear_ = y;
    fillCalendar();
    calendar_->update();
}

void zvDate::showPreviousMonth() {
    moveShown(-1);
}
void zvDate::showNextMonth() {
    moveShown(1);
}
void zvDate::showPreviousYear() {
    moveShown(-12);
}
void zvDate::showNextYear() {
    moveShown(12);
}

void zvDate::pressCalendarAt(double x, double y) {
    if (!droppedDown_) return;
    if (y >= 800 && y <= 2240) {
        const int column = int(base::roundHalfEven((x - 25 + 175) / 350));
        const int row = int(base::roundHalfEven((y - 800 + 120) / 240));
        if (row < 1 || row > 6 || column < 1 || column > 7) return;
        const int day = grid_[size_t(row)][size_t(column)];
        if (day < 0) return;
        showDate(day, shownMonth_, shownYear_);
    } else if (y >= 2240) {
        const QDate today = QDate::currentDate();
        showDate(today.day(), today.month(), today.year());
    } else {
        return;
    }
    edited_ = true;
    closeUp();
    focusInside();
}

// ---- size ----

void zvDate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (resizing_) return;
    border_->resize(width(), border_->height());
    cmdOpen_->move(width() - cmdOpen_->width() - px(30), cmdOpen_->y());
    if (height() != border_->height()) {
        resizing_ = true;
        resize(width(), border_->height());
        resizing_ = false;
    }
}

void zvDate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!resizing_) {
        resizing_ = true;
        resize(closedSize());
        resizing_ = false;
    }
}

void zvDate::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The calendar is a window of its own: it would stay behind a hidden control.
    closeUp();
}

void zvDate::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) closeUp();
    if (event->type() == QEvent::FontChange) {
        placeRow();
        updateGeometry();
    }
}
