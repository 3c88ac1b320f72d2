/*
 * Runs the window in which the user ticks several rows of a list. The caller sets the members,
 * calls formuse and exec, and then reads the chosen codes from RETCOLL. The rows come either from
 * a query read on demand or from a loaded recordset, and rows_ hides the difference from most of
 * the code. A tick is held in three places that must change together: the code in RETCOLL, its
 * display text in NAMECOLL under the same code, and the mark in the model. A change of order
 * replaces the rows and marks them again from RETCOLL, and done settles what the caller gets.
 */
#include "MULSEL.h"
#include "OrderButtons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "ColumnSearch.h"
#include "Conversions.h"
#include "HookDispatch.h"
#include "ListLayoutMemory.h"
#include "ListRows.h"
#include "Logs.h"
#include "MultiSelectModel.h"
#include "RecordsetModel.h"
#include "ScreenMemory.h"
#include "Statements.h"
#include "TextUtilities.h"
#include "detail/ErrorText.h"
#include "frmShortList.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace masters {

namespace {

// The editor of the edit column: digits only, right-aligned.
class DigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* e = new QLineEdit(parent);
        // eventFilter recognises the cell editor by this name and lets its keys pass.
        e->setObjectName(QStringLiteral("ZVTEXT"));
        e->setMaxLength(12);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        return e;
    }
};

