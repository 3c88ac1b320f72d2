/*
 * Shows the rows of a query in a grid, lets the user order and search them, and hands the chosen
 * one back through chosenRow. The rows live in RS1 or, when onDemand is true, in listQuery;
 * useRows puts either behind rows_ and the model, which the other methods work through. The
 * current row is RS1's position in the first case and current_ in the second. A change of order or
 * direction goes through REDRAWGRID, which reads the rows afresh. Ok, Esc and closing the window
 * all end in done, which remembers the layout.
 */
#include "lISTfORM.h"
#include "ColumnSearch.h"
#include "OrderButtons.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <limits>

#include "Conversions.h"
#include "HookDispatch.h"
#include "ListLayoutMemory.h"
#include "ListRows.h"
#include "Logs.h"
#include "RecordsetModel.h"
#include "ScreenMemory.h"
#include "Statements.h"
#include "TextUtilities.h"
#include "ValueTests.h"
#include "detail/ErrorText.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace masters {

namespace {

QFont boldFont() {
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    return f;
}

void darkRedBold(QLabel* l) {
    l->setFont(boldFont());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 0));
    l->setPalette(p);
}

// The width a column of that defined size gets, in twips.
int defaultColumnTwips(std::int64_t size) {
    // A size of 10 gives 10 x 120 = 1200 twips; below 4 the column still gets 400, so a narrow or
    // zero-sized field can be seen.
    if (size > 40) return 4500;
    if (size < 4) return 400;
    return int(size) * 120;
}

// The view shows the rows it showed before `added` rows came in above them (or,
// below 0, went).
void keepRowsInView(QTableView* grid, int added) {
    if (added == 0) return;
    grid->doItemsLayout();  // the scroll range takes in the rows first
    QScrollBar* bar = grid->verticalScrollBar();
    // The bar counts rows or pixels, depending on the scroll mode: 50 rows added above, each 19
    // pixels high, move it by 50 or by 950.
    const int unit = grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                         ? 1
                         : grid->verticalHeader()->defaultSectionSize();
    bar->setValue(bar->value() + added * unit);
}

// Rows shown before their numbers are known: the row-number column is given the
// width of the widest number a list can have (its count is not known yet, nor how
// many digits it takes), measured as the header measures its own sections, and
// keeps it, so that the columns stay where they are when the numbers come.
void roomForEveryRowNumber(QHeaderView* header) {
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Vertical;
    QFont bold = header->font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.text = QString::number(std::numeric_limits<int>::max());
    const int width =
        header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
    if (width > header->minimumWidth()) header->setMinimumWidth(width);
}

}  // namespace

lISTfORM::lISTfORM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("lISTfORM"));
    setWindowTitle(QStringLiteral("Search Form"));
    RS1 = std::make_shared<db::Recordset>();
    buildControls();
}

lISTfORM::~lISTfORM() = default;

