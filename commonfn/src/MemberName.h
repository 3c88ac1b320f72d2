#pragma once
#include <QLatin1String>
#include <QString>

// The records' members are read by name as the callers spell them, in any letter
// case.
inline bool isMemberName(const QString& name, QLatin1String member) {
    return name.compare(member, Qt::CaseInsensitive) == 0;
}
