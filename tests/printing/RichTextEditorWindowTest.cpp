// The rich-text editor window: its opening, loading, layout, keys and its two
// ways out, driven offscreen as a user drives it.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "RichTextEditorSupport.h"
#include "app/core/AppState.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Twips.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

using editortest::OpenEditor;
using testsupport::ScriptedPrompter;

// Converts each of the four numbers on its own, so an expected width is the rounded width itself
// and not the gap between two rounded edges.
QRect twips(int l, int t, int w, int h) {
    return QRect(ui::twipsToPixels(l), ui::twipsToPixels(t), ui::twipsToPixels(w),
                 ui::twipsToPixels(h));
}

// Registers the editor anew for each test, so that a test can drive it through OpenEditor or
// through masters::OpenRichTextEditor, which returns only once the window is left. Product code,
// report settings and services are shared by the whole program, so TearDown restores the first and
// empties the others.
class RichTextEditorWindow : public testing::Test {
protected:
    void SetUp() override {
        savedProduct_ = core::app().productCode;
        core::app().productCode = QStringLiteral(" corvantis ");
        printing::RegisterRichTextEditor();
    }
    void TearDown() override {
        core::app().productCode = savedProduct_;
        // Settings put in by setReportValues would otherwise still be there for the next test's
        // window.
        core::ReportSettingsCache().reset();
        masters::masterServices().richTextEditor = nullptr;
        masters::masterServices().openRichTextEditor = nullptr;
        masters::masterServices().openRichTextEditorWithDetails = nullptr;
    }
    QString savedProduct_;
};

// The settings and the RTF name different fonts and sizes, so the last checks can tell which of
// the two sources reached the lists and which reached the text.
TEST_F(RichTextEditorWindow, LoadsWithTheControlsWhereTheDesignPutsThem) {
    editortest::setReportValues({{"lbfntdt", "times new roman"}, {"lbszedt", "12"}});
    const QString text =
        QStringLiteral(R"({\rtf1\ansi{\fonttbl{\f0 Courier New;}}\f0\fs28 Hb\par})");
    masters::RichTextEditorArgs args;
    args.text = text;
    OpenEditor e(args);
    printing::frmRichtxt& w = *e.window;
    EXPECT_EQ(w.size(), QSize(ui::twipsToPixels(12255), ui::twipsToPixels(8595)));
    EXPECT_EQ(e.child<QFrame>("Frame1")->geometry(), twips(120, 600, 4215, 660));
    EXPECT_EQ(e.child<QComboBox>("fontcombo")->geometry(), twips(120, 165, 3135, 360));
    EXPECT_EQ(e.child<QComboBox>("sizecombo")->geometry(), twips(3360, 165, 735, 360));
    EXPECT_EQ(e.child<QPushButton>("cmdspecial")->geometry(), twips(4440, 840, 1455, 495));
    EXPECT_EQ(e.child<QPushButton>("cmdok")->geometry(), twips(6000, 840, 1335, 495));
    EXPECT_EQ(e.child<QPushButton>("cmdcancel")->geometry(), twips(7440, 840, 1215, 495));
    EXPECT_EQ(e.child<QFrame>("Frame2")->geometry(), twips(9000, 0, 2895, 1500));
    EXPECT_EQ(e.child<QPushButton>("cmdspecial")->text(), QStringLiteral("Special Character(F9)"));
    EXPECT_EQ(e.child<QPushButton>("cmdok")->text(), QStringLiteral("&OK(F8)"));
    EXPECT_EQ(e.child<QPushButton>("cmdcancel")->text(), QStringLiteral("E&xit(ESC)"));
    EXPECT_EQ(e.child<QPushButton>("cmdfind")->text(), QStringLiteral("Fin&d Next"));
    EXPECT_EQ(e.child<QPushButton>("cmdreplace")->text(), QStringLiteral("Re&place"));
    EXPECT_FALSE(e.child<QPushButton>("cmdreplace")->isEnabled());
    EXPECT_EQ(e.child<QCheckBox>("Check2")->text(), QStringLiteral("Find whole word only"));
    EXPECT_EQ(e.child<QCheckBox>("Check1")->text(), QStringLiteral("Match Case"));
    // A child of a hidden window is never visible either; OpenEditor has already shown the window,
    // so false here comes from the frames themselves.
    for (const char* hidden : {"Frame4", "Frame8", "Frame6", "frmadvance", "RichTextBox1"})
        EXPECT_FALSE(e.child<QWidget>(hidden)->isVisible()) << hidden;
    EXPECT_EQ(e.child<zvTextBox>("zvspaces")->text(), QStringLiteral("5"));
    auto* fonts = e.child<QComboBox>("fontcombo");
    QStringList listed;
    for (int i = 0; i < fonts->count(); ++i) listed << fonts->itemText(i);
    // Compares order as well as content: the list has to follow QFontDatabase without sorting,
    // additions or omissions.
    EXPECT_EQ(listed, QFontDatabase::families());
    auto* sizes = e.child<QComboBox>("sizecombo");
    ASSERT_EQ(sizes->count(), 33);
    EXPECT_EQ(sizes->itemText(0), QStringLiteral("8"));
    EXPECT_EQ(sizes->itemText(32), QStringLiteral("72"));
    // Index and shown text are checked apart, because an editable combo box can show text that is
    // not the entry at its current index.
    EXPECT_EQ(sizes->currentIndex(), 1);
    // The lists show the report's font; the text keeps its own.
    EXPECT_EQ(fonts->currentText(), QStringLiteral("TIMES NEW ROMAN"));
    EXPECT_EQ(sizes->currentText(), QStringLiteral("12"));
    EXPECT_EQ(e.box()->SelFontName(), QStringLiteral("Courier New"));
    // \fs counts half-points, so \fs28 in the text above is 14 points.
    EXPECT_DOUBLE_EQ(e.box()->SelFontSize(), 14);
    EXPECT_TRUE(e.box()->hasFocus());
    EXPECT_EQ(e.box()->x(), ui::twipsToPixels(120));
    EXPECT_EQ(e.box()->y(), ui::twipsToPixels(1560));
}

