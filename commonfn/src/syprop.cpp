#include "syprop.h"

#include "platform/base/Value.h"

namespace {
bool is(const QString& name, QLatin1String member) {
    return name.compare(member, Qt::CaseInsensitive) == 0;
}
}  // namespace

base::Value syprop::member(const QString& name) const {
    if (is(name, QLatin1String("varval"))) return varval;
    if (is(name, QLatin1String("varname"))) return varname;
    if (is(name, QLatin1String("varcap"))) return varcap;
    return Object::member(name);
}

void syprop::setMember(const QString& name, const base::Value& value) {
    if (is(name, QLatin1String("varval")))
        varval = value.toText();
    else if (is(name, QLatin1String("varname")))
        varname = value.toText();
    else if (is(name, QLatin1String("varcap")))
        varcap = value.toText();
    else
        Object::setMember(name, value);
}
