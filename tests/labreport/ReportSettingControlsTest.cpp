/*
 * Tests the controls the report settings are edited with, and the functions that store layout
 * rows. The colour, font and size tests need no database: a ScriptedPrompter hands out the
 * prepared dialog answers in order and records what each dialog opened with. LayoutRows runs on
 * the database backends and checks that rows are inserted into an empty table, updated when
 * present, and left alone when a write fails. The rich text test arms the editor's answer before
 * the call that opens it.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "ReportLayoutFixture.h"
#include "app/labreport/ColourSwatch.h"
#include "app/labreport/FontChoice.h"
#include "app/labreport/ReportLayoutRows.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/rtf/RichTextBox.h"
#include "support/RichTextEditorAnswers.h"
#include "support/Unrtf.h"
#include "support/WhenShown.h"

using namespace labreport;
using reportlayouttest::LayoutDatabase;
using testsupport::LabBackend;
using testsupport::pressInEditor;
using testsupport::ScriptedPrompter;
using testsupport::typeUnderlinedAndAccept;

namespace {

// Two swatches share one prompter, so a dialog that started from the last colour chosen anywhere
// would show red for the header.
TEST(ColourSwatchControl, DialogOpensOnItsOwnColourAndCancelKeepsIt) {
    ScriptedPrompter prompts;
    ColourSwatch header, patient;
    // The stored number holds red in its lowest byte, then green, then blue. 9736828 is
    // hexadecimal 94927C, so red is 7C, green 92 and blue 94, which reads #7c9294 in the usual
    // order. In the same way pure red is stored as 255.
    ASSERT_TRUE(header.setStoredText("9736828"));
    ASSERT_TRUE(patient.setStoredText("0"));
    // Answers are used up in the order they were announced, so the patient swatch has to be asked
    // first.
    prompts.expectColour(QColor(255, 0, 0));  // red for the patient name
    prompts.expectColour(std::nullopt);       // then Cancel on the header
    EXPECT_TRUE(patient.choose());
    EXPECT_FALSE(header.choose());
    EXPECT_EQ(patient.storedText(), "255");
    EXPECT_EQ(header.storedText(), "9736828");
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, "#000000");
    EXPECT_EQ(prompts.asked()[1].text, "#7c9294");  // its own grey, not the red left over
}

// A fraction is rounded, so 3.5 becomes 4, a very dark red. 4294967296 is 2 to the power of 32,
// the first number that no longer fits; it is refused and the colour stays. An empty text is
// accepted as 0, black.
TEST(ColourSwatchControl, RefusesANumberBeyond32BitsAndKeepsItsColour) {
    ColourSwatch s;
    ASSERT_TRUE(s.setStoredText("3.5"));
    EXPECT_EQ(s.colour(), QColor(4, 0, 0));
    EXPECT_FALSE(s.setStoredText("4294967296"));
    EXPECT_EQ(s.colour(), QColor(4, 0, 0));
    EXPECT_TRUE(s.setStoredText(""));
    EXPECT_EQ(s.colour(), QColor(0, 0, 0));
}

// The font dialog can return a complete font, but only family and size are taken. The chosen font
// differs from the sample in bold, italic and underline as well, so a plain copy of it would fail
// the checks.
TEST(FontChoiceDialog, TakesOnlyFaceAndSizeAndCancelChangesNothing) {
    ScriptedPrompter prompts;
    QLabel sample("Patient Name");
    QFont face("Liberation Serif");
    face.setBold(true);
    sample.setFont(face);
    zvTextBox size;
    size.setText("10.0");
    QFont chosen("Liberation Sans");
    chosen.setPointSizeF(10.5);
    chosen.setItalic(true);
    chosen.setBold(false);
    chosen.setUnderline(true);
    prompts.expectFont(std::nullopt);
    prompts.expectFont(chosen);
    EXPECT_FALSE(ChooseFont(&sample, &size));
    EXPECT_EQ(sample.font().family(), "Liberation Serif");
    // Cancel does not even rewrite the size into its short form, so 10.0 stays as it was.
    EXPECT_EQ(size.text(), "10.0");
    EXPECT_TRUE(ChooseFont(&sample, &size));
    EXPECT_EQ(sample.font().family(), "Liberation Sans");
    EXPECT_TRUE(sample.font().bold());  // boldness is its own switch
    EXPECT_FALSE(sample.font().italic());
    EXPECT_FALSE(sample.font().underline());
    EXPECT_EQ(size.text(), "10.5");
    ASSERT_EQ(prompts.asked().size(), 2u);
    // The dialog opens with the sample's face and boldness and with the size from the text box,
    // where 10.0 is read as 10.
    EXPECT_EQ(prompts.asked()[0].text, "Liberation Serif 10 bold");
}

TEST(FontChoiceDialog, SizesAreWrittenInTheirShortestForm) {
    EXPECT_EQ(ShortestSizeText(10), "10");
    EXPECT_EQ(ShortestSizeText(10.5), "10.5");
    EXPECT_EQ(ShortestSizeText(8.25), "8.25");
    EXPECT_EQ(ShortestSizeText(11.1), "11.1");  // single precision, not 11.1000003814697
    ScriptedPrompter prompts;
    prompts.expectFont(std::nullopt);
    // A blank size opens the dialog without failing.
    EXPECT_FALSE(ChooseFont("Arial", "", false).has_value());
}

TEST(FontChoiceDialog, AFaceThisWorkstationLacksOpensOnItsStandInAndStaysStored) {
    ScriptedPrompter prompts;
    // QFontInfo tells which font is really used for the missing name, so the test does not depend
    // on the fonts of one machine.
    const QString standIn = QFontInfo(QFont("No Such Face")).family();
    ASSERT_NE(standIn, "No Such Face");
    prompts.expectFont(QFont(standIn, 12));             // OK on the font it opened on
    prompts.expectFont(QFont("Liberation Serif", 12));  // another face chosen
    const std::optional<FontSetting> kept = ChooseFont("No Such Face", "12", false);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->face, "No Such Face");
    EXPECT_EQ(prompts.asked()[0].text, standIn + " 12");
    const std::optional<FontSetting> changed = ChooseFont("No Such Face", "12", false);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->face, "Liberation Serif");
}

class LayoutRows : public LayoutDatabase {
protected:
    // The column name goes into the statement's text because a column cannot be passed as a bound
    // value.
    QString column(const QString& name) {
        return lab.text(QStringLiteral("select %1 from RFORMAT").arg(name));
    }
};

// Storing one column must work with no row, one row or several. The first call inserts a row in
// which the other column stays null, the second updates it without touching the receipt heading,
// and the last writes to both rows.
TEST_P(LayoutRows, RichTextInsertsARowWhenEmptyAndUpdatesEveryRowAfter) {
    // Makes sure of the empty case, whatever the creation of the tables left behind.
    lab.conn->execute("delete from RFORMAT");
    StoreRichText(RichTextColumn::RctWnHD, "{\\rtf1 receipt head}");
    EXPECT_EQ(lab.rows("RFORMAT"), 1);
    EXPECT_EQ(column("RctWnHD"), "{\\rtf1 receipt head}");
    EXPECT_EQ(lab.number("select count(*) from RFORMAT where RepWnHD is null"), 1);
    StoreRichText(RichTextColumn::RepWnAdHD, "{\\rtf1 more}");
    EXPECT_EQ(lab.rows("RFORMAT"), 1);
    EXPECT_EQ(column("RctWnHD"), "{\\rtf1 receipt head}");
    lab.conn->execute("insert into RFORMAT (RepWnHD) values ('old')");
    StoreRichText(RichTextColumn::RepWnHD, "");
    EXPECT_EQ(lab.number("select count(*) from RFORMAT where RepWnHD = ''"), 2);
}

// An empty table gets its row, and a second store updates that row. Of 300 characters 255 are
// kept, and leading blanks survive because they position the heading.
TEST_P(LayoutRows, DosHeadingIsStoredAlsoInAnEmptyTableAndCutAt255) {
    lab.conn->execute("delete from Dosformat");
    StoreDosHeading(QString(300, QLatin1Char('H')));
    EXPECT_EQ(lab.rows("Dosformat"), 1);
    EXPECT_EQ(lab.text("select doshead from Dosformat"), QString(255, QLatin1Char('H')));
    StoreDosHeading("  CITY LAB");
    EXPECT_EQ(lab.rows("Dosformat"), 1);
    EXPECT_EQ(lab.number("select count(*) from Dosformat where doshead = '  CITY LAB'"), 1);
}

// Replacing removes the old rows before it inserts the new one, so a failed insert has to undo the
// removal too. The error reaches the caller, and the old file name proves that the row is the
// original.
TEST_P(LayoutRows, AFailedWriteLeavesTheRowsAsTheyWere) {
    lab.conn->execute("insert into LogoSettings (lft, flname) values (1, 'old.png')");
    lab.failOn("LogoSettings", "insert");
    EXPECT_THROW(ReplaceWithOneRow("LogoSettings", {{"lft", base::Value(2.0)}}), base::Error);
    EXPECT_EQ(lab.rows("LogoSettings"), 1);
    EXPECT_EQ(lab.text("select flname from LogoSettings"), "old.png");
}

// Follows the text from the box through the editor into RFORMAT. A separate RTF reader has to find
// the same words as the box, and equal numbers of opening and closing braces show that no group
// was left open.
TEST_P(LayoutRows, UpdatedRichTextReadsBackWithBalancedGroups) {
    rtf::RichTextBox box;
    box.setText("Head");
    typeUnderlinedAndAccept("Pathology");
    UpdateRichText(RichTextColumn::RepWnHD, &box);
    const QString stored = column("RepWnHD");
    EXPECT_EQ(box.Text().trimmed(), "HeadPathology end");
    EXPECT_EQ(testsupport::UnrtfText(stored), "HeadPathology end");
    EXPECT_EQ(stored.count('{'), stored.count('}'));
    // Opening and confirming it again changes nothing: no rewrite grows the text.
    pressInEditor(QDialogButtonBox::Ok);
    UpdateRichText(RichTextColumn::RepWnHD, &box);
    // Compares the stored RTF itself and not only its text, as added formatting would not show in
    // the words.
    EXPECT_EQ(column("RepWnHD"), stored);
}

// Only this suite needs a database; the tests above it run once, without a backend.
INSTANTIATE_TEST_SUITE_P(Databases, LayoutRows,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
