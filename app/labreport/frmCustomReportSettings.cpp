/*
 * Edits a small grid of patient field names by laying one shared combo box over the cell being
 * changed. A double click or a key opens it through editgrid, and gridfocus writes its text back
 * when the current cell changes, the focus moves or OK is pressed. Cells hold names while the
 * table holds numbers, so loading translates one way and saving the other. Saving goes through ok,
 * which closes any open entry, checks the whole grid and only then replaces the stored rows.
 */
#include "frmCustomReportSettings.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "CustomHeaderFields.h"
#include "ReportLayoutRows.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/settings/frmPassform.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace labreport {

namespace {
const QString kTable = QStringLiteral("LABCustomReportSetting");
// Rows some other means wrote outside the grid have no cell here; a save keeps them.
const QString kInsideGrid =
    QStringLiteral("Rowsno >= 0 and Rowsno <= 15 and Colsno >= 0 and Colsno <= 1");
}  // namespace

frmCustomReportSettings::frmCustomReportSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCustomReportSettings"));
    setWindowTitle(QStringLiteral("Custom Report Settings"));
    auto* caption = new QLabel(QStringLiteral("Set  Lab Custom  Report"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    fg1 = new QTableWidget(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    fg1->horizontalHeader()->hide();
    fg1->verticalHeader()->hide();
    // The combo box is a child of the viewport because visualItemRect, which places it in
    // editgrid, answers in viewport coordinates.
    Combo1 = new QComboBox(fg1->viewport());
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Typed text is not added to the list, so an entry can be something the list does not offer;
    // isValidData catches that before a save.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->hide();
    cmdok = new QPushButton(QStringLiteral("&OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdcancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(fg1);
    layout->addLayout(buttons);

    fg1->installEventFilter(this);
    Combo1->installEventFilter(this);
    // An editable combo box takes its typing in an inner line edit, whose key and focus events do
    // not pass through a filter set on the combo box alone.
    Combo1->lineEdit()->installEventFilter(this);
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this] { editgrid(); });
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { ok(); });
    // Unsaved cells go with the window.
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);

    // The grid must have its items before loadData runs, since setCellText writes to an existing
    // item.
    Blankgrid();
    ui::guarded(this, [this] { loadData(); });
    combolist();
}

QString frmCustomReportSettings::getNameforHeader(int number) {
    return CustomHeaderFieldName(number);
}

// Gives 0 for a text that names no field; isValidData relies on that value to refuse the entry.
int frmCustomReportSettings::getEnumnoagainstName(const QString& name) {
    return CustomHeaderFieldNumber(name);
}

void frmCustomReportSettings::Blankgrid() {
    fg1->clear();
    fg1->setRowCount(kRows);
    fg1->setColumnCount(kColumns);
    for (int c = 0; c < kColumns; ++c) fg1->setColumnWidth(c, ui::twipsToPixels(2500));
    fg1->setMinimumWidth(ui::twipsToPixels(5500));
    // All sixteen rows in view: the layout is read as a whole.
    fg1->setMinimumHeight(fg1->verticalHeader()->defaultSectionSize() * kRows +
                          2 * fg1->frameWidth());
    // Clearing the grid deleted the old items, so each cell gets a new empty one here. setCellText
    // and editgrid use the item without testing for null.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) fg1->setItem(r, c, new QTableWidgetItem);
}

void frmCustomReportSettings::combolist() {
    Combo1->clear();
    for (int n : CustomHeaderListOrder()) Combo1->addItem(CustomHeaderFieldName(n));
}

// Cells without a stored row stay as they are, so a reload into a filled grid needs Blankgrid
// first. If two rows name the same cell, the later one read wins.
void frmCustomReportSettings::loadData() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select Rowsno, Colsno, valuetoprint from %1").arg(kTable));
    for (; !rs.eof(); rs.moveNext()) {
        const double row = std::nearbyint(core::ToDbl(rs.value(0)));
        const double column = std::nearbyint(core::ToDbl(rs.value(1)));
        // The range is tested while the numbers are still doubles, because converting a double too
        // large for int is undefined. A stored row number of 16 is skipped, as the last grid row
        // is 15.
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) continue;
        setCellText(int(row), int(column),
                    getNameforHeader(int(std::nearbyint(core::ToDbl(rs.value(2))))));
    }
}

QString frmCustomReportSettings::cellText(int row, int column) const {
    const QTableWidgetItem* item = fg1->item(row, column);
    return item ? item->text() : QString();
}

void frmCustomReportSettings::setCellText(int row, int column, const QString& text) {
    fg1->item(row, column)->setText(text);
}

