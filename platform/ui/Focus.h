#pragma once
class QLineEdit;
class QWidget;

namespace ui {

// Dynamic properties through which controls tell the focus layer how they take keys.
// "enterAsTab" (bool) on a control, or on a composite control that holds the
// focus widget, says whether Enter moves on from it; without it the widget's kind
// decides (see takesEnterAsTab). "causesValidation" false on a control (a Cancel
// button) lets the focus reach it without validating the field it leaves.
inline constexpr const char* kEnterAsTabProperty = "enterAsTab";
inline constexpr const char* kCausesValidationProperty = "causesValidation";
// "leavesControl" (bool) on a box of a composite control says the control's entry
// is complete (a date typed whole, the focus back on its first box): a move on
// from it skips the control's other boxes and goes to the next control.
inline constexpr const char* kLeavesControlProperty = "leavesControl";

// Moves the focus to the next (or previous) control in tab order, as a typed Tab
// would: visible, enabled controls that take the focus by Tab, on the same window.
// False when there is none.
bool focusNextField(QWidget* from, bool forward = true);

// True when Enter on this focus widget stands for Tab: single-line text boxes,
// combo, list, option buttons, spin and date-time boxes, and every composite control
// that says so; never multi-line text boxes, buttons, check boxes or grids.
bool takesEnterAsTab(QWidget* focusWidget);

// True for a multi-line text box (QPlainTextEdit, QTextEdit), where Enter is a new line.
bool isMultiLineTextBox(const QWidget* w);
// True for a standard single-line text box: a QLineEdit that is not part of a
// composite control (combo, spin box or a control that marks itself with enterAsTab).
bool isStandardTextBox(const QWidget* w);

void setCausesValidation(QWidget* w, bool causes);
bool causesValidation(const QWidget* w);

// Makes the box select all its text whenever it receives the focus, by the keyboard
// or by a click (selected again once the click has placed its caret, unless a key
// was typed meanwhile), so that a number typed over a filled box replaces it. A
// caller that fills the box while the focus arrives (a check of the field left)
// selects again itself.
void selectTextOnEntry(QLineEdit* box);

// The widget with the focus when it lies inside the screen (or is the screen), else nullptr.
QWidget* focusWidgetIn(const QWidget* screen);

}  // namespace ui
