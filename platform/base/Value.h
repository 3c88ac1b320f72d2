#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <variant>

#include "DateTime.h"
#include "Object.h"

namespace base {

// The dynamic value of the system: what a recordset field, a grid cell, a control
// property or a loosely typed argument holds.
class Value {
public:
    enum class Kind { Empty, Null, Boolean, Integer, Double, Date, Text, Bytes, Object };

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(std::int64_t(i)) {}
    Value(long i) : v_(std::int64_t(i)) {}
    Value(long long i) : v_(std::int64_t(i)) {}
    Value(unsigned i) : v_(std::int64_t(i)) {}
    Value(double d) : v_(d) {}
    Value(DateTime d) : v_(d) {}
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(QLatin1String s) : v_(QString(s)) {}
    Value(const QByteArray& b) : v_(b) {}
    Value(ObjectPtr o) : v_(std::move(o)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) : v_(ObjectPtr(std::move(o))) {}

    static Value null() {
        Value v;
        v.v_ = NullTag{};
        return v;
    }
    static Value empty() { return Value(); }

    Kind kind() const { return Kind(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNullOrEmpty() const { return isNull() || isEmpty(); }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isDate() const { return kind() == Kind::Date; }
    bool isText() const { return kind() == Kind::Text; }
    bool isBytes() const { return kind() == Kind::Bytes; }
    bool isObject() const { return kind() == Kind::Object; }

    // Direct access; the caller has checked the kind.
    bool asBool() const { return std::get<bool>(v_); }
    std::int64_t asInteger() const { return std::get<std::int64_t>(v_); }
    double asDouble() const { return std::get<double>(v_); }
    DateTime asDate() const { return std::get<DateTime>(v_); }
    const QString& asText() const { return std::get<QString>(v_); }
    const QByteArray& asBytes() const { return std::get<QByteArray>(v_); }
    const ObjectPtr& asObject() const { return std::get<ObjectPtr>(v_); }
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return isObject() ? std::dynamic_pointer_cast<T>(asObject()) : nullptr;
    }

    // The strict conversions of the language: Null raises error 94, a text that is
    // not a number or date raises 13. The null-safe conversions of the system are
    // built on these.
    QString toText() const;    // CStr
    double toDouble() const;   // CDbl
    bool toBool() const;       // CBool
    DateTime toDate() const;   // CDate
    std::int64_t toInteger() const;  // CLng, a half to the even neighbour

    // True when toDouble / toDate would succeed.
    bool isNumeric() const;
    bool isDateLike() const;

    // Bridges to Qt's own dynamic value, for models and widgets.
    QVariant toVariant() const;
    static Value fromVariant(const QVariant& v);

    // Strict equality of kind and content (for tests and keys); not VB comparison.
    friend bool operator==(const Value& a, const Value& b);

private:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    std::variant<std::monostate, NullTag, bool, std::int64_t, double, DateTime, QString, QByteArray,
                 ObjectPtr>
        v_;
};

}  // namespace base
