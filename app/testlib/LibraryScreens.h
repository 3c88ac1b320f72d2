#pragma once
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;
class zvTextBox;

namespace base {
class Error;
}

// Small pieces the test library's screens share.
namespace testlib {

// Function keys as the key handlers see them (F1 is 112).
enum : int {
    kF2 = 113,
    kF3 = 114,
    kF5 = 116,
    kF6 = 117,
    kF7 = 118,
    kF8 = 119,
    kF9 = 120,
    kF11 = 122,
    kF12 = 123
};

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption);
QLineEdit* NewTextBox(QWidget* parent, const char* name);
// A right-aligned numeric box with the given decimals and its first text.
zvTextBox* NewNumberBox(QWidget* parent, const char* name, int decimals,
                        const QString& text = QStringLiteral("0"));

// Closes a screen, or the child window of the main frame that holds it.
void CloseScreen(QWidget* screen);

// A handler's failure: written to the error log and shown in plain words (the
// database's own text only in the log); the screen stays as it was.
void ReportError(const base::Error& e, const QString& where);

// The size a column of a table is declared with, so that a box never takes more
// than the column keeps (0 when the size is unknown).
int DeclaredSize(const QString& table, const QString& column);
void LimitToColumn(QLineEdit* box, const QString& table, const QString& column);

// A number as the library writes and shows serial numbers and rates: plain
// decimal text without exponent or grouping ("12", "2.5").
QString PlainNumber(double value);

// A serial number taken to the nearest whole number, a half to the even
// neighbour, as the library's moves and the editors' positions convert them.
int RoundHalfEven(double value);

}  // namespace testlib
