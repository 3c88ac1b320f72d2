#pragma once
#include <QString>

#include "platform/base/Value.h"

namespace printing {

// The program-wide table of the dot-matrix printer's control texts, slots 12 to
// 28, read by slot number by every text report. Filled once by
// InitPrinterControlCodes at start-up; slot 28 is never filled, so a text
// compared with it never matches.
enum PrinterCodeSlot : int {
    EmphasizedOn = 12,       // ESC E
    EmphasizedOff = 13,      // ESC F
    DoubleStrikeOn = 14,     // ESC G, the bold of all text reports
    DoubleStrikeOff = 15,    // ESC H
    CondensedOn = 16,        // SI
    DoubleWidthLineOn = 17,  // SO
    CondensedOff = 18,       // DC2
    DoubleWidthOff = 19,     // DC4
    UnderlineOn = 20,        // ESC - 1
    UnderlineOff = 21,       // ESC - 0
    LargeBoldOn = 22,        // ESC G ESC E ESC w 1 SO
    LargeBoldOff = 23,       // DC4 ESC F ESC w 0 ESC H
    LargeBoldEmphOn = 24,    // slot 12 + slot 22
    LargeBoldEmphOff = 25,   // slot 23 + slot 13
    DoubleWidthOff2 = 26,    // DC4
    Elite = 27,              // ESC M, 12 characters an inch
    NeverFilled = 28,
};
constexpr int kFirstPrinterCodeSlot = 12;
constexpr int kLastPrinterCodeSlot = 28;

// The text of a slot; empty for slot 28, for a slot outside 12 to 28 and before
// the table is filled.
const QString& PrinterCode(int slot);
// Fills slots 12 to 27 in the order the later slots are built from the earlier.
void InitPrinterControlCodes();
bool PrinterCodesFilled();

// Lays out a heading line by its first character (case-sensitive): "B", "E",
// "X", "L", "l", "b", "e", "x", "C" or "$" centre or frame the rest of the line in
// the report width (setting syrepwdlndo) or half of it; any other line comes back
// unchanged.
QString FormatHeaderLine(const base::Value& line);
// The same with the width given, for callers that hold the setting already.
QString FormatHeaderLineInWidth(const QString& line, int width);

// Around the printing of a document of a type and key. No document type of the
// system refuses printing yet; the hooks are where one would.
bool BeforePrintDocumentHook(const QString& reportType, const QString& reportKey);
void AfterPrintDocumentHook(const QString& reportType, const QString& reportKey);

}  // namespace printing
