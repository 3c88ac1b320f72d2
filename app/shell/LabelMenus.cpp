#include "LabelMenus.h"

#include "MDIForm1.h"
#include "app/labels/frmLabelGroups.h"
#include "app/labels/frmlabel.h"
#include "app/labels/frmlabelprint.h"

namespace shell {

void RegisterLabelMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("mnusampleCollect"), [](MDIForm1* main) {
        auto* w = new labels::frmlabelprint;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnuSampleGrp"), [](MDIForm1* main) {
        auto* w = new labels::frmLabelGroups;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnulabel"), [](MDIForm1* main) {
        labels::frmlabel screen(main);
        screen.exec();
    });
}

}  // namespace shell
