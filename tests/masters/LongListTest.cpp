// The pick lists over more rows than they read at first: what the user types,
// finds, re-orders and takes lies in rows the window had not read yet.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Conversions.h"
#include "LookupOrPick.h"
#include "MULSEL.h"
#include "PickListTesting.h"
#include "RecordsetModel.h"
#include "Statements.h"
#include "lISTfORM.h"
#include "listsmall.h"
#include "support/MariaDb.h"

using namespace picktest;
using masters::LookupOrPick;
using masters::PickRequest;

namespace {

constexpr int kRows = 3000;

// Names in code order are not in name order, so every order shows.
QString nameOf(int i) {
    static const char* first[] = {"Amit", "Blake", "Carl", "Divya", "Emma", "Farid"};
    return QStringLiteral("%1 %2")
        .arg(QLatin1String(first[(i * 7) % 6]))
        .arg(i, 4, 10, QLatin1Char('0'));
}

void fillPatients(db::Connection& c) {
    c.beginTransaction();
    db::Statement st = c.prepare("insert into patient (code, name, rate) values (?,?,?)");
    for (int i = 0; i < kRows; ++i)
        st.execute({QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), nameOf(i), i % 500});
    c.commit();
}

// The patients' list in name order, as the patient box asks for it.
PickRequest request(bool multi = false) {
    PickRequest r;
    r.code = "nobody";
    r.keyColumn = "code";
    r.table = "patient";
    r.listQuery = "select code, name, rate from patient";
    r.orderColumn = "name";
    r.orderableColumns = "code`name";
    r.multiSelect = multi;
    r.codeColumn = "code";
    return r;
}

class LongListTest : public LocalPatients {
protected:
    void SetUp() override {
        LocalPatients::SetUp();
        conn->execute("delete from patient");
        fillPatients(*conn);
    }
    static QString cell(QWidget* w, const char* grid, int column) {
        auto* g = w->findChild<QTableView*>(grid);
        return g->model()->index(g->currentIndex().row(), column).data().toString();
    }
};

}  // namespace

// The pick list on either database, the statements its connection sends logged.
class ListBeforeItsCount : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            REQUIRE_MARIADB(mariadb);
            conn = mariadb.connection();
        } else {
            conn = folder.openLocalDatabase();
        }
        previous = core::app().sharedConnection;
        core::app().sharedConnection = conn;
        createPatients(*conn, {});
        fillPatients(*conn);
        conn->execute("create index patient_name on patient (name)");
        conn->setStatementObserver([this](const QString& sql, const db::Params&) {
            if (sql.startsWith("select count(*)") && !sql.contains(" where ")) ++wholeCounts;
        });
    }
    void TearDown() override {
        if (!conn) return;
        conn->setStatementObserver({});
        core::app().sharedConnection = previous;
    }
    static QString current(QTableView* grid, int column) {
        return grid->model()->index(grid->currentIndex().row(), column).data().toString();
    }
    // The patients' list window in name order, as LookupOrPick opens it, shown but
    // not painted yet: its count starts only after the first paint.
    std::unique_ptr<masters::lISTfORM> unpainted(const QString& where = {},
                                                 const QString& order = "name") {
        const QString select = "select code, name, rate from patient" + where;
        auto w = std::make_unique<masters::lISTfORM>();
        w->listQuery = core::OpenListQuery(select, order, "ASC", conn.get());
        w->sqlquery = select;
        w->ordstr = "code`name`rate";
        w->corder = order;
        w->show();
        return w;
    }
    // The codes in list order (the names differ).
    QStringList codes(const QString& where = {}) {
        const db::Recordset all =
            conn->query("select code from patient" + where + " order by name");
        QStringList c;
        for (int r = 0; r < all.recordCount(); ++r) c << all.cell(r, 0).toText();
        return c;
    }
    static QString rowNumber(QTableView* grid, int row) {
        return grid->model()->headerData(row, Qt::Vertical).toString();
    }
    testsupport::TempProgramFolder folder;
    testsupport::MariaDbDatabase mariadb;
    db::ConnectionPtr conn, previous;
    int wholeCounts = 0;  // statements that count the whole list on the list's connection
};

