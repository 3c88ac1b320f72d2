#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "app/printing/tabular/ReportCells.h"
#include "app/printing/tabular/ReportJob.h"
#include "platform/report/PageItems.h"

namespace printing {

// The report style switches of a preview page (the stored style, testfrm).
struct PreviewStyle {
    bool repsetVerticalline = false, repsethorizontalline = false, repsetdifference = false,
         repsethighlight = false, repsetleftline = false, repsetrightline = false,
         repsettopline = false, repsetbottomline = false;
};

// A label of a page as the layout reads it back: its index, the model's geometry
// (single-precision values, as the layout computes them), caption, alignment (0
// left, 1 right, 2 centre) and the placed item that draws it.
struct PreviewLabel {
    int index = 0;
    double left = 480, top = 0, width = 1095, height = 255;
    QString caption;
    int alignment = 0;
    bool border = false;  // a double click marks it, on screen only
    int item = -1;        // in the page's items
};

// The drawing alignment of a label's alignment number.
inline report::Alignment PreviewAlignment(int a) {
    if (a == 1) return report::Alignment::Right;
    if (a == 2) return report::Alignment::Centre;
    return report::Alignment::Left;
}

// One page of a preview: retained drawing items, held as the placed items of one
// page of the preview's report::Layout, and the labels by their index.
struct PreviewPage {
    int pageno = 1;
    QString Lab;  // the page number shown on the page
    bool isReportCompleted = false;
    int wdthmul = 110;
    std::map<int, PreviewLabel> labels;
    int lineCount = 0, shapeCount = 0;
};

// The job of a preview and what its pages hand on to one another: the columns,
// the recordset, the totals and the footer progress are shared by every page.
struct PreviewJob {
    RenderJob r;
    bool printAll = false;
    std::vector<ColumnPlan> plans;
    std::unique_ptr<MasterLookups> lookups;
    PreviewStyle style;
    QStringList collRepFooterCollection;
    int intLastFooterPrinted = 0;
    bool isPAgeBreakfromFooter = false;
    bool countLineDone = false;  // the patient count line of the closing footers
    qint32 PSNO = 0;
    QString dbfld, TMPGRP;
    qint32 reppgwd = 0, reppght = 0;
    QString fntname;
    int fntsize = 0;
    qint32 htmultfactor = 230;
    double reptop = 0;
    qint32 repleft = 0;
    int rtalignchar = -1;
    // The page size without an explicit one: the printer's, measured once.
    qint32 pageWidth = 11520, pageHeight = 15840;
    report::Layout layout;  // every page built so far
    std::vector<PreviewPage> pages;
    bool widthWarned = false;

    bool complete() const { return !pages.empty() && pages.back().isReportCompleted; }
};

// Builds the next page of the job from the recordset's current row and appends it
// (its items to the layout, its labels to the pages). The first call measures the
// page, builds the footer list and takes the first group values.
void BuildPreviewPage(PreviewJob& job);

// The width of the report, its columns with 200 twips between neighbours.
qint64 PreviewReportWidth(const ReportColumns& columns, int wdthmul);

// The page size of the printer in twips in the wanted orientation (1 portrait, 2
// landscape, -1 as set) and paper size code (-1 as set), from the program's
// printer; the queue's own settings are not changed. Without a printer, 11520
// wide and 15840 high.
QSize PrinterPageTwips(int orientation, int paperSize);

}  // namespace printing
