#pragma once
#include <QString>
#include <cstdint>

namespace testlib {

// The print font and widths of a table-type test (testlib tableFont,
// tableFontsize, tableColWidth, tableCaptionWidth). The test editor hands one to
// the table dialog, which may change it, and stores what it holds.
struct clsTableFontSettings {
    QString FONTNAME;
    std::int16_t fontsize = 0;  // points
    double colwisth = 0;        // width of the value columns, inches
    double capWidth = 0;        // width of the caption column, inches

    friend bool operator==(const clsTableFontSettings&, const clsTableFontSettings&) = default;
};

}  // namespace testlib
