/*
 * Shows the rates, test codes and notes a panel has for the bookable tests in a grid, and stores
 * what was typed over them or imported from another panel. A refresh or a sort goes through
 * FillRateGrid, which reads the lines, writes them into the grid and keeps them in listed_. Search
 * scans listed_, and Save_Click hands it to SavePanelRates beside the lines read back from the
 * grid. Typing happens in two floating editors, and gridfocus moves their text into the cell they
 * were opened on. Refresh, import, save and closing therefore start with gridfocus, so that text
 * still in an editor counts.
 */
#include "FrmPanelRate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "PanelRateRecords.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/MasterSave.h"
#include "app/core/frmDetailError.h"
#include "app/masters/LookupOrPick.h"
#include "app/masters/MasterServices.h"
#include "controls/numericbox/zvTextBox.h"
#include "detail/NamedButton.h"
#include "platform/base/NumberText.h"
#include "platform/db/Connection.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

// The values are grid column numbers and also the indexes of kCaptions and kWidths, so the three
// must stay in step. RateGridKey sorts on columns up to RateCol, which relies on Code, Name and
// Rate coming first.
enum Column { CodeCol, NameCol, RateCol, PanelRateCol, PanelCodeCol, DescrCol, ColumnCount };
// Row 0 holds the captions, row 1 is the blank row where a space or double-click sorts, and the
// tests start at row 2. Entry i of listed_ therefore stands in row i + 2.
constexpr int kSortRow = 1;
constexpr int kFirstTestRow = 2;

// The first three captions double as sort keys: RateGridKey passes them to FillRateGrid, and
// searchValue compares them in lower case. Rewording one changes the order asked of ReadPanelRates
// and must be matched in searchValue.
const char* const kCaptions[ColumnCount] = {
    "Code", "Name", "Rate", "Panel Rate", "Panel Test Code", "Description"};
// The panel's code column is widened to show its caption whole.
constexpr int kWidths[ColumnCount] = {1500, 3000, 1000, 2000, 1800, 3500};

const QString kPlainColour =
    QStringLiteral("QPushButton { background-color: rgb(192, 192, 192); }");
// Built from kPlainColour, which must stay defined above it, since the constants of one source
// file are initialised from top to bottom.
const QString kColours = kPlainColour + QStringLiteral(
                                            " QPushButton:hover, QPushButton:focus { "
                                            "background-color: rgb(249, 187, 119); }");

// The value a search compares in the column the list is ordered by.
QString searchValue(const PanelRateLine& l, const QString& column) {
    // The column name is the text of the order label, so "Rate" after a sort arrives here as
    // "rate". Anything but the three sortable columns, such as the label's first text "Order By",
    // ends in the ItemNotFound error that Search_Click shows.
    const QString c = column.toLower();
    if (c == QLatin1String("code")) return l.code;
    if (c == QLatin1String("name")) return l.name;
    if (c == QLatin1String("rate")) return l.ownRate;
    throw base::Error::standard(base::err::ItemNotFound, QStringLiteral("FrmPanelRate"));
}

}  // namespace

