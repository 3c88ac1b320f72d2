/*
 * Shows the batches of one medicine, and on request those of other medicines with the same salt
 * code, and leaves the chosen one in batch. The caller sets icode, GCODE, billno, tc and alterneM
 * before exec(), which loads the grids and then runs the dialog. Each load follows the same path:
 * query, write the rows as text, fill missing prices and expiries from receipts, then colour the
 * near expiries. The grid cells are the working data, since the fills, the colouring and the final
 * pick all read them back. A pick or Cancel sets batch and hides the dialog.
 */
#include "frmBatchDet.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/LoginLog.h"
#include "app/core/Lookups.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/StoreBills.h"
#include "app/core/VbColour.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace accounts {

namespace {

// A date before this day counts as missing and is filled from receipts; the colouring takes only
// dates after it. The day itself is therefore neither filled nor coloured.
const base::DateTime kMissingExpiry = base::DateTime::fromParts(1980, 1, 1);
const QString kDay = QStringLiteral("dd/MMM/yyyy");

QString dayText(const base::DateTime& d) {
    // English month names whatever the workstation's language.
    return d.format(kDay);
}

// Expiries are kept only as cell text, so each test parses the cell again, with the zero date as
// the fallback.
base::DateTime cellDate(const ui::Grid* g, int r, int c) {
    return core::ToDate(base::Value(g->textMatrix(r, c)), base::DateTime::zero());
}

QString twoDecimals(double v) {
    return core::FormatAmount(base::Value(v), core::DecimalForm, false, true, 0, false,
                              std::nullopt, 2, true);
}

// No row read: one blank row that does not show, so the grid keeps its shape.
void showNoRows(ui::Grid* g, int cols) {
    // One heading row and one row of height 0. LoadFg recognises the empty list by that height, so
    // the two must stay in agreement.
    g->setRows(2);
    for (int c = 0; c < cols; ++c) g->setTextMatrix(1, c, QString());
    g->setRowHeight(1, 0);
}

// The batches read (batch, expiry and the numbers after them), one a row of fg1;
// the columns after `lastNumber` are left blank.
void listBatches(ui::Grid* g, db::Recordset& rs, int lastNumber) {
    // The first six query columns map straight onto grid columns 0 to 5, so each statement used
    // here must keep the order batch, expiry, balance, price, pack quantity, tax. With lastNumber
    // 4 the last column stays blank and is not read from the recordset.
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(6);
    if (rs.eof()) return showNoRows(g, 6);
    g->setRows(rs.recordCount() + 1);
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
        // The height is set again because showNoRows may have left row 1 at 0 from an earlier
        // load; without this the first batch would stay hidden.
        g->setRowHeight(r, g->rowHeight(0));
        g->setTextMatrix(r, 0, core::ToStr(rs.value(0)).trimmed());
        const base::Value exp = rs.value(1);
        g->setTextMatrix(r, 1,
                         exp.isNullOrEmpty() || core::ToStr(exp).trimmed().isEmpty()
                             ? QString()
                             : dayText(core::ToDate(exp, base::DateTime::zero())));
        for (int col = 2; col < 6; ++col)
            g->setTextMatrix(
                r, col,
                col <= lastNumber ? base::numberText(core::ToDbl(rs.value(col))) : QString());
    }
}

// The listed batches whose price or expiry is missing, for a fill from their receipts.
QStringList batchesWithoutPrice(const ui::Grid* g) {
    QStringList batches;
    for (int r = 1; r < g->rows(); ++r) {
        const QString b = g->textMatrix(r, 0);
        // A row without a batch number cannot be matched to a receipt, so it is left out even when
        // its price is missing.
        if (b.trimmed().isEmpty()) continue;
        if (core::ToDbl(base::Value(g->textMatrix(r, 3))) == 0 ||
            cellDate(g, r, 1) < kMissingExpiry)
            batches << b;
    }
    return batches;
}

}  // namespace

