/*
 * Covers rich text from the underline rewriting and the editor's width up to the fields of a
 * master screen, and also date picker hooks and the initialising window. Text double-clicked in a
 * record's box goes through an editor, either the built-in dialog or a function set in
 * masterServices(), and comes back to be stored on OK. That services object and the report
 * settings cache are shared between tests, so the plain tests reset what they set. Modal dialogs
 * block their caller, so the code that operates them is queued before the call that opens them.
 */
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>

#include "MasterFixture.h"
#include "app/core/ReportValues.h"
#include "app/masters/MasterDefinition.h"
#include "app/masters/MasterDefinitions.h"
#include "app/masters/RichTextEditing.h"
#include "app/masters/tmpnew.h"
#include "controls/datepicker/zvDate.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Twips.h"
#include "support/Unrtf.h"
#include "support/WhenShown.h"

namespace {

using masters::dbformgrid;
using masters::HookArgs;
using masters::HookRegistry;
using testsupport::MasterTest;

using testsupport::UnrtfText;

TEST(RichTextUnderline, EachUnderlinedRunBecomesAGroup) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // The blank that ends "\ulnone" stays a delimiter, not a character behind "}".
        {R"({\rtf1 a \ul b\ulnone  c})", R"({\rtf1 a {\ul b\ulnone} c})"},
        {R"({\rtf1 \UL b\ULNONE })", R"({\rtf1 {\UL b\ULNONE}})"},
        {R"({\rtf1 \ul b})", R"({\rtf1 \ul b})"},  // no underline ends: unchanged
        {R"({\rtf1 \uldb d\ul e\ulnone \\ul})", R"({\rtf1 \uldb d{\ul e\ulnone}\\ul})"},
    };
    for (const Case& c : cases) EXPECT_EQ(masters::FixRtfUnderline(c.in), c.out) << c.in;
}

// EditRichText hands back exactly what the editor returned, while OpenRichTextEditor groups the
// underlined runs first. The flag starts false, so true can only come from the call.
TEST(RichTextUnderline, TheEditorsOwnTextComesBackUnrewrittenWhenAsked) {
    const QString underlined = R"({\rtf1 a \ul b\ulnone  c})";
    masters::masterServices().openRichTextEditor = [&](const QString&, const QString&) {
        return underlined;
    };
    bool edited = false;
    EXPECT_EQ(masters::EditRichText("{\\rtf1 x}", "Rich Text Box", {}, nullptr, &edited),
              underlined);
    EXPECT_TRUE(edited);
    EXPECT_EQ(masters::OpenRichTextEditor("{\\rtf1 x}", "Rich Text Box"),
              masters::FixRtfUnderline(underlined));
    // Clearing the function brings back the built-in dialog, which the width test below waits for
    // by name.
    masters::masterServices().openRichTextEditor = nullptr;
}

