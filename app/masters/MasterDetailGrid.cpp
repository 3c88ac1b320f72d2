#include "MasterDetailGrid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "HookDispatch.h"
#include "HookRegistry.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "dbformgrid.h"
#include "detail/MasterScreenLayout.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace masters {

using detail::numberText;
using detail::place;

namespace {
const QColor kCellColour(255, 255, 255);
const QColor kCurrentCellColour(200, 0, 200);
}  // namespace

MasterDetailGrid::MasterDetailGrid(dbformgrid& screen) : QObject(&screen), screen_(screen) {
    grid_ = new ui::Grid(&screen);
    grid_->setObjectName(QStringLiteral("MSHFlexGrid1"));
    place(grid_, 360, 4320, 8295, 1455);
    grid_->hide();
    ui::connectGuarded(grid_, &QTableWidget::cellDoubleClicked, &screen, [this] { editCall(32); });
    ui::connectGuarded(grid_, &ui::Grid::keyAscii, &screen, [this](int k) { editCall(k); });
    ui::connectGuarded(grid_, &QTableWidget::currentCellChanged, &screen,
                       [this](int row, int col, int previousRow, int previousCol) {
                           onCurrentCellChanged(row, col, previousRow, previousCol);
                       });
    buildEditors();
}

void MasterDetailGrid::buildEditors() {
    txtedit_ = new QLineEdit(&screen_);
    txtedit_->setObjectName(QStringLiteral("txtedit"));
    gridzvtext_ = new zvTextBox(&screen_);
    gridzvtext_->setObjectName(QStringLiteral("gridzvtext"));
    gridzvtext_->setIsNumeric(true);
    gridzvdate_ = new zvDate(&screen_);
    gridzvdate_->setObjectName(QStringLiteral("gridzvdate"));
    gridcombo_ = new QComboBox(&screen_);
    gridcombo_->setObjectName(QStringLiteral("gridcombo"));
    gridcombo_->setEditable(false);
    auto* keys = ui::FocusKeyLayer::of(&screen_);
    for (QWidget* e : editors()) {
        // Enter in a cell editor finishes the cell and moves to the next one.
        e->setProperty(ui::kEnterAsTabProperty, false);
        e->hide();
        // Leaving the editor for another control checks the cell and writes it;
        // leaving for Cancel leaves it alone, as the entry is dropped anyway.
        keys->setValidator(e, [this, e](bool strict) {
            return e->isHidden() || !strict || leaveEditor(e, false);
        });
    }
    txtedit_->installEventFilter(this);
    gridzvtext_->textBox()->installEventFilter(this);
    for (int i = 1; i <= 3; ++i) gridzvdate_->box(i)->installEventFilter(this);
    gridcombo_->installEventFilter(this);
}

void MasterDetailGrid::refill() {
    const GridColumnDefs& props = screen_.gridProps;
    const std::shared_ptr<db::Recordset>& rs = screen_.rsGrid;
    grid_->clear();
    grid_->setRows(2);
    grid_->setFixedRows(1);
    grid_->setCols(int(props.size()));
    // No fixed column: the first column holds detail values the user edits.
    grid_->setFixedCols(0);
    const bool open = rs && rs->isOpen();
    for (int i = 0; i < int(props.size()); ++i) {
        const gridcols& g = props[size_t(i)];
        QString caption = g.colCaption;
        if (caption.isEmpty() && open && i < rs->fieldCount()) caption = rs->field(i).name;
        grid_->setTextMatrix(0, i, caption);
        double width;
        if (g.colSize >= 1) {
            width = g.colSize * 125;
        } else {
            const std::int64_t m = open && i < rs->fieldCount() ? rs->field(i).definedSize : 20;
            width = m <= 3 ? 500 : m <= 50 ? double(m) * 100 : 5000;
        }
        grid_->setColWidth(i, width);
    }
    if (!open) return;
    const base::DateTime limit = base::DateTime::fromParts(1900, 1, 2);
    int row = 1;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++row) {
        if (row >= grid_->rows()) grid_->setRows(row + 1);
        for (int k = 0; k < rs->fieldCount() && k < grid_->cols(); ++k) {
            const base::Value& v = rs->value(k);
            QString text;
            if (core::IsDateType(rs->field(k).type))
                text = v.isNullOrEmpty() || core::ToDate(v) < limit ? QString() : core::ToStr(v);
            else
                text = v.isNullOrEmpty() ? QStringLiteral(" ") : core::ToStr(v);
            grid_->setTextMatrix(row, k, text);
        }
    }
    // A column sized from a short field (the PRO's consultant code, 8) still shows
    // its caption and values whole.
    core::WidenColumnsToTexts(grid_);
}

