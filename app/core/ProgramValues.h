#pragma once
#include <QString>
#include <array>

namespace core {

// The program-wide values the settings store copies out of the settings for the
// report writers, the receipts and the text printer, so that they need not look a
// setting up for every line they write.
struct ProgramValues {
    std::array<QString, 4> ReportHeaderLines;  // syhead1 to syhead4, trimmed
    int ReportTopMargin = 0;                   // sytop
    int ReportLeftMargin = 0;                  // syleft
    QString CurrCentName;                      // sycurrcent
    QString CurrSymbol;                        // sycurrsymb
    bool LakhCommaStyle = false;  // sycurrcomm; its negation is MillionCommaStyle of Formatting
    QString BoldOnCode;           // ESC "G"
    QString BoldOffCode;          // ESC "H"
    int BillNoWidth = 0;
};

ProgramValues& programValues();

}  // namespace core
