#include "FrmGetNarration.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Twips.h"

namespace labels {

FrmGetNarration::FrmGetNarration(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmGetNarration"));
    setWindowTitle(QStringLiteral("Narration"));
    // No title bar: the caption label is the heading.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    QFont arial(QStringLiteral("Arial"));
    setFont(arial);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    lblCaption = new QLabel(QStringLiteral("Narration"), frame);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    TxtNarration = new QPlainTextEdit(frame);
    TxtNarration->setObjectName(QStringLiteral("TxtNarration"));
    TxtNarration->setMinimumSize(ui::twipsToPixels(6100), ui::twipsToPixels(1100));
    layout->addWidget(TxtNarration);
    auto* buttons = buttons_ = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), frame);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), frame);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(CmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &FrmGetNarration::okClicked);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmGetNarration::cancelClicked);
}

bool FrmGetNarration::chkBlankAllowed() const {
    return !(isblankNOtAllowed && TxtNarration->toPlainText().trimmed().isEmpty());
}

void FrmGetNarration::load() {
    if (loaded_) return;
    loaded_ = true;
    TxtNarration->setPlainText(oldnarration.trimmed());
    if (!labelCaption.trimmed().isEmpty()) lblCaption->setText(labelCaption);
    if (isblankNOtAllowed) {
        // OK stands where Cancel stood.
        CmdCancel->hide();
        buttons_->removeWidget(cmdOK);
        buttons_->insertWidget(buttons_->indexOf(CmdCancel), cmdOK);
    }
}

void FrmGetNarration::showEvent(QShowEvent* e) {
    load();
    QDialog::showEvent(e);
    TxtNarration->setFocus();
}

void FrmGetNarration::okClicked() {
    if (!chkBlankAllowed()) return;
    quit = false;
    accept();
}

void FrmGetNarration::cancelClicked() {
    if (!chkBlankAllowed()) return;
    quit = true;
    QDialog::reject();
}

void FrmGetNarration::reject() {
    // Esc or a close counts as Cancel: the old remark stays.
    quit = true;
    QDialog::reject();
}

QString AskNarration(const QString& caption, const QString& oldText, bool captionAsIs) {
    FrmGetNarration dialog;
    dialog.oldnarration = oldText;
    dialog.load();
    dialog.lblCaption->setText(captionAsIs ? caption : QStringLiteral("Narration For ") + caption);
    dialog.quit = true;
    dialog.exec();
    return dialog.quit ? oldText : dialog.TxtNarration->toPlainText();
}

}  // namespace labels
