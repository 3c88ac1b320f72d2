#pragma once
// The report engine: the one header a report builder includes.
//
//   report::Report          paper, margins, areas, groups, rows; laid out once
//   report::Area / Section  numbered sections of an area, their flags and objects
//   report::ReportObject    texts, fields, special fields, sums, lines, boxes,
//                           pictures, sub-reports and their properties
//   report::SectionInstance what a format handler changes for one instance
//   report::RowSet          the rows a report prints, in memory
//   report::Layout          the laid-out pages; PageRenderer draws one on any QPainter
//   report::exportPdf, printReport, askPrintOptions ...   output (Output.h)
//   report::ReportViewer, PreviewWindow                   preview (Preview.h)
#include "Area.h"
#include "Layout.h"
#include "Output.h"
#include "PageItems.h"
#include "Report.h"
#include "ReportObject.h"
#include "RowSet.h"
#include "Section.h"
#include "SectionInstance.h"
#include "Units.h"
