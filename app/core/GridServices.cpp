/*
 * Helps screens work with their grids and controls: it opens an editor over a grid cell, stripes
 * rows, widens columns, moves the focus and enlarges a screen's controls. BeginGridCellEdit sorts
 * the editor into an EditorKind once, and that kind then decides its content, its placement and
 * whether a caret is set. Grid functions that move the current cell put it back, and a null grid,
 * editor or control is ignored.
 */
#include "GridServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "QorNum.h"
#include "QorText.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Twips.h"

namespace core {

namespace {

// Other takes in the numeric boxes zvTextBox and QorNum, and also widgets no function here knows;
// those are placed over the cell but get no text.
enum class EditorKind { Text, Choice, Date, DateTime, Other };

// The static casts in BeginGridCellEdit rely on this answer: Date must mean a zvDate and DateTime
// a QDateTimeEdit.
EditorKind kindOf(QWidget* e) {
    if (qobject_cast<QLineEdit*>(e) || qobject_cast<QorText*>(e)) return EditorKind::Text;
    if (qobject_cast<QComboBox*>(e)) return EditorKind::Choice;
    if (qobject_cast<zvDate*>(e)) return EditorKind::Date;
    if (qobject_cast<QDateTimeEdit*>(e)) return EditorKind::DateTime;
    return EditorKind::Other;
}

void setEditorText(QWidget* e, const QString& t) {
    if (auto* line = qobject_cast<QLineEdit*>(e))
        line->setText(t);
    else if (auto* q = qobject_cast<QorText*>(e))
        q->setText(t);
    else if (auto* combo = qobject_cast<QComboBox*>(e)) {
        // A list that cannot be edited shows only its own entries: a text it lacks gives index -1,
        // which clears the choice.
        if (combo->isEditable())
            combo->setEditText(t);
        else
            combo->setCurrentIndex(combo->findText(t));
    } else if (auto* z = qobject_cast<zvTextBox*>(e))
        z->setText(t);
    else if (auto* n = qobject_cast<QorNum*>(e))
        n->setText(base::Value(t));
}

QLineEdit* innerBox(QWidget* e) {
    if (auto* line = qobject_cast<QLineEdit*>(e)) return line;
    if (auto* z = qobject_cast<zvTextBox*>(e)) return z->textBox();
    if (auto* n = qobject_cast<QorNum*>(e)) return n->textBox();
    if (auto* q = qobject_cast<QorText*>(e)) return q->textBox();
    return nullptr;
}

// A blank cell starts at the server's time, or at this computer's clock when no serverNow is
// given; a text that is no date gives the zero date.
base::DateTime cellDate(const QString& text, const std::function<base::DateTime()>& serverNow) {
    if (text.trimmed().isEmpty()) return serverNow ? serverNow() : base::DateTime::now();
    return base::DateTime::parse(text).value_or(base::DateTime::zero());
}

// Compares the exact class name, not the inheritance: a QLabel is a QFrame too, but must not be
// entered. A control made of several widgets likewise keeps its inner layout to itself.
bool isPlainContainer(const QWidget* w) {
    const QByteArray cls = w->metaObject()->className();
    return cls == "QWidget" || cls == "QFrame" || cls == "QGroupBox";
}

void scaleChildren(QWidget* parent, double fx, double fy) {
    for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow()) continue;
        // Positions are relative to the parent, so the same factors hold at every depth. With 1.5,
        // x = 100 becomes 150 and a width of 51 becomes 77.
        const QRect g = c->geometry();
        c->setGeometry(int(std::lround(g.x() * fx)), int(std::lround(g.y() * fy)),
                       int(std::lround(g.width() * fx)), int(std::lround(g.height() * fy)));
        if (auto* tabs = qobject_cast<QTabWidget*>(c)) {
            for (int i = 0; i < tabs->count(); ++i) scaleChildren(tabs->widget(i), fx, fy);
        } else if (isPlainContainer(c)) {
            scaleChildren(c, fx, fy);
        }
    }
}

}  // namespace

