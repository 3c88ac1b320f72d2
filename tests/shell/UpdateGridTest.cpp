#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/UpdatableRows.h"
#include "app/core/frmcmdupdt.h"
#include "support/ErrorOf.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

class UpdateGrid : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        core::app().sharedConnection = conn;
        // A start-up run before may have left the log in a folder that is gone.
        core::app().errorLogFile.clear();
        conn->execute(
            "create table labelqty (CODE varchar(10) primary key, barcode varchar(20), barqty "
            "integer, "
            "rate float)");
        conn->execute("insert into labelqty values ('A1', '111', 1, 10.5)");
        conn->execute("insert into labelqty values ('B2', '222', 2, null)");
        conn->execute("insert into labelqty values ('C''3', '333', 3, 7)");
    }
    void TearDown() override { core::app().sharedConnection.reset(); }

    double qty(const QString& code) {
        return conn->query("select barqty from labelqty where CODE = ?", {base::Value(code)})
            .value(0)
            .toDouble();
    }
    // Types a value into a cell of the grid as a person does: start editing the
    // cell, type over its text, press Enter. False when the cell would not edit.
    static bool typeInto(QTableView* grid, int row, int column, const QString& text) {
        const QModelIndex cell = grid->model()->index(row, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        if (!editor) {
            for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible()) editor = e;
        }
        if (!editor) return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        return true;
    }

    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

