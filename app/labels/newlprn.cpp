/*
 * Turns a stored label and the records of a query into pages and sends each page to the printer as
 * a PDF job. Load has OpenLabelJob fill job_, then goes on to PreviewForm or to formmain, which
 * plans the pages and passes them one at a time to sendPage. Both do nothing until opened_ is set.
 * A label's statement has to pass IsSingleSelect before OpenLabelRecords runs it. The default
 * sendPage and pagesWaiting share queue_ and jobIds_, so the question between pages concerns the
 * jobs just sent.
 */
#include "newlprn.h"

#include <QApplication>
#include <QLabel>

#include "SampleLabelPrint.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/core/WaitWindows.h"
#include "newprn.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"
#include "zvTextBox.h"

namespace labels {

bool PrintLabelPageOnProgramPrinter(const QByteArray& pdf, QString* error, int* jobId) {
    const QString queue = ui::ProgramPrinter::effectiveName();
    if (queue.isEmpty()) {
        if (error) *error = QStringLiteral("No printer is installed");
        return false;
    }
    const rawprint::Result r = rawprint::submitDocument(queue, QStringLiteral("Label"), pdf,
                                                        QByteArrayLiteral("application/pdf"));
    // Handed over before the status is looked at, so a refused job can still give its number. With
    // no printer installed jobId is left untouched, so the caller sets a starting value of its
    // own.
    if (jobId) *jobId = r.jobId;
    if (r.status == rawprint::Status::Done) return true;
    if (error)
        *error = r.error.isEmpty() ? QStringLiteral("The printer refused the label") : r.error;
    return false;
}

int LabelPrinterDpi() {
    return LabelPrinterDpi(ui::ProgramPrinter::effectiveName());
}

int LabelPrinterDpi(const QString& queue) {
    // A result of 0 or less counts as no answer and the next source is tried: a queue giving 0
    // with a stored 203 yields 203.
    if (const int dpi = rawprint::queueResolution(queue); dpi > 0) return dpi;
    if (const int dpi = StoredLabelPrinterDpi(queue); dpi > 0) return dpi;
    return kLabelDotsPerInch;
}

newlprn::newlprn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("newlprn"));
    setWindowTitle(QStringLiteral("LAbel Printing Form"));
    // The queue and the job numbers are noted here for pagesWaiting. A replacement for sendPage
    // does not fill them, so the default pagesWaiting would then ask about an empty list of jobs.
    sendPage = [this](const QByteArray& pdf, QString* error) {
        int id = 0;
        queue_ = ui::ProgramPrinter::effectiveName();
        const bool sent = PrintLabelPageOnProgramPrinter(pdf, error, &id);
        if (id > 0) jobIds_.push_back(id);
        return sent;
    };
    pagesWaiting = [this] { return rawprint::jobsHeldBack(queue_, jobIds_) > 0; };
    buildScreen();
}

newlprn::~newlprn() = default;

// Walks the text once and steps over quoted stretches, so marks inside them do not count. After
// "select" a space, * or ( has to follow, which turns down "selected". In "select 'a;b' ;" the
// first semicolon is passed over as quoted, the second sets ended, and the result is true; a
// further word after it would give false, as does a quote left open at the end.
bool IsSingleSelect(const QString& sql) {
    const QString text = sql.trimmed();
    if (!text.startsWith(QLatin1String("select"), Qt::CaseInsensitive) ||
        (text.size() > 6 && !text.at(6).isSpace() && text.at(6) != QLatin1Char('*') &&
         text.at(6) != QLatin1Char('(')))
        return false;
    QChar closing;  // the end of the quoted text or name we are in
    bool ended = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (!closing.isNull()) {
            if (c == closing) {
                if (next == closing && closing != QLatin1Char(']'))
                    ++i;  // doubled: stays inside
                else
                    closing = QChar();
            }
            continue;
        }
        if (ended && !c.isSpace() && c != QLatin1Char(';')) return false;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            closing = c;
        else if (c == QLatin1Char('['))
            closing = QLatin1Char(']');
        else if (c == QLatin1Char(';'))
            ended = true;
        else if (c == QLatin1Char('#') || (c == QLatin1Char('-') && next == QLatin1Char('-')) ||
                 (c == QLatin1Char('/') && next == QLatin1Char('*')))
            return false;
    }
    return closing.isNull();
}

bool OpenLabelRecords(db::Recordset& records, const QString& query, const db::Params& params) {
    if (!IsSingleSelect(query)) {
        core::LogError(QStringLiteral("A label query that is not one select was refused: ") +
                           core::ValuesLeftOut(query),
                       true);
        ui::msgBox(QStringLiteral("The label's query must be a single select statement"));
        return false;
    }
    if (params.empty()) {
        core::OpenRecordset(records, query);
    } else {
        core::RememberQuery(query, params);
        records = core::SharedConnection().query(query, params);
    }
    return records.isOpen();
}

bool OpenLabelJob(const QString& code, const QString& query, LabelJob& job,
                  const db::Params& params, db::Connection* conn) {
    // Cleared first, so that an unknown code leaves the sheet's code blank; Load tells a missing
    // label from a refused query by that.
    job = LabelJob{};
    if (!ReadLabelSheet(code, job.sheet, conn)) return false;
    // Created even for a label without a query. It then stays closed, which is why isOpen is asked
    // before BARQTY is looked up.
    job.records = std::make_shared<db::Recordset>();
    const QString statement = query.trimmed().isEmpty() ? job.sheet.lquery : query;
    if (!statement.trimmed().isEmpty() && !OpenLabelRecords(*job.records, statement, params))
        return false;
    job.items = ReadLabelItems(job.sheet.code, conn);
    job.barqty = job.records->isOpen() && job.records->fieldIndex(QStringLiteral("BARQTY")) >= 0;
    return true;
}

