// "Patient Report Setting" as the history screen's Settings opens it: the one row
// of historypageset loaded, edited, stored by OK and left alone by Cancel, on the
// local file and on the MariaDB server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "LabReportFixture.h"
#include "app/labreport/history/frmpatienthistory.h"
#include "app/labreport/history/frmsetting.h"
#include "app/shell/ShellWindows.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/rtf/RichTextBox.h"
#include "support/RichTextEditorAnswers.h"
#include "support/ScriptedPrompter.h"

using labreport::frmsetting;
using testsupport::LabBackend;

namespace {

// Opens the settings window the way a user does, from the history screen, and compares its
// controls with the single row of historypageset. The window deletes itself some time after
// closing, so it is held in a QPointer, and closeAndSettle() must run before a test checks that it
// has gone.
class HistorySettings : public testing::TestWithParam<LabBackend> {
protected:
    void SetUp() override {
        if (!lab.open(GetParam())) GTEST_SKIP() << "no MariaDB server";
        db = std::make_unique<labreporttest::ReportDatabase>(lab);
        testsupport::CreateDeclaredTables({"tagmemo", "historypageset"});
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        // A window that closed itself has already cleared the QPointer. One still open, as after a
        // failed save, is deleted here before the history screen and the database it uses.
        if (window) delete window.data();
        history.reset();
        db.reset();
        lab.close();
    }
    // Settings pressed on the history screen: the shared window, shown.
    frmsetting* open() {
        // The history screen is made once and kept, so a second open() in the same test presses
        // Settings on the same screen.
        if (!history) history = std::make_unique<labreport::frmpatienthistory>();
        history->show();
        QTest::mouseClick(history->cmdsetting, Qt::LeftButton);
        // The window is not handed out by the history screen, so it is looked for among the
        // top-level widgets. The visibility check passes over one that is closed but not yet
        // deleted. With none found the pointer stays null, which callers catch with ASSERT_TRUE.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmsetting*>(w); s && s->isVisible()) window = s;
        return window;
    }
    // processEvents() does not carry out deleteLater() requests, so the deferred deletions are
    // sent explicitly. Only then does the QPointer turn null.
    void closeAndSettle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int rows() { return lab.text("select count(*) from historypageset").toInt(); }
    // A column name cannot be bound as a parameter, so it is put into the statement's text. The
    // value is meaningful while the table holds one row.
    QString column(const char* name) {
        return lab.text(QString("select %1 from historypageset").arg(QLatin1String(name)));
    }

