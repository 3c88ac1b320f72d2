/*
 * Translates key codes both ways between Qt and the system's numbering, and packs Qt's modifiers
 * into a shift state. The forward translation takes the runs of digits, letters and function keys
 * by arithmetic and the rest from a switch. The way back undoes the runs the same way, then
 * searches a short list of keys through the forward translation, so that the two agree on them.
 */
#include "KeyCodes.h"

#include <QKeyEvent>

namespace ui {

// The keypad flag matters only for digits and for * + - . and /. For other keys it is ignored, so
// Enter on the keypad gives 13 like the main Return key.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Both runs are contiguous, so the offset carries over: 7 gives 48 + 7 = 55 on the main keys
    // and 96 + 7 = 103 on the keypad.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? vbKey::Numpad0 + (qtKey - Qt::Key_0) : vbKey::Key0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vbKey::KeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16) return vbKey::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return vbKey::Back;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return vbKey::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vbKey::Return;
        case Qt::Key_Shift:
            return vbKey::Shift;
        case Qt::Key_Control:
            return vbKey::Control;
        case Qt::Key_Alt:
            return vbKey::Menu;
        case Qt::Key_Escape:
            return vbKey::Escape;
        case Qt::Key_Space:
            return vbKey::Space;
        case Qt::Key_PageUp:
            return vbKey::PageUp;
        case Qt::Key_PageDown:
            return vbKey::PageDown;
        case Qt::Key_End:
            return vbKey::End;
        case Qt::Key_Home:
            return vbKey::Home;
        case Qt::Key_Left:
            return vbKey::Left;
        case Qt::Key_Up:
            return vbKey::Up;
        case Qt::Key_Right:
            return vbKey::Right;
        case Qt::Key_Down:
            return vbKey::Down;
        case Qt::Key_Insert:
            return vbKey::Insert;
        case Qt::Key_Delete:
            return vbKey::Delete;
        // Asterisk and plus have a code only on the keypad; elsewhere they give 0, as unlisted
        // keys do.
        case Qt::Key_Asterisk:
            return keypad ? vbKey::Multiply : 0;
        case Qt::Key_Plus:
            return keypad ? vbKey::Add : 0;
        case Qt::Key_Minus:
            return keypad ? vbKey::Subtract : 189;
        case Qt::Key_Period:
            return keypad ? vbKey::Decimal : 190;
        case Qt::Key_Slash:
            return keypad ? vbKey::Divide : 191;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Semicolon:
            return 186;
        case Qt::Key_Equal:
            return 187;
        case Qt::Key_QuoteLeft:
            return 192;
        case Qt::Key_BracketLeft:
            return 219;
        case Qt::Key_Backslash:
            return 220;
        case Qt::Key_BracketRight:
            return 221;
        case Qt::Key_Apostrophe:
            return 222;
        default:
            return 0;
    }
}

int vbKeyCode(const QKeyEvent& event) {
    return vbKeyCode(event.key(), event.modifiers());
}

// Not a full inverse: the keypad flag is lost, so 55 and 103 both give Qt::Key_7, and 9 and 13
// give Tab and Return, not Backtab or Enter.
Qt::Key qtKeyOf(int code) {
    if (code >= vbKey::Key0 && code <= vbKey::Key0 + 9)
        return Qt::Key(Qt::Key_0 + code - vbKey::Key0);
    if (code >= vbKey::Numpad0 && code <= vbKey::Numpad0 + 9)
        return Qt::Key(Qt::Key_0 + code - vbKey::Numpad0);
    if (code >= vbKey::KeyA && code <= vbKey::KeyA + 25)
        return Qt::Key(Qt::Key_A + code - vbKey::KeyA);
    if (code >= vbKey::F1 && code <= vbKey::F1 + 15) return Qt::Key(Qt::Key_F1 + code - vbKey::F1);
    // Each candidate is translated without modifiers and compared, so the numbers need no second
    // table. A key left out of this list is not found here even if vbKeyCode knows it.
    for (int k : {int(Qt::Key_Backspace), int(Qt::Key_Tab), int(Qt::Key_Return), int(Qt::Key_Shift),
                  int(Qt::Key_Control), int(Qt::Key_Alt), int(Qt::Key_Escape), int(Qt::Key_Space),
                  int(Qt::Key_PageUp), int(Qt::Key_PageDown), int(Qt::Key_End), int(Qt::Key_Home),
                  int(Qt::Key_Left), int(Qt::Key_Up), int(Qt::Key_Right), int(Qt::Key_Down),
                  int(Qt::Key_Insert), int(Qt::Key_Delete)})
        if (vbKeyCode(k) == code) return Qt::Key(k);
    return Qt::Key_unknown;
}

// Shift with Alt gives 1 | 4 = 5; other modifiers, such as Meta or the keypad flag, leave no
// trace.
int vbShiftState(Qt::KeyboardModifiers m) {
    return (m.testFlag(Qt::ShiftModifier) ? vbShift::Shift : 0) |
           (m.testFlag(Qt::ControlModifier) ? vbShift::Ctrl : 0) |
           (m.testFlag(Qt::AltModifier) ? vbShift::Alt : 0);
}

}  // namespace ui
