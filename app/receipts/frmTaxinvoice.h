#pragma once
#include <QWidget>

#include "TaxInvoice.h"
#include "platform/report/Preview.h"

namespace receipts {

// "Tax Invoice": the invoice of one lab number in the report viewer, opened
// maximised; several may be open at once.
class frmTaxinvoice : public QWidget {
    Q_OBJECT

public:
    explicit frmTaxinvoice(const QString& labNo, QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    const TaxInvoice& invoice() const { return invoice_; }

    // Shows the invoice of a lab number without waiting; without one (the
    // workload report's F7) it asks for the lab number first.
    static frmTaxinvoice* open(const QString& labNo);

private:
    TaxInvoice invoice_;
};

}  // namespace receipts
