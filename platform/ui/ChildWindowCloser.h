#pragma once

class QMdiSubWindow;
class QWidget;

namespace ui {

// A screen that closes itself (Exit, Esc, Save) takes its child window with it: an
// empty frame must not stay behind, nor come back when the screen is opened again.
// The child window closes once the screen's close is over, and never from inside a
// window that opened while it ran (a question the close asked): the screen stays in
// being as long as any part of its close is still on its way.
void CloseChildWindowWithScreen(QWidget* screen, QMdiSubWindow* sub);

}  // namespace ui
