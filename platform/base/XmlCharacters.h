#pragma once
#include <QString>
#include <QStringView>

namespace base {

// XML 1.0 cannot carry every character a text may hold: no control character but
// tab, line feed and carriage return (so no NUL either, not even as a character
// reference), neither U+FFFE nor U+FFFF, and no half of a surrogate pair standing
// alone. Text pasted from elsewhere brings them in, and one of them makes a whole
// document ill-formed, so a service refuses everything sent with it.

// False for every character that XML surely carries: the quick test before
// xmlCannotCarryAt, for loops over long texts.
inline bool xmlMayNotCarry(char16_t c) {
    return c < 0x20 || c >= 0xD800;
}
// Whether the character at `i` is one of them (for a surrogate half: whether it
// stands without its other half).
bool xmlCannotCarryAt(QStringView text, qsizetype i);
// Whether every character of the text can stand in an XML document.
bool xmlCarries(QStringView text);
// The text as XML can carry it: a vertical tab or a form feed (the line or page break
// a word processor puts into copied text) becomes a blank, so the words it parted stay
// apart; every other such character is left out.
QString xmlCarriable(QStringView text);

}  // namespace base
