/*
 * Turns the worksheet grid into two landscape reports. In both, the grid is first copied into
 * plain rows, a report is built from those rows, and a modeless window shows it, so later changes
 * to the grid do not reach a print already open. The test-wise print puts patients down the page
 * and tests across in blocks of seven, while the patient-wise print groups by lab number with four
 * tests to a line. The report must outlive the window that draws from it, and each print arranges
 * this in its own way.
 */
#include "WorksheetPrints.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include "ResultServices.h"
#include "app/booking/TwipsControls.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/ReportValues.h"
#include "controls/datepicker/zvDate.h"
#include "frmgridperform.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace results {

namespace {

// Red is in the lowest byte: 212 + 208 * 256 + 200 * 65536.
constexpr qint64 kGrey = 13160660;  // RGB 212, 208, 200
// Must match the seven headval and headcap columns of the test-wise report.
constexpr int kBlockColumns = 7;

QString dateText(const zvDate* d) {
    return d->value().format(QStringLiteral("dd/MMM/yy"));
}

// Both prints begin their heading here. The dates appear only while chkhead is ticked;
// printheadtext follows in either case.
QString headingStart(const frmgridperform& w) {
    QString t = QStringLiteral("WorkSheet");
    if (w.chkhead->isChecked())
        t += QStringLiteral("  from ") + dateText(w.zvfdate) + QStringLiteral(" to ") +
             dateText(w.zvtdate);
    return t + w.printheadtext;
}

void writeDesign(const report::Report& r, const QString& name) {
    QFile copy(base::ProgramFolder::file(name));
    // A file that cannot be opened is passed over without a message, and the print goes on.
    if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
        copy.write(QJsonDocument(r.designJson()).toJson());
}

// The window of a report it owns: the report lives as long as the window.
struct OwnedReport {
    std::unique_ptr<report::Report> report;
};

}  // namespace

// --- test-wise ----------------------------------------------------------------

std::vector<TestWiseRow> TestWiseRows(const frmgridperform& w) {
    std::vector<TestWiseRow> rows;
    // The first field tells where the value cells begin, so without fields there is nothing to
    // locate or print.
    if (w.COllTest.empty()) return rows;
    const ui::Grid* g = w.fg1;
    // Takes the first field to be the top left value cell; the rows above it and the columns
    // before it hold captions and patient data.
    const int firstRow = w.COllTest.front()->inWorksheetViewRowno;
    const int firstCol = w.COllTest.front()->inWorksheetViewColno;
    const int lastCol = g->cols() - 1;
    int sno = 0, block = 0;
    // Cuts the test columns into blocks of seven, the last taking what remains. With columns 2 to
    // 16 the blocks are 2 to 8, 9 to 15 and 16 alone, so k below never passes 6.
    for (int start = firstCol; start <= lastCol;) {
        const int end =
            lastCol - start + 1 >= kBlockColumns + 1 ? start + kBlockColumns - 1 : lastCol;
        ++block;
        // All patients are listed again for each block, so the rows of one block stay together, as
        // the grouping on grp needs.
        for (int r = firstRow; r < g->rows(); ++r) {
            TestWiseRow row;
            // Column 1 holds the name and column 0 the lab number, giving "name(lab number)".
            row.Patname = g->textMatrix(r, 1).trimmed() + QLatin1Char('(') +
                          g->textMatrix(r, 0).trimmed() + QLatin1Char(')');
            row.grp = block;
            for (int c = start; c <= end; ++c) {
                const size_t k = size_t(c - start);
                // Grid row 2 holds the test names. They are repeated in every row because the page
                // header reads them from the data.
                row.headcap[k] = g->textMatrix(2, c);
                // An X marks a cell without a field, that is, a test this patient does not have on
                // the sheet. A field that is blank, or of a kind other than T and C, leaves
                // headval as it was, so it can be told from the X.
                const TESTCAPS* f = w.getTestCap(r, c);
                if (!f)
                    row.headval[k] = QStringLiteral("X");
                else if ((f->typ == QLatin1String("T") || f->typ == QLatin1String("C")) &&
                         !f->tval.trimmed().isEmpty())
                    row.headval[k] = f->tval;
            }
            row.sno = ++sno;
            rows.push_back(std::move(row));
        }
        if (end >= lastCol) break;
        start = end + 1;
    }
    return rows;
}

QString TestWiseTitle(const frmgridperform& w) {
    return headingStart(w);
}