TEST_P(ListBeforeItsCount, TypingPagingAndTheLastRowNeverWaitOnTheWindowsOwnCount) {
    whenShown("lISTfORM", [&](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        ASSERT_GT(grid->model()->rowCount(), 0);
        // Blake's rows follow the 500 Amits in name order: past the first rows read.
        QTest::keyClicks(grid, "blake 00");
        EXPECT_EQ(current(grid, 1), "Blake 0001");
        EXPECT_EQ(grid->currentIndex().row(), 500);
        QTest::keyClick(grid, Qt::Key_PageDown);
        const int paged = grid->currentIndex().row();
        EXPECT_GT(paged, 500);
        EXPECT_EQ(current(grid, 1),
                  QStringLiteral("Blake %1").arg(1 + 6 * (paged - 500), 4, 10, QLatin1Char('0')));
        EXPECT_EQ(wholeCounts, 0);
        // The last row, with its number, once the count made aside is in.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !w->findChild<QLabel*>("lblreccount")->text().isEmpty(); }, 5000));
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(grid->currentIndex().row(), kRows - 1);
        EXPECT_EQ(current(grid, 1), "Farid 2999");
        EXPECT_EQ(grid->model()->rowCount(), kRows);
        EXPECT_EQ(w->findChild<QLabel*>("lblreccount")->text(),
                  QStringLiteral("Total Entries: %1").arg(kRows));
        QTest::keyClick(grid, Qt::Key_Up);
        EXPECT_EQ(current(grid, 1), "Farid 2993");
        QTest::keyClick(grid, Qt::Key_Return);
    });
    PickRequest r = request();
    EXPECT_EQ(LookupOrPick(r), "P02993");
    // The count was never made on the list's own connection.
    EXPECT_EQ(wholeCounts, 0);
}

TEST_P(ListBeforeItsCount, TheLastRowsShowAtOnceAndTakeTheirNumbersWhenTheCountComes) {
    const QStringList all = codes();
    auto w = unpainted();
    auto* grid = w->findChild<QTableView*>("DataGrid1");
    auto* model = grid->model();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(w->listQuery->countKnown());
    EXPECT_EQ(current(grid, 1), "Farid 2999");
    EXPECT_EQ(rowNumber(grid, grid->currentIndex().row()), "");
    // Up from the end, past the rows first read from it.
    for (int i = 0; i < 20; ++i) QTest::keyClick(grid, Qt::Key_PageUp);
    const int fromEnd = model->rowCount() - 1 - grid->currentIndex().row();
    EXPECT_GT(fromEnd, 200);
    EXPECT_EQ(current(grid, 0), all[kRows - 1 - fromEnd]);
    const QString top = model->index(grid->rowAt(0), 0).data().toString();
    EXPECT_FALSE(w->listQuery->countKnown());
    EXPECT_EQ(wholeCounts, 0);

    // The count, made aside after the first paint, numbers them: the same row
    // current, the same rows in view.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !w->findChild<QLabel*>("lblreccount")->text().isEmpty(); }, 5000));
    EXPECT_EQ(model->rowCount(), kRows);
    EXPECT_EQ(grid->currentIndex().row(), kRows - 1 - fromEnd);
    EXPECT_EQ(current(grid, 0), all[kRows - 1 - fromEnd]);
    EXPECT_EQ(rowNumber(grid, kRows - 1 - fromEnd), QString::number(kRows - fromEnd));
    EXPECT_EQ(model->index(grid->rowAt(0), 0).data().toString(), top);
    EXPECT_EQ(core::ToStr(w->chosenRow().cell(0, 0)), all[kRows - 1 - fromEnd]);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(current(grid, 0), all[kRows - fromEnd]);
    EXPECT_EQ(wholeCounts, 0);
}