void lISTfORM::buildControls() {
    setFixedSize(ui::twipsToPixels(12300), ui::twipsToPixels(6900));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 192, 192));
    setPalette(pal);

    grid_ = ui::placeInTwips<QTableView>(this, "DataGrid1", 240, 120, 11775, 4575);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(285));
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    model_ = new RecordsetModel(RS1, this);
    grid_->setModel(model_);
    connect(grid_, &QTableView::doubleClicked, this, [this] { OK_Click(); });

    label1_ = ui::placeInTwips<QLabel>(this, "Label1", 240, 4920, 3735, 255);
    darkRedBold(label1_);
    ok_ = ui::placeInTwips<QPushButton>(this, "OK", 6120, 4920, 1215, 375);
    ok_->setText(QStringLiteral("&Ok"));
    connect(ok_, &QPushButton::clicked, this, [this] { OK_Click(); });
    addnew_ = ui::placeInTwips<QPushButton>(this, "addnew", 7440, 4920, 1095, 375);
    addnew_->setText(QStringLiteral("&Add New"));
    addnew_->hide();
    connect(addnew_, &QPushButton::clicked, this, [this] { addnew_Click(); });
    list1_ = ui::placeInTwips<QListWidget>(this, "List1", 8640, 4800, 1455, 645);
    auto* eq = ui::placeInTwips<QLabel>(this, "Label2", 10080, 4920, 375, 375);
    eq->setText(QStringLiteral("="));
    text1_ = ui::placeInTwips<QLineEdit>(this, "Text1", 10560, 4920, 1335, 375);
    seek_ = ui::placeInTwips<QPushButton>(this, "seek", 10080, 5400, 1095, 375);
    seek_->setText(QStringLiteral("&Find"));
    connect(seek_, &QPushButton::clicked, this, [this] { findrecord(true); });
    next_ = ui::placeInTwips<QPushButton>(this, "cmdnext", 11160, 5400, 975, 375);
    next_->setText(QStringLiteral("Ne&xt"));
    connect(next_, &QPushButton::clicked, this, [this] { findrecord(false); });
    label3_ = ui::placeInTwips<QLabel>(this, "Label3", 360, 5400, 5415, 255);
    label3_->setText(QStringLiteral("Viewing in Order"));
    darkRedBold(label3_);

    // The order buttons sit in a strip that scrolls, so any number of orders fits.
    orderArea_ = ui::placeInTwips<QScrollArea>(this, "ordersArea", 0, 5760, 12300, 480);
    orderArea_->setFrameShape(QFrame::NoFrame);
    orderArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    orderArea_->setWidgetResizable(false);
    orderArea_->viewport()->setAutoFillBackground(false);
    orderStrip_ = new QWidget;
    orderStrip_->setObjectName(QStringLiteral("ordersStrip"));
    orderStrip_->resize(ui::twipsToPixels(12300), ui::twipsToPixels(375));
    orderArea_->setWidget(orderStrip_);
    template_ = ui::placeInTwips<QPushButton>(orderStrip_, "Command0", 240, 0, 1335, 375);
    template_->setText(QStringLiteral("Command1"));
    template_->hide();

    auto* frame = ui::placeInTwips<QWidget>(this, "Picture1", 600, 6240, 3495, 375);
    opasc_ = ui::placeInTwips<QRadioButton>(frame, "opasc", 240, 50, 1215, 255);
    opasc_->setText(QStringLiteral("A&scending"));
    opasc_->setChecked(true);
    opdesc_ = ui::placeInTwips<QRadioButton>(frame, "opdesc", 1560, 50, 1695, 255);
    opdesc_->setText(QStringLiteral("&Descending"));
    // clicked, unlike toggled, does not fire for setChecked, so load and setDirection can set the
    // buttons without reading the rows again.
    connect(opasc_, &QRadioButton::clicked, this, [this] { setDirection(QStringLiteral("ASC")); });
    connect(opdesc_, &QRadioButton::clicked, this,
            [this] { setDirection(QStringLiteral("DESC")); });

    auto* help = ui::placeInTwips<QLabel>(this, "Labelhlp", 5640, 6480, 1575, 375);
    help->setText(QStringLiteral("F1:Help  Esc:Quit"));
    recCount_ = ui::placeInTwips<QLabel>(this, "lblreccount", 7440, 6480, 2655, 375);
    // A box nothing reads: 150 twips wide at the window's edge, it showed as a sliver
    // cut off beside the order buttons and took a Tab stop.
    newval_ = ui::placeInTwips<QLineEdit>(this, "newval", 0, 6120, 150, 285);
    newval_->hide();

    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    // Runs after the controls are made, as watchKeys reaches only the children that exist when it
    // is called.
    watchKeys(this);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { growTheEnd(); });
    // setModel gives the view a new selection model, so this is connected after it; another
    // setModel would leave this connection behind on the old one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // syncing_ is set while setCurrentRow moves the selection itself, having already
                // stored the position. Otherwise the new row is stored here: view row 0 is
                // position 1 in the recordset, which counts from 1, while current_ counts from 0
                // like the view.
                if (syncing_ || !current.isValid()) return;
                if (onDemand())
                    current_ = current.row();
                else
                    RS1->setAbsolutePosition(current.row() + 1);
            });
}