std::unique_ptr<report::Report> BuildTestWiseReport(const std::vector<TestWiseRow>& rows,
                                                    const QString& title) {
    // The values below are added by position, so this order and theirs must change together: grp
    // and Patname, then seven each of headval, headcap and val, 23 in all.
    QStringList columns{QStringLiteral("grp"), QStringLiteral("Patname")};
    for (int i = 1; i <= 7; ++i) columns << QStringLiteral("headval%1").arg(i);
    for (int i = 1; i <= 7; ++i) columns << QStringLiteral("headcap%1").arg(i);
    for (int i = 1; i <= 7; ++i) columns << QStringLiteral("val%1").arg(i);
    report::RowSet data(columns);
    for (const TestWiseRow& r : rows) {
        std::vector<base::Value> v{r.grp, r.Patname};
        for (int i = 0; i < 7; ++i) v.push_back(r.headval[size_t(i)]);
        for (int i = 0; i < 7; ++i) v.push_back(r.headcap[size_t(i)]);
        for (int i = 0; i < 7; ++i) v.push_back(base::Value::null());
        data.addRow(std::move(v));
    }
    auto rep = std::make_unique<report::Report>();
    report::Report& r = *rep;
    r.setPaper(QPageSize::A4);
    r.setOrientation(QPageLayout::Landscape);
    r.setLeftMargin(500);
    r.setRightMargin(500);
    r.setTopMargin(500);
    r.setBottomMargin(700);
    r.setData(std::move(data));
    // Read after paper, orientation and side margins are set, since the title and the rules are to
    // span the resulting width.
    const double width = r.printableWidth();
    // Test column i starts at 3400 + (i - 1) * 1700, so the seventh runs from 13600 to 15200. A
    // gap of 100 is left after the name and between the columns.
    constexpr double kName = 3300, kLeft = 3400, kStep = 1700, kWidth = 1600;

    report::Section& head = r.reportHeader().section(1);
    report::ReportObject& caption = head.addText(title, 0, 0);
    caption.setName(QStringLiteral("Text1"));
    caption.setWidth(width);
    caption.setAlignment(report::Alignment::Centre);
    caption.setBold(true);
    caption.setFontSize(14);
    caption.setCanGrow(true);
    head.setHeight(450);

    // The page header's third section holds the block's test names.
    r.pageHeader().section(1).setHeight(0);
    // An empty second section keeps the captions in the third and the rule in the fourth.
    r.pageHeader().addSection().setHeight(0);
    report::Section& captions = r.pageHeader().addSection();
    captions.setHeight(330);
    captions.addText(QStringLiteral("Patient"), 0, 30).setBold(true);
    for (int i = 1; i <= 7; ++i) {
        report::ReportObject& f = captions.addField(QStringLiteral("{ADO.headcap%1}").arg(i),
                                                    kLeft + (i - 1) * kStep, 30);
        f.setWidth(kWidth);
        f.setCanGrow(true);
        f.setBold(true);
    }
    // The rule below the captions, however many lines they took.
    r.pageHeader().addSection().setHeight(30);
    // The number 4 counts the sections added above; adding or removing one there means changing it
    // here.
    r.pageHeader().section(4).addLine(0, 0, width, 0);

    // One group per block, so that a change of grp can start a new page with its own test names.
    report::Group& block = r.addGroup(QStringLiteral("{ADO.grp}"));
    report::Section& blockHead = block.header().section(1);
    blockHead.setHeight(0);
    // The first block follows the title on its page; each later block header asks for a new page.
    // The flag is shared with the handler because the handler is still needed after this function
    // has returned.
    auto firstSeen = std::make_shared<bool>(false);
    blockHead.setFormatHandler([firstSeen](report::SectionInstance& i) {
        if (!*firstSeen)
            *firstSeen = true;
        else
            i.setNewPageBefore(true);
    });
    block.footer().section(1).setHeight(0);

    report::Section& row = r.details().section(1);
    row.setHeight(300);
    report::ReportObject& name = row.addField(QStringLiteral("{ADO.PATNAME}"), 0, 30);
    name.setWidth(kName);
    name.setCanGrow(true);
    for (int i = 1; i <= 7; ++i) {
        report::ReportObject& v =
            row.addField(QStringLiteral("{ADO.headval%1}").arg(i), kLeft + (i - 1) * kStep, 30);
        v.setWidth(kWidth);
        v.setCanGrow(true);
        report::ReportObject& extra =
            row.addField(QStringLiteral("{ADO.Val%1}").arg(i), kLeft + (i - 1) * kStep, 30);
        extra.setWidth(kWidth);
    }
    // Lies 5 above the bottom of the 300 high row and separates the patients.
    row.addLine(0, 295, width, 295).setLineColourRgb(kGrey);
    return rep;
}

