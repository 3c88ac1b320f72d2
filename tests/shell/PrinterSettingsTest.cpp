// Printer Configuration from the main menu, and the printer chooser.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/printing/frmSelectPrinter.h"
#include "app/printing/frmprntset.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/LabDatabase.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

// Finds a control by its object name, since the tests see the dialogs as plain widgets. A control
// that is not there is reported under the name looked for.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Presses a button from the keyboard: Space acts on the control holding the focus, so the focus is
// set first. The ASSERT leaves just this helper; the calling test runs on.
void press(QWidget* w, const char* name) {
    auto* b = child<QPushButton>(w, name);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// Replaces the content through real key events. Without selectAll the keys would be inserted into
// the text already in the box.
void type(QWidget* w, const char* name, const QString& text) {
    auto* box = child<QLineEdit>(w, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

class PrinterMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection is published before the calls below because they take no connection of
        // their own.
        core::app().sharedConnection = folder.openLocalDatabase();
        core::app().databaseType = "ACCESS";
        core::EnsureSchema();
        core::DefineGeneralSettings();
        core::DefineLabSettings();
        core::LoadSettings();
        core::app().currentUserName = "ADMIN1";
        core::app().currentUserRole = "MANAGER";
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        // The program's printer is state of the whole process, so it goes back to the default here
        // and a choice made in one test does not reach the next.
        ui::ProgramPrinter::followDefault();
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
    }
    int rows() {
        return int(core::SharedConnection().query("select * from printset").recordCount());
    }

    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompts;
};

TEST_F(PrinterMenu, ConfigurationIsSavedRemovedAndShownAgainFromTheMenu) {
    shell::MDIForm1 w;
    w.show();
    QAction* entry = w.menuAction("mnuprntconf");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(entry->text(), "Printer Configuration");

    // Two answers are queued in the order the dialog needs them: the printer picked after
    // Command1, then the message after saving.
    prompts.expectPrinter("corvreceipts").expectMessage("Printers Configured");
    // The steps are handed over before runMenu, which returns once the dialog is finished. That is
    // why the checks after it can already read the saved row.
    testsupport::whenShown("frmprntset", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Printer Settings");
        press(d, "Command1");
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), "corvreceipts");
        // The second name is typed by hand and no queue of that name is set up, so the field takes
        // free text.
        type(d, "Text2", "Reports Laser");
        press(d, "cmdSave");
    });
    w.runMenu("mnuprntconf");
    EXPECT_TRUE(ui::ProgramPrinter::followsDefault());  // the other jobs print where they did
    db::Recordset rs = core::SharedConnection().query("select printer1, printer2 from printset");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(0).toText(), "corvreceipts");
    EXPECT_EQ(rs.value(1).toText(), "Reports Laser");

    prompts.expectMessage("Settings Removed");
    testsupport::whenShown("frmprntset", [](QWidget* d) {
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), "corvreceipts");
        EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), "Reports Laser");
        press(d, "cmdRemove");
        // Removing empties the fields but leaves the dialog open, so Cancel is needed to let
        // runMenu return.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), "");
        press(d, "cmdCancel");
    });
    w.runMenu("mnuprntconf");
    EXPECT_EQ(rows(), 0);

    // With the row gone the dialog opens empty, and closing it by the window must not store an
    // empty row.
    testsupport::whenShown("frmprntset", [](QWidget* d) {
        EXPECT_EQ(child<QLineEdit>(d, "Text1")->text(), "");
        EXPECT_EQ(child<QLineEdit>(d, "Text2")->text(), "");
        d->close();
    });
    w.runMenu("mnuprntconf");
    EXPECT_EQ(rows(), 0);
}

TEST_F(PrinterMenu, ChooserListsTheQueuesAndClosingChoosesNothing) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addRawQueue("corvlabels"));
    ASSERT_TRUE(cups.addRawQueue("corvslips"));
    testsupport::whenShown("frmSelectPrinter", [](QWidget* d) {
        auto* list = child<QComboBox>(d, "cboPrinter");
        // findText gives -1 for a name not in the list, so 0 or more means the queue is offered.
        EXPECT_GE(list->findText("corvlabels"), 0);
        list->setCurrentIndex(list->findText("corvslips"));
        press(d, "Command1");
    });
    const auto chosen = printing::frmSelectPrinter::choose();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->printerName, "corvslips");

    // Closing the window gives an empty result, which the caller can tell from a chosen printer.
    testsupport::whenShown("frmSelectPrinter", [](QWidget* d) { d->close(); });
    EXPECT_FALSE(printing::frmSelectPrinter::choose());
}

