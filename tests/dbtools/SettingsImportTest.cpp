// The settings import: reached through F12 and its challenge, the replacing and
// the merging import on both databases, and the exact round trip of the export.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/SettingsExport.h"
#include "app/dbtools/ConsoleChallenge.h"
#include "app/dbtools/FRMCHKRUN.h"
#include "app/dbtools/SettingsFile.h"
#include "app/dbtools/frmImportSettings.h"
#include "app/dbtools/runcmd.h"
#include "app/shell/ShellWindows.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;
using testsupport::whenShown;

const QString kReplace =
    "Importing data will overwrite all your existing Data for the items you have selected."
    "\r\nAre you sure you want to continue.";
const QString kMerge =
    "Importing data will overwrite all your Data for the items you have selected."
    "\r\nAre you sure you want to continue.";

// A file of the export's form from its tables: each a name and rows of
// (field, type, value).
using FileRow = std::vector<std::tuple<QString, int, QString>>;
QByteArray settingsFile(const std::vector<std::pair<QString, std::vector<FileRow>>>& tables) {
    QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tables>\r\n";
    for (const auto& [name, rows] : tables) {
        text += "<Table Name='" + name + "'>\r\n";
        int id = 0;
        for (const FileRow& row : rows) {
            text += QString("<Row id='%1'>\r\n").arg(++id);
            for (const auto& [field, type, value] : row)
                text += QString("<Fld Name='%1' Type='%2'>").arg(field).arg(type) +
                        core::XmlCData(value) + "</Fld>";
            text += "</Row>\r\n";
        }
        text += "</Table>\r\n";
    }
    return (text + "</Tables>\r\n").toUtf8();
}

class SettingsImport : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        lab.conn->execute(
            "create table imptab (code varchar(10), qty double, made datetime, note varchar(50), "
            "late varchar(10), billtriden int)");
        lab.conn->execute("create table billtr (patno varchar(10), tcode varchar(10), amt double)");
    }
    // Loads the file into the screen and imports it by the button given.
    void import(dbtools::frmImportSettings& screen, const QByteArray& bytes, QPushButton* how) {
        lab.folder.write("in.xml", bytes);
        screen.txtPath->setText(lab.folder.file("in.xml"));
        QTest::mouseClick(screen.cmdLoad, Qt::LeftButton);
        QTest::mouseClick(how, Qt::LeftButton);
    }
};

TEST_P(SettingsImport, SettingsImportIsReachedThroughF12AndTheChallengeAndLoadsAFile) {
    dbtools::challengeSources().draw = [](unsigned) { return 0; };
    dbtools::runcmd console;
    console.show();
    console.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&console));
    whenShown("FRMCHKRUN", [](QWidget* w) {
        auto* dialog = static_cast<dbtools::FRMCHKRUN*>(w);
        const qint64 challenge = dialog->Label1->text().toLongLong();
        dialog->Text1->setText(QString::number(
            dbtools::ExpectedAnswer(dbtools::InstallationChallengeRule(), challenge)));
        dialog->Command1->click();
    });
    bool shown = false;
    whenShown("frmImportSettings", [&](QWidget* w) {
        shown = true;
        auto* screen = static_cast<dbtools::frmImportSettings*>(w);
        EXPECT_EQ(screen->windowTitle(), "Import Settings");
        EXPECT_EQ(screen->findChild<QLabel*>("Label1")->text(), "Settings File Path");
        EXPECT_EQ(screen->fgtables->textMatrix(0, 0), "Mark");
        EXPECT_EQ(screen->fgtables->colWidth(0), 900);
        // A cancelled choice keeps the name chosen before.
        prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, lab.folder.file("a.xml"));
        QTest::mouseClick(screen->cmdSelect, Qt::LeftButton);
        prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, QString());
        QTest::mouseClick(screen->cmdSelect, Qt::LeftButton);
        EXPECT_EQ(screen->txtPath->text(), lab.folder.file("a.xml"));
        prompts.expectMessage("Please select the correct file");
        QTest::mouseClick(screen->cmdLoad, Qt::LeftButton);
        lab.folder.write("a.xml", "<Tables><Table Name='x'></Tables>");
        prompts.expectMessage("XML not in correct format");
        QTest::mouseClick(screen->cmdLoad, Qt::LeftButton);
        lab.folder.write("a.xml", settingsFile({{"imptab", {}}, {"dept", {}}}));
        QTest::mouseClick(screen->cmdLoad, Qt::LeftButton);
        EXPECT_EQ(screen->fgtables->textMatrix(1, 1), "imptab");
        EXPECT_EQ(screen->fgtables->textMatrix(2, 1), "dept");
        EXPECT_EQ(screen->fgtables->textMatrix(2, 0), "*");
        // Double-click and Enter toggle a row; F12 shows the merging import.
        screen->fgtables->setCurrent(2, 1);
        screen->fgtables->cellDoubleClicked(2, 1);
        EXPECT_EQ(screen->fgtables->textMatrix(2, 0), "");
        screen->fgtables->setFocus();
        QTest::keyClick(screen->fgtables, Qt::Key_Return);
        EXPECT_EQ(screen->fgtables->textMatrix(2, 0), "*");
        EXPECT_FALSE(screen->CMDiMPORTqv->isVisible());
        QTest::keyClick(screen->fgtables, Qt::Key_F12);
        EXPECT_TRUE(screen->CMDiMPORTqv->isVisible());
        screen->close();
    });
    QTest::keyClick(console.Text1, Qt::Key_F12);
    EXPECT_TRUE(shown);
    dbtools::challengeSources() = {};
}