QWidget* OpenTestWisePrint(frmgridperform& w) {
    auto rep = BuildTestWiseReport(TestWiseRows(w), TestWiseTitle(w));
    // Written at every print, replacing the file of the print before.
    writeDesign(*rep, QStringLiteral("test.rpt"));
    // A shared holder lets the lambda below keep the report alive after this function returns.
    auto owner = std::make_shared<OwnedReport>();
    owner->report = std::move(rep);
    auto* window = new report::PreviewWindow(owner->report.get(), w.window());
    window->setObjectName(QStringLiteral("frmViewWorkSheet"));
    window->setWindowTitle(QStringLiteral("WorkSheet"));
    // The window deletes itself when closed, so the returned pointer must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    // Qt emits destroyed from the QObject destructor, when the window's own destructor has already
    // run, so the report is still there for as long as the window may use it.
    QObject::connect(window, &QObject::destroyed, [owner] { owner->report.reset(); });
    window->show();
    if (!owner->report->warnings().isEmpty())
        ui::msgBox(owner->report->warnings().join(QLatin1Char('\n')), ui::OkOnly + ui::Exclamation);
    return window;
}

// --- patient-wise ---------------------------------------------------------------

std::vector<PatientLine> PatientWiseLines(const frmgridperform& w) {
    std::vector<PatientLine> lines;
    // As in the test-wise print, the first field gives the first patient row.
    if (w.COllTest.empty()) return lines;
    const ui::Grid* g = w.fg1;
    const int firstRow = w.COllTest.front()->inWorksheetViewRowno;
    const int lastRow = g->rows() - 1;
    for (int r = firstRow; r <= lastRow; ++r) {
        // From column 4 on, the grid holds pairs: a test name in an even column and its value in
        // the next one, as in 4 and 5, then 6 and 7.
        for (int c = 4; c <= g->cols() - 1; c += 2) {
            const QString name = g->textMatrix(r, c);
            // A blank name means that this pair holds no test, so it takes up no slot on the line.
            if (name.trimmed().isEmpty()) continue;
            const QString patname = g->textMatrix(r, 1).trimmed() + QLatin1Char('(') +
                                    g->textMatrix(r, 0).trimmed() + QLatin1Char(')');
            // A line holds four tests of one lab number; the lab number is in the name.
            const bool sameLine =
                !lines.empty() && !lines.back().test[3] &&
                lines.back().Patname.trimmed().toUpper() == patname.trimmed().toUpper();
            // A new line starts when there is none yet, when the fourth slot is taken or when the
            // patient changes. Six tests of one patient thus give a line of four and a line of
            // two. Only the last line is compared, so a patient's tests must be adjacent in the
            // grid to share one.
            if (!sameLine) {
                PatientLine l;
                l.LabNo = g->textMatrix(r, 0);
                l.Patname = patname;
                lines.push_back(std::move(l));
            }
            // Taken after the push_back, which may have moved the lines.
            PatientLine& l = lines.back();
            // The fourth slot is free at this point, so the loop always finds a place. Name and
            // value go to the same k and stay paired.
            for (size_t k = 0; k < 4; ++k)
                if (!l.test[k]) {
                    l.test[k] = name;
                    l.value[k] = g->textMatrix(r, c + 1);
                    break;
                }
        }
    }
    return lines;
}

QString PatientWiseHeading(const frmgridperform& w) {
    QString t = headingStart(w);
    // The addition needs both the option and the department box.
    if (w.optLabSelected->isChecked() && w.chklabdept->isChecked())
        t += QStringLiteral(" for Selected Labs");
    return t;
}

