#pragma once
#include <QString>
#include <memory>

namespace base {

class Value;

// Something a dynamic value can refer to: records kept in collections, screens,
// connections. Members can be read and written by name, which is how the system
// reaches into objects it knows only by their shape (a cached setting's "varval").
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    // Error 438 when the object has no such member.
    virtual Value member(const QString& name) const;
    virtual void setMember(const QString& name, const Value& value);
    // The object's default value, used when it is read as a plain value; an object
    // without one answers with error 438 as well.
    virtual bool hasDefaultValue() const { return false; }
    virtual Value defaultValue() const;
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace base
