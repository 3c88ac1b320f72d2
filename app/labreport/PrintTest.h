#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "LabReport.h"

class QPushButton;

namespace report {
class ReportViewer;
}

namespace labreport {

// What a run of reports (Print Reports) shares: the printer, asked for once, the
// pictures, decoded once, and the reports' warnings, shown once when the run ends.
struct PrintRun {
    std::optional<report::PrintOptions> options;
    bool cancelled = false;  // the user cancelled the print dialog: the run stops
    std::shared_ptr<ReportPictures> pictures = std::make_shared<ReportPictures>();
    QStringList warnings;  // each once, in the order met
    // Shows the warnings gathered so far in one message, then forgets them.
    void showWarnings();
};

// The lab report window of one lab number. The opener sets the public members,
// then shows the window (the load builds the report and previews it) or, to print
// without a preview, calls printAtOnce().
//
// Controls: Command1, Command4, Command3, Command2 (first, previous, next, last
// page), Command5 "X", Cmdprint "F2: Print", cmdEmail "Email", cmdPDF "PDF",
// Command6 "Esc: Exit", the viewer CRViewer1.
class PrintTest : public QDialog {
    Q_OBJECT
public:
    explicit PrintTest(QWidget* parent = nullptr);
    ~PrintTest() override;

    bool SelectiveTests = false;
    QString DNO;
    bool forceheader = false;
    QString labno;
    QString frmCAPTION;
    QString firstest;
    bool prev = true;
    QString DepartmentCode;
    QStringList retStr;  // test or head codes; empty for every performed test

    // Sets the members from a request, in the order an opener sets them, and the
    // caption "Test Report Of " and the lab number as passed.
    void setRequest(const LabReportRequest& request);

    // Builds the report (the window's load); false when there is none to show,
    // the reason already shown.
    bool load();
    // Print mode: builds and prints without showing the window; true when printed.
    bool printAtOnce(PrintRun* run = nullptr);

    // The commands.
    bool print(PrintRun* run = nullptr);
    bool exportPdf();
    void email();
    // The PDF folder exists, or the program folder takes its place; sets the file name.
    void isValidFolder();
    // The 1-based position of a report field, 0 with a warning when there is none.
    int GETTABCOLNO(const QString& field);

    LabReport* lab() const { return lab_.get(); }
    report::ReportViewer* viewer() const { return viewer_; }
    // Set when the user wants the e-mail with the header: the opener closes this
    // window and opens the preview again with the header.
    bool reopenWithHeader() const { return reopenWithHeader_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool built() const;
    bool mayOutput();
    LabReportRequest request() const;
    void showWarnings();
    void markPrinted();

    std::unique_ptr<LabReport> lab_;
    PrintRun* run_ = nullptr;  // the run this report prints in, if any
    bool loaded_ = false;
    bool reopenWithHeader_ = false;
    report::ReportViewer* viewer_;
    QPushButton* print_;
    QPushButton* email_;
};

// Marks printed the performed tests of the lab number that the report printed
// (of the department, when one is given), with the server's time it left
// (PrintedOn), in one statement. Every way a report leaves calls it: printed,
// written to a PDF file, mailed, and the text-mode report's print, draft, PDF
// and mail.
void MarkTestsPrinted(const QString& labno, const QStringList& tests, const QString& dno,
                      db::Connection* conn = nullptr);

}  // namespace labreport
