/*
 * Shows a fixed sample receipt in the viewer, filled with four identical made-up rows and no
 * booking data. The constructor does all the work: it fills the rows, lays out two detail sections
 * and a footer, and hands the report to the viewer. report_ keeps the report for the window.
 */
#include "frmreceiptviewnew.h"

#include <QVBoxLayout>

namespace receipts {

frmreceiptviewnew::frmreceiptviewnew(QWidget* parent)
    : QDialog(parent), report_(std::make_unique<report::Report>()) {
    setObjectName(QStringLiteral("frmreceiptviewnew"));
    setWindowTitle(QStringLiteral("Receipt Viewer"));
    report::Report& r = *report_;
    // The values in addRow() follow this column order. The last two, taxamount and AmountwithTax,
    // stay empty, and no object in the layout shows them.
    report::RowSet rows({"Hdr", "invoiceno", "AccountNo", "ourcompanyname", "TestName", "TestCode",
                         "rate", "qty", "amount", "taxamount", "AmountwithTax"});
    const QString sample = QStringLiteral("ahhahaha");
    for (int i = 0; i < 4; ++i)
        rows.addRow({sample,
                     sample,
                     sample,
                     sample,
                     QStringLiteral("NAme 1 "),
                     QStringLiteral("Code 1"),
                     1.0,
                     2.0,
                     2.0,
                     {},
                     {}});
    r.setData(std::move(rows));
    r.setLeftMargin(1440);
    r.setTopMargin(1440);
    // Returns the new object so that a caller can go on setting it up, as the quantity field does
    // with its name.
    const auto field = [](report::Section& s, const char* ref, double left, double width) {
        report::ReportObject& o = s.addField(QString::fromLatin1(ref), left, 0);
        o.setWidth(width);
        o.setHeight(255);
        o.setFontName(QStringLiteral("Arial"));
        o.setCanGrow(true);
        return &o;
    };
    report::Section& line = r.details().section(1);
    // Code spans 0 to 1400, name 1500 to 4800 and rate 5000 to 6200, so the columns do not
    // overlap. The quantity sits in its own section at the rate's left edge.
    field(line, "{NewReceipt_ttx.TestCode}", 0, 1400);
    field(line, "{NewReceipt_ttx.TestName}", 1500, 3300);
    field(line, "{NewReceipt_ttx.Rate}", 5000, 1200);
    report::Section& qtyLine = r.details().addSection();
    field(qtyLine, "{NewReceipt_ttx.Qty}", 5000, 1200)->setName(QStringLiteral("QTYOBJECT"));
    // Runs on the section instance and finds the field by the name given above, so the two must
    // match. Every sample row has quantity 2.0, so the early return is not taken and each quantity
    // gets the red Courier New.
    qtyLine.setFormatHandler([](report::SectionInstance& i) {
        if (i.fieldValue(QStringLiteral("QTYOBJECT")).toDouble() != 2) return;
        report::ReportObject* q = i.object(QStringLiteral("QTYOBJECT"));
        q->setFontName(QStringLiteral("Courier New"));
        q->setTextColour(QColor(200, 0, 0));
    });
    report::Section& foot = r.reportFooter().section(1);
    report::ReportObject& hdr = foot.addField(QStringLiteral("{NewReceipt_ttx.Hdr}"), 0, 0);
    hdr.setWidth(6000);
    hdr.setTextFormat(report::TextFormat::Rtf);
    // Below the header text, so that both can be read.
    foot.addText(QStringLiteral("THIS IS STATIC FOOTER"), 0, 300).setWidth(6000);
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setReport(report_.get());
    CRViewer1->setZoom(100);
    auto* all = new QVBoxLayout(this);
    all->addWidget(CRViewer1);
    resize(900, 700);
}

}  // namespace receipts
