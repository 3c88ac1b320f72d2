#pragma once
#include <QDialog>

#include "WindowsReceipt.h"
#include "platform/report/Preview.h"

class QPushButton;

namespace receipts {

// "Window Receipt": the four-inch receipt of one receipt number in the report
// viewer, with Print, Exit and PDF; no list to step through, and Esc does nothing.
class WIN4RCT : public QDialog {
    Q_OBJECT

public:
    explicit WIN4RCT(const QString& receiptNo, QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdPDF = nullptr;

    report::Report& receiptReport() { return *receipt_.report; }
    const QString& receiptNo() const { return receipt_.receiptNo; }

    report::OutputResult printAtOnce();
    void exportPdf();

    // Opens the receipt: modally in the viewer for the preview flag -1, otherwise
    // printed at once without showing anything.
    static void open(const QString& receiptNo, int preview);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowsReceipt receipt_;
    QString printer_;
};

}  // namespace receipts
