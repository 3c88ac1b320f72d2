/*
 * Shows one lab report in a preview window and sends it to the printer, a PDF file or the mail
 * dialog. setRequest() comes first, since load() builds the report from the request; load() runs
 * on the first show or through printAtOnce(). Every output then uses the same lab_, which is null
 * until a report has been built and again after a failed build. Output passes mayOutput()
 * beforehand and ends in markPrinted(), which records the tests as printed in labtest. A PrintRun
 * carries pictures, print options and collected warnings across several reports.
 */
#include "PrintTest.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "LabReportServices.h"
#include "ReportOpening.h"
#include "ReportSettingValues.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/printing/frmprntset.h"
#include "app/testlib/LibraryScreens.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/report/Preview.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace labreport {

// Marks only performed tests of the booking, so a listed test without isperf 'Y' stays unmarked.
// The values are bound by position and must follow the order of the question marks: the time, the
// lab number, the tests, then the department number if there is one.
void MarkTestsPrinted(const QString& labno, const QStringList& tests, const QString& dno,
                      db::Connection* conn) {
    // An empty list would give "in ()", which is not valid SQL.
    if (tests.isEmpty()) return;
    QStringList marks;
    db::Params params{base::Value(labno)};
    // One question mark per test: two tests give "tcode in (?, ?)".
    for (const QString& t : tests) {
        marks << QStringLiteral("?");
        params.push_back(base::Value(t));
    }
    db::Connection& c = core::ConnOr(conn);
    // When it left, so that a correction after it asks first and names the day.
    params.insert(params.begin(), base::Value(core::ServerNow(&c)));
    QString sql = QStringLiteral(
                      "update labtest set isprnt = 'Y', PrintedOn = ? where labno = ? and "
                      "isperf = 'Y' and tcode in (%1)")
                      .arg(marks.join(QStringLiteral(", ")));
    // A blank department number marks the tests under every department number of the booking.
    if (!dno.trimmed().isEmpty()) {
        sql += QStringLiteral(" and dno = ?");
        params.push_back(base::Value(dno));
    }
    c.execute(sql, params);
}

PrintTest::PrintTest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintTest"));
    auto* top = new QHBoxLayout;
    // The entries stand in the order they appear on screen, which is not the order of their names.
    // The connections and the focus order below use the index: 0 first, 1 previous, 2 next, 3
    // last.
    const char* pages[][2] = {
        {"Command1", "|<"}, {"Command4", "<"}, {"Command3", ">"}, {"Command2", ">|"}};
    QPushButton* pageButtons[4];
    for (int i = 0; i < 4; ++i) {
        pageButtons[i] = testlib::NewButton(this, pages[i][0], QString::fromLatin1(pages[i][1]));
        top->addWidget(pageButtons[i]);
    }
    QPushButton* close = testlib::NewButton(this, "Command5", QStringLiteral("X"));
    print_ = testlib::NewButton(this, "Cmdprint", QStringLiteral("F2: Print"));
    email_ = testlib::NewButton(this, "cmdEmail", QStringLiteral("Email"));
    QPushButton* pdf = testlib::NewButton(this, "cmdPDF", QStringLiteral("PDF"));
    QPushButton* exit = testlib::NewButton(this, "Command6", QStringLiteral("Esc: Exit"));
    for (QPushButton* b : {close, print_, email_, pdf, exit}) top->addWidget(b);
    top->addStretch();
    viewer_ = new report::ReportViewer(this);
    viewer_->setObjectName(QStringLiteral("CRViewer1"));
    // The window's own page buttons serve; the viewer keeps its zoom and page label.
    for (const char* name : {"cmdFirstPage", "cmdPreviousPage", "cmdNextPage", "cmdLastPage"})
        if (auto* b = viewer_->findChild<QPushButton*>(QLatin1String(name))) b->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(viewer_, 1);
    resize(900, 700);

    connect(pageButtons[0], &QPushButton::clicked, viewer_, &report::ReportViewer::firstPage);
    connect(pageButtons[1], &QPushButton::clicked, viewer_, &report::ReportViewer::previousPage);
    connect(pageButtons[2], &QPushButton::clicked, viewer_, &report::ReportViewer::nextPage);
    connect(pageButtons[3], &QPushButton::clicked, viewer_, &report::ReportViewer::lastPage);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    ui::connectGuarded(print_, &QPushButton::clicked, this, [this] { print(); });
    ui::connectGuarded(pdf, &QPushButton::clicked, this, [this] { exportPdf(); });
    ui::connectGuarded(email_, &QPushButton::clicked, this, [this] { email(); });
    // The window sees the keys before its controls: F2 prints, Esc closes.
    ui::FocusKeyLayer::install(this)->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::F1 + 1) {
            key = 0;
            print();
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        }
    });
    // The focus order: print first, then the pages, then the other commands.
    setTabOrder(print_, pageButtons[1]);
    // Each call links just one pair, so every call has to start from the button where the one
    // before ended; a gap would break the chain.
    setTabOrder(pageButtons[1], pageButtons[2]);
    setTabOrder(pageButtons[2], pageButtons[0]);
    setTabOrder(pageButtons[0], pageButtons[3]);
    setTabOrder(pageButtons[3], close);
    setTabOrder(close, email_);
    setTabOrder(email_, pdf);
    setTabOrder(pdf, exit);
    // Without a mail dialog the button stays visible but disabled, with the reason as its tooltip.
    // email() tests the service again for itself.
    if (!labReportServices().showEmailDialog) {
        email_->setEnabled(false);
        email_->setToolTip(NotAvailableText());
    }
}

