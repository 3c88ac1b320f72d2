#pragma once
#include <QString>

#include "platform/base/Object.h"

// One cached setting of the settings cache: its code, stored value and caption.
// Its members can be read by name, because the settings lookup reads "varval"
// from whatever object the cache holds.
class syprop : public base::Object {
public:
    syprop() = default;
    syprop(QString name, QString value, QString caption = {})
        : varname(std::move(name)), varval(std::move(value)), varcap(std::move(caption)) {}

    base::Value member(const QString& name) const override;
    void setMember(const QString& name, const base::Value& value) override;

    QString varname;
    QString varval;
    QString varcap;
};
