/*
 * Exports the settings tables to XML in a scratch program folder and checks the written files as
 * raw bytes, as well-formed XML and as a parsed document. The export takes its connection, its
 * table list and its target folder from process-wide state, so the fixture fills that state before
 * each test and empties it afterwards. A test inserts rows through the same connection, registers
 * the message it expects with the prompter, and only then calls the export.
 */
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/core/SettingsExport.h"
#include "platform/base/ProgramFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

class Export : public ::testing::Test {
protected:
    void SetUp() override {
        // The export writes into the program folder, so this redirection has to be in place before
        // any export runs; TearDown undoes it.
        base::ProgramFolder::setPath(folder.path());
        conn = folder.openLocalDatabase();
        coretest::createSettingsTables(*conn);
        conn->execute(
            QStringLiteral("create table reposettings (code varchar(20), codevalue varchar(100), "
                           "amount double, picture image, tdate datetime)"));
        // rformat gets no rows in these tests, which makes it the listed table that exists but is
        // empty.
        conn->execute(QStringLiteral("create table rformat (code varchar(10))"));
        core::app().sharedConnection = conn;
        // The order matters: the first test finds systun as Table 0 and reposettings as Table 1,
        // as they are listed here.
        core::app().settingsTableList = {QStringLiteral("systun"), QStringLiteral("reposettings"),
                                         QStringLiteral("WebReportSettings"),
                                         QStringLiteral("rformat")};
        core::SettingsCachePtr()->clear();
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().settingsTableList.clear();
        core::SettingsCachePtr()->clear();
        base::ProgramFolder::reset();
    }
    // Returns "ok" for exit code 0 and otherwise the tool's error text, so a failed comparison
    // prints what the parser objected to.
    static QString xmllint(const QString& path) {
        QProcess p;
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        p.waitForFinished(20000);
        return p.exitCode() == 0 ? QStringLiteral("ok")
                                 : QString::fromUtf8(p.readAllStandardError());
    }
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

}  // namespace

