/*
 * Connects the payment screens and the removal of waste payments to the main menu, and lends the
 * payment screens the shell's rights check. Each screen entry keeps its window in a static pointer
 * of its own, which openSingle() reads and fills, so choosing the entry again brings the same
 * window forward. The removal counts first, asks with those counts, and goes on only after a Yes.
 */
#include "AccountsMenus.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "MDIForm1.h"
#include "Rights.h"
#include "app/accounts/PaymentPurge.h"
#include "app/accounts/PaymentServices.h"
#include "app/accounts/frmBalancepaymentReceipt.h"
#include "app/accounts/frmbalancepayment.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {

// The one window of a screen: shown again when it is open, else a new one.
template <typename Screen>
void openSingle(QPointer<QWidget>& screen, MDIForm1* frame) {
    if (screen) {
        // Inside the main window the screen's parent is its MDI frame, which has to be restored if
        // minimised; a free-standing screen skips this step.
        QWidget* sub = screen->parentWidget();
        if (auto* window = qobject_cast<QMdiSubWindow*>(sub)) {
            window->showNormal();
            window->setFocus();
        }
        screen->activateWindow();
        screen->raise();
        return;
    }
    auto* w = new Screen;
    // Closing deletes the screen, which sets the QPointer to null, so the next call builds a new
    // one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    screen = w;
    if (frame)
        frame->addChild(w);
    else
        w->show();
}

void clearWasteData() {
    const accounts::WastePayments waste = accounts::CountWastePayments();
    if (waste.vouchers == 0 && waste.registerRows == 0) {
        ui::msgBox(QStringLiteral("There is no waste data to remove."));
        return;
    }
    const QString question =
        QStringLiteral(
            "%1 payment vouchers (%2 rows of the accounts) and %3 rows of the payment "
            "register will be removed. Do you want to go on?")
            .arg(waste.vouchers)
            .arg(waste.voucherRows)
            .arg(waste.registerRows);
    // No is the default button, so a hasty Enter removes nothing.
    if (ui::msgBox(question, ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes) return;
    if (accounts::PurgeOrphanPayments()) ui::msgBox(QStringLiteral("Data Successfully Removed"));
}

}  // namespace

void RegisterAccountsMenuActions() {
    accounts::paymentServices().isActionAllowed = [](int area, int operation) {
        return IsActionAllowed(area, operation);
    };
    MDIForm1::registerMenuAction(QStringLiteral("mnupayment"), [](MDIForm1* w) {
        static QPointer<QWidget> screen;
        openSingle<accounts::frmbalancepayment>(screen, w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnuBalPayReceipt"), [](MDIForm1* w) {
        static QPointer<QWidget> screen;
        openSingle<accounts::frmBalancepaymentReceipt>(screen, w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("MnuClearwasteData"),
                                 [](MDIForm1*) { clearWasteData(); });
}

}  // namespace shell
