/*
 * Puts three entries into the MDIForm1 menu table, each of which builds a new stock window and
 * hands it to the main window; the two bill entries share openBill and differ only in the code
 * passed.
 */
#include "StockMenus.h"

#include "MDIForm1.h"
#include "app/stock/frmSummary.h"
#include "app/stock/frmtransactionbill.h"

namespace shell {

namespace {

void openBill(MDIForm1* main, const QString& tc) {
    auto* w = new stock::frmtransactionbill(tc);
    // Closing the window also deletes it, as nothing here keeps a pointer to it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    main->addChild(w);
}

}  // namespace

void RegisterStockMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("mnutrbill"),
                                 [](MDIForm1* main) { openBill(main, QStringLiteral("PU")); });
    MDIForm1::registerMenuAction(QStringLiteral("mnugoodsused"),
                                 [](MDIForm1* main) { openBill(main, QStringLiteral("IS")); });
    MDIForm1::registerMenuAction(QStringLiteral("mnusummary"), [](MDIForm1* main) {
        auto* w = new stock::frmSummary;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
}

}  // namespace shell
