#pragma once
#include <QString>

#include "platform/base/Value.h"

// One column of a row to insert or update: its name (upper-cased, also its key in
// the collection), the value to write, and the defined size and field type that
// the save reads from the table (0 until then).
class updateData : public base::Object {
public:
    updateData() = default;
    updateData(QString name, base::Value value)
        : colname(std::move(name)), colval(std::move(value)) {}

    base::Value member(const QString& name) const override;
    void setMember(const QString& name, const base::Value& value) override;

    QString colname;
    base::Value colval;
    double Maxlength = 0;
    int datatype = 0;
};
