#pragma once
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class zvTextBox;

namespace testlib {

// The controls of the test editors, named and captioned as the system names them.
QLineEdit* NewTextBox(QWidget* parent, const char* name);
// A numeric box: right-aligned, no minus, with that many decimals.
zvTextBox* NewNumericBox(QWidget* parent, const char* name, int decimals, const QString& text = {});
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption);
QLabel* NewLabel(QWidget* parent, const char* caption, const char* name = nullptr);

// The defined sizes of testlib's code, name and GRP columns as the maximum
// lengths of the boxes that type them.
void LimitTestCodeBoxes(QLineEdit* codeBox, QLineEdit* nameBox, QLineEdit* groupBox);

}  // namespace testlib
