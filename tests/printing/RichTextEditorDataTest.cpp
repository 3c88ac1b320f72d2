// What the rich-text editor keeps in the database: the spell check's shared
// dictionary and the test library's detail texts, on both databases.
#include <QPushButton>

#include "RichTextEditorSupport.h"
#include "app/printing/SpellDictionary.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"

namespace {

using editortest::OpenEditor;
using testsupport::LabBackend;

// The scripted answers, looking at the window while each question is open.
class WatchingPrompter : public testsupport::ScriptedPrompter {
public:
    // Keeps a reference and not a copy, so a test can set the observer after this object is made.
    // The function must outlive the prompter.
    explicit WatchingPrompter(std::function<void()>& observe) : observe_(observe) {}
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        // The observer runs before the scripted answer is returned, so it sees the window as the
        // user would while deciding. An unset observer is passed over.
        if (observe_) observe_();
        return ScriptedPrompter::message(prompt, style, title);
    }

private:
    std::function<void()>& observe_;
};

class RichTextEditorData : public testsupport::LabDatabaseTest {
protected:
    std::function<void()> observe_;
    void TearDown() override {
        // The permission hook is shared by the whole program. Left in place, a test's refusal
        // would carry over into the tests that follow.
        masters::masterServices().isActionAllowed = nullptr;
        LabDatabaseTest::TearDown();
    }
    // A test with its detail captions and texts.
    void addTest(const QString& code, const QStringList& names) {
        lab.addTest(code, QStringLiteral("H1"), QStringLiteral("D1"));
        // Captions are counted from 0 in the list and from 1 in the columns, so names[1] goes to
        // name2. The column name cannot be a bound parameter and is built into the statement,
        // while the values are bound. Both flags start at 1, so a later change to 0 can be seen.
        for (int i = 0; i < names.size(); ++i)
            lab.conn->execute(QStringLiteral("update testlib set name%1 = ?, isUploaded = 1, "
                                             "isModified = 1 where code = ?")
                                  .arg(i + 1),
                              {names[i], code});
    }
};

// A click on a row's caption, as the user picks a detail.
void clickRow(ui::Grid* grid, int row) {
    const QRect cell = grid->visualItemRect(grid->item(row, 0));
    // The item's rectangle is in the viewport's coordinates, so the click has to go to the
    // viewport and not to the grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Needs no database, so it is a plain test and runs once.
TEST(SpellWords, AreTheRunsOfTheLettersAToZ) {
    struct Case {
        const char* text;
        QStringList words;
    };
    const Case cases[] = {
        {"Haemoglobin 12.5 g/dl", {"Haemoglobin", "g", "dl"}},
        {"don't", {"don", "t"}},
        {"x-ray", {"x", "ray"}},
        {"12.5 / 3,4 -- !", {}},
        {"Caf\xc3\xa9 au", {"Caf", "au"}},  // an accented letter ends a word
        {"end", {"end"}},
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const printing::SpellWord& w : printing::SpellWords(QString::fromUtf8(c.text)))
            found << w.word;
        EXPECT_EQ(found, c.words) << c.text;
    }
    // Positions count from 0 and include both blanks, so "cd" starts at 4. The spell check needs
    // exact positions to select a word in the box.
    EXPECT_EQ(printing::SpellWords(QStringLiteral("ab  cd")).at(1).start, 4);
}

