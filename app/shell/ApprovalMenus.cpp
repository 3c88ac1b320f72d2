/*
 * Opens the approval screens from two menu entries and from two callbacks placed in the services
 * of result entry. The department screen becomes a child of the main window and deletes itself on
 * close; the other three are local dialogs that block in exec() and are gone when it returns.
 */
#include "ApprovalMenus.h"

#include <QApplication>

#include "MDIForm1.h"
#include "app/approval/frmLabApprovalDetail.h"
#include "app/approval/frmLabApprovalSettings.h"
#include "app/approval/frmapprovaldetail.h"
#include "app/approval/frmdepartmentapproval.h"
#include "app/results/ResultServices.h"

namespace shell {

void RegisterApprovalMenuActions() {
    MDIForm1::registerMenuAction(QStringLiteral("mnudeptapprovals"), [](MDIForm1* w) {
        auto* screen = new approval::frmdepartmentapproval;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        w->addChild(screen);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnulabrepapp"), [](MDIForm1* w) {
        approval::frmLabApprovalSettings screen(w);
        screen.exec();
    });
    results::ResultServices& s = results::resultServices();
    s.openCompleteApproval = [](const QString& labno, const QByteArray& resultsSeen) {
        approval::frmLabApprovalDetail screen(QApplication::activeWindow());
        // The lab number and the results seen must be set before exec(), which returns only once
        // the dialog is closed.
        screen.labno = labno;
        screen.resultsSeen = resultsSeen;
        screen.exec();
    };
    s.openHeadApproval = [](const QString& labno, const core::ResultPage& seen) {
        approval::frmapprovaldetail screen(QApplication::activeWindow());
        screen.labno = labno;
        screen.seen = seen;
        screen.exec();
    };
}

}  // namespace shell