frmBatchDet::frmBatchDet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBatchDet"));
    setWindowTitle(QStringLiteral("Medicine Batch No"));
    setFixedSize(ui::twipsToPixels(9000), ui::twipsToPixels(7200));
    Label1 = ui::placeInTwips<QLabel>(this, "Label1", 120, 120, 1000, 285);
    Label1->setText(QStringLiteral("Item Code"));
    lblICode = ui::placeInTwips<QLabel>(this, "lblICode", 1200, 120, 1800, 285);
    Label3 = ui::placeInTwips<QLabel>(this, "Label3", 3120, 120, 700, 285);
    Label3->setText(QStringLiteral("Name"));
    LblName = ui::placeInTwips<QLabel>(this, "LblName", 3840, 120, 5000, 285);
    fg1 = ui::placeInTwips<ui::Grid>(this, "fg1", 120, 480, 8760, 2400);
    Label2 = ui::placeInTwips<QLabel>(this, "Label2", 120, 2940, 2000, 285);
    Label2->setText(QStringLiteral("Generic Items"));
    fg2 = ui::placeInTwips<ui::Grid>(this, "fg2", 120, 3240, 8760, 2400);
    buttonBar = ui::placeInTwips<QFrame>(this, "Frame1", 120, 5760, 8760, 600);
    chkZeroBal = ui::placeInTwips<QCheckBox>(buttonBar, "chkZeroBal", 60, 120, 4560, 360);
    chkZeroBal->setText(QStringLiteral("Show Items having &zero and negative balance"));
    cmdRefresh = ui::placeInTwips<QPushButton>(buttonBar, "cmdRefresh", 4680, 60, 1200, 435);
    cmdRefresh->setText(QStringLiteral("&Refresh"));
    cmdok = ui::placeInTwips<QPushButton>(buttonBar, "cmdok", 5940, 60, 1200, 435);
    cmdok->setText(QStringLiteral("&OK"));
    cmdcancel = ui::placeInTwips<QPushButton>(buttonBar, "cmdcancel", 7200, 60, 1200, 435);
    cmdcancel->setText(QStringLiteral("&Cancel"));
    // Qt lets Enter press an auto-default button in a dialog. Switched off, Enter stays free for
    // picking from the grids.
    for (QPushButton* b : {cmdRefresh, cmdok, cmdcancel}) b->setAutoDefault(false);

    fg1->installEventFilter(this);
    fg2->installEventFilter(this);
    auto* keys = ui::FocusKeyLayer::install(this);
    // A pick sets the key to 0 so that the same Enter is not handled again. With the focus
    // elsewhere the key is left untouched.
    keys->setKeyDown([this](int& key, int) {
        if (key != ui::vbKey::Return) return;
        // Enter picks from the grid it is pressed in, and only from that one.
        if (focusWidget() == fg1) {
            key = 0;
            FillBatchCls();
        } else if (focusWidget() == fg2) {
            key = 0;
            fillbatchFG2();
        }
    });
    connect(fg1, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded(this, [this] { FillBatchCls(); }); });
    connect(fg2, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded(this, [this] { fillbatchFG2(); }); });
    auto reload = [this] {
        loadData();
        LoadFg();
    };
    ui::connectGuarded(chkZeroBal, &QCheckBox::clicked, this, reload);
    ui::connectGuarded(cmdRefresh, &QPushButton::clicked, this, reload);
    // Clicking the button can move the focus off the grid, so focusWidget() would not tell which
    // list is meant; currentGrid_ remembers the grid that last had it.
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] {
        if (currentGrid_ == 1)
            FillBatchCls();
        else
            fillbatchFG2();
    });
    // hide() ends the modal loop without setting a result code, as it does after a pick, so
    // exec()'s return value does not tell the two apart. The caller has to look at batch, which is
    // emptied here and given an expiry of 1 January 1900.
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] {
        batch = BatchDetail();
        batch.Expiry = base::DateTime::fromParts(1900, 1, 1);
        hide();
    });
}

// Loads before the dialog shows, so every call lists the batches for the values the caller has set
// by then.
int frmBatchDet::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmBatchDet::Form_Load() {
    // The first grid is the default, so OK picks from fg1 until fg2 receives the focus.
    currentGrid_ = 1;
    if (!icode.trimmed().isEmpty()) {
        lblICode->setText(icode.toUpper());
        LblName->setText(core::LookupByCode(icode, QStringLiteral("MediMast")).toUpper());
    }
    if (core::IsOpdEcStrOn())
        loadTAVROdata();
    else
        loadData();
    // Has to follow the load, because it reformats the cells the load has written and puts the
    // current cell on the first batch.
    LoadFg();
    if (alterneM) {
        loadFG2();
    } else {
        fg2->hide();
        Label2->hide();
        RESIZEgRID1();
    }
}

