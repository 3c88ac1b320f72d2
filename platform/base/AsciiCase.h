#pragma once
#include <QString>
#include <optional>

namespace base {

// The text with its ASCII letters put in upper (or lower) case, without a copy
// where none changes; nothing when it holds a character past ASCII, which the
// caller then maps by Unicode's rules. Names and keys are mostly plain ASCII,
// and Unicode's tables cost far more than this walk.
std::optional<QString> asciiCased(const QString& text, bool upper);

}  // namespace base
