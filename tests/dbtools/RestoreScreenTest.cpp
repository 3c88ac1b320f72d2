/*
 * Runs the restore screen and the restore behind it on real database files in a temporary program
 * folder. The helpers build small databases with different numbers of bookings, so a row count
 * tells which file now lies under which name. The first two tests work through the screen's grid,
 * and the later ones call RestoreDatabaseFile directly to reach its refusals. The shared
 * connection, the restart request and the disk-space seams belong to the whole process, so the
 * fixture resets them after each test. Messages are scripted before the call that shows them.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Backup.h"
#include "app/core/Conversions.h"
#include "app/dbtools/Form5.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// A database of the program holding `rows` bookings, its settings and a user; the
// last row is left in the write-ahead file while `keepOpen` holds the connection.
void makeLabDatabase(const QString& path, int rows, db::ConnectionPtr* keepOpen = nullptr) {
    // Held by a shared pointer, so that a caller who passes `keepOpen` can keep the connection
    // alive after this function returns.
    auto c = std::make_shared<db::Connection>();
    c->openLocalFile(path, true);
    // These five tables are the ones a restore looks for; a file that lacks one is refused as no
    // database of the program.
    c->execute(QStringLiteral("create table labm (labno varchar(20), pname varchar(50))"));
    c->execute(QStringLiteral("create table labtest (labno varchar(20), tcode varchar(10))"));
    c->execute(QStringLiteral("create table patient (code varchar(20), name varchar(50))"));
    c->execute(QStringLiteral("create table systun (code varchar(20), val varchar(50))"));
    c->execute(QStringLiteral("create table userrole (username varchar(20), role varchar(20))"));
    // A restore also refuses a file whose systun or userrole is empty, so each gets one row.
    c->execute(QStringLiteral("insert into systun values ('sybakdir', '')"));
    c->execute(QStringLiteral("insert into userrole values ('KESTRAL7', 'MANAGER')"));
    // The numbers are padded to seven digits, LB-0000000 being the first. The name holds a quote,
    // letters outside ASCII and blanks at both ends; it is bound as a value, so the quote needs no
    // doubling.
    for (int i = 0; i < rows; ++i)
        c->execute(QStringLiteral("insert into labm values (?, ?)"),
                   {QStringLiteral("LB-%1").arg(i, 7, 10, QLatin1Char('0')),
                    QStringLiteral(" O'Neil µmol/L ")});
    // When its last connection closes, SQLite moves the write-ahead file into the database and
    // removes it. A test that needs a filled `-wal` file therefore has to keep the connection.
    if (keepOpen)
        *keepOpen = c;
    else
        c->close();
}

// Opens the file by itself and closes it again, so that counting leaves no hold on a file the next
// step may replace. Rows in a write-ahead file beside it are counted too.
int bookings(const QString& path) {
    db::Connection c;
    c.openLocalFile(path, false);
    const int n = int(core::ToDbl(c.query(QStringLiteral("select count(*) from labm")).value(0)));
    c.close();
    return n;
}

// The time can only be set on an open file. A failed assertion ends this helper and marks the test
// as failed, but the test itself runs on.
void setTime(const QString& path, const QDateTime& at) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
}

// The folder is a member, so each test gets a fresh one. It is made the program folder before the
// test starts, because the screen and the restore look for the database there.
class RestoreScreen : public ::testing::Test {
protected:
    void SetUp() override { base::ProgramFolder::setPath(folder.path()); }
    void TearDown() override {
        core::SharedConnection().close();
        core::app().restartRequested = false;
        core::compactionSeams() = {};
        base::ProgramFolder::reset();
    }
    // Row 0 is the heading, so row 1 is the first file listed. The events go to the grid's
    // viewport, the widget that receives the mouse in a Qt item view, at the centre of the name
    // column's cell.
    void doubleClick(dbtools::Form5& form, int row) {
        auto* grid = form.findChild<ui::Grid*>(QStringLiteral("MSHFlexGrid1"));
        ASSERT_NE(grid, nullptr);
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        // A double-click of its own, not the end of an earlier one.
        QTest::mouseMove(grid->viewport(), r.center());
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, r.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Day and month without the year, as in the names of the safety copies: 7 March gives 0703.
    QString today() const { return QDate::currentDate().toString(QStringLiteral("ddMM")); }
    testsupport::TempProgramFolder folder;
};

}  // namespace

// The order comes from the files' times and not from their names or endings. The `.OLD` in
// capitals is listed as well, while the `.abc` file, a safety copy, is in the folder but missing
// from the expected names.
TEST_F(RestoreScreen, ListsDatabasesAndBackupsNewestFirstWhateverTheirKind) {
    makeLabDatabase(folder.file(QStringLiteral("Corvantis.mdb")), 3);
    QFile::copy(folder.file(QStringLiteral("Corvantis.mdb")),
                folder.file(QStringLiteral("Corvantis1502.old")));
    QFile::copy(folder.file(QStringLiteral("Corvantis.mdb")),
                folder.file(QStringLiteral("CORVANTIS0703.OLD")));
    QFile::copy(folder.file(QStringLiteral("Corvantis.mdb")),
                folder.file(QStringLiteral("Corvantis0703.abc")));
    const QString longName = QStringLiteral("CorvantisBeforeTheMonthlyCleanUp2026.old");
    QFile::copy(folder.file(QStringLiteral("Corvantis.mdb")), folder.file(longName));
    const int year = QDate::currentDate().year();
    // The times are set after all the copying, since a fresh copy does not carry the time the test
    // wants.
    setTime(folder.file(QStringLiteral("Corvantis1502.old")), QDateTime(QDate(year, 2, 15), {}));
    setTime(folder.file(QStringLiteral("CORVANTIS0703.OLD")), QDateTime(QDate(year, 3, 7), {}));
    // Last year's date makes this the oldest file, so the long name has to come last.
    setTime(folder.file(longName), QDateTime(QDate(year - 1, 1, 2), {}));
    setTime(folder.file(QStringLiteral("Corvantis.mdb")), QDateTime::currentDateTime());

    // The files and their times must be ready before the screen is made and shown, as it lists
    // what it finds then.
    dbtools::Form5 form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select New database"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblSelectDB"))->text(),
              QStringLiteral(" these are the existing backup files, double Click to select "
                             "database which you want to use.."));
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(),
              QStringLiteral("Close"));
    auto* grid = form.findChild<ui::Grid*>(QStringLiteral("MSHFlexGrid1"));
    ASSERT_NE(grid, nullptr);
    QStringList names;
    // Starts at 1 to pass over the heading row.
    for (int r = 1; r < grid->rows(); ++r) names << grid->textMatrix(r, 1);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Corvantis.mdb"), QStringLiteral("CORVANTIS0703.OLD"),
                           QStringLiteral("Corvantis1502.old"), longName}));
    EXPECT_EQ(grid->textMatrix(0, 0), QStringLiteral("FileDate"));
    EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("DatabaseName"));
    EXPECT_EQ(grid->textMatrix(0, 2), QStringLiteral("Path"));
    // The path column holds the full path, with the file name in the case it has on disk.
    EXPECT_EQ(grid->textMatrix(2, 2), folder.file(QStringLiteral("CORVANTIS0703.OLD")));
}

// No keeps every file and the screen; Yes keeps the current file as the day's safety
// copy (with its last row, still in the write-ahead file), puts the chosen one in
// place and asks for the start-up to run again. A second restore on the same day
// keeps the first safety copy.
TEST_F(RestoreScreen, DoubleClickAsksThenRestoresWithASafetyCopyOfItsOwn) {
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    // The chosen file has 5 bookings and the current one will have 10, so the counts below cannot
    // confuse the two.
    makeLabDatabase(folder.file(QStringLiteral("Corvantis1502.old")), 5);
    db::ConnectionPtr open;
    makeLabDatabase(database, 9, &open);
    // An old date puts this file below the current database, in row 2, where the double-clicks go.
    setTime(folder.file(QStringLiteral("Corvantis1502.old")), QDateTime(QDate(2020, 2, 15), {}));
    open->execute(QStringLiteral("insert into labm values ('LB-LAST', 'in the wal')"));
    // Guards the set-up: with an empty write-ahead file the row just added would already be in the
    // main file.
    ASSERT_GT(QFileInfo(database + QStringLiteral("-wal")).size(), 0);

    dbtools::Form5 form;
    form.show();
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(
        QStringLiteral("you selected :Corvantis1502.old,database ,do you want to continue.."),
        ui::No);
    doubleClick(form, 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(core::app().restartRequested);
    // After a No there is no safety copy either, so the question comes before any file is touched.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.abc")}).size(), 0);

    // The restore refuses a database that another connection has open, so this one is let go
    // before the answer is Yes.
    open->close();
    prompts
        .expectMessage(
            QStringLiteral("you selected :Corvantis1502.old,database ,do you want to continue.."),
            ui::Yes)
        .expectMessage(QStringLiteral("New Database Selected for Corvantis "));
    doubleClick(form, 2);
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("New Database Selected for Corvantis "));
    EXPECT_TRUE(core::app().restartRequested);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(bookings(database), 5);
    const QString first =
        folder.file(QStringLiteral("Corvantis") + today() + QStringLiteral(".abc"));
    ASSERT_TRUE(QFileInfo::exists(first));
    // The safety copy is complete in one file and needs no write-ahead file beside it.
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral("-wal")));
    // The 9 rows made at the start and the one added later.
    EXPECT_EQ(bookings(first), 10) << "the last committed row is in the safety copy";
    // The chosen file is copied and not moved, so it can be chosen again.
    EXPECT_EQ(bookings(folder.file(QStringLiteral("Corvantis1502.old"))), 5);

    core::app().restartRequested = false;
    makeLabDatabase(folder.file(QStringLiteral("Other.mdb")), 2);
    // Called without the screen, the restore shows no message when it succeeds; the question and
    // the closing message belong to the screen.
    ASSERT_TRUE(dbtools::RestoreDatabaseFile(folder.file(QStringLiteral("Other.mdb"))));
    EXPECT_EQ(bookings(database), 2);
    EXPECT_EQ(bookings(first), 10) << "the first safety copy is kept";
    // The name for today is taken, so the second copy gets `_2`. It holds the 5 bookings that were
    // current just before this restore, while the first still holds the original 10.
    EXPECT_EQ(
        bookings(folder.file(QStringLiteral("Corvantis") + today() + QStringLiteral("_2.abc"))), 5);
}

// A file that is no sound database of the program, or too little room, changes
// nothing and says why; choosing the current file changes nothing.
TEST_F(RestoreScreen, RefusesWhatWouldLeaveNoSoundDatabase) {
    // Each refusal is checked against the same database of 4 bookings, which must still be there
    // after every case.
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    makeLabDatabase(database, 4);
    // A file with a backup's ending but no database inside.
    folder.write(QStringLiteral("Broken0703.old"), QByteArray(8192, 'x'));
    {
        db::Connection c;
        c.openLocalFile(folder.file(QStringLiteral("Foreign.mdb")), true);
        c.execute(QStringLiteral("create table other (a integer)"));
        c.close();
    }
    makeLabDatabase(folder.file(QStringLiteral("Good.old")), 6);
    // Two empty tables of the right names are no database of the program either.
    {
        db::Connection c;
        // Here systun is also empty, but the message names the missing tables, so the check for
        // tables comes before the one for settings.
        c.openLocalFile(folder.file(QStringLiteral("TwoTables.old")), true);
        c.execute(QStringLiteral("create table labm (labno varchar(20))"));
        c.execute(QStringLiteral("create table systun (code varchar(20), val varchar(50))"));
        c.close();
    }
    makeLabDatabase(folder.file(QStringLiteral("NoSettings.old")), 1);
    makeLabDatabase(folder.file(QStringLiteral("NoUsers.old")), 1);
    // Both files start complete and lose the rows of a single table, so that the emptied table is
    // the only reason to refuse them.
    for (const auto& [file, table] :
         {std::pair{"NoSettings.old", "systun"}, std::pair{"NoUsers.old", "userrole"}}) {
        db::Connection c;
        c.openLocalFile(folder.file(QLatin1String(file)), false);
        c.execute(QStringLiteral("delete from ") + QLatin1String(table));
        c.close();
    }
    struct Case {
        QString file;
        QString message;
    };
    // Each text is the part that follows the file's path. For the broken file it stops before the
    // reason the database gives; the others run to the end of the message.
    const std::vector<Case> cases = {
        {QStringLiteral("Broken0703.old"),
         QStringLiteral(" cannot be used as the database: it does not open as a database")},
        {QStringLiteral("Foreign.mdb"),
         QStringLiteral(" cannot be used as the database: it is not a database of this program "
                        "(it has no table labm, labtest, patient, systun, userrole). Nothing was "
                        "changed.")},
        {QStringLiteral("TwoTables.old"),
         QStringLiteral(" cannot be used as the database: it is not a database of this program "
                        "(it has no table labtest, patient, userrole). Nothing was changed.")},
        {QStringLiteral("NoSettings.old"),
         QStringLiteral(" cannot be used as the database: it is not a database of this program "
                        "(its settings table systun is empty). Nothing was changed.")},
        {QStringLiteral("NoUsers.old"),
         QStringLiteral(" cannot be used as the database: it holds no user who could log in (its "
                        "table userrole is empty). Nothing was changed.")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file.toStdString());
        // A new script for each case, so an expectation that was not met cannot be used up by the
        // next file.
        testsupport::ScriptedPrompter prompts;
        // The database's own reason follows.
        prompts.expectMessageContaining(QStringLiteral("The file ") + folder.file(k.file) +
                                        k.message);
        EXPECT_FALSE(dbtools::RestoreDatabaseFile(folder.file(k.file)));
        EXPECT_EQ(bookings(database), 4);
        // Neither a safety copy nor a working file remains, so a refused file leaves nothing in
        // the folder.
        EXPECT_EQ(QDir(folder.path())
                      .entryList({QStringLiteral("*.abc"), QStringLiteral("*.restoring")})
                      .size(),
                  0);
    }
    {
        // Stands in for the disk's free space with 1024 bytes, which is about 0.001 MB and shows
        // as 0.0 MB in the message. Good.old is a complete database, so only the room is lacking.
        core::compactionSeams().freeBytes = [](const QString&) { return qint64(1) << 10; };
        testsupport::ScriptedPrompter prompts;
        // The file, the sizes and the disk's free space follow.
        prompts.expectMessageContaining(
            QStringLiteral("There is not enough free disk space to restore "));
        EXPECT_FALSE(dbtools::RestoreDatabaseFile(folder.file(QStringLiteral("Good.old"))));
        EXPECT_TRUE(
            prompts.messages().last().contains(QStringLiteral(" MB, the disk has 0.0 MB free")));
        EXPECT_EQ(bookings(database), 4);
        // Taken back here, so that the restore below sees the real disk again.
        core::compactionSeams() = {};
    }
    // Choosing the file already in use counts as success, without a message and without a safety
    // copy.
    EXPECT_TRUE(dbtools::RestoreDatabaseFile(database));
    EXPECT_EQ(bookings(database), 4);
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.abc")}).size(), 0);
}

// The copy is taken whole, with the work that still lies in its write-ahead file
// beside it; a database that another workstation has open is not replaced under
// it, and that workstation's later saves stay in it.
TEST_F(RestoreScreen, TakesTheCopyWithItsWriteAheadFileAndRefusesAFileInUse) {
    const QString database = folder.file(QStringLiteral("Corvantis.mdb"));
    makeLabDatabase(database, 4);
    const QString kept = folder.file(QStringLiteral("Kept0703.old"));
    {
        db::ConnectionPtr open;
        makeLabDatabase(folder.file(QStringLiteral("Source.mdb")), 3, &open);
        open->execute(QStringLiteral("insert into labm values ('LB-WAL', 'in the wal')"));
        // Both files are copied while the connection is still open. Closing it first would move
        // the row into the main file and leave no write-ahead file to copy.
        ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("Source.mdb")), kept));
        ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("Source.mdb-wal")),
                                kept + QStringLiteral("-wal")));
        open->close();
    }
    ASSERT_GT(QFileInfo(kept + QStringLiteral("-wal")).size(), 0);

    {
        // The program works on the file; another workstation has it open too.
        core::SharedConnection().openLocalFile(database, false);
        // A second connection plays the other workstation.
        db::Connection other;
        other.openLocalFile(database, false);
        // SQLite puts off reading a file until the first statement, so this count makes the other
        // connection a real user of the database.
        other.query(QStringLiteral("select count(*) from labm"));
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(
            QStringLiteral("The database could not be restored from ") + kept +
                QStringLiteral(": The database ") + database +
                QStringLiteral(" is in use by another program or workstation. "
                               "Please close the package on every other machine "
                               "and try again. Nothing was changed. Corvantis.mdb "
                               "was left as it was."),
            ui::Ok);
        EXPECT_FALSE(dbtools::RestoreDatabaseFile(kept));
        // Refused, the program keeps its database: every screen reads on.
        ASSERT_TRUE(core::SharedConnection().isOpen());
        // The count runs over the program's own connection, so it has to be usable after the
        // refusal and not merely marked as open.
        EXPECT_EQ(core::ToDbl(core::SharedConnection()
                                  .query(QStringLiteral("select count(*) from labm"))
                                  .value(0)),
                  4);
        // Saved after the refusal by the connection that was open all along. The count of 5 below,
        // read through a new connection, shows that the row went into the file that still bears
        // the database's name.
        other.execute(QStringLiteral("insert into labm values ('LB-LATER', 'saved meanwhile')"));
        other.close();
    }
    EXPECT_EQ(bookings(database), 5);
    // The second pattern also catches files that belong to a working copy, such as its `-wal`.
    EXPECT_EQ(QDir(folder.path())
                  .entryList({QStringLiteral("*.abc"), QStringLiteral("*.restoring*")})
                  .size(),
              0);

    // The shared connection was not closed by the test, so the program's own hold on the database
    // does not stop the restore once the other workstation is gone.
    ASSERT_TRUE(dbtools::RestoreDatabaseFile(kept));
    // 3 rows from the main file and 1 from its write-ahead file; without the latter the count
    // would be 3, and without the restore 5.
    EXPECT_EQ(bookings(database), 4) << "the row in the copy's write-ahead file is restored";
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
    // The chosen copy is only read.
    EXPECT_GT(QFileInfo(kept + QStringLiteral("-wal")).size(), 0);
}