bool sameText(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Builds the widgets only; no list is read before load, because the caller sets its members after
// construction.
MULSEL::MULSEL(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MULSEL"));
    setWindowTitle(QStringLiteral("Multiple Select ..."));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(ui::twipsToPixels(10665), ui::twipsToPixels(8175));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);
    // The window starts with collections of its own, so it has something to write to when the
    // caller sets none.
    rs2 = std::make_shared<db::Recordset>();
    RETCOLL = std::make_shared<base::Collection>();

    grid_ = ui::placeInTwips<QTableView>(this, "MSHFlexGrid1", 120, 120, 10455, 4695);
    QFont gridFont(QStringLiteral("MS Sans Serif"));
    gridFont.setPointSizeF(9.75);
    // Regular whatever the window's font: only a chosen row is drawn bold.
    gridFont.setBold(false);
    grid_->setFont(gridFont);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(285));
    // The delegate serves the whole grid, so any cell the model lets the user edit gets the digits
    // editor.
    grid_->setItemDelegate(new DigitsDelegate(grid_));
    QPalette gp = grid_->palette();
    gp.setColor(QPalette::Highlight, QColor(196, 200, 227));
    gp.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    grid_->setPalette(gp);
    model_ = new MultiSelectModel(this);
    grid_->setModel(model_);
    // The press has already made the clicked cell current, and chkkey works on the current row. A
    // click in the edit column just places the cursor for typing and does not tick the row.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() != model_->editColumn()) chkkey();
    });

    label1_ = ui::placeInTwips<QLabel>(this, "Label1", 7680, 4800, 2655, 255);
    label1_->setAutoFillBackground(true);
    QPalette lp = label1_->palette();
    lp.setColor(QPalette::Window, QColor(255, 192, 192));
    lp.setColor(QPalette::WindowText, QColor(192, 0, 0));
    label1_->setPalette(lp);
    // On one line, as wide as the hint needs: at the system's size its second
    // word was cut off.
    auto* keysHelp = ui::placeInTwips<QLabel>(this, "Label4", 360, 4920, 2900, 375);
    keysHelp->setText(QStringLiteral("F1:Help     F6: Short List"));
    auto* ok = ui::placeInTwips<QPushButton>(this, "Command1", 6000, 4920, 1575, 615);
    ok->setText(QStringLiteral("&Ok"));
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    auto* all = ui::placeInTwips<QPushButton>(this, "Command2", 7680, 5160, 1215, 375);
    all->setText(QStringLiteral("&Select All"));
    connect(all, &QPushButton::clicked, this, [this] { selectAll(); });
    auto* none = ui::placeInTwips<QPushButton>(this, "Command3", 9000, 5160, 1215, 375);
    none->setText(QStringLiteral("&Un Select All"));
    connect(none, &QPushButton::clicked, this, [this] { unselectAll(); });
    auto* done = ui::placeInTwips<QLabel>(this, "Label2", 360, 5640, 2655, 375);
    done->setText(QStringLiteral("Press F5: when done"));
    auto* search = ui::placeInTwips<QLabel>(this, "Label5", 3600, 5640, 975, 255);
    search->setText(QStringLiteral(" Search"));
    searchOn_ = ui::placeInTwips<QComboBox>(this, "cmbSearchon", 5880, 5880, 2055, 360);
    auto* eq = ui::placeInTwips<QLabel>(this, "Label6", 8040, 5940, 255, 255);
    eq->setText(QStringLiteral("="));
    searchText_ = ui::placeInTwips<QLineEdit>(this, "txtSearchText", 8280, 5873, 1215, 375);
    auto* find = ui::placeInTwips<QPushButton>(this, "cmdsearch", 9600, 5873, 855, 375);
    find->setText(QStringLiteral("F3: Find"));
    connect(find, &QPushButton::clicked, this, [this] { this->find(); });
    label3_ = ui::placeInTwips<QLabel>(this, "Label3", 360, 6120, 5175, 255);
    label3_->setText(QStringLiteral("Curr Order"));

    auto* area = ui::placeInTwips<QScrollArea>(this, "ordersArea", 0, 6480, 9500, 450);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It is created without a parent because setWidget hands it over to the scroll area.
    orderStrip_ = new QWidget;
    orderStrip_->setObjectName(QStringLiteral("ordersStrip"));
    orderStrip_->resize(ui::twipsToPixels(9500), ui::twipsToPixels(375));
    area->setWidget(orderStrip_);
    // A hidden pattern that is handed to BuildOrderButtons; it is not itself a button for the
    // user.
    template_ = ui::placeInTwips<QPushButton>(orderStrip_, "Command0", 360, 0, 1215, 375);
    template_->hide();

    add_ = ui::placeInTwips<QPushButton>(this, "CMDADD", 9600, 6480, 975, 375);
    add_->setText(QStringLiteral("&Add"));
    add_->hide();
    connect(add_, &QPushButton::clicked, this, [this] { addClicked(); });

    QFont red(QStringLiteral("Arial"));
    red.setPointSizeF(8.25);
    red.setBold(true);
    selected_ = ui::placeInTwips<QLabel>(this, "LBLSELECTED", 240, 6960, 7815, 975);
    selected_->setWordWrap(true);
    selected_->setFont(red);
    QPalette rp = selected_->palette();
    rp.setColor(QPalette::WindowText, QColor(255, 0, 0));
    rp.setColor(QPalette::Text, QColor(255, 0, 0));
    selected_->setPalette(rp);
    // It covers the same place as the label above; ShowSelectedService shows one of the two,
    // depending on the length of the text.
    txtlist_ = ui::placeInTwips<QPlainTextEdit>(this, "TXTLIST", 360, 6960, 7695, 1095);
    txtlist_->setReadOnly(true);
    txtlist_->setFont(red);
    txtlist_->setPalette(rp);
    txtlist_->hide();

    // Qt makes the push buttons of a dialog auto-default, and Enter could then press one of them.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    installEventFilter(this);
    // This has to come after the widgets are made: the loop reaches just those that exist by now.
    // The filter sits on each of them so that F5, Esc and the other keys work wherever the focus
    // is.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

MULSEL::~MULSEL() = default;

// The first row becomes current in the second column, or in the first when there is no other. An
// empty list is left without a current row by setCurrentRow.
void MULSEL::formuse() {
    load();
    setCurrentRow(0, qMin(1, model_->columnCount() - 1));
}

