#include "app/printing/frmSelectPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/ProgramPrinter.h"

namespace printing {

frmSelectPrinter::frmSelectPrinter(QWidget* parent) : QDialog(parent) {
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
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setAutoDefault(false);
    layout->addWidget(ok);
    ui::connectGuarded(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    LoadPrinters();
}

void frmSelectPrinter::LoadPrinters() {
    printers_.clear();
    cboPrinter_->clear();
    for (const QString& name : ui::ProgramPrinter::installed()) {
        // The print system has no driver or port of the old kind: the queue's
        // make and model stand for the driver, and the queue is its own port.
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        printers_.push_back({info.makeAndModel(), name, name});
        cboPrinter_->addItem(name);
    }
    if (cboPrinter_->count() > 0) cboPrinter_->setCurrentIndex(0);
}

void frmSelectPrinter::okClicked() {
    const int i = cboPrinter_->currentIndex();
    if (i >= 0 && i < int(printers_.size())) clsprn = printers_[size_t(i)];
    accept();
}

std::optional<clsPrinter> frmSelectPrinter::choose(QWidget* parent) {
    frmSelectPrinter dialog(parent);
    dialog.exec();
    return dialog.clsprn;
}

}  // namespace printing
