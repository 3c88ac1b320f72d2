#pragma once
#include <QString>
#include <vector>

namespace accounts {

// How a pageset column moves between the row and its control.
enum class PageSetKind {
    Flag,         // a check box: 0, 1 or 2 (greyed)
    Text,         // a text box; Null shows blank
    Number,       // a numeric box, stored as the number it shows
    TypedNumber,  // a numeric box, stored from its text (blank: 0)
    Rich,         // a rich-text box, stored as RTF
    Special,      // option pairs and the print style list, moved by the screen itself
};

// One setting of a bill format: its column, the write it goes in (1 or 2), its
// kind, the control that shows it and that control's caption.
struct PageSetColumn {
    const char* column;
    int group;
    PageSetKind kind;
    const char* control;
    const char* caption;
};

// The settings of table pageset in the order the save writes them, group 1
// first; the format code (column code) is not among them.
const std::vector<PageSetColumn>& PageSetColumns();

}  // namespace accounts