TEST_P(SettingsImport, SettingsImportGivesBackEveryRowTheExportWrote) {
    const std::vector<std::pair<QString, QString>> values{
        {"syhead1", "line one\r\nline two"}, {"syhead2", "lone\nfeed"}, {"sycdata", "a]]>b"},
        {"syquote", "O'BRIEN \"Q\""},        {"syunit", "µmol/L < 5"},  {"sypass", "plain secret"}};
    lab.conn->execute("delete from systun");
    for (const auto& [code, value] : values)
        lab.conn->execute("insert into systun (code, value) values (?, ?)", {code, value});
    const QStringList before = lab.rowsOf("select code, value from systun order by code");
    core::app().settingsTableList = {"systun"};
    prompts.expectMessageContaining("Data exported to ");
    const QString path = core::ExportSettingsToXml(false, QString());
    ASSERT_FALSE(path.isEmpty());
    QProcess lint;
    lint.start("xmllint", {"--noout", path});
    ASSERT_TRUE(lint.waitForFinished(10000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    lab.conn->execute("update systun set value = 'changed'");
    lab.conn->execute("insert into systun (code, value) values ('syextra', 'gone')");
    dbtools::frmImportSettings screen;
    screen.show();
    screen.txtPath->setText(path);
    QTest::mouseClick(screen.cmdLoad, Qt::LeftButton);
    prompts.expectMessage(kReplace, ui::Yes);
    prompts.expectMessage("Imported Table systun");
    QTest::mouseClick(screen.cmdImportData, Qt::LeftButton);
    // The password left the file empty: the stored one stays.
    QStringList after;
    for (db::Recordset rs = lab.conn->query("select code, value from systun order by code");
         !rs.eof(); rs.moveNext())
        after << core::ToStr(rs.value(0)).trimmed() + "|" + core::ToStr(rs.value(1)).trimmed();
    QStringList expected = before;
    expected.replaceInStrings("sypass|plain secret", "sypass|changed");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(lab.text("select value from systun where code = 'syhead1'"), "line one\r\nline two");
    EXPECT_EQ(lab.text("select value from systun where code = 'syhead2'"), "lone\nfeed");
}

TEST_P(SettingsImport, SettingsImportReplacesATableWithTheFilesRowsAndAsksForMissingFields) {
    lab.conn->execute("insert into imptab (code, qty) values ('OLD', 1)");
    lab.conn->execute("insert into dept (code, name) values ('D1', 'KEPT')");
    const QByteArray file = settingsFile(
        {{"imptab",
          {{{"code", 202, "A"},
            {"qty", 5, "abc"},
            {"made", 7, ""},
            {"note", 202, "first"},
            {"nofield", 202, "x"},
            {"billtriden", 3, "77"}},
           {{"code", 202, "B"}, {"qty", 5, "2.5"}, {"made", 7, "05/12/2026"}, {"late", 202, "L"}}}},
         {"dept", {{{"code", 202, "D2"}, {"missing", 202, "m"}}}}});
    dbtools::frmImportSettings screen;
    screen.show();
    prompts.expectMessage(kReplace, ui::Yes);
    prompts.expectMessage(
        "Following field nofield doesnot exist in target table imptab\r\n"
        "Do you want to continue",
        ui::Yes);
    prompts.expectMessage("Imported Table imptab");
    prompts.expectMessage(
        "Following field missing doesnot exist in target table dept\r\n"
        "Do you want to continue",
        ui::No);
    import(screen, file, screen.cmdImportData);
    EXPECT_EQ(lab.rowsOf("select code, qty, note, late, billtriden from imptab order by code"),
              QStringList({"A|0|first||", "B|2.5|||"}));
    EXPECT_EQ(core::ToDate(lab.conn->query("select made from imptab where code = 'A'").value(0)),
              base::DateTime::zero());
    EXPECT_EQ(lab.rowsOf("select code, name from dept"), QStringList({"D1|KEPT"}));

    // Nothing marked: nothing imported and nothing said after the question.
    QTest::mouseClick(screen.cmdDeSelectAll, Qt::LeftButton);
    prompts.expectMessage(kReplace, ui::Yes);
    QTest::mouseClick(screen.cmdImportData, Qt::LeftButton);
    EXPECT_EQ(lab.rows("imptab"), 2);

    // A table of the file that is none of the database's: nothing runs.
    prompts.expectMessage(kReplace, ui::Yes);
    prompts.expectMessage("Table nosuch does not exist in the database. Nothing was imported");
    import(screen,
           settingsFile({{"imptab",
                          {
                              { { "code",
                                  202,
                                  "C" } }
                          }},
                         { "nosuch",
                           {} }}),
           screen.cmdImportData);
    EXPECT_EQ(lab.rows("imptab"), 2);

    // A row the database refuses leaves its table as it was.
    lab.failOn("imptab", "insert", "NEW.code = 'Z'");
    prompts.expectMessage(kReplace, ui::Yes);
    prompts.expectMessageContaining("Table imptab not imported, it is left as it was: ");
    import(screen,
           settingsFile(
               {{ "imptab",
                  { {{ "code",
                       202,
                       "Y" }},
                    { { "code",
                        202,
                        "Z" } } } }}),
           screen.cmdImportData);
    EXPECT_EQ(lab.rowsOf("select code from imptab order by code"), QStringList({"A", "B"}));
}

TEST_P(SettingsImport, SettingsImportMergesPatientsPaymentsAndBillLinesByTheirKeys) {
    lab.conn->execute("insert into patient (code, name) values ('O''BRIEN', 'OLD NAME')");
    lab.conn->execute(
        "insert into payment (rectno, labno, sno, paymode, amt) values ('R1', 'L1', 1, 'C', 10)");
    for (const char* row : {"('A', 'T1', 1)", "('A', 'T2', 2)", "('B', 'T3', 3)"})
        lab.conn->execute(QString("insert into billtr (patno, tcode, amt) values ") + row);
    const auto payment = [](const QString& rectno, const QString& amt) {
        return FileRow{{"rectno", 129, rectno},
                       {"labno", 129, "L1"},
                       {"sno", 3, "1"},
                       {"paymode", 129, "C"},
                       {"amt", 5, amt}};
    };
    const QByteArray file =
        settingsFile({{"PATIENT",
                       {{{"code", 129, "O'BRIEN"}, {"Name", 202, "NEW NAME"}},
                        {{"code", 129, "P2"}, {"Name", 202, "SECOND"}}}},
                      {"PAYMENT", {payment("R1", "25"), payment("R2", "5")}},
                      {"billtr",
                       {{{"patno", 202, "A"}, {"tcode", 202, "T9"}, {"amt", 5, "9"}},
                        {{"patno", 202, "B"}, {"tcode", 202, "T8"}, {"amt", 5, "8"}}}}});
    dbtools::frmImportSettings screen;
    screen.show();
    QTest::keyClick(&screen, Qt::Key_F12);
    prompts.expectMessage(kMerge, ui::Yes);
    for (const char* t : {"PATIENT", "PAYMENT", "billtr"})
        prompts.expectMessage(QString("Imported Table ") + t);
    import(screen, file, screen.CMDiMPORTqv);
    EXPECT_EQ(lab.rowsOf("select code, name from patient order by code"),
              QStringList({"O'BRIEN|NEW NAME", "P2|SECOND"}));
    EXPECT_EQ(lab.rowsOf("select rectno, amt from payment order by rectno"),
              QStringList({"R1|25", "R2|5"}));
    EXPECT_EQ(lab.rowsOf("select patno, tcode from billtr order by patno, tcode"),
              QStringList({"A|T9", "B|T3", "B|T8"}));

    // One refused row undoes the whole merge.
    lab.failOn("payment", "insert");
    prompts.expectMessage(kMerge, ui::Yes);
    prompts.expectMessageContaining("The database did not take the change to ");
    import(screen,
           settingsFile({{"PATIENT",
                          { { {"code", 129, "P3"},
                              { "Name",
                                202,
                                "THIRD" } } }},
                         { "PAYMENT",
                           { payment("R3", "1") } }}),
           screen.CMDiMPORTqv);
    EXPECT_EQ(lab.rows("patient"), 2);
    EXPECT_EQ(lab.rows("payment"), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsImport,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST(SettingsImportFile, TheOlderFormIsReadAsWindows1252AndTheDeclaredOneInItsEncoding) {
    const QByteArray old =
        "<Tables>\r\n<Table Name='labm'>\r\n<Row id='1'>\r\n<Fld Name='unit' "
        "Type='202'><![CDATA[\xB5mol/L\r\nnext]]></Fld></Row>\r\n</Table>\r\n</Tables>\r\n";
    auto tables = dbtools::ParseSettingsText(old);
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->size(), 1u);
    EXPECT_EQ(tables->at(0).name, "labm");
    ASSERT_EQ(tables->at(0).rows.size(), 1u);
    EXPECT_EQ(tables->at(0).rows[0][0].value, QString::fromUtf8("µmol/L\r\nnext"));
    EXPECT_EQ(tables->at(0).rows[0][0].type, 202);

    const QByteArray declared =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Tables><Table "
        "Name='t'><Row><Fld Name='f' Type='5'><![CDATA[\xC2\xB5]]></Fld>"
        "</Row></Table></Tables>";
    tables = dbtools::ParseSettingsText(declared);
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->at(0).rows[0][0].value, QString::fromUtf8("µ"));
    EXPECT_FALSE(dbtools::ParseSettingsText("<Tables><Table></Tables>"));
}

}  // namespace
