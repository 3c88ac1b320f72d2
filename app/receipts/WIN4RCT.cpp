/*
 * Shows one four-inch receipt in a viewer dialog or prints it without a window. The constructor
 * builds the receipt before anything else, and the viewer, the printing and the PDF export all
 * work on that same object. open() is the way in: it always constructs the dialog, and the preview
 * flag decides whether it runs modally or goes straight to printAtOnce().
 */
#include "WIN4RCT.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "ReceiptDispatch.h"
#include "platform/ui/ErrorBarrier.h"

namespace receipts {

WIN4RCT::WIN4RCT(const QString& receiptNo, QWidget* parent)
    : QDialog(parent), receipt_(BuildFourInchReceipt(receiptNo)) {
    setObjectName(QStringLiteral("WIN4RCT"));
    setWindowTitle(QStringLiteral("Window Receipt"));
    printer_ = ReceiptPrinter();
    auto* top = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("&Print"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    cmdPDF = new QPushButton(QStringLiteral("PDF"), this);
    cmdPDF->setObjectName(QStringLiteral("cmdPDF"));
    for (QPushButton* b : {Command1, Command2, cmdPDF}) {
        // Keeps Enter from pressing one of these buttons, so a stray key does not print.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch(1);
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // The viewer gets a plain pointer while receipt_ keeps ownership, so the report must not be
    // replaced while the viewer shows it.
    CRViewer1->setReport(receipt_.report.get());
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(CRViewer1, 1);
    resize(760, 860);
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { (void)printAtOnce(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(cmdPDF, &QPushButton::clicked, this, [this] { exportPdf(); });
}

report::OutputResult WIN4RCT::printAtOnce() {
    return PrintReceiptAtOnce(receipt_, printer_);
}

void WIN4RCT::exportPdf() {
    ExportReceiptPdf(receipt_);
}

void WIN4RCT::keyPressEvent(QKeyEvent* event) {
    // The window has no key of its own: Esc does not close it.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void WIN4RCT::open(const QString& receiptNo, int preview) {
    WIN4RCT w(receiptNo);
    if (preview == kPreview)
        w.exec();
    else
        (void)w.printAtOnce();
}

}  // namespace receipts
