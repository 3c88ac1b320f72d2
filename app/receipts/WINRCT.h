#pragma once
#include <QDialog>
#include <QStringList>

#include "WindowsReceipt.h"
#include "platform/report/Preview.h"

class QLabel;
class QPushButton;
namespace ui {
class Grid;
}

namespace receipts {

// "Reciept": the Windows receipt of one receipt number in the report viewer,
// with the receipt list of its range to step through.
class WINRCT : public QDialog {
    Q_OBJECT

public:
    WINRCT(const QString& receiptNo, const QStringList& receiptList, int preview,
           QWidget* parent = nullptr);

    report::ReportViewer* CRViewer1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdPDF = nullptr;
    QPushButton* lblback = nullptr;
    QPushButton* lblnext = nullptr;
    QPushButton* lblprint = nullptr;
    QPushButton* lblExit = nullptr;
    QPushButton* lblPrinterConfig = nullptr;
    QLabel* lblselectPrint = nullptr;
    ui::Grid* fg1 = nullptr;

    report::Report& receiptReport() { return *receipt_.report; }
    const QString& receiptNo() const { return receipt_.receiptNo; }

    // Prints on the receipt printer without a dialog and marks the receipt
    // printed when the print went out.
    report::OutputResult printAtOnce();
    void exportPdf();
    // Closes the window for the neighbouring receipt of the list, which open()
    // then opens through the opener; nothing at the ends of the list.
    void step(int direction);
    void printThroughDialog();

    // Opens the receipt: modally in the viewer for the preview flag -1, otherwise
    // printed at once without showing anything.
    static void open(const QString& receiptNo, const QStringList& receiptList, int preview);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int position() const;

    WindowsReceipt receipt_;
    QStringList list_;
    int preview_;
    QString printer_;
    QString next_;  // the receipt Back or Next asked for
};

}  // namespace receipts