// Gives fg1 the room that fg2 would take. In twips, a form of 7200 and a bar of 600 put the bar at
// 6000; with the grid's top at 480 its height becomes about 6000 - 1000 - 480 = 4520. The floor of
// 600 keeps the height from shrinking to nothing or going negative.
void frmBatchDet::RESIZEgRID1() {
    const int formH = int(ui::pixelsToTwips(height()));
    const int barH = int(ui::pixelsToTwips(buttonBar->height()));
    const int barTop = formH - barH - 600;
    buttonBar->move(buttonBar->x(), ui::twipsToPixels(barTop));
    const int gridTop = int(ui::pixelsToTwips(fg1->y()));
    fg1->resize(fg1->width(), ui::twipsToPixels(std::max(600, barTop - 1000 - gridTop)));
}

void frmBatchDet::loadData() {
    db::Connection& c = core::SharedConnection();
    batchWise_ = core::ToDbl(base::Value(core::LookupWhere(QStringLiteral("Code"), icode,
                                                           QStringLiteral("Medimast"),
                                                           QStringLiteral("IsBatch")))) > 0;
    // The same flag shapes the statement and adds the two parameters below, so placeholders and
    // values stay equal in number. It leaves out the lines of the bill named by billno and tc, so
    // that bill does not count in the balance.
    const bool leaveOut = !billno.trimmed().isEmpty();
    const QString sql = core::StoreBatchListSql(batchWise_, leaveOut, chkZeroBal->isChecked());
    db::Params params{icode, GCODE.trimmed().isEmpty() ? QString() : GCODE};
    if (leaveOut) {
        params.push_back(billno);
        params.push_back(tc);
    }
    db::Recordset rs = c.query(sql, params);
    if (rs.eof()) {
        // The blank row starts without the colours of a batch listed before.
        fg1->clearData();
        listBatches(fg1, rs, 4);
        return;
    }
    listBatches(fg1, rs, 4);
    // Filling comes before colouring, since an expiry found here may itself be near enough to be
    // coloured.
    FillBlankMRPsforBatch();
    changeExpitemcolor(fg1, 1);
}

