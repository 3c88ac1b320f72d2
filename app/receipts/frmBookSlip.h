#pragma once
#include <QDialog>

#include "BookingSlip.h"
#include "platform/report/Preview.h"

class QPushButton;

namespace receipts {

// "Booking Slip": the slip of one lab number in the report viewer, with &Print
// (through the print dialog) and E&xit; Esc closes it too.
class frmBookSlip : public QDialog {
    Q_OBJECT

public:
    explicit frmBookSlip(const QString& labNo, QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    QPushButton* cmdexit = nullptr;
    QPushButton* cmdPrint = nullptr;

    report::Report& slipReport() { return *slip_.report; }
    const BookingSlip& slip() const { return slip_; }

    // Prints on the receipt printer (printset.printer1, else the default) without
    // a dialog; a failure is shown.
    report::OutputResult printAtOnce();

    // Opens the slip of a lab number: shown without waiting for the preview flag
    // -1, otherwise printed at once and closed. A cancelled booking gets its
    // message and no slip.
    static void open(const QString& labNo, int preview, bool fourInch = false);

protected:
    frmBookSlip(const QString& labNo, bool fourInch, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;

private:
    BookingSlip slip_;
};

// "Booking Slip 4 Inch": the slip for a four-inch roll, in the same window.
class frm4inchBookingSlip : public frmBookSlip {
    Q_OBJECT

public:
    explicit frm4inchBookingSlip(const QString& labNo, QWidget* parent = nullptr);
};

}  // namespace receipts
