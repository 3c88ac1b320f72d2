#include "DbToolsMenus.h"

#include "MDIForm1.h"
#include "app/dbtools/RepairCommands.h"
#include "app/dbtools/frmDeletTemp.h"

namespace shell {

void RegisterDbToolsMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("cmdrtt"), [](MDIForm1* main) {
        auto* w = new dbtools::frmDeletTemp;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("Mnuindex"),
                                 [](MDIForm1* main) { dbtools::Mnuindex_Click(main); });
    // The rights and questions in front of these stand in the menu's table.
    MDIForm1::registerMenuAction(QStringLiteral("mnuupprevacct"),
                                 [](MDIForm1*) { dbtools::UpdatePreviousAccounts(); });
    MDIForm1::registerMenuAction(QStringLiteral("MNUBLANKLABNO"),
                                 [](MDIForm1*) { dbtools::BlankExistingBills(); });
    MDIForm1::registerMenuAction(QStringLiteral("MNUPERFY"),
                                 [](MDIForm1*) { dbtools::MakeIsperfYes(); });
    MDIForm1::registerMenuAction(QStringLiteral("MNUFILLPATNAME"),
                                 [](MDIForm1*) { dbtools::FillPatName(); });
    MDIForm1::registerMenuAction(QStringLiteral("MNUFILLCONSNAME"),
                                 [](MDIForm1*) { dbtools::FillConsName(); });
    MDIForm1::registerMenuAction(QStringLiteral("mnufcd"),
                                 [](MDIForm1*) { dbtools::FillCorrectDept(); });
    MDIForm1::registerMenuAction(QStringLiteral("mnulabin"),
                                 [](MDIForm1* main) { dbtools::DropLabtestIndex(main); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuftr"),
                                 [](MDIForm1*) { dbtools::FillDateInBilltr(); });
}

}  // namespace shell
