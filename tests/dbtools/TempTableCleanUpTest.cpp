// The clean-up of leftover work tables, by hand and by itself, on both databases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/TempTables.h"
#include "app/core/frmDetailError.h"
#include "app/dbtools/frmDeletTemp.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using testsupport::LabBackend;

class TempTableCleanUp : public testsupport::LabDatabaseTest {
protected:
    void make(const QStringList& names) {
        for (const QString& n : names)
            lab.conn->execute(QStringLiteral("create table ") + n + QStringLiteral(" (a integer)"));
    }
    bool exists(const QString& name) { return lab.conn->tableExists(name); }
    static ui::Grid* grid(dbtools::frmDeletTemp& w) { return w.findChild<ui::Grid*>("fg1"); }
    static QStringList listed(dbtools::frmDeletTemp& w) {
        QStringList names;
        for (int r = 1; r < grid(w)->rows(); ++r) names << grid(w)->textMatrix(r, 2);
        return names;
    }
    static void click(dbtools::frmDeletTemp& w, const char* button) {
        QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

TEST_P(TempTableCleanUp, ListsTheWorkTablesWithOneEmptyRowBelow) {
    make({"xtalpha", "xtbeta", "keepme", "axt"});
    if (GetParam() == LabBackend::LocalFile) make({"XTUPPER"});
    dbtools::frmDeletTemp w;
    w.show();
    // On the local file only the names the program gives (an upper-case XT table
    // is not its own); on the server every XT name in name order.
    EXPECT_EQ(listed(w), QStringList({"xtalpha", "xtbeta", ""}));
    EXPECT_EQ(grid(w)->textMatrix(0, 1), "Check");
    EXPECT_EQ(grid(w)->textMatrix(0, 2), "Table Name");
    EXPECT_EQ(grid(w)->colWidth(0), 0);
    EXPECT_EQ(grid(w)->colWidth(1), 1000);
    EXPECT_EQ(grid(w)->colWidth(2), 3500);
    EXPECT_FALSE(w.findChild<QLabel*>("Label2")->isVisible());
    EXPECT_EQ(w.windowTitle(), "Delete Temporary TAbles");
}

TEST_P(TempTableCleanUp, DeleteDropsTheTickedTablesAndSaysHowItWent) {
    const QStringList tables = {core::TempTableName("a"), core::TempTableName("b"),
                                core::TempTableName("c")};
    make(tables);
    dbtools::frmDeletTemp w;
    w.show();
    QStringList statuses;
    QObject::connect(&w, &dbtools::frmDeletTemp::statusShown,
                     [&](const QString& s) { statuses << s; });

    prompts.expectMessage("Please Select Table ");
    click(w, "cmddelete");
    EXPECT_TRUE(statuses.isEmpty());

    // A click ticks a row, a second click or a typed key unticks and ticks it again.
    ui::Grid* g = grid(w);
    const QPoint second = g->visualRect(g->model()->index(2, 2)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, second);
    EXPECT_TRUE(w.isTicked(2));
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_FALSE(w.isTicked(2));
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_TRUE(w.isTicked(2));
    click(w, "cmdunselect");
    for (int r = 1; r < g->rows(); ++r) EXPECT_FALSE(w.isTicked(r)) << r;

    click(w, "CmdSelect");
    prompts.expectMessage(" Table Successfully Deleted ");
    click(w, "cmddelete");
    // The count holds the header row and the empty row below the list.
    ASSERT_EQ(statuses.size(), 3);
    EXPECT_EQ(statuses.first(), "Deleting " + tables[0] + "(1/5)");
    for (const QString& t : tables) EXPECT_FALSE(exists(t)) << t.toStdString();
    // The list stays as it was until Refresh.
    EXPECT_EQ(listed(w), tables + QStringList{""});

    // The same rows once more: each drop fails, is shown in the details window and
    // the run goes on with the next.
    int details = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<core::frmDetailError*>(QApplication::activeModalWidget())) {
            ++details;
            QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        }
    });
    answer.start(20);
    prompts.expectMessage(" Deleted WITH SOME ERRORS ");
    click(w, "cmddelete");
    answer.stop();
    EXPECT_EQ(details, 3);

    click(w, "cmdRefresh");
    EXPECT_EQ(listed(w), QStringList({""}));
}

TEST_P(TempTableCleanUp, OnItsOwnItDropsEveryTableSilentlyAndCloses) {
    for (bool withTables : {true, false}) {
        SCOPED_TRACE(withTables);
        const QString table = core::TempTableName("auto");
        if (withTables) make({table, "keepme"});
        QPointer<dbtools::frmDeletTemp> w = new dbtools::frmDeletTemp;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->automode = true;
        w->show();
        // No message at all: the prompter fails the test on any.
        EXPECT_FALSE(exists(table));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 10000));
        if (withTables) {
            EXPECT_TRUE(exists("keepme"));
        }
    }
}

TEST_P(TempTableCleanUp, ManyTablesOnTheServerAreListedFourThousandAtATime) {
    if (GetParam() == LabBackend::LocalFile) GTEST_SKIP() << "the local file lists without a bound";
    QStringList names;
    for (int i = 0; i < 4500; ++i) names << QStringLiteral("xt%1").arg(i, 5, 10, QLatin1Char('0'));
    // One statement per table would take most of the test; the server makes them
    // from one batch of its own.
    QString script;
    for (const QString& n : names) script += "create table " + n + " (a integer) engine=memory;\n";
    lab.runServerScript(script);
    dbtools::frmDeletTemp w;
    w.show();
    ASSERT_EQ(grid(w)->rows(), 4002);
    EXPECT_EQ(grid(w)->textMatrix(4000, 2), "xt03999");
    EXPECT_FALSE(w.findChild<QLabel*>("Label2")->isHidden());
    click(w, "CmdSelect");
    prompts.expectMessage(" Table Successfully Deleted ");
    click(w, "cmddelete");
    click(w, "cmdRefresh");
    EXPECT_EQ(grid(w)->rows(), 502);
    EXPECT_EQ(grid(w)->textMatrix(1, 2), "xt04000");
    EXPECT_TRUE(w.findChild<QLabel*>("Label2")->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Backends, TempTableCleanUp,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST(TempTableCleanUpStatements, TheServersOfOtherMakesListByTheirOwnCatalogue) {
    EXPECT_EQ(dbtools::TempTableListStatement("SQL"),
              "select name effname from sys.tables where name like 'XT%' order by name ");
    EXPECT_EQ(dbtools::TempTableListStatement("ORACLE"),
              "select Table_Name effname from all_Tables where "
              "owner=sys_context('USERENV','CURRENT_SCHEMA') order by table_name ");
    EXPECT_EQ(dbtools::TempTableListStatement("ACCESS"), "");
    EXPECT_EQ(dbtools::TempTableListStatement("MYSQL"), "");
}

}  // namespace