// The expected widths fit (page - left - right) * 1440 - 250 twips, held between 2000 and 10200.
// Page 8 with margins of 0.5 gives 7 * 1440 - 250 = 9830; page 9 would give 11270 and stops at
// 10200; page 2 would give 1190 and is raised to 2000. Empty settings also end at 2000.
TEST_F(RichTextEditorWindow, TheBoxIsAsWideAsTheReportPrints) {
    struct Case {
        const char* page;
        const char* left;
        const char* right;
        int width;
    };
    // 1.5625 lands exactly on the lower bound (2250 - 250 = 2000), and 2.2638888889 is 3260 twips,
    // which leaves 3010.
    const Case cases[] = {{"8", "0.5", "0.5", 9830},        {"9", "0.5", "0.5", 10200},
                          {"2", "0.5", "0.5", 2000},        {"1.5625", "0", "0", 2000},
                          {"2.2638888889", "0", "0", 3010}, {"", "", "", 2000}};
    for (const Case& c : cases) {
        editortest::setReportValues(
            {{"lbpgwd", c.page}, {"lblftmrgn", c.left}, {"lbrtmrgn", c.right}});
        // Stays -1 if the callback never runs, and so fails the comparison instead of passing
        // unnoticed.
        int shownWidth = -1;
        // Has to be set up before OpenRichTextEditor, which does not return until the window is
        // left. The callback therefore measures first and then presses Exit itself.
        testsupport::whenShown("frmRichtxt", [&](QWidget* w) {
            auto* box = w->findChild<rtf::RichTextBox*>("rtb1");
            shownWidth = box->width();
            QTest::mouseClick(w->findChild<QPushButton*>("cmdcancel"), Qt::LeftButton);
        });
        masters::RichTextEditorArgs args;
        args.caption = QStringLiteral("Header");
        masters::OpenRichTextEditor(args);
        EXPECT_EQ(shownWidth, ui::twipsToPixels(c.width)) << c.page;
    }
}