PrintTest::~PrintTest() = default;

// Has to run before load(), which copies these fields into the LabReport; a later change does not
// reach a report already built. The caption is derived from the lab number here, so a different
// caption must be set after this call.
void PrintTest::setRequest(const LabReportRequest& r) {
    labno = r.labno;
    prev = r.prev;
    retStr = r.retStr;
    SelectiveTests = r.SelectiveTests;
    DNO = r.DNO;
    forceheader = r.forceheader;
    frmCAPTION = QStringLiteral("Test Report Of ") + r.labno;
}

// The values are given by position, so their order must match that of LabReportRequest.
LabReportRequest PrintTest::request() const {
    return LabReportRequest{labno, prev, retStr, SelectiveTests, DNO, forceheader};
}

void PrintTest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the window appears, but the report is built once. load()
    // sets the flag too, so a report loaded before the window is shown is not built again.
    if (loaded_) return;
    loaded_ = true;
    // Qt does not support exceptions that leave an event handler, so the work runs inside the
    // guard.
    ui::guarded(this, [this] {
        // Without preview the report goes straight to printing, and the window hides itself
        // whether or not that succeeded.
        if (!prev) {
            printAtOnce();
            hide();
            return;
        }
        load();
    });
    // The first show puts the focus on Print once the window is painted.
    QTimer::singleShot(0, this, [this] {
        if (print_->isVisible() && print_->isEnabled()) print_->setFocus();
    });
}

// Builds a fresh LabReport and hands its pages to the viewer. Every way out with false first tells
// the user why and then resets lab_, so built() stays a reliable test for the output commands.
bool PrintTest::load() {
    loaded_ = true;
    lab_ = std::make_unique<LabReport>(request());
    // The run's pictures have to be in place before build() lays out the report.
    if (run_) lab_->setPictures(run_->pictures);
    if (!frmCAPTION.isEmpty()) lab_->state.frmCAPTION = frmCAPTION;
    setWindowTitle(lab_->state.frmCAPTION);
    // With this setting on, nothing is built here and the user only gets the message.
    if (SettingSwitch(QStringLiteral("lbreptyp"), SwitchTest::ReadsTrue)) {
        ui::msgBox(LabReport::OutsideDesignMessage());
        lab_.reset();
        return false;
    }
    LabReport::Outcome outcome;
    try {
        outcome = lab_->build();
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Can't Print Report") +
                   core::ShownText(e, QStringLiteral("While Printing Report")));
        lab_.reset();
        return false;
    }
    if (outcome == LabReport::Outcome::NoResults) {
        ui::msgBox(LabReport::NoResultsMessage());
        lab_.reset();
        return false;
    }
    // The message is asked of the report itself, so it must be shown before lab_ is reset.
    if (outcome == LabReport::Outcome::NoMatchingTest) {
        ui::msgBox(lab_->NoMatchingTestMessage());
        lab_.reset();
        return false;
    }
    // Set after build(), so the build itself does not see this value.
    lab_->state.firstest = firstest;
    // Laid out once here: the preview, printing and the PDF all show these pages.
    viewer_->setReport(&lab_->labReport());
    viewer_->setZoom(100);
    showWarnings();
    // With query analysis on, the design is also written as JSON to test.rpt in the program
    // folder, replacing the last one. A file that cannot be opened is passed over, since the copy
    // is only a diagnostic aid.
    if (core::QueryAnalysisOn()) {
        QFile copy(base::ProgramFolder::file(QStringLiteral("test.rpt")));
        if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            copy.write(QJsonDocument(lab_->labReport().designJson()).toJson());
    }
    return true;
}

