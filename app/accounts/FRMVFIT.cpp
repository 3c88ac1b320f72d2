/*
 * Adds an editable Y/N box to the code prompt. The constructor places and orders the controls
 * once, while Form_Load refills them each time the inherited exec runs.
 */
#include "FRMVFIT.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/Twips.h"

namespace accounts {

FRMVFIT::FRMVFIT(QWidget* parent) : CodePrompt(parent) {
    setObjectName(QStringLiteral("FRMVFIT"));
    const int text1[4] = {2400, 360, 1815, 285};
    const int ok[4] = {1320, 1320, 855, 435};
    const int cancel[4] = {2160, 1320, 855, 435};
    const int label1[4] = {360, 360, 975, 255};
    // Has to come first: it creates Text1, cmdok and cmdcancel, which the tab order below links.
    build(4500, 2445, text1, ok, cancel, label1);
    Combo1 = ui::placeInTwips<QComboBox>(this, "Combo1", 2400, 840, 975, 315);
    Combo1->setEditable(true);
    Label2 = ui::placeInTwips<QLabel>(this, "Label2", 360, 840, 1815, 255);
    Label2->setText(QStringLiteral("Valid for Input Tax"));
    // The tab order of the design: the code, the answer, then the buttons.
    setTabOrder(Text1, Combo1);
    setTabOrder(Combo1, cmdok);
    setTabOrder(cmdok, cmdcancel);
}

void FRMVFIT::Form_Load() {
    // Without the clear, a second exec would list both answers twice.
    Combo1->clear();
    Combo1->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    Combo1->setCurrentIndex(0);
    CodePrompt::Form_Load();
    // Comes last, so that prvvfit replaces the "Y" which index 0 put in the edit field.
    Combo1->setEditText(prvvfit);
}

}  // namespace accounts