// Counterpart of loadData for the tables named by ErpTableName. It builds its statement from one
// of two sources, but both return the six columns in the order listBatches expects.
void frmBatchDet::loadTAVROdata() {
    db::Connection& c = core::SharedConnection();
    const QString lines = core::ToStr(core::ErpTableName(8));
    const QString bills = core::ToStr(core::ErpTableName(9));
    const QString items = core::ToStr(core::ErpTableName(10));
    batchWise_ =
        core::ToDbl(base::Value(core::LookupWhere(QStringLiteral("Code"), icode, items,
                                                  QStringLiteral("IsrequiredBatchno")))) > 0;
    // Only the first row is read; a table without rows gives the company name "Default".
    db::Recordset co = c.query(QStringLiteral("select * from tavro_ledgerforqv"));
    const QString company = co.eof() ? QStringLiteral("Default")
                                     : core::ToStr(co.value(QStringLiteral("DefaultCompany")));
    const QString store = GCODE.trimmed().isEmpty() ? QString() : GCODE;
    QString sql;
    // Values are bound by position: these three fit the first placeholders of both statements, and
    // the longer one appends its date, bill number and type in the order its text asks for them.
    db::Params params{icode, store, company};
    if (core::ToBool(core::GetSetting(QStringLiteral("syopmltrg"), QStringLiteral("N")))) {
        // The balance table: every balance, the balance again under Qty/Pack.
        sql = QStringLiteral(
            "select T.batchno, T.expdate, T.Balance, T.MRP, T.Balance, "
            "medimast.taxp from ERP_Item_Balance_Batch T left outer join "
            "medimast on T.icode = medimast.code where T.icode = ? and "
            "T.storecode = ? and T.companycode = ?");
    } else {
        const QString l = lines + QLatin1Char('.');
        const QString received = l + QStringLiteral("tc in ('GR','PU','OP')");
        // Each quantity is multiplied by RI before summing. Quantities 10 with RI 1 and 4 with RI
        // -1 give a balance of 6.
        const QString balance =
            QStringLiteral("sum(") + l + QStringLiteral("qty * ") + l + QStringLiteral("RI)");
        // Lines of other types are multiplied by 0, so only receipts can set the price: a receipt
        // at 12.50 and another line at 15 give 12.50. If the result is not above 0, the statement
        // takes the highest medimast.rate instead.
        const QString lineMrp = QStringLiteral("max(") + l + QStringLiteral("mrp * ") +
                                core::SqlIif(received, QStringLiteral("1"), QStringLiteral("0")) +
                                QLatin1Char(')');
        sql = QStringLiteral("select ");
        // For the expiry, other lines yield null, which max() ignores. An item not kept by batch
        // gets two empty columns instead, so that the numbers after them keep their positions.
        if (batchWise_)
            sql += l + QStringLiteral("batchno, max(") +
                   core::SqlIif(received, l + QStringLiteral("expdate"), QStringLiteral("null")) +
                   QStringLiteral(") as maxExpdate, ");
        else
            sql += QStringLiteral("'' as batchno, '' as maxExpdate, ");
        sql += balance + QStringLiteral(" as B, ") +
               core::SqlIif(lineMrp + QStringLiteral(" > 0"), lineMrp,
                            QStringLiteral("max(medimast.rate)")) +
               QStringLiteral(" as smrp, max(") + l +
               QStringLiteral("qty), max(medimast.taxp) from ") + lines +
               QStringLiteral(" left outer join medimast on ") + l +
               QStringLiteral("icode = medimast.code left outer join ") + bills +
               QStringLiteral(" on ") + l + QStringLiteral("billcode = ") + bills +
               QStringLiteral(".code where ") + l + QStringLiteral("icode = ? and ") + l +
               QStringLiteral("storecode = ? and ") + l + QStringLiteral("companycode = ? and ") +
               bills + QStringLiteral(".idate <= ?");
        params.push_back(core::ServerNow());
        if (!billno.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND NOT ( ") + l + QStringLiteral("BILLNO = ? AND ") + l +
                   QStringLiteral("TC = ? )");
            params.push_back(billno);
            params.push_back(tc);
        }
        sql += batchWise_ ? QStringLiteral(" group by ") + l + QStringLiteral("batchno, ") + l +
                                QStringLiteral("icode")
                          : QStringLiteral(" group by ") + l + QStringLiteral("icode");
        // Has to come after the grouping, because it tests the sum of a whole group. The sum is
        // written out again, as standard SQL does not know the alias B in HAVING.
        if (!chkZeroBal->isChecked())
            sql += QStringLiteral(" HAVING ") + balance + QStringLiteral(" > 0 ");
    }
    db::Recordset rs = c.query(sql, params);
    // Must be read before listBatches, which moves the recordset to its end; afterwards eof()
    // would be true even with rows listed.
    const bool none = rs.eof();
    listBatches(fg1, rs, 5);
    if (none) return;
    // Missing prices from the batches' receipts in every store and company.
    const QStringList batches = batchesWithoutPrice(fg1);
    if (!batches.isEmpty()) {
        // One row comes back per batch, with its earliest expiry and highest price. The store and
        // company conditions of the first query are absent here, so a receipt from elsewhere can
        // supply the values.
        db::Recordset fill =
            c.query(QStringLiteral("select ") + lines + QStringLiteral(".batchno, min(") + lines +
                        QStringLiteral(".expdate), max(") + lines +
                        QStringLiteral(".mrp), max(medimast.rate) from ") + lines +
                        QStringLiteral(" left outer join medimast on ") + lines +
                        QStringLiteral(".icode = medimast.code where ") + lines +
                        QStringLiteral(".icode = ? and ") + lines + QStringLiteral(".batchno in ") +
                        core::SqlInList(batches) + QStringLiteral(" and ") + lines +
                        QStringLiteral(".tc in ('GR','PU','OP','RI') group by ") + lines +
                        QStringLiteral(".batchno"),
                    {icode});
        for (; !fill.eof(); fill.moveNext()) {
            // A batch with price 0 and a medimast.rate of 40 is filled with 40.
            const double mrp = core::ToDbl(fill.value(2));
            fillratesinGrid(core::ToStr(fill.value(0)), mrp > 0 ? mrp : core::ToDbl(fill.value(3)),
                            core::ToDate(fill.value(1), base::DateTime::zero()));
        }
    }
    changeExpitemcolor(fg1, 1);
}

void frmBatchDet::LoadFg() {
    const char* headings[] = {"Batch No", "Expiry Date", "Balance", "MRP", "Qty/Pack", ""};
    // A width of -1 leaves that column's width as it is.
    const double widths[] = {2000, 2000, 1400, 1400, 800, -1};
    for (int c = 0; c < 6; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(headings[c]));
        if (widths[c] > 0) fg1->setColWidth(c, widths[c]);
    }
    for (int r = 1; r < fg1->rows(); ++r) {
        // The hidden row of an empty list is skipped, so no date or price text is written into its
        // blank cells.
        if (fg1->rowHeight(r) == 0) continue;
        fg1->setTextMatrix(r, 1, dayText(cellDate(fg1, r, 1)));
        fg1->setTextMatrix(r, 3, twoDecimals(core::ToDbl(base::Value(fg1->textMatrix(r, 3)))));
    }
    // After a load the first batch is the current one.
    if (fg1->rows() > 1) fg1->setCurrent(1, 0);
}

