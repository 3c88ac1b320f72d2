// What the program's start-up wires: every screen a menu entry, a welcome-screen
// or utility-panel button or a screen's own button opens is registered, so none of
// them says it is not available.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "MasterFrameFixture.h"
#include "app/accounts/PaymentServices.h"
#include "app/booking/BookingServices.h"
#include "app/booking/RegisterServices.h"
#include "app/core/AppState.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/settings/frmLabtunset.h"
#include "app/dbtools/runcmd.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/ReportSettingsServices.h"
#include "app/masters/MasterServices.h"
#include "app/printing/GraphicReportPdf.h"
#include "app/printing/tabular/TabularReportServices.h"
#include "app/results/ResultServices.h"
#include "app/shell/Form1.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/MainMenu.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/WelcomeWindows.h"
#include "app/shell/frmutil.h"
#include "app/testlib/DepartmentServices.h"
#include "app/testlib/TestEditorServices.h"
#include "app/testlib/TestLibServices.h"
#include "support/ScriptedPrompter.h"

namespace {

const QString kUnwiredTip = QStringLiteral("Not available in this version");

// The program as start-up leaves it, with the welcome screen's settings as well.
class StartupWiring : public testsupport::MasterInFrame {
protected:
    void SetUp() override {
        testsupport::MasterInFrame::SetUp();
        if (HasFatalFailure()) return;
        core::EnsureSettings(shell::WelcomeSettingDefinitions());
        core::LoadSettings();
    }
};

TEST_F(StartupWiring, EveryServiceAScreenFallsBackOnIsHandedOver) {
    const auto& b = booking::bookingServices();
    const auto& r = booking::registerServices();
    const auto& l = labreport::labReportServices();
    const auto& rs = labreport::reportSettingsServices();
    const auto& res = results::resultServices();
    const auto& t = testlib::testLibServices();
    const auto& p = accounts::paymentServices();
    const std::pair<const char*, bool> wired[] = {
        {"booking openPerformTest", bool(b.openPerformTest)},
        {"booking printReceipts", bool(b.printReceipts)},
        {"booking printWindowsReceiptRange", bool(b.printWindowsReceiptRange)},
        {"booking printReceiptDialog", bool(b.printReceiptDialog)},
        {"booking printBookingSlip", bool(b.printBookingSlip)},
        {"register openLabReport", bool(r.openLabReport)},
        {"register approve", bool(r.approve)},
        {"register withdraw", bool(r.withdraw)},
        {"lab report showEmailDialog", bool(l.showEmailDialog)},
        {"lab report openReportingStyles", bool(l.openReportingStyles)},
        {"lab report openCustomReportSettings", bool(l.openCustomReportSettings)},
        {"lab report openBookingSearch", bool(l.openBookingSearch)},
        {"lab report printTextLabReport", bool(l.printTextLabReport)},
        {"report settings openLogoSettings", bool(rs.openLogoSettings)},
        {"report settings openFooterImageSettings", bool(rs.openFooterImageSettings)},
        {"report settings openReceiptSettings", bool(rs.openReceiptSettings)},
        {"report settings openDosHeaderFooter", bool(rs.openDosHeaderFooter)},
        {"report settings openSignatoryWizard", bool(rs.openSignatoryWizard)},
        {"report settings openPagePreview", bool(rs.openPagePreview)},
        {"results openLabReport", bool(res.openLabReport)},
        {"results printTextLabReport", bool(res.printTextLabReport)},
        {"results openCompleteApproval", bool(res.openCompleteApproval)},
        {"results openHeadApproval", bool(res.openHeadApproval)},
        {"results openBookingSearch", bool(res.openBookingSearch)},
        {"masters showReportDesigner", bool(masters::masterServices().showReportDesigner)},
        {"test library pickMembers", bool(t.pickMembers)},
        {"test library openBookingScreen", bool(t.openBookingScreen)},
        {"department digitalSignatory", bool(testlib::departmentServices().digitalSignatory)},
        {"test editor openTableEntry", bool(testlib::testEditorServices().openTableEntry)},
        {"payments showPaymentReceipt", bool(p.showPaymentReceipt)},
        {"payments printDraftPaymentReceipt", bool(p.printDraftPaymentReceipt)},
        {"payments openBalanceDetail", bool(p.openBalanceDetail)},
        {"tabular mailReport", bool(printing::tabularReportServices().mailReport)},
        {"page window reportMailer", bool(printing::reportMailer())},
        {"console structureTools", bool(dbtools::runcmd::structureTools())},
        {"console settingsImport", bool(dbtools::runcmd::settingsImport())},
    };
    for (const auto& [name, on] : wired) EXPECT_TRUE(on) << name;
    // The laboratory tuning's counters button opens the counters screen.
    core::frmLabtunset tuning;
    auto* counters = tuning.findChild<QPushButton*>("cmdSetCounter");
    ASSERT_TRUE(counters);
    EXPECT_TRUE(counters->isEnabled());
}

TEST_F(StartupWiring, EveryMenuEntryAndWelcomeButtonRunsForAManager) {
    shell::MDIForm1& w = *frame;
    // The two entries that do nothing when picked.
    const QStringList idle = {"mnulabsync", "mnufilltestcode"};
    for (const auto& e : shell::MainMenuEntries()) {
        const QString control = QLatin1String(e.control);
        QAction* a = w.menuAction(control);
        if (!a || a->isSeparator() || !a->isVisible()) continue;
        SCOPED_TRACE(control.toStdString());
        EXPECT_NE(a->toolTip(), kUnwiredTip);
        if (idle.contains(control)) continue;
        EXPECT_TRUE(a->isEnabled());
        if (!e.group) {
            EXPECT_TRUE(shell::MDIForm1::menuActions().contains(control));
        }
    }
    shell::Form1 welcome(&w);
    for (QPushButton* b : welcome.findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_NE(b->toolTip(), kUnwiredTip);
    }
    for (QWidget* c : welcome.findChildren<QWidget*>())
        EXPECT_NE(c->toolTip(), kUnwiredTip) << c->objectName().toStdString();
    shell::frmutil utilities(&w);
    for (QPushButton* b : utilities.findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_NE(b->toolTip(), kUnwiredTip);
        EXPECT_TRUE(b->isEnabled());
    }
}

}  // namespace