bool newlprn::Load() {
    pagesSent_ = 0;
    lastError_.clear();
    opened_ = false;
    if (!printerName.trimmed().isEmpty()) core::SelectPrinterByName(printerName);
    if (!labname.trimmed().isEmpty()) {
        noofitemperlabel = labelqty;
        if (noofitemperlabel > 0) tnoitem->setText(QString::number(labelqty));
    }
    if (labname.trimmed().isEmpty() || labquery.trimmed().isEmpty()) return false;
    if (!OpenLabelJob(labname, labquery, job_, recordParams)) {
        // A refused query was already shown to the user by OpenLabelRecords, so lastError_ gets a
        // text only for the missing label.
        if (job_.sheet.code.isEmpty())
            lastError_ = QStringLiteral("There is no label ") + labname.trimmed();
        return false;
    }
    // Needed for the preview, which takes job_ as it stands; formmain sets the copies again for
    // itself.
    job_.copies = labelqty;
    opened_ = true;
    if (forPreview) {
        PreviewForm();
        return true;
    }
    return formmain();
}

bool newlprn::formmain() {
    if (!opened_) return false;
    pagesSent_ = 0;
    lastError_.clear();
    // 0 means the caller set no start, and the box decides: 2.7 in it gives 2, while 0 or a
    // negative number gives 1.
    if (stcol == 0) stcol = std::max(1, int(core::ToDbl(base::Value(tstartcol->text()))));
    if (strow == 0) strow = std::max(1, int(core::ToDbl(base::Value(tstartrow->text()))));
    job_.copies = labelqty;
    const QString printer = ui::ProgramPrinter::effectiveName();
    // A raw text queue would print the pages' PDF bytes as text.
    if (const QString refused = rawprint::pageJobRefusal(printer, false); !refused.isEmpty()) {
        lastError_ = refused;
        ui::msgBox(refused);
        return false;
    }
    const std::vector<LabelPagePlan> pages = PlanJobPages(job_, strow, stcol);
    const int dpi = LabelPrinterDpi(printer);
    // Numbers left from an earlier job would make pagesWaiting count that job's pages as this
    // one's.
    jobIds_.clear();
    bool asked = false;
    std::unique_ptr<core::msgform> progress;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        progress = std::make_unique<core::msgform>();
        progress->show();
    }
    bool complete = true;
    // p + 1 is the page about to be sent: with pagewait 2 the check falls before pages 2, 4 and 6,
    // and with 0 or less there is none. The queue is asked last, only when the other conditions
    // hold.
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The question lets a printer that holds the pages back (paused, out of
        // labels) be seen to before more are sent; a queue printing them needs no
        // one's word, and a run asks once at most.
        if (p > 0 && pagewait > 0 && int(p + 1) % pagewait == 0 && !asked && pagesWaiting()) {
            asked = true;
            if (ui::msgBox(QStringLiteral("Some pages are in memory. Please let them print and "
                                          "then contiue.Do you want to continue"),
                           ui::YesNo) != ui::Yes) {
                lastError_ = QStringLiteral("Stopped after %1 pages").arg(pagesSent_);
                complete = false;
                break;
            }
        }
        // The progress names the page's last filled cell and its last item: the
        // window is not repainted for every item, which would cost more than the
        // drawing.
        LabelCell last = pages[p].cells.back();
        // A negative record marks a cell left blank. A page with blank cells only keeps its last
        // cell; back() relies on each planned page having at least one.
        for (const LabelCell& cell : pages[p].cells)
            if (cell.record >= 0) last = cell;
        const QString caption = QStringLiteral("Printing row %1 col %2 of page no %3 ")
                                    .arg(last.row)
                                    .arg(last.column)
                                    .arg(p + 1) +
                                (job_.items.empty() ? QString() : job_.items.back().tag.trimmed());
        labelprcap->setText(caption);
        if (progress) {
            progress->setWindowTitle(caption);
            // The title is the progress: the window is made wide enough to show it.
            const int wanted = progress->fontMetrics().horizontalAdvance(caption) + 120;
            if (progress->width() < wanted) progress->resize(wanted, progress->height());
        }
        QStringList problems;
        const QByteArray pdf = LabelPagePdf(job_, pages[p], &problems, dpi);
        // A drawing problem is logged but does not hold the page back.
        for (const QString& problem : problems) core::LogError(problem, true);
        QString why;
        if (!sendPage(pdf, &why)) {
            lastError_ = why;
            core::LogError(QStringLiteral("Printing labels: ") + why, true);
            ui::msgBox(QStringLiteral("Error in communicating with Printer. ") + why);
            complete = false;
            break;
        }
        ++pagesSent_;
    }
    // The next job from the same window starts at the sheet's first cell.
    strow = 1;
    stcol = 1;
    if (progress) progress->close();
    return complete;
}

void newlprn::PreviewForm() {
    if (!opened_) return;
    // The start cell goes into a copy, so job_ stays as it was opened. The records are held by a
    // shared pointer, so the copy reads the same recordset rather than one of its own.
    LabelJob job = job_;
    job.strow = strow;
    job.stcol = stcol;
    labelPreview()(job);
}

std::function<void(const LabelJob&)>& labelPreview() {
    // One function object for the whole program, returned by reference: assigning to the result
    // replaces the preview for every later caller.
    static std::function<void(const LabelJob&)> preview = [](const LabelJob& job) {
        ShowLabelPreview(job);
    };
    return preview;
}

}  // namespace labels
