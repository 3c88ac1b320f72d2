/*
 * Shows the chosen fields of a table in one grid, lets the user change cells in place, and saves
 * the changed rows together on Ok. loadgrid fills the grid and keeps a copy of the cells in
 * shownRows_; gridEdit lays one of three shared editors over a cell, and leaveEditor checks its
 * value before gridfocus writes it back and marks the row "Y" in a hidden last column. cmdok_Click
 * takes the marked rows, compares them with the copy and passes only real differences to
 * SaveMasterGridRows. Grid columns, fldcoll, types_ and masked_ share one index, so load must have
 * run before anything is edited or searched.
 */
#include "frmMultiupdate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "HookDispatch.h"
#include "MasterRecordHooks.h"
#include "MasterRecords.h"
#include "RecordsetModel.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/MasterSave.h"
#include "app/core/QueryError.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace masters {

namespace {

// Stands in the grid for any non-empty password, at the same length whatever is stored. It is
// never a value to write back, so gridEdit and cmdok_Click both pass over masked columns.
const QString kMask = QStringLiteral("********");

int px(int twips) {
    return ui::twipsToPixels(twips);
}

template <class W>
W* placed(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(px(left), px(top), px(width), px(height));
    return w;
}

}  // namespace

frmMultiupdate::frmMultiupdate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMultiupdate"));
    setWindowTitle(QStringLiteral("Update"));
    resize(px(11880), px(8490));
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    grid_ = placed(new ui::Grid(this), "MSHFlexGrid1", 360, 0, 11175, 5775);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frame_ = placed(new QWidget(this), "Frame1", 480, 5880, 11055, 1815);
    QWidget* frame = frame_;
    label1_ = placed(new QLabel(QStringLiteral("Order By"), frame), "Label1", 120, 240, 2775, 735);
    label2_ =
        placed(new QLabel(QStringLiteral("Search for"), frame), "Label2", 3480, 240, 1710, 600);
    text2_ = placed(new QLineEdit(frame), "Text2", 5280, 240, 2055, 375);
    find_ = placed(new QPushButton(QStringLiteral("Find"), frame), "Command1", 6360, 720, 975, 360);
    list1_ = placed(new QListWidget(frame), "List1", 7440, 240, 1455, 540);
    placed(new QLabel(QStringLiteral("="), frame), "Label3", 9000, 240, 165, 360);
    text3_ = placed(new QLineEdit(frame), "Text3", 9360, 240, 1335, 375);
    seek_ = placed(new QPushButton(QStringLiteral("&Find"), frame), "seek", 8880, 960, 1095, 375);
    next_ = placed(new QPushButton(QStringLiteral("Ne&xt"), frame), "cmdnext", 9975, 960, 975, 375);
    ok_ = placed(new QPushButton(QStringLiteral("&Ok"), frame), "cmdok", 2040, 1320, 1455, 375);
    cancel_ = placed(new QPushButton(QStringLiteral("&Cancel"), frame), "cmdcancel", 3495, 1320,
                     1455, 375);
    // Without this, moving to Cancel would run the open editor's validator, and a refused value
    // could keep the user from leaving.
    ui::setCausesValidation(cancel_, false);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    zvtxtedit_ = new zvTextBox(this);
    zvtxtedit_->setObjectName(QStringLiteral("zvtxtedit"));
    zvtxtedit_->setIsNumeric(true);
    zvtxtedit_->setDecimalPlaces(6);
    zvDate1_ = new zvDate(this);
    zvDate1_->setObjectName(QStringLiteral("zvDate1"));
    for (QWidget* e : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(zvtxtedit_),
                       static_cast<QWidget*>(zvDate1_)}) {
        // Enter in a cell editor writes the cell and goes back to the grid.
        e->setProperty(ui::kEnterAsTabProperty, false);
        e->hide();
        // Passes when the editor is already hidden, since its value has then been written or there
        // was none. Otherwise a strict check goes through leaveEditor, which also writes the cell.
        keys->setValidator(
            e, [this, e](bool strict) { return e->isHidden() || !strict || leaveEditor(e); });
    }
    text1_->installEventFilter(this);
    // The number and date controls are composites whose inner boxes receive the keys, so the
    // filter sits on those boxes and eventFilter maps them back to their control.
    zvtxtedit_->textBox()->installEventFilter(this);
    for (int i = 1; i <= 3; ++i) zvDate1_->box(i)->installEventFilter(this);

    connect(grid_, &ui::Grid::keyAscii, this, &frmMultiupdate::gridEdit);
    // A double click is passed on as 13, the code of Enter, so both open an editor or run the
    // column's function in the same way.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { gridEdit(13); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        // The cell left with its editor open takes the editor's value.
        if (QWidget* e = openEditor(); e && (row != editRow_ || col != editCol_)) {
            if (!leaveEditor(e)) {
                // Going back to the edited cell raises this signal again, but then row and column
                // equal editRow_ and editCol_, so the condition above is false and the handler
                // does not loop.
                grid_->setCurrent(editRow_, editCol_);
                e->setFocus();
            }
        }
    });
    connect(find_, &QPushButton::clicked, this, [this] { find(text2_->text()); });
    connect(seek_, &QPushButton::clicked, this, [this] { seek(false); });
    connect(next_, &QPushButton::clicked, this, [this] { seek(true); });
    connect(ok_, &QPushButton::clicked, this, &frmMultiupdate::cmdok_Click);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// The mark column follows the last field: with four fields, columns 0 to 3 hold data and column 4
