// The rich-text box: TextRTF and Text as the screens use them, positions in
// Text coordinates, and the selection's formats.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/rtf/RichTextBox.h"

namespace {

// Two paragraphs: "Hb 12.5" centred in Arial, with \fs20 in half-points giving 10 pt and bold on
// the number alone; then, after \pard, "low" and "iron" in 12 pt Courier New, in colour 1, red, as
// the empty first entry of the table is colour 0. In Text coordinates "12.5" starts at 3, "low" at
// 9 and "iron" at 14, and the whole is 20 long.
const QString kReport = QStringLiteral(
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;})"
    R"(\pard\qc\f0\fs20 Hb \b 12.5\b0\par\pard\f1\fs24\cf1 low\line iron\par})");

TEST(RichTextBox, TextEndsEveryParagraphWithCrLf) {
    rtf::RichTextBox box;
    EXPECT_TRUE(box.setTextRTF(kReport).isEmpty());
    // The \line inside the second paragraph reads as CR LF just as \par does, and the last \par
    // leaves a CR LF at the very end.
    EXPECT_EQ(box.Text(), QStringLiteral("Hb 12.5\r\nlow\r\niron\r\n"));
    box.setText(QStringLiteral("one\r\ntwo"));
    // A last line that came without a CR LF is given back without one.
    EXPECT_EQ(box.Text(), QStringLiteral("one\r\ntwo"));
    // A text that is not RTF shows as it is.
    box.setTextRTF(QStringLiteral("[XUSER] For User"));
    EXPECT_EQ(box.Text(), QStringLiteral("[XUSER] For User"));
}

TEST(RichTextBox, TextRtfKeepsWhatWasTypedAndFormatted) {
    rtf::RichTextBox box;
    box.show();
    QTest::keyClicks(&box, QStringLiteral("plain "));
    // With nothing selected, the format goes to what is typed next, so "plain " stays as it was.
    box.setSelBold(true);
    QTest::keyClicks(&box, QStringLiteral("bold"));
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QStringLiteral("next"));
    const QString rtf = box.TextRTF();
    rtf::RichTextBox other;
    other.setTextRTF(rtf);
    EXPECT_EQ(other.Text(), QStringLiteral("plain bold\r\nnext"));
    // The bold run is 6 to 9 in "plain bold", so 7 with length 3 lies wholly inside it and reads
    // "old" with one single state.
    other.setSelStart(7);
    other.setSelLength(3);
    EXPECT_EQ(other.SelText(), QStringLiteral("old"));
    EXPECT_EQ(other.SelBold(), std::optional<bool>(true));
}

TEST(RichTextBox, PositionsCountParagraphEndsAsTwoCharacters) {
    rtf::RichTextBox box;
    box.setTextRTF(kReport);
    const QString text = box.Text();
    int at = int(text.indexOf(QLatin1String("iron")));
    box.setSelStart(at);
    box.setSelLength(4);
    EXPECT_EQ(box.SelText(), QStringLiteral("iron"));
    // The start reads back in the coordinates it was set in, although two line ends, four
    // characters of Text, come before it.
    EXPECT_EQ(box.SelStart(), at);
    // Across the paragraph end the selection's text has CR LF in it.
    box.setSelStart(int(text.indexOf(QLatin1String("12.5"))));
    // Nine is 4 for "12.5", 2 for the CR LF and 3 for "low"; counting the line end as one
    // character would take in the break after "low" too.
    box.setSelLength(9);
    EXPECT_EQ(box.SelText(), QStringLiteral("12.5\r\nlow"));
    EXPECT_EQ(box.SelLength(), 9);
    // Without options the search ignores case; it returns a position in Text and selects what it
    // found.
    EXPECT_EQ(box.Find(QStringLiteral("IRON")), at);
    // Option 4 makes case count, so "IRON" no longer matches "iron" and the result is -1.
    EXPECT_EQ(box.Find(QStringLiteral("IRON"), 0, -1, 4), -1);
    EXPECT_EQ(box.Find(QStringLiteral("ir"), 0, -1, 2), -1);  // whole words only
    EXPECT_EQ(box.SelText(), QStringLiteral("iron"));         // a failed find changes nothing
}

