/*
 * Shows one lab number's postings in a grid window of its own. The constructor builds the widgets
 * and then runs list(), which writes one row for each posting and closes with a balance row from a
 * second query. What a later double click needs is kept in the grid itself: fg1_DblClick reads the
 * receipt number and the posting's tc back from the row's cells instead of querying again.
 * ShowBalanceDetail creates the window and settles when it is destroyed.
 */
#include "FrmreceiptBalanceReport.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ReportPeriod.h"
#include "app/accounts/PaymentServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace reports {

namespace {

// Column of the posting's tc, the last of the fourteen. list() gives it width 0 and no caption, as
// it is there for fg1_DblClick to read and not for the user. It must move together with the place
// of tc in the cells of list().
constexpr int kTcCol = 13;

// Up to 15 significant digits without trailing zeros or thousands separators: 1500.00 reads 1500
// and 12.50 reads 12.5.
QString plainNumber(double v) {
    return QString::number(v, 'g', 15);
}

}  // namespace

// Qt::Window makes this a top-level window even with a parent, which still owns it. list() has to
// come last because it fills fg1.
FrmreceiptBalanceReport::FrmreceiptBalanceReport(const QString& labno, const base::DateTime& fdate,
                                                 const base::DateTime& TDATE, QWidget* parent)
    : QWidget(parent, Qt::Window), labno_(labno), from_(fdate), to_(TDATE) {
    setObjectName(QStringLiteral("FrmreceiptBalanceReport"));
    setWindowTitle(QStringLiteral("Balance Detail"));
    auto* layout = new QVBoxLayout(this);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    layout->addWidget(fg1);
    CmdOk = new QPushButton(QStringLiteral("Ok"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    layout->addWidget(CmdOk, 0, Qt::AlignRight);
    resize(900, 360);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    connect(CmdOk, &QPushButton::clicked, this, &QWidget::close);
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int r, int c) { fg1_DblClick(r, c); });
    list();
}

