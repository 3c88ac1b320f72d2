#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/Preview.h"
#include "platform/report/ReportEngine.h"

class QPushButton;

// The worksheet's two prints: the test-wise worksheet in blocks of seven test
// columns, and the patient-wise worksheet of four tests to a line. Their rows go
// straight into the report's own row set, so two workstations' prints never mix.
namespace results {

class frmgridperform;

// One row of the test-wise print: a lab number in one block of test columns.
struct TestWiseRow {
    QString Patname;                  // "name(labno)"
    int grp = 0;                      // block, from 1
    std::array<QString, 10> headcap;  // 1 .. 7 filled
    std::array<QString, 10> headval;
    int sno = 0;  // over the whole print
};
std::vector<TestWiseRow> TestWiseRows(const frmgridperform& w);
QString TestWiseTitle(const frmgridperform& w);
std::unique_ptr<report::Report> BuildTestWiseReport(const std::vector<TestWiseRow>& rows,
                                                    const QString& title);

// One printed line of the patient-wise print: a lab number and up to four tests.
struct PatientLine {
    QString LabNo;
    QString Patname;
    std::array<std::optional<QString>, 4> test;
    std::array<std::optional<QString>, 4> value;
};
std::vector<PatientLine> PatientWiseLines(const frmgridperform& w);
QString PatientWiseHeading(const frmgridperform& w);
std::unique_ptr<report::Report> BuildPatientWiseReport(const std::vector<PatientLine>& lines,
                                                       const QString& heading,
                                                       bool extraSpaceInDetail);

// "WorkSheet": the test-wise worksheet, to page through and print.
class frmViewWorkSheet;
// Opens the test-wise print of the worksheet in a window of its own (modeless),
// and keeps its design as "test.rpt" in the program folder.
QWidget* OpenTestWisePrint(frmgridperform& w);

// "Patient Wise Work Sheet": the patient-wise worksheet and its PDF.
class frmpatientwiseworksheet : public QDialog {
    Q_OBJECT
public:
    explicit frmpatientwiseworksheet(QWidget* parent = nullptr);
    ~frmpatientwiseworksheet() override;

    QString repcaption;
    bool ExtraSpaceinDetail = false;
    std::vector<PatientLine> lines;

    // Builds the report and shows it; the opener calls it once its members are set.
    void Form_Load();
    void cmdPDF_Click();
    // The file the PDF goes to.
    QString pdfPath() const;

    report::ReportViewer* CRViewer1;
    QPushButton* cmdPDF;
    report::Report* builtReport() const { return report_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<report::Report> report_;
    QString pdfFolder_;
};

QWidget* OpenPatientWisePrint(frmgridperform& w);

}  // namespace results
