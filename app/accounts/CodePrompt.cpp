/*
 * Runs a modal prompt for one code. A derived constructor calls build with its geometry in twips,
 * the caller then fills the public members, and exec copies them into the controls before the
 * dialog shows. Leaving Text1 sends its text through masters::LookupOrPick and puts the answer
 * back in the field.
 */
#include "CodePrompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/masters/LookupOrPick.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Twips.h"

namespace accounts {

CodePrompt::CodePrompt(QWidget* parent) : QDialog(parent) {}

void CodePrompt::build(int clientWidth, int clientHeight, const int text1[4], const int ok[4],
                       const int cancel[4], const int label1[4]) {
    setFixedSize(ui::twipsToPixels(clientWidth), ui::twipsToPixels(clientHeight));
    Text1 = ui::placeInTwips<QLineEdit>(this, "Text1", text1[0], text1[1], text1[2], text1[3]);
    cmdok = ui::placeInTwips<QPushButton>(this, "cmdok", ok[0], ok[1], ok[2], ok[3]);
    cmdok->setText(QStringLiteral("&Ok"));
    cmdcancel = ui::placeInTwips<QPushButton>(this, "cmdcancel", cancel[0], cancel[1], cancel[2],
                                              cancel[3]);
    cmdcancel->setText(QStringLiteral("&Cancel"));
    Label1 = ui::placeInTwips<QLabel>(this, "Label1", label1[0], label1[1], label1[2], label1[3]);
    // A button in a dialog is auto-default, so Enter could click it; with that off, Enter is left
    // to move the focus.
    for (QPushButton* b : {cmdok, cmdcancel}) b->setAutoDefault(false);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setValidator(Text1, [this](bool) {
        Text1_Validate();
        return true;  // the check never keeps the focus
    });
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] {
        // Set before accept, so the outcome is in place when exec returns: true for Ok, false for
        // Cancel.
        quit = true;
        accept();
    });
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] {
        quit = false;
        reject();
    });
}

int CodePrompt::exec() {
    // Done on each exec because the caller sets the members after construction; the call is
    // virtual, so a derived prompt fills its own controls too.
    Form_Load();
    return QDialog::exec();
}

void CodePrompt::Form_Load() {
    Label1->setText(formcap);
    setWindowTitle(formcap);
    Text1->setText(prvvalue);
}

void CodePrompt::Text1_Validate() {
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = Text1->text();
    r.keyColumn = CODEFLD;
    r.table = tablename;
    r.listQuery = chkfldqry;
    r.orderColumn = CODEFLD;
    r.orderableColumns = CODEFLD;
    r.caption = formcap;
    r.callingForm = this;
    r.callingControl = Text1;
    Text1->setText(masters::LookupOrPick(r));
}

}  // namespace accounts