std::unique_ptr<report::Report> BuildPatientWiseReport(const std::vector<PatientLine>& lines,
                                                       const QString& heading,
                                                       bool extraSpaceInDetail) {
    // Names and values alternate here: Test1, Testval1, Test2 and so on. The rows below are filled
    // in the same order.
    QStringList columns{QStringLiteral("LabNo"), QStringLiteral("Patname")};
    for (int i = 1; i <= 4; ++i)
        columns << QStringLiteral("Test%1").arg(i) << QStringLiteral("Testval%1").arg(i);
    report::RowSet data(columns);
    for (const PatientLine& l : lines) {
        std::vector<base::Value> v{l.LabNo, l.Patname};
        for (size_t k = 0; k < 4; ++k) {
            // A slot without a test goes in as Null, so a line with two tests still has all ten
            // columns.
            v.push_back(l.test[k] ? base::Value(*l.test[k]) : base::Value::null());
            v.push_back(l.value[k] ? base::Value(*l.value[k]) : base::Value::null());
        }
        data.addRow(std::move(v));
    }
    auto rep = std::make_unique<report::Report>();
    report::Report& r = *rep;
    r.setData(std::move(data));
    r.setPaper(QPageSize::A4);
    r.setOrientation(QPageLayout::Landscape);
    // The four slots repeat every 3700. In the first, the name runs from 100 to 2100 and the value
    // from 2200 to 3700; the next name starts at 3800.
    constexpr double nameLeft[4] = {100, 3800, 7500, 11200};
    constexpr double valueLeft[4] = {2200, 5900, 9600, 13300};
    // The right edge of the frame is 14850, 50 beyond the end of the last value.
    constexpr double kNameWidth = 2000, kValueWidth = 1500, kRight = 13300 + 1500 + 50;

    // Every change of the lab number starts a group, in the order of the lines.
    report::Group& lab = r.addGroup(QStringLiteral("{ADO.LabNo}"));
    // The patient's name is printed once per group, above the lines of that lab number.
    report::Section& gh1 = lab.header().section(1);
    report::ReportObject& patient = gh1.addField(QStringLiteral("{ado.patname}"), 0, 3);
    patient.setAlignment(report::Alignment::Left);
    patient.setBold(true);
    patient.setWidth(11550);
    patient.setFontSize(12);
    patient.setUnderline(true);
    patient.setCanGrow(true);
    patient.setBackColourRgb(kGrey);

    report::Section& ph1 = r.pageHeader().section(1);
    for (int k = 0; k < 4; ++k) {
        report::ReportObject& t = ph1.addText(QStringLiteral("Test"), nameLeft[k], 0);
        t.setWidth(kNameWidth);
        t.setCanGrow(true);
        t.setBold(true);
        report::ReportObject& v = ph1.addText(QStringLiteral("Test Value"), valueLeft[k], 0);
        v.setWidth(kValueWidth);
        v.setCanGrow(true);
        v.setBold(true);
    }

    report::Section& d1 = r.details().section(1);
    for (int k = 0; k < 4; ++k) {
        report::ReportObject& t =
            d1.addField(QStringLiteral("{Ado.test%1}").arg(k + 1), nameLeft[k], 0);
        t.setWidth(kNameWidth);
        t.setCanGrow(true);
        report::ReportObject& v =
            d1.addField(QStringLiteral("{Ado.testval%1}").arg(k + 1), valueLeft[k], 0);
        v.setWidth(kValueWidth);
        v.setCanGrow(true);
    }
    report::Section& d2 = r.details().addSection();
    // The extra space is an empty section below each line of tests, 400 high instead of 5.
    d2.setHeight(extraSpaceInDetail ? 400 : 5);
    // Closes each line of tests: it carries the rule across the page, and the column lines end in
    // it.
    report::Section& d3 = r.details().addSection();
    d3.setHeight(5);

    report::Section& rh1 = r.reportHeader().section(1);
    rh1.setHeight(0);
    report::ReportObject& title = rh1.addText(heading, 0, 0);
    title.setAlignment(report::Alignment::Centre);
    title.setWidth(11550);
    title.setBold(true);
    title.setFontSize(13);
    title.setCanGrow(true);
    // The left and right frame lines start in this second section, below the heading.
    report::Section& rh2 = r.reportHeader().addSection();
    rh2.setHeight(0);

    r.pageFooter().section(1).setHeight(0);
    report::Section& rf1 = r.reportFooter().section(1);
    rf1.setHeight(0);
    lab.footer().section(1).setHeight(0);

    // The grey band behind the captions.
    ph1.addBox(0, 0, kRight, ph1.contentHeight()).setFillColourRgb(kGrey);
    // Added only to hold the rule beneath the patient's name; the rule above the name is in the
    // first header section.
    report::Section& gh2 = lab.header().addSection();
    gh2.setHeight(5);
    gh1.addLine(0, 0, kRight, 0);
    gh2.addLine(0, 0, kRight, 0);
    d3.addLine(0, 0, kRight, 0);
    // The last argument is the section where the line ends, so this left edge runs from below the
    // heading to the report footer. The line at kRight does the same on the other side.
    rh2.addLine(0, 0, 0, 0, &rf1);
    // Each line stands 20 left of a column: 2180 before the value at 2200, 3780 before the second
    // name at 3800. They run from the tests to the closing section, through the extra space
    // between.
    for (double x : {2180.0, 5880.0, 9580.0, 13280.0, 3780.0, 7480.0, 11180.0})
        d1.addLine(x, 0, x, 0, &d3);
    rh2.addLine(kRight, 0, kRight, 0, &rf1);

    r.setBottomMargin(700);
    r.setTopMargin(500);
    r.setLeftMargin(500);
    return rep;
}

