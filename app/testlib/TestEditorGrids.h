#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "LibraryScreens.h"
#include "TestDefinition.h"
#include "frmlabitemtest.h"

class QLineEdit;
class QWidget;
namespace ui {
class Grid;
}

namespace testlib {

// Calls back when the widget gains (true) or loses (false) the focus.
void OnFocusChange(QWidget* w, std::function<void(bool in, Qt::FocusReason reason)> callback);

// The mark of a named detail text or report format in its grid's "Edit" column (an
// open book in the system's symbol font; a pencil here).
QString EditMark();

// The grids of named texts (the standard editor's details, the text-report
// editor's formats): row 0 the headings, rows 1 to 10 one text each, the name in
// column 0, the rich text in the hidden column 1 and the edit mark in column 2.
void LayoutNamedTextGrid(ui::Grid* grid, const QStringList& headings,
                         const std::vector<double>& widths);
// The edit mark of a row: shown when its name is not blank.
void RefreshEditMark(ui::Grid* grid, int row);
// Puts an open name editor's text into the current cell, hides it, redraws the row's
// edit mark and gives the grid the focus. False when no editor was open.
bool CommitNameEditor(ui::Grid* grid, QLineEdit* editor);

// The weekday grid of the standard and culture editors and the day list beside it.
class WeekdayList {
public:
    WeekdayList(ui::Grid* grid, QLineEdit* dayList) : grid_(grid), list_(dayList) {}
    // 2 columns "DAY", "SELECT", rows 1 to 7 Monday to Sunday.
    void layout();
    // Marks the days of a stored schedule text and lists them.
    void load(const QString& scheduleText);
    // The schedule text of the marks: seven "1" or "0", Monday first.
    QString scheduleText() const;
    // Marks or unmarks the current day and moves on to the next (after Sunday,
    // Monday).
    void toggleCurrent();

private:
    void appendToList(const QString& label);
    ui::Grid* grid_;
    QLineEdit* list_;
};

// The hidden consumables list of an editor: "Tcode", "Icode", "Qty", "Unit", one
// consumable a row from row 1, followed by one empty row.
class ConsumablesList {
public:
    explicit ConsumablesList(ui::Grid* grid) : grid_(grid) {}
    void reset();
    // The stored consumables of the test.
    void load(const QString& code);
    // The list as the consumables dialog takes it (item names from labitemmast).
    std::vector<clslabitemtest> forDialog() const;
    // Replaces the list by what the dialog gives back, under the code as typed now.
    void takeBack(const std::vector<clslabitemtest>& items, const QString& code);
    // Runs the dialog on the list; true when the list was replaced.
    bool edit(QWidget* parent, const QString& code);
    std::vector<Consumable> toStore() const;

private:
    void append(const QString& code, const QString& icode, double qty, const QString& unit);
    ui::Grid* grid_;
};

}  // namespace testlib