FrmPanelRate::FrmPanelRate(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmPanelRate"));
    setWindowTitle(QStringLiteral("Panel Wise Service Rates"));

    Text1_ = ui::NamedLineEdit(this, "Text1");
    tdept_ = ui::NamedLineEdit(this, "tdept");
    Text2_ = ui::NamedLineEdit(this, "Text2");
    HeadName_ = new QLabel(this);
    HeadName_->setObjectName(QStringLiteral("HeadName"));
    chkshowpf_ = new QCheckBox(QStringLiteral("Show Profiles"), this);
    chkshowpf_->setObjectName(QStringLiteral("chkshowpf"));
    Command1_ = detail::NamedButton(this, "Command1", "Refresh Report");
    Command2_ = detail::NamedButton(this, "Command2", "Save");
    Command5_ = detail::NamedButton(this, "Command5", "Search");
    Command6_ = detail::NamedButton(this, "Command6", "Import Rates");
    FndTxt_ = ui::NamedLineEdit(this, "FndTxt");
    order_ = new QLabel(QStringLiteral("Order By"), this);
    order_->setObjectName(QStringLiteral("order"));
    auto* hint = new QLabel(QStringLiteral("Double Click The column to sort Acc. to you"), this);
    fg1_ = new ui::Grid(this);
    fg1_->setObjectName(QStringLiteral("fg1"));
    fg1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both cell editors are children of the grid's viewport, made once, hidden, and used again for
    // whichever cell is edited. Their visibility is the form's sign that an edit is going on:
    // gridfocus and the key handler both test it.
    txtnum_ = new zvTextBox(fg1_->viewport());
    txtnum_->setObjectName(QStringLiteral("txtnum"));
    txtnum_->setIsNumeric(true);
    txtnum_->setDecimalPlaces(2);
    txtnum_->hide();
    txtedit_ = new QLineEdit(fg1_->viewport());
    txtedit_->setObjectName(QStringLiteral("txtedit"));
    txtedit_->hide();

    for (QLineEdit* b : {Text1_, tdept_, Text2_}) b->setMaximumWidth(160);
    auto* filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Panel"), this), 0, 0);
    filters->addWidget(Text1_, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Department"), this), 0, 2);
    filters->addWidget(tdept_, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Test Head"), this), 1, 0);
    filters->addWidget(Text2_, 1, 1);
    filters->addWidget(HeadName_, 1, 2, 1, 2);
    filters->addWidget(chkshowpf_, 1, 4);
    filters->setColumnStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1_, Command6_, Command2_}) buttons->addWidget(b);
    buttons->addStretch();
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search"), this));
    search->addWidget(FndTxt_);
    search->addWidget(Command5_);
    search->addWidget(order_);
    search->addStretch();
    search->addWidget(hint);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(fg1_, 1);
    layout->addLayout(search);

    connect(Command1_, &QPushButton::clicked, this, &FrmPanelRate::Refresh_Click);
    connect(Command2_, &QPushButton::clicked, this, [this] { Save_Click(); });
    connect(Command5_, &QPushButton::clicked, this, &FrmPanelRate::Search_Click);
    connect(Command6_, &QPushButton::clicked, this, &FrmPanelRate::Import_Click);
    connect(chkshowpf_, &QCheckBox::toggled, this, &FrmPanelRate::showProfilesToggled);
    connect(fg1_, &ui::Grid::keyAscii, this, &FrmPanelRate::RateGridKey);
    // A double-click acts as a typed space, so one method serves mouse and keyboard. RateGridKey
    // works on the current cell, which the first press of the double-click has already set.
    connect(fg1_, &QTableWidget::cellDoubleClicked, this, [this] { RateGridKey(32); });
    // By the time this signal comes the current cell is already the new one, which is why
    // gridfocus writes to editRow_ and editCol_ and not to the cursor's cell.
    connect(fg1_, &QTableWidget::currentCellChanged, this, [this] { gridfocus(); });
    fg1_->installEventFilter(this);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // Escape means two things: with an editor open it drops the edit, otherwise it closes the
    // form. Return is taken over only while editing, where it commits the cell. The key comes by
    // reference and is set to 0 once it has been acted on.
    keys->setKeyDown([this](int& key, int) {
        const bool editing = txtnum_->isVisible() || txtedit_->isVisible();
        if (key == ui::vbKey::Escape) {
            key = 0;
            if (editing) {
                // The editors are hidden before the grid takes the focus. The grid's FocusIn runs
                // gridfocus, which commits an editor that is still visible, so the other order
                // would store the text Escape is meant to drop.
                txtnum_->hide();
                txtedit_->hide();
                fg1_->setFocus();
            } else {
                close();
            }
        } else if (editing && (key == ui::vbKey::Return)) {
            key = 0;
            gridfocus();
        }
    });
    // The lookup runs only on a strict call. The validators answer true even when the lookup
    // failed, because the check has by then shown the error itself.
    keys->setValidator(Text1_, [this](bool strict) {
        if (strict) checkPanel();
        return true;
    });
    keys->setValidator(tdept_, [this](bool strict) {
        if (strict) checkDepartment();
        return true;
    });
    keys->setValidator(Text2_, [this](bool strict) {
        if (strict) checkHead();
        return true;
    });
    Defaultcolor();
    SetupRateGrid();
}

