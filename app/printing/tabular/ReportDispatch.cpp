/*
 * Takes one report job to the renderer of its output kind. RunTabularReport filters a copy of the
 * columns and picks a runner. The runner checks that the recordset has a row, bundles job, columns
 * and fresh totals into a RenderJob and moves that to its renderer. RunPdfReport has no case in
 * the switch and is called directly. What a runner changes in the job stays in its copy, but the
 * recordset is shared through its pointer, so its position moves for the screen too.
 */
#include "ReportDispatch.h"

#include "ReportRenderers.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

const QString noData = QStringLiteral("Sorry No data found");

// The common opening: false (after the message) when there is nothing to print.
bool hasRows(const ReportJob& job, int icon) {
    if (job.rs && job.rs->isOpen()) job.rs->moveFirst();
    // The null test comes first, so eof() is not asked of a missing recordset; both cases end in
    // the same message.
    if (!job.rs || job.rs->eof()) {
        ui::msgBox(noData, icon);
        return false;
    }
    return true;
}

// The renderer's copy of the job: lines blank after trimming are not handed on.
RenderJob renderJob(const ReportColumns& columns, const ReportJob& job) {
    // The totals are built from the columns given here, so a column left out earlier has none. The
    // clearing below reaches r.job alone, and a line with text keeps its outer spaces, because
    // trimmed() returns a copy.
    RenderJob r{job, columns, BuildTotals(columns)};
    for (QString& line : r.job.titles)
        if (line.trimmed().isEmpty()) line.clear();
    for (QString& line : r.job.footers)
        if (line.trimmed().isEmpty()) line.clear();
    // A name of spaces becomes empty, so a renderer can tell from isEmpty() alone whether there is
    // a table to drop.
    if (r.job.DELTABNAME.trimmed().isEmpty()) r.job.DELTABNAME.clear();
    return r;
}

}  // namespace

void RunTabularReport(int outputKind, const ReportColumns& columns, const ReportJob& job) {
    ReportColumns kept;
    // The loop variable is a copy. The forced flags can switch a column's own flags on but not
    // off.
    for (prnclass c : columns) {
        if (job.forcedSumOnly) c.sumonly = true;
        if (job.forcedNewPage) c.newpage = true;
        if (c.length > 0) kept.push_back(std::move(c));
    }
    // Printing and previewing share a runner and differ in its last argument, and so do the two
    // draft kinds.
    switch (outputKind) {
        case qorPrint:
            RunPreviewReport(kept, job, true);
            break;
        case qorDraftPrint:
            RunDraftReport(kept, job, false);
            break;
        case qorPreview:
            RunPreviewReport(kept, job, false);
            break;
        case qorFile:
            RunDraftReport(kept, job, true);
            break;
        case qorHtmL:
            RunHtmlReport(kept, job);
            break;
        case GridReportKind:
            RunGridReport(kept, job);
            break;
        default:
            break;
    }
}

void RunPreviewReport(const ReportColumns& columns, const ReportJob& job, bool printAll) {
    if (!hasRows(job, ui::Exclamation)) return;
    // Reached when RunTabularReport has dropped every column for its width; the other runners pass
    // an empty list on.
    if (columns.empty()) {
        ui::msgBox(QStringLiteral("Sorry No columns selected. Possible causes Please press F5 "
                                  "and adjust widths"),
                   ui::Exclamation);
        return;
    }
    RenderJob r = renderJob(columns, job);
    // The preview reads two group levels from one grpfl: "first`second".
    for (prnclass& c : r.Coll) {
        // For "A`B`C" tick is 1: GrpFld2 becomes "B", grpfl becomes "A" and the rest is dropped.
        // GrpFld2 has to be read first, since the next step cuts grpfl.
        const int tick = c.grpfl.indexOf(QLatin1Char('`'));
        if (tick >= 0) {
            c.GrpFld2 = c.grpfl.mid(tick + 1).section(QLatin1Char('`'), 0, 0);
            c.grpfl = c.grpfl.left(tick);
        } else {
            c.GrpFld2.clear();
        }
    }
    QWidget* last = ShowReportPreview(std::move(r), printAll);
    // Written only once the preview has run; after an early return the caller's pointer keeps its
    // old value.
    if (job.lastPageWindow) *job.lastPageWindow = last;
}

void RunDraftReport(const ReportColumns& columns, const ReportJob& job, bool textPreview) {
    if (!hasRows(job, ui::Exclamation)) return;
    RenderJob r = renderJob(columns, job);
    RenderTextReport(std::move(r), textPreview);
}

void RunHtmlReport(const ReportColumns& columns, const ReportJob& job) {
    if (!hasRows(job, ui::Information)) return;
    RenderJob r = renderJob(columns, job);
    // The export leaves the work table to the screen, and prints no grand-total flag.
    r.job.DELTABNAME.clear();
    RenderHtmlReport(std::move(r));
}

void RunGridReport(const ReportColumns& columns, const ReportJob& job) {
    if (!hasRows(job, ui::Information)) return;
    ShowGridReport(renderJob(columns, job));
}

void RunPdfReport(const ReportColumns& columns, const ReportJob& job, bool forMail) {
    if (!hasRows(job, ui::Information)) return;
    RenderJob r = renderJob(columns, job);
    // The renderer gets no table name to drop and no request to close the recordset.
    r.job.DELTABNAME.clear();
    r.job.CLOSERS = false;
    r.job.printpageno = false;
    RenderPdfReport(std::move(r), forMail);
}

}  // namespace printing
