#pragma once
#include <QString>

namespace core {

// One setting as a catalogue declares it: the parts of a text joined by
// back-quotes, "code`caption`default`type`group`remarks". A text with fewer parts
// gives its last part for the missing ones, so a five-part definition stores its
// group number in the remarks as well.
struct SettingDefinition {
    QString code;     // trimmed
    QString caption;  // as written, blanks included
    QString value;    // as written; one blank stays one blank
    QString type;
    QString group;
    QString remarks;

    static SettingDefinition parse(const QString& text);
    // The group as the number stored in column pos; blank gives 0.
    int groupNumber() const;
};

}  // namespace core
