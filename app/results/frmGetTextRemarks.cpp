/*
 * Lays out a small fixed-size dialog and carries one text through it. The opener sets strRemarks
 * and strHeaderCaption after construction, the first show copies them into the controls, and
 * cmdok_Click copies the text back before accepting. Cancelling only rejects, so strRemarks is
 * then still what the opener gave.
 */
#include "frmGetTextRemarks.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace results {

frmGetTextRemarks::frmGetTextRemarks(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetTextRemarks"));
    setWindowTitle(QStringLiteral("Remarks"));
    setFixedSize(ui::twipsToPixels(6600), ui::twipsToPixels(4200));
    lblcap = ui::placeInTwips<QLabel>(this, "lblcap", 120, 120, 6360, 285);
    txtMultiline = ui::placeInTwips<QPlainTextEdit>(this, "txtMultiline", 120, 480, 6360, 2880);
    cmdok = ui::placeInTwips<QPushButton>(this, "cmdok", 3120, 3480, 1600, 450);
    cmdok->setText(QStringLiteral("F2: &Ok"));
    cmdcancel = ui::placeInTwips<QPushButton>(this, "cmdcancel", 4860, 3480, 1620, 450);
    cmdcancel->setText(QStringLiteral("Esc: Cancel"));
    for (QPushButton* b : {cmdok, cmdcancel}) b->setAutoDefault(false);
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        // Function key codes run on from F1, so F1 + 1 is F2.
        if (key == ui::vbKey::F1 + 1) {
            key = 0;
            cmdok_Click();
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        }
    });
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, &frmGetTextRemarks::cmdok_Click);
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The boxes are filled here because the opener's texts are not yet known in the constructor;
// loaded_ keeps a later show from overwriting what was typed.
void frmGetTextRemarks::showEvent(QShowEvent* event) {
    if (!loaded_) {
        loaded_ = true;
        txtMultiline->setPlainText(strRemarks);
        lblcap->setText(strHeaderCaption);
    }
    QDialog::showEvent(event);
}

void frmGetTextRemarks::cmdok_Click() {
    strRemarks = txtMultiline->toPlainText();
    accept();
}

}  // namespace results
