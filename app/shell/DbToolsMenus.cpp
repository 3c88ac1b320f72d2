#include "DbToolsMenus.h"

#include <QPointer>

#include "InstallationConfig.h"
#include "MDIForm1.h"
#include "Startup.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/dbtools/ConsoleChallenge.h"
#include "app/dbtools/OldEditionConversion.h"
#include "app/dbtools/RepairCommands.h"
#include "app/dbtools/formtransferdatamdb.h"
#include "app/dbtools/frmDeletTemp.h"
#include "app/dbtools/frmImportSettings.h"
#include "app/dbtools/frmQryAnalyse.h"
#include "app/dbtools/frmRemoveDup.h"
#include "app/dbtools/frmcleardata.h"
#include "app/dbtools/frmexport.h"
#include "app/dbtools/frmimport.h"
#include "app/dbtools/runcmd.h"
#include "app/dbtools/trial.h"

namespace shell {

void RegisterDbToolsMenuActions() {
    // "Query Analyze" shows what it recorded in a new view each time.
    core::SetQueryAnalysisWindowHook([] {
        auto* w = new dbtools::frmQryAnalyse(MainWindow());
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Over the middle of the main window, so its print frame is on the screen.
        if (QWidget* main = MainWindow())
            w->move(main->geometry().center() - QPoint(w->width() / 2, w->height() / 2));
        w->show();
        w->raise();
        w->activateWindow();
    });
    // The console's challenges answer to this installation's own values.
    dbtools::SetChallengeRuleSource([] {
        return dbtools::ChallengeRule::fromText(
            InstallationConfig::value(QStringLiteral("consoleChallenge"),
                                      [] { return dbtools::ChallengeRule::drawNew().toText(); }));
    });
    // The console is the one way into the structure tools.
    dbtools::runcmd::structureTools() = [](QWidget* parent) {
        dbtools::trial tools(parent);
        tools.exec();
    };
    // and, past the challenge of F12, into the settings import.
    dbtools::runcmd::settingsImport() = [](QWidget* parent) {
        dbtools::frmImportSettings import(parent);
        import.exec();
    };
    MDIForm1::registerMenuAction(QStringLiteral("mnurun"), [](MDIForm1* main) {
        dbtools::runcmd console(main);
        console.exec();
    });
    // It writes patients and bookings into a file of the user's choosing.
    MDIForm1::registerMenuAction(QStringLiteral("mnuexp"), [](MDIForm1* main) {
        if (!core::RequireManager(true)) return;
        auto* w = new dbtools::frmexport;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
    // It replaces part of the test library.
    MDIForm1::registerMenuAction(QStringLiteral("mnuimp"), [](MDIForm1* main) {
        if (!core::RequireManager(true)) return;
        auto* w = new dbtools::frmimport;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
    // The menu's table puts the manager's check in front of it.
    MDIForm1::registerMenuAction(QStringLiteral("mnutrf"), [](MDIForm1* main) {
        auto* w = new dbtools::formtransferdatamdb;
        w->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(w);
    });
    MDIForm1::registerMenuAction(QStringLiteral("mnuimport"),
                                 [](MDIForm1*) { dbtools::ConvertFromDosVersion(); });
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
    MDIForm1::registerMenuAction(QStringLiteral("MNUCLDATA"), [](MDIForm1* main) {
        dbtools::frmcleardata screen(main);
        screen.exec();
    });
    // One window at a time: a second choice brings the open one forward.
    MDIForm1::registerMenuAction(QStringLiteral("mnuremduplicate"), [](MDIForm1* main) {
        static QPointer<dbtools::frmRemoveDup> open;
        if (open) {
            if (QWidget* frame = open->parentWidget()) frame->raise();
            open->activateWindow();
            return;
        }
        open = new dbtools::frmRemoveDup;
        open->setAttribute(Qt::WA_DeleteOnClose);
        main->addChild(open);
    });
}

}  // namespace shell
