#include "Object.h"

#include "Error.h"
#include "Value.h"

namespace base {

namespace {
Error noMember(const QString& name) {
    return Error::standard(err::NoSuchMember, name);
}
}  // namespace

Value Object::member(const QString& name) const { throw noMember(name); }
void Object::setMember(const QString& name, const Value&) { throw noMember(name); }
Value Object::defaultValue() const { throw noMember(QString()); }

}  // namespace base
