#pragma once
#include "TaxInvoice.h"
#include "platform/report/Preview.h"

namespace receipts {

// "Tax Invoice": the invoice of one lab number in the report viewer, opened
// maximised and without waiting (several may be open at once), with the
// viewer window's Print, Export PDF and Close.
class frmTaxinvoice : public report::PreviewWindow {
    Q_OBJECT

public:
    explicit frmTaxinvoice(const QString& labNo, QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    const TaxInvoice& invoice() const { return invoice_; }

    // Shows the invoice of a lab number; without one (the workload report's F7)
    // it asks for the lab number first, and shows nothing when none is given.
    static frmTaxinvoice* open(const QString& labNo);

private:
    frmTaxinvoice(TaxInvoice invoice, QWidget* parent);
    TaxInvoice invoice_;
};

}  // namespace receipts
