#pragma once
#include "LabelItemEntry.h"

namespace labels {

// "Field Details": a data-field item of a label, the column whose value it prints.
class newfield : public LabelItemEntry {
    Q_OBJECT
public:
    explicit newfield(QWidget* parent = nullptr);

    // In: the item's caption (unused); out: "&" and the field name.
    QString fcap;
    double ftop = 0;
    double fleft = 0;
    double fwidth = 0;
    double fheight = 0;

protected:
    void load() override;
    void rowColumns(core::ColumnValues& cols) override;
    void handBack() override;
    QString emptyCaptionMessage() const override;
};

}  // namespace labels