void lISTfORM::watchKeys(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
}

void lISTfORM::showEvent(QShowEvent* event) {
    load();
    QDialog::showEvent(event);
    grid_->setFocus();
    // A list read on demand is counted once it is on screen, aside.
    CountAfterPaint(grid_->viewport(), this, rows_, [this] { refreshCount(); });
}

// Call this after RS1's rows or listQuery are replaced; until then rows_ and the model still stand
// on the former rows. A current_ of -1 means no row was chosen yet, which currentRow reads as row
// 0 if there are rows.
void lISTfORM::useRows() {
    rows_ = RowsOf(listQuery, RS1);
    model_->setRows(rows_);
    current_ = -1;
}

// Runs once, on the first show, and its order matters. The rows come first because the field list
// and the widths read them. The offered orders precede the remembered one, which is looked up
// among them. The starting text comes last because restoring an order rereads the rows, empties
// prkey and goes back to row 0.
void lISTfORM::load() {
    if (loaded_) return;
    loaded_ = true;
    if (!RS1) RS1 = std::make_shared<db::Recordset>();
    if (!onDemand() && RS1->recordCount() > 0) RS1->moveFirst();
    useRows();
    grid_->setProperty("Tag", TAGNAME);

    list1_->clear();
    // Items stand in field order, so findrecord uses the row chosen here as the field index.
    for (int f = 0; f < rows_->fieldCount(); ++f) list1_->addItem(rows_->field(f).name);
    applyDefaultWidths();
    ui::widenColumnsToCaptions(grid_);
    ui::widenColumnsToValues(grid_);
    if (list1_->count() > 0) list1_->setCurrentRow(0);

    prkey.clear();
    label1_->clear();
    if (!funccall.trimmed().isEmpty()) addnew_->show();

    // The current order is always one of the offered ones, under its name, so
    // that its expression can be found whenever the list is re-opened.
    orders_ = OfferOrders(ordstr, corder, true);
    if (const OfferedOrder* o = orders_.currentOrder()) corder = o->name;
    buildOrderButtons();

    const bool descending =
        ordtype.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    ordtype = descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    (descending ? opdesc_ : opasc_)->setChecked(true);

    label3_->setText(QStringLiteral("Current Order  ") + corder);
    if (rows_->countKnown()) refreshCount();
    if (rows_->rowCount() > 0) setCurrentRow(0);

    try {
        restoreRememberedState();
    } catch (const std::exception& e) {
        // A broken remembered layout must not keep the list from opening.
        core::LogError(QStringLiteral("list layout of ") + TAGNAME, false, 1,
                       dynamic_cast<const base::Error*>(&e));
    }
    try {
        positionAtStartingText();
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
    }
}

void lISTfORM::applyDefaultWidths() {
    for (int f = 0; f < rows_->fieldCount(); ++f)
        grid_->setColumnWidth(f,
                              ui::twipsToPixels(defaultColumnTwips(rows_->field(f).definedSize)));
    if (deflens.trimmed().isEmpty()) return;
    // deflens holds a count and then column and width pairs: 2~0~1500~3~900 sets column 0 to 1500
    // twips and column 3 to 900. If the count promises more pairs than are there, the loop stops
    // after the last whole pair; a pair with a column out of range or no positive width is
    // skipped.
    const int pairs = int(core::ToDbl(core::Token(1, deflens, QLatin1Char('~'))));
    const QStringList fields = deflens.split(QLatin1Char('~'));
    for (int i = 0; i < pairs; ++i) {
        const int at = 1 + 2 * i;
        if (at + 1 >= fields.size()) break;
        const int column = int(core::ToDbl(fields[at]));
        const int width = int(core::ToDbl(fields[at + 1]));
        if (column < 0 || width <= 0 || column >= rows_->fieldCount()) continue;
        grid_->setColumnWidth(column, ui::twipsToPixels(width));
    }
}