// Follows one check through its questions, then looks at what was stored, at the colours
// afterwards and at what a second connection sees.
TEST_P(RichTextEditorData, TheSpellCheckAsksForUnknownWordsAndSharesWhatWasAdded) {
    OpenEditor e;
    // Stands in for the fixture's prompter in this test, so that the box can be looked at during
    // each question.
    WatchingPrompter prompts(observe_);
    e.box()->setText(QStringLiteral("Anaemia 12.5 g/dl, anaemia; Iron iron"));
    e.box()->setSelStart(0);
    e.box()->setSelLength(7);
    // A colour of its own on the first word shows later whether the check restores what was there
    // or merely sets a default.
    e.box()->setSelColor(QColor(0, 0, 255));
    // What the box shows while each question is open.
    QStringList shownWhileAsked;
    observe_ = [&] {
        // Records the selected word with its colour. A mixed colour would be recorded as the name
        // of an invalid colour, which is not the expected red.
        shownWhileAsked << e.box()->SelText() + QLatin1Char(' ') +
                               e.box()->SelColor().value_or(QColor()).name();
    };
    // Five questions for six words: the second "anaemia" is not asked about, as the first was just
    // added and case is ignored. A No is not remembered, so "iron" is asked about again after
    // "Iron" was declined.
    prompts.expectMessage(
        QStringLiteral("Word ANAEMIA is not in the dictionary, do you want to add it now."),
        ui::Yes);
    prompts.expectMessage(
        QStringLiteral("Word G is not in the dictionary, do you want to add it now."), ui::No);
    prompts.expectMessage(
        QStringLiteral("Word DL is not in the dictionary, do you want to add it now."), ui::No);
    prompts.expectMessage(
        QStringLiteral("Word IRON is not in the dictionary, do you want to add it now."), ui::No);
    prompts.expectMessage(
        QStringLiteral("Word IRON is not in the dictionary, do you want to add it now."), ui::Yes);
    prompts.expectMessage(QStringLiteral("SPELL CHECK COMPLETE    "));
    QTest::keyClick(e.box(), Qt::Key_F7);
    ASSERT_FALSE(prompts.pending());
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("SPELL CHECK COMPLETE    "));
    EXPECT_EQ(prompts.messages().first(),
              QStringLiteral("Word ANAEMIA is not in the dictionary, do you want to add it now."));
    // The closing message is observed as well and adds a sixth entry, which mid(0, 5) leaves out.
    EXPECT_EQ(shownWhileAsked.mid(0, 5), (QStringList{"Anaemia #ff0000", "g #ff0000", "dl #ff0000",
                                                      "Iron #ff0000", "iron #ff0000"}));
    // Stored as written; the colours back; the last unknown word still selected.
    EXPECT_EQ(lab.text(QStringLiteral("select code from SPELLCHECK where code = ?"),
                       {QStringLiteral("Anaemia")}),
              QStringLiteral("Anaemia"));
    // The two rows are "Anaemia" and "iron", the words answered with Yes.
    EXPECT_EQ(lab.number(QStringLiteral("select count(*) from SPELLCHECK")), 2);
    EXPECT_EQ(e.box()->SelText(), QStringLiteral("iron"));
    e.box()->setSelStart(0);
    e.box()->setSelLength(7);
    EXPECT_EQ(e.box()->SelColor(), std::optional<QColor>(QColor(0, 0, 255)));
    // Position 13 is the "g" of "g/dl", behind "Anaemia " and "12.5 ". It was declined, and must
    // still lose the red it had during its question.
    e.box()->setSelStart(13);
    e.box()->setSelLength(1);
    EXPECT_NE(e.box()->SelColor(), std::optional<QColor>(QColor(255, 0, 0)));

    // Another workstation knows the words at its next check, whatever their case.
    db::ConnectionPtr other = lab.maria ? lab.maria->openAnother() : [&] {
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(lab.conn->localFilePath(), false);
        return c;
    }();
    printing::SpellDictionary elsewhere(other.get());
    for (const char* w : {"anaemia", "ANAEMIA", "Iron", "iron"})
        EXPECT_TRUE(elsewhere.knows(QLatin1String(w))) << w;
    EXPECT_FALSE(elsewhere.knows(QStringLiteral("dl")));
    // A word longer than the column is never stored cut.
    const QString longWord(41, QLatin1Char('a'));
    // The limit is 40 letters: 41 are refused and 40 accepted. The query below searches by the
    // first letters, so a shortened copy would be found too.
    EXPECT_FALSE(elsewhere.add(longWord));
    EXPECT_TRUE(elsewhere.add(QString(40, QLatin1Char('b'))));
    EXPECT_EQ(lab.number(QStringLiteral("select count(*) from SPELLCHECK where code like 'aaaa%'")),
              0);
    EXPECT_EQ(lab.text(QStringLiteral("select code from SPELLCHECK where code like 'bbbb%'")),
              QString(40, QLatin1Char('b')));
}

// The word has 45 letters, five more than the column takes. The user's Yes leads to an explanation
// and the check still runs to its end.
TEST_P(RichTextEditorData, ALongUnknownWordAnsweredYesIsRefusedWithAMessage) {
    OpenEditor e;
    const QString word = QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis");
    e.box()->setText(word);
    prompts.expectMessage(
        QStringLiteral("Word ") + word.toUpper() +
            QStringLiteral(" is not in the dictionary, do you want to add it now."),
        ui::Yes);
    prompts.expectMessage(
        QStringLiteral("Word PNEUMONOULTRAMICROSCOPICSILICOVOLCANOCONIOSIS is longer than the "
                       "dictionary holds (40 letters); it is not added."));
    prompts.expectMessage(QStringLiteral("SPELL CHECK COMPLETE    "));
    e.window->cmdspell_Click();
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(lab.number(QStringLiteral("select count(*) from SPELLCHECK")), 0);
}