// The layout is stacked from the bottom up: Frame8 hangs from the window's foot, Frame4 from
// Frame8, and the box fills what remains above Frame4. The detail text and the test code are there
// because both frames must be visible for this.
TEST_F(RichTextEditorWindow, AWindowPastItsDesignSizeTakesTheFramesToItsFoot) {
    masters::RichTextEditorArgs args;
    args.dettab = true;
    args.det[0] = QStringLiteral("[XUSER] For User");
    args.TESTCODE = QStringLiteral("HB");
    args.viewno = 1;
    OpenEditor e(args);
    auto* details = e.child<QWidget>("Frame4");
    auto* update = e.child<QWidget>("Frame8");
    ASSERT_TRUE(details->isVisible());
    ASSERT_TRUE(update->isVisible());
    e.window->resize(ui::twipsToPixels(14000), ui::twipsToPixels(10500));
    // Lets pending events run, so that the resize has reached the layout before positions are
    // read.
    QTest::qWait(0);
    const int height = e.window->frameGeometry().height();
    // Twips are rounded to pixels separately for each distance, hence the tolerance of one pixel.
    EXPECT_NEAR(update->y(), height - update->height() - ui::twipsToPixels(400), 1);
    EXPECT_NEAR(details->y(), update->y() - details->height() - ui::twipsToPixels(200), 1);
    EXPECT_NEAR(e.box()->height(), details->y() - e.box()->y() - ui::twipsToPixels(200), 1);
    // Smaller again: the frames stay, the box follows; too small still leaves a line.
    const int detailsTop = details->y();
    // Both sides are now below the design size of 12255 by 8595 twips, where the frames are no
    // longer moved.
    e.window->resize(ui::twipsToPixels(9000), ui::twipsToPixels(2000));
    QTest::qWait(0);
    EXPECT_EQ(details->y(), detailsTop);
    // 360 twips is a quarter of an inch. Without this floor the box height would follow the window
    // down to nothing, and the typing below could not be seen.
    EXPECT_GE(e.box()->height(), ui::twipsToPixels(360));
    QTest::keyClicks(e.box(), QStringLiteral("typed"));
    EXPECT_EQ(e.box()->Text(), QStringLiteral("typed"));
}

// Frame4 needs dettab and either a detail that is not blank or an entry in Colldetcap. Frame8
// needs a test code that is not blank besides. With dettab off neither shows, even when everything
// else is filled, as in the last case.
TEST_F(RichTextEditorWindow, TheFramesShowOnlyWithSomethingToShow) {
    struct Case {
        bool dettab;
        const char* detail;  // as detail 5
        const char* testCode;
        bool further;
        bool details;
        bool update;
    };
    const Case cases[] = {
        {true, "[XRUNDATE] For Run Date", "", false, true, false},
        {true, "", "", false, false, false},
        {true, "   ", "", false, false, false},
        {true, R"({\rtf1 \par})", "", false, true, false},  // a line break is something
        {true, "", "", true, true, false},                  // further details only
        {true, "x", "   ", false, true, false},
        {true, "x", "HB", false, true, true},
        {false, "x", "HB", true, false, false},
    };
    for (const Case& c : cases) {
        masters::RichTextEditorArgs args;
        args.dettab = c.dettab;
        // Index 4 is the fifth detail; filling a later one shows that the window does not look at
        // the first alone.
        args.det[4] = QString::fromLatin1(c.detail);
        args.TESTCODE = QString::fromLatin1(c.testCode);
        if (c.further) args.Colldetcap = {QStringLiteral("one")};
        OpenEditor e(args);
        SCOPED_TRACE(std::string(c.detail) + " / " + c.testCode);
        EXPECT_EQ(e.child<QWidget>("Frame4")->isVisible(), c.details);
        EXPECT_EQ(e.child<QWidget>("Frame8")->isVisible(), c.update);
    }
}