std::array<QWidget*, 4> MasterDetailGrid::editors() const {
    return {txtedit_, gridzvtext_, gridzvdate_, gridcombo_};
}

QWidget* MasterDetailGrid::openEditor() const {
    for (QWidget* e : editors())
        if (!e->isHidden()) return e;
    return nullptr;
}

void MasterDetailGrid::hideEditors() {
    for (QWidget* e : editors()) e->hide();
    editRow_ = editCol_ = -1;
}

void MasterDetailGrid::editCall(int k) {
    const GridColumnDefs& props = screen_.gridProps;
    if (!screen_.hasGrid || !screen_.inEntry() || !grid_->isEnabled()) return;
    const int col = grid_->col();
    if (grid_->row() < grid_->fixedRows() || col < 0 || col >= int(props.size())) return;
    const gridcols& g = props[size_t(col)];
    if (!g.colenable) return;
    QWidget* editor = nullptr;
    switch (g.typ) {
        case 0:
            editor = txtedit_;
            break;
        case 1:
            editor = gridzvtext_;
            break;
        case 2:
            editor = gridzvdate_;
            break;
        case 3:
            gridcombo_->clear();
            try {
                db::Recordset rs;
                core::OpenRecordset(rs, g.comboquery, core::StaticCursor, core::ReadOnlyLock);
                for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                    gridcombo_->addItem(core::ToStr(rs.value(0)));
            } catch (const base::Error& e) {
                // The list cannot be read: no editor opens and the cell stays as it is.
                ui::msgBox(e.description(), ui::Critical);
                return;
            }
            gridcombo_->setCurrentIndex(gridcombo_->count() > 0 ? 0 : -1);
            editor = gridcombo_;
            break;
        default:
            return;
    }
    edit(editor, k);
}

void MasterDetailGrid::edit(QWidget* editor, int k) {
    const GridColumnDefs& props = screen_.gridProps;
    const int row = grid_->row(), col = grid_->col();
    if (!editor || row < grid_->fixedRows() || col < 0 || col >= int(props.size())) return;
    const gridcols& g = props[size_t(col)];
    if (!g.colenable) return;
    if (QWidget* open = openEditor(); open && open != editor) open->hide();
    const QString cell = grid_->textMatrix(row, col);
    const bool typed = k > 32;
    const QString typedText = typed ? QString(QChar(char16_t(k))) : QString();
    if (editor == txtedit_) {
        txtedit_->setText(typed ? typedText : cell);
        txtedit_->setCursorPosition(int(txtedit_->text().size()));
    } else if (editor == gridzvtext_) {
        gridzvtext_->setText(numberText(core::ToDbl(base::Value(typed ? typedText : cell))));
        gridzvtext_->textBox()->setCursorPosition(int(gridzvtext_->text().size()));
    } else if (editor == gridzvdate_) {
        gridzvdate_->setValue(core::ToDate(base::Value(cell), base::DateTime::zero()));
    } else if (editor == gridcombo_) {
        if (typed) {
            gridcombo_->setCurrentIndex(gridcombo_->count() > 0 ? 0 : -1);
        } else {
            int i = gridcombo_->findText(cell);
            if (i < 0) i = gridcombo_->findText(cell.trimmed());
            gridcombo_->setCurrentIndex(i);
        }
    }
    const QRect r = grid_->cellGeometry(row, col, &screen_);
    if (editor == gridcombo_)
        editor->setGeometry(r.x(), r.y(), r.width(), editor->sizeHint().height());
    else
        editor->setGeometry(r);
    editor->setProperty("Tag",
                        g.colValidate.trimmed().isEmpty() ? QString() : QString::number(col));
    editRow_ = row;
    editCol_ = col;
    cellCheck_ = CellCheck::NotRun;
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    if (editor == txtedit_) {
        QFont f = txtedit_->font();
        f.setBold(true);
        txtedit_->setFont(f);
    }
}

bool MasterDetailGrid::validateCell(QWidget* editor, bool reuseRefusal) {
    const GridColumnDefs& props = screen_.gridProps;
    if (editCol_ < 0 || editCol_ >= int(props.size())) return true;
    const gridcols& g = props[size_t(editCol_)];
    const QString name = g.colValidate.trimmed();
    if (name.isEmpty()) return true;
    const QString value = editor == txtedit_      ? txtedit_->text()
                          : editor == gridzvtext_ ? gridzvtext_->text()
                                                  : QString();
    // The same refused value is not checked again when the cell is left a second
    // way (the focus, then the cursor) in one move.
    if (reuseRefusal && cellCheck_ == CellCheck::Refused && value == refusedText_) return false;
    const QVariant tag = editor->property("Tag");
    editor->setProperty("Tag", QStringLiteral("F5"));
    HookArgs args{&screen_, nullptr, QString(), nullptr};
    const HookCall call = CallFieldHook(
        editor == gridzvtext_ ? HookSite::GridNumberValidate : HookSite::GridTextValidate, name,
        args);
    editor->setProperty("Tag", tag);
    const bool accepted =
        AcceptsValue(call, name, QStringLiteral("the detail column ") + g.colCaption);
    cellCheck_ = accepted ? CellCheck::Passed : CellCheck::Refused;
    refusedText_ = accepted ? QString() : value;
    return accepted;
}

