/*
 * Shows a range of balance payment receipts in a modal viewer, with printing and PDF export.
 * open() builds the receipts before any window exists and creates one only when there is a report.
 * The window then takes over the built result, and the viewer, the print button and exportPdf()
 * share its report.
 */
#include "frmcrybalancepaymentreceipt.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "WindowsReceipt.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace receipts {

frmcrybalancepaymentreceipt::frmcrybalancepaymentreceipt(BalancePaymentReceipt receipt,
                                                         QWidget* parent)
    : QDialog(parent), receipt_(std::move(receipt)) {
    setObjectName(QStringLiteral("frmcrybalancepaymentreceipt"));
    setWindowTitle(QStringLiteral("IPD RECEIPT"));
    auto* top = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPDF = new QPushButton(QStringLiteral("PDF"), this);
    cmdPDF->setObjectName(QStringLiteral("cmdPDF"));
    top->addStretch(1);
    for (QPushButton* b : {cmdPrint, cmdPDF}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // The constructor is public and may be given a result without a report; the viewer then stays
    // empty, and printing and exporting return at once.
    if (receipt_.report) CRViewer1->setReport(receipt_.report.get());
    CRViewer1->setZoom(100);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(CRViewer1, 1);
    resize(900, 800);
    ui::connectGuarded(cmdPDF, &QPushButton::clicked, this, [this] { exportPdf(); });
    ui::connectGuarded(cmdPrint, &QPushButton::clicked, this, [this] {
        if (!receipt_.report) return;
        report::PrintOptions o;
        o.printer = ReceiptPrinter();
        const report::OutputResult r = report::printWithDialog(*receipt_.report, o);
        if (r.failed()) ui::msgBox(r.error);
    });
}

void frmcrybalancepaymentreceipt::exportPdf() {
    if (!receipt_.report) return;
    const QString file = BalancePaymentPdfPath(receipt_.labNo);
    const report::OutputResult r = report::exportPdf(*receipt_.report, file);
    // Every outcome other than done() gets the failure message, with the file name and the error
    // text.
    if (r.done())
        ui::msgBox(QStringLiteral("Report Exported to file ") + file);
    else
        ui::msgBox(QStringLiteral("Unable to create File ") + file + QStringLiteral("\r\n") +
                   QStringLiteral("Error has occured ") + r.error);
}

bool frmcrybalancepaymentreceipt::open(const QString& fromReceipt, const QString& toReceipt,
                                       const QString& labNo, QWidget* parent) {
    BalancePaymentReceipt receipt = BuildBalancePaymentReceipt(fromReceipt, toReceipt, labNo);
    // The refusal text and the report are checked separately: a text is shown whenever there is
    // one, but only a missing report stops the window. True therefore means the receipts were
    // shown, not that they were printed.
    if (!receipt.refusal.isEmpty()) ui::msgBox(receipt.refusal);
    if (!receipt.report) return false;
    frmcrybalancepaymentreceipt w(std::move(receipt), parent);
    w.exec();
    return true;
}

}  // namespace receipts
