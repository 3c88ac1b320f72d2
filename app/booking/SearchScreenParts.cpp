/*
 * Builds the small controls the search screens share and keeps their colours, widths and fonts
 * alike. Each builder hands the new control to its parent, which owns and deletes it, and gives it
 * an object name by which it can be found again. The button colours work as a set:
 * followFocusColours decides which button is lit, setButtonColour paints it and buttonColour reads
 * the result back from the palette.
 */
#include "SearchScreenParts.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "app/core/Conversions.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

namespace booking::searchparts {

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

QRadioButton* option(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QRadioButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

zvDate* datePicker(QWidget* parent, const char* name) {
    auto* d = new zvDate(parent);
    d->setObjectName(QLatin1String(name));
    return d;
}

QToolButton* infoPicture(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(b->style()->standardIcon(QStyle::SP_MessageBoxInformation));
    b->setAutoRaise(true);
    return b;
}

QWidget* colourPicture(QWidget* parent, const char* name, const QColor& colour) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setFixedSize(24, 16);
    // A plain child widget does not fill itself from its palette; without this the colour set
    // below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

QPushButton* pictureButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog a push button is an auto-default one unless told otherwise, and Enter could then
    // press it from another field.
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    return b;
}

void setButtonColour(QPushButton* button, bool highlighted) {
    const QColor c = highlighted ? QColor(249, 187, 119) : QColor(192, 192, 192);
    // The palette is set as well as the style sheet because buttonColour reads the colour from
    // there.
    QPalette p = button->palette();
    p.setColor(QPalette::Button, c);
    button->setPalette(p);
    // A style sheet, so every platform style paints the colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); }")
                              .arg(c.red())
                              .arg(c.green())
                              .arg(c.blue()));
}

void followFocusColours(QObject* watched, QEvent* event,
                        std::initializer_list<QPushButton*> buttons) {
    // The cast gives null for anything that is not a push button, so a screen can pass every event
    // of its filter here.
    auto* b = qobject_cast<QPushButton*>(watched);
    if (!b || std::find(buttons.begin(), buttons.end(), b) == buttons.end()) return;
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::Enter:
            // All go grey before the one is lit, so at most one of the set is highlighted. If A
            // has the focus and the mouse enters B, B lights up and A turns grey.
            for (QPushButton* other : buttons) setButtonColour(other, false);
            setButtonColour(b, true);
            break;
        case QEvent::FocusOut:
        case QEvent::Leave:
            for (QPushButton* other : buttons) setButtonColour(other, false);
            break;
        default:
            break;
    }
}

QColor buttonColour(const QPushButton* button) {
    return button->palette().color(QPalette::Button);
}

// Measures the trimmed texts in the grid's own font, so call it after the rows are filled and the
// font is set. Measuring is in pixels while column widths are in twips, hence the conversion
// before the two are compared.
void widenToValues(ui::Grid& grid, int column) {
    const QFontMetrics metrics(grid.font());
    int widest = 0;
    // The numbers are of one length: the first hundred rows are enough.
    for (int r = grid.fixedRows(); r < std::min(grid.rows(), grid.fixedRows() + 100); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(grid.textMatrix(r, column).trimmed()));
    // The 16 pixels leave room around the text. A column with no text keeps its width, as widest
    // stays 0.
    const double wanted = ui::pixelsToTwips(widest + 16);
    if (widest > 0 && wanted > grid.colWidth(column)) grid.setColWidth(column, wanted);
}

// The spaces in the items are part of their text, so code that compares a chosen item must trim it
// or match them too.
QStringList ageItems() {
    return {QStringLiteral("   "), QStringLiteral(" 0-14"), QStringLiteral("15-30"),
            QStringLiteral("31-50"), QStringLiteral("51 and above")};
}

QStringList sexItems() {
    return {QStringLiteral("   "), QStringLiteral(" Male"), QStringLiteral("Female")};
}

void applyRegionalFont(QLineEdit* nameBox) {
    if (!core::ToBool(
            core::GetSetting(base::Value(QStringLiteral("lbpatregion")), QStringLiteral("N"))))
        return;
    QFont f = nameBox->font();
    f.setFamily(core::GetReportValue(QStringLiteral("lbfntpname")));
    // The size is held within bounds before it reaches the font: a setting of 14 gives 10, one of
    // 6 gives 8 and one of 9.5 stays.
    const double size = std::max(8.0, std::min(10.0, core::ToDbl(base::Value(core::GetReportValue(
                                                         QStringLiteral("lbszepname"))))));
    f.setPointSizeF(size);
    nameBox->setFont(f);
}

QString pickFromList(masters::PickRequest& request) {
    // The request is the caller's own object, so a code it held is gone after the call.
    request.code.clear();
    return masters::LookupOrPick(request);
}

}  // namespace booking::searchparts
