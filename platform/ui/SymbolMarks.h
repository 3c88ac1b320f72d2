#pragma once
class QTableWidget;

namespace ui {

// Grid cells whose font is Wingdings or Webdings hold the symbol font's character
// as their text ("þ" a ticked box, "q" an empty box, character 252 a tick in
// Wingdings; "a" a tick in Webdings), as the screens test it; this system has
// neither font, so such cells are drawn as the look-alike symbol (☑, ☐, ✓) in a
// font that has it. The cell's text stays as it is.
void installSymbolMarks(QTableWidget* grid);

}  // namespace ui