void MasterDetailGrid::callColumnHook(const QString& name) {
    if (name.trimmed().isEmpty()) return;
    HookArgs args{&screen_, nullptr, QString(), nullptr};
    RunFieldHook(HookSite::GridCellLeave, name, args, QStringLiteral("the detail grid"));
}

void MasterDetailGrid::writeEditor(QWidget* editor) {
    if (editRow_ < 0 || editCol_ < 0) return;
    QString text;
    if (editor == txtedit_) {
        text = txtedit_->text();
    } else if (editor == gridzvtext_) {
        text = gridzvtext_->text();
    } else if (editor == gridzvdate_) {
        text = gridzvdate_->value().format(QStringLiteral("dd/MMM/yyyy"));
    } else if (editor == gridcombo_) {
        // Nothing chosen in the list: the cell keeps what it held.
        text = gridcombo_->currentIndex() < 0 ? grid_->textMatrix(editRow_, editCol_)
                                              : gridcombo_->currentText();
    }
    grid_->setTextMatrix(editRow_, editCol_, text);
}

bool MasterDetailGrid::leaveEditor(QWidget* editor, bool moveOn, bool cursorMoved) {
    if (!editor || editor->isHidden() || editRow_ < 0) return true;
    if (editor == txtedit_ || editor == gridzvtext_) {
        if (!validateCell(editor, cursorMoved)) {
            if (!editor->isHidden()) editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // The number editor adds a row for the next entry once its value passed.
        if (editor == gridzvtext_) grid_->setRows(grid_->rows() + 1);
    }
    if (editor->isHidden() || editRow_ < 0) return true;  // the check ended the edit itself
    const int row = editRow_, col = editCol_;
    if (editor == txtedit_) {
        QFont f = txtedit_->font();
        f.setBold(false);
        txtedit_->setFont(f);
    }
    writeEditor(editor);
    hideEditors();
    // The column's leave hook, whether the column has a check or not.
    const GridColumnDefs& props = screen_.gridProps;
    if ((editor == txtedit_ || editor == gridzvdate_) && col < int(props.size()))
        callColumnHook(props[size_t(col)].colValid);
    if (moveOn) {
        int r = row, c = col;
        if (c < grid_->cols() - 1) {
            ++c;
        } else {
            c = 0;
            if (r < grid_->rows() - 1) ++r;
        }
        grid_->setCellBackColor(row, col, kCellColour);
        grid_->setCurrent(r, c);
        grid_->setCellBackColor(r, c, kCurrentCellColour);
        if (grid_->isVisible() && grid_->isEnabled()) grid_->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void MasterDetailGrid::onCurrentCellChanged(int row, int col, int previousRow, int previousCol) {
    if (restoringCell_) return;
    if (previousRow >= grid_->fixedRows() && previousCol >= 0)
        grid_->setCellBackColor(previousRow, previousCol, kCellColour);
    if (QWidget* e = openEditor(); e && (row != editRow_ || col != editCol_)) {
        // The cell left with its editor still open takes the editor's value once
        // its check passes; a refused value keeps the cursor on its cell.
        // The check runs, as a hook expects, with the cursor on the edited cell.
        restoringCell_ = true;
        grid_->setCurrent(editRow_, editCol_);
        const bool left = leaveEditor(e, false, true);
        if (left) grid_->setCurrent(row, col);
        restoringCell_ = false;
        if (!left) return;
    }
    if (row >= grid_->fixedRows() && col >= 0)
        grid_->setCellBackColor(row, col, kCurrentCellColour);
}

bool MasterDetailGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* editor = nullptr;
    if (watched == txtedit_ || watched == gridcombo_)
        editor = w;
    else if (watched == gridzvtext_->textBox())
        editor = gridzvtext_;
    else if (w && gridzvdate_->isAncestorOf(w))
        editor = gridzvdate_;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Behind the barrier like every key handler: a failing hook keeps the screen.
        ui::guarded(&screen_, [&] { leaveEditor(editor, true); });
        return true;
    }
    return false;
}

}  // namespace masters
