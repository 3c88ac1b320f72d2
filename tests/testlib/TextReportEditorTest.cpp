// The text-report test editor as a radiologist's secretary defines report formats.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include "EditorFixture.h"
#include "app/core/Settings.h"
#include "app/printing/WordDocuments.h"
#include "app/testlib/TestDefinition.h"
#include "app/testlib/TestEditorGrids.h"
#include "app/testlib/frmothertestdetail.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Grid.h"

using namespace editortest;
using testlib::frmothertestdetail;
using testlib::ReadTestDefinition;

namespace {

// The plain text unrtf reads from an RTF text.
QString unrtfText(const QString& rtf) {
    // The RTF goes through a real file because unrtf runs as a separate process. The folder and
    // the file vanish with dir when the function returns.
    QTemporaryDir dir;
    QFile f(dir.filePath("in.rtf"));
    f.open(QIODevice::WriteOnly);
    f.write(rtf.toLatin1());
    // Closing flushes the buffered text to disk; without it unrtf could read an empty or cut-off
    // file.
    f.close();
    QProcess p;
    p.start("unrtf", {"--nopict", "--text", f.fileName()});
    // If unrtf is not installed or fails to start, the output stays empty, so a caller's
    // contains() check fails instead of crashing.
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

// A document of the word processor: bytes the program never looks into.
QByteArray document(int size, char seed) {
    // Each byte is 31 above the one before, modulo 256: seed 7 gives 7, 38, 69 and so on, wrapping
    // from 255 at index 8 to 30 at index 9. As 31 is odd, 256 bytes in a row hold every byte value
    // once, zero included, so a document handled as text rather than as bytes would not compare
    // equal.
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char((i * 31 + seed) & 0xff);
    return b;
}

// Lists the folder anew at each call. The tests compare exact counts, so a file left by an earlier
// run would count too.
QStringList temporaryDocuments() {
    return QDir(base::ProgramFolder::path()).entryList({"tmpW*.doc"}, QDir::Files);
}

// Adds the editor helpers to whichever fixture is passed as Base. Base is a template parameter, so
// its members need this-> in here, while the tests, built on the concrete aliases below, can call
// conn() directly.
template <class Base>
class TextReportEditorOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        // documentOpener() hands out a reference to one shared opener, so the copy taken here is
        // what lets a test overwrite it freely.
        savedOpener_ = printing::documentOpener();
    }
    void TearDown() override {
        // A test's replacement captures that test's local variables by reference, so it must not
        // stay installed once the test is over.
        printing::documentOpener() = savedOpener_;
        Base::TearDown();
    }
    // Opens the editor with status "N" and an empty code for a new test, or "E" and a code for a
    // stored one. No test deletes the editor: the returned QPointer turns null when the window is
    // destroyed, and that is how the tests see that it closed.
    QPointer<frmothertestdetail> open(const QString& status, const QString& code,
                                      bool activate = true) {
        auto* ed = new frmothertestdetail;
        ed->code = code;
        ed->lcode = QStringLiteral("XRAY");
        ed->status = status;
        ed->dcode = QStringLiteral("RAD");
        ed->show();
        // Pass false where the editor is expected to close by itself, since waiting for it to
        // become active could then fail.
        if (activate) {
            QApplication::setActiveWindow(ed);
            EXPECT_TRUE(QTest::qWaitForWindowActive(ed));
        }
        return ed;
    }
    // Types as a user does: the first letter goes to the grid cell, the rest to the edit box
    // ed.txt, and Return commits. "Normal Study" is sent as "N" and then "ormal Study".
    static void nameFormat(frmothertestdetail& ed, int row, const QString& name) {
        ed.fg1->setFocus();
        ed.fg1->setCurrent(row, 0);
        QTest::keyClicks(ed.fg1, name.left(1));
        QTest::keyClicks(ed.txt, name.mid(1));
        QTest::keyClick(ed.txt, Qt::Key_Return);
    }
    // CHEST, a word-processor test with a document for format 1 and none for 2.
    void storeWordTest(const QByteArray& doc) {
        // Must run before the editor is opened, as the setting decides whether chkuseWord is
        // shown.
        core::SaveSetting(QStringLiteral("syuseWord"), QStringLiteral("Y"));
        this->conn().execute(
            "insert into testlib (code, name, lcode, DCODE, GRP, ISMAIN, ISPF, SNO, TestType, "
            "name1, name2, isWord, rptime, isUploaded, isModified) values ('CHEST', 'Chest PA', "
            "'XRAY', 'RAD', 'CHEST', 'Y', 'N', 1, 'X', 'Normal', 'Effusion', 1, 3, 1, 0)");
        // The bytes are bound as a parameter, so zeros and quotes in them cannot disturb the
        // statement. wordFile2 is never set and stays null.
        this->conn().execute("update testlib set wordFile1 = ? where code = 'CHEST'", {doc});
        this->conn().execute(
            "insert into testlibtr (mCode, Scode, sno) values ('CHEST', 'CHEST', 1)");
    }
    printing::DocumentOpener savedOpener_;
};

