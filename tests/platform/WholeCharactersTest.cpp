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