void frmBatchDet::FillBlankMRPsforBatch() {
    const QStringList batches = batchesWithoutPrice(fg1);
    // Leaves early so that no statement is built for an empty list of batches.
    if (batches.isEmpty()) return;
    db::Recordset rs = core::SharedConnection().query(core::StoreBatchMrpFillSql(batches), {icode});
    for (; !rs.eof(); rs.moveNext())
        fillratesinGrid(core::ToStr(rs.value(0)), core::ToDbl(rs.value(2)),
                        core::ToDate(rs.value(1), base::DateTime::zero()));
}

void frmBatchDet::fillratesinGrid(const QString& sBatchno, double irate,
                                  const base::DateTime& expdt) {
    // Batch numbers are compared without outer blanks and regardless of case, so " ab1" and "AB1"
    // are the same batch. The loop does not stop at a match, so every row of that batch is filled.
    const QString wanted = sBatchno.trimmed().toUpper();
    for (int r = 1; r < fg1->rows(); ++r) {
        if (fg1->textMatrix(r, 0).trimmed().toUpper() != wanted) continue;
        // A price is only ever raised, and its expiry comes along with it. From a price of 0, a
        // call with 25.5 writes 25.50 and its date, and a later call with 24 changes neither.
        if (core::ToDbl(base::Value(fg1->textMatrix(r, 3))) < irate) {
            fg1->setTextMatrix(r, 3, twoDecimals(irate));
            fg1->setTextMatrix(r, 1, dayText(expdt));
        }
        // Covers a row whose price is already high enough but whose expiry is missing. The cell is
        // read again, so a date written just above counts.
        if (cellDate(fg1, r, 1) < kMissingExpiry) fg1->setTextMatrix(r, 1, dayText(expdt));
    }
}

void frmBatchDet::changeExpitemcolor(ui::Grid* fg, int colexp) {
    const base::DateTime now = core::ServerNow();
    const QDate today = now.toQDateTime().date();
    for (int r = 1; r < fg->rows(); ++r) {
        const base::DateTime exp = cellDate(fg, r, colexp);
        // Written so that a missing expiry, which would otherwise look long past, gets no colour.
        if (!(exp > kMissingExpiry)) continue;
        const QDate d = exp.toQDateTime().date();
        // Whole calendar months, without regard to the day. On 31 January an expiry of 1 April
        // gives 3 and is coloured, one of 1 May gives 4 and is not. Past expiries give negative
        // numbers or 0 and are coloured too.
        const int months = (d.year() - today.year()) * 12 + d.month() - today.month();
        if (months > 3) continue;
        // The cell's colours only: the current cell stays where it is.
        fg->setCellBackColor(r, colexp, core::fromVbColour(16711680));
        fg->setCellForeColor(r, colexp, core::fromVbColour(16777215));
    }
}

void frmBatchDet::FillBatchCls() {
    const int r = fg1->row();
    // Row 0 holds the headings. An invalid row, or a blank batch of an item kept by batch, returns
    // with the dialog still open and batch unchanged.
    if (r <= 0 || r >= fg1->rows()) return;
    if (fg1->textMatrix(r, 0).trimmed().isEmpty() && batchWise_) return;
    BatchDetail b;
    b.BatchNo = fg1->textMatrix(r, 0);
    b.Expiry = cellDate(fg1, r, 1);
    b.qty = core::ToDbl(base::Value(fg1->textMatrix(r, 2)));
    b.MRP = core::ToDbl(base::Value(fg1->textMatrix(r, 3)));
    // Taken from the labels, so the code and name reach the caller in the capitals that Form_Load
    // gave them.
    b.ITEMCODE = lblICode->text();
    b.itemname = LblName->text();
    b.QtyPerPack = core::ToDbl(base::Value(fg1->textMatrix(r, 4)));
    b.isItemBatchWise = batchWise_;
    b.taxp = core::ToDbl(base::Value(fg1->textMatrix(r, 5)));
    batch = b;
    hide();
}