namespace {

// The screens whose entries open them maximised: a menu entry's window, shown in
// the main window or as a window of its own.
TEST_F(StartupWiring, TheScreensTheMenuOpensMaximisedOpenSo) {
    shell::MDIForm1& w = *frame;
    testsupport::ScriptedPrompter prompts;
    const char* maximised[] = {"Mnudpt",
                               "mnupkgmast",
                               "mnuprfile",
                               "mnuAllowMenuRight",
                               "mnuuserrights",
                               "mnudeptapprovals",
                               "mnuTestwiseRefbyCut",
                               "perfcut",
                               "Labtestview",
                               "mnusampleCollect",
                               "mnutrbill",
                               "mnugoodsused",
                               "mnuConsRepo",
                               "mnusummary",
                               "mnuTunningSettings",
                               "mnulabelprinting",
                               "mnutest",
                               "mnuimp",
                               "mnuexp",
                               "mnusendsms"};
    for (const char* control : maximised) {
        SCOPED_TRACE(control);
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        w.runMenu(QLatin1String(control));
        QApplication::processEvents();
        QWidget* opened = nullptr;
        if (QMdiSubWindow* sub = w.mdiArea()->activeSubWindow()) opened = sub;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!before.contains(t) && t->isVisible()) opened = t;
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->isMaximized())
            << (qobject_cast<QMdiSubWindow*>(opened)
                    ? qobject_cast<QMdiSubWindow*>(opened)->widget()->objectName().toStdString()
                    : opened->objectName().toStdString());
        // The label designer asks whether to keep the label it opened with.
        if (QLatin1String(control) == QLatin1String("mnulabelprinting"))
            prompts.expectMessage("Do U Want To Save Label", ui::No);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(opened)) {
            sub->close();
        } else {
            opened->close();
        }
        QApplication::processEvents();
    }
}

}  // namespace
