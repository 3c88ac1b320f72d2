// The estimate print: the cost of a set of tests for a patient, laid out on the
// report engine over the estimate screen's two tables.
#include "EstimatePrint.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/ReportValues.h"
#include "app/labreport/ReceiptPage.h"
#include "app/printing/frmprntset.h"
#include "app/receipts/ReceiptText.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

using report::Alignment;
using report::ReportObject;
using report::Section;

ReportObject& text(Section& s, double left, double top, double width, const QString& t, bool bold) {
    ReportObject& o = s.addText(t, left, top);
    o.setWidth(width);
    o.setBold(bold);
    o.setCanGrow(true);
    return o;
}

}  // namespace

std::unique_ptr<report::Report> BuildEstimate(const QString& patientName) {
    db::Connection& c = core::SharedConnection();
    auto r = std::make_unique<report::Report>();
    r->setPaper(QPageSize::A4);
    r->setOrientation(QPageLayout::Portrait);
    r->setLeftMargin(ReceiptSettingTwips("lblftmrgn", 1));
    r->setTopMargin(ReceiptSettingTwips("lbtopmrgn", 1));
    const double W = ReceiptSettingTwips("lbpgwd", 8) - r->leftMargin() - r->rightMargin();
    r->reportHeader().section(1).setHeight(0);
    r->pageFooter().section(1).setHeight(ReceiptSettingTwips("lbFtHt", 1));
    r->reportFooter().section(1).setHeight(0);
    const QString perPage = core::GetReportValue(QStringLiteral("lbchkrcft"));
    const bool footEveryPage = perPage.trimmed().isEmpty() || core::ToBool(QString(perPage));

    // The heading and footing once, whatever rows the table holds.
    QString head, foot;
    db::Recordset hf = c.query(QStringLiteral("select head, foot from estimatehdft"));
    if (!hf.eof()) {
        head = core::ToStr(hf.value(0));
        foot = core::ToStr(hf.value(1));
    }
    QString name = patientName, age, sex, panel;
    report::RowSet rows({"TEST", "cost", "precaution", "STRHEAD", "STRFOOT"});
    double total = 0;
    bool first = true;
    db::Recordset t = c.query(
        QStringLiteral("select name, panel, age, sex, test, cost, precaution from tmpestimate"));
    for (; !t.eof(); t.moveNext()) {
        if (first) {
            name = core::ToStr(t.value(0));
            age = core::ToStr(t.value(2));
            sex = core::ToStr(t.value(3));
            const QString code = core::ToStr(t.value(1));
            if (!code.trimmed().isEmpty())
                panel = core::LookupByCode(code, QStringLiteral("panel"));
            first = false;
        }
        total += core::ToDbl(t.value(5));
        rows.addRow({core::ToStr(t.value(4)),
                     core::FormatAmount(base::Value(core::ToDbl(t.value(5))), core::DecimalForm,
                                        false, true, 0),
                     core::ToStr(t.value(6)), head, foot});
    }

    // The page header: heading, patient block, captions.
    report::Area& ph = r->pageHeader();
    ReportObject& h = ph.section(1).addField(QStringLiteral("{ado.STRHEAD}"), 0, 0);
    h.setTextFormat(report::TextFormat::Rtf);
    h.setCanGrow(true);
    h.setWidth(W);
    Section& title = ph.addSection();
    ReportObject& blank = text(title, 0, 0, W, QString(), true);
    blank.setFontSize(20);
    blank.setUnderline(true);
    blank.setAlignment(Alignment::Centre);
    Section& block = ph.addSection();
    if (!name.trimmed().isEmpty()) {
        text(block, 100, 0, 1440, QStringLiteral("Name"), true);
        text(block, 1600, 0, 2880, name, false);
    }
    text(block, 5600, 0, 1440, QStringLiteral("Date"), true);
    text(block, 7100, 0, 2880,
         QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), false);
    if (!age.trimmed().isEmpty()) {
        text(block, 100, 400, 1440, QStringLiteral("Age"), true);
        text(block, 1600, 400, 2880, age, false);
    }
    if (!sex.trimmed().isEmpty()) {
        text(block, 5600, 400, 1440, QStringLiteral("Sex"), true);
        text(block, 7100, 400, 1440, sex, false);
    }
    if (!panel.trimmed().isEmpty()) {
        text(block, 100, 800, 1440, QStringLiteral("Panel"), true);
        text(block, 1600, 800, 2880, panel.trimmed(), false);
    }
    Section& caps = ph.addSection();
    caps.setHeight(200);
    caps.addBox(10, 100, 10035, 500);
    text(caps, 500, 200, 3500, QStringLiteral("Test Name"), true);
    text(caps, 4000, 200, 1000, QStringLiteral("Rate"), true).setAlignment(Alignment::Right);
    text(caps, 5500, 200, 4500, QStringLiteral("Precautions"), true);

    // One line a test.
    Section& d = r->details().section(1);
    d.addField(QStringLiteral("{ado.TEST}"), 500, 200).setWidth(3500);
    d.addField(QStringLiteral("{ado.cost}"), 4000, 200).setWidth(1000);
    d.object(2).setAlignment(Alignment::Right);
    ReportObject& p = d.addField(QStringLiteral("{ado.precaution}"), 5500, 200);
    p.setWidth(4500);
    p.setAlignment(Alignment::Right);
    p.setCanGrow(true);
    d.object(1).setCanGrow(true);

    // The total, and the footing.
    report::Area& rf = r->reportFooter();
    rf.section(1).setHeight(200);
    Section& sum = rf.addSection();
    sum.addLine(0, 0, 10020, 0).setLineThickness(1);
    text(sum, 500, 200, 3500, QStringLiteral("Total Amount").toUpper(), true);
    text(sum, 4000, 200, 1000,
         core::FormatAmount(base::Value(total), core::DecimalForm, false, true, 0), true)
        .setAlignment(Alignment::Right);
    Section& footSection = footEveryPage ? r->pageFooter().section(1) : rf.addSection();
    ReportObject& f = footSection.addField(QStringLiteral("{ado.STRFOOT}"), 0, 0);
    f.setTextFormat(report::TextFormat::Rtf);
    f.setCanGrow(true);
    f.setWidth(W);
    r->setData(std::move(rows));
    return r;
}