std::vector<int> lISTfORM::columnWidths() const {
    std::vector<int> w;
    for (int c = 0; c < model_->columnCount(); ++c) w.push_back(grid_->columnWidth(c));
    return w;
}

void lISTfORM::applyColumnWidths(const std::vector<int>& pixels) {
    for (int c = 0; c < int(pixels.size()) && c < model_->columnCount(); ++c)
        grid_->setColumnWidth(c, pixels[size_t(c)]);
}

void lISTfORM::buildOrderButtons() {
    BuildOrderButtons(orderButtons_, orderStrip_, template_, orders_, {1335, 12300, true}, this,
                      [this](int i) { orderButtonClicked(i); });
}

// Names are compared trimmed and without case. An empty result means no such order, which
// REDRAWGRID reports without reading anything.
QString lISTfORM::getOredrCOlName(const QString& orderName) const {
    for (const OfferedOrder& o : orders_.entries)
        if (o.name.trimmed().compare(orderName.trimmed(), Qt::CaseInsensitive) == 0)
            return o.expression;
    return {};
}

// Reads the rows again in the order corder and the direction ordtype. Callers set those first and
// put them back when this returns false. The new rows are read into fresh objects before the old
// ones are touched, so after a failed read the grid still shows what it did.
bool lISTfORM::REDRAWGRID() {
    const QString expression = getOredrCOlName(corder);
    if (expression.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("No order named ") + corder);
        return false;
    }
    const QString order = sqlquery + QStringLiteral(" order by ") + expression;
    std::shared_ptr<db::ListQuery> freshList;
    auto fresh = std::make_shared<db::Recordset>();
    try {
        if (onDemand())
            freshList =
                core::OpenListQuery(listQuery ? listQuery->narrowedSelect(expression) : sqlquery,
                                    expression, ordtype, tmpConn);
        else
            core::OpenRecordset(*fresh, order + QLatin1Char(' ') + ordtype, 3, 1, tmpConn);
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
        return false;
    }
    // Widths are taken in pixels before the rows change and put back after useRows, so that
    // columns the user dragged survive a change of order.
    const std::vector<int> widths = columnWidths();
    grid_->hide();
    if (onDemand()) {
        listQuery = std::move(freshList);
    } else {
        // The recordset object stays the one the caller shares; only its rows change.
        *RS1 = std::move(*fresh);
        if (RS1->recordCount() > 0) RS1->moveFirst();
    }
    useRows();
    applyColumnWidths(widths);
    if (rows_->rowCount() > 0) setCurrentRow(0);
    label3_->setText(QStringLiteral("Current Order ") + corder);
    grid_->show();
    // The text typed so far was matched in the former rows; the search starts afresh.
    prkey.clear();
    label1_->clear();
    if (rows_->countKnown())
        refreshCount();
    else
        CountAfterPaint(grid_->viewport(), this, rows_, [this] { refreshCount(); });
    if (grid_->isVisible()) grid_->setFocus();
    return true;
}

void lISTfORM::orderButtonClicked(int index) {
    const QString previous = corder;
    corder = orders_.entries[size_t(index)].name;
    if (!REDRAWGRID()) corder = previous;
}

void lISTfORM::setDirection(const QString& direction) {
    const QString previous = ordtype;
    ordtype = direction;
    if (!REDRAWGRID()) {
        // The click has already checked the new button, so after a failure the former one is
        // checked again.
        ordtype = previous;
        (previous == QLatin1String("DESC") ? opdesc_ : opasc_)->setChecked(true);
    }
}

int lISTfORM::currentRow() const {
    // Gives the row from 0, or -1 without one: position 5 in the recordset is row 4, and a
    // position that is not above 0 stands on no row.
    if (onDemand()) return model_->rowCount() > 0 ? qMax(0, current_) : -1;
    if (RS1->recordCount() == 0) return -1;
    const int pos = RS1->absolutePosition();
    return pos > 0 ? pos - 1 : -1;
}