    // Declared first and therefore destroyed last, so it outlives the windows that may still ask
    // something.
    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<labreporttest::ReportDatabase> db;
    std::unique_ptr<labreport::frmpatienthistory> history;
    QPointer<frmsetting> window;
};

TEST_P(HistorySettings, AnEmptyTableOpensEmptyAndOkStoresEmptyDocumentsAndZeros) {
    frmsetting* s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Patient Report Setting");
    EXPECT_TRUE(s->isMaximized());
    // The margin boxes take numbers only: empty, they read as 0 once left.
    EXPECT_EQ(core::ToDbl(base::Value(s->zvtextleft->text())), 0);
    EXPECT_EQ(s->txtnwidth->text(), "");
    EXPECT_EQ(s->txtrwidth->text(), "");
    EXPECT_FALSE(s->showvertical->isChecked());
    EXPECT_EQ(s->rtboxhead->Text(), "");
    prompts.expectMessage("Setting Updated");
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    closeAndSettle();
    EXPECT_FALSE(window);
    // OK has to create the row when there was none to replace.
    EXPECT_EQ(rows(), 1);
    // An empty box is stored as a complete RTF document without text, not as an empty string.
    EXPECT_TRUE(column("hdr").startsWith("{\\rtf"));
    EXPECT_TRUE(column("ftr").startsWith("{\\rtf"));
    // Compared as numbers, so the way a backend writes a zero does not matter.
    for (const char* c :
         {"lmargin", "tmargin", "namewidth", "reswidth", "verline", "horline", "showlabno"})
        EXPECT_EQ(core::ToDbl(base::Value(column(c))), 0) << c;
}

TEST_P(HistorySettings, TheRowIsShownAndOkReplacesIt) {
    lab.conn->execute(
        "insert into historypageset (hdr, ftr, lmargin, tmargin, namewidth, reswidth, "
        "showlabno, horline, verline) values ('', '', 0.5, 1, 3, 4, 0, 0, 1)");
    frmsetting* s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->zvtextleft->text(), "0.5");
    EXPECT_EQ(s->zvtexttop->text(), "1");
    EXPECT_EQ(s->txtnwidth->text(), "3");
    EXPECT_TRUE(s->showvertical->isChecked());
    EXPECT_FALSE(s->showhorizon->isChecked());
    // Text that is no number is accepted by this box but stored as 0, which the reopened window
    // shows below.
    s->txtnwidth->setText("ten");
    s->showlabno->setChecked(true);
    prompts.expectMessage("Setting Updated");
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    closeAndSettle();
    EXPECT_EQ(rows(), 1);
    // Reopening reads the row again, so these checks see what was stored and not what the first
    // window still held.
    s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->txtnwidth->text(), "0");
    // Not touched by the test: replacing the row must carry over the fields that were not edited.
    EXPECT_EQ(s->zvtextleft->text(), "0.5");
    EXPECT_TRUE(s->showlabno->isChecked());
    prompts.expectMessage("Setting Updated");
    QTest::mouseClick(s->Command1, Qt::LeftButton);  // OK twice: still one row
    closeAndSettle();
    EXPECT_EQ(rows(), 1);
}

TEST_P(HistorySettings, ChangeHeaderKeepsTheEditedTextInItsBoxAndCancelWritesNothing) {
    lab.conn->execute("insert into historypageset (hdr, lmargin) values ('', 0.25)");
    frmsetting* s = open();
    ASSERT_TRUE(s);
    QString title;
    // Registered before the click because the editor is modal: the click returns after the editor
    // has closed, and title is filled by then. The ASSERT inside leaves just the lambda, not the
    // test.
    testsupport::whenShown("frmRichtxt", [&title](QWidget* d) {
        title = d->windowTitle();
        auto* box = testsupport::editorBox(d);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box, "CITY LABORATORY");
        testsupport::leaveEditor(d, QDialogButtonBox::Ok);
    });
    QTest::mouseClick(s->Command3, Qt::LeftButton);
    EXPECT_EQ(title, "Rich Text Box");
    EXPECT_EQ(s->rtboxhead->Text().trimmed(), "CITY LABORATORY");
    EXPECT_EQ(column("hdr"), "");  // nothing written yet
    // Cancel must drop the header text that was already accepted in the editor.
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    closeAndSettle();
    EXPECT_FALSE(window);
    EXPECT_EQ(column("hdr"), "");
    EXPECT_EQ(rows(), 1);
}

TEST_P(HistorySettings, AFailedInsertKeepsTheRowThereWas) {
    lab.conn->execute("insert into historypageset (hdr, lmargin) values ('', 0.25)");
    // Set after the test's own insert, which would otherwise be refused as well.
    lab.failOn("historypageset", "insert");
    frmsetting* s = open();
    ASSERT_TRUE(s);
    s->zvtextleft->setText("0.75");
    // Just the beginning of the message is compared.
    prompts.expectMessageContaining("The database did not take the change to ");
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    EXPECT_TRUE(window);  // the window stays with what was typed
    // OK replaces the row by inserting a new one. When that insert fails, the former row has to be
    // there still, with its margin of 0.25 and not the typed 0.75.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(core::ToDbl(base::Value(column("lmargin"))), 0.25);
}

// Runs each test above once per backend; the server runs are skipped when there is no server.
INSTANTIATE_TEST_SUITE_P(Backends, HistorySettings,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