// Only the controls are set up here. The report is built in Form_Load, once the opener has filled
// in the lines, the caption and the spacing choice.
frmpatientwiseworksheet::frmpatientwiseworksheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmpatientwiseworksheet"));
    setWindowTitle(QStringLiteral("Patient Wise Work Sheet"));
    resize(ui::twipsToPixels(14400), ui::twipsToPixels(9600));
    cmdPDF = booking::button(this, "cmdPDF", QStringLiteral("PDF"), 120, 60, 1000, 380);
    CRViewer1 = booking::place<report::ReportViewer>(this, "CRViewer1", 120, 500, 14100, 8900);
    auto* keys = ui::FocusKeyLayer::install(this);
    // Enter moves the focus on as Tab does.
    keys->setEnterAsTab(true);
    ui::connectGuarded(cmdPDF, &QPushButton::clicked, this, &frmpatientwiseworksheet::cmdPDF_Click);
}

frmpatientwiseworksheet::~frmpatientwiseworksheet() {
    // The members, report_ among them, are destroyed before QWidget deletes its child controls.
    // Without this the viewer would for a moment hold a pointer to a report already gone.
    CRViewer1->setReport(nullptr);
}

void frmpatientwiseworksheet::Form_Load() {
    pdfFolder_ = core::GetReportValue(QStringLiteral("pdflocapat"));
    // With no folder set up, the PDF goes to the program folder.
    if (pdfFolder_.trimmed().isEmpty()) pdfFolder_ = base::ProgramFolder::path();
    // Reads lines, repcaption and ExtraSpaceinDetail, so these must be set before the call;
    // changing them later does not alter the report.
    report_ = BuildPatientWiseReport(lines, repcaption, ExtraSpaceinDetail);
    CRViewer1->setReport(report_.get());
    CRViewer1->setZoom(100);
    // Unlike the test-wise print, this one writes its design only while query analysis is on.
    if (core::QueryAnalysisOn()) writeDesign(*report_, QStringLiteral("PatientWiseWorkSheet.rpt"));
    if (!report_->warnings().isEmpty())
        ui::msgBox(report_->warnings().join(QLatin1Char('\n')), ui::OkOnly + ui::Exclamation);
}

QString frmpatientwiseworksheet::pdfPath() const {
    // Trailing slashes of either kind are removed so that exactly one separates folder and file:
    // "D:/out//" gives "D:/out/PatientWiseWorkSheet.pdf". The file name is fixed, so every export
    // goes to the same path.
    QString folder = pdfFolder_.trimmed();
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    return folder + QStringLiteral("/PatientWiseWorkSheet.pdf");
}

void frmpatientwiseworksheet::cmdPDF_Click() {
    // There is no report until Form_Load has run.
    if (!report_) return;
    const QString path = pdfPath();
    const report::OutputResult out = report::exportPdf(*report_, path);
    if (out.done())
        ui::msgBox(QStringLiteral("Report Exported to file ") + path, ui::OkOnly);
    else
        ui::msgBox(QStringLiteral("Unable to create File ") + path + QLatin1Char('\n') +
                       QStringLiteral("Error has occured ") + out.error,
                   ui::OkOnly);
}

void frmpatientwiseworksheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int h = int(ui::pixelsToTwips(height())), wd = int(ui::pixelsToTwips(width()));
    // The limits are in twips, and passing one of them is enough. A window 9000 high and 10000
    // wide still refits the viewer; one within both limits leaves it at its last size.
    if (!(h > 8670 || wd > 12120)) return;
    // Keeps 200 twips free at the right and bottom; the lower bound of 0 prevents a negative size
    // in one direction when only the other is large.
    CRViewer1->resize(std::max(0, width() - CRViewer1->x() - ui::twipsToPixels(200)),
                      std::max(0, height() - CRViewer1->y() - ui::twipsToPixels(200)));
}

QWidget* OpenPatientWisePrint(frmgridperform& w) {
    auto* window = new frmpatientwiseworksheet(w.window());
    // The window deletes itself on close and its destructor releases the report, so the caller
    // must not use the pointer after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The three fields are filled before Form_Load, which builds the report from them; called
    // earlier, it would print an empty sheet.
    window->repcaption = PatientWiseHeading(w);
    window->ExtraSpaceinDetail = w.Chkextraspace->isChecked();
    window->lines = PatientWiseLines(w);
    window->Form_Load();
    window->setModal(false);
    window->show();
    return window;
}

}  // namespace results