// The width is the page less both margins at 1440 twips to the inch, less 250, and is kept between
// 2000 and 10200. A page of 8 with margins 1 and 0.2 gives 11520 - 1440 - 288 - 250 = 9542. A page
// of 9 without margins would give 12710 and is cut to 10200; a page of 2 with margins of 1 comes
// to -250 and is raised to 2000.
TEST(RichTextEditorWidth, TheBoxIsAsWideAsTheReportPrintsAndOddSettingsLeaveItUsable) {
    auto setReport = [](const QString& page, const QString& left, const QString& right) {
        // Held by reference, so the assignment below replaces the shared cache itself. A new
        // collection for each case keeps values of the previous one from lingering.
        auto& cache = core::ReportSettingsCache();
        cache = std::make_shared<base::Collection>();
        const std::pair<const char*, QString> values[] = {
            {"LBPGWD", page}, {"LBLFTMRGN", left}, {"LBRTMRGN", right}};
        for (const auto& [code, value] : values) {
            auto v = std::make_shared<core::clsrepoValue>();
            v->code = code;
            v->codevalue = value;
            cache->add(base::Value(v), code);
        }
    };
    struct Case {
        const char *page, *left, *right;
        double twips;
    };
    const Case cases[] = {
        {"8", "1", "0.2", 11520 - 1440 - 288 - 250},  // the factory page
        {"4", "0.5", "0.5", 5760 - 720 - 720 - 250},
        {"9", "0", "0", 10200},  // no wider than the window holds
        {"2", "1", "1", 2000},   // margins that fill the page
        {"1", "1", "1", 2000},   // wider than the page
        {"abc", "", "", 2000},   // not numbers
    };
    for (const Case& c : cases) {
        setReport(c.page, c.left, c.right);
        EXPECT_DOUBLE_EQ(masters::RichTextBoxWidth(), c.twips) << c.page << " " << c.left;
    }
    core::ReportSettingsCache().reset();
    EXPECT_DOUBLE_EQ(masters::RichTextBoxWidth(), 2000) << "settings not loaded";

    // The editor's box takes that width, and the narrowest still takes typing.
    for (const Case& c : {cases[0], cases[4]}) {
        // Of the two cases, index 0 is the 9542 twip box and index 4 the narrowest at 2000.
        setReport(c.page, c.left, c.right);
        bool acted = false;
        // Has to be set up before EditRichText, which does not return until the dialog is closed;
        // the OK click in here is what ends it.
        testsupport::whenShown("frmRichtxt", [&](QWidget* d) {
            acted = true;
            auto* box = d->findChild<rtf::RichTextBox*>("RichTextBox1");
            ASSERT_TRUE(box);
            EXPECT_EQ(box->width(), ui::twipsToPixels(c.twips));
            box->setFocus();
            QTest::keyClicks(box, "Typed words");
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        const QString edited = masters::EditRichText("", "Rich Text Box", {});
        EXPECT_TRUE(acted);
        EXPECT_TRUE(edited.contains("Typed words")) << edited.toStdString();
        // An empty result from UnrtfText skips the comparison, so the check on the RTF itself
        // above must stand on its own.
        if (const QString plain = UnrtfText(edited); !plain.isEmpty()) {
            EXPECT_EQ(plain, "Typed words");
        }
    }
    core::ReportSettingsCache().reset();
}

class FieldEditorsTest : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        conn->execute("create table notes (code varchar(10), body memo, seen datetime)");
        conn->execute("insert into notes (code, body) values ('N1', 'plain words')");
    }
    // The screen shows code, body and seen in that order, but its boxes are numbered from 1 within
    // their kind: body is richTextBox(1) and seen is datePicker(1). It deletes itself on close.
    dbformgrid* open() {
        auto* s = new dbformgrid;
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->tabname = "notes";
        s->deforder = "code";
        masters::AddListColumn(s->rsFields, "*");
        masters::FldProps code;
        code.FLDNAME = "code";
        code.Key = true;
        masters::AddFieldDef(s->fldcoll, code);
        masters::FldProps body;
        body.FLDNAME = "body";
        body.isRTF = true;
        masters::AddFieldDef(s->fldcoll, body);
        masters::FldProps seen;
        seen.FLDNAME = "seen";
        seen.cwhen = "datewhen";
        seen.cvalid = "dateleft";
        masters::AddFieldDef(s->fldcoll, seen);
        EXPECT_TRUE(s->build());
        s->show();
        s->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        return s;
    }
    static void doubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    testsupport::ScriptedPrompter prompts;
};