// One window takes all the keys in turn, so each check builds on the state left by the previous
// ones. F8 comes last because it closes the window.
TEST_F(RichTextEditorWindow, KeysDoTheWindowsCommands) {
    ScriptedPrompter prompter;
    OpenEditor e;
    rtf::RichTextBox* box = e.box();
    QTest::keyClicks(box, QStringLiteral("word"));
    // The format keys act on the selection, and the Sel... getters read it back, so the word stays
    // selected throughout.
    box->selectAll();
    // The expected message is announced before the key is pressed, since the prompter has to know
    // it when F1 asks for it.
    prompter.expectMessage(QStringLiteral(
        "Press F4 to insert Blank spaces in the selected Text \r\nPress F5 for Space Settings"));
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(prompter.messages().value(0),
              QStringLiteral("Press F4 to insert Blank spaces in the selected Text \r\n"
                             "Press F5 for Space Settings"));
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(box->SelBold(), std::optional<bool>(true));
    // Bold is on at this point, so a toggle by this combination would show as false.
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->SelBold(), std::optional<bool>(true)) << "Ctrl+Shift+B starts nothing";
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(box->SelBold(), std::optional<bool>(false));
    QTest::keyClick(box, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->SelUnderline(), std::optional<bool>(true));
    QTest::keyClick(box, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(box->SelItalic(), std::optional<bool>(true));
    // The whole word is selected, so a typed tab would have replaced it.
    EXPECT_EQ(box->Text(), QStringLiteral("word")) << "Ctrl+I types no tab";
    QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
    // 1 is right and 0 is left in SelAlignment.
    EXPECT_EQ(box->SelAlignment(), std::optional<int>(1));
    QTest::keyClick(box, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(box->SelAlignment(), std::optional<int>(0));
    QTest::keyClick(box, Qt::Key_F5);
    EXPECT_TRUE(e.child<QWidget>("Frame6")->isVisible());
    // F5 and, further down, F9 are toggles: the second press hides the frame that the first one
    // opened.
    QTest::keyClick(box, Qt::Key_F5);
    EXPECT_FALSE(e.child<QWidget>("Frame6")->isVisible());
    QTest::keyClick(box, Qt::Key_F9);
    EXPECT_TRUE(e.child<QWidget>("frmadvance")->isVisible());
    QTest::keyClick(box, Qt::Key_F9);
    EXPECT_FALSE(e.child<QWidget>("frmadvance")->isVisible());
    QTest::keyClick(box, Qt::Key_F8);
    EXPECT_TRUE(e.window->acceptedWithOk());
    EXPECT_FALSE(e.window->isVisible());
    // The window is hidden but still owned by the OpenEditor, so its box can be read after OK.
    // txtrtf is the box's RTF as it stands, while the result of OpenRichTextEditor is compared
    // after FixRtfUnderline in the next test.
    EXPECT_EQ(e.window->txtrtf, box->TextRTF());
}

TEST_F(RichTextEditorWindow, OkGivesTheTextAndEveryOtherWayOutTheCallersOwn) {
    // The string has underline codes and a double blank, and must come back character for
    // character: leaving without OK returns the caller's argument, not the box's own rendering of
    // it.
    const QString callers = QStringLiteral(R"({\rtf1\ansi a \ul b\ulnone  c\par})");
    struct Way {
        const char* name;
        std::function<void(QWidget*)> leave;
    };
    const Way ways[] = {
        {"Exit",
         [](QWidget* w) {
             QTest::mouseClick(w->findChild<QPushButton*>("cmdcancel"), Qt::LeftButton);
         }},
        {"Esc",
         [](QWidget* w) { QTest::keyClick(w->findChild<QWidget*>("rtb1"), Qt::Key_Escape); }},
        {"close box", [](QWidget* w) { w->close(); }},
    };
    for (const Way& way : ways) {
        testsupport::whenShown("frmRichtxt", [&](QWidget* w) {
            // Typing first makes the box differ from the caller's text, so a way out that kept the
            // edit would be noticed.
            QTest::keyClicks(w->findChild<QWidget*>("rtb1"), QStringLiteral("typed "));
            way.leave(w);
        });
        masters::RichTextEditorArgs args;
        args.text = callers;
        EXPECT_EQ(masters::OpenRichTextEditor(args), callers) << way.name;
    }
    // OK: blanks only are no text; line breaks are.
    struct Typed {
        const char* keys;
        bool empty;
    };
    // Three blanks give an empty result although the box is not empty. Two line breaks alone count
    // as text, as does a word followed by a blank and a break.
    for (const Typed& t : {Typed{"   ", true}, Typed{"\r\r", false}, Typed{"Hb \r", false}}) {
        QString shown;
        testsupport::whenShown("frmRichtxt", [&](QWidget* w) {
            auto* box = w->findChild<rtf::RichTextBox*>("rtb1");
            // The caller's text is removed first, so that only the typed keys decide whether the
            // result is empty.
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            // A carriage return stands for the Return key here; other characters are sent as they
            // are.
            for (char k : std::string(t.keys))
                k == '\r' ? QTest::keyClick(box, Qt::Key_Return) : QTest::keyClick(box, k);
            // Read before the click, while the window is still open, because OpenRichTextEditor
            // gives back only its result.
            shown = box->TextRTF();
            QTest::mouseClick(w->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
        });
        masters::RichTextEditorArgs args;
        args.text = callers;
        const QString result = masters::OpenRichTextEditor(args);
        if (t.empty)
            EXPECT_EQ(result, QString());
        else
            EXPECT_EQ(result, masters::FixRtfUnderline(shown));
    }
}

}  // namespace
