#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/base/WholeCharacters.h"

TEST(WholeCharacters, ATextIsCutWithoutHalfACharacter) {
    struct Case {
        const char* text;
        int width;
        bool pairCountsAsOne;
        const char* cut;
    };
    const Case cases[] = {
        {"abc😀", 4, false, "abc"}, {"abc😀", 5, false, "abc😀"}, {"abc😀", 4, true, "abc😀"},
        {"😀😀x", 3, false, "😀"},    {"😀😀x", 3, true, "😀😀x"},    {"Ünï", 2, false, "Ün"},
        {"ab", 5, false, "ab"},    {"ab", 0, false, ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(base::leftWhole(text, c.width, c.pairCountsAsOne), QString::fromUtf8(c.cut))
            << c.text << " " << c.width << " " << c.pairCountsAsOne;
    }
    EXPECT_EQ(base::textLength(QStringLiteral("ab😀"), true), 3);
    EXPECT_EQ(base::textLength(QStringLiteral("ab😀"), false), 4);
    EXPECT_NO_THROW(base::refuseNul(QStringLiteral("no nul")));
    EXPECT_THROW(base::refuseNul(QStringLiteral("a") + QChar(0)), base::Error);
}

// A name is measured in the bytes a file system counts: a letter of a non-Latin
// script takes two or three, and an accent is never parted from its letter.
TEST(WholeCharacters, ATextIsCutToItsBytesBetweenWholeLetters) {
    struct Case {
        const char* text;
        int bytes;
        const char* cut;
    };
    const Case cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        // three bytes a letter; the vowel sign goes with its letter
        {"अनिल", 9, "अनि"},
        {"अनिल", 6, "अ"},
        {"Ünï", 3, "Ün"},
        {"e\xcc\x81x", 2, ""},  // e with its combining accent: 3 bytes
        {"e\xcc\x81x", 3, "e\xcc\x81"},
        {"😀a", 3, ""},
        {"😀a", 5, "😀a"},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        const QString cut = base::leftWithinUtf8(QString::fromUtf8(c.text), c.bytes);
        EXPECT_EQ(cut, QString::fromUtf8(c.cut)) << c.text << " " << c.bytes;
        EXPECT_LE(cut.toUtf8().size(), c.bytes);
    }
}
