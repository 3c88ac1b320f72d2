#pragma once
#include <QDialog>
#include <QStringList>

#include "StandardType2Receipt.h"
#include "platform/report/Preview.h"

class QPushButton;
namespace ui {
class Grid;
}

namespace receipts {

// The receipt of style S of one receipt number in the report viewer, with the
// receipt list of its range to step through.
class frmCrystalReceiptFormat : public QDialog {
    Q_OBJECT

public:
    frmCrystalReceiptFormat(const QString& receiptNo, const QStringList& receiptList, int preview,
                            QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    QPushButton* cmdPDF = nullptr;
    QPushButton* lblback = nullptr;
    QPushButton* lblnext = nullptr;
    QPushButton* lblprint = nullptr;
    QPushButton* lblExit = nullptr;
    ui::Grid* fg1 = nullptr;

    StandardType2Receipt& receipt() { return receipt_; }
    const QString& receiptNo() const { return receipt_.receiptNo; }

    // Prints on the receipt printer (printset.printer1, else the default printer)
    // without a dialog; a failure is shown.
    report::OutputResult printAtOnce();
    void printThroughDialog();
    void exportPdf();
    // Closes the window for the neighbouring receipt of the list, which open()
    // then opens through the opener; nothing at the ends of the list.
    void step(int direction);

    // Opens the receipt: modally in the viewer for the preview flag -1, otherwise
    // printed at once without showing anything.
    static void open(const QString& receiptNo, const QStringList& receiptList, int preview);

private:
    int position() const;

    StandardType2Receipt receipt_;
    QStringList list_;
    int preview_;
    QString next_;
};

}  // namespace receipts