// Lists batches of the other medicines that share this one's saltcode. An item without a saltcode
// gets the blank row, since there is nothing to match on.
void frmBatchDet::loadFG2() {
    const QString salt = core::LookupWhere(QStringLiteral("Code"), icode,
                                           QStringLiteral("Medimast"), QStringLiteral("saltcode"))
                             .trimmed();
    fg2->setFixedRows(1);
    fg2->setFixedCols(0);
    fg2->setCols(7);
    if (salt.isEmpty()) return showNoRows(fg2, 7);
    const QString sign = core::StoreBillSignExpr(QString());
    const QString balance = QStringLiteral("sum(StoreBillTr.qty * ") + sign + QLatin1Char(')');
    const QString bought = QStringLiteral("StoreBillTr.tc in ('PU','OI')");
    // Same device as in loadTAVROdata: only lines of the bought types keep their price, and
    // medimast.MRP stands in when none is above 0.
    const QString lineMrp = QStringLiteral("max(StoreBillTr.mrp * ") +
                            core::SqlIif(bought, QStringLiteral("1"), QStringLiteral("0")) +
                            QLatin1Char(')');
    QString sql =
        QStringLiteral(
            "select StoreBillTr.icode, max(medimast.name) as MedicineName, "
            "StoreBillTr.codefld1, max(") +
        core::SqlIif(bought, QStringLiteral("StoreBillTr.expdt"), QStringLiteral("null")) +
        QStringLiteral(") as expirydate, ") + balance + QStringLiteral(" as B, ") +
        core::SqlIif(lineMrp + QStringLiteral(" > 0"), lineMrp,
                     QStringLiteral("max(medimast.MRP)")) +
        QStringLiteral(
            " as smrp, max(StoreBillTr.QtyPerPack) as qpp from Medimast "
            "left outer join StoreBillTr on medimast.code = "
            "StoreBillTr.icode where MEDIMAST.SALTCODE = ? and "
            "StoreBillTr.gcode = ? and StoreBillTr.icode <> ?");
    // The order follows the placeholders: salt code, store, then the item itself, which is
    // excluded. The store condition also drops medicines without any line in StoreBillTr, although
    // the join is an outer one.
    db::Params params{salt, GCODE.trimmed().isEmpty() ? QString() : GCODE, icode};
    if (!billno.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND NOT ( StoreBillTr.BILLNO = ? AND StoreBillTr.TC = ? )");
        params.push_back(billno);
        params.push_back(tc);
    }
    sql += QStringLiteral(" group by StoreBillTr.icode, StoreBillTr.codefld1");
    if (!chkZeroBal->isChecked())
        sql += QStringLiteral(" HAVING ") + balance + QStringLiteral(" > 0 ");
    sql += QStringLiteral(" order by StoreBillTr.icode, StoreBillTr.codefld1");
    db::Recordset rs = core::SharedConnection().query(sql, params);
    if (rs.eof()) return showNoRows(fg2, 7);
    fg2->setRows(rs.recordCount() + 1);
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
        fg2->setTextMatrix(r, 0, core::ToStr(rs.value(0)).trimmed());
        fg2->setTextMatrix(r, 1, core::ToStr(rs.value(1)));
        fg2->setTextMatrix(r, 2, core::ToStr(rs.value(2)).trimmed());
        fg2->setTextMatrix(r, 3, dayText(core::ToDate(rs.value(3), base::DateTime::zero())));
        fg2->setTextMatrix(r, 4, base::numberText(core::ToDbl(rs.value(4))));
        fg2->setTextMatrix(r, 5, twoDecimals(core::ToDbl(rs.value(5))));
        fg2->setTextMatrix(r, 6, base::numberText(core::ToDbl(rs.value(6))));
    }
    const char* headings[] = {"Item Code", "Item Name", "Batch",   "EXP",
                              "Balance",   "MRP",       "Qty/Pack"};
    const double widths[] = {1200, 2000, 1400, 1400, 1300, 1400, 800};
    for (int c = 0; c < 7; ++c) {
        fg2->setTextMatrix(0, c, QLatin1String(headings[c]));
        fg2->setColWidth(c, widths[c]);
    }
    // The fill comes first so that the colours follow the final dates. Expiry is column 3 in this
    // grid, against column 1 in fg1.
    FillBlankMRPsforBatchinGrid2();
    changeExpitemcolor(fg2, 3);
    fg2->setCurrent(1, 0);
}

