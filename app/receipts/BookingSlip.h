#pragma once
#include <QString>
#include <memory>

#include "platform/report/ReportEngine.h"

namespace receipts {

// The booking slip of one lab number: the booked items by department with their
// report-due dates and rates, built on the report engine over rows in memory (no
// table is made, so two workstations never print each other's items).
struct BookingSlip {
    std::unique_ptr<report::Report> report;
    QString labNo;
    double total = 0;  // the rates of the items, as "Total :-" prints it
};

// The normal slip (A4, the report settings' margins and page width) or the slip
// for a four-inch roll (the BSlip* settings, 5328 twips wide, on a page four
// inches wide and as long as the slip).
BookingSlip BuildBookingSlip(const QString& labNo, bool fourInch = false);

// The compact age of the four-inch slip: "35Y ", "1Y 6Mn", "8Mn ", "2Mn 10D",
// "15D " (the trailing blanks belong to the texts).
QString CompactAge(double years, double months, double days);

}  // namespace receipts