void MULSEL::load() {
    // A second call must not take a new copy for atOpening_, which would then hold the user's
    // choices.
    if (loaded_) return;
    loaded_ = true;
    if (!RETCOLL) RETCOLL = std::make_shared<base::Collection>();
    // Copied before the already selected codes are ticked, so a cancel gives the caller back
    // exactly what was passed in.
    atOpening_ = *RETCOLL;
    if (!rs2) rs2 = std::make_shared<db::Recordset>();
    rows_ = RowsOf(listQuery, rs2);
    searchOn_->clear();
    grid_->setProperty("Tag", TAGNAME);
    corder = currord;
    if (!addfunc.trimmed().isEmpty()) add_->show();

    // The first field holds the code when CODEFLD is blank or names no field of the list.
    int codeField = 0;
    for (int f = 0; f < rows_->fieldCount(); ++f)
        if (!CODEFLD.trimmed().isEmpty() && sameText(rows_->field(f).name, CODEFLD)) {
            codeField = f;
            break;
        }
    if (!onDemand() && rs2->recordCount() > 0) rs2->moveFirst();
    // The edit column exists when the caller gave a collection to receive its values.
    model_->setRows(rows_, codeField, EDITCOL != nullptr, gridcols);
    sizeColumns();

    // The current order is one the window offers, and always under its column,
    // so that re-reading the list orders by a column and never by a caption.
    orders_ = OfferOrders(ordstr, corder, false);
    if (const OfferedOrder* o = orders_.currentOrder()) corder = o->expression;
    buildOrderButtons();
    label3_->setText(QStringLiteral("Current Order  ") + corder);

    try {
        // A remembered state that cannot be restored is reported, and the window still opens.
        restoreRememberedState();
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
    }
    NAMECOLL.clear();
    // Done after the remembered order is restored, because that may replace the rows in which the
    // codes are looked up.
    preFillCollectionwithSelected();
    for (int c = 0; c < model_->columnCount(); ++c)
        searchOn_->addItem(model_->headerData(c, Qt::Horizontal).toString());
    if (searchOn_->count() > 0) searchOn_->setCurrentIndex(0);
}

// The fixed widths go first, since they are set outright and would undo the widening. Each re-read
// of the list runs this again.
void MULSEL::sizeColumns() {
    applyColumnWidths();
    ui::widenColumnsToCaptions(grid_);
    // A chosen row is drawn bold: its values are measured so, or ticking a lab
    // number cuts it.
    QFont chosen = grid_->font();
    chosen.setBold(true);
    ui::widenColumnsToValues(grid_, chosen);
}

void MULSEL::applyColumnWidths() {
    const int columns = model_->columnCount();
    // Later settings win: the general width, then the second column, the edit and mark columns,
    // and last the caller's list.
    for (int c = 0; c < columns; ++c) grid_->setColumnWidth(c, ui::twipsToPixels(1200));
    if (columns > 1) grid_->setColumnWidth(1, ui::twipsToPixels(3500));
    if (model_->editColumn() >= 0)
        grid_->setColumnWidth(model_->editColumn(), ui::twipsToPixels(400));
    grid_->setColumnWidth(model_->markColumn(), ui::twipsToPixels(300));
    if (deflens.trimmed().isEmpty()) return;
    // Here the columns of the width list count from 1.
    const int pairs = int(core::ToDbl(core::Token(1, deflens, QLatin1Char('~'))));
    for (int i = 0; i < pairs; ++i) {
        // "2~1~900~2~4000" means two pairs: tokens 2 and 3 give column 1 a width of 900, tokens 4
        // and 5 give column 2 a width of 4000. These land on grid columns 0 and 1.
        const int column = int(core::ToDbl(core::Token(2 + 2 * i, deflens, QLatin1Char('~'))));
        const int width = int(core::ToDbl(core::Token(3 + 2 * i, deflens, QLatin1Char('~'))));
        // A pair without a usable column or width is passed over, and the column keeps the width
        // set above.
        if (column <= 0 || width <= 0 || column > columns) continue;
        grid_->setColumnWidth(column - 1, ui::twipsToPixels(width));
    }
}

void MULSEL::buildOrderButtons() {
    BuildOrderButtons(orderButtons_, orderStrip_, template_, orders_, {1215, 9500, false}, this,
                      [this](int k) {
                          const QString previous = corder;
                          // REDRAWGRID reads the order from corder, so it is set first and put
                          // back when the list cannot be read. Otherwise type-ahead and the
                          // remembered order would follow an order the grid does not show.
                          corder = orders_.entries[size_t(k)].expression;
                          if (!REDRAWGRID()) corder = previous;
                      });
}

// Without a current cell the first row counts as current; -1 means the list is empty.
int MULSEL::currentRow() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : (model_->rowCount() > 0 ? 0 : -1);
}

