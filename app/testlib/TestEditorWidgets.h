#pragma once
#include <QString>
#include <functional>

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

// The main test of the department that the group-under box names, or one picked
// from the list of the department's main tests ("" after Esc).
QString PickMainTest(QWidget* form, QLineEdit* box, const QString& dcode);

// Runs an editor's save in one transaction: true when it was stored; otherwise
// nothing of it was, and the user is told why.
bool RunTestSave(QWidget* editor, const QString& code, const std::function<void()>& save);

// The test an editor was opened for is gone: says so; the caller closes.
void AnnounceMissingTest(const QString& code);

// The defined sizes of testlib's code, name and GRP columns as the maximum
// lengths of the boxes that type them.
void LimitTestCodeBoxes(QLineEdit* codeBox, QLineEdit* nameBox, QLineEdit* groupBox);

}  // namespace testlib
