/*
 * Checks both directions between a colour and its stored decimal text, which is red + 256 * green
 * + 65536 * blue.
 */
#include <gtest/gtest.h>

#include "app/core/StoredColour.h"

namespace {

struct ColourCase {
    const char* stored;
    std::optional<QColor> colour;
};

TEST(StoredColour, ReadsTheStoredNumberRedInTheLowByte) {
    // For 9736828 the sum is 124 + 256 * 146 + 65536 * 148. Text that is no number gives black,
    // while a number out of range gives no colour. Bits above the blue byte are ignored, so
    // 2147483647 is white.
    const ColourCase cases[] = {
        {"255", QColor(255, 0, 0)},
        {"9736828", QColor(124, 146, 148)},
        {"16711680", QColor(0, 0, 255)},
        {"", QColor(0, 0, 0)},
        {"not a colour", QColor(0, 0, 0)},
        {"2.5", QColor(2, 0, 0)},  // a half goes to the even number
        {"3.5", QColor(4, 0, 0)},
        {" 255 ", QColor(255, 0, 0)},
        {"2147483647", QColor(255, 255, 255)},
        {"2147483648", std::nullopt},  // beyond signed 32 bits: refused
        {"-2147483649", std::nullopt},
        {"1E+20", std::nullopt},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(core::ColourFromSetting(QString::fromLatin1(c.stored)), c.colour) << c.stored;
}

TEST(StoredColour, WritesWhatItReads) {
    EXPECT_EQ(core::ColourSettingText(QColor(255, 0, 0)), "255");
    EXPECT_EQ(core::ColourSettingText(QColor(124, 146, 148)), "9736828");
    EXPECT_EQ(core::ColourSettingText(*core::ColourFromSetting("12632256")), "12632256");
}

}  // namespace
