#include "PaymentServices.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Settings.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

// The rows a receipt or the balance detail shows, in a window of its own.
QDialog* rowsWindow(const QString& objectName, const QString& title, db::Recordset& rs,
                    QWidget* parent) {
    auto* w = new QDialog(parent);
    w->setObjectName(objectName);
    w->setWindowTitle(title);
    auto* heading = new QLabel(title, w);
    heading->setObjectName(QStringLiteral("lblHeading"));
    auto* grid = new ui::Grid(w);
    grid->setObjectName(QStringLiteral("fg1"));
    grid->setFixedCols(0);
    const QStringList captions{
        QStringLiteral("Receipt No"), QStringLiteral("Lab No"), QStringLiteral("Name"),
        QStringLiteral("Amount"),     QStringLiteral("Date"),   QStringLiteral("Account"),
        QStringLiteral("Cheque No."), QStringLiteral("Bank"),   QStringLiteral("Cheque Date")};
    grid->setCols(int(captions.size()));
    grid->setRows(rs.recordCount() + 1);
    for (int c = 0; c < captions.size(); ++c) {
        grid->setTextMatrix(0, c, captions[c]);
        grid->setColWidth(c, c == 2 ? 2500 : 1300);
    }
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        const bool cheque = core::ToStr(rs.value(5)).trimmed().toUpper() != QLatin1String("CASH");
        grid->setTextMatrix(r, 0, core::ToStr(rs.value(0)).trimmed());
        grid->setTextMatrix(r, 1, core::ToStr(rs.value(1)).trimmed());
        grid->setTextMatrix(r, 2, core::ToStr(rs.value(2)).trimmed());
        grid->setTextMatrix(r, 3, core::FormatAmount(base::Value(core::ToDbl(rs.value(3)))));
        grid->setTextMatrix(r, 4, core::ToDate(rs.value(4)).format(QStringLiteral("dd/MMM/yyyy")));
        grid->setTextMatrix(r, 5, core::ToStr(rs.value(5)).trimmed());
        if (cheque) {
            grid->setTextMatrix(r, 6, core::ToStr(rs.value(6)).trimmed());
            grid->setTextMatrix(r, 7, core::ToStr(rs.value(7)).trimmed());
            grid->setTextMatrix(r, 8,
                                core::ToDate(rs.value(8)).format(QStringLiteral("dd/MMM/yyyy")));
        }
    }
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(heading);
    layout->addWidget(grid);
    w->resize(980, 420);
    return w;
}

const QString kRowColumns = QStringLiteral(
    "select a.rectno, a.refno, p.name, a.amt, a.vdate, a.acode, a.chqno, a.bank, a.chqdt from "
    "(accounts a left join labm m on a.refno = m.labno) left join patient p on m.pcode = "
    "p.code where a.drcr = 'D' and ");

}  // namespace

PaymentServices& paymentServices() {
    static PaymentServices services;
    return services;
}

bool PaymentActionAllowed(int operation) {
    const auto& check = paymentServices().isActionAllowed;
    return check ? check(kAccountingArea, operation) : true;
}

void ShowPaymentReceiptDocument(const QString& first, const QString& last, const QString& labNo,
                                QWidget* parent) {
    const auto& show = paymentServices().showPaymentReceipt;
    if (show)
        show(first, last, labNo, parent);
    else
        PaymentReceiptStandIn(first, last, labNo, QStringLiteral("Balance Payment Receipt"),
                              parent);
}

void PrintDraftPaymentReceipt(const QString& first, const QString& last, const QString& labNo,
                              bool preview, QWidget* parent) {
    const auto& print = paymentServices().printDraftPaymentReceipt;
    if (print)
        print(first, last, labNo, preview, parent);
    else
        PaymentReceiptStandIn(first, last, labNo, QStringLiteral("Payment Receipt"), parent);
}

void PrintPaymentReceipt(const QString& first, const QString& last, const QString& labNo,
                         QWidget* parent) {
    if (core::GetSetting(QStringLiteral("lbrcprnstyl"), QString()).trimmed().toUpper() ==
        QLatin1String("W"))
        ShowPaymentReceiptDocument(first, last, labNo, parent);
    else
        PrintDraftPaymentReceipt(first, last, labNo, true, parent);
}

void OpenBalanceDetail(const QString& labNo, const base::DateTime& from, const base::DateTime& to,
                       QWidget* parent) {
    const auto& open = paymentServices().openBalanceDetail;
    if (open)
        open(labNo, from, to, parent);
    else
        ui::msgBox(QStringLiteral("Not available in this version"));
}

void PaymentReceiptStandIn(const QString& first, const QString& last, const QString& labNo,
                           const QString& title, QWidget* parent) {
    if (first.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Receipt Number not provided for Printing"));
        return;
    }
    QString sql = kRowColumns + QStringLiteral("a.rectno >= ? and a.rectno <= ?");
    db::Params params{first, last};
    if (!labNo.trimmed().isEmpty()) {
        sql += QStringLiteral(" and a.refno = ?");
        params.push_back(labNo);
    }
    db::Recordset rs =
        core::SharedConnection().query(sql + QStringLiteral(" order by a.rectno"), params);
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("No Details found for Receipt"));
        return;
    }
    QDialog* w = rowsWindow(QStringLiteral("PaymentReceiptStandIn"), title, rs, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->exec();
}

}  // namespace accounts
