// The data transfer: a table copied between the main database and a temp database
// reached by a data source name (the MariaDB test server through a temporary
// odbc.ini) or a database file by path, in both directions.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "TestDataSources.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/dbtools/DataSources.h"
#include "app/dbtools/formtransferdatamdb.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using testsupport::LabBackend;

const QString kPassword = testsupport::TestDataSources::password();

using TempDataSource = testsupport::TestDataSources;

const char* kConsmast =
    "create table consmast (code varchar(10) not null, name varchar(50), rate double, "
    "tax double, joined datetime, remark varchar(20) default 'none')";

class DataTransfer : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        lab.conn->execute(kConsmast);
        lab.conn->execute(
            "insert into consmast (code, name, rate, tax, joined, remark) values ('C1', 'DR "
            "ASHA   ', 12.5, 1, ?, 'main')",
            {base::Value(
                base::DateTime::fromQDateTime(QDateTime(QDate(2026, 3, 4), QTime(10, 30))))});
        lab.conn->execute("insert into consmast (code, name) values ('C2', NULL)");
    }
    // Opens the temp database: the DSN on the server while the main one is the
    // local file, a local file by path while it is the server.
    bool openTemp(dbtools::formtransferdatamdb& screen, TempDataSource& dsn) {
        if (GetParam() == LabBackend::LocalFile) {
            if (!dsn.available()) return false;
            temp = dsn.temp.connection();
            temp->execute("drop table if exists consmast");
            screen.tdsnname->setText("CORVTEMP");
            screen.tuser->setText(dsn.user());
            screen.tpassword->setText(kPassword);
            prompts.expectMessage("DSN opened");
            QTest::mouseClick(screen.Command3, Qt::LeftButton);
        } else {
            temp = lab.folder.openLocalDatabase("Temp.mdb");
            prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile,
                               lab.folder.file("Temp.mdb"));
            QTest::mouseClick(screen.Command4, Qt::LeftButton);
        }
        return screen.tempConnection() != nullptr;
    }
    QStringList rowsOn(db::Connection& conn) {
        QStringList out;
        for (db::Recordset rs =
                 conn.query("select code, name, rate, joined, remark from consmast order by code");
             !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << (rs.value(i).isNull() ? QString("<null>")
                        : rs.value(i).isDate()
                            ? core::ToDate(rs.value(i)).toQDateTime().toString(Qt::ISODate)
                            : core::ToStr(rs.value(i)));
            out << row.join('|');
        }
        return out;
    }
    db::ConnectionPtr temp;
};