// Details are numbered from 0 in the arguments and from 1 in the library, so det[1] takes the
// caption name2. A detail without a usable caption shows its number instead.
TEST_P(RichTextEditorData, TheDetailsAreListedByTheTestsCaptions) {
    // The apostrophe in the code would break a statement that had the code pasted into its text.
    addTest(QStringLiteral("HB'X"), {QStringLiteral("Normal"), QStringLiteral("  Low  "),
                                     QStringLiteral("   "), QString(), QStringLiteral("High")});
    masters::RichTextEditorArgs args;
    args.dettab = true;
    args.TESTCODE = QStringLiteral("HB'X");
    args.det[1] = QStringLiteral(R"({\rtf1\ansi \b Low\b0  iron\par})");
    args.det[2] = QStringLiteral("three");
    args.det[4] = QStringLiteral("   ");  // blanks only: not listed
    args.det[8] = QStringLiteral("nine");
    args.det[10] = QStringLiteral("eleven");
    OpenEditor e(args);
    auto* grid = e.child<ui::Grid>("fg1");
    // Four details have text, and one empty row follows them. det[4] is left out although its
    // caption is "High", because the detail's text decides whether a row is listed.
    ASSERT_EQ(grid->rows(), 5);
    // The caption keeps its outer blanks. A caption of blanks alone counts as none, so det[2] is
    // listed as 3, and det[8] and det[10] as 9 and 11.
    const QStringList captions{"  Low  ", "3", "9", "11", ""};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(grid->textMatrix(r, 0), captions[r]) << r;
    EXPECT_EQ(grid->textMatrix(0, 1), args.det[1]);
    EXPECT_EQ(grid->row(), 4) << "the empty row is current";
    auto* preview = e.child<rtf::RichTextBox>("Detailtxt");
    EXPECT_EQ(preview->Text(), QString());
    auto* copy = e.child<QPushButton>("Cmdcopydetail");
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(e.box()->Text(), QString()) << "nothing from the empty row";
    // The preview follows the current row; the copy keeps the detail's format.
    clickRow(grid, 0);
    // The line end comes from the \par in the detail's RTF.
    EXPECT_EQ(preview->Text(), QStringLiteral("Low iron\r\n"));
    e.box()->setText(QStringLiteral("Result: X."));
    // Selects the "X" in "Result: X.", so the copied detail replaces it and starts at 8, where its
    // bold "Low" is then looked for.
    e.box()->setSelStart(8);
    e.box()->setSelLength(1);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_TRUE(e.box()->Text().startsWith(QStringLiteral("Result: Low iron")));
    e.box()->setSelStart(8);
    e.box()->setSelLength(3);
    EXPECT_EQ(e.box()->SelBold(), std::optional<bool>(true));

    // A code the library does not hold numbers them all.
    args.TESTCODE = QStringLiteral("NONE");
    OpenEditor numbered(args);
    // The first listed detail is still det[1], now shown as 2 because there is no caption to find.
    EXPECT_EQ(numbered.child<ui::Grid>("fg1")->textMatrix(0, 0), QStringLiteral("2"));
}

