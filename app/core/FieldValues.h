#pragma once
#include "Conversions.h"
#include "platform/db/Recordset.h"

namespace core {

// The text and the number of a row's field, read as ToStr and ToDbl read a value.
inline QString FieldText(const db::Recordset& rs, const char* field) {
    return ToStr(rs.value(QString::fromLatin1(field)));
}
inline double FieldNumber(const db::Recordset& rs, const char* field) {
    return ToDbl(rs.value(QString::fromLatin1(field)));
}

}  // namespace core
