/*
 * Builds the column list of a tabular report and the empty totals that go with it. AddReportColumn
 * turns a caption, a field and options into one prnclass at the end of the list; BuildTotals then
 * goes over the finished list and opens a zeroed labelTot for the columns marked "Y". Names are
 * looked up case-folded, so Amount and AMOUNT share one total.
 */
#include "prnclass.h"

#include <cfenv>
#include <cmath>

#include "app/core/Conversions.h"
#include "platform/base/Error.h"

namespace printing {

// The returned reference points into a vector, so a further add may leave it dangling.
labelTot& TotalsCollection::add(const QString& varname) {
    const QString key = varname.toCaseFolded();
    if (index_.contains(key)) throw base::Error::standard(457);
    index_.insert(key, int(items_.size()));
    keys_.push_back(varname);
    items_.emplace_back();
    return items_.back();
}

labelTot* TotalsCollection::find(const QString& varname) {
    const auto it = index_.constFind(varname.toCaseFolded());
    return it == index_.constEnd() ? nullptr : &items_[size_t(*it)];
}

const labelTot* TotalsCollection::find(const QString& varname) const {
    return const_cast<TotalsCollection*>(this)->find(varname);
}

// Two totalled columns of the same varname end in error 457 here.
TotalsCollection BuildTotals(const ReportColumns& columns) {
    TotalsCollection totals;
    for (const prnclass& c : columns)
        if (c.gtotal == QLatin1String("Y") || c.subtotal == QLatin1String("Y"))
            totals.add(c.varname);
    return totals;
}

void AddReportColumn(ReportColumns& columns, const QString& caption, const QString& field,
                     const base::Value& width, const ColumnOptions& o) {
    const double w = core::ToDbl(width);
    // The test sees the unrounded width: 0.4 passes and is added with length 0.
    if (!o.force && w == 0) return;
    // Halves go to the even neighbour, as the widths always have.
    const int saved = std::fegetround();
    // nearbyint follows the current rounding mode, so it is set for this call and then put back.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(w);
    std::fesetround(saved);
    // Checked before the casts to qint16, which could not hold 40000.
    if (rounded > 32767 || rounded < -32768) throw base::Error::standard(6);
    prnclass c;
    c.alignment = o.alignment;
    c.extendbeyondlimit = o.extendedWidth != 0 ? o.extendedWidth : qint16(rounded);
    c.showdrcr = o.showdrcr;
    c.showzero = o.showzero;
    c.newpage = o.newpage;
    c.DECIMALPLACES = o.DECIMALPLACES;
    c.showunit = o.showunit;
    c.showdecimal = o.showdecimal;
    c.caption = caption;
    c.varname = field;
    c.length = qint16(rounded);
    c.grpfl = o.group;
    c.addhead = o.addhead;
    c.showtime = o.showtime;
    c.repfontname = o.repfontname;
    c.repfontsize = o.repfontsize;
    c.gtotal = c.subtotal = o.totals ? QStringLiteral("Y") : QStringLiteral("N");
    c.sumonly = o.sumonly;
    c.masttabname = o.masttabname;
    c.mastfldname = o.mastfldname;
    c.masteretcoll = o.masteretcoll;
    c.IsAdustable = o.IsAdustable;
    c.amttype = o.amttype;
    columns.push_back(std::move(c));
}

}  // namespace printing
