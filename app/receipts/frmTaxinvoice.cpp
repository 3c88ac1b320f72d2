/*
 * Shows the tax invoice of one lab number in a window that frees itself on close, asking for the
 * number when it is blank and returning null if none is given.
 */
#include "frmTaxinvoice.h"

#include "platform/ui/Prompter.h"

namespace receipts {

frmTaxinvoice::frmTaxinvoice(const QString& labNo, QWidget* parent)
    : frmTaxinvoice(BuildTaxInvoice(labNo), parent) {}

// The base class is initialised before invoice_, so the report pointer is read before the move.
// Moving the invoice hands over ownership and leaves the report where it is.
frmTaxinvoice::frmTaxinvoice(TaxInvoice invoice, QWidget* parent)
    : report::PreviewWindow(invoice.report.get(), parent), invoice_(std::move(invoice)) {
    setObjectName(QStringLiteral("frmTaxinvoice"));
    setWindowTitle(QStringLiteral("Tax Invoice"));
    CRViewer1 = viewer();
    CRViewer1->setZoom(100);
}

frmTaxinvoice* frmTaxinvoice::open(const QString& labNo) {
    QString lab = labNo;
    if (lab.trimmed().isEmpty()) {
        const std::optional<QString> typed =
            ui::inputBox(QStringLiteral("Enter Lab No"), QStringLiteral("Tax Invoice"));
        if (!typed || typed->trimmed().isEmpty()) return nullptr;
        lab = typed->trimmed();
    }
    auto* w = new frmTaxinvoice(lab);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->showMaximized();
    return w;
}

}  // namespace receipts
