/*
 * Shows or directly prints the booking slip of one lab number, in the normal or the four-inch
 * layout. open() rejects a cancelled booking first and then either prints through a window that is
 * never shown or leaves a window standing on screen. The constructor builds the slip once, and the
 * viewer, the print dialog and printAtOnce() all work on that one report held in slip_.
 */
#include "frmBookSlip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "ReceiptDispatch.h"
#include "WindowsReceipt.h"
#include "app/booking/LabNumbering.h"
#include "app/labreport/OpenLabReport.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace receipts {

frmBookSlip::frmBookSlip(const QString& labNo, QWidget* parent)
    : frmBookSlip(labNo, false, parent) {}

frmBookSlip::frmBookSlip(const QString& labNo, bool fourInch, QWidget* parent)
    : QDialog(parent), slip_(BuildBookingSlip(labNo, fourInch)) {
    // The two layouts share this constructor; the flag chooses the slip that is built, the names
    // and the width, 560 against 900.
    setObjectName(fourInch ? QStringLiteral("frm4inchBookingSlip") : QStringLiteral("frmBookSlip"));
    setWindowTitle(fourInch ? QStringLiteral("Booking Slip 4 Inch")
                            : QStringLiteral("Booking Slip"));
    auto* top = new QHBoxLayout;
    cmdexit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdexit->setObjectName(QStringLiteral("cmdexit"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could trigger one
    // of them.
    cmdexit->setAutoDefault(false);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    top->addWidget(cmdPrint);
    top->addWidget(cmdexit);
    top->addStretch(1);
    CRViewer1 = new report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setReport(slip_.report.get());
    CRViewer1->setZoom(100);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(CRViewer1, 1);
    resize(fourInch ? 560 : 900, 900);
    ui::connectGuarded(cmdexit, &QPushButton::clicked, this, [this] { close(); });
    ui::connectGuarded(cmdPrint, &QPushButton::clicked, this, [this] {
        report::PrintOptions o;
        o.printer = ReceiptPrinter();
        const report::OutputResult r = report::printWithDialog(*slip_.report, o);
        if (r.failed()) ui::msgBox(r.error);
    });
}

frm4inchBookingSlip::frm4inchBookingSlip(const QString& labNo, QWidget* parent)
    : frmBookSlip(labNo, true, parent) {}

report::OutputResult frmBookSlip::printAtOnce() {
    report::PrintOptions o;
    o.printer = ReceiptPrinter();
    const report::OutputResult r = report::printReport(*slip_.report, o);
    if (r.failed()) ui::msgBox(r.error);
    return r;
}

void frmBookSlip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmBookSlip::open(const QString& labNo, int preview, bool fourInch) {
    QString lab = labNo;
    // Tested ahead of the preview flag, so a cancelled booking is neither shown nor printed.
    if (booking::IsLabCancelled(lab, QString())) {
        ui::msgBox(labreport::CancelledMessage(labNo));
        return;
    }
    if (preview != kPreview) {
        // Printed without showing, then released.
        if (fourInch)
            (void)frm4inchBookingSlip(labNo).printAtOnce();
        else
            (void)frmBookSlip(labNo).printAtOnce();
        return;
    }
    // The slip belongs to the window it is opened over (the main window, while the
    // booking screen closes and opens again in it): it stays in front of that window,
    // where a window of its own could come up behind it.
    QWidget* owner = QApplication::activeWindow();
    // With no visible active window, a visible main window becomes the owner; the loop runs on, so
    // the last one found wins. If there is none, owner stays null and the slip opens without a
    // parent.
    if (!owner || !owner->isVisible()) {
        owner = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(t) && t->isVisible()) owner = t;
    }
    frmBookSlip* w =
        fourInch ? new frm4inchBookingSlip(labNo, owner) : new frmBookSlip(labNo, owner);
    // Nothing keeps the pointer after open() returns, so closing the window has to free it
    // together with its slip.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace receipts