void lISTfORM::setCurrentRow(int row) {
    // The model takes in rows read since it last looked before the range is tested; a row that a
    // search has just reached could otherwise be ignored as out of range.
    model_->rowsGrew();
    if (row < 0 || row >= model_->rowCount()) return;
    if (onDemand())
        current_ = row;
    else
        RS1->setAbsolutePosition(row + 1);
    syncing_ = true;
    const QModelIndex idx = model_->index(row, qMax(0, grid_->currentIndex().column()));
    grid_->selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(idx);
    syncing_ = false;
}

db::Recordset lISTfORM::chosenRow() const {
    return rows_ ? model_->rowAsRecordset(currentRow()) : db::Recordset();
}

void lISTfORM::positionAtStartingText() {
    if (prevvalue.trimmed().isEmpty() || rows_->rowCount() == 0) return;
    const QString column = SearchColumnOfOrder(getOredrCOlName(corder));
    if (column.isEmpty()) return;
    // A hit also fills prkey, so what the user types next is added to the starting text; a miss
    // leaves prkey empty and the cursor on the first row.
    const int row = rows_->findPrefix(rows_->fieldIndex(column), prevvalue);
    if (row >= 0) {
        setCurrentRow(row);
        prkey = prevvalue;
        label1_->setText(prkey);
    } else {
        setCurrentRow(0);
    }
}

void lISTfORM::restoreRememberedState() {
    ListLayoutMemory memory(TAGNAME, nullptr);
    if (!memory.active()) return;
    const QString order = memory.offeredOrder(orders_, corder, &OfferedOrder::name);
    if (!order.isEmpty()) {
        const QString previous = corder;
        corder = order;
        // If the rows cannot be read in the remembered order, the list keeps the order it opened
        // with, and the layout is still loaded.
        if (!REDRAWGRID()) corder = previous;
    }
    core::LoadGridLayout(this);
}

void lISTfORM::rememberState() {
    ListLayoutMemory memory(TAGNAME, nullptr);
    if (!memory.active()) return;
    memory.rememberOrder(corder);
    core::SaveGridLayout(this);
}

void lISTfORM::refreshCount() {
    // The count shows once known; it is never waited for here.
    if (!rows_->countDone()) return;
    recCount_->setText(QStringLiteral("Total Entries: ") + QString::number(rows_->count()));
    if (model_->fromEnd())
        numberTheEnd();
    else
        model_->rowsGrew();
}

void lISTfORM::goToLastRow() {
    try {
        // The last rows need no count to show: read from the end, they are numbered
        // when it comes.
        if (!model_->fromEnd() && !rows_->countDone()) {
            std::shared_ptr<ListRows> tail = rows_->fromEnd();
            // A tail that is missing, empty or of unsure order is not shown; the code below then
            // waits for the full count and goes to the last row from the top.
            if (tail && tail->rowCount() > 0 && !tail->orderUnsure()) {
                roomForEveryRowNumber(grid_->verticalHeader());
                model_->showFromEnd(std::move(tail));
                grid_->doItemsLayout();
            }
        }
        if (model_->endWaitsForCount()) numberTheEndNow();
        if (!model_->fromEnd()) {
            rows_->count();
            refreshCount();
        }
        const int last = model_->rowCount() - 1;
        if (last >= 0) setCurrentRow(last);
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
    }
}

void lISTfORM::goToFirstRow() {
    try {
        setListRow(0);
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
    }
}

void lISTfORM::growTheEnd() {
    // growing_ keeps this from running inside itself: keepRowsInView moves the scroll bar, whose
    // valueChanged calls growTheEnd again.
    if (!model_->fromEnd() || growing_) return;
    // Read on once the view shows rows within a screen of the top of those read, so
    // that the rows above are there before the user reaches them.
    const int top = grid_->rowAt(0);
    // Rows that fit the view: 380 pixels with rows of 19 give 20, so more rows are read once the
    // top visible row is 20 or less. rowAt gives -1 when no row is there.
    const int screen =
        grid_->viewport()->height() / qMax(1, grid_->verticalHeader()->defaultSectionSize());
    if (top < 0 || top > screen) return;
    growing_ = true;
    try {
        keepRowsInView(grid_, model_->growAtTop());
        // Rows put in above shift the index of the current row, so current_ is read back from the
        // grid.
        current_ = grid_->currentIndex().row();
        if (model_->endWaitsForCount()) numberTheEndNow();
    } catch (const std::exception& e) {
        ui::msgBox(detail::DescriptionOf(e));
    }
    growing_ = false;
}

