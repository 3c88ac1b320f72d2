#pragma once
#include <QDialog>

#include "BalancePaymentReceipt.h"
#include "platform/report/Preview.h"

class QPushButton;

namespace receipts {

// "IPD RECEIPT": the receipts of later payments in the report viewer, with "PDF"
// and "&Print" (through the print dialog).
class frmcrybalancepaymentreceipt : public QDialog {
    Q_OBJECT

public:
    frmcrybalancepaymentreceipt(BalancePaymentReceipt receipt, QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    QPushButton* cmdPDF = nullptr;
    QPushButton* cmdPrint = nullptr;

    const BalancePaymentReceipt& receipt() const { return receipt_; }
    void exportPdf();

    // Builds the receipts of the range and shows them modally; when there is
    // nothing to print it says why and shows no window (false).
    static bool open(const QString& fromReceipt, const QString& toReceipt, const QString& labNo,
                     QWidget* parent = nullptr);

private:
    BalancePaymentReceipt receipt_;
};

}  // namespace receipts