TEST_P(DataTransfer, DataTransferCopiesATableBothWaysAndAsksAboutMissingColumns) {
    TempDataSource& dsn = TempDataSource::shared();
    shell::MDIForm1 main;
    main.runMenu("mnutrf");
    auto* screen = main.findChild<dbtools::formtransferdatamdb*>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Data Transfer");
    EXPECT_EQ(screen->tpassword->echoMode(), QLineEdit::Password);
    if (!openTemp(*screen, dsn)) GTEST_SKIP() << "no MariaDB test server";
    EXPECT_GE(screen->Combo1->findText("consmast", Qt::MatchFixedString), 0);
    // Opening it again lists the names once more.
    const int listed = screen->Combo1->count();
    if (GetParam() == LabBackend::LocalFile) {
        prompts.expectMessage("DSN opened");
        QTest::mouseClick(screen->Command3, Qt::LeftButton);
    } else {
        prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile,
                           lab.folder.file("Temp.mdb"));
        QTest::mouseClick(screen->Command4, Qt::LeftButton);
    }
    EXPECT_EQ(screen->Combo1->count(), 2 * listed);

    // A target lacking rate and tax: No leaves both tables as they were.
    temp->execute(
        "create table consmast (code varchar(10) not null, name varchar(25), joined "
        "datetime, remark varchar(20) default 'none', extra varchar(5) default 'x')");
    temp->execute("insert into consmast (code) values ('OLD')");
    screen->Combo1->setCurrentText("consmast");
    prompts.expectMessage("{NAME} ORG SIZE 50 DEFINED SIZE IN NEW 25");
    prompts.expectMessage(
        "Data mismatch since following fields are missing in target Table. do "
        "{RATE}{TAX} Do you want to continue",
        ui::No);
    QTest::mouseClick(screen->Command1, Qt::LeftButton);
    EXPECT_EQ(core::ToDbl(temp->query("select count(*) from consmast").value(0)), 1);
    // Yes copies the other columns; text without trailing blanks, a Null left to
    // the default, the extra column at its default.
    prompts.expectMessage("{NAME} ORG SIZE 50 DEFINED SIZE IN NEW 25");
    prompts.expectMessageContaining("{RATE}{TAX}", ui::Yes);
    prompts.expectMessage("Data transfered");
    QTest::mouseClick(screen->Command1, Qt::LeftButton);
    QStringList got;
    for (db::Recordset rs = temp->query("select code, name, joined, remark, extra from consmast "
                                        "order by code");
         !rs.eof(); rs.moveNext())
        got << core::ToStr(rs.value(0)) + "|" + core::ToStr(rs.value(1)) + "|" +
                   core::ToDate(rs.value(2)).toQDateTime().toString(Qt::ISODate) + "|" +
                   core::ToStr(rs.value(3)) + "|" + core::ToStr(rs.value(4));
    EXPECT_EQ(got, QStringList({"C1|DR ASHA|2026-03-04T10:30:00|main|x",
                                "C2||1899-12-30T00:00:00|none|x"}));

    // Same columns both sides: back again with nothing asked, read back row by row.
    temp->execute("drop table consmast");
    temp->execute(kConsmast);
    prompts.expectMessage("Data transfered");
    QTest::mouseClick(screen->Command1, Qt::LeftButton);
    EXPECT_EQ(rowsOn(*temp), QStringList({"C1|DR ASHA|12.5|2026-03-04T10:30:00|main",
                                          "C2|<null>|<null>|<null>|none"}));
    screen->Option2->setChecked(true);
    lab.conn->execute("delete from consmast");
    temp->execute("insert into consmast (code, name) values ('C3', 'THIRD')");
    prompts.expectMessage("Data transfered");
    QTest::mouseClick(screen->Command1, Qt::LeftButton);
    EXPECT_EQ(rowsOn(*lab.conn), rowsOn(*temp));
    EXPECT_EQ(lab.rows("consmast"), 3);

    // An empty source empties the target.
    temp->execute("delete from consmast");
    prompts.expectMessage("Data transfered");
    QTest::mouseClick(screen->Command1, Qt::LeftButton);
    EXPECT_EQ(lab.rows("consmast"), 0);
}

// The scripted prompter that also notes, for every message, whether the
// connection had a transaction open while it was up.
class TransactionWatch : public testsupport::ScriptedPrompter {
public:
    db::Connection* watched = nullptr;
    std::vector<int> levels;
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        if (watched) levels.push_back(watched->transactionLevel());
        return ScriptedPrompter::message(prompt, style, title);
    }
};

