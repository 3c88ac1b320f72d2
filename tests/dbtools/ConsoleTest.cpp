// The SQL console: what it runs while locked and after the unlock, its tools and
// its result window, on both databases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/StockMonths.h"
#include "app/dbtools/ConsoleChallenge.h"
#include "app/dbtools/ConsoleStatements.h"
#include "app/dbtools/FRMCHKRUN.h"
#include "app/dbtools/ResultRows.h"
#include "app/dbtools/frmDatagrid.h"
#include "app/dbtools/runcmd.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/frmutil.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Twips.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;
using testsupport::whenShown;

// Acts on the window of that name once it shows, while `work` runs; a window that
// never shows is no failure here (the caller checks what was shown).
void whileShowing(const QString& name, const std::function<void(QWidget*)>& action,
                  const std::function<void()>& work) {
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                watcher.stop();
                action(w);
                return;
            }
    });
    watcher.start(5);
    work();
}

const QDateTime kConsoleNow(QDate(2026, 12, 18), QTime(9, 41, 27, 530));

class Console : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        for (const char* row : {"('L1', 'ASHA')", "('L2', 'RAVI')", "('L3', 'MEENA')"})
            lab.conn->execute(QString("insert into labm (labno, patname) values ") + row);
        dbtools::challengeSources().workstationClock = [] { return kConsoleNow; };
        dbtools::challengeSources().serverClock = [] {
            return base::DateTime::fromQDateTime(kConsoleNow.addSecs(3));
        };
        dbtools::challengeSources().draw = [](unsigned) { return 1; };
    }
    void TearDown() override {
        dbtools::challengeSources() = {};
        LabDatabaseTest::TearDown();
    }
    QStringList labm() { return lab.rowsOf("select labno, patname from labm order by labno"); }
    // Runs the text with the chosen kind; the rows shown, or nothing when no result
    // window opened.
    std::optional<QStringList> run(dbtools::runcmd& console, const QString& text) {
        console.Text1->setPlainText(text);
        auto shown = std::make_shared<std::optional<QStringList>>();
        auto consoleHidden = std::make_shared<bool>(false);
        whileShowing(
            "frmDatagrid",
            [shown, consoleHidden, &console](QWidget* w) {
                *consoleHidden = !console.isVisible();
                auto* grid = testsupport::child<QTableView>(w, "MSHFlexGrid1");
                QStringList rows;
                const QAbstractItemModel* m = grid->model();
                for (int r = 0; m && r < m->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < m->columnCount(); ++c)
                        cells << m->index(r, c).data().toString().trimmed();
                    rows << cells.join('|');
                }
                *shown = rows;
                testsupport::child<QPushButton>(w, "Command1")->click();
            },
            [&] { QTest::mouseClick(console.Command1, Qt::LeftButton); });
        if (shown->has_value()) {
            EXPECT_TRUE(*consoleHidden);
        }
        EXPECT_TRUE(console.isVisible());
        return *shown;
    }
    static qint64 answerTo(qint64 challenge) {
        return dbtools::ExpectedAnswer(dbtools::InstallationChallengeRule(), challenge);
    }
    // The console shown, its statement box taking keys.
    static void open(dbtools::runcmd& console) {
        console.show();
        console.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&console));
        console.Text1->setFocus();
    }
    void unlock(dbtools::runcmd& console) {
        const qint64 challenge = dbtools::ConsoleChallenge();
        prompts.expectInput(
            "Please tell this no. to your administrator " + QString::number(challenge),
            QString::number(answerTo(challenge)));
        QTest::keyClick(console.Text1, Qt::Key_F3);
        ASSERT_TRUE(console.unlocked());
    }
};