TEST_F(UpdateGrid, EditsReachTheTableByKeyAndLockedColumnsStay) {
    testsupport::ScriptedPrompter prompts;
    core::frmcmdupdt f;
    f.RS1 = std::make_shared<core::UpdatableRows>(
        "select CODE,barcode,barqty from labelqty order by CODE");
    f.colsdisable = QStringList{"0", "1"};
    f.show();
    EXPECT_EQ(f.windowTitle(), "Updating Data");
    EXPECT_EQ(f.RS1->keyColumns(), QStringList{"CODE"});
    ASSERT_TRUE(typeInto(f.DataGrid1, 2, 2, "12"));
    EXPECT_EQ(qty("C'3"), 12) << "the key holds a quote and still finds its row";
    EXPECT_EQ(qty("A1"), 1);
    EXPECT_FALSE(typeInto(f.DataGrid1, 0, 1, "999"));
    EXPECT_EQ(conn->query("select barcode from labelqty where CODE = 'A1'").value(0).toText(),
              "111");
    EXPECT_EQ(f.DataGrid1->model()->index(0, 1).data().toString(), "111");
    EXPECT_EQ(f.DataGrid1->model()->index(2, 2).data().toString(), "12");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(UpdateGrid, LockedColumnsFollowTheirNumbers) {
    const struct {
        QStringList colsdisable;
        std::vector<bool> editable;
    } cases[] = {
        {{}, {true, true, true, true}},
        {{"0", "1"}, {false, false, true, true}},
        {{"x"}, {false, true, true, true}},
        {{"3"}, {true, true, true, false}},
    };
    for (const auto& c : cases) {
        core::UpdatableRows rows("select * from labelqty");
        rows.setLockedColumns(c.colsdisable);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(bool(rows.flags(rows.index(0, col)) & Qt::ItemIsEditable),
                      c.editable[size_t(col)])
                << c.colsdisable.join(",").toStdString() << " column " << col;
    }
}

TEST_F(UpdateGrid, TypedValuesAreCheckedAgainstTheColumn) {
    testsupport::ScriptedPrompter prompts;
    core::UpdatableRows rows("select CODE, barqty, rate from labelqty order by CODE");
    prompts.expectMessage("\"two\" is not a value for the column barqty.");
    EXPECT_FALSE(rows.setData(rows.index(0, 1), "two"));
    EXPECT_EQ(qty("A1"), 1);
    EXPECT_TRUE(rows.setData(rows.index(0, 2), ""));
    EXPECT_TRUE(conn->query("select rate from labelqty where CODE = 'A1'").value(0).isNull());
    EXPECT_TRUE(rows.setData(rows.index(1, 2), "2.25"));
    EXPECT_EQ(conn->query("select rate from labelqty where CODE = 'B2'").value(0).toDouble(), 2.25);
    // A changed key is the row's key from then on.
    EXPECT_TRUE(rows.setData(rows.index(1, 0), "B9"));
    EXPECT_TRUE(rows.setData(rows.index(1, 1), "40"));
    EXPECT_EQ(qty("B9"), 40);
}

TEST_F(UpdateGrid, ARowRemovedMeanwhileIsReportedNotWrittenElsewhere) {
    testsupport::ScriptedPrompter prompts;
    core::UpdatableRows rows("select * from labelqty order by CODE");
    conn->execute("delete from labelqty where CODE = 'A1'");
    prompts.expectMessage(
        "The row cannot be located for updating. It was changed or removed by another user since "
        "it was read.");
    EXPECT_FALSE(rows.setData(rows.index(0, 2), "5"));
    EXPECT_EQ(rows.index(0, 2).data().toString(), "1");
    EXPECT_EQ(conn->query("select sum(barqty) from labelqty").value(0).toDouble(), 5);
}

TEST_F(UpdateGrid, RowsThatCannotBeTracedToTheirTableAreShownButNotChanged) {
    conn->execute("create table nokey (a varchar(10), b integer)");
    conn->execute("insert into nokey values ('x', 1)");
    conn->execute("create table withunique (a varchar(10), b integer)");
    conn->execute("create unique index ux_withunique on withunique (a)");
    conn->execute("insert into withunique values ('x', 1)");
    const struct {
        const char* select;
        const char* refusal;  // "" when the rows can be changed
    } cases[] = {
        {"select * from nokey", "has no primary key or unique index"},
        {"select barqty from labelqty",
         "key column CODE of labelqty is not among the selected columns"},
        {"select l.CODE, n.b from labelqty l, nokey n", "only the rows of one table"},
        {"select CODE, count(*) from labelqty group by CODE", "only the rows of one table"},
        {"select distinct CODE from labelqty", "only the rows of one table"},
        {"select * from labelqty where barqty > 1 order by CODE", ""},
        {"select * from withunique", ""},
    };
    for (const auto& c : cases) {
        core::UpdatableRows rows(c.select);
        if (QString(c.refusal).isEmpty()) {
            EXPECT_TRUE(rows.isUpdatable()) << c.select << ": " << rows.refusal().toStdString();
        } else {
            EXPECT_TRUE(rows.refusal().contains(c.refusal))
                << c.select << ": " << rows.refusal().toStdString();
            EXPECT_FALSE(rows.flags(rows.index(0, 0)) & Qt::ItemIsEditable) << c.select;
            EXPECT_EQ(testsupport::errorOf([&] { rows.updateCell(0, 0, base::Value("y")); }), 3251)
                << c.select;
        }
    }
    core::UpdatableRows unique("select * from withunique");
    EXPECT_EQ(unique.keyColumns(), QStringList{"a"});

    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(
        "These rows cannot be changed: the table nokey has no primary key or unique index to find "
        "its rows by.");
    core::frmcmdupdt f;
    f.RS1 = std::make_shared<core::UpdatableRows>("select * from nokey");
    f.show();
    EXPECT_FALSE(typeInto(f.DataGrid1, 0, 1, "7"));
    EXPECT_EQ(conn->query("select b from nokey").value(0).toDouble(), 1);
}

TEST_F(UpdateGrid, EditsTheRowsOfAServerTable) {
    testsupport::MariaDbDatabase mdb;
    REQUIRE_MARIADB(mdb);
    auto server = mdb.connection();
    server->execute("create table labelqty (CODE varchar(10) primary key, barqty integer)");
    server->execute("insert into labelqty values ('A1', 1), ('B2', 2)");
    testsupport::ScriptedPrompter prompts;
    core::UpdatableRows rows("select CODE, barqty from labelqty order by CODE", server);
    ASSERT_TRUE(rows.isUpdatable()) << rows.refusal().toStdString();
    EXPECT_TRUE(rows.setData(rows.index(1, 1), "20"));
    // The server counts no changed row for a value that stays as it was.
    EXPECT_TRUE(rows.setData(rows.index(1, 1), "20"));
    EXPECT_EQ(server->query("select barqty from labelqty where CODE = 'B2'").value(0).toDouble(),
              20);
    EXPECT_EQ(server->query("select barqty from labelqty where CODE = 'A1'").value(0).toDouble(),
              1);
}

}  // namespace
