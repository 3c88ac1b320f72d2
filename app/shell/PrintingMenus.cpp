/*
 * Ties the menu action mnuprntconf to the printer settings window, which gets the main window
 * handed to the action.
 */
#include "PrintingMenus.h"

#include "MDIForm1.h"
#include "app/printing/frmprntset.h"

namespace shell {

void RegisterPrintingMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("mnuprntconf"),
                                 [](MDIForm1* main) { printing::OpenPrinterSettings(main); });
}

}  // namespace shell
