/*
 * Shows one receipt beside the list it was picked from, or prints it without showing a window.
 * Back and Next do not swap the report inside the window: step() notes the neighbour in next_ and
 * closes, and open() reads it once exec() returns and calls the opener for a new window. The
 * constructor, position() and step() all compare or walk the same list_. Printing and PDF export
 * use the report held in receipt_.
 */
#include "frmCrystalReceiptFormat.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ReceiptDispatch.h"
#include "WindowsReceipt.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

// Makes receipt numbers comparable whatever their case and outer blanks: " r12 " and "R12" give
// the same key.
QString receiptKey(const QString& receiptNo) {
    return receiptNo.trimmed().toUpper();
}

QPushButton* linkButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

frmCrystalReceiptFormat::frmCrystalReceiptFormat(const QString& receiptNo,
                                                 const QStringList& receiptList, int preview,
                                                 QWidget* parent)
    : QDialog(parent),
      receipt_(BuildStandardType2Receipt(receiptNo)),
      list_(receiptList),
      preview_(preview) {
    setObjectName(QStringLiteral("frmCrystalReceiptFormat"));
    setWindowTitle(QStringLiteral("Receipt"));

    auto* left = new QVBoxLayout;
    lblback = linkButton(this, "lblback", QStringLiteral("\u25C0 Back"));
    lblnext = linkButton(this, "lblnext", QStringLiteral("Next \u25B6"));
    lblprint = linkButton(this, "lblprint", QStringLiteral("Print"));
    lblExit = linkButton(this, "lblExit", QStringLiteral("Exit"));
    for (QPushButton* b : {lblback, lblnext, lblprint, lblExit}) left->addWidget(b);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setFixedCols(0);
    fg1->setCols(1);
    // Row 0 holds the heading, so list entry i stands in row i + 1; three receipts need four rows.
    fg1->setRows(int(list_.size()) + 1);
    fg1->setTextMatrix(0, 0, QStringLiteral("Registration No"));
    fg1->setColWidth(0, 2000);
    for (int i = 0; i < list_.size(); ++i) {
        fg1->setTextMatrix(i + 1, 0, list_[i]);
        // Marks the receipt on show. A number listed twice is marked in both rows, while
        // position() settles on the first.
        if (receiptKey(list_[i]) == receiptKey(receiptNo)) {
            fg1->setCellBackColor(i + 1, 0, Qt::blue);
            fg1->setCellForeColor(i + 1, 0, Qt::white);
        }
    }
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setMaximumWidth(180);
    left->addWidget(fg1, 1);

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    cmdPDF = new QPushButton(QStringLiteral("PDF"), this);
    cmdPDF->setObjectName(QStringLiteral("cmdPDF"));
    cmdPDF->setAutoDefault(false);
    top->addWidget(cmdPDF);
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

    const int at = position();
    // With three receipts, the first (at 0) has only Next, as 1 < 3, and the last (at 2) has only
    // Back, as 3 < 3 fails. A receipt that is not in the list gives -1, which turns both off.
    lblback->setEnabled(at > 0);
    lblnext->setEnabled(at >= 0 && at + 1 < list_.size());

    ui::connectGuarded(lblExit, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(cmdPDF, &QPushButton::clicked, this, [this] { exportPdf(); });
    ui::connectGuarded(lblback, &QPushButton::clicked, this, [this] { step(-1); });
    ui::connectGuarded(lblnext, &QPushButton::clicked, this, [this] { step(1); });
    ui::connectGuarded(lblprint, &QPushButton::clicked, this, [this] { printThroughDialog(); });
}

// Looks up the number stored in the built receipt, not the one passed to the constructor. Returns
// -1 when the list does not hold it.
int frmCrystalReceiptFormat::position() const {
    for (int i = 0; i < list_.size(); ++i)
        if (receiptKey(list_[i]) == receiptKey(receipt_.receiptNo)) return i;
    return -1;
}

report::OutputResult frmCrystalReceiptFormat::printAtOnce() {
    // On the receipt printer, as every receipt style prints.
    report::PrintOptions o;
    o.printer = ReceiptPrinter();
    const report::OutputResult r = report::printReport(*receipt_.report, o);
    if (r.failed()) ui::msgBox(r.error);
    return r;
}

void frmCrystalReceiptFormat::printThroughDialog() {
    report::PrintOptions o;
    o.printer = ReceiptPrinter();
    const report::OutputResult r = report::printWithDialog(*receipt_.report, o);
    if (r.failed()) ui::msgBox(r.error);
}

void frmCrystalReceiptFormat::exportPdf() {
    ExportReceiptPdf(receipt_);
}

// Leaves the window open and next_ empty when the receipt is not in the list, the target lies past
// either end or the neighbouring entry is blank.
void frmCrystalReceiptFormat::step(int direction) {
    const int at = position();
    if (at < 0) return;
    const int to = at + direction;
    if (to < 0 || to >= list_.size() || list_[to].trimmed().isEmpty()) return;
    next_ = list_[to];
    close();
}

void frmCrystalReceiptFormat::open(const QString& receiptNo, const QStringList& receiptList,
                                   int preview) {
    // The window serves here only to build and hold the receipt; printAtOnce() has already shown
    // any failure, so its result is dropped.
    if (preview != kPreview) {
        frmCrystalReceiptFormat w(receiptNo, receiptList, preview);
        (void)w.printAtOnce();
        return;
    }
    QString next;
    {
        frmCrystalReceiptFormat w(receiptNo, receiptList, preview);
        w.exec();
        // Copied out because next_ goes with the window at the end of this block, before the next
        // receipt is opened. It is empty when the user left by Exit.
        next = w.next_;
    }
    // Back and Next go through the opener, so the receipt keeps its style.
    if (!next.isEmpty()) OpenStandardType2Receipt(next, preview, receiptList);
}

}  // namespace receipts
