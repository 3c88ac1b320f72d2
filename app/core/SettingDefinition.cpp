/*
 * Splits a back-quoted catalogue text into its parts by position, trimming only the code, and
 * turns the group into a whole number.
 */
#include "SettingDefinition.h"

#include <cmath>

#include "Conversions.h"
#include "TextUtilities.h"

namespace core {

SettingDefinition SettingDefinition::parse(const QString& text) {
    const QChar sep(QLatin1Char('`'));
    SettingDefinition d;
    d.code = Token(1, text, sep).trimmed();
    d.caption = Token(2, text, sep);
    d.value = Token(3, text, sep);
    d.type = Token(4, text, sep);
    d.group = Token(5, text, sep);
    d.remarks = Token(6, text, sep);
    return d;
}

int SettingDefinition::groupNumber() const {
    // Halves go to the even neighbour: 2.5 gives 2.
    return int(std::nearbyint(ToDbl(group)));
}

}  // namespace core
