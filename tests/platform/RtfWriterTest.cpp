// Writing RTF: what the writer writes reads back to the same document, and an
// independent reader (unrtf) finds the same text in it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "RtfTestSupport.h"
#include "platform/rtf/Reader.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtf/Writer.h"

namespace {

QTextCharFormat fmt(const char* font, double size) {
    QTextCharFormat f;
    f.setFontFamilies({QString::fromUtf8(font)});
    f.setFontPointSize(size);
    return f;
}

// Encodes the same small picture on each call, so a test can call it again for the bytes it
// expects instead of storing them.
QByteArray imageBytes(const char* kind) {
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(QColor(10, 120, 200));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, kind);
    return out;
}

// A document with every kind of formatting the layer keeps.
void buildReport(QTextDocument& doc, bool withSymbolFont = true) {
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    // The cursor writes strictly from top to bottom: setBlockFormat shapes the paragraph that a
    // new document already has, and each insertBlock opens the next one and moves into it.
    QTextCursor c(&doc);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    QTextCharFormat title = fmt("Times New Roman", 16);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 128));
    c.insertText(QStringLiteral("Department of Haematology"), title);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    // Qt takes pixels, RTF counts twips, 15 to the pixel: 720 / 15 = 48 pixels of margin, with a
    // first line that hangs 360 / 15 = 24 pixels back. Whole twips come back unchanged after a
    // round trip.
    indented.setLeftMargin(720 / 15.0);
    indented.setTextIndent(-360 / 15.0);
    indented.setTopMargin(120 / 15.0);
    indented.setTabPositions({QTextOption::Tab(2880 / 15.0, QTextOption::LeftTab)});
    c.insertBlock(indented);
    QTextCharFormat body = fmt("Arial", 10);
    c.insertText(QStringLiteral("Result:\tNormal "), body);
    QTextCharFormat u = body;
    u.setFontUnderline(true);
    c.insertText(QStringLiteral("underlined"), u);
    QTextCharFormat i = body;
    i.setFontItalic(true);
    i.setFontStrikeOut(true);
    c.insertText(QStringLiteral(" struck"), i);
    // U+2028 breaks the line without starting a paragraph. The braces and the backslash are RTF
    // syntax and need escaping, and Ω and ✓ lie outside Windows-1252, so they need Unicode
    // escapes.
    c.insertText(QStringLiteral(QT_UNICODE_LITERAL("\u2028µg/dl ± 5 € “q” {b}\\ Ω ✓")), body);
    QTextCharFormat sup = body;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("3"), sup);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText(QStringLiteral("Signed "), fmt("Arial", 12));
    if (withSymbolFont) c.insertText(QStringLiteral(QT_UNICODE_LITERAL("✓")), fmt("Wingdings", 12));
    for (const char* kind : {"PNG", "JPEG"}) {
        QString name = QStringLiteral("test:%1").arg(QLatin1String(kind));
        QByteArray bytes = imageBytes(kind);
        // The bytes are stored twice under one name: as PictureResource, where the tests fetch a
        // picture's encoded bytes, and as ImageResource, where Qt looks for an image to show.
        doc.addResource(rtf::PictureResource, QUrl(name), bytes);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), bytes);
        QTextImageFormat img;
        img.setName(name);
        img.setWidth(50);
        img.setHeight(40);
        c.insertImage(img);
    }
    c.insertBlock(QTextBlockFormat());  // ends with an empty paragraph: a final \par
}

TEST(RtfWriter, ReadingWhatItWroteGivesTheSameDocument) {
    QTextDocument doc;
    buildReport(doc);
    QByteArray written = rtf::Writer::write(doc);
    // The cast matters where char is signed: a byte such as E9 would be negative there and pass as
    // less than 0x80.
    for (char ch : written) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "output is 7-bit";

    QTextDocument back;
    rtf::ReadResult r = rtf::Reader::read(written, back);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(rtftest::runsOf(back), rtftest::runsOf(doc)) << written.toStdString();
    EXPECT_EQ(rtf::plainTextOf(back), rtf::plainTextOf(doc));
    // What the rest of the runs helper leaves out: spacing, tabs, superscript, pictures.
    QTextBlock b = back.begin().next();
    // The margin was set as 120 / 15 = 8 pixels, so times 15 it must give 120 twips again.
    EXPECT_EQ(std::lround(b.blockFormat().topMargin() * 15), 120);
    ASSERT_EQ(b.blockFormat().tabPositions().size(), 1);
    EXPECT_EQ(std::lround(b.blockFormat().tabPositions()[0].position * 15), 2880);
    bool sawSuper = false;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        sawSuper |=
            it.fragment().charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript;
    EXPECT_TRUE(sawSuper);
    int pictures = 0;
    // buildReport ends with an empty paragraph, so the pictures stand in the last block but one.
    for (auto it = back.lastBlock().previous().begin(); !it.atEnd(); ++it) {
        QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat()) continue;
        // The count also tells which picture this is: buildReport inserts the PNG first and the
        // JPEG second.
        ++pictures;
        QByteArray bytes =
            back.resource(rtf::PictureResource, QUrl(f.toImageFormat().name())).toByteArray();
        EXPECT_EQ(bytes, imageBytes(pictures == 1 ? "PNG" : "JPEG"))
            << "pictures are kept as they came";
        EXPECT_DOUBLE_EQ(f.toImageFormat().width(), 50);
    }
    // Without this count the test would pass if the loop had met no picture at all.
    EXPECT_EQ(pictures, 2);
    // Written once more, the text is the same bytes: nothing drifts.
    EXPECT_EQ(rtf::Writer::write(back).toStdString(), written.toStdString());
}

