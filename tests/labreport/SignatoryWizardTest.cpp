/*
 * Works the signatory wizard through its windows with clicks and typed keys, then reads the dept
 * table back to see what was stored. The editor opens and closes inside the click on the wizard's
 * change button, so its answer and the expected message must be set up before that click.
 * EditorOpenings answers the application's editor from a timer, while whenShown answers a window
 * by name. The main suite runs on a local file and on MariaDB; the tests of the plain editor and
 * of the ways into the wizard run on the local file only.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "SignatureFixture.h"
#include "app/labreport/ReportSettingsServices.h"
#include "app/labreport/frmSignatoryWiz.h"
#include "app/labreport/frmWizard.h"
#include "app/labreport/frmprev.h"
#include "app/masters/MasterServices.h"
#include "app/shell/Form1.h"
#include "app/shell/RichTextMenus.h"
#include "app/shell/ShellWindows.h"
#include "platform/report/ReportEngine.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/Grid.h"
#include "support/RichTextEditorAnswers.h"
#include "support/WhenShown.h"

using namespace labreport;
using labreporttest::SignatureDatabase;
using testsupport::ScriptedPrompter;
using testsupport::whenShown;

namespace {

// Holds an underlined run in a nested group and a placeholder, the two things that a careless save
// of the rich text would damage.
const QString kUnderlined =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Dr. A. Rao, {\ul Pathologist}\par [XUSER]})";

// The program's rich-text editor as a user meets it: each opening counted, its title
// and the details it offers kept, and answered by `answer` (the editor's window).
struct EditorOpenings {
    // Left empty, each opening is cancelled. Once set, it answers every later opening until it is
    // replaced.
    std::function<void(QWidget*)> answer;
    QString title;
    QStringList offered;
    int opened = 0;
    QTimer watch;
    EditorOpenings() {
        shell::RegisterRichTextMenuActions();
        // The click that opens the editor does not return until the editor closes, so the answer
        // has to come from a timer, which keeps firing while the window is open. A window that is
        // not yet visible or cannot take keys is passed over and tried again at the next tick, 5
        // ms later.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != "frmRichtxt" || !w->isVisible() ||
                    !testsupport::takesKeys(w) || w->property("answered").toBool())
                    continue;
                // Marked before the answer runs, because typing and clicking process events and
                // the timer can fire again meanwhile. Without the mark one opening would be
                // counted and answered twice.
                w->setProperty("answered", true);
                ++opened;
                // Title and offered details are read before the answer, since the answer closes
                // the window.
                title = w->windowTitle();
                offered.clear();
                if (auto* grid = w->findChild<ui::Grid*>("fg1"))
                    for (int r = 0; r < grid->rows(); ++r)
                        if (!grid->textMatrix(r, 1).isEmpty()) offered << grid->textMatrix(r, 1);
                if (answer)
                    answer(w);
                else
                    testsupport::leaveEditor(w, QDialogButtonBox::Cancel);
            }
        });
        watch.start(5);
    }
    // masterServices() is shared by the whole program, so it is emptied here to keep the editor
    // handed over by the constructor from reaching the tests that follow.
    ~EditorOpenings() { masters::masterServices() = {}; }
    // Typed at the end of the text, then OK.
    void typeAtEnd(const QString& typed) {
        // The text is captured by value, because the answer runs long after typeAtEnd has
        // returned.
        answer = [typed](QWidget* w) {
            auto* box = testsupport::editorBox(w);
            box->setFocus();
            box->moveCursor(QTextCursor::End);
            QTest::keyClicks(box, typed);
            testsupport::leaveEditor(w, QDialogButtonBox::Ok);
        };
    }
    void press(QDialogButtonBox::StandardButton which) {
        answer = [which](QWidget* w) { testsupport::leaveEditor(w, which); };
    }
};

// Builds the expected RTF by making the same edit in a RichTextBox, so stored text can be compared
// character by character without writing out the control's own RTF in the test.
QString typedAtEnd(const QString& rtfText, const QString& typed) {
    rtf::RichTextBox box;
    box.setTextRTF(rtfText);
    box.moveCursor(QTextCursor::End);
    box.insertPlainText(typed);
    return box.TextRTF();
}

class SignatoryWizard : public testing::TestWithParam<testsupport::LabBackend> {
protected:
    void SetUp() override {
        // Skipping in SetUp leaves out the test body, but TearDown still runs, so lab.close() is
        // also reached when open() has failed.
        if (!lab.open(GetParam())) GTEST_SKIP() << "no MariaDB server";
        db = std::make_unique<SignatureDatabase>(lab);
    }
    void TearDown() override { lab.close(); }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        auto* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    QString signatory(const QString& code) {
        return db->value("select signatory from dept where code = ?", {code});
    }
    testsupport::LabDatabase lab;
    // Built on lab and declared after it, so it is destroyed first.
    std::unique_ptr<SignatureDatabase> db;
};

// The first department's name contains "(Main)", which is also the second one's code. A code cut
// from the first brackets of "Lab (Main) (L1)" would change the wrong department, hence the check
// that Main still reads Micro after L1 is saved.
TEST_P(SignatoryWizard, ChangesTheDepartmentChosenWhateverItsNameHolds) {
    db->dept("L1", "Lab (Main)", "{\\rtf1 Lab one}");
    db->dept("Main", "Microbiology", "{\\rtf1 Micro}");
    EditorOpenings editor;
    editor.typeAtEnd(" Dr. B");
    ScriptedPrompter prompts;
    frmSignatoryWiz w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Signatory Wizard");
    EXPECT_EQ(child<QLabel>(&w, "lblHead")->text(), "Signatory Wizard Setting.....");
    auto* list = child<QComboBox>(&w, "cmbList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "Lab (Main) (L1)");
    EXPECT_EQ(child<QLabel>(&w, "lblCode")->text(), "L1");
    EXPECT_EQ(child<QLabel>(&w, "lblDepartent")->text(), "Lab (Main)");
    EXPECT_EQ(child<rtf::RichTextBox>(&w, "txtRichSignatory")->Text().trimmed(), "Lab one");

    prompts.expectMessage("Signatory Changed Successfully");
    QTest::mouseClick(child<QPushButton>(&w, "Command5"), Qt::LeftButton);
    EXPECT_EQ(editor.title, "Rich Text Box");
    EXPECT_EQ(editor.offered, (QStringList{"[XUSER] For User", "[XRUNDATE] For Run Date"}));
    EXPECT_EQ(rtf::toPlainText(signatory("L1")).trimmed(), "Lab one Dr. B");
    // Saving clears isuploaded, which marks the changed department as not yet uploaded; a visit
    // that changes nothing leaves it at 1.
    EXPECT_EQ(db->value("select isuploaded from dept where code = 'L1'").toDouble(), 0);
    EXPECT_EQ(rtf::toPlainText(signatory("Main")).trimmed(), "Micro") << "the other stays";

    // The other department, chosen from the list.
    list->setCurrentIndex(1);
    EXPECT_EQ(child<QLabel>(&w, "lblCode")->text(), "Main");
    prompts.expectMessage("Signatory Changed Successfully");
    QTest::mouseClick(child<QPushButton>(&w, "Command5"), Qt::LeftButton);
    EXPECT_EQ(rtf::toPlainText(signatory("Main")).trimmed(), "Micro Dr. B");
    EXPECT_EQ(rtf::toPlainText(signatory("L1")).trimmed(), "Lab one Dr. B");
}

TEST_P(SignatoryWizard, SavesOnlyWhatTheUserChanged) {
    db->dept("HAE", "Haematology", kUnderlined);
    EditorOpenings editor;
    ScriptedPrompter prompts;
    frmSignatoryWiz w;
    w.show();
    auto* change = child<QPushButton>(&w, "Command5");
    // Left with its exit button, and confirmed unchanged: nothing saved, no message,
    // an underlined text included.
    for (auto which : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok}) {
        editor.press(which);
        QTest::mouseClick(change, Qt::LeftButton);
        EXPECT_EQ(signatory("HAE"), kUnderlined);
    }
    // Proves that the editor did open both times; otherwise the checks for an unchanged signatory
    // would pass without testing anything.
    EXPECT_EQ(editor.opened, 2);
    EXPECT_EQ(db->value("select isuploaded from dept where code = 'HAE'").toDouble(), 1);

    // Changed: the editor's own RTF is stored as it wrote it, and reads back with
    // its underline and balanced braces.
    editor.typeAtEnd(" MD");
    prompts.expectMessage("Signatory Changed Successfully");
    QTest::mouseClick(change, Qt::LeftButton);
    const QString stored = signatory("HAE");
    EXPECT_EQ(stored, typedAtEnd(kUnderlined, " MD")) << "no rewrite of the underlined runs";
    EXPECT_EQ(stored.count('{'), stored.count('}'));
    QProcess unrtf;
    const QString file = lab.folder.file("sign.rtf");
    rtf::RichTextBox box;
    box.setTextRTF(stored);
    ASSERT_TRUE(box.SaveFile(file));
    // An outside reader checks that the text is sound RTF, not merely text that the program's own
    // control accepts. If unrtf cannot be started, waitForFinished returns false and the test
    // stops at the next line.
    unrtf.start("unrtf", {"--text", file});
    ASSERT_TRUE(unrtf.waitForFinished(10000));
    const QString text = QString::fromUtf8(unrtf.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Dr. A. Rao, Pathologist")) << text.toStdString();
    EXPECT_TRUE(text.contains("[XUSER] MD")) << text.toStdString();

    // Emptied: stored empty.
    editor.answer = [](QWidget* w) {
        auto* box = testsupport::editorBox(w);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        testsupport::leaveEditor(w, QDialogButtonBox::Ok);
    };
    prompts.expectMessage("Signatory Changed Successfully");
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_EQ(signatory("HAE"), "");
}

TEST_P(SignatoryWizard, WithoutDepartmentsSaysSoAndChangesNothing) {
    EditorOpenings editor;
    ScriptedPrompter prompts;
    // Expected before the window is made, because the message already comes when the wizard opens
    // without departments. The click on the change button brings it a second time.
    prompts.expectMessage(" select Department ");
    frmSignatoryWiz w;
    w.show();
    EXPECT_EQ(child<QComboBox>(&w, "cmbList")->count(), 0);
    prompts.expectMessage(" select Department ");
    QTest::mouseClick(child<QPushButton>(&w, "Command5"), Qt::LeftButton);
    EXPECT_EQ(editor.opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, SignatoryWizard,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

// A suite of its own lets the tests below reuse the fixture while being instantiated for the local
// file alone.
class SignatoryWizardLocal : public SignatoryWizard {};

// The program's own editor (no application editor handed over): left with
// Cancel nothing is stored; confirmed with a typed placeholder it is.
TEST_P(SignatoryWizardLocal, ThePlainEditorOffersThePlaceholders) {
    db->dept("HAE", "Haematology", kUnderlined);
    masters::masterServices() = {};
    ScriptedPrompter prompts;
    frmSignatoryWiz w;
    w.show();
    auto* change = child<QPushButton>(&w, "Command5");
    // Armed before each click, since the click returns only when the editor has been closed.
    whenShown("frmRichtxt", [](QWidget* editor) {
        editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_EQ(signatory("HAE"), kUnderlined);

    whenShown("frmRichtxt", [](QWidget* editor) {
        auto* list = editor->findChild<QListWidget*>("lstDetails");
        ASSERT_EQ(list->count(), 2);
        // Row 1 is the second entry, the run date. The entry is copied whole, so the stored text
        // holds its description as well as the placeholder.
        list->setCurrentRow(1);
        auto* text = editor->findChild<rtf::RichTextBox*>("RichTextBox1");
        text->moveCursor(QTextCursor::End);
        QTest::mouseClick(editor->findChild<QPushButton*>("Cmdcopydetail"), Qt::LeftButton);
        editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    prompts.expectMessage("Signatory Changed Successfully");
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_TRUE(rtf::toPlainText(signatory("HAE")).contains("[XRUNDATE] For Run Date"));
}

INSTANTIATE_TEST_SUITE_P(Databases, SignatoryWizardLocal,
                         testing::Values(testsupport::LabBackend::LocalFile),
                         testsupport::labBackendName);

// The welcome screen's "Wizard" (a manager's button) opens the start page, which opens the
// signatory wizard beside it.
TEST_P(SignatoryWizardLocal, TheWelcomeWizardLeadsToTheSignatoryWizard) {
    db->dept("HAE", "Haematology");
    shell::RegisterShellWindows();
    ScriptedPrompter prompts;
    // Screens are looked up by name, and a name that was not registered gives an empty function,
    // which the assertion catches before it is called.
    const auto open = shell::Form1::screens().value("frmWizard");
    ASSERT_TRUE(open);
    open(nullptr);
    frmWizard* page = nullptr;
    // The opener gives back no window, so the page is searched for among the visible top-level
    // windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmWizard*>(top); p && p->isVisible()) page = p;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->windowTitle(), "Settings Wizard");
    EXPECT_EQ(child<QLabel>(page, "lblHead")->text(), "Change Settings....");
    QTest::mouseClick(child<QPushButton>(page, "command10"), Qt::LeftButton);
    auto* wizard = page->findChild<frmSignatoryWiz*>();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->isVisible());
    // From the start page the wizard stands beside it and leaves it usable, whereas the report
    // settings window opens the same wizard as modal.
    EXPECT_FALSE(wizard->isModal());
    EXPECT_EQ(wizard->shownCode(), "HAE");
    page->close();
}

// The report settings window's Signatory tab and "Preview" reach the wizard and
// the preview as the start-up hands them over.
TEST_P(SignatoryWizardLocal, TheReportSettingsWindowReachesTheWizardAndThePreview) {
    db->dept("HAE", "Haematology");
    shell::RegisterShellWindows();
    ScriptedPrompter prompts;
    const ReportSettingsServices& services = reportSettingsServices();
    ASSERT_TRUE(services.openSignatoryWizard && services.openPagePreview);
    bool shownModal = false;
    // The answer writes to the local shownModal by reference. That works because
    // openSignatoryWizard returns only after Command4 has closed the wizard, while the variable
    // still exists.
    whenShown("frmSignatoryWiz", [&](QWidget* w) {
        shownModal = w->isModal();
        QTest::mouseClick(w->findChild<QPushButton*>("Command4"), Qt::LeftButton);
    });
    services.openSignatoryWizard(nullptr);
    EXPECT_TRUE(shownModal);

    PageLayoutValues values;
    values.pagewd = 8.5;
    values.pageht = 11;
    values.topm = 1;
    values.hdht = 1.5;
    services.openPagePreview(values, nullptr);
    frmprev* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmprev*>(top); p && p->isVisible()) preview = p;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->topm, 1);
    ASSERT_TRUE(preview->page());
    // Margins are entered in inches and the page holds twips, 1440 to the inch, so a top margin of
    // 1 gives 1440. The header height of 1.5 is not added to it.
    EXPECT_EQ(preview->page()->topMargin(), 1440);
    preview->close();
}

}  // namespace
