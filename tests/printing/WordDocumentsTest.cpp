// Word-processor documents between their blob columns and the temporary files of
// the program folder, on the local file and on the MariaDB server, and the
// "Word Editing" window that hands a file to the desktop's word processor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include "app/printing/WordCaptions.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/frmLinkWord.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

using printing::frmLinkWord;
using testsupport::LabBackend;

namespace {

// bounded(256) leaves out its bound, so each byte lies between 0 and 255. The global generator is
// seeded anew in each run, so the bytes differ from run to run and no test may count on a certain
// one.
QByteArray Bytes(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// A file that cannot be opened reads as an empty array, just as a file of no bytes does.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One member of a zip package, read by unzip.
QByteArray Unzipped(const QString& zip, const QString& member) {
    // With -p the member's bytes alone go to standard output and nothing is unpacked on disk. If
    // the tool does not start, the result is empty.
    QProcess p;
    p.start("unzip", {"-p", zip, member});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// The ASSERT ends this helper only, so the calling test goes on after the recorded failure. The
// file is closed when f leaves scope, so the bytes are there for the next step.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class WordDocuments : public testing::TestWithParam<LabBackend> {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still runs, so close() must
        // bear a lab that was not opened.
        if (!lab.open(GetParam())) GTEST_SKIP() << "no MariaDB server";
        // The definition and the booking share the code USG. Neither insert names a document
        // column, so each test starts without a stored document or template.
        lab.conn->execute(
            "insert into testlib (code, name, testtype, ismain) values ('USG', 'Ultrasound', "
            "'PARAGRAPH', 'Y')");
        lab.conn->execute(
            "insert into labtest (labno, tcode, bcode, isperf) values ('LB-0000001', 'USG', "
            "'USG', 'N')");
    }
    void TearDown() override { lab.close(); }
    // Gives the path of a temporary file with the stored document, or an empty string after
    // filling the templates. Loading takes the test code before the lab number, saving takes them
    // the other way round, and both are plain strings that the compiler cannot tell apart.
    QString load(std::array<QString, 6>& templates) {
        return printing::LoadLabTestWordDocument("USG", "LB-0000001", templates);
    }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
};

TEST_P(WordDocuments, ABookedTestsDocumentIsStoredAndRestoredByteForByte) {
    // One byte, then sizes at and just past a multiple of 8192, then 1 MiB: a copy made in blocks
    // would lose or repeat its tail at such edges.
    for (int size : {1, 8192, 8193, 16384, 1 << 20}) {
        SCOPED_TRACE(size);
        const QByteArray document = Bytes(size);
        const QString path = printing::NewTempWordFileName();
        Write(path, document);
        // Every pass saves to the same booked row, so from the second size on this also shows that
        // a longer document replaces the one before.
        printing::SaveLabTestWordDocument(path, "LB-0000001", "USG");
        EXPECT_FALSE(QFileInfo::exists(path));  // a patient's report leaves no file behind
        std::array<QString, 6> templates;
        const QString back = load(templates);
        // Without this stop an empty path would be read as an empty document and the next failure
        // would mislead.
        ASSERT_FALSE(back.isEmpty());
        EXPECT_EQ(Read(back), document);
        // Readable by its owner only.
        EXPECT_EQ(QFileInfo(back).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
        // The loaded file belongs to the caller, who has to delete it.
        QFile::remove(back);
    }
    // An empty file keeps the document there was.
    const QByteArray kept = Read([&] {
        std::array<QString, 6> t;
        return load(t);
    }());
    const QString empty = printing::NewTempWordFileName();
    Write(empty, {});
    // What is stored at this point is the 1 MiB document of the last pass, and it has to survive
    // this save.
    printing::SaveLabTestWordDocument(empty, "LB-0000001", "USG");
    std::array<QString, 6> templates;
    EXPECT_EQ(Read(load(templates)), kept);
}

TEST_P(WordDocuments, WithoutADocumentTheTestsTemplatesAreOffered) {
    // wordFile2 is an empty blob, while wordFile3 to wordFile5 are not set and stay null, so both
    // ways of having no template are met.
    lab.conn->execute(
        "update testlib set wordFile1 = ?, wordFile2 = ?, wordFile6 = ? where "
        "code = 'USG'",
        {QByteArray("first"), QByteArray(), Bytes(70000)});
    // Index i stands for column wordFile(i + 1): templates[0] comes from wordFile1 and
    // templates[5] from wordFile6.
    std::array<QString, 6> templates;
    EXPECT_EQ(load(templates), "");
    EXPECT_EQ(Read(templates[0]), "first");
    for (int i : {1, 2, 3, 4}) EXPECT_EQ(templates[i], "") << i;  // Null or empty: no file
    // The random bytes were not kept, so only their number can be compared.
    EXPECT_EQ(Read(templates[5]).size(), 70000);
    // Each took a name of its own.
    EXPECT_NE(templates[0], templates[5]);
}

// Each TEST_P above runs once per backend, with the name function telling the two runs apart in
// the report.
INSTANTIATE_TEST_SUITE_P(Backends, WordDocuments,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// The window, with the desktop's application replaced by a list of the files it
// was handed.
class WordEditing : public testing::Test {
protected:
    void SetUp() override {
        keep = printing::documentOpener();
        // documentOpener() hands out a reference to a shared function, so this assignment changes
        // it for the whole process. The lambda holds this fixture's address and must not outlive
        // it, which is why TearDown puts the kept opener back.
        printing::documentOpener() = [this](const QString& path) {
            opened << path;
            return opens;
        };
    }
    void TearDown() override { printing::documentOpener() = keep; }
    // The window shown; `act` runs on it, then it is left with Exit.
    void run(frmLinkWord& w, const std::function<void()>& act) {
        // exec() blocks until the window closes, so the work has to be queued before it. The zero
        // timer fires once the window's own event loop runs.
        QTimer::singleShot(0, &w, [&] {
            act();
            // A window that act has already closed is left alone. One still visible has to be
            // closed here, or exec() would not return.
            if (w.isVisible()) QTest::mouseClick(w.cmdexit, Qt::LeftButton);
        });
        w.exec();
    }

    // The temporary names are made inside this folder, so a test can plant files there to take a
    // name or to play a lock.
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompts;
    printing::DocumentOpener keep;
    QStringList opened;
    // The answer of the replaced opener, read at each call; false plays a desktop that has no
    // application for the file.
    bool opens = true;
};

TEST_F(WordEditing, OpenFillsTheCaptionsAndHandsTheFileOver) {
    frmLinkWord w;
    w.repcap = "Ultrasound Abdomen";
    w.wordfilename = printing::NewTempWordFileName();
    w.replacestandardcaptions = true;
    printing::WordPatientDetails d;
    // The less-than sign and the ampersand have a meaning of their own in XML, so the name tests
    // the escaping as well as the replacement.
    d.XCAPNAME = "A<B & C";
    w.details = d;
    // Only the second format gets a file. Button i belongs to file[i], so cmdFormat[0] stays
    // hidden and cmdFormat[1] shows with its name as the tool tip.
    w.file[1] = folder.file("format2.docx");
    w.formatname[1] = "Liver";
    Write(w.file[1], printing::StartingDocument());
    run(w, [&] {
        EXPECT_EQ(w.lbcap->text(), "Ultrasound Abdomen");
        EXPECT_TRUE(w.cmdBlank->isVisible());
        EXPECT_FALSE(w.cmdFormat[0]->isVisible());
        EXPECT_TRUE(w.cmdFormat[1]->isVisible());
        EXPECT_EQ(w.cmdFormat[1]->toolTip(), "Liver");
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::mouseClick(w.cmdopen, Qt::LeftButton);
    });
    // A new file from the starting document, of the kind its content is.
    ASSERT_EQ(opened.size(), 1);
    // The proposed temporary name ends in .doc, but the starting document is a zip package, so the
    // window has to change the ending and keep the new name in wordfilename.
    EXPECT_TRUE(opened[0].endsWith(".docx")) << opened[0].toStdString();
    EXPECT_EQ(w.wordfilename, opened[0]);
    const QByteArray xml = Unzipped(w.wordfilename, "word/document.xml");
    // This check gives the next one its worth: an empty result from unzip would also contain no
    // XCAPNAME.
    EXPECT_TRUE(xml.contains("A&lt;B &amp; C"));
    EXPECT_FALSE(xml.contains("XCAPNAME"));
    QFile::remove(w.wordfilename);
}

TEST_F(WordEditing, WithoutThePatientsDetailsTheCaptionsStayAsTheyAre) {
    frmLinkWord w;
    w.wordfilename = printing::NewTempWordFileName();
    // details is left unset although replacement is asked for, so the placeholders must remain
    // instead of being overwritten with blanks.
    w.replacestandardcaptions = true;  // a booked test whose patient could not be read
    run(w, [&] { QTest::mouseClick(w.cmdopen, Qt::LeftButton); });
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(Unzipped(w.wordfilename, "word/document.xml").contains("XCAPNAME"));
    QFile::remove(w.wordfilename);
}

TEST_F(WordEditing, TheWindowSitsAtTheRightEdgeOfTheMainWindow) {
    QWidget main;
    // The object name is the only tie between this widget and the window under test, which is
    // given no pointer to it.
    main.setObjectName("MDIForm1");
    main.resize(1200, 800);
    main.show();
    frmLinkWord w;
    // QRect::right() is left + width - 1, one less than the true edge, hence the added 1.
    run(w, [&] { EXPECT_EQ(w.frameGeometry().right() + 1, 1200); });
}

TEST_F(WordEditing, WhenEveryTemporaryNameIsTakenBlankSaysSoAndOpensNothing) {
    // Any of the three kinds holds a name; the last free one is taken by an .odt.
    for (int n = 1; n < 1000; ++n) Write(folder.file(QStringLiteral("tmpW%1.doc").arg(n)), {});
    // Numbers 1 to 999 are taken, so 1000 is the answer; it is also the highest number tried, as
    // the empty result below shows.
    EXPECT_EQ(printing::NewTempWordFileName(), folder.file("tmpW1000.doc"));
    Write(folder.file("tmpW1000.odt"), {});
    EXPECT_EQ(printing::NewTempWordFileName(), "");
    frmLinkWord w;
    w.replacestandardcaptions = true;
    // Messages have to be scripted before the click that raises them. One that never came would
    // still be pending afterwards.
    prompts.expectMessage(printing::NoTempWordNameText());
    run(w, [&] { QTest::mouseClick(w.cmdBlank, Qt::LeftButton); });
    EXPECT_FALSE(prompts.pending());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(w.wordfilename, "");
}

TEST_F(WordEditing, ATemplateIsEditedAsItIsAndExitBeforeOpenStartsNothing) {
    frmLinkWord w;
    w.wordfilename = folder.file("template.docx");
    Write(w.wordfilename, printing::StartingDocument());
    run(w, [&] {
        EXPECT_FALSE(w.cmdBlank->isVisible());
        for (QPushButton* b : w.cmdFormat) EXPECT_FALSE(b->isVisible());
    });
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(w.wordfilename, folder.file("template.docx"));
    EXPECT_EQ(Read(w.wordfilename), printing::StartingDocument());
    // With no file name at all there is nothing to hand over, so Open is disabled.
    frmLinkWord blank;
    run(blank, [&] { EXPECT_FALSE(blank.cmdopen->isEnabled()); });
}

TEST_F(WordEditing, F1ListsTheCaptionsAndAFailedStartIsTold) {
    frmLinkWord w;
    w.wordfilename = folder.file("doc.docx");
    Write(w.wordfilename, printing::StartingDocument());
    opens = false;
    const QString list = printing::CaptionListText();
    EXPECT_TRUE(
        list.startsWith("Following is the List of Fields that can be replaced \r\n"
                        "XCAPLABDATE  for Lab Date \r\n"));
    EXPECT_EQ(list.count("\r\n"), 24);
    // The messages are scripted in the order of the actions below: F1 brings the list, then the
    // failed Open brings the other two.
    prompts.expectMessage(list);
    prompts.expectMessage("No application of the desktop opens " + w.wordfilename);
    prompts.expectMessage("Cannot open Microsoft Word");
    run(w, [&] {
        QTest::keyClick(&w, Qt::Key_F1);
        QTest::mouseClick(w.cmdopen, Qt::LeftButton);
    });
}

TEST_F(WordEditing, ExitWhileTheWordProcessorHoldsTheDocumentAsksFirst) {
    frmLinkWord w;
    w.wordfilename = folder.file("tmpW1.docx");
    Write(w.wordfilename, printing::StartingDocument());
    // The lock's name is the document's with .~lock. in front and # behind, in the same folder.
    Write(folder.file(".~lock.tmpW1.docx#"), "locked");
    // One question for each attempt to leave: No answers the Exit button and keeps the window, Yes
    // answers the close box and ends it.
    prompts.expectMessageContaining("still open in the word processor", ui::No);
    prompts.expectMessageContaining("still open in the word processor", ui::Yes);
    QTimer::singleShot(0, &w, [&] {
        QTest::mouseClick(w.cmdopen, Qt::LeftButton);
        QTest::mouseClick(w.cmdexit, Qt::LeftButton);  // No: back to the document
        EXPECT_TRUE(w.isVisible());
        w.close();  // the close box ends as Exit does
    });
    w.exec();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