TEST_P(ListBeforeItsCount, TheColumnsKeepTheirPlacesWhenTheCountNumbersTheLastRows) {
    auto w = unpainted();
    auto* grid = w->findChild<QTableView*>("DataGrid1");
    // Where each column begins in the window, once the view has laid itself out.
    const auto places = [&] {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        std::vector<int> x;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            x.push_back(
                grid->viewport()->mapTo(w.get(), QPoint(grid->columnViewportPosition(c), 0)).x());
        return x;
    };
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_FALSE(w->listQuery->countKnown());
    ASSERT_EQ(rowNumber(grid, grid->currentIndex().row()), "");
    const std::vector<int> unnumbered = places();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !w->findChild<QLabel*>("lblreccount")->text().isEmpty(); }, 5000));
    EXPECT_EQ(rowNumber(grid, grid->currentIndex().row()), QString::number(kRows));
    EXPECT_EQ(places(), unnumbered);
    // Back at the top, numbered from 1, they stay too.
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(rowNumber(grid, grid->currentIndex().row()), "1");
    EXPECT_EQ(places(), unnumbered);
}

TEST_P(ListBeforeItsCount, WhatTheListDoesItDoesFromTheLastRowsBeforeTheirCount) {
    const QStringList all = codes();
    struct Case {
        const char* what;
        std::function<void(QWidget*, QTableView*)> act;
        int row;  // the row current after it, in the whole list
        QString code;
    };
    const std::vector<Case> cases = {
        {"Ctrl+Home",
         [](QWidget*, QTableView* g) { QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier); }, 0,
         all[0]},
        {"a typed start", [](QWidget*, QTableView* g) { QTest::keyClicks(g, "blake 00"); }, 500,
         all[500]},
        {"Find by name",
         [](QWidget* w, QTableView*) {
             w->findChild<QListWidget*>("List1")->setCurrentRow(1);
             w->findChild<QLineEdit*>("Text1")->setText("Carl 2996");
             w->findChild<QPushButton*>("seek")->click();
         },
         int(all.indexOf("P02996")), "P02996"},
        {"another order",
         [](QWidget* w, QTableView*) { w->findChild<QPushButton*>("Command0(1)")->click(); }, 0,
         "P00000"},
    };
    for (const Case& c : cases) {
        auto w = unpainted();
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(current(grid, 1), "Farid 2999") << c.what;
        c.act(w.get(), grid);
        EXPECT_EQ(grid->currentIndex().row(), c.row) << c.what;
        EXPECT_EQ(current(grid, 0), c.code) << c.what;
        EXPECT_EQ(rowNumber(grid, c.row), QString::number(c.row + 1)) << c.what;
        EXPECT_EQ(core::ToStr(w->chosenRow().cell(0, 0)), c.code) << c.what;
    }
}

TEST_P(ListBeforeItsCount, ShortListsEndWhereTheirLastRowIs) {
    // Shorter than a screen: counted by its first read. Longer than the first read
    // from the end: scrolled up to its top, the rows read from the end are all there is.
    for (const char* where : {" where code < 'P00010'", " where code < 'P00200'"}) {
        const QStringList all = codes(where);
        auto w = unpainted(where);
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(current(grid, 0), all.last()) << where;
        for (int i = 0; i < 20; ++i) QTest::keyClick(grid, Qt::Key_PageUp);
        EXPECT_EQ(grid->currentIndex().row(), 0) << where;
        EXPECT_EQ(current(grid, 0), all.first()) << where;
        EXPECT_EQ(rowNumber(grid, 0), "1") << where;
        EXPECT_EQ(grid->model()->rowCount(), all.size()) << where;
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(current(grid, 0), all.last()) << where;
        EXPECT_EQ(rowNumber(grid, all.size() - 1), QString::number(all.size())) << where;
    }
}

