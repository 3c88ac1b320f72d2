#pragma once
#include <Qt>

class QKeyEvent;

namespace ui {

// The key codes that the screens' key handlers test, as the system numbers them.
namespace vbKey {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;  // Alt
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Key0 = 48;     // '0' .. '9' are 48 .. 57
constexpr int KeyA = 65;     // 'A' .. 'Z' are 65 .. 90
constexpr int Numpad0 = 96;  // 96 .. 105
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;  // F1 .. F16 are 112 .. 127
}  // namespace vbKey

// The shift state of a key event: the sum of these.
namespace vbShift {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
}  // namespace vbShift

// The system's key code of a Qt key (0 when it has none). Keypad digits keep their
// own codes (96 .. 105) when the event says they come from the keypad.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int vbKeyCode(const QKeyEvent& event);
// The Qt key of a system key code (Qt::Key_unknown when none).
Qt::Key qtKeyOf(int vbKeyCode);
// The shift state 1 Shift + 2 Ctrl + 4 Alt.
int vbShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace ui