TEST_P(DataTransfer, DataTransferLeavesTheTargetAsItWasWhenTheUserStopsAfterAnError) {
    TempDataSource& dsn = TempDataSource::shared();
    dbtools::formtransferdatamdb screen;
    screen.show();
    if (!openTemp(screen, dsn)) GTEST_SKIP() << "no MariaDB test server";
    // No workstation waits on the target while a message of the copy is up.
    TransactionWatch prompts;
    prompts.watched = screen.tempConnection();
    temp->execute(kConsmast);
    temp->execute("insert into consmast (code) values ('OLD')");
    // The target keeps its codes unique: the second C1 of the source fails.
    temp->execute("create unique index consmast_code on consmast (code)");
    lab.conn->execute("insert into consmast (code, name) values ('C1', 'DUP')");
    screen.Combo1->setCurrentText("consmast");
    const QString failed = QStringLiteral("A row was not written: table consmast in field name ");
    prompts.expectMessageContaining(failed);
    prompts.expectMessage("There were errors during previous row transfer, Do you want to continue",
                          ui::No);
    QTest::mouseClick(screen.Command1, Qt::LeftButton);
    EXPECT_EQ(rowsOn(*temp).size(), 1);
    // The message names the table and the field; the database's own words go to the
    // error log only.
    QString shown;
    for (const QString& m : prompts.messages())
        if (m.startsWith(failed)) shown = m;
    const QString tail =
        QStringLiteral(" The details are in the error log ") + core::ErrorLogPath() + ".";
    ASSERT_TRUE(shown.startsWith(failed) && shown.endsWith(tail)) << shown.toStdString();
    const QString field = shown.mid(failed.size(), shown.size() - failed.size() - tail.size());
    EXPECT_FALSE(field.contains(' ')) << shown.toStdString();
    EXPECT_TRUE(lab.folder.read("Error.txt").contains(failed + field));
    // Yes goes on past the failed row.
    prompts.expectMessageContaining(failed);
    prompts.expectMessage("There were errors during previous row transfer, Do you want to continue",
                          ui::Yes);
    prompts.expectMessage("Data transfered");
    QTest::mouseClick(screen.Command1, Qt::LeftButton);
    EXPECT_EQ(rowsOn(*temp).size(), 2);
    EXPECT_EQ(prompts.levels, std::vector<int>(5, 0));
}

TEST_P(DataTransfer, DataTransferDataSourcesTakeNoAttributeFromWhatIsTyped) {
    if (GetParam() == LabBackend::MariaDb) GTEST_SKIP() << "the data source is the same";
    TempDataSource& dsn = TempDataSource::shared();
    if (!dsn.available()) GTEST_SKIP() << "no MariaDB test server";
    dbtools::formtransferdatamdb screen;
    screen.show();
    // Empty and unknown names.
    prompts.expectMessage("Please give valid Temp DSN name");
    screen.openTypedDsn();
    screen.tdsnname->setText("NOSUCH");
    prompts.expectMessage("Please give valid Temp DSN name");
    screen.reopen();
    // A user name cannot name another database.
    screen.tdsnname->setText("CORVTEMP");
    screen.tuser->setText(dsn.user() + ";DATABASE=mysql");
    screen.tpassword->setText(kPassword);
    prompts.expectMessage("Please give valid Temp DSN name");
    screen.reopen();
    EXPECT_FALSE(screen.tempConnection());
    screen.tuser->setText(dsn.user());
    prompts.expectMessage("DSN opened");
    screen.reopen();
    ASSERT_TRUE(screen.tempConnection());
    EXPECT_EQ(screen.tempConnection()->defaultDatabase(), dsn.temp.name());
    const int listed = screen.Combo1->count();
    prompts.expectMessage("DSN opened");
    screen.reopen();
    EXPECT_EQ(screen.Combo1->count(), 2 * listed);
    for (const char* log : {"Error.txt", "Query.txt"})
        EXPECT_FALSE(lab.folder.read(log).contains("leak42")) << log;
}

INSTANTIATE_TEST_SUITE_P(Backends, DataTransfer,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST(DataTransferText, TheConnectionTextEnclosesWhatWouldAddAnAttribute) {
    EXPECT_EQ(dbtools::DsnConnectionText("LAB", "", ""), "DSN=LAB");
    EXPECT_EQ(dbtools::DsnConnectionText("LAB", "u", "p"), "DSN=LAB;UID=u;PWD=p");
    EXPECT_EQ(dbtools::DsnConnectionText("LAB", "x;DATABASE=mysql", "a}b"),
              "DSN=LAB;UID={x;DATABASE=mysql};PWD={a}}b}");
    EXPECT_EQ(dbtools::DsnConnectionText("LAB", " ", "pw"), "DSN=LAB;PWD=pw");
    const std::vector<std::pair<const char*, const char*>> flags{
        {"True", "Y"}, {"TRUE", "Y"}, {" true ", "Y"}, {"1", "Y"},  {"False", "N"},
        {"0", "N"},    {"Y", "N"},    {"Yes", "N"},    {" 1", "N"}, {"", "N"}};
    for (const auto& [text, flag] : flags) EXPECT_EQ(dbtools::BoolTextToYN(text), flag) << text;
}

}  // namespace