// Choosing a label printer asks its resolution only where its queue reports
// none: the bars of a barcode are laid on the printer's own dots.
TEST_F(PrinterMenu, TheLabelPrinterChooserAsksTheResolutionTheQueueDoesNotReport) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addPageQueue("corvthermal300", 300));
    ASSERT_TRUE(cups.addPageQueue("corvthermal"));
    // The print connection is renewed once both queues exist, so the chooser works on one opened
    // after they were added.
    rawprint::reconnect();
    testsupport::whenShown("frmSelectPrinter", [](QWidget* d) {
        auto* box = child<QComboBox>(d, "cboResolution");
        EXPECT_EQ(child<QComboBox>(d, "cboPrinter")->currentText(), "corvthermal300");
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->currentText(), "300 dpi, as the printer reports");
        press(d, "Command1");
    });
    // The wanted name differs from the queue's in case and a trailing blank and still selects it.
    // The proposed 203 gives way to the 300 the queue reports.
    auto chosen = printing::frmSelectPrinter::chooseLabelPrinter("CORVTHERMAL300 ", 203);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->printerName, "corvthermal300");
    // A dpi of 0 means that no resolution was asked; the 300 stays the queue's own matter and is
    // not copied into the choice.
    EXPECT_EQ(chosen->dpi, 0);

    // This queue was added without a resolution, so the box is open for a choice. The proposed 300
    // is preselected although 203 stands first in the list.
    testsupport::whenShown("frmSelectPrinter", [](QWidget* d) {
        auto* box = child<QComboBox>(d, "cboResolution");
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(box->currentText(), "300 dpi");  // the one proposed
        QStringList offered;
        for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
        EXPECT_EQ(offered, QStringList({"203 dpi", "300 dpi", "600 dpi"}));
        box->setCurrentIndex(box->findText("600 dpi"));
        press(d, "Command1");
    });
    // The proposal is just a starting point: 300 goes in, the user picks 600, and 600 comes back.
    chosen = printing::frmSelectPrinter::chooseLabelPrinter("corvthermal", 300);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->printerName, "corvthermal");
    EXPECT_EQ(chosen->dpi, 600);
}

// The same save on both databases.
class PrinterSettings : public testsupport::LabDatabaseTest {};

// Runs once for each backend listed at the end. It calls load and saveSettings directly, without
// showing the dialog, so no steps have to be queued.
TEST_P(PrinterSettings, SaveReplacesTheRowAndAFailedSaveKeepsTheOldOne) {
    printing::frmprntset d;
    d.load();  // makes the table on a database without it
    child<QLineEdit>(&d, "Text1")->setText("Receipt One");
    child<QLineEdit>(&d, "Text2")->setText("Report One");
    prompts.expectMessage("Printers Configured");
    ASSERT_TRUE(d.saveSettings());
    EXPECT_EQ(lab.text("select printer1 from printset"), "Receipt One");
    EXPECT_EQ(lab.text("select printer2 from printset"), "Report One");

    // From here an insert into printset fails. If the old row had been taken out for good before
    // the new one was written, the count below would be 0; 1 row with the first name shows the
    // replacement is undone as a whole.
    lab.failOn("printset", "insert");
    child<QLineEdit>(&d, "Text1")->setText("Receipt Two");
    prompts.expectMessage("The printers were not configured. The details are in the error log " +
                          core::ErrorLogPath() + ".");
    EXPECT_FALSE(d.saveSettings());
    EXPECT_EQ(lab.rows("printset"), 1);
    EXPECT_EQ(lab.text("select printer1 from printset"), "Receipt One");
}

// Gives the suite its two databases; labBackendName supplies the readable part of the test names.
INSTANTIATE_TEST_SUITE_P(Backends, PrinterSettings,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
