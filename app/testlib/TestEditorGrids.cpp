/*
 * Works the grids of the test editors: the named texts with their edit marks, the weekday schedule
 * and the consumables. The grid cells hold the data while an editor is open; WeekdayList and
 * ConsumablesList keep only widget pointers and read the cells back when asked. load fills the
 * cells from stored data, toggleCurrent or the consumables dialog changes them, and scheduleText
 * or toStore turns them into the form to be stored. The weekday grid must be laid out before it is
 * loaded, while the consumables list resets itself on each load.
 */
#include "TestEditorGrids.h"

#include "TestEditorWidgets.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "platform/base/NumberText.h"
#include "platform/ui/FieldValidator.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

// The filter is a child of the widget it watches, so it is deleted with that widget and
// OnFocusChange need not keep a pointer to it. Anything the callback captures must live as long as
// the widget can still change focus.
class FocusChangeFilter : public QObject {
public:
    FocusChangeFilter(QWidget* w, std::function<void(bool, Qt::FocusReason)> cb)
        : QObject(w), cb_(std::move(cb)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A move that is a field check's own, or one a check refused, is not the
        // user's: the grids and cell editors do not follow it.
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) &&
            !ui::FieldValidator::checking() && !ui::FieldValidator::returning())
            cb_(e->type() == QEvent::FocusIn, static_cast<QFocusEvent*>(e)->reason());
        // False lets the event go on to the widget, which needs it for its own focus handling.
        return false;
    }

private:
    std::function<void(bool, Qt::FocusReason)> cb_;
};

// Entry i labels grid row i + 1 and stands for character i of the schedule text. No label may be
// contained in another, since toggleCurrent removes a day from the list by searching for its
// label.
const char* const kDays[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURDAY",
                             "FRIDAY", "SATURDAY", "SUNDAY"};

// The order must match the headings that reset writes.
enum ConsumableColumn { ColTcode = 0, ColIcode = 1, ColQty = 2, ColUnit = 3 };

}  // namespace

void OnFocusChange(QWidget* w, std::function<void(bool, Qt::FocusReason)> callback) {
    new FocusChangeFilter(w, std::move(callback));
}

QString EditMark() {
    return QString(QChar(0x270E));
}

void LayoutNamedTextGrid(ui::Grid* grid, const QStringList& headings,
                         const std::vector<double>& widths) {
    grid->clearCells();
    grid->setFixedCols(0);
    grid->setFixedRows(1);
    grid->setCols(int(headings.size()));
    grid->setRows(11);
    // widths needs an entry for each heading, because the loop counts the headings and uses the
    // same index for both.
    for (int c = 0; c < int(headings.size()); ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        grid->setColWidth(c, widths[size_t(c)]);
    }
    grid->setCurrent(1, 0);
}

void RefreshEditMark(ui::Grid* grid, int row) {
    grid->setTextMatrix(row, 2,
                        grid->textMatrix(row, 0).trimmed().isEmpty() ? QString() : EditMark());
}

// Visibility is the only sign that an editor is open. Once the text is written and the editor
// hidden, a repeated call returns false and writes nothing.
bool CommitNameEditor(ui::Grid* grid, QLineEdit* editor) {
    if (!editor->isVisible()) return false;
    // The row is read once, so the text and the edit mark go to the same row.
    const int row = grid->row();
    grid->setTextMatrix(row, grid->col(), editor->text());
    editor->hide();
    RefreshEditMark(grid, row);
    grid->setFocus();
    return true;
}

void WeekdayList::layout() {
    grid_->setFixedCols(0);
    grid_->setFixedRows(1);
    grid_->setCols(2);
    grid_->setRows(8);
    grid_->setTextMatrix(0, 0, QStringLiteral("DAY"));
    grid_->setTextMatrix(0, 1, QStringLiteral("SELECT"));
    grid_->setColWidth(0, 2000);
    grid_->setColWidth(1, 1000);
    for (int i = 0; i < 7; ++i) grid_->setTextMatrix(i + 1, 0, QLatin1String(kDays[i]));
    grid_->setCurrent(1, 0);
}

void WeekdayList::appendToList(const QString& label) {
    const QString list = list_->text();
    list_->setText(list.trimmed().isEmpty() ? label : list + QLatin1Char(',') + label);
}

// Only adds marks and labels and clears none, so it expects unmarked rows and an empty day list:
// loading "1000000" twice would list MONDAY twice. A blank text changes nothing.
void WeekdayList::load(const QString& scheduleText) {
    if (scheduleText.trimmed().isEmpty()) return;
    const Weekdays days = WeekdaysOf(scheduleText);
    for (int i = 0; i < 7; ++i) {
        if (!days[size_t(i)]) continue;
        grid_->setTextMatrix(i + 1, 1, QStringLiteral("*"));
        appendToList(grid_->textMatrix(i + 1, 0));
    }
}

QString WeekdayList::scheduleText() const {
    Weekdays days{};
    // Any text that is not blank counts as a mark, not just the "*" written here.
    for (int i = 0; i < 7; ++i) days[size_t(i)] = !grid_->textMatrix(i + 1, 1).trimmed().isEmpty();
    return WeekdayScheduleText(days);
}

