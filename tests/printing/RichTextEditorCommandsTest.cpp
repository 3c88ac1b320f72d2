// The rich-text editor's commands: files and printing, the toolbar and the
// lists, formatting, the clipboard, special characters, find and replace.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include "RichTextEditorSupport.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/rtf/SymbolFonts.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"
#include "support/Unrtf.h"

namespace {

using editortest::OpenEditor;
using testsupport::ScriptedPrompter;
using Kind = ScriptedPrompter::Kind;

// Finds a toolbar action by its object name, which is its key. A missing key is recorded as a
// failure but does not stop the test here, and callers use the returned pointer at once.
QAction* button(const OpenEditor& e, const char* key) {
    auto* a = e.window->findChild<QAction*>(QLatin1String(key));
    EXPECT_NE(a, nullptr) << key;
    return a;
}

// Sets the start before the length. Positions count a line end as the two characters \r\n, so in
// "First line\r\nSecond line" the second line starts at 12, not 11.
void select(rtf::RichTextBox* box, int start, int length) {
    box->setSelStart(start);
    box->setSelLength(length);
}

// Runs one window through save, new, open and the failing cases in turn. The scripted answers are
// queued before the click that uses them, and the text left by one step is the starting point of
// the next.
TEST(RichTextEditorFiles, NewOpenAndSaveGoThroughTheFileDialogs) {
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("report.RTF"));
    ScriptedPrompter prompts;
    OpenEditor e;
    e.box()->setText(QStringLiteral("Haemoglobin 12.5 g/dl"));

    // Save keeps the text in the box, so OK still hands it back.
    prompts.expectFile(Kind::SaveFile, saved);
    // The answer must be queued before this call, because the command asks for its file name while
    // trigger() is still running.
    button(e, "SAVE")->trigger();
    EXPECT_EQ(e.box()->Text(), QStringLiteral("Haemoglobin 12.5 g/dl"));
    ASSERT_TRUE(QFile::exists(saved));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromLatin1(f.readAll());
    // Reads the saved file with a separate RTF reader, so the editor's own parser is not the judge
    // of its own output. The comparison is made only when that reader returned some text.
    const QString unrtf = testsupport::UnrtfText(written);
    if (!unrtf.isEmpty()) {
        EXPECT_EQ(unrtf, QStringLiteral("Haemoglobin 12.5 g/dl"));
    }

    // New: No empties; Yes saves, then empties; a cancelled save keeps the text.
    prompts.expectMessage(QStringLiteral("Do You Want To Save The Existing Data"), ui::Yes);
    // The empty file name plays the cancelled dialog. New must then stop before it empties the
    // box, or the text the user wanted to save would be lost.
    prompts.expectFile(Kind::SaveFile, QString());
    prompts.expectMessage(QStringLiteral("Invalid File Name; Can't save"));
    button(e, "NEW")->trigger();
    EXPECT_EQ(e.box()->Text(), QStringLiteral("Haemoglobin 12.5 g/dl"));
    // Entry 0 is the file dialog of the first Save, so entry 1 is the question that New asked.
    EXPECT_EQ(prompts.asked()[1].style, ui::YesNo);
    const QString second = dir.filePath(QStringLiteral("second.rtf"));
    // The same question with a usable file name: the file has to exist and the box has to be empty
    // afterwards.
    prompts.expectMessage(QStringLiteral("Do You Want To Save The Existing Data"), ui::Yes);
    prompts.expectFile(Kind::SaveFile, second);
    button(e, "NEW")->trigger();
    EXPECT_EQ(e.box()->Text(), QString());
    EXPECT_TRUE(QFile::exists(second));
    e.box()->setText(QStringLiteral("scratch"));
    prompts.expectMessage(QStringLiteral("Do You Want To Save The Existing Data"), ui::No);
    button(e, "NEW")->trigger();
    EXPECT_EQ(e.box()->Text(), QString());

