#pragma once
#include "LabelItemEntry.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace labels {

// "Mini Entry": a text item (type "L", its printed text) or a barcode item ("I",
// the field it encodes) of a label.
class newmini : public LabelItemEntry {
    Q_OBJECT
public:
    explicit newmini(QWidget* parent = nullptr);

    QString mtype;     // "L" or "I"
    bool sf3 = false;  // shows the barcode section
    // Handed back by Exit.
    QString mcap;
    double mtop = 0;
    double mleft = 0;
    double mwidth = 0;
    double mheight = 0;

    QWidget* barcodeSection;
    QComboBox* Combo1;     // the symbology
    QLineEdit* nbarwidth;  // narrow bar width

protected:
    void load() override;
    void rowColumns(core::ColumnValues& cols) override;
    void addBarcodeColumns(core::ColumnValues& cols) override;
    void handBack() override;
    QString emptyCaptionMessage() const override;
};

}  // namespace labels
