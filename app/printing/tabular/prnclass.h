#pragma once
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "platform/base/Value.h"

namespace printing {

// One column of a tabular report: which field fills it, its caption and width in
// characters, how its values are formatted and whether it is totalled. Flags are
// plain booleans here; the renderers only ever test them.
struct prnclass {
    QString varname;  // the recordset field; "(SNO)" is the serial-number column
    QString caption;
    qint16 length = 0;  // width in characters
    QString subtotal;   // "Y": summed in group and sub-group totals
    QString gtotal;     // "Y": summed in the grand total
    QString grpfl;      // the group field; "a`b" names a second group level
    QString masttabname, mastfldname, masteretcoll;  // shown through a master table
    QString alignment;
    bool showdrcr = false;
    bool showzero = false;
    bool showunit = false;
    bool sumonly = false;
    bool newpage = false;
    QString addhead;  // a field whose value (first row) goes after the title
    bool IsAdustable = false;
    qint16 DECIMALPLACES = 0;  // negative: the format kind decides
    double perc = 0;           // the HTML and RTF renderers' own width of the column
    qint32 amttype = 0;
    qint16 extendbeyondlimit = 0;  // the width of a wrapped text's further lines
    QString repfontname;
    qint16 repfontsize = 0;
    qint16 gridcolno = 0;
    qint32 GRIDDBTYPE = 0;
    double leftofCaption = 0;   // the PDF generator's left edge of the column
    double widthofCaption = 0;  // and its width
    QString GrpFld2;            // the second group field, split off by the preview feed
    bool showdecimal = false;
    bool showtime = false;
};

// The column collection: the columns in print order; position i is the key "i".
using ReportColumns = std::vector<prnclass>;

// The running totals of one totalled column.
struct labelTot {
    qint32 lbleft = 0;
    qint32 lbwidth = 0;
    double subtot = 0;  // the current group
    double gtot = 0;    // the whole report
    double GrpTot = 0;
    double SUBTOT1 = 0;  // the current sub-group
    double cntSUBTOT = 0;
    double cntGtot = 0;
    double cntsubtot1 = 0;
};

// The totals collection: one labelTot per column whose subtotal or gtotal is
// exactly "Y", keyed by its varname (without regard to case).
class TotalsCollection {
public:
    // Error 457 when a column of that name was added already.
    labelTot& add(const QString& varname);
    labelTot* find(const QString& varname);
    const labelTot* find(const QString& varname) const;
    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    const QString& keyAt(int index) const { return keys_[size_t(index)]; }  // 0-based
    labelTot& at(int index) { return items_[size_t(index)]; }

private:
    std::vector<labelTot> items_;
    std::vector<QString> keys_;
    QHash<QString, int> index_;
};

// The totals collection of a run's columns, all sums and counts at 0.
TotalsCollection BuildTotals(const ReportColumns& columns);

// What AddReportColumn takes beyond caption, field and width, with the values the
// report screens pass as a rule.
struct ColumnOptions {
    QString group;  // grpfl
    QString alignment;
    bool totals = false;  // subtotal and gtotal "Y"
    bool showdrcr = false;
    bool showzero = false;
    bool showunit = false;
    bool newpage = false;
    QString addhead;
    bool sumonly = false;
    bool showtime = false;
    QString masttabname;
    QString mastfldname = QStringLiteral("code");
    QString masteretcoll = QStringLiteral("name");
    bool showdecimal = false;
    bool IsAdustable = false;
    qint32 amttype = 0;
    qint16 extendedWidth = 0;  // extendbeyondlimit when not 0
    qint16 DECIMALPLACES = -1;
    QString repfontname;
    qint16 repfontsize = -1;
    bool force = false;  // add the column even at width 0
};

// Adds a column at the end of the collection. The width is read with ToDbl and
// rounded half to even (2.5 gives 2); a width of 0 adds nothing unless forced; a
// negative one is added (RunTabularReport leaves it out); error 6 beyond 16 bits.
void AddReportColumn(ReportColumns& columns, const QString& caption, const QString& field,
                     const base::Value& width, const ColumnOptions& options = {});

}  // namespace printing