// Call this before a loop over all rows: a list read on demand may not yet know its full length,
// and the model would report too few rows.
void MULSEL::countRows() {
    rows_->count();
    model_->rowsGrew();
}

void MULSEL::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A list read on demand is counted once it is on screen.
    CountAfterPaint(grid_->viewport(), this, rows_, [this] { model_->rowsGrew(); });
}

// A negative column keeps the present one, and a row outside the list is ignored.
void MULSEL::setCurrentRow(int row, int column) {
    // The row may come from a search that read further than the model knows, so the model catches
    // up before the range is tested.
    model_->rowsGrew();
    if (row < 0 || row >= model_->rowCount()) return;
    if (column < 0) column = qMax(0, grid_->currentIndex().column());
    const QModelIndex i = model_->index(row, qMin(column, model_->columnCount() - 1));
    grid_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(i);
    // Positions in the recordset count from 1, so grid row 0 is position 1. A list read on demand
    // does not use this recordset.
    if (!onDemand()) rs2->setAbsolutePosition(row + 1);
}

// Adds a code once: a second row with the same code returns early and leaves the collections
// alone. The text of the second column is kept under the code, so that chosenLine can show it
// without going back to the row.
void MULSEL::choose(int row) {
    const QString code = model_->code(row);
    if (RETCOLL->contains(code)) return;
    RETCOLL->add(code, code);
    if (!NAMECOLL.contains(code)) NAMECOLL.add(model_->cellText(row, 1), code);
    model_->setMarked(row, true);
}

// Toggles the current row. An unmarked row whose code is not yet chosen is ticked and the cursor
// moves down; a marked row is unticked and the cursor stays. An unmarked row whose code is already
// in RETCOLL changes nothing.
void MULSEL::chkkey() {
    const int row = currentRow();
    if (row < 0) return;
    const QString code = model_->code(row);
    if (code.isEmpty()) return;  // a row without a code cannot be kept under it
    if (!model_->isMarked(row) && !RETCOLL->contains(code)) {
        choose(row);
        // The next typed letter starts a new prefix and does not continue the one that led to this
        // row.
        prkey.clear();
        label1_->clear();
        if (row < model_->rowCount() - 1) setCurrentRow(row + 1);
    } else if (model_->isMarked(row)) {
        if (RETCOLL->contains(code)) RETCOLL->remove(code);
        if (NAMECOLL.contains(code)) NAMECOLL.remove(code);
        model_->setMarked(row, false);
    }
    ShowSelectedService();
}

void MULSEL::selectAll() {
    // Starting from empty collections puts the codes in the order of the list, whatever was ticked
    // before.
    RETCOLL->clear();
    NAMECOLL.clear();
    model_->clearMarks();
    countRows();
    for (int r = 0; r < model_->rowCount(); ++r)
        if (!model_->code(r).trimmed().isEmpty()) choose(r);
    ShowSelectedService();
}

void MULSEL::unselectAll() {
    // The collection is emptied in place, not replaced, because the caller may hold the same one.
    RETCOLL->clear();
    NAMECOLL.clear();
    model_->clearMarks();
    ShowSelectedService();
}

// Ticks the rows of the codes passed in as already chosen, ignoring letter case and outer blanks.
// A code that the list does not hold is left out.
void MULSEL::preFillCollectionwithSelected() {
    const auto& already = coll_AlreadySelectedItemsinCaseofMultiple;
    if (!already || already->isEmpty()) return;
    // One pass over the codes finds the first row of each.
    QHash<QString, int> firstRow;
    for (const base::Value& item : *already)
        firstRow.insert(core::ToStr(item).trimmed().toCaseFolded(), -1);
    // Codes that differ just in case or blanks share one entry, so this counts distinct codes and
    // can reach zero.
    int row = 0, missing = int(firstRow.size());
    // Returning true ends the scan. For the codes B and a over rows a, c, B, a, row 0 leaves one
    // missing and row 2 leaves none, so the last row is not read.
    rows_->scan(0, -1, model_->codeField(), [&](const base::Value& v) {
        auto it = firstRow.find(core::ToStr(v).trimmed().toCaseFolded());
        if (it != firstRow.end() && it.value() < 0) {
            it.value() = row;
            --missing;
        }
        ++row;
        return missing == 0;
    });
    // The scan may have read rows the model does not know yet, and choose asks the model for them.
    model_->rowsGrew();
    // This goes by the caller's collection and not by the rows, so RETCOLL keeps the caller's
    // order.
    for (const base::Value& item : *already) {
        const int at = firstRow.value(core::ToStr(item).trimmed().toCaseFolded(), -1);
        if (at >= 0) choose(at);
    }
    ShowSelectedService();
}

