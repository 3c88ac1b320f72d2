/*
 * Shows a receipt in a viewer beside the list of receipts it belongs to, or prints it without a
 * window. A window stays with the one receipt built in its constructor; Back and Next only note
 * the wanted number in next_ and close it. The static open() then reads next_ and hands it to
 * OpenWindowsReceipt with the same list and flag. Printing and PDF export work on the receipt held
 * by the window.
 */
#include "WINRCT.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ReceiptDispatch.h"
#include "app/printing/frmprntset.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

// The form in which receipt numbers are compared, so that " r12 " in the list matches "R12". The
// list's own spelling is what gets shown and opened.
QString key(const QString& receiptNo) {
    return receiptNo.trimmed().toUpper();
}

QPushButton* link(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

WINRCT::WINRCT(const QString& receiptNo, const QStringList& receiptList, int preview,
               QWidget* parent)
    : QDialog(parent),
      receipt_(BuildWindowsReceipt(receiptNo)),
      list_(receiptList),
      preview_(preview) {
    setObjectName(QStringLiteral("WINRCT"));
    setWindowTitle(QStringLiteral("Reciept"));
    // Read once when the window is built. The label above the viewer and both ways of printing use
    // this value for as long as the window lives.
    printer_ = ReceiptPrinter();

    auto* left = new QVBoxLayout;
    lblback = link(this, "lblback", QStringLiteral("\u25C0 Back"));
    lblnext = link(this, "lblnext", QStringLiteral("Next \u25B6"));
    lblprint = link(this, "lblprint", QStringLiteral("Print"));
    lblExit = link(this, "lblExit", QStringLiteral("Exit"));
    for (QPushButton* b : {lblback, lblnext, lblprint, lblExit}) left->addWidget(b);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setFixedCols(0);
    fg1->setCols(1);
    // Row 0 is the heading, so list entry i stands in grid row i + 1. The grid only shows where
    // the receipt lies in its range; stepping goes by list_.
    fg1->setRows(int(list_.size()) + 1);
    fg1->setTextMatrix(0, 0, QStringLiteral("Registration No"));
    fg1->setColWidth(0, 2000);
    for (int i = 0; i < list_.size(); ++i) {
        fg1->setTextMatrix(i + 1, 0, list_[i]);
        if (key(list_[i]) == key(receiptNo)) {
            fg1->setCellBackColor(i + 1, 0, Qt::blue);
            fg1->setCellForeColor(i + 1, 0, Qt::white);
        }
    }
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setMaximumWidth(180);
    left->addWidget(fg1, 1);
    lblPrinterConfig = link(this, "lblPrinterConfig", QStringLiteral("Printer Configuration"));
    lblPrinterConfig->setStyleSheet(QStringLiteral("color: blue; font-family: Arial;"));
    left->addWidget(lblPrinterConfig);

    auto* top = new QHBoxLayout;
    lblselectPrint = new QLabel(
        printer_.isEmpty() ? QStringLiteral(".") : QStringLiteral("Print on ") + printer_, this);
    lblselectPrint->setObjectName(QStringLiteral("lblselectPrint"));
    top->addWidget(lblselectPrint, 1);
    Command1 = new QPushButton(QStringLiteral("&Print"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    cmdPDF = new QPushButton(QStringLiteral("PDF"), this);
    cmdPDF->setObjectName(QStringLiteral("cmdPDF"));
    for (QPushButton* b : {Command1, Command2, cmdPDF}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setReport(receipt_.report.get());
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(CRViewer1, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(right, 1);
    resize(1100, 860);

    // Back and Next only where there is a receipt to go to.
    const int at = position();
    lblback->setEnabled(at > 0);
    // The test for at >= 0 matters: a receipt that is not in the list gives -1, and -1 + 1 would
    // pass the size test and enable Next.
    lblnext->setEnabled(at >= 0 && at + 1 < list_.size());

    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { (void)printAtOnce(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(lblExit, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(cmdPDF, &QPushButton::clicked, this, [this] { exportPdf(); });
    ui::connectGuarded(lblback, &QPushButton::clicked, this, [this] { step(-1); });
    ui::connectGuarded(lblnext, &QPushButton::clicked, this, [this] { step(1); });
    ui::connectGuarded(lblprint, &QPushButton::clicked, this, [this] { printThroughDialog(); });
    ui::connectGuarded(lblPrinterConfig, &QPushButton::clicked, this, [this] {
        printing::frmprntset dialog(this);
        dialog.exec();
    });
}

// Gives the index of the first entry that matches this window's receipt, or -1 if there is none.
// If a number occurs twice, stepping counts from its first place.
int WINRCT::position() const {
    for (int i = 0; i < list_.size(); ++i)
        if (key(list_[i]) == key(receipt_.receiptNo)) return i;
    return -1;
}

report::OutputResult WINRCT::printAtOnce() {
    return PrintReceiptAtOnce(receipt_, printer_);
}

void WINRCT::printThroughDialog() {
    report::PrintOptions o;
    o.printer = printer_;
    const report::OutputResult r = report::printWithDialog(*receipt_.report, o);
    // Only a finished print marks the receipt as printed, and only a failed one shows a message. A
    // result that is neither leaves the receipt unmarked and says nothing.
    if (r.done()) MarkReceiptPrinted(receipt_.receiptNo);
    if (r.failed()) ui::msgBox(r.error);
}

void WINRCT::exportPdf() {
    ExportReceiptPdf(receipt_);
}

void WINRCT::step(int direction) {
    const int at = position();
    if (at < 0) return;
    const int to = at + direction;
    // Checks the range again although the buttons are disabled at the ends, because step() is
    // public. A blank entry is not skipped over: the window simply stays open.
    if (to < 0 || to >= list_.size() || list_[to].trimmed().isEmpty()) return;
    // The next receipt opens once this window's own modal run has ended.
    next_ = list_[to];
    close();
}

// Esc is handled here and closes the window the way Exit does; other keys go on to QDialog.
void WINRCT::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WINRCT::open(const QString& receiptNo, const QStringList& receiptList, int preview) {
    // Any flag other than kPreview prints directly, and the window object exists only to build and
    // hold the receipt.
    if (preview != kPreview) {
        WINRCT w(receiptNo, receiptList, preview);
        (void)w.printAtOnce();
        return;
    }
    QString next;
    {
        // The inner scope destroys this window and its report before the next one is built, which
        // is why next_ is copied out first. It stays empty when the user simply closes the window,
        // and then nothing more is opened.
        WINRCT w(receiptNo, receiptList, preview);
        w.exec();
        next = w.next_;
    }
    // Back and Next go through the opener, one window at a time.
    if (!next.isEmpty()) OpenWindowsReceipt(next, preview, receiptList);
}

}  // namespace receipts
