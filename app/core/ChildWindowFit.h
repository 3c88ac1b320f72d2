#pragma once

class QWidget;

namespace core {

// Sizes a screen to what its layout asks now (with `shrink` false, only ever
// larger), and inside the main window the child window around it with it, kept
// within the main window's area: a screen that shows more than it did at first
// (a result grid, a long path) shows it whole.
void FitChildWindow(QWidget* screen, bool shrink = true);

}  // namespace core
