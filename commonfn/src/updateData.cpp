#include "updateData.h"
#include "MemberName.h"

base::Value updateData::member(const QString& name) const {
    if (isMemberName(name, QLatin1String("colname"))) return colname;
    if (isMemberName(name, QLatin1String("colval"))) return colval;
    if (isMemberName(name, QLatin1String("Maxlength"))) return Maxlength;
    if (isMemberName(name, QLatin1String("datatype"))) return datatype;
    return Object::member(name);
}

void updateData::setMember(const QString& name, const base::Value& value) {
    if (isMemberName(name, QLatin1String("colname")))
        colname = value.toText();
    else if (isMemberName(name, QLatin1String("colval")))
        colval = value;
    else if (isMemberName(name, QLatin1String("Maxlength")))
        Maxlength = value.toDouble();
    else if (isMemberName(name, QLatin1String("datatype")))
        datatype = int(value.toInteger());
    else
        Object::setMember(name, value);
}