// the mark. It also serves as the exclusive upper bound in loops over the data columns.
int frmMultiupdate::markColumn() const {
    return int(fldcoll.size());
}

// Returns false after logging and showing a database error, in which case the window has no usable
// list. Tag is set here because cmdok_Click picks its record hook by it.
bool frmMultiupdate::load() {
    addnew = false;
    ok_->setEnabled(!hideok);
    Tag = metag;
    try {
        loadgrid();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Grid view of ") + tabname, false, 1, &e);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    label1_->setText(label1_->text() + QStringLiteral("(") + currorder + QStringLiteral(")"));
    label2_->setText(label2_->text() + QStringLiteral("(") + currorder + QStringLiteral(")"));
    return true;
}

void frmMultiupdate::loadgrid() {
    QStringList cols;
    for (const FldProps& f : fldcoll) cols << f.FLDNAME;
    // WhereClause and currorder go in as SQL text and must come without their keywords. Fields
    // CODE and NAME ordered by NAME give "select CODE,NAME from", the table name, then "order by
    // NAME".
    QString sql = QStringLiteral("select ") + cols.join(QLatin1Char(',')) +
                  QStringLiteral(" from ") + tabname;
    if (!WhereClause.trimmed().isEmpty()) sql += QStringLiteral(" where ") + WhereClause;
    if (!currorder.trimmed().isEmpty()) sql += QStringLiteral(" order by ") + currorder;
    db::Recordset rs;
    core::OpenRecordset(rs, sql, core::KeysetCursor, core::ReadOnlyLock);
    // Filling the grid can move the current cell; blocked signals keep the currentCellChanged
    // handler from running on a half-filled grid.
    const QSignalBlocker block(grid_);
    grid_->clear();
    grid_->setCols(int(fldcoll.size()) + 1);
    // One row for the headings plus one for each record, but at least two: five records give six
    // rows, and an empty list still has a blank row 1 under its heading.
    grid_->setRows(std::max(2, rs.recordCount() + 1));
    grid_->setFixedRows(1);
    masked_.assign(fldcoll.size(), false);
    types_.assign(fldcoll.size(), 0);
    list1_->clear();
    for (int c = 0; c < int(fldcoll.size()) && c < rs.fieldCount(); ++c) {
        grid_->setTextMatrix(0, c, rs.field(c).name);
        list1_->addItem(rs.field(c).name);
        // Must be settled before the rows are read below, because it decides whether a cell gets
        // its text or the mask. An empty password stays empty, so the user can see that none is
        // stored.
        masked_[size_t(c)] = RecordsetModel::isPasswordColumn(fldcoll[size_t(c)].FLDNAME);
        types_[size_t(c)] = rs.field(c).type;
    }
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        for (int c = 0; c < int(fldcoll.size()); ++c) {
            const QString text = core::ToStr(rs.value(c));
            grid_->setTextMatrix(row, c, masked_[size_t(c)] && !text.isEmpty() ? kMask : text);
        }
        grid_->setTextMatrix(row, markColumn(), QString());
    }
    // The cells as read, as stored: a save writes the cells that differ from them.
    shownRows_.clear();
    // After the loop above, row is one past the last record, so the blank row of an empty list
    // gets no entry and cmdok_Click passes it over. The key is the grid row number, so rows must
    // keep their places between loading and saving.
    for (int r = 1; r < row; ++r) {
        QStringList cells;
        for (int c = 0; c < int(fldcoll.size()); ++c) cells << grid_->textMatrix(r, c);
        shownRows_.insert(r, cells);
    }
    grid_->setColWidth(0, 2000);
    if (grid_->cols() > 2) grid_->setColWidth(1, 2500);
    grid_->setColWidth(markColumn(), 0);
    grid_->setFixedCols(1);
}