TEST_P(Console, WhileLockedOnlyTheFirstWordSelectRunsAndNothingWrites) {
    dbtools::runcmd console;
    console.show();
    EXPECT_EQ(console.windowTitle(), "Run Command");
    EXPECT_TRUE(console.typsel->isChecked());
    EXPECT_FALSE(console.typselupdt->isEnabled());
    const QStringList before = labm();
    struct Case {
        const char* text;
        const char* message;  // "" when it runs
        bool onLabm = true;
    };
    const Case cases[] = {
        {" select code from labm", "Only Viewing commands are allowed"},
        {"SELECT* from labm", "Only Viewing commands are allowed"},
        {"select\ncode from labm", "Only Viewing commands are allowed"},
        {"delete from labm", "Only Viewing commands are allowed"},
        {"select 1; delete from labm", "Only one command can be run at a time"},
        {"select 1 ;\n -- nothing else\n", ""},
        {"select * into newtab from labm", "Only Viewing commands are allowed"},
        {"select labno from labm into outfile 'labm.txt'", "Only Viewing commands are allowed"},
        {"select labno into dumpfile '/tmp/labm.bin' from labm",
         "Only Viewing commands are allowed"},
        {"Select labno from labm order by labno", ""},
        {"sElEcT labno from labm order by labno", ""},
        {"select 'a;b' as x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (*c.message) prompts.expectMessage(c.message);
        const std::optional<QStringList> shown = run(console, c.text);
        EXPECT_EQ(shown.has_value(), !*c.message);
        EXPECT_EQ(labm(), before);
    }
    EXPECT_EQ(run(console, "Select labno, patname from labm order by labno"),
              QStringList({"L1|ASHA", "L2|RAVI", "L3|MEENA"}));
    EXPECT_EQ(run(console, "select 'a;b' as x"), QStringList{"a;b"});
    EXPECT_FALSE(lab.conn->tableExists("newtab"));
    EXPECT_FALSE(QFile::exists(QDir(base::ProgramFolder::path()).filePath("labm.txt")));

    // With "Insert/Update/&Delete" a select runs and says only that it ran.
    console.typupd->setChecked(true);
    prompts.expectMessage("Successfully Run ");
    EXPECT_FALSE(run(console, "select labno from labm"));
    EXPECT_EQ(labm(), before);
}

// A text that a scanner reading backslashes as escapes would take for one read:
// the console reads quotes as the session does, and what it runs is one read
// whatever the text holds. No table changes and no file is written.
TEST_P(Console, WhileLockedATextRunsAsOneReadOrNotAtAll) {
    const bool maria = GetParam() == LabBackend::MariaDb;
    const QString datadir =
        maria ? lab.text("select @@datadir") + lab.text("select database()") : QString();
    const auto fileWritten = [&] {
        return QFile::exists(QDir(base::ProgramFolder::path()).filePath("x.txt")) ||
               QFile::exists(QDir::current().filePath("x.txt")) ||
               (maria && QFile::exists(QDir(datadir).filePath("x.txt")));
    };
    dbtools::runcmd console;
    console.show();
    const QStringList before = labm();
    const QString once = "Only one command can be run at a time";
    const QString viewing = "Only Viewing commands are allowed";
    struct Case {
        const char* text;
        QString onMariaDb;  // the message, or "" when it runs as one read
        QString onLocalFile;
    };
    const Case cases[] = {
        {"select '\\'; drop table labm; select '", once, once},
        {"select '\\', labno from labm into outfile 'x.txt' -- '", viewing, viewing},
        // MariaDB runs what stands in "/*!"; the local file reads a comment.
        {"select 1 /*! ; drop table labm */", once, ""},
        {"select 1 /*! , 2 into outfile 'x.txt' */", viewing, ""},
        {"select 1; delete from labm", once, once},
        {"select 1 -- the count\n; delete from labm", once, once},
        {"select 1 --\n; delete from labm", once, once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString message = maria ? c.onMariaDb : c.onLocalFile;
        if (!message.isEmpty()) prompts.expectMessage(message);
        const std::optional<QStringList> shown = run(console, c.text);
        if (message.isEmpty()) {
            EXPECT_EQ(shown, QStringList{"1"});
        } else {
            EXPECT_FALSE(shown.has_value());
        }
        EXPECT_TRUE(lab.conn->tableExists("labm"));
        EXPECT_EQ(labm(), before);
        EXPECT_FALSE(fileWritten());
    }
}

TEST_P(Console, ConsoleSecondBoxRunsInsteadOfTheFirstWhileItHoldsText) {
    dbtools::runcmd console;
    open(console);
    EXPECT_FALSE(console.Frame4->isVisible());
    // F11 places the frame "Command to Run" and shows it, whatever modifier is held.
    QTest::keyClick(console.Text1, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_TRUE(console.Frame4->isVisible());
    EXPECT_EQ(console.Frame4->pos(), QPoint(ui::twipsToPixels(500), ui::twipsToPixels(200)));
    console.txtcommand->setPlainText("select patname from labm where labno = 'L2'");
    QTest::keyClick(console.Text1, Qt::Key_F11);
    EXPECT_FALSE(console.Frame4->isVisible());
    // Shown or not, its text runs instead of the first box's until it is emptied.
    EXPECT_EQ(run(console, "select patname from labm where labno = 'L1'"), QStringList{"RAVI"});
    console.txtcommand->setPlainText("  ");
    EXPECT_EQ(run(console, "select patname from labm where labno = 'L1'"), QStringList{"ASHA"});
}

TEST_P(Console, ASelectThatWouldWriteFailsWhereItRunsWhileLocked) {
    // Past the first-word rule and the console's own checks, the database itself
    // refuses: on MariaDB a write inside the read-only transaction, on the local
    // file any write while the statement starts.
    db::Connection& conn = *lab.conn;
    EXPECT_NO_THROW(dbtools::RunViewingStatement(conn, "select labno from labm"));
    EXPECT_ANY_THROW(dbtools::RunViewingStatement(conn, "delete from labm"));
    EXPECT_ANY_THROW(dbtools::RunViewingStatement(conn, "insert into labm (labno) values ('L9')"));
    if (GetParam() == LabBackend::MariaDb) {
        EXPECT_ANY_THROW(dbtools::RunViewingStatement(
            conn, "select labno from labm where labno = 'L1' for update"));
    }
    // Past the console's own reading, where a second statement follows: the local
    // file reads one statement on demand, MariaDB prepares one statement only; a
    // text of more is refused whole.
    for (const char* text : {"select 1; delete from labm", "select 1; select 2",
                             "select '\\'; delete from labm; select '"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(dbtools::RunViewingStatement(conn, text), base::Error);
    }
    EXPECT_EQ(lab.number("select count(*) from labm"), 3);
    // The connection writes again afterwards.
    conn.execute("update labm set patname = 'X' where labno = 'L1'");
    EXPECT_EQ(lab.text("select patname from labm where labno = 'L1'"), "X");
}

TEST_P(Console, AnErrorIsShownLoggedAndTheConsoleComesBack) {
    dbtools::runcmd console;
    console.show();
    prompts.expectMessageContaining("Error in Command ");
    whenShown("frmDetailError", [](QWidget* w) { w->close(); });
    EXPECT_FALSE(run(console, "select nothing from nosuchtable"));
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_EQ(prompts.asked().back().style & 0x70, int(ui::Critical));
    const QString log = lab.folder.read("Error.txt");
    EXPECT_TRUE(log.contains("Error in Run Command ->select nothing from nosuchtable"))
        << log.toStdString();
}

TEST_P(Console, ConsoleUnlockRunsEveryStatementUntilTheConsoleCloses) {
    {
        dbtools::runcmd console;
        open(console);
        // A wrong answer leaves it locked.
        prompts.expectInput("Please tell this no. to your administrator ", QString("12"));
        prompts.expectMessage("Password not correct ");
        QTest::keyClick(console.Text1, Qt::Key_F3, Qt::ControlModifier);
        ASSERT_GE(prompts.asked().size(), 2u);
        EXPECT_EQ(prompts.asked()[prompts.asked().size() - 2].title, "Validating Authority");
        EXPECT_FALSE(console.unlocked());
        EXPECT_FALSE(console.typselupdt->isEnabled());

        unlock(console);
        EXPECT_TRUE(console.typselupdt->isEnabled());
        console.typupd->setChecked(true);
        prompts.expectMessage("Successfully Run ");
        EXPECT_FALSE(run(console, "update labm set patname = 'ASHA K' where labno = 'L1'"));
        EXPECT_EQ(lab.text("select patname from labm where labno = 'L1'"), "ASHA K");
        console.typsel->setChecked(true);
        EXPECT_FALSE(run(console, "update labm set patname = 'RAVI K' where labno = 'L2'"));
        EXPECT_EQ(lab.text("select patname from labm where labno = 'L2'"), "RAVI K");
        // Still one statement at a time.
        prompts.expectMessage("Only one command can be run at a time");
        EXPECT_FALSE(run(console, "delete from labm; delete from labtest"));
        EXPECT_EQ(lab.number("select count(*) from labm"), 3);
        // "Select with &Update" takes a select only, and opens the update grid.
        console.typselupdt->setChecked(true);
        prompts.expectMessage("Only Viewing commands are allowed");
        run(console, "delete from labm");
        EXPECT_EQ(lab.number("select count(*) from labm"), 3);
        bool editable = false;
        whenShown("frmcmdupdt", [&](QWidget* w) {
            editable = w->findChild<QTableView*>("DataGrid1")->model()->rowCount() == 3;
            w->close();
        });
        run(console, "select labno, patname from labm");
        EXPECT_TRUE(editable);
    }
    dbtools::runcmd again;
    open(again);
    EXPECT_FALSE(again.unlocked());
    EXPECT_FALSE(again.typselupdt->isEnabled());
    prompts.expectMessage("Only Viewing commands are allowed");
    run(again, "delete from labm");
    EXPECT_EQ(lab.number("select count(*) from labm"), 3);
}

TEST_P(Console, UnlockedWritesToTheStockLinesCarryTheStockWithThem) {
    for (const char* line :
         {"('B1', 'PU', 'TUBE', 10, 'R', '2024-03-10 00:00:00')", "('B2', 'IS', 'TUBE', 2, 'I', '2024-04-02 00:00:00')",
          "('B3', 'IS', 'SLIDE', 1, 'I', '2024-04-09 00:00:00')", "('B4', 'PU', 'SLIDE', 5, 'R', '2024-05-01 00:00:00')"})
        lab.conn->execute(QString("insert into labbilltr (billno, tc, icode, qty, ri, bdate) "
                                  "values ") +
                          line);
    core::RebuildStockMonths(*lab.conn);
    // What the carried stock holds, and what it would hold made from the lines now.
    const auto carried = [this] {
        return lab.rowsOf("select icode, tc, mon, balance, linecount from labstockmonth order by "
                          "icode, tc, mon");
    };
    const auto fromTheLines = [&] {
        const QStringList now = carried();
        core::InTransaction(*lab.conn, [&] { core::RebuildStockMonths(*lab.conn); });
        const QStringList made = carried();
        EXPECT_EQ(now, made);
        return made;
    };
    const QStringList before = fromTheLines();
    dbtools::runcmd console;
    open(console);
    unlock(console);
    console.typupd->setChecked(true);
    for (const char* statement :
         {"update labbilltr set qty = 7 where billno = 'B2'",
          "delete from `labbilltr` where billno = 'B3'",
          "insert into LabBillTr (billno, tc, icode, qty, ri, bdate) values ('B5', 'IS', 'VIAL', "
          "3, 'I', '2024-02-01 00:00:00')"}) {
        SCOPED_TRACE(statement);
        QString text = statement;
        if (GetParam() == LabBackend::LocalFile) text.replace('`', '"');
        prompts.expectMessage("Successfully Run ");
        run(console, text);
        fromTheLines();
    }
    EXPECT_NE(carried(), before);
    // A select of the lines leaves the carried stock alone.
    console.typsel->setChecked(true);
    lab.conn->execute("update labstockmonth set balance = 99 where mon = 0");
    run(console, "select * from labbilltr");
    EXPECT_EQ(lab.number("select count(*) from labstockmonth where balance = 99"),
              lab.number("select count(*) from labstockmonth where mon = 0"));
}

TEST_P(Console, ConsoleToolsListDuplicatesAndWriteTheMissingMasterQuery) {
    const QString longName(40, QChar('N'));
    for (const QString& name :
         {QString("O'BRIEN"), QString("O'BRIEN"), longName, longName, longName, QString("SINGLE")})
        lab.conn->execute("insert into patient (code, name) values (?, ?)",
                          {QString("P%1").arg(lab.number("select count(*) from patient")), name});
    dbtools::runcmd console;
    console.show();
    auto listed = [&]() {
        auto rows = std::make_shared<QStringList>();
        whenShown("frmDatagrid", [rows](QWidget* w) {
            const QAbstractItemModel* m = w->findChild<QTableView*>()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                *rows << m->index(r, 0).data().toString() + "|" + m->index(r, 1).data().toString();
            w->close();
        });
        QTest::mouseClick(console.Command3, Qt::LeftButton);
        return *rows;
    };
    console.ttabname->setText("PATIENT");
    console.tfldname->setText("name");
    EXPECT_EQ(listed(), QStringList({longName + "|3", "O'BRIEN|2"}));
    console.tfldname->setText("code");
    EXPECT_EQ(listed(), QStringList());
    // Names that are no table or column run nothing.
    console.tfldname->setText("name from patient; delete from patient --");
    prompts.expectMessage(
        "Field name from patient; delete from patient -- does not exist in "
        "table PATIENT");
    QTest::mouseClick(console.Command3, Qt::LeftButton);
    console.ttabname->setText("nosuch");
    prompts.expectMessage("Table nosuch does not exist in the database");
    QTest::mouseClick(console.Command3, Qt::LeftButton);
    EXPECT_EQ(lab.number("select count(*) from patient"), 6);

    console.tmasttab->setText("patient");
    console.tmastfield->setText("code");
    console.tchldtab->setText("labm");
    console.tchldfld->setText("pcode");
    QTest::mouseClick(console.Command4, Qt::LeftButton);
    EXPECT_EQ(console.Text1->toPlainText(),
              "select pcode from labm where pcode not in (select code from patient ) ");
    console.tchldfld->setText("pcode) or 1=1 --");
    prompts.expectMessage("Please give tables and fields of the database");
    QTest::mouseClick(console.Command4, Qt::LeftButton);

    // No long queries are recorded on these databases: the list is empty.
    QStringList heads;
    whenShown("frmDatagrid", [&](QWidget* w) {
        const QAbstractItemModel* m = w->findChild<QTableView*>()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            heads << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(m->rowCount(), 0);
        w->close();
    });
    QTest::mouseClick(console.cmdlongQuery, Qt::LeftButton);
    EXPECT_EQ(heads, QStringList({"sessionid", "lastmod", "qry", "timetaken_sec"}));
}

TEST_P(Console, ConsoleOpensFromTheMenuAndThePanelForManagersOnly) {
    shell::MDIForm1 main;
    bool opened = false;
    whenShown("runcmd", [&](QWidget* w) {
        opened = true;
        w->close();
    });
    main.runMenu("mnurun");
    EXPECT_TRUE(opened);
    shell::frmutil panel(&main);
    panel.show();
    auto* button = testsupport::child<QPushButton>(&panel, "Command5");
    ASSERT_TRUE(button->isEnabled());
    bool panelHidden = false;
    opened = false;
    whenShown("runcmd", [&](QWidget* w) {
        opened = true;
        panelHidden = !panel.isVisible();
        w->close();
    });
    button->click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(panelHidden);
    EXPECT_FALSE(panel.isVisible());

    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    main.runMenu("mnurun");
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "runcmd");
}

TEST_P(Console, ConsoleUnlockTheImportChallengeKeepsItsNumberUntilAnsweredRight) {
    const dbtools::ChallengeRule rule = dbtools::InstallationChallengeRule();
    // 09:41:27.53 gives the four digits 8753; the draw gives 1; the server is 3 s on.
    const qint64 challenge = 8753 + 1 + dbtools::ChallengeFromTime(rule, kConsoleNow.addSecs(3));
    dbtools::FRMCHKRUN dialog;
    dialog.reqRandunnikNumber = true;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Authenticating running command");
    EXPECT_EQ(dialog.Label1->text(), QString::number(challenge));
    EXPECT_TRUE(dialog.Label1->isVisible());
    EXPECT_EQ(dialog.Label3->text(),
              "Please Tell the Number as Displayed to your System Administartor");
    EXPECT_EQ(dialog.Text1->echoMode(), QLineEdit::Password);
    dialog.Text1->setText(QString::number(dbtools::ExpectedAnswer(rule, challenge) + 1));
    prompts.expectMessage(
        "Please type the correct password. Please specify the number "
        "displayed above to your administrator");
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.allowrun);
    EXPECT_EQ(dialog.Label1->text(), QString::number(challenge));
    dialog.Text1->setText(QString::number(dbtools::ExpectedAnswer(rule, challenge)));
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    EXPECT_TRUE(dialog.allowrun);
    EXPECT_FALSE(dialog.isVisible());

    // Cancel gives no import.
    dbtools::runcmd console;
    open(console);
    bool cancelled = false;
    whenShown("FRMCHKRUN", [&](QWidget* w) {
        testsupport::child<QPushButton>(w, "Command2")->click();
        cancelled = true;
    });
    QTest::keyClick(console.Text1, Qt::Key_F12, Qt::AltModifier);
    EXPECT_TRUE(cancelled);
}

TEST_P(Console, ConsoleUnlockValuesAreTheInstallationsOwnAndKeptSealed) {
    const dbtools::ChallengeRule mine = dbtools::InstallationChallengeRule();
    EXPECT_TRUE(mine.isUsable());
    EXPECT_EQ(dbtools::InstallationChallengeRule().toText(), mine.toText());
    const QString conf = lab.folder.read("Corvantis.conf");
    EXPECT_TRUE(conf.contains("consoleChallenge="));
    EXPECT_FALSE(conf.contains(mine.toText()));
    dbtools::ChallengeRule other;
    {
        testsupport::TempProgramFolder elsewhere;
        other = dbtools::InstallationChallengeRule();
    }
    base::ProgramFolder::setPath(lab.folder.path());
    EXPECT_NE(other.toText(), mine.toText());
    const qint64 challenge = dbtools::ConsoleChallenge();
    EXPECT_TRUE(dbtools::AnswerMatches(mine, challenge,
                                       QString::number(dbtools::ExpectedAnswer(mine, challenge))));
    EXPECT_FALSE(dbtools::AnswerMatches(other, challenge,
                                        QString::number(dbtools::ExpectedAnswer(mine, challenge))));
    EXPECT_FALSE(dbtools::AnswerMatches(mine, challenge, "not a number"));
}

TEST(ConsoleResult, EachColumnIsAsWideAsItsFirstValuesUpToAThirdOfTheWindow) {
    const QString longName = "HISTOPATHOLOGY AND CYTOLOGY";
    std::vector<base::Value> cells = {
        base::Value(QString("HIST")),         base::Value(longName),
        base::Value(QString(300, 'x')),       base::Value(QString("MICRO")),
        base::Value(QString("MICROBIOLOGY")), base::Value(QString())};
    dbtools::frmDatagrid window;
    window.tmprs =
        dbtools::ResultRows::fromRecordset(db::Recordset({{"code", db::ado::VarChar, 10, {}},
                                                          {"name", db::ado::VarChar, 50, {}},
                                                          {"remarks", db::ado::VarChar, 250, {}}},
                                                         cells));
    window.show();
    const QFontMetrics fm = window.MSHFlexGrid1->fontMetrics();
    EXPECT_GE(window.MSHFlexGrid1->columnWidth(1), fm.horizontalAdvance(longName));
    EXPECT_LE(window.MSHFlexGrid1->columnWidth(2), window.width() / 3);
    EXPECT_GE(window.MSHFlexGrid1->columnWidth(0), fm.horizontalAdvance("code"));
}

TEST_P(Console, TheResultWindowReadsRowsAsTheGridScrollsAndPrintsTheCellsByType) {
    if (GetParam() == LabBackend::LocalFile) {
        lab.conn->execute(
            "insert into labtest (labno, tcode) with recursive n(i) as (select 1 union all "
            "select i + 1 from n where i < 300000) select 'L' || i, 'T1' from n");
        std::shared_ptr<dbtools::ResultRows> rows =
            dbtools::RunViewingStatement(*lab.conn, "select labno, tcode from labtest");
        dbtools::frmDatagrid window;
        window.tmprs = rows;
        window.show();
        EXPECT_LT(rows->rowsRead(), 5000);
        window.MSHFlexGrid1->scrollToBottom();
        QApplication::processEvents();
        EXPECT_GT(rows->rowsRead(), 256);
        rows->fetchAll();
        EXPECT_EQ(rows->rowsRead(), 300000);
        EXPECT_EQ(window.MSHFlexGrid1->model()->rowCount(), 300000);
    }
    std::vector<base::Value> cells = {
        base::Value(QString("12")),  base::Value(QString("2.5")),
        base::Value(QString("x")),   base::Value(QString("18/12/2026")),
        base::Value(QString("abc")), base::Value(QString("def")),
        base::Value(QString("no")),  base::Value(QString("no date"))};
    dbtools::frmDatagrid window;
    window.tmprs =
        dbtools::ResultRows::fromRecordset(db::Recordset({{"n", db::ado::Integer, 4, {}},
                                                          {"d", db::ado::Double, 8, {}},
                                                          {"t", db::ado::VarChar, 250, {}},
                                                          {"w", db::ado::Date, 8, {}}},
                                                         cells));
    window.show();
    // The output frame's hand-placed box is shown whole under the grid.
    QWidget* box = window.PrintFrame1->findChild<QWidget*>("Shape1");
    ASSERT_TRUE(box);
    EXPECT_TRUE(window.PrintFrame1->rect().contains(box->geometry()));
    db::Recordset printed = window.printedRows();
    ASSERT_EQ(printed.recordCount(), 2);
    EXPECT_EQ(printed.cell(0, 0).toText(), "12");
    EXPECT_EQ(core::ToDbl(printed.cell(0, 1)), 2.5);
    EXPECT_EQ(core::ToDbl(printed.cell(1, 0)), 0);
    EXPECT_EQ(core::ToDbl(printed.cell(1, 1)), 0);
    EXPECT_EQ(printed.cell(1, 2).toText(), "no");
    EXPECT_EQ(core::ToDate(printed.cell(1, 3)), base::DateTime::zero());
    EXPECT_EQ(core::ToDate(printed.cell(0, 3)).date(), QDate(2026, 12, 18));
}

TEST_P(Console, TheResultsPreviewIsReadAndClosedBeforeTheConsoleComesBack) {
    shell::MDIForm1 main;
    main.show();
    bool previewOnTop = false, consoleHidden = false, consoleBack = false;
    whenShown("runcmd", [&](QWidget* w) {
        auto* console = qobject_cast<dbtools::runcmd*>(w);
        console->Text1->setPlainText("select labno from labm");
        whenShown("frmDatagrid", [&](QWidget* result) {
            // The preview takes input above every other window, the console hidden.
            whenShown("testform", [&](QWidget* preview) {
                previewOnTop = QApplication::activeModalWidget() == preview;
                consoleHidden = !console->isVisible();
                QTest::mouseClick(preview->findChild<QPushButton*>("Command3"), Qt::LeftButton);
            });
            QTest::mouseClick(result->findChild<QPushButton*>("cmdPreview"), Qt::LeftButton);
        });
        QTest::mouseClick(console->Command1, Qt::LeftButton);
        consoleBack = console->isVisible();
        console->close();
    });
    main.runMenu("mnurun");
    EXPECT_TRUE(previewOnTop);
    EXPECT_TRUE(consoleHidden);
    EXPECT_TRUE(consoleBack);
}

INSTANTIATE_TEST_SUITE_P(Backends, Console,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST(ConsoleStatements, TheLongQueryListAndItsLimitQuestionOnSqlServer) {
    EXPECT_EQ(dbtools::LongQueryListStatement(false),
              "Select   sessionid,lastmod,qry,timetaken_sec from COMM_LONG_Query order by "
              "lastmod desc ");
    EXPECT_EQ(dbtools::LongQueryListStatement(true),
              "Select   Top 5000   sessionid,lastmod,qry,timetaken_sec from COMM_LONG_Query "
              "order by lastmod desc ");
    EXPECT_EQ(dbtools::LongQueryLimitQuestion("SQL", 10001),
              "This Table contains many rows 10001. Do you want to show first 5000 rows instead");
    EXPECT_EQ(dbtools::LongQueryLimitQuestion("SQL", 10000), "");
    EXPECT_EQ(dbtools::LongQueryLimitQuestion("MYSQL", 20000), "");
}

TEST(ConsoleStatements, StatementShapesAsEachDatabaseReadsThem) {
    using db::Dialect;
    struct Case {
        const char* text;
        Dialect dialect;
        bool second;
        bool into;
    };
    const Case cases[] = {
        {"select 'a;b' as x", Dialect::Access, false, false},
        {"select 1; delete from labm", Dialect::MySql, true, false},
        {"select 1;", Dialect::MySql, false, false},
        {"select 'it''s; fine'", Dialect::Access, false, false},
        // A backslash escapes nothing, as the sessions read it.
        {"select 'a\\'' ; delete from labm", Dialect::MySql, false, false},
        {"select 'a\\'; delete from labm'", Dialect::MySql, true, false},
        {"select 'a\\'; delete from labm", Dialect::Access, true, false},
        {"select \"a\\\"; delete from labm", Dialect::MySql, true, false},
        {"select 'a''; delete' from labm", Dialect::MySql, false, false},
        // "--" without a blank is a minus on MariaDB.
        {"select 1--1;delete from labm", Dialect::MySql, true, false},
        {"select 1 -- x;delete from labm", Dialect::MySql, false, false},
        {"select 1 # x\n;delete from labm", Dialect::MySql, true, false},
        {"select 1 /*!; delete from labm */", Dialect::MySql, true, false},
        {"select 1 /* ; delete */", Dialect::MySql, false, false},
        {"select `into` from [t]", Dialect::MySql, false, false},
        {"select [into] from t", Dialect::Access, false, false},
        {"select * INTO newtab from labm", Dialect::Access, false, true},
        {"select a from t into outfile 'x'", Dialect::MySql, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const dbtools::StatementShape s = dbtools::ShapeOf(c.text, c.dialect);
        EXPECT_EQ(s.secondStatement, c.second);
        EXPECT_EQ(s.into, c.into);
    }
}

TEST(ConsoleStatements, TheFirstWordAndWhetherTheStockLinesAreNamed) {
    using db::Dialect;
    struct Case {
        const char* text;
        Dialect dialect;
        const char* first;
        bool stockLines;
    };
    const Case cases[] = {
        {"delete from labbilltr where qty = 0", Dialect::MySql, "DELETE", true},
        {"/* old */ Update `LabBillTr` set qty = 1", Dialect::MySql, "UPDATE", true},
        {"update [labbilltr] set qty = 1", Dialect::Access, "UPDATE", true},
        {"update lab.labbilltr set qty = 1", Dialect::MySql, "UPDATE", true},
        {"delete from labbilltr_old", Dialect::MySql, "DELETE", false},
        {"update labm set remarks = 'labbilltr'", Dialect::MySql, "UPDATE", false},
        {"delete from labm -- labbilltr", Dialect::MySql, "DELETE", false},
        {"truncate table labbilltr", Dialect::MySql, "TRUNCATE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const dbtools::StatementShape s = dbtools::ShapeOf(c.text, c.dialect);
        EXPECT_EQ(s.firstWord, c.first);
        EXPECT_EQ(s.stockLines, c.stockLines);
    }
}

}  // namespace