void lISTfORM::numberTheEnd() {
    // growTheEnd can arrive here through numberTheEndNow and refreshCount with growing_ already
    // true; setting it to false at the end instead of restoring it would lift that guard too
    // early.
    const bool wasGrowing = growing_;
    growing_ = true;
    keepRowsInView(grid_, model_->numberTheEnd());
    current_ = grid_->currentIndex().row();
    growing_ = wasGrowing;
}

void lISTfORM::numberTheEndNow() {
    if (!model_->fromEnd()) return;
    // count waits for the total; refreshCount then finds it done and calls numberTheEnd.
    rows_->count();
    refreshCount();
}

// row counts from the top of the list, while a view read from the end starts its rows elsewhere;
// so that view is left before the row is chosen.
void lISTfORM::setListRow(int row) {
    if (model_->fromEnd()) model_->showFromTop();
    setCurrentRow(row);
}

void lISTfORM::showTypedKey() {
    label1_->setText(prkey);
}

// Grows prkey by a character only when some row still begins with the result: with AM typed and no
// row starting AMX, an X changes nothing. Backspace shortens the text and leaves the cursor where
// it is. The search uses the trimmed text but prkey keeps a typed space, so Amit, space, K looks
// for Amit K.
void lISTfORM::typeSearchKey(QChar ch) {
    const QString expression = getOredrCOlName(corder);
    const QString column = SearchColumnOfOrder(expression);
    const int field = rows_->fieldIndex(column);
    if (column.isEmpty() || field < 0) return;
    if (ch == QLatin1Char('\b')) {
        prkey.chop(1);
    } else if (ch.unicode() >= 32 && ch.unicode() <= 126) {
        const QString candidate = (prkey + ch).trimmed();
        const int row = rows_->findPrefix(field, candidate);
        if (row >= 0) {
            prkey += ch;
            setListRow(row);
        }
    }
    showTypedKey();
    refreshCount();
}

void lISTfORM::findrecord(bool fromFirst) {
    if (text1_->text().trimmed().isEmpty() || rows_->rowCount() == 0) return;
    // Both buttons stay off during the scan and come on again after the catch, so a caught error
    // does not leave them disabled.
    seek_->setEnabled(false);
    next_->setEnabled(false);
    try {
        // Next goes on from the current row's place in the whole list.
        numberTheEndNow();
        const int field = qMax(0, list1_->currentRow());
        const int remembered = currentRow();
        const int type = rows_->field(field).type;
        int start = fromFirst ? 0 : remembered + 1;
        // Past the last row Next tests the current row again: on row 9 of rows 0 to 9, start 10
        // has no row and becomes 9.
        if (!rows_->hasRow(start)) start = remembered;
        int found = -1;
        if (!core::IsDateType(type)) {
            const bool numeric = core::IsNumericType(type);
            const double number = core::ToDbl(text1_->text());
            const QString text = ColumnSearch::fold(text1_->text());
            // Numbers must be equal, with nulls left out before the conversion; text columns match
            // when the folded value starts with the folded text, so Am finds Amit.
            found = rows_->scan(qMax(0, start), -1, field, [&](const base::Value& v) {
                return numeric ? (!v.isNull() && core::ToDbl(v) == number)
                               : ColumnSearch::fold(core::ToStr(v)).startsWith(text);
            });
        }
        if (found >= 0) {
            setCurrentRow(found);
        } else if (!core::IsDateType(type)) {
            ui::msgBox(QStringLiteral("Value not found"));
            setCurrentRow(remembered);
        }
    } catch (const std::exception& e) {
        ui::msgBox(QStringLiteral("Error has occured ") + detail::DescriptionOf(e));
    }
    seek_->setEnabled(true);
    next_->setEnabled(true);
}

