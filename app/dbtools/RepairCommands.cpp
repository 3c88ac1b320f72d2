#include "RepairCommands.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Indexes.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/StockMonths.h"
#include "app/core/WaitWindows.h"
#include "app/core/frmDetailError.h"
#include "app/core/schema/ListIndexes.h"
#include "frmDeletTemp.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompter.h"

namespace dbtools {

namespace {

// Runs the work as one transaction on the shared connection. A failing statement
// has shown its message already (ExecuteSql); the rows stay as they were.
bool inOneTransaction(const std::function<void()>& work) {
    try {
        core::InTransaction(core::SharedConnection(), QStringLiteral("Undoing a repair command"),
                            work);
        return true;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Repair command"), false, 1, &e);
        return false;
    }
}

// The bookings whose name field is blank get the name of the row their code points
// to ("" when there is none) and are marked for the next upload. One statement over
// the whole table: a laboratory's years of bookings are filled in one pass.
bool fillBookingNames(const QString& codeField, const QString& nameField,
                      const QString& masterTable) {
    if (!core::RequireManager(true)) return false;
    const bool done = inOneTransaction([&] {
        core::ExecuteSql(QStringLiteral("update LABM set ") + nameField +
                         QStringLiteral(" = coalesce((select Name from ") + masterTable +
                         QStringLiteral(" where ") + masterTable + QStringLiteral(".code = LABM.") +
                         codeField +
                         QStringLiteral(" limit 1), ''), isuploaded = 0 where coalesce(trim(") +
                         nameField + QStringLiteral("), '') = ''"));
    });
    if (done) ui::msgBox(QStringLiteral("DONE"));
    return done;
}

}  // namespace

const std::vector<IndexedColumns>& MainTableIndexes() {
    static const std::vector<IndexedColumns> list = {
        {"patient", {"code"}},
        {"Panel", {"code"}},
        {"dept", {"code"}},
        {"consmast", {"code"}},
        {"sampleby", {"code"}},
        {"testlibhead", {"code"}},
        {"testlib", {"code"}},
        {"testlib", {"dcode"}},
        {"testlib", {"ismain"}},
        {"testlib", {"ispf"}},
        {"testlibtr", {"mcode"}},
        {"testlibtr", {"scode"}},
        {"labm", {"labno"}},
        {"labm", {"tdate"}},
        {"labtest", {"labno", "ISPERF"}},
        {"labtest", {"LABNO", "tcode"}},
        {"labtest", {"LABNO"}},
        {"labtest", {"TCODE"}},
        {"labtest", {"Labno", "Bcode"}},
        {"reposettings", {"code"}},
        {"PanelRate", {"PANEL", "TCODE"}},
        {"Conscut", {"CONS", "DCODE"}},
        {"Testcut", {"ccode", "tcode"}},
        {"PROMAST", {"CODE"}},
        {"PROTR", {"CODE", "CONS"}},
        {"LABHEAD", {"CODE"}},
        {"cCOUNTER", {"CODE"}},
        {"Gridvals", {"CODE"}},
        {"Concauth", {"CODE"}},
        {"accounts", {"rectno"}},
        // A booking's voucher rows by kind, holding what its balance sums: the
        // start-up's own index of them, so the two never keep two alike (the
        // start-up lets the narrower one go).
        {"accounts", core::AccountsByBookingColumns()},
        {"accounts", {"vcode", "tc"}},
        {"LABITEMTEST", {"tcode"}},
        {"LABITEMMAST", {"Name"}},
        {"LABBILLTR", {"labno", "labtestcode"}},
        {"LABBILLTR", {"billno", "tc"}},
        {"LABBILLTR", {"icode"}},
        {"LABBILLTR", {"icode", "bdate"}},
        {"tagmemo", {"tagname"}},
    };
    return list;
}

void Mnuindex_Click(QWidget* parent, const std::function<void(const QString& text)>& shown) {
    QPointer<core::msgform> progress = new core::msgform(parent);
    progress->load();
    progress->show();
    for (const IndexedColumns& index : MainTableIndexes()) {
        const QString name = core::IndexName(index.table, index.columns);
        const QString text = QStringLiteral("Creating Index on ") + index.table +
                             QStringLiteral(" With Name ") + name;
        if (progress) {
            progress->Label1->setText(text);
            progress->repaint();
        }
        if (shown) shown(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A failure is shown and logged by the index routine; the next index follows.
        core::EnsureIndex(name, index.table, index.columns);
    }
    // The carried stock made anew from the lines: lines written around the program's
    // postings (the SQL console, another program) count from here on.
    const QString carrying = QStringLiteral("Carrying the stock of every month");
    if (progress) {
        progress->Label1->setText(carrying);
        progress->repaint();
    }
    if (shown) shown(carrying);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        core::RemakeStockMonths(core::SharedConnection());
    } catch (const base::Error& e) {
        core::LogError(carrying, false, 1, &e);
        ui::msgBox(QStringLiteral("The stock of every month could not be carried; the stock "
                                  "movement report reads it as it was. The reason is in the "
                                  "error log."),
                   ui::Exclamation);
    }
    if (progress) progress->close();
    auto* cleanUp = new frmDeletTemp(parent);
    cleanUp->setAttribute(Qt::WA_DeleteOnClose);
    cleanUp->setWindowFlag(Qt::Window);
    cleanUp->automode = true;
    cleanUp->show();
}

bool UpdatePreviousAccounts() {
    // It rewrites the voucher accounts of every bill, so it is a manager's to run.
    if (!core::RequireManager(true)) return false;
    if (ui::msgBox(QStringLiteral("Are you sure you want to update previous accounts entries"),
                   ui::YesNo + ui::DefaultButton2) != ui::Yes)
        return false;
    return inOneTransaction([] {
        core::ExecuteSql(
            QStringLiteral("update accounts set acode='PCA' where tc='LR' and acode<>'SALE'"));
        core::ExecuteSql(
            QStringLiteral("update accounts set acode='PCA' where tc='LP' and acode<>'CASH'"));
        core::ExecuteSql(
            QStringLiteral("update accounts set acode='PCA' where tc='PP' and acode<>'CASH'"));
    });
}

bool BlankExistingBills() {
    if (!core::RequireManager(true)) return false;
    const bool done = inOneTransaction([] {
        core::ExecuteSql(QStringLiteral("DELETE FROM LABM"));
        core::ExecuteSql(QStringLiteral("DELETE FROM LABTEST"));
        core::ExecuteSql(QStringLiteral("delete from patient"));
    });
    if (done) ui::msgBox(QStringLiteral("DONE"));
    return done;
}

bool MakeIsperfYes() {
    if (!core::RequireManager(true)) return false;
    return inOneTransaction(
        [] { core::ExecuteSql(QStringLiteral("UPDATE LABTEST SET ISPERF='Y'")); });
}

bool FillPatName() {
    return fillBookingNames(QStringLiteral("PCODE"), QStringLiteral("PATNAME"),
                            QStringLiteral("PATIENT"));
}

bool FillConsName() {
    return fillBookingNames(QStringLiteral("REFCON"), QStringLiteral("CONSNAME"),
                            QStringLiteral("CONSMAST"));
}

bool FillCorrectDept() {
    const bool done = inOneTransaction([] {
        // Tests without a department take their head's ("" when the head has none).
        core::ExecuteSql(QStringLiteral(
            "update testlib set dcode = coalesce((select dcode from testlibhead where "
            "testlibhead.code = testlib.lcode limit 1), ''), isUploaded = 0 where "
            "coalesce(trim(dcode), '') = ''"));
        // Then every booked row takes its test's department: what one lookup and one
        // update per booked row gave, in one pass.
        core::ExecuteSql(QStringLiteral(
            "update LABTEST set dcode = coalesce((select dcode from testlib where testlib.code "
            "= LABTEST.tcode limit 1), '') where tcode is not null"));
    });
    if (done) ui::msgBox(QStringLiteral("Done"));
    return done;
}

bool FillDateInBilltr() {
    // Despite its caption it writes the booked tests' date: each test row takes its
    // booking's.
    const bool done = inOneTransaction([] {
        core::ExecuteSql(QStringLiteral(
            "update LABTEST set tdate = (select tdate from LABM where LABM.labno = "
            "LABTEST.labno limit 1) where exists (select 1 from LABM where LABM.labno = "
            "LABTEST.labno)"));
    });
    if (done) ui::msgBox(QStringLiteral("Done"));
    return done;
}

QString DropLabtestIndexStatement(const QString& databaseType) {
    if (core::IsAccess(databaseType)) return QStringLiteral("DROP INDEX  LabTest_Tval on labtest");
    if (core::IsSqlServer(databaseType)) return QStringLiteral("DROP INDEX  Labtest.LabTest_Tval");
    if (core::IsOracle(databaseType)) return QStringLiteral("DROP INDEX  LabTest_Tval");
    return {};
}

void DropLabtestIndex(QWidget* mainWindow) {
    const QString sql = DropLabtestIndexStatement(core::app().databaseType);
    if (!sql.isEmpty()) {
        try {
            core::ExecuteSql(sql);
        } catch (const base::Error& e) {
            core::LogError(QStringLiteral("WHILE DROPING INDEX LABTEST.TVAL"), false, 1, &e);
            core::ShowErrorDetails(e.description(), QString(), mainWindow);
        }
    }
    ui::msgBox(QStringLiteral("Done"));
}

}  // namespace dbtools