// The same button is pressed twice, first answered with No and then with Yes, so the row can be
// compared after each answer.
TEST_P(RichTextEditorData, UpdateTestLibraryReplacesTheChosenDetail) {
    addTest(QStringLiteral("HB'X"), {QStringLiteral("Normal"), QStringLiteral("Low")});
    masters::RichTextEditorArgs args;
    args.dettab = true;
    args.TESTCODE = QStringLiteral("HB'X");
    args.det[0] = QStringLiteral("normal text");
    args.det[1] = QStringLiteral("low text");
    OpenEditor e(args);
    auto* update = e.child<QPushButton>("cmdupdate");
    EXPECT_TRUE(e.child<QWidget>("Frame8")->isVisible());
    EXPECT_FALSE(update->isVisible()) << "no detail chosen yet";
    // Row 1 holds det[1], which the question calls view 2 and the library keeps in int2.
    clickRow(e.child<ui::Grid>("fg1"), 1);
    ASSERT_TRUE(update->isVisible());
    EXPECT_EQ(update->text(), QStringLiteral("Update Test Library"));
    e.box()->setText(QStringLiteral("Low haemoglobin."));

    prompts.expectMessage(
        QStringLiteral("Are you sure You want to update Test Library for Test HB'X and view 2"),
        ui::No);
    QTest::mouseClick(update, Qt::LeftButton);
    ASSERT_EQ(prompts.asked().size(), 1u);
    // The second button is the default, so pressing Enter by habit answers No and leaves the
    // library alone.
    EXPECT_EQ(prompts.asked()[0].style, ui::YesNo + ui::DefaultButton2);
    EXPECT_EQ(
        prompts.asked()[0].text,
        QStringLiteral("Are you sure You want to update Test Library for Test HB'X and view 2"));
    // The flag still has the 1 that addTest gave it, which shows that No wrote nothing.
    EXPECT_EQ(lab.number(QStringLiteral("select isUploaded from testlib where code = ?"),
                         {args.TESTCODE}),
              1);

    prompts.expectMessage(
        QStringLiteral("Are you sure You want to update Test Library for Test HB'X and view 2"),
        ui::Yes);
    QTest::mouseClick(update, Qt::LeftButton);
    // The column holds RTF, so it is turned into plain text before it is compared.
    EXPECT_EQ(
        rtf::toPlainText(lab.text(QStringLiteral("select t.int2 from testlib t where t.code = ?"),
                                  {args.TESTCODE})),
        QStringLiteral("Low haemoglobin."));
    EXPECT_EQ(lab.number(QStringLiteral("select isUploaded from testlib where code = ?"),
                         {args.TESTCODE}),
              0);
    EXPECT_EQ(lab.number(QStringLiteral("select isModified from testlib where code = ?"),
                         {args.TESTCODE}),
              1);
    // int1 is still empty although det[0] has text: the update writes the chosen detail and not
    // the others passed to the window.
    EXPECT_EQ(
        lab.text(QStringLiteral("select t.int1 from testlib t where t.code = ?"), {args.TESTCODE}),
        QString());

    // Without the library's modify right there is no button.
    masters::masterServices().isActionAllowed = [](int area, int operation) {
        // Refuses this one operation and allows the rest, so that nothing else in the window is
        // affected.
        return !(area == 2 && operation == 2);
    };
    // Chooses a detail from the start. Without it the button would be hidden for want of a choice,
    // and the missing right would prove nothing.
    args.viewno = 1;
    OpenEditor refused(args);
    EXPECT_FALSE(refused.child<QPushButton>("cmdupdate")->isVisible());
}

TEST_P(RichTextEditorData, AFailedUpdateShowsTheErrorAndKeepsTheRow) {
    addTest(QStringLiteral("HB"), {QStringLiteral("Normal")});
    masters::RichTextEditorArgs args;
    args.dettab = true;
    args.TESTCODE = QStringLiteral("HB");
    args.viewno = 1;
    OpenEditor e(args);
    e.box()->setText(QStringLiteral("new"));
    // Set up after addTest, which itself updates testlib and would otherwise fail.
    lab.failOn(QStringLiteral("testlib"), QStringLiteral("update"));
    prompts.expectMessage(
        QStringLiteral("Are you sure You want to update Test Library for Test HB and view 1"),
        ui::Yes);
    prompts.expectMessageContaining(QStringLiteral("1122"));
    bool detailsShown = false;
    // Registered before the click, since the error window opens while the click is still being
    // handled and has to be closed for the test to go on.
    testsupport::whenShown("frmDetailError", [&](QWidget* w) {
        detailsShown = true;
        w->close();
    });
    QTest::mouseClick(e.child<QPushButton>("cmdupdate"), Qt::LeftButton);
    EXPECT_TRUE(detailsShown);
    // The question is message 0 and the error message 1. value() gives an empty text when there is
    // no second message, so the check fails without reading past the end.
    EXPECT_TRUE(prompts.messages().value(1).endsWith(QStringLiteral("1122")));
    EXPECT_EQ(lab.number(QStringLiteral("select isUploaded from testlib where code = 'HB'")), 1);
}

// Runs each of the fixture's tests once on the local file and once on MariaDB, with the database's
// name as part of the test's name.
INSTANTIATE_TEST_SUITE_P(Databases, RichTextEditorData,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
