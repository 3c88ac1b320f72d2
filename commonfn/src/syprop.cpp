#include "syprop.h"
#include "MemberName.h"

#include "platform/base/Value.h"

base::Value syprop::member(const QString& name) const {
    if (isMemberName(name, QLatin1String("varval"))) return varval;
    if (isMemberName(name, QLatin1String("varname"))) return varname;
    if (isMemberName(name, QLatin1String("varcap"))) return varcap;
    return Object::member(name);
}

void syprop::setMember(const QString& name, const base::Value& value) {
    if (isMemberName(name, QLatin1String("varval")))
        varval = value.toText();
    else if (isMemberName(name, QLatin1String("varname")))
        varname = value.toText();
    else if (isMemberName(name, QLatin1String("varcap")))
        varcap = value.toText();
    else
        Object::setMember(name, value);
}