void WeekdayList::toggleCurrent() {
    const int row = grid_->row();
    // Row 0 holds the headings and cannot be toggled.
    if (row < 1 || row > 7) return;
    const QString label = grid_->textMatrix(row, 0);
    // A newly marked day goes to the end of the list whatever its place in the week. The stored
    // schedule is not affected, since scheduleText reads the grid rows.
    if (grid_->textMatrix(row, 1).trimmed().isEmpty()) {
        grid_->setTextMatrix(row, 1, QStringLiteral("*"));
        appendToList(label);
    } else {
        grid_->setTextMatrix(row, 1, QString());
        QString list = list_->text();
        list.remove(label);
        list_->setText(list);
    }
    // Removing a label leaves its commas behind: "MONDAY,TUESDAY,FRIDAY" without TUESDAY is
    // "MONDAY,,FRIDAY", which becomes "MONDAY,FRIDAY" here.
    QString list = list_->text();
    while (list.contains(QLatin1String(",,")))
        list.replace(QLatin1String(",,"), QLatin1String(","));
    // The list is only shown: a comma left at either end by a removed day goes too.
    while (list.startsWith(QLatin1Char(','))) list.remove(0, 1);
    while (list.endsWith(QLatin1Char(','))) list.chop(1);
    list_->setText(list);
    grid_->setRow(row == grid_->rows() - 1 ? 1 : row + 1);
}

void ConsumablesList::reset() {
    grid_->clearCells();
    grid_->setFixedCols(0);
    grid_->setFixedRows(1);
    grid_->setCols(4);
    // The headings and the one empty row that append fills first.
    grid_->setRows(2);
    const char* headings[] = {"Tcode", "Icode", "Qty", "Unit"};
    for (int c = 0; c < 4; ++c) grid_->setTextMatrix(0, c, QLatin1String(headings[c]));
    grid_->setRow(1);
}

// Fills the empty last row and then adds a new one, which keeps the list ending in an empty row.
// After reset the first item goes into row 1 and the grid grows from 2 rows to 3.
void ConsumablesList::append(const QString& code, const QString& icode, double qty,
                             const QString& unit) {
    const int row = grid_->rows() - 1;
    grid_->setTextMatrix(row, ColTcode, code);
    grid_->setTextMatrix(row, ColIcode, icode);
    grid_->setTextMatrix(row, ColQty, base::numberText(qty));
    grid_->setTextMatrix(row, ColUnit, unit);
    grid_->setRows(grid_->rows() + 1);
    grid_->setRow(row + 1);
}

void ConsumablesList::load(const QString& code) {
    reset();
    if (code.trimmed().isEmpty()) return;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select tcode, icode, qty, unit from labitemtest where tcode = ?"),
        {base::Value(code)});
    for (; !rs.eof(); rs.moveNext())
        append(core::ToStr(rs.value(0)), core::ToStr(rs.value(1)), core::ToDbl(rs.value(2)),
               core::ToStr(rs.value(3)));
}

std::vector<clslabitemtest> ConsumablesList::forDialog() const {
    std::vector<clslabitemtest> items;
    // Stops before the last row, which is the empty one: with 3 items the grid has 5 rows and rows
    // 1 to 3 are read.
    for (int row = 1; row < grid_->rows() - 1; ++row) {
        clslabitemtest item;
        item.icode = grid_->textMatrix(row, ColIcode);
        // An item the master no longer holds shows without a name.
        item.iname = core::LookupWhere(QStringLiteral("code"), item.icode,
                                       QStringLiteral("labitemmast"), QStringLiteral("name"));
        item.qty = core::ToDbl(base::Value(grid_->textMatrix(row, ColQty)));
        item.unit = grid_->textMatrix(row, ColUnit);
        items.push_back(item);
    }
    return items;
}

void ConsumablesList::takeBack(const std::vector<clslabitemtest>& items, const QString& code) {
    reset();
    for (const clslabitemtest& item : items) append(code, item.icode, item.qty, item.unit);
}

bool ConsumablesList::edit(QWidget* parent, const QString& code) {
    std::vector<clslabitemtest> items;
    // The items are collected before the dialog is made, so a failed name lookup leaves the grid
    // as it was and opens no dialog.
    try {
        items = forDialog();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Reading the consumables of ") + code, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    frmlabitemtest dialog(parent);
    dialog.Coll = items;
    dialog.exec();
    ReturnToScreen(parent);
    // A dialog that was quit leaves the grid untouched, whatever was changed in its own copy.
    if (dialog.quit) return false;
    takeBack(dialog.Coll, code);
    return true;
}

std::vector<Consumable> ConsumablesList::toStore() const {
    std::vector<Consumable> items;
    // Runs over every row and drops those with a blank Icode, which also drops the empty last row.
    // The Tcode column is not handed back, so the caller has to know the code.
    for (int row = 1; row < grid_->rows(); ++row) {
        const QString icode = grid_->textMatrix(row, ColIcode);
        if (icode.trimmed().isEmpty()) continue;
        items.push_back({icode, core::ToDbl(base::Value(grid_->textMatrix(row, ColQty))),
                         grid_->textMatrix(row, ColUnit)});
    }
    return items;
}

}  // namespace testlib
