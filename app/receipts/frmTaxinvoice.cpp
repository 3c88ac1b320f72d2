#include "frmTaxinvoice.h"

#include <QVBoxLayout>

#include "platform/ui/Prompter.h"

namespace receipts {

frmTaxinvoice::frmTaxinvoice(const QString& labNo, QWidget* parent)
    : QWidget(parent, Qt::Window), invoice_(BuildTaxInvoice(labNo)) {
    setObjectName(QStringLiteral("frmTaxinvoice"));
    setWindowTitle(QStringLiteral("Tax Invoice"));
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    if (invoice_.report) CRViewer1->setReport(invoice_.report.get());
    CRViewer1->setZoom(100);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(CRViewer1);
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