// Does for fg2 what FillBlankMRPsforBatch does for fg1, but a row is identified by item and batch
// together, as different medicines may carry the same batch number.
void frmBatchDet::FillBlankMRPsforBatchinGrid2() {
    QStringList items, batches;
    for (int r = 1; r < fg2->rows(); ++r) {
        const QString item = fg2->textMatrix(r, 0), b = fg2->textMatrix(r, 2);
        if (item.trimmed().isEmpty() || b.trimmed().isEmpty()) continue;
        if (core::ToDbl(base::Value(fg2->textMatrix(r, 5))) == 0 ||
            cellDate(fg2, r, 3) < kMissingExpiry) {
            items << item;
            batches << b;
        }
    }
    if (items.isEmpty() || batches.isEmpty()) return;
    // The two lists are independent conditions, so the result can hold pairs nobody asked for.
    // Needing A with B1 and C with B2 also brings A with B2, which is why the loop below compares
    // both cells.
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select icode, codefld1, expdt, mrp from storebilltr where codefld1 in ") +
        core::SqlInList(batches) + QStringLiteral(" and icode in ") + core::SqlInList(items) +
        QStringLiteral(" and tc in ('PU','OI') "));
    for (; !rs.eof(); rs.moveNext()) {
        const QString item = core::ToStr(rs.value(0)).trimmed().toUpper();
        const QString b = core::ToStr(rs.value(1)).trimmed().toUpper();
        const double rate = core::ToDbl(rs.value(3));
        const base::DateTime exp = core::ToDate(rs.value(2), base::DateTime::zero());
        for (int r = 1; r < fg2->rows(); ++r) {
            if (fg2->textMatrix(r, 0).trimmed().toUpper() != item ||
                fg2->textMatrix(r, 2).trimmed().toUpper() != b)
                continue;
            // The rows come back ungrouped, and this test picks the highest price among them.
            // Prices 10, 12 and 11 leave 12.00 in the cell, with the expiry of the line priced 12.
            if (core::ToDbl(base::Value(fg2->textMatrix(r, 5))) < rate) {
                fg2->setTextMatrix(r, 5, twoDecimals(rate));
                fg2->setTextMatrix(r, 3, dayText(exp));
            }
            if (cellDate(fg2, r, 3) < kMissingExpiry) fg2->setTextMatrix(r, 3, dayText(exp));
        }
    }
}

void frmBatchDet::fillbatchFG2() {
    const int r = fg2->row();
    // Both the headings and the blank row of an empty list are refused here, so the dialog stays
    // open.
    if (r <= 0 || r >= fg2->rows() || fg2->textMatrix(r, 0).trimmed().isEmpty()) return;
    BatchDetail b;
    // The code handed back is that of the medicine in the chosen row, not icode, so the caller has
    // to take the item from batch.
    b.ITEMCODE = fg2->textMatrix(r, 0).toUpper();
    b.itemname = fg2->textMatrix(r, 1).toUpper();
    b.BatchNo = fg2->textMatrix(r, 2);
    b.Expiry = cellDate(fg2, r, 3);
    b.qty = core::ToDbl(base::Value(fg2->textMatrix(r, 4)));
    b.MRP = core::ToDbl(base::Value(fg2->textMatrix(r, 5)));
    b.QtyPerPack = core::ToDbl(base::Value(fg2->textMatrix(r, 6)));
    batch = b;
    hide();
}

bool frmBatchDet::eventFilter(QObject* watched, QEvent* event) {
    // Only a grid gaining the focus changes currentGrid_. Losing it to a button leaves the number
    // as it is, which is what OK depends on.
    if (event->type() == QEvent::FocusIn) {
        if (watched == fg1) currentGrid_ = 1;
        if (watched == fg2) currentGrid_ = 2;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace accounts