// The editors hand every text back with each underlined stretch put in a group
// of its own: "{" before every \ul, "}" behind every \ulnone.
QByteArray groupUnderlines(QByteArray rtf) {
    if (!rtf.contains("\\ulnone")) return rtf;
    return rtf.replace("\\ulnone", "\\uuulnone")
        .replace("\\ul", "{\\ul")
        .replace("\\uuulnone", "\\ulnone}");
}

TEST(RtfWriter, FormatSurvivesTheEditorsUnderlineGroups) {
    QTextDocument doc;
    buildReport(doc);
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QTextCharFormat u = fmt("Arial", 10);
    u.setFontUnderline(true);
    c.insertText(QStringLiteral("under "), u);
    // Weight and colour change while the underline stays on, so the change falls inside an
    // underlined stretch.
    u.setFontWeight(QFont::Bold);
    u.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral("and bold"), u);
    // Bold and the colour carry over from the underlined text before. A closing brace restores the
    // state from before its group, so formatting set inside the group is lost there; this run must
    // still read back bold and in its colour.
    QTextCharFormat b = fmt("Courier New", 12);
    b.setFontWeight(QFont::Bold);
    b.setForeground(QColor(200, 0, 0));
    c.insertText(QStringLiteral(" still bold"), b);
    // The document ends in underlined text, so the last stretch has no plain text behind it.
    c.insertText(QStringLiteral(" ends underlined"), u);

    // The groups are put in after writing, so the reader gets RTF with a different nesting from
    // what the writer produced and must still find the same runs.
    QByteArray grouped = groupUnderlines(rtf::Writer::write(doc));
    QTextDocument back;
    rtf::ReadResult r = rtf::Reader::read(grouped, back);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(rtftest::runsOf(back), rtftest::runsOf(doc)) << grouped.toStdString();
}

TEST(RtfWriter, UnrtfReadsTheSameText) {
    if (!rtftest::haveUnrtf()) GTEST_SKIP() << "unrtf is not installed";
    QTextDocument doc;
    // unrtf shows symbol fonts' codes as characters of its own.
    buildReport(doc, false);
    QByteArray written = rtf::Writer::write(doc);
    // comparable turns Ω and ✓ into "?", the fallback that a reader without Unicode shows, and
    // drops signs such as € and ±.
    EXPECT_EQ(rtftest::unrtfText(written).toStdString(),
              rtftest::comparable(rtf::plainTextOf(doc)).toStdString())
        << written.toStdString();
}

TEST(RtfWriter, ASelectionIsWrittenWithItsFormatting) {
    QTextDocument doc;
    buildReport(doc);
    QString plain = doc.toPlainText();
    // Positions in the plain text serve as document positions. The end is exclusive: to points at
    // the blank before "struck", so the selection is "Normal underlined".
    int from = int(plain.indexOf(QLatin1String("Normal")));
    int to = int(plain.indexOf(QLatin1String(" struck")));
    QTextDocument part;
    rtf::Reader::read(rtf::Writer::write(doc, from, to), part);
    std::vector<rtftest::Run> runs = rtftest::runsOf(part);
    ASSERT_EQ(runs.size(), 3u);  // the paragraph's format, then two runs
    // The selection starts in the middle of its paragraph, behind "Result:" and a tab, and still
    // brings the paragraph's justified alignment along.
    EXPECT_EQ(runs[0].align, 3);
    EXPECT_EQ(runs[1].text, QStringLiteral("Normal "));
    EXPECT_EQ(runs[2].text, QStringLiteral("underlined"));
    EXPECT_TRUE(runs[2].underline);
}

}  // namespace