TEST_F(Export, WritesWellFormedEscapedXmlInTheTablesLayout) {
    // The value holds ]]>, which would end a CDATA section early, besides & and <, which would
    // break plain text. The doubled quotes are SQL escaping, so descr is stored as Name <&> 'x'.
    conn->execute(
        QStringLiteral("insert into systun (code, descr, value, pos) values "
                       "('syhead1', 'Name <&> ''x''', 'A ]]> B & <c>', 1)"));
    conn->execute(QStringLiteral(
        "insert into systun (code, descr, value, pos) values ('sypass', 'Password', 'clear', 9)"));
    // The two rows put a null in different kinds of column: codevalue in r1 is text and comes back
    // empty, amount in r2 is a number and comes back as 0.
    conn->execute(
        QStringLiteral("insert into reposettings (code, codevalue, amount, tdate) values "
                       "('r1', null, 2.5, '2026-12-15 14:05:00')"));
    conn->execute(
        QStringLiteral("insert into reposettings (code, codevalue, amount, tdate) values "
                       "('r2', 'v', null, null)"));
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Data exported to ") +
                           folder.file(QStringLiteral("ExpSetting.xml")));
    // With false as the first argument the second does not change the file name, which stays
    // ExpSetting.xml.
    ASSERT_EQ(core::ExportSettingsToXml(false, QStringLiteral("ignored")),
              folder.file(QStringLiteral("ExpSetting.xml")));
    const QString path = folder.file(QStringLiteral("ExpSetting.xml"));
    EXPECT_EQ(xmllint(path), QStringLiteral("ok"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Searching the whole file finds the password wherever it might be written, not just in the
    // value field checked below.
    EXPECT_FALSE(bytes.contains("clear"));
    // The quoting style and the CRLF line ends are compared on the bytes because an XML parser
    // does not preserve them.
    EXPECT_TRUE(bytes.contains("<Row id='1'>\r\n<Fld Name='code' Type='"));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(bytes));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("Tables"));
    const QDomNodeList tables = root.elementsByTagName(QStringLiteral("Table"));
    // Empty and missing tables leave no Table element.
    ASSERT_EQ(tables.size(), 2);
    const QDomElement systun = tables.at(0).toElement();
    EXPECT_EQ(systun.attribute(QStringLiteral("Name")), QStringLiteral("systun"));
    const QDomElement row1 = systun.firstChildElement(QStringLiteral("Row"));
    EXPECT_EQ(row1.attribute(QStringLiteral("id")), QStringLiteral("1"));
    // Finds a row's Fld child by its Name, ignoring case, and returns a null element if there is
    // none. The text of a null element is empty too, so isNull is what tells a field that was left
    // out from one that is present but empty.
    auto fld = [](const QDomElement& row, const QString& name) {
        for (QDomElement e = row.firstChildElement(QStringLiteral("Fld")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("Fld")))
            if (e.attribute(QStringLiteral("Name")).compare(name, Qt::CaseInsensitive) == 0)
                return e;
        return QDomElement();
    };
    EXPECT_EQ(fld(row1, QStringLiteral("value")).text(), QStringLiteral("A ]]> B & <c>"));
    EXPECT_EQ(fld(row1, QStringLiteral("descr")).text(), QStringLiteral("Name <&> 'x'"));
    EXPECT_EQ(fld(row1, QStringLiteral("pos")).text(), QStringLiteral("1"));
    const QDomElement row2 = row1.nextSiblingElement(QStringLiteral("Row"));
    EXPECT_EQ(fld(row2, QStringLiteral("value")).text(),
              QString());  // a clear password is not exported

    const QDomElement repo = tables.at(1).toElement();
    const QDomElement r1 = repo.firstChildElement(QStringLiteral("Row"));
    EXPECT_TRUE(fld(r1, QStringLiteral("picture")).isNull());  // pictures are left out
    EXPECT_EQ(fld(r1, QStringLiteral("codevalue")).text(), QString());
    EXPECT_EQ(fld(r1, QStringLiteral("amount")).text(), QStringLiteral("2.5"));
    EXPECT_EQ(fld(r1, QStringLiteral("amount")).attribute(QStringLiteral("Type")),
              QStringLiteral("5"));
    const QDomElement r2 = r1.nextSiblingElement(QStringLiteral("Row"));
    EXPECT_EQ(fld(r2, QStringLiteral("amount")).text(), QStringLiteral("0"));
}

TEST_F(Export, ANamedTableGoesToItsOwnFileOnlyWhenItExists) {
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Data exported to ") +
                           folder.file(QStringLiteral("Systun.xml")));
    core::ExportSettingsToNamedXml(QStringLiteral("Systun"));
    // systun has no rows here, so the file is just the declaration and an empty Tables element.
    // The file name keeps the capital S of the argument.
    EXPECT_EQ(
        folder.read(QStringLiteral("Systun.xml")),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tables>\r\n</Tables>\r\n"));

    // The first name would run a second statement if it were pasted into SQL, the second would
    // leave the folder if it were used as a path, and the third is simply unknown. All three must
    // end in the same message and an empty result.
    for (const char* bad : {"x; drop table systun", "../../etc/passwd", "nosuch"}) {
        prompter.expectMessageContaining(QStringLiteral("does not exist"));
        EXPECT_EQ(core::ExportSettingsToNamedXml(QString::fromUtf8(bad)), QString()) << bad;
    }
    // Shows that the drop inside the first bad name was not executed.
    EXPECT_TRUE(conn->tableExists(QStringLiteral("systun")));

    // With nothing listed, the export reports it and returns an empty path.
    core::app().settingsTableList.clear();
    prompter.expectMessage(QStringLiteral("Please select atleast one table in export"));
    EXPECT_EQ(core::ExportSettingsToXml(false, {}), QString());
}