    // Open replaces the text and names the window after the file; it asks nothing.
    prompts.expectFile(Kind::OpenFile, saved);
    button(e, "OPEN")->trigger();
    EXPECT_EQ(e.box()->Text(), QStringLiteral("Haemoglobin 12.5 g/dl"));
    EXPECT_EQ(e.window->windowTitle(), saved);
    // A file that cannot be read or written says so and changes nothing.
    prompts.expectFile(Kind::OpenFile, dir.filePath(QStringLiteral("missing.rtf")));
    prompts.expectMessageContaining(QStringLiteral("Can't open "));
    button(e, "OPEN")->trigger();
    // The folders in this path do not exist, so the file cannot be created. The text opened before
    // must still be in the box after both failures.
    prompts.expectFile(Kind::SaveFile, dir.filePath(QStringLiteral("no/such/folder/x.rtf")));
    prompts.expectMessageContaining(QStringLiteral("Can't save "));
    button(e, "SAVE")->trigger();
    EXPECT_EQ(e.box()->Text(), QStringLiteral("Haemoglobin 12.5 g/dl"));
    EXPECT_FALSE(prompts.pending());
    // Goes over the whole record of prompts, so the dialogs of New and of the failed attempts are
    // checked for their captions too.
    for (const auto& p : prompts.asked())
        if (p.kind == Kind::SaveFile || p.kind == Kind::OpenFile) {
            EXPECT_EQ(p.text, p.kind == Kind::SaveFile ? "Save" : "Open");
        }
}

// Prints the same two lines three times, as a selection to a file, as a whole to a file and as a
// selection to a queue, and reads the pages back as text to see which lines went out.
TEST(RichTextEditorFiles, PrintGivesTheSelectionOrTheWholeText) {
    // The program's printers are the private scheduler's, before anything asks
    // the system for its printers.
    auto& cups = testsupport::PrivateCups::instance();
    REQUIRE_PRIVATE_CUPS();
    // A raw queue passes a job on unfiltered, so the bytes read back at the end are those the
    // editor sent.
    ASSERT_TRUE(cups.addRawQueue(QStringLiteral("editorq")));
    QTemporaryDir dir;
    ScriptedPrompter prompts;
    OpenEditor e;
    e.box()->setText(QStringLiteral("First line\r\nSecond line"));
    // A cancelled dialog prints nothing.
    prompts.expectPrintSetup(std::nullopt);
    button(e, "PRINT")->trigger();

    select(e.box(), 12, 11);  // "Second line"
    ui::PrintChoice toFile;
    toFile.outputFile = dir.filePath(QStringLiteral("selection.pdf"));
    prompts.expectPrintSetup(toFile);
    button(e, "PRINT")->trigger();
    // The recorded prompt tells whether the dialog was offered the selection, which depends on
    // there being one when Print is pressed.
    EXPECT_TRUE(prompts.asked().back().text.endsWith(QStringLiteral(", selection offered")));
    EXPECT_TRUE(testsupport::qpdfCheck(toFile.outputFile));
    const QString selection = testsupport::pdfPageTexts(toFile.outputFile).join(QLatin1Char('\n'));
    EXPECT_TRUE(selection.contains(QStringLiteral("Second line")));
    EXPECT_FALSE(selection.contains(QStringLiteral("First line")));

    // Setting the start alone leaves nothing selected, so the next print covers the whole text and
    // the dialog offers no selection.
    e.box()->setSelStart(0);
    toFile.outputFile = dir.filePath(QStringLiteral("whole.pdf"));
    prompts.expectPrintSetup(toFile);
    button(e, "PRINT")->trigger();
    EXPECT_FALSE(prompts.asked().back().text.contains(QStringLiteral("selection")));
    const QString whole = testsupport::pdfPageTexts(toFile.outputFile).join(QLatin1Char('\n'));
    EXPECT_TRUE(whole.contains(QStringLiteral("First line")));
    EXPECT_TRUE(whole.contains(QStringLiteral("Second line")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("cancelled.pdf"))));

    // Onto a queue: the job holds the selection alone.
    select(e.box(), 0, 10);  // "First line"
    ui::PrintChoice toQueue;
    toQueue.printer = QStringLiteral("editorq");
    prompts.expectPrintSetup(toQueue);
    button(e, "PRINT")->trigger();
    const auto jobs = cups.jobs(QStringLiteral("editorq"), 1);
    // Stops the test here if the job did not arrive, since the lines below read jobs[0].
    ASSERT_EQ(jobs.size(), 1u);
    const QString jobFile = dir.filePath(QStringLiteral("job.pdf"));
    QFile out(jobFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(jobs[0].bytes);
    // The file is closed before it is read by name, so that no bytes are still waiting in the
    // buffer.
    out.close();
    ASSERT_TRUE(jobs[0].bytes.startsWith("%PDF")) << jobs[0].bytes.left(40).toStdString();
    const QString queued = testsupport::pdfPageTexts(jobFile).join(QLatin1Char('\n'));
    EXPECT_TRUE(queued.contains(QStringLiteral("First line")));
    EXPECT_FALSE(queued.contains(QStringLiteral("Second line")));
}