void frmCustomReportSettings::editgrid() {
    const int row = fg1->currentRow();
    const int column = fg1->currentColumn();
    if (row < 0 || column < 0) return;
    // The cell is remembered because currentCellChanged arrives after the move: by the time
    // gridfocus stores the text, the grid's current cell is already another one.
    editRow_ = row;
    editColumn_ = column;
    Combo1->setGeometry(fg1->visualItemRect(fg1->item(row, column)));
    // The text is set directly instead of choosing a list entry, so a cell whose text is not in
    // the list still shows it.
    Combo1->setEditText(cellText(row, column));
    Combo1->show();
    Combo1->setFocus();
}

// Does nothing while the list is hidden, so the several events that can end one entry store its
// text once.
void frmCustomReportSettings::gridfocus() {
    if (!Combo1->isVisible()) return;
    // Hidden first: taking the focus back to the grid runs this again.
    Combo1->hide();
    if (editRow_ >= 0 && editColumn_ >= 0)
        setCellText(editRow_, editColumn_, Combo1->currentText());
    editRow_ = editColumn_ = -1;
}

bool frmCustomReportSettings::check(const QString& text, int row, int column) const {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return true;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // A filled cell would otherwise count as a repeat of itself.
            if (r == row && c == column) continue;
            if (cellText(r, c).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return false;
        }
    return true;
}

// Repeats are tested before field names, so an unknown text entered twice is reported as repeated.
// As check looks through the whole grid, the message comes at the first of the two cells.
bool frmCustomReportSettings::isValidData() {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const QString text = cellText(r, c);
            if (!check(text, r, c)) {
                ui::msgBox(
                    QStringLiteral("Following entry ") + text + QStringLiteral(" is repeated"),
                    ui::OkOnly);
                return false;
            }
            // Stored as 0 such a text would come back as a blank cell: the user's
            // entry would be lost without a word.
            if (!text.trimmed().isEmpty() && getEnumnoagainstName(text) == 0) {
                ui::msgBox(QStringLiteral("Following entry ") + text +
                               QStringLiteral(" is not a field of the report"),
                           ui::OkOnly);
                return false;
            }
        }
    return true;
}

// Expects isValidData to have passed, as ok arranges; nothing is checked again here. Delete and
// inserts share one transaction so that a failure between them does not leave half a layout.
void frmCustomReportSettings::savedata() {
    db::Connection& conn = core::SharedConnection();
    core::InTransaction(conn, [&] {
        conn.execute(QStringLiteral("delete from %1 where %2").arg(kTable, kInsideGrid));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const QString text = cellText(r, c);
                // A blank cell writes no row, so emptying a cell removes its stored field through
                // the delete above.
                if (text.trimmed().isEmpty()) continue;
                core::WriteRow(
                    kTable,
                    {{QStringLiteral("Rowsno"), base::Value(r)},
                     {QStringLiteral("Colsno"), base::Value(c)},
                     {QStringLiteral("valuetoprint"), base::Value(getEnumnoagainstName(text))}},
                    {}, {}, &conn);
            }
    });
}

void frmCustomReportSettings::ok() {
    // Text still standing in the open list has to reach its cell first, or the check and the save
    // would work on the old content.
    gridfocus();
    if (!isValidData()) return;
    savedata();
    ui::msgBox(QStringLiteral("Data Saved"), ui::OkOnly);
}

// Returning true ends the handling of an event here, while false hands it on to the watched
// widget.
bool frmCustomReportSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Moving between cells stays the grid's; any other key opens the list.
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
                return false;
            default:
                // Opening fills the list with the cell's text, and a printable key then replaces
                // it: F leaves just "F" in the entry. Delete or a function key has no printable
                // text, so the old content stays for editing.
                editgrid();
                // A typed letter starts the entry rather than being lost.
                if (!key->text().isEmpty() && key->text().at(0).isPrint())
                    Combo1->setEditText(key->text());
                return true;
        }
    }
    if ((watched == fg1 && event->type() == QEvent::FocusIn)) gridfocus();
    if (watched == Combo1 || watched == Combo1->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                gridfocus();
                // The focus change brings a FocusIn for the grid and another call of gridfocus,
                // which returns at once because the list is already hidden.
                fg1->setFocus();
                // Swallowing Enter keeps it from reaching the dialog, where it would press the
                // default button.
                return true;
            }
        }
        // Opening the drop-down also takes the focus from the combo box. Without the test on its
        // view, the entry would be closed just as the user opens the list to choose.
        if (event->type() == QEvent::FocusOut && Combo1->isVisible() &&
            !Combo1->view()->isVisible()) {
            gridfocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OpenCustomReportSettings(QWidget* parent) {
    // A refused password returns before the window is built, so nothing is read from the table.
    if (!core::ManagerOrSettingsPassword()) return;
    frmCustomReportSettings window(parent);
    window.exec();
}

}  // namespace labreport
