#include "frmGetTextfromRTF.h"

#include <QTimer>

#include "platform/rtf/RichTextBox.h"

namespace printing {

frmGetTextfromRTF::frmGetTextfromRTF(QWidget* parent)
    : QDialog(parent), box_(new rtf::RichTextBox(this)) {
    setObjectName(QStringLiteral("frmGetTextfromRTF"));
    setWindowTitle(QStringLiteral("Form2"));
    box_->setObjectName(QStringLiteral("RichTextBox1"));
}

void frmGetTextfromRTF::Form_Load() {
    loaded_ = true;
    box_->setTextRTF(ipRTFText);
    ipRetTXT = box_->Text();
}

void frmGetTextfromRTF::Show(int modal) {
    setModal(modal >= 1);
    if (!loaded_) Form_Load();
}

void frmGetTextfromRTF::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!loaded_) Form_Load();
    // Hidden once the show is done: hiding inside the show itself would be
    // undone by it.
    QTimer::singleShot(0, this, [this] { setVisible(false); });
}

}  // namespace printing