TEST_P(ListBeforeItsCount, AnOrderWhoseValuesRepeatEndsInTheListsOwnOrder) {
    // Six rows to each rate. A server orders them by the other columns, either way
    // round; the local file orders them as it finds them, so its last rows wait for
    // the count and are read as the list reads them.
    const bool local = conn->isLocalFile();
    const db::Recordset all = conn->query("select code, name, rate from patient order by rate" +
                                          QString(local ? "" : ", code, name"));
    auto w = unpainted({}, "rate");
    auto* grid = w->findChild<QTableView*>("DataGrid1");
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w->listQuery->countKnown(), local);
    EXPECT_EQ(rowNumber(grid, grid->currentIndex().row()),
              local ? QString::number(kRows) : QString());
    for (int i = 0; i < 20; ++i) QTest::keyClick(grid, Qt::Key_PageUp);
    const int fromEnd = grid->model()->rowCount() - 1 - grid->currentIndex().row();
    EXPECT_GT(fromEnd, 200);
    EXPECT_EQ(current(grid, 0), all.cell(kRows - 1 - fromEnd, 0).toText());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !w->findChild<QLabel*>("lblreccount")->text().isEmpty(); }, 5000));
    EXPECT_EQ(grid->currentIndex().row(), kRows - 1 - fromEnd);
    EXPECT_EQ(current(grid, 0), all.cell(kRows - 1 - fromEnd, 0).toText());

    // Values that repeat further up than the first rows read from the end: on the
    // local file, scrolled up to them, the list waits for its count there.
    const QString twice =
        conn->query("select name from patient order by name desc limit 1 offset 150")
            .cell(0, 0)
            .toText();
    conn->execute("insert into patient (code, name, rate) values ('X1', ?, 1), ('X2', ?, 1)",
                  {twice, twice});
    const QStringList names = [&] {
        const db::Recordset r = conn->query("select name from patient order by name");
        QStringList n;
        for (int i = 0; i < r.recordCount(); ++i) n << r.cell(i, 0).toText();
        return n;
    }();
    auto again = unpainted();
    grid = again->findChild<QTableView*>("DataGrid1");
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(again->listQuery->countKnown());
    for (int i = 0; i < 20; ++i) QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(again->listQuery->countKnown(), local);
    const int back = grid->model()->rowCount() - 1 - grid->currentIndex().row();
    EXPECT_GT(back, 200);
    EXPECT_EQ(current(grid, 1), names[names.size() - 1 - back]);
    if (local) {
        EXPECT_EQ(rowNumber(grid, names.size() - 1 - back), QString::number(names.size() - back));
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ListBeforeItsCount, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MariaDb" : "LocalFile"; });

TEST_F(LongListTest, TheSingleListCountsTypesFindsAndReOrdersOverUnreadRows) {
    QString count;
    int rowsAfterCount = 0;
    whenShown("lISTfORM", [&](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        auto* countLabel = w->findChild<QLabel*>("lblreccount");
        // The count comes after the first paint.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !countLabel->text().isEmpty(); }, 5000));
        count = countLabel->text();
        rowsAfterCount = grid->model()->rowCount();

        // "Farid 2999" is near the end in name order.
        QTest::keyClicks(grid, "farid 29");
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), "farid 29");
        EXPECT_EQ(cell(w, "DataGrid1", 1), "Farid 2903");
        EXPECT_GT(grid->currentIndex().row(), 2900);

        // Find by the code column, from the top.
        w->findChild<QListWidget*>("List1")->setCurrentRow(0);
        w->findChild<QLineEdit*>("Text1")->setText("p02999");
        w->findChild<QPushButton*>("seek")->click();
        EXPECT_EQ(cell(w, "DataGrid1", 0), "P02999");

        // In code order, descending, the first row is the last code.
        w->findChild<QPushButton*>("Command0(1)")->click();
        EXPECT_EQ(cell(w, "DataGrid1", 0), "P00000");
        QTest::mouseClick(w->findChild<QWidget*>("opdesc"), Qt::LeftButton);
        EXPECT_EQ(cell(w, "DataGrid1", 0), "P02999");
        QTest::keyClicks(grid, "p0001");
        EXPECT_EQ(cell(w, "DataGrid1", 0), "P00019");
        QTest::keyClick(grid, Qt::Key_Return);
    });
    PickRequest r = request();
    EXPECT_EQ(LookupOrPick(r), "P00019");
    EXPECT_EQ(count, QStringLiteral("Total Entries: %1").arg(kRows));
    EXPECT_EQ(rowsAfterCount, kRows);
}

