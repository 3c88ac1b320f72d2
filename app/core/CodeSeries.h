#pragma once
#include <QString>

#include "platform/db/Connection.h"

// Codes that run in a series: a fixed prefix followed by a running number of
// digits (LB-0000001, R-00000001, LR000001). Lab numbers, receipt numbers and
// voucher codes all read their series this way.
namespace core {

// The largest code of table.column that is the prefix followed by digits only,
// among the rows the condition picks (program text with bound marks, may be
// empty): of the narrowest width from minWidth up that is not full (all nines),
// so a wider number counts only once the narrower ones have run out and a code
// of another width or form never hides the series. maxWidth bounds the widths
// looked at. "" when the series has no code yet. Each width is read as a range of
// the column plus a pattern, so an index that leads with the column (or with an
// equality of the condition and then the column) answers it.
QString LargestSeriesCode(const QString& table, const QString& column, const QString& prefix,
                          int minWidth, int maxWidth, const QString& condition,
                          const db::Params& params, db::Connection& conn);

class ReadsTogether;

// One width of LargestSeriesCode in two steps, for a caller that sends the read
// with others of its own: the read is added when made, and largest() gives the
// largest code of exactly that width ("" for none) once the caller has run them,
// reading the range once more by itself where a code typed by hand stood first.
class SeriesWidthRead {
public:
    // `widthIs`, where given, is a condition that keeps the codes of exactly that
    // width (and that an index answers): it takes the place of the pattern.
    SeriesWidthRead(const QString& table, const QString& column, const QString& prefix, int width,
                    const QString& condition, const db::Params& params, ReadsTogether& reads,
                    const QString& widthIs = {});
    QString largest(ReadsTogether& reads, db::Connection& conn) const;

private:
    QString column_, prefix_, rest_;
    int width_ = 0;
    db::Params params_;
    int read_ = -1;
};

// The code after `code` in its series: its trailing digits increased by one,
// growing by a digit instead of wrapping to zeros (LB-9999999 gives LB-10000000).
QString NextSeriesCode(const QString& prefix, const QString& code);

// True when the text is one or more of the digits 0 to 9.
bool AllDigits(const QString& text);

}  // namespace core