// Blank names are left out, so "CBC", "" and "ESR" give "CBC , ESR".
QString MULSEL::chosenLine() const {
    QStringList parts;
    for (const base::Value& v : NAMECOLL) {
        const QString t = core::ToStr(v).trimmed();
        if (!t.isEmpty()) parts << t;
    }
    return parts.join(QStringLiteral(" , "));
}

void MULSEL::ShowSelectedService() {
    const QString line = chosenLine();
    // Text of up to 330 characters fits the label's role; from 331 on the read-only box takes
    // over, since it can scroll.
    const bool longLine = line.trimmed().size() > 330;
    txtlist_->setVisible(longLine);
    selected_->setVisible(!longLine);
    txtlist_->setPlainText(line);
    selected_->setText(line);
}

// Reads the list again in the order of corder and returns false when that fails. The new rows go
// into fresh objects first, so after a failure the grid, the rows and the ticks are still the old
// ones; the caller then puts corder back.
bool MULSEL::REDRAWGRID() {
    auto fresh = std::make_shared<db::Recordset>();
    std::shared_ptr<db::ListQuery> freshList;
    try {
        if (onDemand())
            freshList = core::OpenListQuery(Query, corder, QString(), tmpConn);
        else
            core::OpenRecordset(*fresh, Query + QStringLiteral(" order by ") + corder, 3, 1,
                                tmpConn);
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
        return false;
    }
    // Hidden while the rows and widths are exchanged, so the half-finished state is not painted.
    grid_->hide();
    if (onDemand()) {
        listQuery = std::move(freshList);
    } else {
        *rs2 = std::move(*fresh);
        if (rs2->recordCount() > 0) rs2->moveFirst();
    }
    rows_ = RowsOf(listQuery, rs2);
    label3_->setText(QStringLiteral("Current Order ") + corder);
    // Every row of a chosen code shows marked again.
    QSet<QString> chosen;
    // Marks belong to the rows being replaced, while the codes in RETCOLL survive, so the new
    // marks are made from those.
    for (const base::Value& v : *RETCOLL) chosen.insert(core::ToStr(v));
    model_->setRows(rows_, model_->codeField(), EDITCOL != nullptr, gridcols, chosen);
    sizeColumns();
    grid_->show();
    // A prefix typed under the old order means nothing in the column of the new one.
    prkey.clear();
    label1_->clear();
    setCurrentRow(0, 0);
    // While load restores a remembered order the window is not on screen yet, and the focus is
    // then left alone.
    if (grid_->isVisible()) grid_->setFocus();
    CountAfterPaint(grid_->viewport(), this, rows_, [this] { model_->rowsGrew(); });
    return true;
}

// Captions can repeat: last picks the final match, otherwise the first one is taken. The result is
// -1 when none fits.
int MULSEL::columnOfHeader(const QString& header, bool last) const {
    int found = -1;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (sameText(model_->headerData(c, Qt::Horizontal).toString(), header)) {
            found = c;
            if (!last) break;
        }
    }
    return found;
}

