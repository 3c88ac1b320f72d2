/*
 * Shows the stock ledger of one item between two dates: opening balance, movement lines with a
 * running balance, and closing balance, on screen or as a report. calldirect1 reads the lines into
 * data_ and rebuilds the grid; LedgerModel keeps no copy but formats cells from data_ when the
 * view asks. calbal works from the same data, so it follows calldirect1 wherever the ledger is
 * read. The ledger is read on opening, on Recalculate and again when the window is activated, with
 * building_ and loaded_ keeping these from overlapping. OpenItemLedger creates the window and
 * places it over its opener.
 */
#include "iledger.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Settings.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace stock {

namespace {

// Column numbers tie the captions, the widths, the switch in LedgerModel::text and the special
// cases in Mshflexgridload together; moving a column means changing them all.
constexpr int kColumns = 16;
// Captions 10 to 13 are blank here because the constructor fills them from settings; one that
// stays blank hides its column.
const char* const kCaptions[kColumns] = {
    "Date",        "Received", "Issued", "Balance", "Account", "Icode", "Billno",    "TC",
    "Description", "Sno",      "",       "",        "",        "",      "Sub Party", "Rate"};
// Fifteen of these units make one pixel: 1200 becomes 1200 / 15 = 80 pixels. A width of 0 hides
// the column, except that columns 10 to 14 get their width worked out in Mshflexgridload.
constexpr double kWidths[kColumns] = {1200, 1500, 1500, 2000, 0, 0, 1500, 500,
                                      3500, 1500, 0,    0,    0, 0, 0,    1200};

// The colour of a line by its kind, compared as it is stored.
QColor kindColour(const QString& tc) {
    struct K {
        const char* tc;
        int r, g, b;
    };
    static const K kinds[] = {{"SA", 224, 224, 224}, {"PU", 255, 224, 192}, {"PR", 255, 192, 255},
                              {"SR", 255, 192, 192}, {"CS", 222, 231, 245}, {"CG", 192, 255, 192},
                              {"OS", 0, 255, 255}};
    // The match is exact, letter case included, so "sa" is not taken for "SA".
    for (const K& k : kinds)
        if (tc == QLatin1String(k.tc)) return QColor(k.r, k.g, k.b);
    // Any other kind gets plain white, which is still a valid colour; only a row without a line
    // has an invalid one.
    return QColor(255, 255, 255);
}

// Used for the grid, the date labels and the report, so a date reads the same in each, for example
// 05/Apr/2024.
QString ledgerDate(const base::DateTime& d) {
    return d.format(QStringLiteral("dd/MMM/yyyy"));
}

// Adds one captioned numeric box to the width panel. The callers pass names beginning with "zvl",
// the same text the constructor hands to LoadScreenValues, so a new width box should follow that
// pattern.
zvTextBox* widthBox(QWidget* parent, QGridLayout* grid, int row, const char* name,
                    const char* caption) {
    auto* box = new zvTextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setIsNumeric(true);
    grid->addWidget(new QLabel(QString::fromLatin1(caption), parent), row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

}  // namespace

// The ledger's lines as the grid shows them: the texts are made when a row is shown.
class LedgerModel : public QAbstractTableModel {
public:
    // The model reads through the screen pointer and holds no lines itself, so it must not be
    // asked for cells once the screen's data is gone.
    LedgerModel(const iledger* screen, QObject* parent)
        : QAbstractTableModel(parent), screen_(screen) {}

    // Starts from the fixed captions; the constructor then replaces entries 10 to 13. The list
    // must keep kColumns entries, since those are assigned by index.
    QStringList captions = [] {
        QStringList c;
        for (const char* s : kCaptions) c << QString::fromLatin1(s);
        return c;
    }();
    // Both functions must be set before the model is given to the view: calling an empty
    // std::function throws, and text() calls them without a check.
    std::function<QString(double)> quantity;
    std::function<QString(double)> rate;

    // The screen replaces its lines without telling the model, so this must follow such a change;
    // otherwise the view goes on with the old row count.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // One row more than there are lines, left blank at the end: 3 lines give 4 rows. A valid
        // parent gets 0 because a table has no child rows.
        return parent.isValid() ? 0 : int(screen_->data().lines.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColumns;
    }
    QString text(int row, int col) const {
        const auto& lines = screen_->data().lines;
        // Catches the blank last row, and also an index left over from a longer ledger.
        if (row < 0 || row >= int(lines.size())) return QString();
        const LedgerLine& l = lines[size_t(row)];
        switch (col) {
            case 0:
                return ledgerDate(l.bdate);
            case 1:
                // The sign of weight decides the side and qty supplies the amount. With qty 5 and
                // weight -1, Received is given 0 and Issued 5; a weight of 0 gives 0 to both.
                return quantity(l.weight > 0 ? l.qty : 0);
            case 2:
                return quantity(l.weight < 0 ? l.qty : 0);
            case 3:
                return quantity(l.balance);
            case 5:
                return l.icode;
            case 6:
                // Two bill numbers are shown: shownBill under "Billno" here, and billno under
                // "Sno" in column 9.
                return l.shownBill;
            case 7:
                return l.tc;
            case 9:
                return l.billno;
            case 15:
                return rate(l.rate);
            // Columns without a case, such as Account and Description, stay empty even where they
            // have a width.
            default:
                return QString();
        }
    }
    QColor background(int row) const {
        const auto& lines = screen_->data().lines;
        // An invalid colour means there is no line here; data() turns it into an empty value so
        // that the view paints its own background.
        if (row < 0 || row >= int(lines.size())) return QColor();
        return kindColour(lines[size_t(row)].tc);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) return text(index.row(), index.column());
        if (role == Qt::BackgroundRole) {
            const QColor c = background(index.row());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal) return {};
        if (role == Qt::DisplayRole) return captions.value(section);
        // Bold covers headings 0 to 9 only; the settings-driven columns and those after them keep
        // the view's font.
        if (role == Qt::FontRole && section <= 9) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }

private:
    const iledger* screen_;
};

// The start date used whenever none is given. It is read from the settings at each call, so a
// changed setting takes effect without a restart.
base::DateTime FinancialYearStart() {
    const QString stored =
        core::GetSetting(QStringLiteral("sylmfnyrst"), QStringLiteral("01/Apr/2004"));
    return core::ToDate(base::Value(stored), base::DateTime::zero());
}

iledger::iledger(const QString& itemCode, const QString& itemName, const base::DateTime& from,
                 const base::DateTime& to, const QStringList& kinds, QWidget* parent)
    : QWidget(parent),
      ACCNO(itemCode),
      fdate(from),
      TDATE(to),
      na(itemName),
      extracl(kinds),
      billno(itemCode) {
    setObjectName(QStringLiteral("iledger"));
    setWindowTitle(QStringLiteral("Item Ledger"));
    auto* outer = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(120);
        return l;
    };
    Label2 = label("Label2");
    pna = label("pna");
    obal = label("obal");
    cbal = label("cbal");
    fdatl = label("fdatl");
    tdatl = label("tdatl");
    head->addWidget(new QLabel(QStringLiteral("Account Code:"), this), 0, 0);
    head->addWidget(Label2, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 2);
    head->addWidget(pna, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Opening Balance:"), this), 1, 0);
    head->addWidget(obal, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Closing Balance:"), this), 1, 2);
    head->addWidget(cbal, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("From:"), this), 2, 0);
    head->addWidget(fdatl, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("To:"), this), 2, 2);
    head->addWidget(tdatl, 2, 3);
    Label8 = new QLabel(QStringLiteral("<a href=\"range\">Range</a>"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    head->addWidget(Label8, 2, 4);
    outer->addLayout(head);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* range = new QHBoxLayout(Frame1);
    frdal = new zvDate(Frame1);
    frdal->setObjectName(QStringLiteral("frdal"));
    chkfrdal = new QCheckBox(Frame1);
    chkfrdal->setObjectName(QStringLiteral("chkfrdal"));
    chkfrdal->setChecked(true);
    todal = new zvDate(Frame1);
    todal->setObjectName(QStringLiteral("todal"));
    chktodal = new QCheckBox(Frame1);
    chktodal->setObjectName(QStringLiteral("chktodal"));
    chktodal->setChecked(true);
    rcal = new QPushButton(QStringLiteral("&Recalculate"), Frame1);
    rcal->setObjectName(QStringLiteral("rcal"));
    range->addWidget(new QLabel(QStringLiteral("From:"), Frame1));
    range->addWidget(chkfrdal);
    range->addWidget(frdal);
    range->addWidget(new QLabel(QStringLiteral("To:"), Frame1));
    range->addWidget(chktodal);
    range->addWidget(todal);
    range->addWidget(rcal);
    Frame1->hide();
    outer->addWidget(Frame1);

    auto* frame2 = new QGroupBox(QStringLiteral("Adjust The Width Of Columns"), this);
    Frame2 = frame2;
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* widths = new QGridLayout(Frame2);
    zvldate = widthBox(Frame2, widths, 0, "zvldate", "Date");
    zvlbillno = widthBox(Frame2, widths, 1, "zvlbillno", "Billno");
    zvlname = widthBox(Frame2, widths, 2, "zvlname", "Name");
    zvlreceive = widthBox(Frame2, widths, 3, "zvlreceive", "Receive");
    zvlissue = widthBox(Frame2, widths, 4, "zvlissue", "Issue");
    zvlbalance = widthBox(Frame2, widths, 5, "zvlbalance", "Balance");
    outer->addWidget(Frame2);

    MSHFlexGrid1 = new QTableView(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setMinimumSize(760, 320);
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new LedgerModel(this, this);
    model_->quantity = [this](double v) { return quantity(v); };
    model_->rate = [](double v) { return core::FormatAmount(base::Value(v)); };
    MSHFlexGrid1->setModel(model_);
    outer->addWidget(MSHFlexGrid1, 1);
    PrintFrame1 = new PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    // Without this minimum the surrounding layout could shrink the frame and cut off its
    // fixed-position buttons.
    PrintFrame1->setMinimumSize(PrintFrame1->size());  // its buttons are placed, not laid out
    outer->addWidget(PrintFrame1);

    // Load: the output frame calls this screen; the widths as last left.
    PrintFrame1->callform = this;
    Frame2->hide();
    // Defaults go in before LoadScreenValues, so that widths saved earlier can replace them and a
    // first run still has usable ones.
    zvldate->setText(QStringLiteral("11"));
    zvlbillno->setText(QStringLiteral("10"));
    zvlbalance->setText(QStringLiteral("15"));
    zvlissue->setText(QStringLiteral("10"));
    zvlname->setText(QStringLiteral("25"));
    zvlreceive->setText(QStringLiteral("10"));
    core::LoadScreenValues(this, QStringLiteral("zvl"));
    // The captions must be in place before Mshflexgridload runs, because it hides columns 10 to 13
    // when their caption is empty.
    model_->captions[10] = core::GetSetting(QStringLiteral("syiscodefl1")).trimmed();
    model_->captions[11] = core::GetSetting(QStringLiteral("syiscodefl2")).trimmed();
    syimblfl2ca = core::GetSetting(QStringLiteral("syimblfl2ca"));
    syimblfl3ca = core::GetSetting(QStringLiteral("syimblfl3ca"));
    model_->captions[12] = syimblfl2ca.trimmed();
    model_->captions[13] = syimblfl3ca.trimmed();
    Label2->setText(ACCNO);
    {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select name from labitemmast where code = ?"), {ACCNO});
        // The name in the item table wins over the one passed in, which stays only when the code
        // is not found.
        if (!rs.eof()) na = core::ToStr(rs.value(0)).trimmed();
    }
    pna->setText(na);
    if (TDATE.isZero()) TDATE = OpenEndDate();
    if (fdate.isZero()) fdate = FinancialYearStart();
    frdal->setValue(FinancialYearStart());
    // Needed before calldirect1, which takes the end date back from this picker while its box is
    // ticked; otherwise the date passed in would be lost.
    todal->setValue(TDATE);
    decimals_ = int(core::ToDbl(
        base::Value(core::GetSetting(QStringLiteral("syisbunit"), QStringLiteral("2")))));
    // A setting of 2 gives false, 3 gives true. It is set before the first quantity is formatted.
    threeDecimals_ = decimals_ > 2;
    Mshflexgridload();

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
    ui::connectGuarded(Label8, &QLabel::linkActivated, this,
                       [this](const QString&) { Frame1->setVisible(!Frame1->isVisible()); });
    ui::connectGuarded(rcal, &QPushButton::clicked, this, [this] { recalculate(); });
    ui::connectGuarded(PrintFrame1, &PrintFrame::funcExit, this, [this] { close(); });
    // Puts the width panel away once the user turns to the grid, the Recalculate button or a date
    // picker. isAncestorOf is used for the pickers because the focus may land on a child widget
    // inside them.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!Frame2->isVisible() || !now) return;
        if (now == MSHFlexGrid1 || now == rcal || frdal->isAncestorOf(now) ||
            todal->isAncestorOf(now))
            Frame2->hide();
    });
    calldirect1(true);
    calbal();
    // Set last, so that a window activation during construction, for example around the "No data
    // found" box, does not start another read.
    loaded_ = true;
}

iledger::~iledger() = default;

// Tells the view that the lines changed, then works out the column widths afresh. It reads data_,
// so calldirect1 stores the new lines before calling it.
void iledger::Mshflexgridload() {
    model_->reset();
    QHeaderView* h = MSHFlexGrid1->horizontalHeader();
    for (int c = 0; c < kColumns; ++c) {
        double w = kWidths[c];
        // An optional column with a caption gets 1000 units, which is 66 pixels after the division
        // is cut to a whole number.
        if (c >= 10 && c <= 13) w = model_->captions[c].isEmpty() ? 0 : 1000;
        if (c == 14)
            w = core::GetSetting(QStringLiteral("sylmsubparty")).trimmed().toUpper() ==
                        QLatin1String("Y")
                    ? 3000
                    : 0;
        // The undivided width is kept for colWidth, which reports in these units and not in
        // pixels; the later widening of the date column is not reflected there.
        widths_[size_t(c)] = w;
        MSHFlexGrid1->setColumnHidden(c, w <= 0);
        if (w > 0) h->resizeSection(c, int(w / 15));
    }
    // The date column is never narrower than its dates in the configured format.
    const int designed = h->sectionSize(0);
    // This overwrites the section size, which is why the designed one was read first. With 80
    // designed and 95 needed the column gets 95; with 60 needed it goes back to 80.
    MSHFlexGrid1->resizeColumnToContents(0);
    h->resizeSection(0, std::max(designed, h->sectionSize(0)));
}

double iledger::colWidth(int col) const {
    return col >= 0 && col < kColumns ? widths_[size_t(col)] : 0;
}

// Counts the heading as a row, on top of the model's blank last row: 3 lines give 5.
int iledger::rows() const {
    return model_->rowCount() + 1;
}

// Row 0 is the heading, so ledger line n of the model is row n + 1 here. Positions outside the
// grid give an empty text.
QString iledger::textMatrix(int row, int col) const {
    if (row == 0) return model_->captions.value(col);
    return model_->text(row - 1, col);
}

// The heading, the blank last row and positions outside the grid give an invalid colour, so
// callers should test isValid().
QColor iledger::cellBackColor(int row, int col) const {
    if (row == 0 || col < 0 || col >= kColumns) return QColor();
    return model_->background(row - 1);
}

// The grid's quantities and the opening and closing balances pass through here, so they share one
// setting for decimals; rates are formatted separately.
QString iledger::quantity(double value) const {
    return core::FormatAmount(base::Value(value), core::DecimalForm, false, true, 0,
                              threeDecimals_);
}

// Reads the ledger again and refreshes the labels, the opening balance and the grid, but not the
// closing balance, which is left to calbal. The end date comes from the picker at each call, while
// the start date is whatever fdate holds.
void iledger::calldirect1(bool announce) {
    // A call arriving while another is still reading is dropped, not queued.
    if (building_) return;
    building_ = true;
    try {
        if (fdate.isZero()) fdate = FinancialYearStart();
        TDATE = chktodal->isChecked() ? todal->value().datePart() : base::DateTime::today();
        // 1 January 1900 stands for "no start date", set by recalculate when the From box is
        // unticked, so the label is left blank.
        fdatl->setText(fdate == base::DateTime::fromParts(1900, 1, 1) ? QString()
                                                                      : ledgerDate(fdate));
        tdatl->setText(ledgerDate(TDATE));
        data_ = ReadItemLedger(ACCNO, fdate, TDATE, extracl);
        obal->setText(quantity(data_.opening));
        Mshflexgridload();
    } catch (...) {
        // Without this, one failed read would leave the flag set and later calls would return at
        // once. data_ is assigned only after a successful read, so the earlier lines are still
        // there.
        building_ = false;
        throw;
    }
    building_ = false;
    // Said at the opening and on Recalculate only: the box would give the window
    // the focus, and a rebuild on the focus would say it again.
    if (data_.lines.empty() && announce)
        ui::msgBox(QStringLiteral("No data found"), ui::OkOnly + ui::Critical);
}

// Call it after calldirect1; before that, data_ still holds the earlier ledger.
void iledger::calbal() {
    cbal->setText(quantity(data_.closing()));
}

void iledger::recalculate() {
    // An unticked From box means from the beginning, written as 1 January 1900; an unticked To box
    // means up to today.
    fdate =
        chkfrdal->isChecked() ? frdal->value().datePart() : base::DateTime::fromParts(1900, 1, 1);
    TDATE = chktodal->isChecked() ? todal->value().datePart() : base::DateTime::today();
    fdatl->setText(ledgerDate(fdate));
    tdatl->setText(ledgerDate(TDATE));
    // Only a To date earlier than From is refused; the same day in both gives a one-day ledger.
    if (TDATE.datePart() < fdate.datePart()) {
        ui::msgBox(QStringLiteral("Wrong Range"), ui::OkOnly + ui::Critical);
        return;
    }
    calldirect1(true);
    calbal();
}

void iledger::printReport(int outputKind) {
    showiled(outputKind);
}

// Builds the report from data_ as last read, without going back to the database, so it matches the
// lines on the grid.
void iledger::showiled(int outputKind) {
    // The rows of this run, in memory: the opening row first, then the lines in
    // the grid's order; no table is shared with another window or workstation.
    const std::vector<db::Field> fields{{QStringLiteral("sdate"), db::ado::VarWChar, 20, {}},
                                        {QStringLiteral("name"), db::ado::VarWChar, 4000, {}},
                                        {QStringLiteral("balance"), db::ado::Double, 8, {}},
                                        {QStringLiteral("receive"), db::ado::Double, 8, {}},
                                        {QStringLiteral("issue"), db::ado::Double, 8, {}},
                                        {QStringLiteral("billno"), db::ado::VarWChar, 40, {}}};
    db::Recordset::Builder rows(fields.size());
    // Values are added one at a time and fall into the fields by position, six to a row in the
    // order of the list above. A value left out or added would shift those after it.
    rows.add(base::Value());
    rows.add(QStringLiteral("OPENING BALANCE"));
    rows.add(data_.opening);
    rows.add(base::Value());
    rows.add(base::Value());
    rows.add(base::Value());
    for (const LedgerLine& l : data_.lines) {
        rows.add(ledgerDate(l.bdate));
        // The name is used by the opening row only; movement lines leave it empty.
        rows.add(QString());
        rows.add(l.balance);
        // The same split by sign as in LedgerModel::text; the two must agree or the print would
        // differ from the screen.
        rows.add(l.weight > 0 ? l.qty : 0.0);
        rows.add(l.weight < 0 ? l.qty : 0.0);
        rows.add(l.shownBill);
    }
    db::Recordset rs = rows.finish(fields, QStringLiteral("iledger"));
    printing::ReportColumns cols;
    auto add = [&](const char* caption, const char* field, const zvTextBox* box, bool totals,
                   bool zero, bool unit) {
        printing::ColumnOptions o;
        o.totals = totals;
        o.showzero = zero;
        o.showunit = unit;
        o.showdecimal = true;
        // The box text is the printed width, with 50 as the ceiling: 60 prints as 50, 11 stays 11.
        const double width = qMin(50.0, core::ToDbl(base::Value(box->text())));
        if (width <= 0) return;  // a box of 0 or less leaves its column out
        printing::AddReportColumn(cols, QString::fromLatin1(caption), QString::fromLatin1(field),
                                  width, o);
    };
    add("Date", "sdate", zvldate, false, true, false);
    add("Billno", "billno", zvlbillno, false, true, false);
    add("Name", "name", zvlname, false, true, false);
    // Receive and Issue are totalled and Balance is not: it is a running figure, so its sum would
    // mean nothing.
    add("Receive", "receive", zvlreceive, true, false, threeDecimals_);
    add("Issue", "issue", zvlissue, true, false, threeDecimals_);
    add("Balance", "balance", zvlbalance, false, true, threeDecimals_);
    printing::ReportJob job;
    // The job holds only a pointer to the local recordset, so rs must stay alive until
    // RunTabularReport returns.
    job.rs = &rs;
    // The dates come from the labels, so a ledger without a start date prints nothing after
    // "From".
    job.titles[0] = QStringLiteral("  Stock Ledger Report For ") + pna->text() +
                    QStringLiteral(" From   ") + fdatl->text() + QStringLiteral(" To") +
                    tdatl->text();
    job.WRAPREPORT = true;
    job.CLOSERS = true;
    job.showgt = true;
    job.firstPageNo = 1;
    printing::RunTabularReport(outputKind, cols, job);
}

void iledger::keyDown(int& key, int /*shift*/) {
    // Runs before the tests below and may change the key, so they see its result.
    core::EnterAsTab(this, key);
    if (key == ui::vbKey::F1 + 4) {  // F5
        Frame2->setVisible(!Frame2->isVisible());
        key = 0;
    } else if (key == ui::vbKey::Escape) {
        // The key is cleared before close(), which may set off the deletion of this window.
        key = 0;
        close();
    } else if (key == ui::vbKey::F1 + 2) {  // F3
        // Narrowing to chosen kinds of movement has no chooser in this program.
        key = 0;
    }
}

bool iledger::event(QEvent* e) {
    // Another window may have written stock meanwhile: the ledger is read again,
    // without a word when it is empty.
    if (e->type() == QEvent::WindowActivate && loaded_ && !building_) {
        try {
            calldirect1(false);
            calbal();
        } catch (const base::Error& err) {
            // A failed refresh goes to the log and the window stays usable; a base::Error must not
            // escape into Qt's event handling.
            core::LogError(err.description(), false, 1, &err, objectName());
        }
    }
    return QWidget::event(e);
}

void iledger::closeEvent(QCloseEvent* event) {
    // The column widths are saved once per window, even if a further close event arrives.
    if (!saved_) {
        saved_ = true;
        core::SaveScreenValues(this);
    }
    QWidget::closeEvent(event);
}

// Opens the ledger in the opener's MDI area, or as a separate window when there is none. The
// window deletes itself when closed, so the returned pointer must not be used after that.
iledger* OpenItemLedger(QWidget* opener, const QString& itemCode, const QString& itemName,
                        base::DateTime& from, const base::DateTime& to, const QStringList& kinds) {
    // from is also an output: a date before 2 January 1900 is replaced in the caller's variable
    // too. A ledger therefore never opens with the "no start date" value; only recalculate sets
    // it.
    if (from.datePart() < base::DateTime::fromParts(1900, 1, 2)) from = FinancialYearStart();
    auto* screen = new iledger(itemCode, itemName, from, to, kinds);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea* area = nullptr;
    QMdiSubWindow* openerWindow = nullptr;
    // Climbs from the opener to the first subwindow that belongs to an area. When area is set,
    // openerWindow is that subwindow and can be used below without a check.
    for (QWidget* w = opener; w && !area; w = w->parentWidget())
        if ((openerWindow = qobject_cast<QMdiSubWindow*>(w))) area = openerWindow->mdiArea();
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(screen);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        // Over the report it was opened from, and wholly inside the frame (the frame's own
        // placement may put it past the bottom edge, its buttons out of reach).
        const QRect room = area->viewport()->rect();
        QRect r = sub->geometry();
        // A maximized opener has no useful corner to offset from, so the position given by the
        // area is kept.
        if (!openerWindow->isMaximized()) r.moveTopLeft(openerWindow->pos() + QPoint(24, 24));
        // Cut to the visible area first, then raised to the minimum size, so the minimum wins in a
        // very small frame.
        r.setSize(r.size().boundedTo(room.size()).expandedTo(sub->minimumSize()));
        // With a room 1000 wide (right() is 999) and a window of 800, the largest left is 999 -
        // 800 + 1 = 200. The outer max comes last, so a window wider than the room starts at the
        // left edge; the next line does the same for the top.
        r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() - r.width() + 1)));
        r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() - r.height() + 1)));
        sub->setGeometry(r);
        // Closed by its own Exit or Esc, the ledger takes its window along: no empty frame stays.
        QObject::connect(screen, &QObject::destroyed, sub, &QMdiSubWindow::close,
                         Qt::QueuedConnection);
    } else {
        screen->show();
    }
    return screen;
}

}  // namespace stock
