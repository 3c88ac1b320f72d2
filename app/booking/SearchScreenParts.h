#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QComboBox;
class QEvent;
class QObject;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class zvDate;
namespace masters {
struct PickRequest;
}
namespace ui {
class Grid;
}

// The controls the booking searches share: their boxes, the two picture buttons
// and their colours, the age and sex items, the regional font of the name box.
namespace booking::searchparts {

QLineEdit* lineEdit(QWidget* parent, const char* name);
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items);
QRadioButton* option(QWidget* parent, const char* name, const char* caption);
zvDate* datePicker(QWidget* parent, const char* name);
// A small picture that opens or closes an information panel.
QToolButton* infoPicture(QWidget* parent, const char* name);
// A picture of one colour, for a legend.
QWidget* colourPicture(QWidget* parent, const char* name, const QColor& colour);
QPushButton* pictureButton(QWidget* parent, const char* name, const char* caption);
// Grey RGB(192, 192, 192), or RGB(249, 187, 119) under the focus or the mouse.
void setButtonColour(QPushButton* button, bool highlighted);
QColor buttonColour(const QPushButton* button);
// The buttons' colours follow the focus and the mouse: the one entered or
// focused is highlighted and the others grey; leaving one greys them all.
// Events of any other object are left alone.
void followFocusColours(QObject* watched, QEvent* event,
                        std::initializer_list<QPushButton*> buttons);

// Widens a column of numbers (lab or department numbers) to its widest value in
// the first rows, so that none shows cut: the design's widths held them in the
// old 8-point font, not in today's. Never narrows it.
void widenToValues(ui::Grid& grid, int column);

QStringList ageItems();
QStringList sexItems();

// With setting lbpatregion on, the name box takes the report font lbfntpname at
// the size lbszepname kept between 8 and 10.
void applyRegionalFont(QLineEdit* nameBox);

// The list of the request always opens (no typed code is tried first): the
// chosen value, or "" after Esc.
QString pickFromList(masters::PickRequest& request);

}  // namespace booking::searchparts