void FrmPanelRate::Defaultcolor() {
    for (QPushButton* b : {Command1_, Command2_, Command5_, Command6_}) b->setStyleSheet(kColours);
}

// Shared by the lookups, listing, sorting and import: the error is logged under the form's object
// name and then shown. Saving words its own messages, since a refusal and a failure are told apart
// there.
void FrmPanelRate::report(const QString& what, const base::Error& e) {
    core::LogError(what, false, 1, &e, objectName());
    ui::msgBox(e.description(), ui::Critical);
}

// Unlike the department and head checks, this one has no way out for an empty box: the request
// goes to LookupOrPick with an empty code too. Text1_ is assigned only after the lookup returns,
// so an error leaves the typed text in place.
void FrmPanelRate::checkPanel() {
    masters::PickRequest r;
    r.code = Text1_->text();
    r.keyColumn = QStringLiteral("Code");
    r.table = QStringLiteral("Panel");
    r.listQuery = QStringLiteral("select Code, Name from Panel");
    r.orderColumn = QStringLiteral("Name");
    r.orderableColumns = QStringLiteral("Code`Name");
    r.callingForm = this;
    try {
        Text1_->setText(masters::LookupOrPick(r));
    } catch (const base::Error& e) {
        report(QStringLiteral("Panel of the panel rates"), e);
    }
}

void FrmPanelRate::checkDepartment() {
    // An empty department is a valid choice: no department then reaches the filter, and checkHead
    // leaves its query unrestricted.
    if (tdept_->text().trimmed().isEmpty()) return;
    masters::PickRequest r;
    r.code = tdept_->text();
    r.keyColumn = QStringLiteral("Code");
    r.table = QStringLiteral("dept");
    r.listQuery = QStringLiteral("select Code, Name from dept");
    r.orderColumn = QStringLiteral("Name");
    r.orderableColumns = QStringLiteral("Code`Name");
    r.caption = QStringLiteral("Select Departments");
    r.callingForm = this;
    try {
        tdept_->setText(masters::LookupOrPick(r));
    } catch (const base::Error& e) {
        report(QStringLiteral("Department of the panel rates"), e);
    }
}

// Picks the head within the chosen department, if there is one, and then refreshes the name beside
// the box. The name is asked for also when the box is empty, so that the label follows the box
// after the code has been removed.
void FrmPanelRate::checkHead() {
    try {
        if (!Text2_->text().trimmed().isEmpty()) {
            masters::PickRequest r;
            r.code = Text2_->text();
            r.keyColumn = QStringLiteral("Code");
            r.table = QStringLiteral("testlibhead");
            r.listQuery = QStringLiteral("select Code, Name from testlibhead");
            const QString dept = tdept_->text().trimmed();
            if (!dept.isEmpty()) {
                // The same condition goes into the request and into the list query, so that the
                // check of a typed code and the list to pick from are limited to the same
                // department. The department text is quoted because it becomes part of the SQL.
                r.extraCondition = QStringLiteral("dcode = ") + db::Connection::quoteLiteral(dept);
                r.listQuery += QStringLiteral(" where ") + r.extraCondition;
            }
            r.orderColumn = QStringLiteral("Name");
            r.orderableColumns = QStringLiteral("Code`Name");
            r.callingForm = this;
            Text2_->setText(masters::LookupOrPick(r));
        }
        HeadName_->setText(core::LookupByCode(Text2_->text(), QStringLiteral("testlibhead")));
    } catch (const base::Error& e) {
        report(QStringLiteral("Test head of the panel rates"), e);
    }
}

