/*
 * Connects the report menu entries to their screens, mostly through two templates that differ in
 * what a second choice does. openShared keeps a pointer to the open screen and returns to it,
 * whereas openNew builds another window at each choice. Both put the screen into the main window's
 * frame, or show it on its own when there is no frame. The payment screens also get a service here
 * that opens the balance detail.
 */
#include "ReportMenus.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "MDIForm1.h"
#include "app/accounts/PaymentServices.h"
#include "app/reports/FRMCONSULTANCUTS.h"
#include "app/reports/FRMDELAYREP.h"
#include "app/reports/FRMDEPBKRP.h"
#include "app/reports/FrmreceiptBalanceReport.h"
#include "app/reports/frmCollectionReport.h"
#include "app/reports/frmConsReport.h"
#include "app/reports/frmTestWiseRefByCut.h"
#include "app/reports/frmbalpayrep.h"
#include "app/reports/frmconscut.h"
#include "app/reports/frmconscutperform.h"
#include "app/reports/frmconslist.h"
#include "app/reports/frmdeliveryrep.h"
#include "app/reports/frmdiffrep.h"
#include "app/reports/frmestimate.h"
#include "app/reports/frmpanelrep.h"
#include "app/reports/frmprintratelist.h"
#include "app/reports/frmproreport.h"
#include "app/reports/frmreffby.h"
#include "app/reports/frmtotcollect.h"
#include "app/reports/frmtstrep.h"
#include "app/reports/frmworkload.h"
#include "platform/ui/Twips.h"

namespace shell {

namespace {

// The one window of a report screen: brought forward when it is open, else a new one.
template <typename Screen>
void openShared(MDIForm1* frame) {
    // A static in a template exists once for each Screen type, so frmconscut and frmpanelrep each
    // have their own pointer. QPointer turns null when the screen is destroyed, so no stale
    // address is tested here.
    static QPointer<QWidget> screen;
    if (screen) {
        // Within the frame the screen's parent is the QMdiSubWindow that wraps it. A screen shown
        // on its own has no such parent, the cast gives null, and the two calls after this block
        // do the work.
        if (auto* window = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) {
            // Brings a minimised window back; one that was maximised returns to its normal size as
            // well.
            window->showNormal();
            window->setFocus();
        }
        screen->activateWindow();
        screen->raise();
        return;
    }
    auto* w = new Screen;
    // Closing must destroy the screen, not just hide it. Otherwise the pointer above would stay
    // set and the next choice would go back to the closed screen instead of building a fresh one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    screen = w;
    if (frame)
        frame->addChild(w);
    else
        w->show();
}

// A new window at every choice; placed there when a place is given (twips).
template <typename Screen>
void openNew(MDIForm1* frame, int left = -1, int top = -1) {
    auto* w = new Screen;
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (frame)
        frame->addChild(w);
    else
        w->show();
    // The callers in this module give both coordinates or neither, so testing left is enough. Zero
    // counts as a place; the default of -1 leaves the position as it came.
    if (left >= 0) {
        // Moving a screen that sits in a sub-window would shift it inside its own border, so the
        // wrapper is moved instead. The wrapper exists only once addChild has run, which is why
        // the placing comes last.
        QWidget* window = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        window->move(ui::controlPixels(left), ui::controlPixels(top));
    }
}

}  // namespace

// The choice of helper is visible to the user: with openShared a second choice finds the open
// screen as it was left, with openNew it adds an empty one beside it.
void RegisterReportMenuActions() {
    // The consultant cuts.
    MDIForm1::registerMenuAction(QStringLiteral("mnuconscut"),
                                 [](MDIForm1* w) { openShared<reports::frmconscut>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuTestwiseRefbyCut"),
                                 [](MDIForm1* w) { openNew<reports::frmTestWiseRefByCut>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuconscutrep"),
                                 [](MDIForm1* w) { openShared<reports::FRMCONSULTANCUTS>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("perfcutreport"),
                                 [](MDIForm1* w) { openNew<reports::frmconscutperform>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuConsRepo"), [](MDIForm1* w) {
        // A new window each time, shown maximised in the frame.
        auto* s = new reports::frmConsReport;
        s->setAttribute(Qt::WA_DeleteOnClose);
        // Written out here because openNew calls addChild without this second argument.
        if (w)
            w->addChild(s, true);
        else
            s->show();
    });
    MDIForm1::registerMenuAction(QStringLiteral("perfcut"), [](MDIForm1* w) {
        // The editors the list opens live in the frame beside it.
        std::function<void(QWidget*)> place;
        // Without a frame, place stays an empty std::function, which must be tested before it is
        // called. It holds w as a bare pointer, so it may be called only while the main window
        // lives.
        if (w) place = [w](QWidget* child) { w->addChild(child); };
        reports::OpenConsultantList(reports::DeptCutKind::Perform, place);
    });
    // Not a menu entry: the payment screens call this with a lab number, a period and their own
    // window as parent.
    accounts::paymentServices().openBalanceDetail =
        [](const QString& labNo, const base::DateTime& from, const base::DateTime& to,
           QWidget* parent) { reports::ShowBalanceDetail(labNo, from, to, parent); };
    MDIForm1::registerMenuAction(QStringLiteral("Mnureffconsrep"),
                                 [](MDIForm1* w) { openShared<reports::frmreffby>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnupanelrep"),
                                 [](MDIForm1* w) { openShared<reports::frmpanelrep>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("proreport"),
                                 [](MDIForm1* w) { openShared<reports::frmproreport>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("Mnutotcoll"),
                                 [](MDIForm1* w) { openShared<reports::frmtotcollect>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("MNUCollRep"),
                                 [](MDIForm1* w) { openNew<reports::frmCollectionReport>(w); });
    // The place is in twips, 1440 to the inch: at 96 dots per inch, 2700 by 1875 twips is 180 by
    // 125 pixels.
    MDIForm1::registerMenuAction(QStringLiteral("mnudeptrevrap"),
                                 [](MDIForm1* w) { openNew<reports::FRMDEPBKRP>(w, 2700, 1875); });
    MDIForm1::registerMenuAction(QStringLiteral("mnupattstrep"),
                                 [](MDIForm1* w) { openShared<reports::frmtstrep>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("Mnubalamt"),
                                 [](MDIForm1* w) { openShared<reports::frmbalpayrep>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuprintratelist"),
                                 [](MDIForm1* w) { openShared<reports::frmprintratelist>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnupertest"),
                                 [](MDIForm1* w) { openNew<reports::frmdiffrep>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnutstload"),
                                 [](MDIForm1* w) { openShared<reports::frmworkload>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnudevilaryRep"),
                                 [](MDIForm1* w) { openShared<reports::frmdeliveryrep>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnutestdelrep"),
                                 [](MDIForm1* w) { openShared<reports::FRMDELAYREP>(w); });
    MDIForm1::registerMenuAction(QStringLiteral("mnuestrep"),
                                 [](MDIForm1* w) { openShared<reports::frmestimate>(w); });
}

}  // namespace shell