QString EstimatePrinter() {
    return printing::ConfiguredPrinter(printing::PrinterRole::Report);
}

winrct2::winrct2(std::unique_ptr<report::Report> estimate, QWidget* parent)
    : QDialog(parent), report_(std::move(estimate)) {
    setObjectName(QStringLiteral("winrct2"));
    setWindowTitle(QStringLiteral("Form2"));
    auto* top = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("&Print"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    top->addStretch(1);
    top->addWidget(Command1);
    top->addWidget(Command2);
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    setTabOrder(Command2, Command1);
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setReport(report_.get());
    CRViewer1->setZoom(70);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(CRViewer1, 1);
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { (void)printAtOnce(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { close(); });
}

report::OutputResult winrct2::printAtOnce() {
    report::PrintOptions o;
    o.printer = EstimatePrinter();
    const report::OutputResult r = report::printReport(*report_, o);
    if (r.failed()) ui::msgBox(r.error);
    return r;
}

void winrct2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool winrct2::open(const QString& patientName, bool preview, QWidget* parent) {
    std::unique_ptr<report::Report> estimate;
    try {
        estimate = BuildEstimate(patientName);
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Unable to print the estimate: ") +
                   core::ShownText(e, QStringLiteral("Estimate")));
        return false;
    }
    winrct2 w(std::move(estimate), parent);
    if (!preview) return w.printAtOnce().done();
    w.setWindowState(Qt::WindowMaximized);
    w.exec();
    return true;
}

}  // namespace receipts