TEST(RichTextBox, SelectionFormatsGiveNoValueWhenMixed) {
    rtf::RichTextBox box;
    box.setTextRTF(kReport);
    box.setSelStart(0);
    box.setSelLength(7);  // "Hb 12.5": bold only in part
    // No value is not the same as false: the selection holds both bold and plain text, while
    // italic below is off throughout and gives a definite false.
    EXPECT_EQ(box.SelBold(), std::nullopt);
    EXPECT_EQ(box.SelItalic(), std::optional<bool>(false));
    EXPECT_EQ(box.SelFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(box.SelFontSize(), 10.0);
    // 2 is the value \qc reads as.
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(2));
    // The start stays at 0 and only the length changes, so the selection now covers the whole
    // text.
    box.setSelLength(20);  // into the Courier paragraph
    // Font name and size have no optional to return, so an empty name and a size of 0 stand for
    // "mixed".
    EXPECT_EQ(box.SelFontName(), QString());
    EXPECT_EQ(box.SelFontSize(), 0.0);
    EXPECT_EQ(box.SelAlignment(), std::nullopt);
    EXPECT_EQ(box.SelColor(), std::nullopt);

    // Each setter works on the same 20 selected characters and has to leave them selected; the
    // values that were mixed above then read back as single ones.
    box.setSelBold(true);
    box.setSelUnderline(true);
    box.setSelColor(QColor(0, 128, 0));
    box.setSelFontName(QStringLiteral("Times New Roman"));
    box.setSelFontSize(14);
    box.setSelAlignment(1);
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
    EXPECT_EQ(box.SelUnderline(), std::optional<bool>(true));
    EXPECT_EQ(box.SelColor(), std::optional<QColor>(QColor(0, 128, 0)));
    EXPECT_EQ(box.SelFontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(box.SelFontSize(), 14.0);
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(1));
}

TEST(RichTextBox, SelRtfCopiesAndPastesWithFormatting) {
    rtf::RichTextBox box;
    box.setTextRTF(kReport);
    box.setSelStart(3);
    box.setSelLength(4);
    const QString copied = box.SelRTF();
    EXPECT_TRUE(copied.startsWith(QLatin1String("{\\rtf1")));
    // The caret goes to 20, behind the last CR LF, so the paste fills the empty last line and
    // replaces nothing.
    box.setSelStart(int(box.Text().size()));
    box.setSelRTF(copied);
    // The copied piece is part of a paragraph and brings no line end of its own: Text grows from
    // 20 to 24.
    EXPECT_EQ(box.Text(), QStringLiteral("Hb 12.5\r\nlow\r\niron\r\n12.5"));
    box.setSelStart(int(box.Text().size()) - 4);
    box.setSelLength(4);
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
    // Plain text pasted through SelRTF arrives as plain text.
    box.setSelText(QString());
    // The empty setSelText has just removed the selected "12.5", so the caret stands in the empty
    // last line and "x" follows the CR LF directly.
    box.setSelRTF(QStringLiteral("x"));
    EXPECT_TRUE(box.Text().endsWith(QLatin1String("\r\nx")));
}

TEST(RichTextBox, SelChangeFollowsTheCaret) {
    rtf::RichTextBox box;
    box.setTextRTF(kReport);
    // The spy starts after the text is loaded, so signals from loading do not count.
    QSignalSpy spy(&box, &rtf::RichTextBox::SelChange);
    box.setSelStart(4);
    box.setSelLength(2);
    // One signal at least for each of the two calls; more are allowed, as the test fixes no exact
    // number.
    EXPECT_GE(spy.count(), 2);
}

}  // namespace

namespace {

TEST(RichTextBox, SavesAndLoadsRtfFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.rtf"));
    rtf::RichTextBox box;
    box.setTextRTF(kReport);
    ASSERT_TRUE(box.SaveFile(path));
    rtf::RichTextBox other;
    QString error;
    ASSERT_TRUE(other.LoadFile(path, &error));
    EXPECT_TRUE(error.isEmpty());
    // Comparing the RTF rather than Text shows that the formats came through the file as well.
    EXPECT_EQ(other.TextRTF(), box.TextRTF());
    // A load that fails returns false, fills in the error and leaves the text loaded before in
    // place.
    EXPECT_FALSE(other.LoadFile(dir.filePath(QStringLiteral("missing.rtf")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(other.Text(), box.Text());
}

TEST(RichTextBox, PrintsOnlyTheSelection) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    // Prints to a PDF and gives back its words: "-" sends pdftotext's result to standard output,
    // and simplified() turns line breaks and runs of spaces into single spaces, so the page layout
    // does not matter.
    auto printed = [&](rtf::RichTextBox& box, const QString& name) {
        const QString pdf = dir.filePath(name);
        {
            // The inner block ends the writer's life before pdftotext opens the file, which must
            // be complete by then.
            QPdfWriter writer(pdf);
            box.SelPrint(&writer);
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    };
    rtf::RichTextBox box;
    box.setTextRTF(kReport);
    // With nothing selected the whole text is printed.
    EXPECT_EQ(printed(box, QStringLiteral("all.pdf")), QStringLiteral("Hb 12.5 low iron"));
    box.setSelStart(int(box.Text().indexOf(QLatin1String("low"))));
    box.setSelLength(3);
    EXPECT_EQ(printed(box, QStringLiteral("part.pdf")), QStringLiteral("low"));
}

}  // namespace