using TextReportEditor = TextReportEditorOn<BothDatabases>;
using TextReportScreen = TextReportEditorOn<LocalEditor>;

TEST_P(TextReportEditor, ANamedFormatIsWrittenAsRichTextAndStoredWithTheTest) {
    auto ed = open("N", "");
    EXPECT_FALSE(ed->chkuseWord->isVisible());
    EXPECT_EQ(ed->serialNumber(), 1);
    typeInto(ed->tcode, "CHEST");
    typeInto(ed->tname, "Chest PA view");
    typeInto(ed->trate->textBox(), "350");
    nameFormat(*ed, 1, "Normal Study");
    EXPECT_EQ(ed->fg1->textMatrix(1, 2), testlib::EditMark());
    // The handler is registered before the F5 below that brings up the dialog, because it has to
    // act while that dialog is open.
    whenActive("frmRichtxt", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "NORMAL STUDY");
        auto* box = w->findChild<QWidget*>("rtb1");
        if (!box) box = w->findChild<QWidget*>("RichTextBox1");
        // A composite editor passes its focus to an inner widget, and the keys must go to that one
        // to arrive as text.
        QTest::keyClicks(box->focusProxy() ? box->focusProxy() : box,
                         "Both lung fields are clear.");
        static_cast<QDialog*>(w)->accept();
    });
    ed->fg1->setFocus();
    ed->fg1->setCurrent(1, 2);
    QTest::keyClick(ed->fg1, Qt::Key_F5);
    ASSERT_TRUE(ed->Command1_Click());
    // The window may be destroyed only after control returns to the event loop, so the check is
    // retried rather than made once.
    QTRY_VERIFY(ed.isNull());

    const auto d = ReadTestDefinition("CHEST");
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.testType, "X");
    EXPECT_TRUE(d.isMain);
    EXPECT_EQ(d.rate, 350);
    EXPECT_EQ(d.dcode, "RAD");
    // Grid row 1 is the first format, index 0 in the definition; row 0 is not a format.
    EXPECT_EQ(d.detailNames[0], "Normal Study");
    EXPECT_TRUE(unrtfText(d.detailTexts[0]).contains("Both lung fields are clear."))
        << d.detailTexts[0].toStdString();
    EXPECT_EQ(d.isWord, 0);
    // The new test is linked to itself, with nothing in sno, hence the empty part after the last
    // bar.
    EXPECT_EQ(rows("select mCode, Scode, sno from testlibtr where Scode = 'CHEST'"),
              QStringList{"CHEST|CHEST|"});
    EXPECT_EQ(rows("select isUploaded, isModified from testlib where code = 'CHEST'"),
              QStringList{"0|0"});
}

