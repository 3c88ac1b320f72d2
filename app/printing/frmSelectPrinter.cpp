/*
 * Lets the user pick one of the installed print queues in a modal dialog and returns it as an
 * optional value. The constructor fills the list; when a resolution is asked for, a second box is
 * refilled each time another printer is shown. The resolution the queue reports is kept in
 * reported_, which decides whether that box is a fixed display or a real choice. OK copies the
 * choice into clsprn, which the two static functions read once exec() has returned.
 */
#include "app/printing/frmSelectPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/print/RawPrint.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/ProgramPrinter.h"

namespace printing {

frmSelectPrinter::frmSelectPrinter(QWidget* parent, bool askResolution) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectPrinter"));
    setWindowTitle(QStringLiteral("Select Printer"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Select Printer"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    cboPrinter_ = new QComboBox(this);
    cboPrinter_->setObjectName(QStringLiteral("cboPrinter"));
    layout->addWidget(cboPrinter_);
    if (askResolution) {
        resolutionCaption_ = new QLabel(QStringLiteral("Printer &Resolution"), this);
        resolutionCaption_->setObjectName(QStringLiteral("Label2"));
        layout->addWidget(resolutionCaption_);
        cboResolution_ = new QComboBox(this);
        cboResolution_->setObjectName(QStringLiteral("cboResolution"));
        // Wide enough for what a queue that reports its resolution shows, so that
        // neither that text nor the window's title is cut.
        cboResolution_->setMinimumContentsLength(
            int(QStringLiteral("600 dpi, as the printer reports").size()));
        resolutionCaption_->setBuddy(cboResolution_);
        layout->addWidget(cboResolution_);
    }
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // Otherwise Enter would press this button as the dialog's automatic default.
    ok->setAutoDefault(false);
    layout->addWidget(ok);
    ui::connectGuarded(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    LoadPrinters();
    if (cboResolution_) {
        // Connected after the list is filled, so the filling does not query the queues; the direct
        // call below then sets the resolution box up for the first printer.
        connect(cboPrinter_, &QComboBox::currentIndexChanged, this, [this] { printerShown(); });
        printerShown();
    }
}

const std::vector<int>& frmSelectPrinter::resolutions() {
    static const std::vector<int> dpis{203, 300, 600};
    return dpis;
}

void frmSelectPrinter::LoadPrinters() {
    printers_.clear();
    cboPrinter_->clear();
    for (const QString& name : ui::ProgramPrinter::installed()) {
        // The print system has no driver or port of the old kind: the queue's
        // make and model stand for the driver, and the queue is its own port.
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        // The entry goes in before the combo box item: adding the first item makes it current, and
        // printerShown() may then run at once and look up printers_[0]. Both lists keep the same
        // order, since one index serves both.
        printers_.push_back({info.makeAndModel(), name, name});
        cboPrinter_->addItem(name);
    }
    if (cboPrinter_->count() > 0) cboPrinter_->setCurrentIndex(0);
}

// Refills the resolution box for the current printer. With no printer the index is -1 and
// reported_ becomes 0, so the list of choices is offered.
void frmSelectPrinter::printerShown() {
    if (!cboResolution_) return;
    const int i = cboPrinter_->currentIndex();
    reported_ = i >= 0 && i < int(printers_.size())
                    ? rawprint::queueResolution(printers_[size_t(i)].printerName)
                    : 0;
    // Read before clear(), which would lose it. After a queue that reports 600, a queue that
    // reports none starts at 600; after one that reports 1200, or on the first call with an empty
    // box (0), nothing matches and 203 is taken.
    const int kept = cboResolution_->currentData().toInt();
    cboResolution_->clear();
    if (reported_ > 0) {
        // The queue says what it prints at: that is what the bars are laid out for.
        cboResolution_->addItem(QStringLiteral("%1 dpi, as the printer reports").arg(reported_),
                                reported_);
        cboResolution_->setEnabled(false);
        return;
    }
    for (int dpi : resolutions()) cboResolution_->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    const int at = cboResolution_->findData(kept);
    cboResolution_->setCurrentIndex(at >= 0 ? at : 0);
    cboResolution_->setEnabled(true);
}

void frmSelectPrinter::propose(const QString& name, int dpi) {
    for (int i = 0; i < int(printers_.size()); ++i)
        if (printers_[size_t(i)].printerName.trimmed().compare(name.trimmed(),
                                                               Qt::CaseInsensitive) == 0) {
            // A change of index runs printerShown() at once, so reported_ and the resolution box
            // already belong to this printer when dpi is looked up below.
            cboPrinter_->setCurrentIndex(i);
            break;
        }
    if (cboResolution_ && reported_ == 0) {
        const int at = cboResolution_->findData(dpi);
        // A dpi that is not offered, such as the default 0, leaves the box as it is.
        if (at >= 0) cboResolution_->setCurrentIndex(at);
    }
}

// With no printer installed clsprn stays empty and the dialog still closes, so the caller gets the
// same answer as for a closed window. dpi stays 0 when the queue reports its own resolution.
void frmSelectPrinter::okClicked() {
    const int i = cboPrinter_->currentIndex();
    if (i >= 0 && i < int(printers_.size())) {
        clsprn = printers_[size_t(i)];
        if (cboResolution_ && reported_ == 0) clsprn->dpi = cboResolution_->currentData().toInt();
    }
    accept();
}

std::optional<clsPrinter> frmSelectPrinter::choose(QWidget* parent) {
    frmSelectPrinter dialog(parent);
    dialog.exec();
    // The result of exec() is not needed: clsprn is filled by OK and stays empty otherwise.
    return dialog.clsprn;
}

std::optional<clsPrinter> frmSelectPrinter::chooseLabelPrinter(const QString& proposed,
                                                               int proposedDpi, QWidget* parent) {
    frmSelectPrinter dialog(parent, true);
    // Has to come before exec(), which returns only when the dialog is closed.
    dialog.propose(proposed, proposedDpi);
    dialog.exec();
    return dialog.clsprn;
}

}  // namespace printing