// Checks the order and keys of the toolbar first, then drives one text through the formatting
// buttons and the two lists, watching both the box and the pressed states.
TEST(RichTextEditorToolbar, HoldsItsSixteenButtonsAndTheirPressedStates) {
    OpenEditor e;
    const QStringList keys{"NEW",   "OPEN",  "SAVE",   "PRINT", "CUT",  "COPY",
                           "PASTE", "BOLD",  "ITALIC", "UNDER", "LEFT", "CENTER",
                           "RIGHT", "PAINT", "BULLET", "SPELL"};
    QStringList shown, tags;
    // The toolbar's action list would also hold separators, which would show up here as extra
    // entries, so the comparison fixes the exact content as well as the order.
    for (QAction* a : e.child<QToolBar>("Toolbar1")->actions()) {
        shown << a->objectName();
        tags << a->data().toString();
    }
    EXPECT_EQ(shown, keys);
    EXPECT_EQ(tags, keys);

    e.box()->setText(QStringLiteral("plain word"));
    select(e.box(), 6, 4);
    auto* find = e.child<QLineEdit>("txtfind");
    // The focus is put in the find field on purpose, so that a button which moved it into the box
    // would be noticed.
    find->setFocus();
    button(e, "BOLD")->trigger();
    // The selection's properties are optional values. Comparing with a filled optional fails for a
    // missing value as well as for a wrong one.
    EXPECT_EQ(e.box()->SelBold(), std::optional<bool>(true));
    EXPECT_TRUE(button(e, "BOLD")->isChecked());
    EXPECT_TRUE(find->hasFocus()) << "the toolbar leaves the focus where it is";
    button(e, "BOLD")->trigger();
    EXPECT_EQ(e.box()->SelBold(), std::optional<bool>(false));
    button(e, "UNDER")->trigger();
    button(e, "ITALIC")->trigger();
    button(e, "CENTER")->trigger();
    EXPECT_EQ(e.box()->SelAlignment(), std::optional<int>(2));
    // The feedback: pressed as the selection is, the lists as its font and size.
    e.box()->setSelStart(0);
    // The caret now stands in "plain", which was not underlined. Centring belongs to the paragraph
    // and not to the selected word, so CENTER stays pressed here while UNDER does not.
    EXPECT_FALSE(button(e, "UNDER")->isChecked());
    EXPECT_TRUE(button(e, "CENTER")->isChecked());
    EXPECT_FALSE(button(e, "LEFT")->isChecked());
    select(e.box(), 6, 4);
    EXPECT_TRUE(button(e, "UNDER")->isChecked());
    EXPECT_TRUE(button(e, "ITALIC")->isChecked());
    button(e, "RIGHT")->trigger();
    EXPECT_TRUE(button(e, "RIGHT")->isChecked());
    button(e, "LEFT")->trigger();
    EXPECT_TRUE(button(e, "LEFT")->isChecked());

    auto* sizes = e.child<QComboBox>("sizecombo");
    auto* fonts = e.child<QComboBox>("fontcombo");
    // This applies to "word", still selected at 6 to 10. "plain " keeps size 10, so selecting all
    // ten characters gives a mixed size and the list goes blank.
    e.box()->setSelFontSize(20);
    select(e.box(), 0, 10);  // sizes 10 and 20
    EXPECT_EQ(sizes->currentText(), QString());
    e.box()->setSelFontName(QString());
    select(e.box(), 0, 2);
    e.box()->setSelFontName(QStringLiteral("Courier New"));
    select(e.box(), 0, 10);
    // Unlike the size list, which is blank for a mixed selection, the font list falls back to
    // Arial.
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Arial")) << "mixed fonts";
    // Typed into a list applies nothing; picked from it, it applies.
    select(e.box(), 0, 5);
    const double sizeBefore = e.box()->SelFontSize();
    sizes->setFocus();
    sizes->lineEdit()->selectAll();
    // Typing changes the list's edit text without picking an entry, so the selected word has to
    // keep its size.
    QTest::keyClicks(sizes, QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(e.box()->SelFontSize(), sizeBefore);
    const int index = sizes->findText(QStringLiteral("24"));
    sizes->setCurrentIndex(index);
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the test sends it
    // itself. Without it the size would not be applied.
    emit sizes->activated(index);
    EXPECT_DOUBLE_EQ(e.box()->SelFontSize(), 24);
    EXPECT_TRUE(e.box()->hasFocus());
    const int courier = fonts->findText(QStringLiteral("Liberation Mono"));
    // The font may not be installed, in which case findText returns -1 and this part is passed
    // over.
    if (courier >= 0) {
        fonts->setCurrentIndex(courier);
        emit fonts->activated(courier);
        EXPECT_EQ(e.box()->SelFontName(), QStringLiteral("Liberation Mono"));
    }
}

// F2 puts the blanks at the caret, F4 puts them in front of the selected lines, and both take
// their number from the same count field.
TEST(RichTextEditorToolbar, TheBlankKeysInsertTheirCount) {
    struct Case {
        const char* count;
        int blanks;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Zero, ten, an empty
    // field and a letter all fall back to 5.
    const Case cases[] = {{"3", 3}, {"0", 5}, {"10", 5}, {"", 5}, {"2.5", 2}, {"3.5", 4}, {"x", 5}};
    for (const Case& c : cases) {
        // A new window for each case keeps the text and count of one case out of the next.
        OpenEditor e;
        e.child<zvTextBox>("zvspaces")->setText(QString::fromLatin1(c.count));
        e.box()->setText(QStringLiteral("ab"));
        e.box()->setSelStart(1);
        e.box()->setFocus();
        QTest::keyClick(e.box(), Qt::Key_F2);
        EXPECT_EQ(e.box()->Text(),
                  QStringLiteral("a") + QString(c.blanks, QLatin1Char(' ')) + QStringLiteral("b"))
            << c.count;
    }
    // The count is left untouched in this window, so the five blanks below are its starting value.
    OpenEditor e;
    e.box()->setText(QStringLiteral("one\r\ntwo\r\nthree\r\nrest"));
    // The lengths are 5 for "one\r\n", 5 for "two\r\n" and 7 for "three\r\n", together 17. The
    // selection therefore ends at the start of "rest", and that line is indented as well.
    select(e.box(), 0, 17);  // three lines and the line end after them
    e.box()->setFocus();
    QTest::keyClick(e.box(), Qt::Key_F4);
    EXPECT_EQ(e.box()->Text(), QStringLiteral("     one\r\n     two\r\n     three\r\n     rest"));
    // Replace is enabled exactly while there is something to find.
    auto* replace = e.child<QPushButton>("cmdreplace");
    // Real key presses are sent, so the button is seen to follow the field at each change: enabled
    // after one letter, disabled again once it is deleted.
    QTest::keyClicks(e.child<QLineEdit>("txtfind"), QStringLiteral("x"));
    EXPECT_TRUE(replace->isEnabled());
    QTest::keyClick(e.child<QLineEdit>("txtfind"), Qt::Key_Backspace);
    EXPECT_FALSE(replace->isEnabled());
}

// Each command is applied and then undone or cancelled, to see that the second step leaves the
// text as it should be.
TEST(RichTextEditorFormatting, ColourBulletsAndTheKeysFollowTheSelection) {
    ScriptedPrompter prompts;
    OpenEditor e;
    e.box()->setText(QStringLiteral("Bold word\r\nnext"));
    select(e.box(), 0, 4);
    e.box()->setSelBold(true);
    // Ctrl+B on a bold word makes it plain at once.
    QTest::keyClick(e.box(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(e.box()->SelBold(), std::optional<bool>(false));

    prompts.expectColour(QColor(0, 128, 0));
    button(e, "PAINT")->trigger();
    EXPECT_EQ(e.box()->SelColor(), std::optional<QColor>(QColor(0, 128, 0)));
    prompts.expectColour(std::nullopt);  // cancelled: nothing changes
    button(e, "PAINT")->trigger();
    EXPECT_EQ(e.box()->SelColor(), std::optional<QColor>(QColor(0, 128, 0)));

    // Taken after the colour change, so the comparison at the end covers the whole stored text,
    // colour included.
    const QString before = e.box()->TextRTF();
    // "Bold word\r\n" takes 11 characters, so 13 reaches two letters into "next". The selection
    // touches both paragraphs.
    select(e.box(), 0, 13);
    button(e, "BULLET")->trigger();
    EXPECT_EQ(e.box()->SelBullet(), std::optional<bool>(true));
    EXPECT_DOUBLE_EQ(e.box()->BulletIndent(), 500);
    // This control word marks a bulleted paragraph in RTF, so the bullet is in the stored text and
    // not just on the screen.
    EXPECT_TRUE(e.box()->TextRTF().contains(QLatin1String("\\pnlvlblt")));
    button(e, "BULLET")->trigger();
    // Switching the bullets off must leave no trace of them, which is why the complete RTF is
    // compared and not just SelBullet.
    EXPECT_EQ(e.box()->TextRTF(), before);
    EXPECT_FALSE(prompts.pending());
}

// Copy offers two forms at once, plain text and RTF. Paste takes the RTF when it is there, which
// the bold of the pasted word shows.
TEST(RichTextEditorFormatting, TheClipboardCarriesRichTextAndPlainText) {
    OpenEditor e;
    e.box()->setText(QStringLiteral("Bold word"));
    select(e.box(), 0, 4);
    e.box()->setSelBold(true);
    button(e, "COPY")->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("Bold")) << "other programs paste the text";
    EXPECT_TRUE(QString::fromLatin1(data->data(QStringLiteral("text/rtf")))
                    .startsWith(QLatin1String("{\\rtf1")));
    // Moving the caret drops the selection. Otherwise the paste would replace "Bold" instead of
    // adding to the end.
    e.box()->moveCursor(QTextCursor::End);
    button(e, "PASTE")->trigger();
    EXPECT_EQ(e.box()->Text(), QStringLiteral("Bold wordBold"));
    // "Bold word" is nine characters long, so the pasted word starts at 9.
    select(e.box(), 9, 4);
    EXPECT_EQ(e.box()->SelBold(), std::optional<bool>(true));
    button(e, "CUT")->trigger();
    EXPECT_EQ(e.box()->Text(), QStringLiteral("Bold word"));
    // Plain text from elsewhere arrives as it is, markup and all.
    QApplication::clipboard()->setText(QStringLiteral("{\\rtf1 x}"));
    // The clipboard now holds the plain form alone. Text that merely looks like RTF must not be
    // parsed, or the user would lose the characters between the braces.
    button(e, "PASTE")->trigger();
    EXPECT_EQ(e.box()->Text(), QStringLiteral("Bold word{\\rtf1 x}"));
}

// A special character gets its own font, and what is typed after it goes back to the font named in
// the list.
TEST(RichTextEditorFormatting, SpecialCharactersTakeTheirButtonsFont) {
    OpenEditor e;
    auto* fonts = e.child<QComboBox>("fontcombo");
    QTest::keyClick(e.box(), Qt::Key_F9);
    EXPECT_EQ(e.child<QWidget>("frmadvance")->findChildren<QPushButton*>().size(), 25);
    // Changes the list's text without picking an entry. The font is taken from that text when
    // typing goes on after the special character.
    fonts->setEditText(QStringLiteral("Times New Roman"));
    QTest::mouseClick(e.child<QPushButton>("cmdspecialchar0"), Qt::LeftButton);
    QTest::keyClicks(e.box(), QStringLiteral("x"));
    EXPECT_EQ(e.box()->Text(), QString::fromUtf8("\xc2\xa9x"));
    select(e.box(), 0, 1);
    EXPECT_EQ(e.box()->SelFontName(), QStringLiteral("Arial"));
    select(e.box(), 1, 1);
    EXPECT_EQ(e.box()->SelFontName(), QStringLiteral("Times New Roman"));
    // The Wingdings tick: its byte in Wingdings in the stored text.
    e.box()->moveCursor(QTextCursor::End);
    QTest::mouseClick(e.child<QPushButton>("cmdspecialchar19"), Qt::LeftButton);
    const QString stored = e.box()->TextRTF();
    // RTF marks a symbol font with character set 2 and writes a byte as a hexadecimal escape, so
    // the tick must appear as \'fc under Wingdings and not as a Unicode character.
    EXPECT_TRUE(stored.contains(QLatin1String("\\fcharset2 Wingdings;"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QLatin1String("\\'fc"))) << stored.toStdString();
    // The table's characters by their buttons.
    const std::pair<const char*, const char*> table[] = {{"cmdspecialchar1", "\xc2\xae"},
                                                         {"cmdspecialchar5", "\xe2\x80\xa0"},
                                                         {"cmdspecialchar10", "\xe2\x84\xa2"},
                                                         {"cmdspecialchar27", "\xc2\xbe"}};
    for (const auto& [name, character] : table)
        EXPECT_EQ(e.child<QPushButton>(name)->text(), QString::fromUtf8(character)) << name;
    // The button shows the character to which the font table maps byte 0xFC, while the stored text
    // keeps the byte itself.
    EXPECT_EQ(e.child<QPushButton>("cmdspecialchar19")->text(),
              QString(rtf::symbolCharacter(QStringLiteral("Wingdings"), 0xFC)));
    QTest::mouseClick(e.child<QPushButton>("cmdspecial"), Qt::LeftButton);
    EXPECT_FALSE(e.child<QWidget>("frmadvance")->isVisible());
}

// In this text "Cells" starts at 0 and the two words "cell" at 10 and 16. The expected positions
// below are these three, and each search goes on from where the last one left the selection.
TEST(RichTextEditorFind, FindAndReplaceByTheirEdgeCases) {
    ScriptedPrompter prompts;
    OpenEditor e;
    auto* find = e.child<QLineEdit>("txtfind");
    auto* replace = e.child<QLineEdit>("txtreplace");
    auto* next = e.child<QPushButton>("cmdfind");
    auto* replaceButton = e.child<QPushButton>("cmdreplace");
    auto* whole = e.child<QCheckBox>("Check2");
    auto* matchCase = e.child<QCheckBox>("Check1");
    e.box()->setText(QStringLiteral("Cells and cell; cell."));
    find->setText(QStringLiteral("cell"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(e.box()->SelStart(), 0) << "Cell in Cells, case aside";
    EXPECT_TRUE(e.box()->hasFocus());
    // Goes back to the start, so that skipping "Cells" is due to the case box and not to the
    // position of the caret.
    e.box()->setSelStart(0);
    matchCase->setChecked(true);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(e.box()->SelStart(), 10);
    matchCase->setChecked(false);
    whole->setChecked(true);
    e.box()->setSelStart(0);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(e.box()->SelStart(), 10) << "cells is not the word cell";
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(e.box()->SelStart(), 16);
    // After the last one nothing is found; only from the very end it starts again.
    QTest::mouseClick(next, Qt::LeftButton);
    // A failed search leaves the last match selected and does not wrap around.
    EXPECT_EQ(e.box()->SelStart(), 16);
    e.box()->moveCursor(QTextCursor::End);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(e.box()->SelStart(), 10);

    prompts.expectMessage(QStringLiteral("Please enter text to be replaced with."));
    // With the replacement field empty, the button asks for text and moves the focus there. The
    // match at 10 stays selected for the second attempt.
    QTest::mouseClick(replaceButton, Qt::LeftButton);
    EXPECT_TRUE(replace->hasFocus());
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("Please enter text to be replaced with."));
    replace->setText(QStringLiteral("CELL"));
    QTest::mouseClick(replaceButton, Qt::LeftButton);
    EXPECT_EQ(e.box()->Text(), QStringLiteral("Cells and CELL; cell."));
    // The caret stands behind the replacement, at 10 plus 4, with nothing selected. The next
    // search therefore cannot find the new word again, although case is ignored.
    EXPECT_EQ(e.box()->SelStart(), 14);
    EXPECT_EQ(e.box()->SelLength(), 0);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(e.box()->SelStart(), 16) << "goes on behind the replacement";
    EXPECT_FALSE(prompts.pending());
}

// 32767 is the largest value of a signed 16-bit integer, and a position kept in one could not
// reach these matches.
TEST(RichTextEditorFind, PositionsBeyond32767Work) {
    OpenEditor e;
    e.box()->setText(QString(40000, QLatin1Char('a')) + QStringLiteral(" needle needle"));
    e.child<QLineEdit>("txtfind")->setText(QStringLiteral("needle"));
    // The first needle starts at 40001, behind 40000 letters and a blank. A match right at the
    // caret counts, and the second click goes on to 40001 + 6 + 1 = 40008.
    e.box()->setSelStart(40001);
    QTest::mouseClick(e.child<QPushButton>("cmdfind"), Qt::LeftButton);
    EXPECT_EQ(e.box()->SelStart(), 40001);
    QTest::mouseClick(e.child<QPushButton>("cmdfind"), Qt::LeftButton);
    EXPECT_EQ(e.box()->SelStart(), 40008);
}

}  // namespace
