#include "updateData.h"

namespace {
bool is(const QString& name, QLatin1String member) {
    return name.compare(member, Qt::CaseInsensitive) == 0;
}
}  // namespace

base::Value updateData::member(const QString& name) const {
    if (is(name, QLatin1String("colname"))) return colname;
    if (is(name, QLatin1String("colval"))) return colval;
    if (is(name, QLatin1String("Maxlength"))) return Maxlength;
    if (is(name, QLatin1String("datatype"))) return datatype;
    return Object::member(name);
}

void updateData::setMember(const QString& name, const base::Value& value) {
    if (is(name, QLatin1String("colname")))
        colname = value.toText();
    else if (is(name, QLatin1String("colval")))
        colval = value;
    else if (is(name, QLatin1String("Maxlength")))
        Maxlength = value.toDouble();
    else if (is(name, QLatin1String("datatype")))
        datatype = int(value.toInteger());
    else
        Object::setMember(name, value);
}
