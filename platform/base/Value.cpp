#include "Value.h"

#include <cmath>
#include <limits>

#include "Error.h"
#include "NumberText.h"

namespace base {

QString Value::toText() const {
    switch (kind()) {
        case Kind::Empty: return QString();
        case Kind::Null: throw Error::standard(err::InvalidUseOfNull);
        case Kind::Boolean: return asBool() ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Integer: return QString::number(asInteger());
        case Kind::Double: return numberText(asDouble());
        case Kind::Date: return asDate().toText();
        case Kind::Text: return asText();
        case Kind::Bytes: return QString::fromUtf8(asBytes());
        case Kind::Object: {
            const auto& o = asObject();
            if (o && o->hasDefaultValue()) return o->defaultValue().toText();
            throw Error::standard(err::TypeMismatch);
        }
    }
    return QString();
}

double Value::toDouble() const {
    switch (kind()) {
        case Kind::Empty: return 0;
        case Kind::Null: throw Error::standard(err::InvalidUseOfNull);
        case Kind::Boolean: return asBool() ? -1 : 0;
        case Kind::Integer: return double(asInteger());
        case Kind::Double: return asDouble();
        case Kind::Date: return asDate().serial();
        case Kind::Text: {
            if (auto d = parseNumber(asText())) return *d;
            throw Error::standard(err::TypeMismatch);
        }
        case Kind::Bytes: throw Error::standard(err::TypeMismatch);
        case Kind::Object: {
            const auto& o = asObject();
            if (o && o->hasDefaultValue()) return o->defaultValue().toDouble();
            throw Error::standard(err::TypeMismatch);
        }
    }
    return 0;
}

bool Value::toBool() const {
    switch (kind()) {
        case Kind::Empty: return false;
        case Kind::Null: throw Error::standard(err::InvalidUseOfNull);
        case Kind::Boolean: return asBool();
        case Kind::Integer: return asInteger() != 0;
        case Kind::Double: return asDouble() != 0;
        case Kind::Date: return asDate().serial() != 0;
        case Kind::Text: {
            const QString t = asText().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
            if (auto d = parseNumber(t)) return *d != 0;
            throw Error::standard(err::TypeMismatch);
        }
        case Kind::Bytes: throw Error::standard(err::TypeMismatch);
        case Kind::Object: {
            const auto& o = asObject();
            if (o && o->hasDefaultValue()) return o->defaultValue().toBool();
            throw Error::standard(err::TypeMismatch);
        }
    }
    return false;
}

DateTime Value::toDate() const {
    switch (kind()) {
        case Kind::Empty: return DateTime::zero();
        case Kind::Null: throw Error::standard(err::InvalidUseOfNull);
        case Kind::Date: return asDate();
        case Kind::Integer: return DateTime(double(asInteger()));
        case Kind::Double: return DateTime(asDouble());
        case Kind::Boolean: return DateTime(asBool() ? -1.0 : 0.0);
        case Kind::Text: {
            if (auto d = DateTime::parse(asText())) return *d;
            throw Error::standard(err::TypeMismatch);
        }
        case Kind::Bytes: throw Error::standard(err::TypeMismatch);
        case Kind::Object: {
            const auto& o = asObject();
            if (o && o->hasDefaultValue()) return o->defaultValue().toDate();
            throw Error::standard(err::TypeMismatch);
        }
    }
    return DateTime::zero();
}

std::int64_t Value::toInteger() const {
    if (isInteger()) return asInteger();
    const double d = roundHalfEven(toDouble());
    if (d > double(std::numeric_limits<std::int64_t>::max()) ||
        d < double(std::numeric_limits<std::int64_t>::min()))
        throw Error::standard(err::Overflow);
    return std::int64_t(d);
}

bool Value::isNumeric() const {
    switch (kind()) {
        case Kind::Empty:
        case Kind::Boolean:
        case Kind::Integer:
        case Kind::Double: return true;
        case Kind::Text: return parseNumber(asText()).has_value();
        default: return false;
    }
}

bool Value::isDateLike() const {
    if (isDate()) return true;
    if (isText()) return DateTime::parse(asText()).has_value();
    return false;
}

QVariant Value::toVariant() const {
    switch (kind()) {
        case Kind::Empty: return QVariant();
        case Kind::Null: return QVariant::fromValue(nullptr);
        case Kind::Boolean: return asBool();
        case Kind::Integer: return qlonglong(asInteger());
        case Kind::Double: return asDouble();
        case Kind::Date: return asDate().toQDateTime();
        case Kind::Text: return asText();
        case Kind::Bytes: return asBytes();
        case Kind::Object: return QVariant();
    }
    return QVariant();
}

Value Value::fromVariant(const QVariant& v) {
    if (!v.isValid()) return Value();
    if (v.isNull() && v.typeId() != QMetaType::QString) return Value::null();
    switch (v.typeId()) {
        case QMetaType::Bool: return Value(v.toBool());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort: return Value(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float: return Value(v.toDouble());
        case QMetaType::QDateTime: return Value(DateTime::fromQDateTime(v.toDateTime()));
        case QMetaType::QDate: return Value(DateTime::fromQDate(v.toDate()));
        case QMetaType::QByteArray: return Value(v.toByteArray());
        default: return Value(v.toString());
    }
}

bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

}  // namespace base
