// Damaged RTF never crashes the reader or keeps it busy: every prefix of the
// fixtures, random mutations of them, and inputs made to exhaust a careless
// reader.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTextDocument>

#include "RtfTestSupport.h"
#include "platform/rtf/Reader.h"
#include "platform/rtf/Rtf.h"

namespace {

// Joins the fixtures into one run of bytes to cut pieces from; as several RTF texts end to end it
// is not one valid text.
QByteArray allFixtures() {
    QByteArray all;
    for (const char* n : {"lo_header.rtf", "lo_cyrillic.rtf", "wordpad_style.rtf", "picture.rtf"})
        all += rtftest::fixture(n);
    return all;
}

TEST(RtfFuzz, EveryTruncationReadsWithoutFailing) {
    for (const char* n : {"lo_header.rtf", "wordpad_style.rtf", "picture.rtf"}) {
        QByteArray full = rtftest::fixture(n);
        QString whole = rtf::toPlainText(full);
        // Lengths go up in steps of 3 from 0, so the empty input is tried too, and cuts fall
        // inside control words and groups as well as between them.
        for (qsizetype len = 0; len < full.size(); len += 3) {
            QString error;
            QString part = rtf::toPlainText(full.left(len), &error);
            // A cut text says so, and never reads more text than the whole has.
            if (len > 5 && len <= full.lastIndexOf('}')) {
                // From 6 bytes on the "{\rtf1" start is there, and up to the index of the last
                // brace that brace is cut off: with it at index 99, left(99) still lacks it and
                // left(100) has it.
                EXPECT_FALSE(error.isEmpty()) << n << " cut at " << len;
            }
            EXPECT_LE(part.size(), whole.size() + 2) << n << " cut at " << len;
        }
    }
}

TEST(RtfFuzz, MutatedInputReadsWithoutFailing) {
    const QByteArray seed = allFixtures();
    const QByteArray alphabet = "{}\\'*0123456789abcdefuxbinpictrfs- ;\x00\xff\x80";
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    QRandomGenerator rng(318);
    for (int round = 0; round < 400; ++round) {
        // Takes 200 to 2199 bytes, fewer near the end of the seed, from a random place, so the
        // piece often starts in the middle of a group or a word.
        QByteArray m = seed.mid(rng.bounded(int(seed.size())), 200 + rng.bounded(2000));
        // Without this start most pieces would not be taken as RTF at all; the edits come after it
        // and may damage it too.
        m.prepend("{\\rtf1 ");
        int edits = 1 + rng.bounded(20);
        // Deletions can use up all the bytes, and an empty array has no position left to pick.
        for (int e = 0; e < edits && !m.isEmpty(); ++e) {
            int at = rng.bounded(int(m.size()));
            switch (rng.bounded(3)) {
                case 0:
                    m[at] = alphabet[rng.bounded(int(alphabet.size()))];
                    break;
                case 1:
                    m.remove(at, 1 + rng.bounded(8));
                    break;
                default:
                    m.insert(at, alphabet.mid(rng.bounded(int(alphabet.size())), 3));
                    break;
            }
        }
        QTextDocument doc;
        rtf::Reader::read(m, doc);
        // Even an empty QTextDocument counts one character, its last paragraph's end, so this
        // holds for whatever text was read; the main point is that the read returns.
        EXPECT_GE(doc.characterCount(), 1);
    }
}

TEST(RtfFuzz, HostileInputsStayBounded) {
    const QByteArray garbage = [] {
        QByteArray g;
        QRandomGenerator rng(7);
        for (int i = 0; i < 100000; ++i) g += char(rng.bounded(256));
        return g;
    }();
    // Among them are nesting and surplus braces by the hundred thousand, a control word without
    // end, numbers too large for an int, and a \bin that claims 2147483647 bytes where only a few
    // follow.
    const QByteArray cases[] = {
        "{\\rtf1 " + QByteArray(200000, '{') + "deep" + QByteArray(200000, '}'),
        "{\\rtf1 " + QByteArray(100000, '}') + "after",
        "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}",
        "{\\rtf1 \\fs99999999999999999999 \\f-99999999999 \\uc99999 \\u99999999 x}",
        "{\\rtf1 {\\*\\unknown " + QByteArray(100000, '{') + "}",
        "{\\rtf1 {\\pict\\pngblip\\picwgoal999999999\\pichgoal-5 " + QByteArray(100000, 'f') + "}}",
        "{\\rtf1 {\\pict\\jpegblip\\bin2147483647 x}}",
        "{\\rtf1 " + garbage + "}",
        garbage,
        "{\\rtf1 " + QByteArray(50000, '\\') + "}",
        "{\\rtf1{\\fonttbl" + QByteArray(50000, ';') + "}{\\colortbl" + QByteArray(50000, ';') +
            "}x}",
    };
    for (const QByteArray& c : cases) {
        QTextDocument doc;
        QString error;
        QString text = rtf::toPlainText(c, &error);
        // The text may hold at most two characters for each byte of input, so no count or size
        // written in the RTF can blow it up.
        EXPECT_LE(text.size(), c.size() * 2);
    }
    // Text that is deeper than the reader keeps still reads.
    QByteArray deep = "{\\rtf1 " + QByteArray(2000, '{') + "deep" + QByteArray(2000, '}') + " end}";
    QString error;
    // Too much depth costs no text: the word inside 2000 groups and the one after them both
    // arrive, and the error only reports that the limit was met.
    EXPECT_EQ(rtf::toPlainText(deep, &error), QStringLiteral("deep end"));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
