#pragma once
// The page window's Draft Printing, as the user gives it with OK on the print
// options: the report's lines through the spooler, on the printer the window
// prints on.
#include <QApplication>
#include <optional>

#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "app/printing/repwinView.h"

namespace testsupport {

// Draft-prints the page window open now, then closes it; false when none is open.
[[nodiscard]] inline bool DraftPrintOpenPageWindow() {
    printing::repwinView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<printing::repwinView*>(w)) view = v;
    if (!view) return false;
    printing::draftPrintOptionsAsker() = [] {
        printing::TextPrintOptions o;
        o.alternatefile = true;
        return std::optional(o);
    };
    view->cmdDraft_Click();
    printing::draftPrintOptionsAsker() = &printing::fileName::askForDraft;
    delete view;
    return true;
}

}  // namespace testsupport