void lISTfORM::formloadx() {
    if (!funccall.trimmed().isEmpty()) {
        addnew_->show();
        newval_->hide();
    }
}

void lISTfORM::OK_Click() {
    // done sets isEscapePress only on a rejection, so it is cleared here for a list confirmed with
    // Ok, Enter or a double click.
    isEscapePress = false;
    accept();
}

void lISTfORM::addnew_Click() {
    if (funccall.trimmed().isEmpty()) return;
    HookArgs args{CALLFORM, retcontrol, QString(), this};
    // A failed hook is reported and newadd stays as it was, so the caller is not told of an entry.
    const HookCall call = CallFieldHook(HookSite::ListAddNew, funccall, args);
    if (call.failed()) {
        ReportHookError(*call.error, funccall, QStringLiteral("the list's Add New"));
        return;
    }
    // The list looks again for what the entry screen may have added.
    newadd = true;
}

void lISTfORM::showHelp() {
    const QStringList lines = {
        QStringLiteral("You can search for the required data in this screen "),
        QStringLiteral("Some Tips for using"),
        QStringLiteral("There are few buttons at the bottom end of this screen showing the "
                       "available orders in "
                       "which you can search in this screen, and the currently selected order is "
                       "also displayed "
                       "in pink colour ahead of current order. For eg:"),
        QStringLiteral("If you have the list of client and you want to search according to Name, "
                       "Please press the "
                       "Name button (if available) at the bottom"),
        QStringLiteral("Now start entering the first few alphbets in name(For eg if you want to "
                       "search name Amit "
                       "start typing A then M etc.. as sson as you start typing"),
        QStringLiteral("you will see that in the list shown above a cursor moves to the position "
                       "indicating the "
                       "currently typed alphabets"),
        QString(),
        QString(),
        QStringLiteral("Press Esc oe Enter to come out of this screen"),
    };
    ui::msgBox(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), ui::OkOnly);
}

// Sees each key before the widget it is for. Esc, Enter and F1 act wherever the focus is, so Enter
// confirms the list even on the Find button. Returning true ends the key here; false lets the
// widget have it.
bool lISTfORM::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    // The widget the key was sent to; the keys handled here never travel on to
    // the parents, so none is handled twice.
    auto* focus = qobject_cast<QWidget*>(watched);
    if (!focus) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Escape:
            // Leaving the list chooses nothing.
            isEscapePress = true;
            reject();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OK_Click();
            return true;
        case Qt::Key_F1:
            showHelp();
            return true;
        default:
            break;
    }
    // In a text box the remaining keys are typing, so they go to the box and not to the type-ahead
    // search or the jumps.
    if (qobject_cast<QLineEdit*>(focus)) return false;
    // The last row is the count's: rows not read yet lie before it.
    if (key->key() == Qt::Key_End && (key->modifiers() & Qt::ControlModifier) && focus == grid_) {
        goToLastRow();
        return true;
    }
    // The view's first row is the top of the rows read from the end: the list's is
    // above them.
    if (key->key() == Qt::Key_Home && (key->modifiers() & Qt::ControlModifier) && focus == grid_ &&
        model_->fromEnd()) {
        goToFirstRow();
        return true;
    }
    // From the grid, a button or the field list alike, a character continues the search in the
    // current order's column.
    if (const auto c = TypeAheadChar(key)) {
        typeSearchKey(*c);
        return true;
    }
    return false;
}

void lISTfORM::done(int result) {
    // Closing the window by its frame also arrives here as a rejection, without passing the Esc
    // case of eventFilter.
    if (result == QDialog::Rejected) isEscapePress = true;
    // Runs for Ok and for leaving alike. An error is logged and goes no further, so the window
    // still closes.
    try {
        rememberState();
    } catch (const std::exception& e) {
        core::LogError(QStringLiteral("list layout of ") + TAGNAME, false, 1,
                       dynamic_cast<const base::Error*>(&e));
    }
    QDialog::done(result);
}

}  // namespace masters
