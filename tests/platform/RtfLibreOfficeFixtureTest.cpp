// RTF exactly as LibreOffice Writer writes it (tests/platform/data/make_lo_writer_fixture.sh).
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include "RtfTestSupport.h"
#include "platform/rtf/Reader.h"
#include "platform/rtf/Rtf.h"

namespace {

// The character format at the first occurrence of a text.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& text) {
    // toPlainText gives one character for each character of the document and a single '\n' for
    // each paragraph break, so the index found here can be compared with the fragment positions
    // below.
    const int at = doc.toPlainText().indexOf(text);
    // A missing text only records a failure here: at stays -1, no fragment holds that position,
    // and the caller gets the default format from the last line.
    EXPECT_GE(at, 0) << text.toStdString();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() <= at && at < f.position() + f.length()) return f.charFormat();
        }
    return QTextCharFormat();
}

TEST(RtfLibreOffice, ReadsWritersOwnRtfWithItsFormatting) {
    const QByteArray bytes = rtftest::fixture("lo_writer_source.rtf");
    QTextDocument doc;
    const rtf::ReadResult r = rtf::Reader::read(bytes, doc);
    ASSERT_TRUE(r.isRtf);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    const QString plain = rtf::plainTextOf(doc);
    EXPECT_TRUE(plain.startsWith("City Pathology Laboratory\r\nHaemoglobin 12.5 g/dl High Café €\r\nSigned: old Dr. Rao"))
        << plain.toStdString();
    EXPECT_EQ(formatAt(doc, "City Pathology").fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(doc, "Haemoglobin").fontWeight() == QFont::Bold);
    EXPECT_TRUE(formatAt(doc, "12.5").fontItalic());
    EXPECT_TRUE(formatAt(doc, "g/dl").fontUnderline());
    // The search text begins with the blank, and formatAt looks up the format of the first
    // character only, so this checks that the underline stops right behind "g/dl".
    EXPECT_FALSE(formatAt(doc, " High").fontUnderline());
    EXPECT_EQ(formatAt(doc, "High").foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatAt(doc, "old").fontStrikeOut());
    // The mask keeps only the horizontal bits of the alignment, so a vertical flag cannot upset
    // the comparison.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.begin().next().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    if (rtftest::haveUnrtf()) {
        EXPECT_EQ(rtftest::comparable(rtf::toPlainText(bytes)).toStdString(), rtftest::unrtfText(bytes).toStdString());
    }
}

}  // namespace
