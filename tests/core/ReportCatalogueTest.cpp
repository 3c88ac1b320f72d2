/*
 * Checks the report settings from end to end: the factory rows written to the reposettings table,
 * loaded into a cache in memory, read by key, changed and restored. The fixture's tests run on a
 * new local database set as the shared connection, which the core calls use when they are given
 * none. GetReportValue answers from the cache, so a change made by plain SQL shows only after
 * LoadReportSettings, while saving and restoring bring the cache up to date themselves. The cache
 * and the shared connection outlive a test, so they are emptied at its end.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/ReportValues.h"
#include "platform/base/ProgramFolder.h"
#include "support/MariaDb.h"
#include "support/TempProgramFolder.h"

namespace {

// Sets no unique key, so a code can be stored twice until DefineReportSettings has put its index
// on the table. The widths matter to the tests below: 15 characters for a code, 50 for a
// description.
const char* const kCreateTable =
    "create table reposettings (code varchar(15) null, descr varchar(50) null, "
    "isUploaded int null, val varchar(2000) null)";

QString valueOf(db::Connection& c, const QString& code) {
    db::Recordset rs =
        c.query(QStringLiteral("select val from reposettings where code = ?"), {code});
    return rs.eof() ? QStringLiteral("<none>") : core::ToStr(rs.value(0));
}

int rowCount(db::Connection& c) {
    db::Recordset rs = c.query(QStringLiteral("select count(*) from reposettings"));
    return int(core::ToDbl(rs.value(0)));
}

// Starts each test with an empty table; a test that needs the factory rows calls
// DefineReportSettings itself.
class ReportCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        conn->execute(QLatin1String(kCreateTable));
        core::app().sharedConnection = conn;
    }
    void TearDown() override {
        // Lets go of the shared pointer to the database here, or it would stay open after the
        // folder holding its file is gone.
        core::app().sharedConnection.reset();
        core::ReportSettingsCache().reset();
    }
    // Declared before conn, so it is destroyed after it: the connection is released before its
    // folder goes.
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

TEST_F(ReportCatalogue, ANewDatabaseGetsEveryFactoryRowInOrder) {
    const auto& rows = core::ReportSettingCatalogue();
    // The count is written out here and in the tests below, so a row added to the catalogue or
    // taken from it changes those numbers too. The test stops here if it differs.
    ASSERT_EQ(rows.size(), 192u);
    core::DefineReportSettings();
    // Has no order by: the rows are expected back in the order they were inserted, which is what
    // the comparison by index checks.
    db::Recordset rs =
        conn->query(QStringLiteral("select code, val, descr, isUploaded from reposettings"));
    size_t i = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
        // Stops the test before rows[i] would read past the end of the catalogue when the table
        // holds too many rows.
        ASSERT_LT(i, rows.size());
        EXPECT_EQ(core::ToStr(rs.value(0)), QString::fromUtf8(rows[i].code).toUpper());
        EXPECT_EQ(core::ToStr(rs.value(1)), core::ReportFactoryValue(rows[i]));
        EXPECT_EQ(core::ToDbl(rs.value(3)), 0);
    }
    // Catches the opposite case, a table with too few rows, which the loop alone would pass.
    EXPECT_EQ(i, rows.size());
    // This factory value is not a fixed text: it is the program's folder at the time the row is
    // written.
    EXPECT_EQ(valueOf(*conn, "PDFLOCAPAT"), base::ProgramFolder::path());
    for (const char* line : {"LBPRNTHD", "LBABOVEINV", "LBBELOWINV"})
        EXPECT_EQ(valueOf(*conn, line), QString(100, QLatin1Char('-'))) << line;
    EXPECT_EQ(valueOf(*conn, "LBRQPATNO"), "0");
    EXPECT_EQ(valueOf(*conn, "LBBOTMRGN"), "0.0");
    // LBRQREFFBY sorts before LCULSENCOL, so its description comes first. Both are longer in the
    // catalogue than the column and are stored cut to their first 50 characters.
    db::Recordset cut = conn->query(QStringLiteral(
        "select descr from reposettings where code in ('LBRQREFFBY', 'LCULSENCOL') order by code"));
    EXPECT_EQ(core::ToStr(cut.value(0)), "Require Name Of Consultant Who has Refferred The P");
    cut.moveNext();
    EXPECT_EQ(core::ToStr(cut.value(0)), "Default font colour for Culture Sensitivity Headin");
}

TEST_F(ReportCatalogue, CodesAreShortAndDistinct) {
    QSet<QString> seen;
    for (const core::ReportSettingRow& r : core::ReportSettingCatalogue()) {
        const QString code = QString::fromUtf8(r.code);
        EXPECT_LE(code.size(), 10) << r.code;
        // Compared in upper case, since that is how codes are stored: two that differ only in case
        // would be one code in the table.
        EXPECT_FALSE(seen.contains(code.toUpper())) << r.code;
        seen.insert(code.toUpper());
    }
}

TEST_F(ReportCatalogue, ALaterStartKeepsChangedValuesAndAddsOnlyWhatIsMissing) {
    core::DefineReportSettings();
    // Changes one row and deletes another, so that the second definition meets both a row to leave
    // alone and a row to add.
    conn->execute(
        QStringLiteral("update reposettings set val = 'N', isUploaded = 1 "
                       "where code = 'LBRQHD'"));
    conn->execute(QStringLiteral("delete from reposettings where code = 'LBWKDYOFF'"));
    core::DefineReportSettings();
    EXPECT_EQ(rowCount(*conn), 192);
    EXPECT_EQ(valueOf(*conn, "LBRQHD"), "N");
    EXPECT_EQ(valueOf(*conn, "LBWKDYOFF"), "SUNDAY");
    core::LoadReportSettings();
    EXPECT_EQ(core::GetReportValue("lbrqhd"), "N");
}

TEST_F(ReportCatalogue, KeysMatchWithoutRegardToCaseOrBlanks) {
    core::DefineReportSettings();
    conn->execute(QStringLiteral("update reposettings set val = 'N' where code = 'LBRQFT'"));
    // The code is stored in lower case with blanks on both sides, and must still be found under
    // its plain name.
    conn->execute(QStringLiteral(
        "insert into reposettings (code, descr, isUploaded, val) values ('  lbasaddres ', "
        "'Address caption', 0, 'Address')"));
    core::LoadReportSettings();
    for (const char* key : {"lbrqft", "LBRQFT", "lbrqFT"})
        EXPECT_EQ(core::GetReportValue(key), "N") << key;
    // The tip is written only when the key is found; for an unknown key the caller's text stays as
    // it was.
    QString tip = "as set";
    EXPECT_EQ(core::GetReportValue("LBASADDRES", &tip), "Address");
    EXPECT_EQ(tip, "Address caption");
    tip = "as set";
    EXPECT_EQ(core::GetReportValue("nosuchkey", &tip), "");
    EXPECT_EQ(tip, "as set");
}

TEST_F(ReportCatalogue, OneRowPerCodeAndTheFirstOfOldDuplicatesWins) {
    core::DefineReportSettings();
    // The definition has put a unique index on the code, so a second LBRQHD is refused.
    EXPECT_THROW(conn->execute(
                     QStringLiteral("insert into reposettings (code, val) values ('LBRQHD', 'N')")),
                 base::Error);

    // A table imported with a code twice cannot take the index; it still loads.
    testsupport::TempProgramFolder other;
    // A second database is needed, as the fixture's own already has the index. It is passed to
    // each call, because the shared connection still points to the fixture's.
    db::ConnectionPtr old = other.openLocalDatabase();
    old->execute(QLatin1String(kCreateTable));
    old->execute(QStringLiteral("insert into reposettings (code, val) values ('LBRQHD', 'N')"));
    old->execute(QStringLiteral("insert into reposettings (code, val) values ('LBRQHD', 'Y')"));
    EXPECT_NO_THROW(core::DefineReportSettings(old.get()));
    // The two old rows stay and LBRQHD is not added again, so 191 factory rows join them: 2 + 191
    // = 193.
    EXPECT_EQ(rowCount(*old), 193);
    core::LoadReportSettings(old.get());
    // N was inserted before Y, and the first row read is the one kept.
    EXPECT_EQ(core::GetReportValue("lbrqhd"), "N");
}

// Older or imported data may hold a code with blanks around it: a change
// must reach that row, the one the readers take, and add none beside it.
TEST_F(ReportCatalogue, AChangeReachesACodeStoredWithBlanksAndAddsNoSecondRow) {
    conn->execute(
        QStringLiteral("insert into reposettings (code, descr, isUploaded, val) values (' LBRQFT', "
                       "'Require footer', 1, 'Y')"));
    conn->execute(QStringLiteral(
        "insert into reposettings (code, descr, isUploaded, val) values ('lbrqhd  ', "
        "'Require header', 1, 'Y')"));
    // The factory rows were not defined here, so the table holds just these two rows. The keys
    // differ from the stored codes in blanks, and the first in nothing else.
    core::SaveReportSettingValues({{"LBRQFT", "N"}, {"lbrqhd", "N"}});
    EXPECT_EQ(rowCount(*conn), 2);
    // Read before any load: the save itself must have put the new values in memory. The load below
    // then shows that the table holds them too.
    EXPECT_EQ(core::GetReportValue("lbrqft"), "N");
    EXPECT_EQ(core::GetReportValue("LBRQHD"), "N");
    core::LoadReportSettings();
    EXPECT_EQ(core::GetReportValue("lbrqft"), "N");
    // Both rows were stored with 1. A sum of 0 shows that the save marked each changed row as not
    // uploaded.
    db::Recordset rs = conn->query(QStringLiteral("select sum(isUploaded) from reposettings"));
    EXPECT_EQ(core::ToDbl(rs.value(0)), 0);
}

TEST_F(ReportCatalogue, AnAddedCodeIsUpperCasedAndAnOverlongOneRefused) {
    QString code = "lbExtraCode1";
    // The code is passed by reference and comes back in upper case, in the form it was stored.
    core::AddReportSettingIfMissing(code, "x", "Extra");
    EXPECT_EQ(code, "LBEXTRACODE1");
    EXPECT_EQ(valueOf(*conn, "LBEXTRACODE1"), "x");
    QString again = "LBextracode1";
    // The same code in another mix of case counts as present, so its value stays x and y is not
    // written.
    core::AddReportSettingIfMissing(again, "y", "Extra");
    EXPECT_EQ(valueOf(*conn, "LBEXTRACODE1"), "x");
    // Has 16 characters, one more than the column holds. It is refused rather than cut, and adds
    // no row.
    QString tooLong = "lbsixteenchars16";
    EXPECT_THROW(core::AddReportSettingIfMissing(tooLong, "x", "Long"), base::Error);
    EXPECT_EQ(rowCount(*conn), 1);
}

// Moves the rows into a new table of the same columns with `extra` added.
void recreateWith(db::Connection& c, const QString& extra) {
    c.execute(QStringLiteral("alter table reposettings rename to reposettings_old"));
    c.execute(QStringLiteral("create table reposettings (code varchar(15) null, descr "
                             "varchar(50) null, isUploaded int null, val varchar(2000) null") +
              extra + QStringLiteral(")"));
    // Copies the columns by position, so the new table must list them in the same order, and extra
    // may add a constraint but no column. The copied rows must already satisfy that constraint.
    c.execute(QStringLiteral("insert into reposettings select * from reposettings_old"));
    c.execute(QStringLiteral("drop table reposettings_old"));
}

TEST_F(ReportCatalogue, FactoryRestorePutsBackEveryRowOrNothing) {
    core::DefineReportSettings();
    conn->execute(QStringLiteral("update reposettings set val = 'N' where code = 'LBRQHD'"));
    conn->execute(QStringLiteral("update reposettings set val = '3' where code = 'LBLRECTOP'"));
    conn->execute(QStringLiteral("update reposettings set val = '2.5' where code = 'LBTOPMRGN'"));
    // The factory value is N, which the check added below refuses. With Y in the row the copy
    // passes the check and only the restore fails on it.
    conn->execute(QStringLiteral("update reposettings set val = 'Y' where code = 'REQADHDR'"));
    // A code the catalogue does not have: it makes 193 rows, and a restore that succeeds removes
    // it.
    conn->execute(QStringLiteral("insert into reposettings (code, val) values ('MINE', 'x')"));
    core::LoadReportSettings();

    // A table that refuses the last factory row makes the restore fail part way:
    // every old value stays, in the table and in memory.
    recreateWith(*conn, QStringLiteral(", check (code <> 'REQADHDR' or val <> 'N')"));
    EXPECT_THROW(core::RestoreFactoryReportSettings(), base::Error);
    EXPECT_EQ(rowCount(*conn), 193);
    // The restore had already got past this row when it failed, so finding N shows that its work
    // was rolled back.
    EXPECT_EQ(valueOf(*conn, "LBRQHD"), "N");
    EXPECT_EQ(core::GetReportValue("lbrqhd"), "N");

    // The same table without the check, so that the next restore can reach its end.
    recreateWith(*conn, QString());
    core::RestoreFactoryReportSettings();
    EXPECT_EQ(rowCount(*conn), 192);
    EXPECT_EQ(valueOf(*conn, "MINE"), "<none>");
    // No load is called after the restore, so these values show that it renewed the cache as well.
    EXPECT_EQ(core::GetReportValue("lbrqhd"), "Y");
    EXPECT_EQ(core::GetReportValue("lblrectop"), "1");
    EXPECT_EQ(core::GetReportValue("lbtopmrgn"), "1");
    EXPECT_EQ(core::GetReportValue("reqadhdr"), "N");
}

// The keys the lab report, its text-mode form, the receipts and the slips read.
TEST_F(ReportCatalogue, HoldsEveryKeyTheReportsRead) {
    // The keys stand in whatever case the readers use, parted by exactly one blank: two in a row
    // would give an empty key, which the check below fails.
    const QString readers = QStringLiteral(
        "rembrnorm lbrqlogo IsprSampby lbreqmethd SamplCap lbasmethod lbnoclr lbnobold lbnoul "
        "lbabclr lbabbold lbabul lbabast MergeUnit lbrqhdsppg lbrqXrPg pdflocapat lbtopmrgn "
        "lblftmrgn lbrtmrgn lbbotmrgn lbpgwd lbhdht lbftht lbfntsh lbfntps lbszesh lbszeps "
        "lbtUNITwd lbNORwd lbtnamewd lbclsh lbrqulsh lbfstlft lbfstwd lbscdlft lbscdwd lbthdlft "
        "lbthdwd lbfthlft lbfthwd lbshowhias lshowmodas lshowsenas lshowresas lbrqdifgsi "
        "Chktestto lbrqtname lbrqresult lbrqunits lbrqnorng headrepete lbastname lbasresult "
        "lbasunits lbasnorng lbcltname lbclunits lbclnorng lbrqexrp lbrqbltst lbrqblunt "
        "lbrqblnrg lbprnthd lbrqinvest lbbdpname lbfntdt lbfntint lbfntcmnt lbfnttname lbszedt "
        "lbszeint lbszecmnt lbszetname lbclthname luhname lbhntop lbinvbtop lbdettop lbreswd "
        "LBDISBETTS lculsenfnt lculmedfnt lculsensiz lculmedsiz lculsencol lbmthdfn lbmthdfsz "
        "lbmthdfcol lbmthdftyp lbrqbrdsha lbrqhd lbrqhfpg lbrqbrd lbrqname lbnamebold "
        "lbrqreffby lbreqtotal lbastotal lbrqdate lbrqdob lbrqregno lbrqfname lbrqsex lbrqtelno "
        "lbrqrctno lbrqpfl lbrqage lbasname lbasage lbasreffby lbasdate lbasregno lbasfname "
        "lbassex lbastelno lbasrctno lbaspfl lbrqblhdr ispriMobil mobileas lbrqBloSor "
        "bloodsoras lbrqInv InvestiCap lbrqsamtyp typsampas lbrqpdate pdateas lbfntpname "
        "lbfntrb lbfnthd lbszehd lbszepname lbszerb lbclpname lbclhd lbrqpatno lbaspatno "
        "LBrqpanel LBaspanel lbclRB lbrqqvpat lbasqvpat lbbrdclr lbrqdptsno lbasdptsno "
        "lbrqnation lbasnation lbpnllfn lbpnllfsz lbpnllfcol lbpnllftyp lbassamtme reqadhdr "
        "lbrqft lbrqftbot PageNofM lbfntft lbszeft lbaspf lbrqpgno lbpght lbaboveinv "
        "lbbelowinv lbrfatline lblrechedh lblrecfoth lblrectop lblrecleft lblrecrht lblrecbot "
        "reppagesty lbwkdyoff lbcrcpcap lbchkrcft lbrcpdoubl lbasaddres");
    // The custom patient block's address caption has no factory row: it reads
    // empty unless a laboratory adds one.
    const QSet<QString> notInCatalogue{QStringLiteral("LBASADDRES")};
    QSet<QString> catalogue;
    for (const core::ReportSettingRow& r : core::ReportSettingCatalogue())
        catalogue.insert(QString::fromUtf8(r.code).toUpper());
    for (const QString& key : readers.split(QLatin1Char(' '))) {
        const QString k = key.toUpper();
        // Just one of the two sets may hold a key. A key the catalogue lacks fails, and so does
        // LBASADDRES if it is ever given a factory row.
        EXPECT_NE(catalogue.contains(k), notInCatalogue.contains(k)) << key.toStdString();
    }
}

// Runs the main steps again on a MariaDB server. It has no fixture and sets no shared connection,
// so each call is handed its own.
TEST(ReportCatalogueOnMariaDb, DefinesLoadsAndRestores) {
    testsupport::MariaDbDatabase maria;
    REQUIRE_MARIADB(maria);
    db::ConnectionPtr c = maria.connection();
    c->execute(QLatin1String(kCreateTable));
    core::DefineReportSettings(c.get());
    // The second definition finds all its rows there and must add none.
    core::DefineReportSettings(c.get());
    EXPECT_EQ(rowCount(*c), 192);
    EXPECT_EQ(valueOf(*c, "LBRQREFFBY"), "Y");
    EXPECT_THROW(
        c->execute(QStringLiteral("insert into reposettings (code, val) values ('LBRQHD', 'N')")),
        base::Error);
    c->execute(QStringLiteral("update reposettings set val = 'O''Brien' where code = 'LBASNAME'"));
    core::LoadReportSettings(c.get());
    EXPECT_EQ(core::GetReportValue("lbASname"), "O'Brien");
    // Puts a code with a leading blank in place of the factory row. The save must change that row,
    // as the count of 192 shows, and not insert a plain LBRQFT beside it.
    c->execute(QStringLiteral("delete from reposettings where code = 'LBRQFT'"));
    c->execute(QStringLiteral("insert into reposettings (code, val) values (' LBRQFT', 'Y')"));
    core::SaveReportSettingValues({{"lbrqft", "N"}}, c.get());
    EXPECT_EQ(rowCount(*c), 192);
    EXPECT_EQ(core::GetReportValue("LBRQFT"), "N");
    core::RestoreFactoryReportSettings(c.get());
    EXPECT_EQ(core::GetReportValue("lbasname"), "Name");
    EXPECT_EQ(rowCount(*c), 192);
    // There is no TearDown here to empty the shared cache for the tests that follow.
    core::ReportSettingsCache().reset();
}

}  // namespace
