#pragma once
#include <vector>

#include "FldProps.h"
#include "gridcols.h"
#include "rsSpec.h"

namespace masters {

// The three ordered collections of a master definition; an element's key is its
// position ("0", "1", ...), so a vector holds them in key order.
using FieldDefs = std::vector<FldProps>;
using GridColumnDefs = std::vector<gridcols>;
using ListColumns = std::vector<rsSpec>;

// Appends a field. With sameRow the field shares the row of the one before it
// (lasttop and topp become that row's number); otherwise lasttop counts on by
// one and topp stays as given. The first field always gets lasttop 1.
void AddFieldDef(FieldDefs& fields, FldProps field, bool sameRow = false);

// Appends a detail-grid column (note the order: colenable before colValid, typ
// before colValidate).
void AddGridColumnDef(GridColumnDefs& cols, const QString& colCaption, bool colenable,
                      const QString& colValid, int colSize, int typ, const QString& colValidate,
                      const QString& comboquery);

// Appends a listed column; an empty caption stores the column name.
void AddListColumn(ListColumns& cols, const QString& column, const QString& caption = {});

}  // namespace masters