// Profiles are listed without a head: the box is emptied as well as disabled, because FillRateGrid
// reads its text whether it is enabled or not.
void FrmPanelRate::showProfilesToggled(bool on) {
    if (on) {
        Text2_->clear();
        HeadName_->clear();
    }
    Text2_->setEnabled(!on);
}

// Runs at construction and again in each fill after clearCells, so the captions are written anew.
// It only raises the row count to 2 and never lowers it, which leaves captions and sort row in
// place when no test is listed.
void FrmPanelRate::SetupRateGrid() {
    fg1_->setFixedRows(1);
    fg1_->setFixedCols(0);
    fg1_->setCols(ColumnCount);
    if (fg1_->rows() < kFirstTestRow) fg1_->setRows(kFirstTestRow);
    for (int c = 0; c < ColumnCount; ++c) {
        fg1_->setTextMatrix(0, c, QString::fromLatin1(kCaptions[c]));
        fg1_->setColWidth(c, kWidths[c]);
    }
    for (int c : {RateCol, PanelRateCol})
        fg1_->setCellAlignment(0, c, Qt::AlignRight | Qt::AlignVCenter);
}

// Reads the lines in the given order and replaces the grid's contents with them, including cells
// typed but not yet saved. The sort text loses its spaces first, so "lcode, sno" becomes
// "lcode,sno" in the filter and in the order label. Errors of the read go to the caller.
void FrmPanelRate::FillRateGrid(const QString& sortText) {
    QString sort = sortText;
    sort.remove(QLatin1Char(' '));
    PanelRateFilter f;
    f.panel = Text1_->text();
    f.head = Text2_->text();
    f.dept = tdept_->text();
    f.showProfiles = chkshowpf_->isChecked();
    f.order = sort;
    // Read first: a failed read leaves the grid as it was.
    std::vector<PanelRateLine> lines = ReadPanelRates(f);
    fg1_->setRedraw(false);
    fg1_->clearCells();
    SetupRateGrid();
    // Rows are added when needed but not removed: 5 tests need 7 rows, and a grid that already has
    // 12 keeps 12. The spare rows are blank and without a code, which is how gridLines and the
    // import know to skip them.
    fg1_->setRows(std::max(fg1_->rows(), int(lines.size()) + kFirstTestRow));
    int r = kFirstTestRow;
    for (const PanelRateLine& l : lines) {
        fg1_->setTextMatrix(r, CodeCol, l.code);
        fg1_->setTextMatrix(r, NameCol, l.name);
        fg1_->setTextMatrix(r, RateCol, l.ownRate);
        // A test the panel has no rate for shows an empty cell, not 0. gridLines reads an empty
        // cell back as no rate, so the difference survives a save.
        fg1_->setTextMatrix(r, PanelRateCol,
                            l.panelRate ? base::numberText(*l.panelRate) : QString());
        fg1_->setTextMatrix(r, PanelCodeCol, l.ptestcode);
        fg1_->setTextMatrix(r, DescrCol, l.descr);
        ++r;
    }
    fg1_->setRedraw(true);
    // Replaced only once the grid shows the same lines, since Search_Click turns an index here
    // into a row and Save_Click passes this list on as the state before typing.
    listed_ = std::move(lines);
    order_->setText(sort);
}

void FrmPanelRate::Refresh_Click() {
    gridfocus();
    // The listed prices belong to the panel in this box and Save_Click stores them under the code
    // it holds, so the box is locked while a list is on screen.
    Text1_->setEnabled(false);
    Text2_->setEnabled(false);
    try {
        FillRateGrid(QStringLiteral("lcode, sno"));
    } catch (const base::Error& e) {
        report(QStringLiteral("Listing the panel rates"), e);
        return;
    }
    fg1_->show();
    core::StripeGridRows(fg1_, false);
}

