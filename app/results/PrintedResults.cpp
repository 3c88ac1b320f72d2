/*
 * Finds out whether a save would alter results that have already been printed, and words the texts
 * shown about it. PrintedResultsChanged compares the page's fields with the rows as stored now and
 * collects the lab numbers and latest day, from which PrintedChangeQuestion builds its question.
 */
#include "PrintedResults.h"

#include <QHash>

#include "ResultPageTexts.h"
#include "ResultSave.h"
#include "app/core/Conversions.h"
#include "app/core/ShownRecord.h"

namespace results {

namespace {

QString dayText(const base::DateTime& d) {
    return d.format(QStringLiteral("dd/MMM/yyyy hh:nn"));
}

// Brings its own leading " on ", so a sentence without a known day closes up with no gap.
QString printedOn(const base::DateTime& d) {
    return d.isZero() ? QString() : QStringLiteral(" on ") + dayText(d);
}

// Whether the user changed what the printed report says of the field since the page
// showed it. The performed flag a page sets on a result it shows is no change of
// what was printed.
bool resultChangedFromShown(const TESTCAPS& f) {
    // The performed flag's name on the page depends on the field, so it is worked out per test
    // before the changed names are compared with it.
    const QString performed = core::PagePartName(
        *core::FindPagePart(core::PagePlace::TestRow, QStringLiteral("ISPERF")), f.FLDNAME);
    for (const QString& name : core::ShownRecord::changedIn(f.shownTexts, FieldPageTexts(f)))
        if (name != performed) return true;
    return false;
}

}  // namespace

// The comparison is exact: a small "n" counts as printed.
bool CountsAsPrinted(const base::Value& isprnt) {
    return core::ToStr(isprnt) != QLatin1String("N");
}

QString PrintedLockedText(const base::DateTime& day) {
    return QStringLiteral("This report was printed") + printedOn(day) +
           QStringLiteral(
               ". Its results can be changed only by a user allowed to edit after "
               "print.");
}

PrintedChange PrintedResultsChanged(const std::vector<const TESTCAPS*>& fields,
                                    db::Connection& conn) {
    PrintedChange out;
    // Each lab number's rows read once: code -> printed day (zero when unknown).
    QHash<QString, QHash<QString, base::DateTime>> printedOf;
    for (const TESTCAPS* f : fields) {
        const QString lab = f->labno.trimmed().toUpper();
        if (!printedOf.contains(lab)) {
            // The entry is made even when no row was printed, so such a lab number is not queried
            // again for its next field.
            QHash<QString, base::DateTime>& rows = printedOf[lab];
            for (db::Recordset rs = conn.query(QStringLiteral("select tcode, isprnt, PrintedOn "
                                                              "from labtest where labno = ?"),
                                               {f->labno});
                 !rs.eof(); rs.moveNext())
                if (CountsAsPrinted(rs.value(1)))
                    rows.insert(core::ToStr(rs.value(0)).trimmed().toUpper(),
                                core::ToDate(rs.value(2)));
        }
        const QHash<QString, base::DateTime>& rows = printedOf[lab];
        const auto row = rows.constFind(f->FLDNAME.trimmed().toUpper());
        // A field counts only if its row was printed and the user changed it. Codes are trimmed
        // and upper-cased on both sides of the lookup.
        if (row == rows.constEnd() || !resultChangedFromShown(*f)) continue;
        if (!out.labnos.contains(f->labno.trimmed())) out.labnos << f->labno.trimmed();
        // Rows with an unknown day still add their lab number but leave the latest day alone.
        if (!row->isZero() && (out.latest.isZero() || out.latest < *row)) out.latest = *row;
    }
    return out;
}

QString PrintedChangeQuestion(const PrintedChange& change) {
    if (change.labnos.size() > 1)
        return QStringLiteral("These reports were printed: ") +
               change.labnos.join(QStringLiteral(", ")) +
               (change.latest.isZero() ? QString()
                                       : QStringLiteral(" (the last on ") + dayText(change.latest) +
                                             QLatin1Char(')')) +
               QStringLiteral(". Change their results?");
    return QStringLiteral("This report was printed") + printedOn(change.latest) +
           QStringLiteral(". Change it?");
}

}  // namespace results
