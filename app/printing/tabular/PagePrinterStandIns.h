#pragma once
#include <QString>

#include "platform/db/Recordset.h"

// Stand-ins for what the page printer provides the tabular renderers, until the
// page printer's own routines are in the program: its printer code table, the
// heading-line markers and the report template evaluation.
namespace printing {

// The printer code of an entry of the printer code table: 14 ESC G, 15 ESC H,
// 16 SI, 17 SO (the character 14), 18 DC2, 26 DC4, 27 ESC M; "" for another entry.
QString PrinterCodeStandIn(int entry);

// A heading line as the text printer shows it; the stand-in passes it unchanged.
QString FormatHeaderLineStandIn(const QString& line);

// A template with {field} references evaluated against the current row. The values
// are put in as they stand in one pass, so a value that holds braces or quotes is
// never read as template text; a reference to no field stays as written.
QString EvalReportExpressionStandIn(const QString& templateText, const db::Recordset& rs);

}  // namespace printing
