#pragma once
// Deleting some of the program's top-level windows at once.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace ui {

// Deletes the top-level windows that `chosen` picks. They are all picked out
// before any is deleted: deleting a window deletes the windows it owns (a date
// picker's calendar, a dialog), which stand in the same list.
template <class Chosen>
void DeleteWindowsWhere(Chosen chosen) {
    std::vector<QPointer<QWidget>> picked;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (chosen(w)) picked.emplace_back(w);
    for (const QPointer<QWidget>& w : picked) delete w.data();
}

}  // namespace ui