void FrmreceiptBalanceReport::list() {
    static const char* captions[] = {"Preview", "Receipt No",
                                     "Lab No",  "Patient Name",
                                     "Amount",  "Date",
                                     "Acode",   "",
                                     "",        "",
                                     "",        "",
                                     "",        ""};
    // The seven columns after Acode get width 0 and an empty caption. Captions, widths, the count
    // of 14 and the order of the cells below belong together: a column added to one has to be
    // added to all.
    static const int widths[] = {900, 1500, 1500, 2500, 1500, 1000, 1500, 0, 0, 0, 0, 0, 0, 0};
    fg1->setCols(14);
    fg1->setRows(1);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    for (int c = 0; c < 14; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        fg1->setColWidth(c, widths[c]);
    }
    const ReportPeriod p = DayPeriod(from_, to_);
    // Parameters bind by position. The lab number goes first because its question mark stands
    // before those of the period condition in the SQL.
    db::Params params{labno_};
    for (const base::Value& v : p.params()) params.push_back(v);
    // The left joins keep a posting whose bill or patient row is missing. Among postings with the
    // same vdate, tc 'LR' sorts as 0 and the others as 1, so a bill stands above the payments made
    // against it.
    const QString sql =
        QStringLiteral(
            "select accounts.rectno as Receipt, accounts.refno as LabNo, patient.name as Name, "
            "accounts.amt as Amount, accounts.vdate as VDate, accounts.acode, labm.amt as "
            "BillAMt, labm.tdate as testdate, patient.code as pcode, accounts.chqno, "
            "accounts.chqdt, accounts.bank, accounts.tc from (accounts left outer join labm on "
            "accounts.refno = labm.labno) left outer join patient on labm.pcode = patient.code "
            "where accounts.refno = ?") +
        p.condition(QStringLiteral("accounts.vdate")) +
        QStringLiteral(" and accounts.drcr = 'D' order by accounts.vdate, ") +
        core::SqlIif(QStringLiteral("accounts.tc = 'LR'"), QStringLiteral("0"),
                     QStringLiteral("1")) +
        QStringLiteral(", accounts.vcode");
    core::RememberQuery(sql, params);
    db::Recordset rs = core::SharedConnection().query(sql, params);
    // With no postings in the period the grid keeps its header row alone, and no balance row is
    // added.
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("Data Not Found"));
        return;
    }
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        fg1->setRows(r + 1);
        const QString tc = core::ToStr(rs.value(QStringLiteral("tc"))).trimmed().toUpper();
        // A bill (LR) of 500 is listed as 500, and a payment of 200 as -200.
        const double sign = tc == QLatin1String("LR") ? 1 : -1;
        const double amount = RoundAmount(core::ToDbl(rs.value(QStringLiteral("Amount"))));
        // A null date leaves the cell empty and is never passed to the conversion.
        auto date = [&](const char* f) {
            const base::Value& v = rs.value(QLatin1String(f));
            return v.isNull() ? QString() : core::ToDate(v).format(QStringLiteral("dd/mmm/yyyy"));
        };
        // The position in this list is the grid column. fg1_DblClick relies on the receipt number
        // at 1 and on tc at 13.
        const QStringList cells{QStringLiteral("..."),
                                core::ToStr(rs.value(QStringLiteral("Receipt"))).trimmed(),
                                core::ToStr(rs.value(QStringLiteral("LabNo"))).trimmed(),
                                core::ToStr(rs.value(QStringLiteral("Name"))),
                                plainNumber(sign * amount),
                                date("VDate"),
                                core::ToStr(rs.value(QStringLiteral("acode"))),
                                core::ToStr(rs.value(QStringLiteral("BillAMt"))),
                                date("testdate"),
                                core::ToStr(rs.value(QStringLiteral("pcode"))),
                                core::ToStr(rs.value(QStringLiteral("chqno"))),
                                date("chqdt"),
                                core::ToStr(rs.value(QStringLiteral("bank"))),
                                tc};
        for (int c = 0; c < 14; ++c) fg1->setTextMatrix(r, c, cells[c]);
    }
    // The lab number's balance as its accounts stand, not the sum of the rows
    // listed: a bill dated before the period still counts.
    const QString balanceSql =
        QStringLiteral("select ") + LabBalanceSql(QStringLiteral("?")) + QStringLiteral(" as bal");
    db::Recordset b = core::SharedConnection().query(balanceSql, {labno_});
    // The loop leaves r one past the last posting: after three postings r is 4, and the grid grows
    // to five rows, counting the header.
    fg1->setRows(r + 1);
    fg1->setTextMatrix(r, 0, QStringLiteral("Balance"));
    fg1->setTextMatrix(r, 4, plainNumber(RoundAmount(b.eof() ? 0 : core::ToDbl(b.value(0)))));
}

void FrmreceiptBalanceReport::fg1_DblClick(int row, int col) {
    // Row 0 is the header, and just the "..." cell in column 0 reacts.
    if (col != 0 || row < 1 || row >= fg1->rows()) return;
    const QString tc = fg1->textMatrix(row, kTcCol).trimmed().toUpper();
    // The bill and the balance row have no receipt to print.
    if (tc.isEmpty() || tc == QLatin1String("LR")) return;
    const QString receipt = fg1->textMatrix(row, 1);
    accounts::PrintPaymentReceipt(receipt, receipt, labno_, this);
}

void ShowBalanceDetail(const QString& labNo, const base::DateTime& from, const base::DateTime& to,
                       QWidget* parent) {
    auto* w = new FrmreceiptBalanceReport(labNo, from, to, parent);
    // Nothing keeps the pointer, so the window has to free itself on closing, which the Ok button
    // also triggers. Without this, closed windows would stay in memory until the parent is
    // destroyed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

}  // namespace reports