void MULSEL::find() {
    const int column = columnOfHeader(searchOn_->currentText(), false);
    if (column < 0 || model_->rowCount() == 0) return;
    // The search wraps round the whole list, so its full length has to be known first.
    countRows();
    const QString text = searchText_->text();
    const int rows = model_->rowCount();
    const int current = qMax(0, currentRow());
    // The rows after the current one, then from the top, and the current row
    // last, so that a match there is found too.
    int found = -1;
    // A plain data column is scanned directly in the rows. The extra columns and password columns
    // go through the text of the cell, so that a password's raw value is not what gets compared.
    if (column < model_->dataColumns() &&
        !RecordsetModel::isPasswordColumn(rows_->field(column).name)) {
        auto holds = [&](const base::Value& v) {
            return core::ToStr(v).contains(text, Qt::CaseInsensitive);
        };
        // With 5 rows and row 2 current, the two scans cover 3 and 4, then 0, 1 and 2; the loop
        // below visits the same order through the remainder. An empty search text matches every
        // row, so each Find then moves down by one.
        found = rows_->scan(current + 1, rows, column, holds);
        if (found < 0) found = rows_->scan(0, current + 1, column, holds);
    } else {
        for (int i = 1; i <= rows && found < 0; ++i) {
            const int r = (current + i) % rows;
            if (model_->cellText(r, column).contains(text, Qt::CaseInsensitive)) found = r;
        }
    }
    if (found >= 0) {
        setCurrentRow(found);
        grid_->scrollTo(model_->index(found, column), QAbstractItemView::PositionAtTop);
    } else {
        ui::msgBox(QStringLiteral("Not found"));
    }
    // The focus goes back to the grid so that Enter ticks the row just found.
    if (grid_->isVisible() && grid_->isEnabled()) grid_->setFocus();
}

// Collects typed characters in prkey and jumps to the first row whose ordering column begins with
// them. An order with a comma is not a single column, so typing is ignored there.
void MULSEL::typeAheadKey(QChar ch) {
    if (corder.contains(QLatin1Char(','))) return;
    if (ch == QLatin1Char('\b')) {
        // Backspace shortens the prefix but does not move the current row.
        prkey.chop(1);
    } else if (ch.unicode() >= 32 && ch.unicode() <= 126) {
        const QString column = SearchColumnOfOrder(corder);
        const int field = rows_->fieldIndex(column);
        if (column.isEmpty() || field < 0) {
            ui::msgBox(QStringLiteral("Search criteria ") + corder + QStringLiteral(" not found "));
        } else {
            // The prefix grows just when a row matches: after "glu", an "x" that finds nothing
            // leaves "glu" standing. The blank in "glu " is trimmed for the search yet kept in
            // prkey, so the next letter follows it.
            const int row = rows_->findPrefix(field, (prkey + ch).trimmed());
            if (row >= 0) {
                prkey += ch;
                setCurrentRow(row, qMin(1, model_->columnCount() - 1));
            }
        }
    }
    label1_->setText(prkey);
}

// Ticks every row that meets one condition. It adds to the present choice and unticks nothing;
// leaving the dialog through quit changes nothing.
void MULSEL::shortList() {
    frmShortList dialog(this);
    // The dialog gets the fields without the rows, as it only has to offer names; the comparison
    // runs here.
    dialog.rsdata = std::make_shared<db::Recordset>(rows_->fieldsOnly());
    dialog.exec();
    if (dialog.quit) return;
    const int column = columnOfHeader(dialog.fieldName(), true);
    if (column < 0) return;
    // Rows not yet counted would be missed by the loop below.
    countRows();
    for (int r = 0; r < model_->rowCount(); ++r)
        if (frmShortList::meets(model_->cellText(r, column), dialog.operatorText(), dialog.value()))
            choose(r);
    ShowSelectedService();
}

void MULSEL::addClicked() {
    HookArgs args{nullptr, nullptr, QString(), this};
    const HookCall call = CallFieldHook(HookSite::MultiSelectAdd, addfunc, args);
    if (call.failed()) {
        core::LogError(QStringLiteral("in ADD Button"), false, 1, &*call.error);
        ui::msgBox(
            QStringLiteral("%1 : %2").arg(call.error->number()).arg(call.error->description()),
            ui::Critical);
        return;
    }
    // The list is read again so that a new entry can appear. The order stays the same, so there is
    // nothing to put back if this fails.
    REDRAWGRID();
}

void MULSEL::showHelp() {
    ui::msgBox(
        QStringLiteral("To Select a particular entry just click on it, or  press enter on that "
                       "row. Its color will change and a "
                       "star will appear in the last column.Now You can do the same with other "
                       "entries too.When done press F5. "
                       "You can also use F6 For selecting a particular group of entries  what You "
                       "have to do is write the name "
                       "of that field,operator and then th value. Automatically the Group will be "
                       "selected.You can also use "
                       "SELECT ALL for selecting all the entries"));
}