void PrintTest::showWarnings() {
    const QStringList warnings = lab_->warnings();
    // In a run no report stops for its warnings: the run shows them once at its end.
    if (run_) {
        // The same warning from several reports is kept once, so the closing message stays short.
        for (const QString& w : warnings)
            if (!run_->warnings.contains(w)) run_->warnings << w;
        return;
    }
    if (!warnings.isEmpty()) ui::msgBox(warnings.join(QLatin1Char('\n')), ui::Exclamation);
}

// The list is emptied after showing, so a second call shows nothing unless new warnings have come
// in.
void PrintRun::showWarnings() {
    if (!warnings.isEmpty()) ui::msgBox(warnings.join(QLatin1Char('\n')), ui::Exclamation);
    warnings.clear();
}

bool PrintTest::built() const {
    return lab_ != nullptr;
}

// The common gate of print(), exportPdf() and email(). The built() test comes first because the
// approval flag is read through lab_, which may be null. A report that is not approved can be
// viewed but not put out.
bool PrintTest::mayOutput() {
    if (!built()) {
        ui::msgBox(QStringLiteral("There is no report to print."));
        return false;
    }
    if (!lab_->state.outputAllowed) {
        ui::msgBox(NotApprovedMessage());
        return false;
    }
    return true;
}

// The run is stored before load(), which takes the pictures from it and leaves the warnings in it.
// The window keeps the bare pointer, so the run must outlive its use here. Without a run, warnings
// are shown at once.
bool PrintTest::printAtOnce(PrintRun* run) {
    prev = false;
    run_ = run;
    if (!load()) return false;
    return print(run);
}

// Within a run the user is asked for print options only once: of three reports the first shows the
// dialog and stores the answer, and the other two print with it. Cancelling sets the run's
// cancelled flag, which tells the caller apart from a report that merely failed.
bool PrintTest::print(PrintRun* run) {
    if (!mayOutput()) return false;
    report::Report& r = lab_->labReport();
    std::optional<report::PrintOptions> options;
    if (run && run->options) {
        options = run->options;
    } else {
        // The report printer of Printer Configuration, not whichever printer the
        // program printed on last (a receipt's text printer, say).
        report::PrintOptions proposed;
        proposed.printer = printing::ConfiguredPrinter(printing::PrinterRole::Report);
        options = report::askPrintOptions(proposed, r.pageCount());
        if (!options) {
            if (run) run->cancelled = true;
            return false;
        }
        if (run) run->options = options;
    }
    const report::OutputResult out = report::printReport(r, *options);
    if (out.failed()) {
        ui::msgBox(QStringLiteral("Can't Print Report") + out.error, ui::Exclamation);
        return false;
    }
    // Output that neither failed nor finished ends without a message, and its tests stay unmarked.
    if (!out.done()) return false;
    markPrinted();
    return true;
}

// Takes the tests from the built report, not from the request, so only those the report names as
// printed are marked. Needs lab_, so it is called only after an output has succeeded.
void PrintTest::markPrinted() {
    MarkTestsPrinted(labno, lab_->printedTests(), DNO, &lab_->connection());
}

// Settles where the PDF goes and never stops the export. If the configured folder is absent, the
// user is told and the program folder takes its place in the report's state. The file name is
// composed last because it depends on the folder chosen.
void PrintTest::isValidFolder() {
    LabReportState& s = lab_->state;
    if (!QDir(s.pdfFolder).exists()) {
        ui::msgBox(QStringLiteral("Folder in which reports need to be exported ") + s.pdfFolder +
                   QStringLiteral(" doesnot exists. ") + QStringLiteral("\n") +
                   QStringLiteral(" So exporting to Path ") + base::ProgramFolder::path());
        s.pdfFolder = base::ProgramFolder::path();
    }
    s.pdfFileName = PdfFilePath(s.pdfFolder, labno, s.patientFileName);
}

bool PrintTest::exportPdf() {
    if (!mayOutput()) return false;
    isValidFolder();
    const QString file = lab_->state.pdfFileName;
    const report::OutputResult out = report::exportPdf(lab_->labReport(), file);
    // Anything short of done leaves the tests unmarked.
    if (!out.done()) {
        ui::msgBox(QStringLiteral("Unable to create File ") + file + QStringLiteral("\n") +
                       QStringLiteral("Error has occured ") + out.error,
                   ui::Exclamation);
        return false;
    }
    // A report written to a file has left as much as a printed one.
    markPrinted();
    ui::msgBox(QStringLiteral("Report Exported to file ") + file);
    return true;
}

