#include "MasterDefinition.h"

namespace masters {

void AddFieldDef(FieldDefs& fields, FldProps field, bool sameRow) {
    if (!fields.empty()) {
        const int previous = fields.back().lasttop;
        if (sameRow) {
            field.topp = previous;
            field.lasttop = previous;
        } else {
            field.lasttop = previous + 1;
        }
    } else {
        field.lasttop = 1;
    }
    fields.push_back(std::move(field));
}

void AddGridColumnDef(GridColumnDefs& cols, const QString& colCaption, bool colenable,
                      const QString& colValid, int colSize, int typ, const QString& colValidate,
                      const QString& comboquery) {
    gridcols c;
    c.colCaption = colCaption;
    c.colenable = colenable;
    c.colValid = colValid;
    c.colSize = colSize;
    c.typ = typ;
    c.colValidate = colValidate;
    c.comboquery = comboquery;
    cols.push_back(std::move(c));
}

void AddListColumn(ListColumns& cols, const QString& column, const QString& caption) {
    cols.push_back(rsSpec{column, caption.isEmpty() ? column : caption});
}

}  // namespace masters
