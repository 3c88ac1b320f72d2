// The printer code table, the heading-line layout and the fixed-width cell.
#include <gtest/gtest.h>

#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/spaceset.h"
#include "platform/base/CodePage.h"

namespace {

// Codes hold control characters, so they are compared as Windows-1252 bytes, one byte to a
// character, with any zero byte kept.
QByteArray bytes(const QString& s) {
    return base::CodePage::encode1252Text(s);
}
QString esc(const char* rest) {
    return QString(QChar(27)) + QLatin1String(rest);
}

class PrinterCodes : public testing::Test {
protected:
    // Needed before each test: several expected strings are themselves built from PrinterCode, so
    // the table must be filled first.
    void SetUp() override { printing::InitPrinterControlCodes(); }
};

TEST_F(PrinterCodes, SlotsHoldTheEpsonSequences) {
    struct Case {
        int slot;
        QByteArray expected;
    };
    // Slots 23 and 25 contain a zero byte, so their lengths are passed: without the 8, QByteArray
    // would stop at the zero and keep five bytes.
    const Case cases[] = {
        {12, QByteArray("\x1b\x45")},
        {13, QByteArray("\x1b\x46")},
        {14, QByteArray("\x1b\x47")},
        {15, QByteArray("\x1b\x48")},
        {16, QByteArray("\x0f")},
        {17, QByteArray("\x0e")},
        {18, QByteArray("\x12")},
        {19, QByteArray("\x14")},
        {20, QByteArray("\x1b\x2d\x31")},
        {21, QByteArray("\x1b\x2d\x30")},
        {22, QByteArray("\x1b\x47\x1b\x45\x1b\x77\x01\x0e", 8)},
        {23, QByteArray("\x14\x1b\x46\x1b\x77\x00\x1b\x48", 8)},
        {24, QByteArray("\x1b\x45\x1b\x47\x1b\x45\x1b\x77\x01\x0e", 10)},
        {25, QByteArray("\x14\x1b\x46\x1b\x77\x00\x1b\x48\x1b\x46", 10)},
        {26, QByteArray("\x14")},
        {27, QByteArray("\x1b\x4d")},
        {28, QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytes(printing::PrinterCode(c.slot)), c.expected) << "slot " << c.slot;
    // 11 and 29 lie just outside the slots checked above. They give an empty string, as slot 28
    // does.
    EXPECT_TRUE(printing::PrinterCode(11).isEmpty());
    EXPECT_TRUE(printing::PrinterCode(29).isEmpty());
}

TEST_F(PrinterCodes, HeadingLinesAreLaidOutByTheirFirstLetter) {
    const QString G = esc("G"), H = esc("H"), SO(QChar(14)), DC4(QChar(20));
    const QString X1 = printing::PrinterCode(22), X0 = printing::PrinterCode(23);
    const QString L1 = printing::PrinterCode(24), L0 = printing::PrinterCode(25);
    // The padding comes from CentreJustify itself, so the cases test which width and codes are
    // chosen, not how the spaces are split.
    const auto centre = [](const char* s, int w) {
        return core::CentreJustify(base::Value(QString::fromLatin1(s)), w);
    };
    const QString total75 = centre("TOTAL", 75);
    struct Case {
        QString line;
        int width;
        QString expected;
    };
    // A known first letter is removed and picks the layout: upper case centres, lower case does
    // not. An unknown one, such as c or 1, leaves the whole line as it was. The half widths fit
    // width / 2 for upper case and (width - 1) / 2 for lower case, with a half going to the even
    // number: at 75, X gets 37.5, so 38, and x gets 37.
    const Case cases[] = {
        {"BTOTAL", 75, G + total75 + H},
        {"bTOTAL", 75, G + "TOTAL" + H},
        {"ETitle", 75, SO + G + centre("Title", 38) + H + DC4},
        {"eTitle   ", 75, SO + "Title" + DC4},
        {"XAB", 75, X1 + centre("AB", 38) + X0},
        {"L AB ", 75, L1 + centre("AB", 38) + L0},
        {"lAB", 75, L1 + "AB" + L0},
        {"CTOTAL", 75, total75},
        {"$TOTAL", 75, total75},
        {"cTOTAL", 75, "cTOTAL"},
        {"1TOTAL", 75, "1TOTAL"},
        {"", 75, ""},
        // 77: halves of 38.5 and 38 give 38 both; 76: 37.5 gives 38.
        {"X" + QString(50, 'a'), 77, X1 + QString(38, 'a') + X0},
        {"x" + QString(50, 'a'), 77, X1 + QString(38, 'a') + X0},
        {"e" + QString(50, 'a'), 76, SO + QString(38, 'a') + DC4},
        {"x" + QString(50, 'a'), 76, X1 + QString(38, 'a') + X0},
        {"x" + QString(50, 'a'), 75, X1 + QString(37, 'a') + X0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printing::FormatHeaderLineInWidth(c.line, c.width), c.expected)
            << c.line.toStdString() << " in " << c.width << ": ["
            << printing::FormatHeaderLineInWidth(c.line, c.width).toStdString() << "]";
    // The setting's default width is 75.
    EXPECT_EQ(printing::FormatHeaderLine(base::Value(QStringLiteral("BTOTAL"))), G + total75 + H);
}

TEST_F(PrinterCodes, CellAlignsPadsAndMarksItsValue) {
    const QString G = esc("G"), H = esc("H"), U1 = esc("-1"), U0 = esc("-0");
    printing::spaceset cell;
    // The value is padded to length and FILLER follows it: five letters, three spaces and the
    // filler make nine characters.
    cell.length = 8;
    cell.FILLER = " ";
    cell.CURRVAL = "ABCDE";
    EXPECT_EQ(cell.RETSTRING(), "ABCDE    ");

    cell.length = 0;
    EXPECT_EQ(cell.RETSTRING(), " ");

    // RETSTRING leaves the bold codes off an empty value, while RETSTRINGSecondLine prints them
    // even around blanks. The codes do not count towards the width: ab still gets three spaces and
    // the filler.
    cell.length = 5;
    cell.CURRVAL.clear();
    cell.BOLD = true;
    EXPECT_EQ(cell.RETSTRING(), "      ");
    EXPECT_EQ(cell.RETSTRINGSecondLine(), G + "      " + H);
    cell.CURRVAL = "ab";
    EXPECT_EQ(cell.RETSTRING(), G + "ab    " + H);
    cell.BOLD = false;

    // The type is case-sensitive: N aligns to the right, n stays on the left.
    cell.CURRTYPE = "N";
    cell.CURRVAL = "12";
    EXPECT_EQ(cell.RETSTRING(), "   12 ");
    cell.CURRTYPE = "n";
    EXPECT_EQ(cell.RETSTRING(), "12    ");
}

TEST_F(PrinterCodes, UnderlinedCellCutToItsWidthStillEndsTheUnderline) {
    const QString U1 = esc("-1"), U0 = esc("-0");
    printing::spaceset cell;
    // Unlike bold, the underline codes count towards the length. Each is three characters, so 10 -
    // 6 leaves four letters, and the closing code survives the cut.
    cell.length = 10;
    cell.UNDERLINE = true;
    cell.CURRVAL = "ABCDEFGHIJK";
    const QString first = cell.RETSTRING();
    EXPECT_EQ(first, U1 + "ABCD" + U0);
    // Asked again without a new value: the same cell, not the codes twice.
    EXPECT_EQ(cell.RETSTRING(), first);
    EXPECT_EQ(cell.CURRVAL, "ABCDEFGHIJK");
    // The value is trimmed before it is underlined, and the padding comes after the closing code:
    // 3 + 2 + 3 + 2 makes 10.
    cell.CURRVAL = " AB ";
    EXPECT_EQ(cell.RETSTRING(), U1 + "AB" + U0 + "  ");
}

}  // namespace