// In the sort row a space on Code, Name or Rate refills the grid in that order, and other keys and
// columns do nothing. In a test row the key opens the editor that suits the column. Code, Name and
// Rate cannot be edited there, because they belong to the test and not to the panel.
void FrmPanelRate::RateGridKey(int key) {
    const int row = fg1_->row(), col = fg1_->col();
    if (row == kSortRow) {
        if (key != 32 || col > RateCol || col < 0) return;
        try {
            FillRateGrid(QString::fromLatin1(kCaptions[col]));
        } catch (const base::Error& e) {
            report(QStringLiteral("Sorting the panel rates"), e);
        }
        return;
    }
    if (row < kFirstTestRow) return;
    // Remembered before the editor opens, because the cursor may have moved on by the time
    // gridfocus writes the text back.
    editRow_ = row;
    editCol_ = col;
    if (col == PanelRateCol) {
        core::BeginGridCellEdit(fg1_, txtnum_, key);
    } else if (col == PanelCodeCol || col == DescrCol) {
        // The panel's code of a test is as long as its column.
        txtedit_->setMaxLength(col == PanelCodeCol ? 10 : 32767);
        core::BeginGridCellEdit(fg1_, txtedit_, key);
    }
}

// Does nothing when no editor is visible, so it can be called freely: from key presses, cursor
// moves, focus changes and the buttons. Typed text is copied as it stands and turned into a number
// only in gridLines.
void FrmPanelRate::gridfocus() {
    for (QWidget* editor : {static_cast<QWidget*>(txtnum_), static_cast<QWidget*>(txtedit_)}) {
        if (!editor->isVisible()) continue;
        const QString text = editor == txtnum_ ? txtnum_->text() : txtedit_->text();
        // The cell it was opened on, also when the cursor has moved since.
        if (editRow_ >= 0) fg1_->setTextMatrix(editRow_, editCol_, text);
        fg1_->cancelEditor(editor);
    }
}

// Reads the grid back into lines. Only the code, panel rate, panel code and description are filled
// in; name and own rate stay at their defaults, so these lines do not serve for searching.
std::vector<PanelRateLine> FrmPanelRate::gridLines() const {
    std::vector<PanelRateLine> lines;
    for (int r = kSortRow; r < fg1_->rows(); ++r) {
        const QString code = fg1_->textMatrix(r, CodeCol);
        if (code.trimmed().isEmpty()) continue;
        PanelRateLine l;
        l.code = code;
        const QString rate = fg1_->textMatrix(r, PanelRateCol).trimmed();
        // An empty cell leaves panelRate unset, while "0" sets it to 0: no rate and a free test
        // are different things.
        if (!rate.isEmpty()) l.panelRate = core::ToDbl(base::Value(rate));
        l.ptestcode = fg1_->textMatrix(r, PanelCodeCol);
        l.descr = fg1_->textMatrix(r, DescrCol);
        lines.push_back(l);
    }
    return lines;
}

// Asks for the right to modify, a panel code and a confirmation, in that order, and a refusal at
// any of them returns false with nothing written. The open editor is committed first, so gridLines
// sees the last typed value.
bool FrmPanelRate::Save_Click() {
    gridfocus();
    // The screen writes every listed price of the panel: a masters change.
    if (!masters::MasterActionAllowed(2)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Modify Panel Wise Rates"));
        return false;
    }
    if (Text1_->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("First of all select the panel code"), ui::Information);
        return false;
    }
    if (ui::msgBox(QStringLiteral("Are You sure You Want to save the Data"),
                   ui::YesNo + ui::Question) != ui::Yes)
        return false;
    try {
        // Only what was typed here is written: another desk's rates for the panel's
        // other tests since the list was read stay.
        SavePanelRates(Text1_->text(), listed_, gridLines());
    } catch (const base::Error& e) {
        if (core::ShownAsMasterRefusal(e, QStringLiteral("Saving the panel rates"))) return false;
        ui::msgBox(QStringLiteral("The rates were not saved: ") +
                       core::ShownText(e, QStringLiteral("Saving the panel rates")),
                   ui::Critical);
        return false;
    }
    // Set before close(), because closeEvent asks about saving as long as it is false.
    saved_ = true;
    close();
    return true;
}