// Exports the report to a PDF and opens the mail dialog with the file attached and the addresses
// filled in. The header question comes before the approval check and the export, because answering
// yes closes this window and leaves the work to the rebuilt report.
void PrintTest::email() {
    if (!labReportServices().showEmailDialog) {
        ui::msgBox(NotAvailableText());
        return;
    }
    if (!built()) {
        ui::msgBox(QStringLiteral("There is no report to print."));
        return;
    }
    // The question is put only when the report was built without its header; answering no goes on
    // with the report as it is.
    if (!lab_->state.headerPrinted &&
        ui::msgBox(QStringLiteral("Do you want to print header on the Email Report"),
                   ui::YesNo + ui::Question) == ui::Yes) {
        // The opener builds the report again with its header, once this window is gone.
        reopenWithHeader_ = true;
        reject();
        return;
    }
    if (!mayOutput()) return;
    try {
        // The folder check also composes pdfFileName, so it must run before the name is copied
        // into the mail.
        isValidFolder();
        EmailReport mail;
        mail.strmsg = QStringLiteral("Report ");
        mail.strSubject = QStringLiteral("Report ");
        mail.sStrFileName = lab_->state.pdfFileName;
        const report::OutputResult out = report::exportPdf(lab_->labReport(), mail.sStrFileName);
        if (!out.done()) {
            ui::msgBox(out.error, ui::Exclamation);
            return;
        }
        db::Connection& conn = lab_->connection();
        // The outer join keeps a booking whose patient row is absent: the date and the referrer
        // still arrive, and the name and address come out empty. The values below are read by
        // their position in this select.
        db::Recordset booking = conn.query(
            QStringLiteral(
                "select labm.tdate, patient.name, patient.loginid, labm.refcon from labm "
                "left outer join patient on labm.pcode = patient.code "
                "where labm.labno = ?"),
            {base::Value(labno)});
        // Without a booking row the mail keeps the plain "Report " text and gets no addresses from
        // here, but the dialog still opens.
        if (!booking.eof()) {
            const QString name = core::ToStr(booking.value(1));
            const base::Value date = booking.value(0);
            const QString refcon = core::ToStr(booking.value(3)).trimmed();
            QString consultantMail;
            if (!refcon.isEmpty()) {
                db::Recordset c =
                    conn.query(QStringLiteral("select email from consmast where code = ?"),
                               {base::Value(refcon)});
                if (!c.eof()) consultantMail = core::ToStr(c.value(0));
            }
            // The laboratory's own text is used only when this setting is "Y". In it, every
            // <<Patname>> and <<Date>> is replaced; the built-in letter below formats the date
            // itself, such as 05/Mar/2024.
            if (core::GetSetting(QStringLiteral("chktomailtx")).trimmed().toUpper() ==
                QLatin1String("Y")) {
                mail.strmsg = core::GetSetting(QStringLiteral("txttomail"));
                mail.strmsg.replace(QLatin1String("<<Patname>>"), name);
                mail.strmsg.replace(QLatin1String("<<Date>>"), core::ToStr(date));
            } else {
                mail.strmsg =
                    QStringLiteral("Dear ") + name + QStringLiteral("\n") +
                    QStringLiteral(" Please find the Diagnostic Report for Tests dated ") +
                    core::ToDate(date).format(QStringLiteral("dd/MMM/yyyy")) +
                    QStringLiteral(" as in attachment. ");
            }
            // The patient's loginid serves as the mail address, with the referring consultant in
            // copy.
            mail.strTo = core::ToStr(booking.value(2));
            mail.strCC = consultantMail;
        }
        // Closing the dialog without a true result leaves the tests unmarked, although the PDF
        // file has already been written.
        if (labReportServices().showEmailDialog(mail, this)) markPrinted();
    } catch (const base::Error& e) {
        ui::msgBox(e.description());
    }
}

// Returns 0 both when the field is not in the report and when no report is built. Only the first
// case adds a warning, since the warning is kept in lab_.
int PrintTest::GETTABCOLNO(const QString& field) {
    const int position = built() ? lab_->labReport().fieldPosition(field) : 0;
    if (position == 0 && built())
        lab_->addWarning(QStringLiteral("Field ") + field + QStringLiteral(" not found "));
    return position;
}

}  // namespace labreport