void BeginGridCellEdit(ui::Grid* grid, QWidget* editor, int key,
                       const std::function<base::DateTime()>& serverNow, TypedKey typedKey) {
    if (!grid || !editor) return;
    const EditorKind kind = kindOf(editor);
    switch (kind) {
        case EditorKind::Text:
            setEditorText(editor, QString());
            break;
        case EditorKind::Date:
            static_cast<zvDate*>(editor)->setValue(base::DateTime::today());
            break;
        case EditorKind::DateTime:
            static_cast<QDateTimeEdit*>(editor)->setDateTime(QDateTime::currentDateTime());
            break;
        case EditorKind::Other:
            if (qobject_cast<zvTextBox*>(editor) || qobject_cast<QorNum*>(editor))
                setEditorText(editor, QStringLiteral("0"));
            break;
        case EditorKind::Choice:
            break;
    }
    // Codes 0 to 32 (Enter, blank, BackSpace) only open the cell. A negative code counts as typed,
    // since the cast to char16_t keeps its low 16 bits: -256 becomes U+FF00.
    const bool typed = key < 0 || key > 32;
    // The grid's current cell is the one edited, so the caller must have moved there first.
    const QString cell = grid->text();
    // BackSpace opens the cell with its last character gone, as it would in a box.
    QString lessLast = cell.trimmed();
    if (!lessLast.isEmpty()) lessLast.chop(1);
    const bool backSpace = key == 8;
    const bool replaces = typed && typedKey == TypedKey::ReplacesCell;
    switch (kind) {
        // With 120 in the cell, typing 5 gives 1205, or 5 alone with ReplacesCell; BackSpace gives
        // 12 and Enter leaves 120.
        case EditorKind::Text:
            setEditorText(editor, replaces    ? QString(QChar(char16_t(key)))
                                  : typed     ? cell.trimmed() + QChar(char16_t(key))
                                  : backSpace ? lessLast
                                              : cell.trimmed());
            break;
        case EditorKind::Choice:
            // Without ReplacesCell a typed key is not used here, as a letter added to an entry
            // would match nothing in the list.
            setEditorText(editor, replaces ? QString(QChar(char16_t(key))) : cell);
            break;
        case EditorKind::Other:
            // A number is always started afresh by a typed key, whatever typedKey says.
            setEditorText(editor, typed       ? QString(QChar(char16_t(key)))
                                  : backSpace ? lessLast
                                              : cell);
            break;
        case EditorKind::Date:
            static_cast<zvDate*>(editor)->setValue(cellDate(cell, serverNow));
            break;
        case EditorKind::DateTime:
            static_cast<QDateTimeEdit*>(editor)->setDateTime(
                cellDate(cell, serverNow).toQDateTime());
            break;
    }
    switch (kind) {
        case EditorKind::Date:
            grid->placeEditor(editor, 30, 0);
            break;
        case EditorKind::DateTime:
            grid->placeEditor(editor, 0, 30);
            break;
        case EditorKind::Choice:
            grid->placeEditor(editor, 0, 0, true);
            break;
        default:
            grid->placeEditor(editor, 42, 92);
            break;
    }
    // The caret after the text, not a selection of it, so typing goes on.
    if (kind == EditorKind::Text || kind == EditorKind::Other)
        if (QLineEdit* box = innerBox(editor)) {
            box->deselect();
            box->setCursorPosition(int(box->text().size()));
        }
}

int RecordsetFieldIndex(const db::Recordset& rs, const QString& fieldName) {
    // Counts from 1, so an index of -1 comes back as 0.
    return rs.fieldIndex(fieldName) + 1;
}

void StripeGridRows(ui::Grid* grid, bool allRows) {
    if (!grid) return;
    grid->setRedraw(false);
    // Painting moves the current cell, so it is kept here and restored at the end.
    const int row = grid->row(), col = grid->col();
    int last = grid->rows() - 1;
    // Bounds the time on a long grid: with one fixed row, rows 1, 3 and so on up to 399 are
    // painted.
    if (!allRows && last > 400) last = 400;
    const QColor grey(240, 240, 240);
    for (int r = grid->fixedRows(); r <= last; r += 2) {
        for (int c = 0; c < grid->cols(); ++c) {
            // A long grid must not freeze the screen while it is painted.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            grid->setCurrent(r, c);
            grid->setCellBackColor(r, c, grey);
        }
    }
    grid->setRedraw(true);
    grid->setCurrent(row, col);
}

void WidenColumnsToTexts(ui::Grid* grid, int rowsToMeasure) {
    if (!grid) return;
    const QFontMetrics fm = grid->fontMetrics();
    // Fixed rows are measured as well: with one of them and rowsToMeasure 50, rows 0 to 50 are
    // read. A longer text further down does not count.
    const int last = std::min(grid->rows() - 1, grid->fixedRows() + rowsToMeasure - 1);
    for (int c = 0; c < grid->cols(); ++c) {
        if (!grid->isColumnShown(c)) continue;
        int widest = 0;
        for (int r = 0; r <= last; ++r)
            widest = std::max(widest, fm.horizontalAdvance(grid->textMatrix(r, c)));
        // The cell's own margins and grid line.
        const double need = ui::pixelsToTwips(widest + 12);
        // Columns only grow; a width already large enough stays.
        if (grid->colWidth(c) < need) grid->setColWidth(c, need);
    }
}

bool TrySetFocus(QWidget* control) {
    if (!control || !control->isVisible() || !control->isEnabled()) return false;
    // A control that takes no focus itself still passes when it has a proxy, as Qt hands the focus
    // on to that.
    if (control->focusPolicy() == Qt::NoFocus && !control->focusProxy()) return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

void SelectPrinterByName(const QString& printerName) {
    ui::ProgramPrinter::selectByName(printerName, ui::ProgramPrinter::installed());
}

void ResizeControls(QWidget* screen) {
    if (!screen) return;
    // The factors are 1 at 11940 by 7950 twips; 17910 by 11925 gives 1.5 both ways. If either is
    // below 1 nothing changes, so controls never shrink. Scaling starts from the present geometry,
    // so a second call enlarges them again.
    const double fx = ui::pixelsToTwips(screen->width()) / 11940.0;
    const double fy = ui::pixelsToTwips(screen->height()) / 7950.0;
    if (fx < 1 || fy < 1) return;
    scaleChildren(screen, fx, fy);
}

void ScrollGridByWheel(ui::Grid* grid, int /*keyState*/, int rotation, int /*x*/, int /*y*/) {
    if (grid) grid->scrollByWheelPage(rotation);
}

}  // namespace core