TEST_P(TextReportEditor, WordProcessorFormatsTravelAsTheirBytes) {
    // One byte past a whole number of chunks of 8192.
    const QByteArray stored = document(8193, 7);
    storeWordTest(stored);
    auto ed = open("E", "CHEST");
    EXPECT_TRUE(ed->chkuseWord->isChecked());
    EXPECT_EQ(ed->treporttime->text(), "3");
    // Column 3 of a format's row holds the path of its temporary document.
    const QString file1 = ed->fg1->textMatrix(1, 3);
    const QString file2 = ed->fg1->textMatrix(2, 3);
    ASSERT_FALSE(file1.isEmpty());
    QFile f1(file1);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    EXPECT_EQ(f1.readAll(), stored);
    EXPECT_EQ(QFileInfo(file2).size(), 0);

    // The word processor edits format 1 and saves it.
    const QByteArray edited = stored + document(100, 3);
    QStringList opened;
    // Takes the place of the word processor: it notes the path and overwrites the file with 8293
    // bytes, the stored 8193 and 100 more, before returning. The save must therefore pick up the
    // file's new content, not what was loaded.
    printing::documentOpener() = [&](const QString& path) {
        opened << path;
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(edited);
        return true;
    };
    whenActive("frmLinkWord", [](QWidget* w) {
        EXPECT_EQ(child<QLabel>(w, "lbcap")->text(), "Format Normal");
        QTest::mouseClick(child<QPushButton>(w, "cmdopen"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "cmdexit"), Qt::LeftButton);
    });
    ed->fg1->setFocus();
    ed->fg1->setCurrent(1, 2);
    QTest::keyClick(ed->fg1, Qt::Key_Return);
    // One open, on the file of format 1, shows that the dialog passed on the path held in the
    // grid.
    EXPECT_EQ(opened, QStringList{file1});

    ASSERT_TRUE(ed->Command1_Click());
    QTRY_VERIFY(ed.isNull());
    db::Recordset rs = conn().query(
        "select wordFile1, wordFile2, isWord, isModified from "
        "testlib where code = 'CHEST'");
    EXPECT_EQ(rs.value(0).asBytes(), edited);
    EXPECT_TRUE(rs.value(1).isNull()) << "an empty file leaves the format without a document";
    EXPECT_EQ(core::ToDbl(rs.value(2)), 1);
    EXPECT_EQ(core::ToDbl(rs.value(3)), 1) << "the test had been uploaded";
    EXPECT_TRUE(temporaryDocuments().isEmpty());
}

TEST_F(TextReportScreen, WordModeSwitchedOffKeepsTheStoredDocuments) {
    // Exactly 8192 bytes, the whole-chunk case beside the 8193 above.
    const QByteArray stored = document(8192, 1);
    storeWordTest(stored);
    auto ed = open("E", "CHEST");
    // Only isWord is to change on saving; the document stays in the row, so switching the mode
    // back on later loses nothing.
    ed->chkuseWord->setChecked(false);
    ASSERT_TRUE(ed->Command1_Click());
    QTRY_VERIFY(ed.isNull());
    db::Recordset rs = conn().query("select wordFile1, isWord from testlib where code = 'CHEST'");
    EXPECT_EQ(rs.value(0).asBytes(), stored);
    EXPECT_EQ(core::ToDbl(rs.value(1)), 0);
    EXPECT_TRUE(temporaryDocuments().isEmpty());
}

TEST_F(TextReportScreen, ExitAndEscapeWriteNothingAndLeaveNoDocumentBehind) {
    storeWordTest(document(10, 2));
    // Both ways out run against the same row. The second pass relies on the first having written
    // nothing and removed its files.
    for (bool escape : {false, true}) {
        auto ed = open("E", "CHEST");
        // One file for each of the two named formats, Normal and Effusion, though only the first
        // has a stored document.
        EXPECT_EQ(temporaryDocuments().size(), 2);
        typeInto(ed->tname, "Changed");
        if (escape) {
            // Esc drops typed work only when the user agrees; No keeps the screen.
            this->prompter_.expectMessage("Close the screen without saving the test?", ui::No);
            QTest::keyClick(ed->tname, Qt::Key_Escape);
            ASSERT_FALSE(ed.isNull());
            EXPECT_TRUE(ed->isVisible());
            EXPECT_EQ(temporaryDocuments().size(), 2);
            this->prompter_.expectMessage("Close the screen without saving the test?", ui::Yes);
            QTest::keyClick(ed->tname, Qt::Key_Escape);
        } else {
            QTest::mouseClick(ed->Command2, Qt::LeftButton);  // Exit: the user's own choice
        }
        QTRY_VERIFY(ed.isNull());
        EXPECT_TRUE(temporaryDocuments().isEmpty());
    }
    EXPECT_EQ(value("select name from testlib where code = 'CHEST'"), "Chest PA");
}

