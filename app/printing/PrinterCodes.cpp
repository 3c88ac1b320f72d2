#include "app/printing/PrinterCodes.h"

#include <array>

#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "platform/base/NumberText.h"

namespace printing {

namespace {

std::array<QString, kLastPrinterCodeSlot + 1>& table() {
    static std::array<QString, kLastPrinterCodeSlot + 1> codes;
    return codes;
}
bool& filled() {
    static bool f = false;
    return f;
}

QString esc(const char* rest) {
    return QString(QChar(27)) + QLatin1String(rest);
}
QString ch(int code) {
    return QString(QChar(code));
}

// Mid(s, 2, n): at most n characters from the second on.
QString afterLetter(const QString& s, int n) {
    if (n <= 0) return {};
    return s.mid(1, n);
}
QString centred(const QString& s, int width) {
    return core::CentreJustify(base::Value(s.trimmed()), width);
}
QString trimRight(const QString& s) {
    int end = int(s.size());
    while (end > 0 && s.at(end - 1) == QLatin1Char(' ')) --end;
    return s.left(end);
}

}  // namespace

const QString& PrinterCode(int slot) {
    static const QString none;
    if (slot < kFirstPrinterCodeSlot || slot > kLastPrinterCodeSlot) return none;
    return table()[size_t(slot)];
}

bool PrinterCodesFilled() {
    return filled();
}

void InitPrinterControlCodes() {
    auto& t = table();
    // Slots 22 to 25 are built from slots filled before them.
    t[14] = esc("G");
    t[15] = esc("H");
    t[12] = esc("E");
    t[13] = esc("F");
    t[16] = ch(15);
    t[17] = ch(14);
    t[18] = ch(18);
    t[26] = ch(20);
    t[27] = esc("M");
    t[19] = ch(20);
    t[20] = esc("-1");
    t[21] = esc("-0");
    t[22] = esc("G") + esc("E") + esc("w") + ch(1) + ch(14);
    t[23] = ch(20) + esc("F") + esc("w") + ch(0) + esc("H");
    t[24] = t[12] + t[22];
    t[25] = t[23] + t[13];
    t[28].clear();
    filled() = true;
}

QString FormatHeaderLine(const base::Value& line) {
    const double w = core::ToDbl(
        base::Value(core::GetSetting(QStringLiteral("syrepwdlndo"), QStringLiteral("75"))));
    return FormatHeaderLineInWidth(core::ToStr(line), int(base::roundHalfEven(w)));
}

QString FormatHeaderLineInWidth(const QString& s, int width) {
    if (s.isEmpty()) return s;
    const int half = int(base::roundHalfEven(width / 2.0));
    const int halfLess = int(base::roundHalfEven((width - 1) / 2.0));
    const auto code = [](int slot) { return PrinterCode(slot); };
    switch (s.at(0).unicode()) {
        case 'B':
            return code(14) + centred(afterLetter(s, width), width) + code(15);
        case 'E':
            return code(17) + code(14) + centred(afterLetter(s, half), half) + code(15) + code(26);
        case 'X':
            return code(22) + centred(afterLetter(s, half), half) + code(23);
        case 'L':
            return code(24) + centred(afterLetter(s, half), half) + code(25);
        case 'l':
            return code(24) + afterLetter(s, half) + code(25);
        case 'b':
            return code(14) + afterLetter(s, width) + code(15);
        case 'e':
            return code(17) + trimRight(afterLetter(s, half)) + code(26);
        case 'x':
            return code(22) + afterLetter(s, halfLess) + code(23);
        case 'C':
        case '$':
            return centred(afterLetter(s, width), width);
        default:
            return s;
    }
}

bool BeforePrintDocumentHook(const QString&, const QString&) {
    return true;
}

void AfterPrintDocumentHook(const QString&, const QString&) {}

}  // namespace printing
