// The text page printer's delivery: raw jobs to the program's printer through a
// private print scheduler, a port's device, and the failures of both.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QThread>

#include "app/core/AppState.h"
#include "app/core/ProgramValues.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/LabDatabase.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"

namespace {

using printing::printclass;

class TextSpool : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        lab.setSetting(QStringLiteral("sypg12inch"), QStringLiteral("N"));
        // Job titles start with this code, so the test of the copies can expect "LABM..Report".
        core::app().productCode = QStringLiteral("LABM");
        printing::InitPrinterControlCodes();
        // The asker reads the member at the time of the call, so a test may change options after
        // SetUp. It keeps this fixture's address, hence the reset in TearDown.
        printing::textPrintOptionsAsker() = [this] { return options; };
    }
    void TearDown() override {
        printing::textPrintOptionsAsker() = &printing::fileName::ask;
        ui::ProgramPrinter::followDefault();
        lab.close();
    }
    // A small report of two pages with printer codes and a form feed.
    bool printReport() {
        printclass p;
        p.PRINHEADER = false;
        p.setrepheader({QStringLiteral("REPORT")});
        // A start that was refused still ends through endrepo, whose answer is the one the caller
        // of a report sees.
        if (!p.startReport()) return p.endrepo();
        for (int i = 1; i <= 80; ++i)
            p.printline(printing::PrinterCode(14) + QStringLiteral("Line %1").arg(i) +
                        printing::PrinterCode(15));
        return p.endrepo();
    }
    QByteArray workFile() const {
        QFile f(printclass::workFile());
        // A work file that cannot be opened reads as empty, which the content checks then report.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::LabDatabase lab;
    testsupport::ScriptedPrompter prompts;
    std::optional<printing::TextPrintOptions> options = printing::TextPrintOptions{};
};

TEST_F(TextSpool, EachCopyIsARawJobOfTheWorkFileUntouched) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addRawQueue(QStringLiteral("corvraw"))) << cups.reason().toStdString();
    ui::ProgramPrinter::select(QStringLiteral("corvraw"));
    // The scheduler is shared through instance, so the queue may hold earlier jobs. Counting them
    // first lets the last check look for exactly three more.
    const int before = int(cups.completedJobIds(QStringLiteral("corvraw")).size());
    options->alternatefile = true;
    options->copies = 3;
    ASSERT_TRUE(printReport());
    const QByteArray written = workFile();
    // Shows that the work file really holds codes and a page break, since equal bytes would prove
    // little for a plain text.
    ASSERT_TRUE(written.contains("\x1bGLine 80\x1bH\r\n"));
    ASSERT_TRUE(written.contains("\x0c\r\n"));
    const auto jobs = cups.jobs(QStringLiteral("corvraw"), 3);
    ASSERT_EQ(jobs.size(), 3u);
    for (const auto& job : jobs) {
        EXPECT_EQ(job.title, QStringLiteral("LABM..Report"));
        EXPECT_EQ(job.bytes, written);
    }
    EXPECT_EQ(cups.completedJobIds(QStringLiteral("corvraw"), before + 3).size(), before + 3);
}

TEST_F(TextSpool, QueueThatDoesNotExistIsNamedAndNothingCountsAsPrinted) {
    REQUIRE_PRIVATE_CUPS();
    ui::ProgramPrinter::select(QStringLiteral("nosuchqueue"));
    options->alternatefile = true;
    prompts.expectMessage(QStringLiteral("The Printer Name you typed wasn't recognized."));
    EXPECT_FALSE(printReport());
    // The channel belongs to the class and not to one report, so a failure that left it open would
    // carry over into the next report.
    EXPECT_FALSE(printclass::channelOpen());
}

TEST_F(TextSpool, RefusedJobShowsTheSchedulersReasonAndFails) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addRawQueue(QStringLiteral("corvclosed")));
    ASSERT_TRUE(cups.rejectJobs(QStringLiteral("corvclosed")));
    ui::ProgramPrinter::select(QStringLiteral("corvclosed"));
    options->alternatefile = true;
    // The last sentence is the scheduler's own reason, put after the program's fixed text.
    prompts.expectMessage(QStringLiteral(
        "There is some error in Communicating with Printer. Please set the default printer to "
        "Print. Error Description Destination \"corvclosed\" is not accepting jobs."));
    EXPECT_FALSE(printReport());
    // The refused report must leave no job behind in the queue.
    EXPECT_TRUE(cups.jobs(QStringLiteral("corvclosed"), 0, 0).empty());
}

TEST_F(TextSpool, PortGoesToItsDeviceOnceWhateverTheCopies) {
    const QString fifo = lab.folder.file(QStringLiteral("lp0"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The setting maps the port name LPT1 to a device path, here the pipe.
    lab.setSetting(QStringLiteral("sylpt1"), fifo);
    QByteArray received;
    // Opening a pipe blocks until its other end is opened too, so the reader needs a thread of its
    // own and has to be running before the report is printed.
    QThread* reader = QThread::create([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) received = f.readAll();
    });
    reader->start();
    options->filname = QStringLiteral("LPT1");
    options->copies = 3;
    EXPECT_TRUE(printReport());
    // The wait must come before received is looked at: the thread fills it, and ends once the
    // writer has closed the pipe.
    ASSERT_TRUE(reader->wait(20000));
    delete reader;
    EXPECT_EQ(received.count("Line 80"), 1);
    EXPECT_TRUE(received.endsWith("\x0c"));
    // The port name must not be taken for a file name, which would leave an ordinary file in the
    // program folder.
    EXPECT_FALSE(QFile::exists(lab.folder.file(QStringLiteral("lpt1"))));
}

}  // namespace
