#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/report/ReportEngine.h"

namespace receipts {

// The 51 columns of a tax invoice's rows, in their order.
const QStringList& TaxInvoiceColumns();

// The invoice rows of a booking, in memory: the laboratory, the addressee, the
// scheme, the doctors and the diagnosis on every row, one row per booked code (a
// composite once, priced from its first row) with its rate less its discount, its
// VAT and its total, and the running total. A concession given on the whole
// booking and the home collection charge are lines of their own, so that the
// invoice's total is what the booking charged. No rows without booked tests.
report::RowSet TaxInvoiceRows(const QString& labNo);

// The invoice laid out on the report engine over those rows; no report when the
// booking has no tests.
struct TaxInvoice {
    std::unique_ptr<report::Report> report;
    QString labNo;
};
TaxInvoice BuildTaxInvoice(const QString& labNo);

}  // namespace receipts
