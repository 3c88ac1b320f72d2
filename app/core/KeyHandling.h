#pragma once
class QWidget;

namespace db {
class Connection;
}

namespace core {

// Enter as Tab for a screen's key-down handler: with key code 13 (or -1, "move
// whatever the key") the focus moves on from single-line text boxes, combo, list
// and option controls, date and numeric controls; never from multi-line boxes,
// buttons, check boxes or grids. The key code is left as it was.
void EnterAsTab(QWidget* screen, int& keyCode);

// Typing shortcuts for a screen's key-down handler. On a date control, Alt+1 today,
// Alt+2 now, Alt+3 / Alt+4 the next / previous day, Alt+5 the first of the month,
// Alt+6 its last day at 23:59. In a standard text box, Ctrl+key inserts the text of
// the macrotable row of that key (CTRL or ALT), Alt+key that of an ALT row, in
// place of the selection. True when it changed something: the screen then keeps the
// key from the control (sets it to 0). Never raises.
bool ExpandKeyMacro(QWidget* screen, int keyCode, int shift, db::Connection* conn = nullptr);

}  // namespace core