TEST_F(TextReportScreen, MovingThroughTheFormatsOpensNone) {
    storeWordTest(document(10, 2));
    // Has to follow storeWordTest, which sets the same setting to "Y", and precede open().
    core::SaveSetting(QStringLiteral("syuseWord"), QStringLiteral("N"));
    auto ed = open("E", "CHEST");
    // Hidden by the setting, the box still says the test is reported in documents.
    EXPECT_FALSE(ed->chkuseWord->isVisible());
    EXPECT_TRUE(ed->chkuseWord->isChecked());
    // Stands guard before the first move, on the very column where Return opens frmLinkWord in the
    // test above.
    picktest::NoWindow none("frmLinkWord");
    ed->fg1->setFocus();
    ed->fg1->setCurrent(1, 2);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right}) QTest::keyClick(ed->fg1, k);
    // Lets a window that was merely queued appear while the guard is still in place.
    QApplication::processEvents();
    ed->close();
}

TEST_F(TextReportScreen, ACodeInTheLibraryIsRefusedOnLeavingTheBoxAndOnOk) {
    auto ed = open("N", "");
    typeInto(ed->tcode, "HB");
    prompter_.expectMessage("This Test Already Exists in Library");
    QTest::keyClick(ed->tcode, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ed->tcode);
    // Each expected message answers one prompt, so the refusal on OK needs its own.
    prompter_.expectMessage("This Test Already Exists in Library");
    EXPECT_FALSE(ed->Command1_Click());
    EXPECT_EQ(value("select name from testlib where code = 'HB'"), "Test HB");
    // Blanks alone count as no code, so this takes the other refusal.
    ed->tcode->setText("   ");
    prompter_.expectMessage("Please Enter a Code");
    EXPECT_FALSE(ed->Command1_Click());
    QTest::mouseClick(ed->Command2, Qt::LeftButton);
}

TEST_F(TextReportScreen, ATestDeletedMeanwhileIsAnnouncedAndTheWindowCloses) {
    // Set before open(), since the message may come while the editor is still being shown.
    prompter_.expectMessage("The test GONE is no longer in the test library.");
    auto ed = open("E", "GONE", false);
    QTRY_VERIFY(ed.isNull());
    EXPECT_EQ(number("select count(*) from testlib where code = 'GONE'"), 0);
}

// Two desks add a test of one code: the other desk stores it between this desk's
// checks and its save. The save looks again under its lock and stores nothing over
// the other's test; what was typed stays on the screen. (A local file's save holds
// the file from its first statement, so no other desk writes inside that gap there.)
class TextReportDesks : public TextReportEditor {};

TEST_P(TextReportDesks, ACodeStoredByAnotherDeskJustBeforeTheSaveIsRefused) {
    const db::ConnectionPtr other = openDesk();
    auto ed = open("N", "");
    typeInto(ed->tcode, "CHEST");
    typeInto(ed->tname, "Chest PA view");
    bool stored = false;
    conn().setStatementObserver([&](const QString& sql, const db::Params&) {
        // The flag keeps the insert to a single run, even if later statements name the lock again.
        if (stored || !sql.contains(QLatin1String("Corvantis_savelock"), Qt::CaseInsensitive))
            return;
        stored = true;
        other->execute(
            "insert into testlib (code, name, lcode, DCODE, GRP, ISMAIN, ISPF, SNO, TestType) "
            "values ('CHEST', 'Chest of the other desk', 'XRAY', 'RAD', 'CHEST', 'Y', 'N', 1, "
            "'X')");
    });
    prompter_.expectMessage("This Test Already Exists in Library");
    EXPECT_FALSE(ed->Command1_Click());
    // The observer refers to local variables of this test, so it is removed before they go out of
    // scope.
    conn().setStatementObserver({});
    EXPECT_TRUE(stored) << "the save took its lock";
    EXPECT_FALSE(ed.isNull());
    EXPECT_EQ(ed->tname->text(), "Chest PA view");
    EXPECT_EQ(rows("select name from testlib where code = 'CHEST'"),
              QStringList{"Chest of the other desk"});
    // The other desk inserts into testlib alone, so a row here could only come from this desk's
    // refused save.
    EXPECT_EQ(number("select count(*) from testlibtr where Scode = 'CHEST'"), 0);
    QTest::mouseClick(ed->Command2, Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(Backends, TextReportEditor,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

// A suite of its own, so the tests of TextReportEditor are not run again for it.
INSTANTIATE_TEST_SUITE_P(Backends, TextReportDesks, testing::Values(Backend::MariaDb), backendName);

}  // namespace
