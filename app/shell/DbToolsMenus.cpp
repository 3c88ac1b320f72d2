#include "DbToolsMenus.h"

#include "MDIForm1.h"
#include "app/dbtools/frmDeletTemp.h"

namespace shell {

void RegisterDbToolsMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("cmdrtt"), [](MDIForm1* main) {
        auto* w = new dbtools::frmDeletTemp;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
}

}  // namespace shell