TEST_F(FieldEditorsTest, RichTextFieldShowsStoresAndOpensItsEditor) {
    dbformgrid* s = open();
    rtf::RichTextBox* box = s->richTextBox(1);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->Text().startsWith("plain words")) << "a plain stored text shows as it is";
    // Edit and OK without a change must not turn the stored plain text into RTF.
    click(s, "Edit");
    click(s, "OK");
    EXPECT_EQ(value("select body from notes where code = 'N1'"), "plain words")
        << "a box left alone keeps what was stored";

    click(s, "Edit");
    // The timer fires inside the dialog's own event loop, so it is started before the double click
    // that blocks there.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Rich Text Box");
        auto* editor = d->findChild<rtf::RichTextBox*>("RichTextBox1");
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->Text().startsWith("plain words"));
        editor->setSelStart(0);
        editor->setSelUnderline(true);
        editor->setSelText("Marked");
        // Underline is switched off before the blank goes in, so the run has an end. A run without
        // one is left ungrouped, and the check for a group in the stored text would fail.
        editor->setSelUnderline(false);
        editor->setSelText(" ");
        d->accept();
    });
    doubleClick(box->viewport());
    EXPECT_TRUE(box->Text().startsWith("Marked plain words"));
    click(s, "OK");
    const QString stored = value("select body from notes where code = 'N1'");
    EXPECT_TRUE(stored.startsWith("{\\rtf")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("{\\ul")) << "underlined runs are stored as groups";
    if (const QString plain = UnrtfText(stored); !plain.isEmpty()) {
        EXPECT_EQ(plain, "Marked plain words");
    }

    // The application's editor, when the start-up hands one over, is the one used.
    QStringList seen;
    masters::masterServices().openRichTextEditor = [&](const QString& rtfText,
                                                       const QString& caption) {
        seen << caption;
        EXPECT_TRUE(rtfText.startsWith("{\\rtf"));
        return QString("{\\rtf1\\ansi Replaced}");
    };
    // OK has ended the entry, so this double click must not reach the editor; the same one after
    // Edit must reach it once.
    doubleClick(box->viewport());
    EXPECT_TRUE(seen.isEmpty()) << "a box that is not being edited opens nothing";
    click(s, "Edit");
    doubleClick(box->viewport());
    EXPECT_EQ(seen, QStringList{"Rich Text Box"});
    click(s, "OK");
    EXPECT_EQ(value("select body from notes where code = 'N1'").contains("Replaced"), true);
    s->close();
}

// Enter and leave refer to the date picker as a whole. Focus passing through boxes 1, 2 and 3
// gives one datewhen, and dateleft comes only when the rich text box takes the focus.
TEST_F(FieldEditorsTest, DatePickerRunsItsEnterAndLeaveHooksOnceEach) {
    QStringList calls;
    for (const char* name : {"datewhen", "dateleft"})
        HookRegistry::globalfn().add(name, [&calls, name](HookArgs& a) {
            EXPECT_TRUE(qobject_cast<zvDate*>(a.control.data()));
            calls << name;
            return true;
        });
    dbformgrid* s = open();
    click(s, "Edit");
    zvDate* d = s->datePicker(1);
    ASSERT_TRUE(d);
    d->box(1)->setFocus();
    d->box(2)->setFocus();
    d->box(3)->setFocus();
    EXPECT_EQ(calls, QStringList{"datewhen"}) << "moving between its boxes is no leaving";
    s->richTextBox(1)->setFocus();
    EXPECT_EQ(calls, (QStringList{"datewhen", "dateleft"}));
    testsupport::closeDroppingEntry(s);
}

// The patient screen opened for one new entry owns a tmpnew window that is already hidden when the
// call returns, so the test looks for the child object and not for something on screen. The panel
// screen, opened the ordinary way, must not create one.
TEST_F(FieldEditorsTest, OneNewEntryScreenShowsTheInitialisingWindowOnce) {
    // Declared first so that it outlives the screen it is passed to.
    QLineEdit caller;
    dbformgrid* s = masters::ShowPatientMaster(true, &caller);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->tmpnewvar);
    auto* w = s->findChild<masters::tmpnew*>("tmpnew");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible()) << "shown and hidden again at once";
    EXPECT_EQ(w->windowTitle(), "Initializing");
    EXPECT_EQ(w->findChild<QLabel*>()->text(), "Initializing....");
    testsupport::closeDroppingEntry(s);
    dbformgrid* p = masters::ShowPanelMaster();
    EXPECT_FALSE(p->tmpnewvar);
    EXPECT_EQ(p->findChild<masters::tmpnew*>(), nullptr);
    p->close();
}

}  // namespace
