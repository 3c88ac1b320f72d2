/*
 * Runs qorComm's error log and query log against real files in a temporary folder and compares the
 * text they leave there. The fixture names a file for each log, a user and a settings collection,
 * which the tests go on changing while comm is in use. Two tests replace a log path with one in a
 * folder that does not exist, to see which log reports the failure and which keeps quiet. The last
 * two convert values on a second thread, where a failed conversion writes an error line by itself.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <atomic>
#include <thread>

#include "support/QtPrint.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include "qorComm.h"
#include "syprop.h"

using base::Value;

namespace {

// The general date-and-time form that starts both kinds of line; at midnight
// exactly the time of day is left out.
const QString kStamp = QStringLiteral("\\d\\d/\\d\\d/\\d{4}(?: \\d\\d:\\d\\d:\\d\\d)?");

// The pattern is a regular expression set between anchors, so a further log line before or after
// it fails the match. Callers escape literal bars, stars and brackets; a bare bar outside a group
// would leave each anchor on one alternative only.
bool matchesWhole(const QString& text, const QString& pattern) {
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(text)
        .hasMatch();
}

class QorCommLog : public ::testing::Test {
protected:
    QorCommLog() {
        comm.setLogfile(folder.file(QStringLiteral("Error.txt")));
        comm.setQueryfile(folder.file(QStringLiteral("Query.txt")));
        comm.setUser(QStringLiteral("anita"));
        // The test keeps its own pointer to the same collection, so a setting added later is seen
        // by the next log call.
        comm.setSysvars(cache);
    }
    void setSetting(const char* code, const char* value) {
        cache->add(
            Value(std::make_shared<syprop>(QString::fromUtf8(code), QString::fromUtf8(value))),
            QString::fromUtf8(code));
    }
    QString errorLog() const { return folder.read(QStringLiteral("Error.txt")); }
    QString queryLog() const { return folder.read(QStringLiteral("Query.txt")); }

    // Declared first and so destroyed last: the folder outlives comm, whose log paths lie in it.
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompter;
    std::shared_ptr<base::Collection> cache = std::make_shared<base::Collection>();
    qorComm comm;
};

}  // namespace

TEST_F(QorCommLog, ErrorLineCarriesTheHandledError) {
    const base::Error failure(3265, QStringLiteral("Item not found\nin collection"),
                              QStringLiteral("frmbook"));
    comm.logError({}, 1, QStringLiteral("while saving"), &failure);
    // With no error passed, the source and the description stay empty and the number is 0. The
    // first argument, "screen", does not appear in the line; the 2 before the colon is the second
    // argument.
    comm.logError(Value(QStringLiteral("screen")), 2, QStringLiteral("second"));
    const QString log = errorLog();
    // The line feed inside the description is kept as it is, so one entry can cover two lines of
    // the file; an entry ends with CR LF.
    EXPECT_TRUE(matchesWhole(
        log, kStamp +
                 QStringLiteral(" : anita 1:frmbook \\| 3265 \\| Item not "
                                "found\nin collection \\|test 0 \\| while "
                                "saving\r\n") +
                 kStamp + QStringLiteral(" : anita 2: \\| 0 \\|  \\|test 0 \\| second\r\n")))
        << log.toStdString();
}

TEST_F(QorCommLog, ErrorLineIsWrittenWhateverTheSettingsSay) {
    setSetting("syenablelog", "N");
    comm.logError({}, 1, QStringLiteral("forced or not"));
    EXPECT_TRUE(errorLog().endsWith(QStringLiteral("|test 0 | forced or not\r\n")));
}

TEST_F(QorCommLog, UnwritableErrorLogIsShownWithoutIcon) {
    comm.setLogfile(folder.file(QStringLiteral("no such folder/Error.txt")));
    // The box carries what the file could not take: the path error comes first, then the source,
    // number and description of the handled error and the caller's message.
    prompter.expectMessage(QStringLiteral(
        "Error while writing to logfile [76] Path not found:frmx | 5 | bad call | the message"));
    const base::Error failure(5, QStringLiteral("bad call"), QStringLiteral("frmx"));
    comm.logError({}, 1, QStringLiteral("the message"), &failure);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].style, ui::OkOnly);
}

TEST_F(QorCommLog, QueryLineLayout) {
    // The query comes back unchanged, and the second text goes to the log alone.
    EXPECT_EQ(
        comm.LOGQUERY(QStringLiteral("select * from labm"), QStringLiteral(" Time Taken 0.5")),
        "select * from labm");
    // Without a second text the bar and the blank after it are still written.
    comm.LOGQUERY(QStringLiteral("delete from t"));
    const QString log = queryLog();
    EXPECT_TRUE(matchesWhole(
        log, kStamp + QStringLiteral(" : anita : select \\* from labm \\|  Time Taken 0.5\r\n") +
                 kStamp + QStringLiteral(" : anita : delete from t \\| \r\n")))
        << log.toStdString();
}

TEST_F(QorCommLog, QueryLogFollowsItsOwnSwitchOnly) {
    // No syqryrq setting exists yet, and a missing one leaves the query log on.
    setSetting("syenablelog", "N");
    comm.LOGQUERY(QStringLiteral("select 1"));
    EXPECT_TRUE(queryLog().contains(QStringLiteral(" : select 1 | ")));

    // The value is compared without its blanks and without regard to case, so " n " switches the
    // log off.
    setSetting("syqryrq", " n ");
    comm.LOGQUERY(QStringLiteral("select 2"));
    EXPECT_FALSE(queryLog().contains(QStringLiteral("select 2")));

    // Changes the stored object in place, found by its code in capitals although it was added in
    // small letters. The next query is logged again, so the switch is read at every call.
    cache->item(QStringLiteral("SYQRYRQ")).objectAs<syprop>()->varval = QStringLiteral("Y");
    comm.LOGQUERY(QStringLiteral("select 3"));
    EXPECT_TRUE(queryLog().contains(QStringLiteral("select 3")));
}

TEST_F(QorCommLog, QueryLogFailuresPassSilently) {
    comm.setQueryfile(folder.file(QStringLiteral("missing/Query.txt")));
    EXPECT_EQ(comm.LOGQUERY(QStringLiteral("select 1"), QStringLiteral("note")), "select 1");
    // A cache item that is no object cannot be read: nothing is written, nothing raised.
    comm.setQueryfile(folder.file(QStringLiteral("Query.txt")));
    cache->add(Value(QStringLiteral("N")), QStringLiteral("syqryrq"));
    EXPECT_EQ(comm.LOGQUERY(QStringLiteral("select 2")), "select 2");
    EXPECT_EQ(queryLog(), "");
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(QorCommLog, AConversionOnAnotherThreadLogsWhileTheStateIsHandedOver) {
    // The program's thread hands its state over before every call while a thread of
    // the online upload converts cells: each error line goes whole to one of the
    // files named, with the user named with it.
    const QString first = folder.file(QStringLiteral("First.txt"));
    const QString second = folder.file(QStringLiteral("Second.txt"));
    constexpr int kLines = 200;
    std::atomic<bool> converting{true};
    std::thread upload([&] {
        for (int i = 0; i < kLines; ++i)
            EXPECT_EQ(comm.mycstr(Value(std::make_shared<base::Object>())), "");
        converting = false;
    });
    // Runs until the upload thread clears the flag, so the file and the user keep changing during
    // the conversions.
    for (int i = 0; converting; ++i) {
        comm.setLogfile(i % 2 ? first : second);
        comm.setUser(i % 2 ? QStringLiteral("anita") : QStringLiteral("ravi"));
    }
    upload.join();
    QStringList lines;
    // Error.txt is read too, because lines written before the first handover go to the fixture's
    // file.
    for (const char* name : {"Error.txt", "First.txt", "Second.txt"})
        lines += folder.read(QString::fromLatin1(name))
                     .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One line for each of the 200 conversions: none lost, whichever file it went to.
    ASSERT_EQ(lines.size(), kLines);
    // Either user is accepted in every file, since the file and the user are set by two calls and
    // a line can be written between them.
    for (const QString& line : lines)
        EXPECT_TRUE(matchesWhole(
            line, kStamp + QStringLiteral(" : (anita|ravi) 1:QORDLL \\| 13 \\| "
                                          "Type mismatch \\|test 0 \\| \\|in mycstr\\(\\)")))
            << line.toStdString();
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(QorCommLog, AnUnwritableLogOnAnotherThreadIsShownByTheProgramsThread) {
    comm.setLogfile(folder.file(QStringLiteral("no such folder/Error.txt")));
    prompter.expectMessage(
        QStringLiteral("Error while writing to logfile [76] Path not "
                       "found:QORDLL | 13 | Type mismatch | |in mycstr()"));
    std::thread upload([&] { comm.mycstr(Value(std::make_shared<base::Object>())); });
    upload.join();
    // The thread has ended and no box has been asked for: the message waits for the program's
    // event loop, as Qt allows widgets on the main thread only.
    EXPECT_TRUE(prompter.asked().empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.asked().size(), 1u);
}