// Counts marked rows, including one whose cell was opened and left with its old value; cmdok_Click
// may therefore write fewer rows than this returns.
int frmMultiupdate::changedRows() const {
    int n = 0;
    for (int r = 1; r < grid_->rows(); ++r)
        if (grid_->textMatrix(r, markColumn()) == QLatin1String("Y")) ++n;
    return n;
}

// Matches by heading text, not by position, ignoring case and outer blanks; the first match wins.
// The pointer leads into fldcoll and holds only while that list is unchanged. Null means no
// definition, and gridEdit then does nothing.
const FldProps* frmMultiupdate::fieldOfColumn(int col) const {
    const QString name = grid_->textMatrix(0, col).trimmed();
    for (const FldProps& f : fldcoll)
        if (f.FLDNAME.trimmed().compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// Tests isHidden, which tells whether the editor itself was hidden, so an editor still counts as
// open while the whole window is not visible.
QWidget* frmMultiupdate::openEditor() const {
    for (QWidget* e : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(zvtxtedit_),
                       static_cast<QWidget*>(zvDate1_)})
        if (!e->isHidden()) return e;
    return nullptr;
}

// Key fields are never edited, because the row is found again by its code. An editable, unmasked
// cell opens the editor of its column type; any other cell reacts only to Enter, by running the
// field's dblclickfunction if it has one.
void frmMultiupdate::gridEdit(int keyAscii) {
    const int row = grid_->row(), col = grid_->col();
    if (row < grid_->fixedRows() || col < 0 || col >= markColumn()) return;
    const FldProps* f = fieldOfColumn(col);
    if (!f || f->Key) return;
    if (f->iseditable && !masked_[size_t(col)]) {
        QWidget* editor = text1_;
        if (core::IsNumericType(types_[size_t(col)])) {
            // A minus only where the definition allows one, as on the master screen.
            zvtxtedit_->setAllowNegative(f->AllowNegative);
            editor = zvtxtedit_;
        } else if (core::IsDateType(types_[size_t(col)]))
            editor = zvDate1_;
        // At most one editor may be open, as openEditor returns the first one it finds and
        // gridfocus writes that one's value.
        if (QWidget* open = openEditor(); open && open != editor) open->hide();
        // The cell is remembered because the grid's current cell has already moved on by the time
        // the value is written.
        editRow_ = row;
        editCol_ = col;
        core::BeginGridCellEdit(grid_, editor, keyAscii);
        return;
    }
    if (keyAscii != 13 || f->dblclickfunction.trimmed().isEmpty()) return;
    HookArgs args{this, grid_, QString(), nullptr};
    const HookCall call = CallFieldHook(HookSite::BulkEditEnter, f->dblclickfunction, args);
    if (call.failed()) ReportHookError(*call.error, f->dblclickfunction, f->FLDNAME);
}

// Checks only the text editor, through the hook named in cvalidate; a field without one accepts
// every text.
bool frmMultiupdate::validateText() {
    const FldProps* f = editCol_ >= 0 ? fieldOfColumn(editCol_) : nullptr;
    if (!f || f->cvalidate.trimmed().isEmpty()) return true;
    HookArgs args{this, text1_, QString(), nullptr};
    return AcceptsValue(CallFieldHook(HookSite::BulkEditValidate, f->cvalidate, args), f->cvalidate,
                        f->FLDNAME + QStringLiteral(" of ") + tabname);
}

// Returns true when nothing is left open, which includes an editor already hidden, and false when
// the check refused the value and the entry must continue. Callers must stop on false, or the
// typed value would be missing from what they do next.
bool frmMultiupdate::leaveEditor(QWidget* editor) {
    if (!editor || editor->isHidden()) return true;
    if (editor == text1_ && !validateText()) {
        // The check can run a hook that hides the editor, and focus is given back only if it is
        // still there.
        if (!text1_->isHidden()) text1_->setFocus();
        return false;
    }
    gridfocus();
    return true;
}

// Writes the open editor's value into the remembered cell without checking it; leaveEditor does
// that first. A number passes through a double, so the cell shows it as the conversion prints it
// and not necessarily as typed.
void frmMultiupdate::gridfocus() {
    QWidget* e = openEditor();
    if (!e || editRow_ < 0) return;
    QString text;
    if (e == zvtxtedit_)
        text = core::ToStr(base::Value(core::ToDbl(base::Value(zvtxtedit_->text()))));
    else if (e == text1_)
        text = text1_->text();
    else
        text = core::ToStr(base::Value(zvDate1_->value()));
    grid_->setTextMatrix(editRow_, editCol_, text);
    // The mark is set even if the text did not change; cmdok_Click sorts that out by comparing
    // with shownRows_.
    grid_->setTextMatrix(editRow_, markColumn(), QStringLiteral("Y"));
    text1_->hide();
    zvtxtedit_->hide();
    zvDate1_->hide();
    editRow_ = editCol_ = -1;
}

bool frmMultiupdate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* editor = nullptr;
            if (watched == text1_)
                editor = text1_;
            else if (watched == zvtxtedit_->textBox())
                editor = zvtxtedit_;
            else if (auto* w = qobject_cast<QWidget*>(watched); w && zvDate1_->isAncestorOf(w))
                editor = zvDate1_;
            if (editor) {
                if (leaveEditor(editor)) grid_->setFocus();
                // Enter is consumed even when the value is refused, so it cannot travel on to the
                // dialog and press its default button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMultiupdate::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Above its design size the grid takes the room and the buttons keep to the
    // bottom; at or below it nothing moves.
    const QRect outer = frameGeometry();
    const int w = int(ui::pixelsToTwips(outer.width())), h = int(ui::pixelsToTwips(outer.height()));
    if (w <= 12120 || h <= 8670) return;
    // Measured before the frame moves, so that the distance between grid and frame survives the
    // resize. In the design layout it is 5880 - 5775 = 105 twips; a height of 10000 then puts the
    // frame at about 10000 - 600 - 1815 = 7585 and makes the grid about 7480 high.
    const int gap = int(ui::pixelsToTwips(frame_->y() - grid_->geometry().bottom() - 1));
    const int frameTop = h - 600 - int(ui::pixelsToTwips(frame_->height()));
    frame_->move(frame_->x(), px(std::max(0, frameTop)));
    grid_->resize(px(std::max(0, w - 360 - 400)), px(std::max(0, frameTop - gap)));
}

// Searches the column the list is ordered by. If currorder is not exactly one field name, for
// instance two names with a comma, column 0 is searched instead.
bool frmMultiupdate::find(const QString& text) {
    int col = 0;
    for (int c = 0; c < int(fldcoll.size()); ++c)
        if (fldcoll[size_t(c)].FLDNAME.trimmed().compare(currorder.trimmed(),
                                                         Qt::CaseInsensitive) == 0)
            col = c;
    return selectFirstFrom(1, col, text);
}

// Selects the first row at or below fromRow whose cell starts with the text, ignoring case: "ab"
// finds "Abc". An empty text matches the first row tried, and a col of -1 goes straight to the
// message. The search does not wrap round to the top.
bool frmMultiupdate::selectFirstFrom(int fromRow, int col, const QString& text) {
    // Blanks around the search text or the cell do not count.
    const QString t = text.trimmed().toUpper();
    for (int r = fromRow; col >= 0 && r < grid_->rows(); ++r) {
        if (grid_->textMatrix(r, col).trimmed().toUpper().startsWith(t)) {
            grid_->setFocus();
            grid_->setCurrent(r, col);
            grid_->scrollToItem(grid_->item(r, col));
            return true;
        }
    }
    ui::msgBox(QStringLiteral("Sorry not found"));
    grid_->setFocus();
    return false;
}

bool frmMultiupdate::seek(bool fromNext) {
    const QString wanted =
        list1_->currentItem() ? list1_->currentItem()->text().trimmed().toUpper() : QString();
    int col = -1;
    for (int c = 0; c < markColumn() && col < 0 && !wanted.isEmpty(); ++c)
        if (grid_->textMatrix(0, c).trimmed().toUpper() == wanted) col = c;
    // Next starts one row below the current one, so repeated clicks walk down the matches. With no
    // column chosen in the list, col stays -1 and nothing is found.
    return selectFirstFrom(fromNext ? grid_->row() + 1 : 1, col, text3_->text());
}

void frmMultiupdate::cmdok_Click() {
    // A value still open in a cell editor is part of what the user saves.
    if (QWidget* e = openEditor(); e && !leaveEditor(e)) return;
    // The record hook runs before anything is written. "E" keeps the window open with the changes
    // still in the grid, and "X" closes it as accepted without writing a row here.
    const QString r = MasterRecordHookForTag(Tag, QStringLiteral("OK"));
    if (r == QLatin1String("E")) {
        ui::msgBox(
            QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later"));
        return;
    }
    if (r == QLatin1String("X")) {
        accept();
        return;
    }
    const QString what = QStringLiteral("Grid view save of ") + tabname;
    try {
        QStringList tableCols;
        for (const db::ColumnInfo& c : core::SharedConnection().columns(tabname))
            tableCols << c.name.toUpper();
        std::vector<MasterGridRow> rows;
        for (int row = 1; row < grid_->rows(); ++row) {
            const QString code = grid_->textMatrix(row, 0);
            if (grid_->textMatrix(row, markColumn()) != QLatin1String("Y") ||
                code.trimmed().isEmpty())
                continue;
            const auto shownAt = shownRows_.constFind(row);
            if (shownAt == shownRows_.constEnd()) continue;
            MasterGridRow r;
            r.code = code;
            r.shown = core::ShownRecord(QStringLiteral("The record ") + code.trimmed());
            // Column 0 is the code that identifies the row, so it is neither compared nor written.
            // An emptied number or date cell becomes null, while an emptied text cell is stored as
            // empty text.
            for (int c = 1; c < markColumn(); ++c) {
                if (masked_[size_t(c)]) continue;
                const QString name = grid_->textMatrix(0, c).trimmed();
                const QString text = grid_->textMatrix(row, c);
                const QString was = shownAt->value(c);
                // Every unmasked cell is recorded as shown, unchanged ones too, so this has to
                // come before the comparison that skips them.
                r.shown.show(name, was, QLatin1Char('"') + name + QLatin1Char('"'));
                // Only the cells its user changed are written: another desk's change
                // of the row's other fields since the grid read it stays.
                if (text == was) continue;
                r.changed << name;
                // Each cell goes back as a value of its column's type.
                if (core::IsNumericType(types_[size_t(c)]))
                    r.row.push_back({name, text.trimmed().isEmpty()
                                               ? base::Value::null()
                                               : base::Value(core::ToDbl(base::Value(text)))});
                else if (core::IsDateType(types_[size_t(c)]))
                    r.row.push_back({name, text.trimmed().isEmpty()
                                               ? base::Value::null()
                                               : base::Value(core::ToDate(base::Value(text)))});
                else
                    r.row.push_back({name, base::Value(text)});
            }
            // A cell changed from "A" to "B" and back to "A" leaves its row marked but with
            // nothing to write. This test must precede the upload flags, which would make such a
            // row look changed.
            if (r.row.empty()) continue;
            if (tableCols.contains(QStringLiteral("ISUPLOADED")))
                r.row.push_back({QStringLiteral("isuploaded"), base::Value(0)});
            if (tableCols.contains(QStringLiteral("ISMODIFIED")))
                r.row.push_back({QStringLiteral("isModified"), base::Value(1)});
            rows.push_back(std::move(r));
        }
        // The rows of one Ok are written together or not at all.
        if (!rows.empty()) SaveMasterGridRows(tabname, rows);
    } catch (const base::Error& e) {
        // A refusal has already been shown in its own words. The window stays open on each
        // failure, so the typed values remain for another try.
        if (core::ShownAsMasterRefusal(e, what)) return;
        // A failed row was logged where it was written; anything else is logged here.
        auto* failed = dynamic_cast<const core::QueryError*>(&e);
        if (!failed) core::LogError(what, true, 1, &e);
        ui::msgBox(core::FailureMessage(QStringLiteral("Error has ocurred in execution query.")),
                   ui::Critical);
        return;
    }
    // Also reached when no row differed from what was read; Ok then just closes the window.
    accept();
}

}  // namespace masters