// Copies another panel's rates into the grid and stores nothing; listed_ stays as read, so
// Save_Click sees the imported rates as changes. The request carries no code, as the panel is to
// be picked from those that have rates.
void FrmPanelRate::Import_Click() {
    gridfocus();
    masters::PickRequest r;
    r.keyColumn = QStringLiteral("Panel");
    r.table = QStringLiteral("PanelRate");
    r.listQuery = QStringLiteral("select distinct Panel from PanelRate");
    r.orderColumn = QStringLiteral("Panel");
    r.orderableColumns = QStringLiteral("Panel");
    r.callingForm = this;
    try {
        const QString source = masters::LookupOrPick(r);
        // Esc chooses no panel: the rates on screen stay as they are.
        if (source.trimmed().isEmpty()) return;
        const QHash<QString, double> rates = StoredPanelRates(source);
        for (int row = kSortRow; row < fg1_->rows(); ++row) {
            // The lookup key is trimmed and in upper case, so a grid code "ab1 " finds the rate
            // stored under "AB1".
            const QString code = fg1_->textMatrix(row, CodeCol).trimmed().toUpper();
            if (code.isEmpty()) continue;
            // A test the source panel has no rate for gets none here either,
            // never a price of 0.
            const auto it = rates.constFind(code);
            fg1_->setTextMatrix(
                row, PanelRateCol,
                it == rates.constEnd() || *it == kNoPanelRate ? QString() : base::numberText(*it));
        }
    } catch (const base::Error& e) {
        report(QStringLiteral("Importing panel rates"), e);
    }
}

QString FrmPanelRate::orderText() const {
    return order_->text();
}

void FrmPanelRate::Search_Click() {
    // A comma means the head and serial order of Refresh_Click, "lcode,sno", which is no single
    // column to search in. Sorting by a column leaves one name in the label.
    if (order_->text().contains(QLatin1Char(','))) {
        ui::msgBox(QStringLiteral("Dbl Click the column and then find"), ui::Information);
        return;
    }
    try {
        const QString column = order_->text().trimmed();
        const QString wanted = FndTxt_->text();
        int found = -1;
        for (size_t i = 0; i < listed_.size(); ++i) {
            // Compares the beginning of the text without regard to case, also for rates: "12"
            // finds "12.5" as well as "120". The first match in the listed order wins.
            if (searchValue(listed_[i], column).startsWith(wanted, Qt::CaseInsensitive)) {
                found = int(i);
                break;
            }
        }
        // Nothing is listed before the first Refresh: the column is unknown then.
        if (listed_.empty()) searchValue(PanelRateLine{}, column);
        fg1_->setFocus();
        // Index 3 of listed_ is grid row 5. The row count is checked before the cursor is moved
        // there.
        if (found >= 0 && found + kFirstTestRow < fg1_->rows())
            fg1_->setCurrent(found + kFirstTestRow, CodeCol);
        else
            ui::msgBox(QStringLiteral("Value Not found"), ui::Exclamation);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(fg1_, &right);
    } catch (const base::Error& e) {
        ui::msgBox(e.description(), ui::Critical, QStringLiteral("Error While Searching"));
        core::LogError(QStringLiteral("Error While Searching"), false, 1, &e, objectName());
        core::ShowErrorDetails(e.description(), QString(), this);
    }
}

bool FrmPanelRate::eventFilter(QObject* watched, QEvent* event) {
    // The grid getting the focus means the user has left the editor, so its text is committed. The
    // event itself is passed on unchanged.
    if (watched == fg1_ && event->type() == QEvent::FocusIn) gridfocus();
    return QWidget::eventFilter(watched, event);
}

void FrmPanelRate::closeEvent(QCloseEvent* e) {
    gridfocus();
    if (!saved_ && !closingAsked_) {
        // Set before the question is shown, so it is asked once in the life of the form, also when
        // a save started from here calls close() again.
        closingAsked_ = true;
        if (ui::msgBox(QStringLiteral("Do You want to save the current Data"),
                       ui::YesNo + ui::Question, QStringLiteral("Save Data")) == ui::Yes)
            Save_Click();
    }
    QWidget::closeEvent(e);
}

}  // namespace testlib
