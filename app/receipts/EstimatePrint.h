#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/report/Preview.h"
#include "platform/report/ReportEngine.h"

class QPushButton;

namespace receipts {

// The printed estimate of a set of tests, over the estimate screen's tables
// tmpestimate (one row a test) and ESTIMATEHDFT (the heading and footing, read
// once): heading, patient block, one line a test with its rate and precautions,
// the total, and the footing on every page (lbchkrcft) or once after the total.
// `patientName` is the name the estimate screen gives, replaced by the first
// test row's. Raises what fails to be read.
std::unique_ptr<report::Report> BuildEstimate(const QString& patientName);

// "Form2": the estimate in the report viewer at 70 %, with "&Print" (on
// printset.printer2 or the default printer, without a dialog) and "E&xit"; Esc
// closes it.
class winrct2 : public QDialog {
    Q_OBJECT

public:
    explicit winrct2(std::unique_ptr<report::Report> estimate, QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    report::Report& estimateReport() { return *report_; }

    report::OutputResult printAtOnce();

    // As the estimate screen's print opens it: builds the estimate and shows it
    // modally with the preview flag, else prints it at once. A step that fails
    // ends with its message and nothing printed (false).
    static bool open(const QString& patientName, bool preview, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<report::Report> report_;
};

// The estimate's printer: printset.printer2 when the system has it (matched
// exactly), else "" (the default printer).
QString EstimatePrinter();

}  // namespace receipts