TEST_F(LongListTest, TheMultiListChoosesRowsItHadNotReadAndFindsPastThem) {
    testsupport::ScriptedPrompter prompter;
    whenShown("MULSEL", [&](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
        QTest::keyClicks(grid, "emma 2");
        EXPECT_EQ(cell(w, "MSHFlexGrid1", 1), "Emma 2002");
        QTest::keyClick(grid, Qt::Key_Return);  // chosen; the next row is current
        QTest::keyClick(grid, Qt::Key_Return);
        w->findChild<QComboBox*>("cmbSearchon")->setCurrentIndex(1);  // name
        auto* search = w->findChild<QLineEdit*>("txtSearchText");
        search->setText("Carl 2996");
        QTest::keyClick(w, Qt::Key_F3);
        EXPECT_EQ(cell(w, "MSHFlexGrid1", 1), "Carl 2996");
        QTest::keyClick(grid, Qt::Key_Return);
        // Re-ordered by code, the chosen rows stay marked where they now are.
        w->findChild<QPushButton*>("Command0(1)")->click();
        auto* model = grid->model();
        // The count of the list read again, after the next paint.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount() > 2996; }, 5000));
        EXPECT_EQ(model->index(2996, 3).data().toString(), "*");
        EXPECT_EQ(model->index(2002, 3).data().toString(), "*");
        EXPECT_EQ(model->index(2003, 3).data().toString(), "");
        QTest::keyClick(w, Qt::Key_F5);
    });
    PickRequest r = request(true);
    EXPECT_EQ(LookupOrPick(r), "P02002");
    ASSERT_EQ(r.chosen->count(), 2);
    EXPECT_EQ(core::ToStr(r.chosen->item(2)), "P02996");
}

TEST_F(LongListTest, TheFirstPaintReadsOnlyTheFirstRowsAndTheCountFollows) {
    masters::lISTfORM w;
    w.listQuery =
        core::OpenListQuery("select code, name, rate from patient", "name", "ASC", conn.get());
    w.sqlquery = "select code, name, rate from patient";
    w.ordstr = "code`name";
    w.corder = "name";
    w.load();
    EXPECT_LT(w.grid()->model()->rowCount(), kRows);
    EXPECT_EQ(w.findChild<QLabel*>("lblreccount")->text(), "");
    w.show();
    // The count follows the first paint, which a loaded machine may take a while to make.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !w.findChild<QLabel*>("lblreccount")->text().isEmpty(); }, 5000));
    EXPECT_EQ(w.grid()->model()->rowCount(), kRows);
    EXPECT_EQ(w.findChild<QLabel*>("lblreccount")->text(),
              QStringLiteral("Total Entries: %1").arg(kRows));
    EXPECT_LE(w.listQuery->rowsHeld(), 512);
}

TEST_F(LongListTest, BeforeItsCountTheViewGrowsAsItIsScrolledToItsEnd) {
    auto list =
        core::OpenListQuery("select code, name, rate from patient", "code", "ASC", conn.get());
    masters::RecordsetModel model(nullptr);
    model.setRows(masters::RowsOf(list, nullptr));
    EXPECT_EQ(model.rowCount(), 128);
    for (int asked = 0; model.canFetchMore({}); ++asked) {
        ASSERT_LT(asked, kRows / 128 + 1);
        model.fetchMore({});
    }
    // Read to its end, the list knows its rows without a count.
    EXPECT_TRUE(list->countKnown());
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_EQ(model.index(kRows - 1, 0).data().toString(), "P02999");
    EXPECT_EQ(model.index(1500, 0).data().toString(), "P01500");
}

TEST_F(LongListTest, TheViewingListReadsOnDemandToo) {
    masters::listsmall w;
    w.listQuery =
        core::OpenListQuery("select code, name, rate from patient", "name", "", conn.get());
    w.sqlquery = "select code, name, rate from patient";
    w.ordstr = "code`name";
    w.corder = "name";
    w.show();
    QTest::keyClicks(w.findChild<QTableView*>("DataGrid1"), "divya 28");
    EXPECT_EQ(w.findChild<QTableView*>("DataGrid1")->currentIndex().data().toString(), "P02805");
    w.findChild<QPushButton*>("Command0(1)")->click();
    EXPECT_EQ(w.currentRow(), 0);
    w.findChild<QListWidget*>("List1")->setCurrentRow(1);
    w.findChild<QLineEdit*>("Text1")->setText("Amit 2994");
    w.findChild<QPushButton*>("seek")->click();
    EXPECT_EQ(w.currentRow(), 2994);
}