// The order comes before the layout: REDRAWGRID sizes the columns afresh, which would override a
// layout loaded earlier. A remembered order is looked up among the offered ones, and an empty
// answer keeps the present order.
void MULSEL::restoreRememberedState() {
    ListLayoutMemory memory(TAGNAME, nullptr);
    if (!memory.active()) return;
    const QString order = memory.offeredOrder(orders_, corder, &OfferedOrder::expression);
    if (!order.isEmpty()) {
        const QString previous = corder;
        corder = order;
        if (!REDRAWGRID()) corder = previous;
    }
    core::LoadGridLayout(this);
}

// Runs at each close of the window, cancelled or not. A failed re-read puts corder back, so the
// order stored here belongs to the list on screen.
void MULSEL::rememberState() {
    ListLayoutMemory memory(TAGNAME, nullptr);
    if (!memory.active()) return;
    core::SaveGridLayout(this);
    memory.rememberOrder(corder);
}

// Sees key presses before the widget they are sent to. The window's own keys are handled first,
// then the input fields keep their text, and what remains is type-ahead. True stops the key here;
// false lets it go on to the widget.
bool MULSEL::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    // The widget the key was sent to; the keys handled here never travel on to
    // the parents, so none is handled twice.
    auto* focus = qobject_cast<QWidget*>(watched);
    if (!focus) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool inEditor = focus && focus->objectName() == QLatin1String("ZVTEXT");
    if (inEditor) return false;
    switch (key->key()) {
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_F5:
            accept();
            return true;
        case Qt::Key_F1:
            showHelp();
            return true;
        case Qt::Key_F3:
            find();
            return true;
        case Qt::Key_F6:
            shortList();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focus == grid_) {
                // In the edit column Enter opens the cell for typing; elsewhere in the grid it
                // ticks or unticks the row.
                const QModelIndex i = grid_->currentIndex();
                if (i.isValid() && i.column() == model_->editColumn())
                    grid_->edit(i);
                else
                    chkkey();
                return true;
            }
            return false;
        default:
            break;
    }
    // Keys typed into the find box or chosen in the lists are theirs alone.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus))
        return false;
    // A key in the edit column is left to the grid, which opens the editor with it. The second
    // test matters when there is no edit column: a grid without a current cell reports column -1,
    // which could equal the negative editColumn and switch type-ahead off.
    if (focus == grid_ && grid_->currentIndex().column() == model_->editColumn() &&
        model_->editColumn() >= 0)
        return false;
    if (const auto c = TypeAheadChar(key)) {
        typeAheadKey(*c);
        return true;
    }
    return false;
}

void MULSEL::closeEvent(QCloseEvent* event) {
    // The closing box keeps what was chosen, as Ok does.
    event->accept();
    // The base handler is not called, because QDialog treats closing as a reject and the choices
    // would be undone.
    done(QDialog::Accepted);
}

// Ok, F5, Esc and the closing box all end here, as accept and reject both call done. This makes it
// the one place that fixes the result for the caller.
void MULSEL::done(int result) {
    cancelled_ = result != QDialog::Accepted;
    // The old content is copied back into the same collection, so a caller that shares it sees the
    // choice undone. The edited values are left untouched on a cancel.
    if (cancelled_) {
        *RETCOLL = atOpening_;
    } else if (EDITCOL) {
        EDITCOL->clear();
        // Values are gathered for chosen codes only: a value typed in a row that is not ticked is
        // dropped, and a chosen code with no value gets no entry.
        for (const base::Value& v : *RETCOLL) {
            const QString code = core::ToStr(v);
            const QString edited = model_->editValue(code);
            if (!edited.isEmpty()) EDITCOL->add(edited, code);
        }
    }
    // The layout is a convenience, so a failure to store it is logged and the window still closes
    // with its result.
    try {
        rememberState();
    } catch (const std::exception& e) {
        core::LogError(QStringLiteral("list layout of ") + TAGNAME, false, 1,
                       dynamic_cast<const base::Error*>(&e));
    }
    QDialog::done(result);
}

}  // namespace masters
