/*
 * Joins the booking register, lab report and result entry code to the screens they open, by
 * filling their service callbacks and adding menu entries. The searches and the counter screen are
 * reached through openShared(), whichever way they are called. Screens handed to showScreen go
 * into the main window, or stand alone without one.
 */
#include "BookingRegisterMenus.h"

#include <QApplication>

#include "MDIForm1.h"
#include "app/approval/ApprovalRecords.h"
#include "app/booking/RegisterServices.h"
#include "app/booking/frmSrchpat.h"
#include "app/booking/frmcancelationLab.h"
#include "app/booking/frmnewSrchpat.h"
#include "app/booking/frmrstcntr.h"
#include "app/core/settings/frmLabtunset.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/OpenLabReport.h"
#include "app/results/ResultServices.h"

namespace shell {

namespace {

// Searched for at each call and not stored, so no pointer can outlive the window. Gives null when
// there is no main window.
MDIForm1* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<MDIForm1*>(w)) return frame;
    return nullptr;
}

}  // namespace

void RegisterBookingRegisterMenuActions() {
    booking::RegisterServices& s = booking::registerServices();
    s.showScreen = [](QWidget* screen) {
        if (MDIForm1* frame = mainWindow()) {
            frame->addChild(screen);
        } else {
            screen->show();
        }
    };
    s.openLabReport = [](const QString& labno, bool preview) {
        labreport::OpenLabReport(labno, preview);
    };
    s.approve = [](const QString& labno, const QString& user) {
        approval::ApproveFromRegister(labno, user);
    };
    // Unlike approve, this hands a result back to the register.
    s.withdraw = [](const QString& labno) { return approval::WithdrawFromRegister(labno); };

    MDIForm1::registerMenuAction(QStringLiteral("mnutest"),
                                 [](MDIForm1*) { booking::frmSrchpat::openShared(); });
    labreport::labReportServices().openBookingSearch = [](QWidget*) {
        booking::frmSrchpat::openShared();
    };
    results::resultServices().openBookingSearch = [](bool departmentWise) {
        // False leads to the same search as the mnutest entry; true to the department-wise one.
        if (departmentWise)
            booking::frmnewSrchpat::openShared();
        else
            booking::frmSrchpat::openShared();
    };

    // The counter screen, after the entry's check (a manager, and a Yes).
    MDIForm1::registerMenuAction(QStringLiteral("mnuresetcounters"),
                                 [](MDIForm1* w) { booking::frmrstcntr::openShared(w); });
    // From the tuning window the active window serves as parent, where the menu entry passes the
    // main window.
    core::frmLabtunset::setCountersWindowHook(
        [] { booking::frmrstcntr::openShared(QApplication::activeWindow()); });

    // A new screen at each opening: one opening serves one lab number.
    MDIForm1::registerMenuAction(QStringLiteral("mnulabcancellation"), [](MDIForm1* w) {
        booking::frmcancelationLab screen(w);
        screen.exec();
    });
}

}  // namespace shell
