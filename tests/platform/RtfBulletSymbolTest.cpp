// Bulleted paragraphs and the symbol fonts' bytes through the rich-text box, its
// RTF and an independent reader.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextCursor>

#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/SymbolFonts.h"
#include "support/QtPrint.h"
#include "support/Unrtf.h"

namespace {

// A bullet is a format of the paragraph, not a character in it: Text must stay the same with
// bullets on, after a reload and with bullets off again, while the RTF changes and then returns to
// what it was.
TEST(RtfBullets, TheBulletCommandInvertsAndTheStoredTextKeepsTheBullets) {
    rtf::RichTextBox box;
    box.setText(QStringLiteral("Haemoglobin\r\nPlatelets\r\nNote"));
    const QString before = box.TextRTF();
    // "Haemoglobin" and its CR LF take 13 characters, so a length of 14 reaches one letter into
    // "Platelets"; touching a paragraph is enough for the bullet to apply to all of it.
    box.setSelStart(0);
    box.setSelLength(14);  // the first two paragraphs
    box.setBulletIndent(500);
    // A mixed selection has no value and counts as not bulleted here, so the command would then
    // turn bullets on for every paragraph in it.
    box.setSelBullet(!box.SelBullet().value_or(false));
    EXPECT_EQ(box.SelBullet(), std::optional<bool>(true));
    EXPECT_DOUBLE_EQ(box.BulletIndent(), 500);
    const QString stored = box.TextRTF();
    EXPECT_TRUE(stored.contains(QLatin1String("\\pnlvlblt"))) << stored.toStdString();
    EXPECT_EQ(box.Text(), QStringLiteral("Haemoglobin\r\nPlatelets\r\nNote"));

    rtf::RichTextBox back;
    back.setTextRTF(stored);
    EXPECT_EQ(back.Text(), box.Text());
    // This box was never given an indent, so the 500 can only have come from the stored RTF.
    EXPECT_DOUBLE_EQ(back.BulletIndent(), 500);
    back.setSelStart(0);
    back.setSelLength(14);
    EXPECT_EQ(back.SelBullet(), std::optional<bool>(true));
    // "Note" begins at 13 + 11 = 24, so the caret at 25 is inside the one paragraph left without a
    // bullet.
    back.setSelStart(25);  // "Note"
    EXPECT_EQ(back.SelBullet(), std::optional<bool>(false));
    EXPECT_EQ(back.TextRTF(), stored);  // read and written again: the same text

    // An empty result leaves this check out. Otherwise the reader must show one bullet for each of
    // the two paragraphs, the first ahead of its text.
    const QString html = testsupport::UnrtfHtml(stored);
    if (!html.isEmpty()) {
        EXPECT_EQ(html.count(QLatin1String("&bull;")), 2) << html.toStdString();
        EXPECT_LT(html.indexOf(QLatin1String("&bull;")),
                  html.indexOf(QLatin1String("Haemoglobin")));
    }

    // The second command takes them off again: the text is as it was.
    box.setSelStart(0);
    box.setSelLength(14);
    box.setSelBullet(!box.SelBullet().value_or(false));
    EXPECT_EQ(box.SelBullet(), std::optional<bool>(false));
    // The indent set in between must leave no trace in the RTF either once the bullets are gone.
    EXPECT_EQ(box.TextRTF(), before);
}

TEST(RtfBullets, AParagraphPartlyBulletedReportsNoSingleState) {
    rtf::RichTextBox box;
    box.setText(QStringLiteral("one\r\ntwo"));
    box.setSelBullet(true);  // the caret's paragraph only
    box.setSelStart(0);
    // "one" and its CR LF take 5 characters, so 7 reaches into "two" and the selection holds one
    // paragraph with a bullet and one without.
    box.setSelLength(7);
    EXPECT_EQ(box.SelBullet(), std::nullopt);
}

TEST(RtfSymbolFonts, AWingdingsByteIsStoredAsItsByteAndShownThroughAFontThatHasIt) {
    rtf::RichTextBox box;
    box.setText(QStringLiteral("ok "));
    box.moveCursor(QTextCursor::End);
    // The font has to be set before the symbol is inserted, as the new text takes the format at
    // the caret; "ok " before it keeps its own font.
    box.setSelFontName(QStringLiteral("Wingdings"));
    box.setSelText(QString(rtf::symbolCharacter(QStringLiteral("Wingdings"), 0xFC)));
    const QString stored = box.TextRTF();
    // The box holds a Unicode character, but the RTF must name the font with charset 2, the symbol
    // set, and write the font's own byte, so that other programs find the same symbol.
    EXPECT_TRUE(stored.contains(QLatin1String("\\fnil\\fcharset2 Wingdings;")))
        << stored.toStdString();
    EXPECT_TRUE(stored.contains(QLatin1String("\\'fc"))) << stored.toStdString();

    rtf::RichTextBox back;
    back.setTextRTF(stored);
    // The symbol follows the three characters of "ok ".
    back.setSelStart(3);
    back.setSelLength(1);
    EXPECT_EQ(back.SelText(), QString(rtf::symbolCharacter(QStringLiteral("Wingdings"), 0xFC)));
    EXPECT_EQ(back.SelFontName(), QStringLiteral("Wingdings"));
    EXPECT_EQ(back.TextRTF(), stored);

    // Where no Wingdings is installed, the name stands for a font that has the symbol.
    if (!QFontDatabase::families().contains(QStringLiteral("Wingdings"))) {
        EXPECT_TRUE(QFont::substitutes(QStringLiteral("Wingdings"))
                        .contains(rtf::symbolScreenFont(), Qt::CaseInsensitive));
        QFontMetricsF metrics{QFont(QStringLiteral("Wingdings"))};
        // Each of these bytes must lead to a character that the font Qt picks for the name can
        // draw.
        for (unsigned char b : {0xD7, 0xD8, 0xD9, 0xDA, 0xFB, 0xFC, 0xFD, 0xFE})
            EXPECT_TRUE(metrics.inFont(rtf::symbolCharacter(QStringLiteral("Wingdings"), b)))
                << int(b);
        EXPECT_TRUE(QFontMetricsF(QFont(QStringLiteral("Webdings")))
                        .inFont(rtf::symbolCharacter(QStringLiteral("Webdings"), 0xE8)));
    }
    // A byte without a symbol of its own keeps its code.
    EXPECT_EQ(rtf::symbolCharacter(QStringLiteral("Wingdings"), 0x41), QLatin1Char('A'));
    // symbolByte is the way back from symbolCharacter, also for a code that passes through
    // unchanged.
    EXPECT_EQ(rtf::symbolByte(QStringLiteral("Wingdings"), QLatin1Char('A')), 0x41);
}

}  // namespace
