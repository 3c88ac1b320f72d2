/*
 * Compares the cuts an editor listed with those it holds now and writes the difference to a cut
 * table. Each Save function describes its table as a CutRecord, and all of them end in saveCuts,
 * which works on texts keyed by line and column. Department percents go there directly, with the
 * empty text as `none`; consultant and test cuts go through PercentAmountCuts, with CutText(0) as
 * `none`. Since changes are found by comparing texts, listed, edited and stored values must all be
 * formatted by CutText, or an untouched cut would count as changed.
 */
#include "ReferralCutRecords.h"

#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"
#include "app/core/RowSave.h"
#include "platform/db/Recordset.h"

namespace reports {

namespace {

// One record of cuts: the rows of `table` under the record's key (`parent`), a line
// to each code (`line`), with the cut columns.
struct CutRecord {
    // The table and column names are joined into the SQL text as they stand, so they must be fixed
    // names from the code. The key is bound as a parameter instead.
    QString table;
    QString parent;
    QString line;
    QStringList columns;
    QString key;
    // Has to begin with "The", because saveCuts replaces its first letter to use it in
    // mid-sentence.
    QString subject;  // "The consultant C1"
};

// The stored lines, as the editors list them: the largest of each column where an
// older database held a line twice, a percent of no row as `none`.
core::RecordTexts storedCuts(db::Connection& c, const CutRecord& r, const QString& none) {
    // For a consultant's refbycut record the query reads: select dept, max(cut) from refbycut
    // where ccode = ? group by dept.
    QStringList largest;
    for (const QString& column : r.columns)
        largest << QStringLiteral("max(") + column + QLatin1Char(')');
    core::RecordTexts lines;
    db::Recordset rs = c.query(QStringLiteral("select ") + r.line + QStringLiteral(", ") +
                                   largest.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                                   r.table + QStringLiteral(" where ") + r.parent +
                                   QStringLiteral(" = ? group by ") + r.line,
                               {base::Value(core::KeyText(r.key))});
    // Result column 0 is the line's code, so the cut columns start at 1.
    for (; !rs.eof(); rs.moveNext())
        for (int col = 0; col < r.columns.size(); ++col)
            lines.set(core::LineField(core::ToStr(rs.value(0)), r.columns[col]),
                      rs.value(col + 1).isNull() ? none : CutText(core::ToDbl(rs.value(col + 1))));
    return lines;
}

// Writes what changed from `before` to `now` (both by core::LineField), refused where
// another desk changed one of those cuts since `before` was listed. A line whose
// every value becomes `none` loses its row when `dropNone`; a line without a row is
// inserted with all of its columns as `now` holds them.
void saveCuts(
    db::Connection& c, const CutRecord& r, const core::RecordTexts& before,
    const core::RecordTexts& now, const QString& none, bool dropNone,
    const std::function<QString(const QString& line)>& captionOf,
    const std::function<base::Value(const QString& line, const QString& column)>& valueOf) {
    const QStringList changed = core::ShownRecord::changedIn(before, now);
    // Without a change no save is started at all.
    if (changed.isEmpty()) return;
    core::ShownRecord shown(r.subject);
    shown.show(before);
    QStringList lines;
    for (const QString& field : changed) {
        const QString line = core::LineOfField(field);
        shown.setCaption(field, captionOf(line));
        // A line whose percent and amount both changed gives two fields but is written once. Codes
        // differing only in case are the same line.
        if (!lines.contains(line, Qt::CaseInsensitive)) lines << line;
    }
    // Dropping the first letter of "The consultant C1" and putting a "t" before the rest gives
    // "the cuts of the consultant C1".
    const core::SavedBy by = core::MasterSavedBy(
        QStringLiteral("the cuts"), QStringLiteral("the cuts of t") + r.subject.mid(1));
    core::SaveMasterRecord(c, by, [&] {
        // Read again inside the save, so that the comparison is with the rows as they stand at
        // writing and not as the editor listed them.
        core::RecordTexts stored = storedCuts(c, r, none);
        // Collected before the loop below adds `none` for changed cuts that have no row. Taken
        // afterwards, every changed line would seem to have a row and would be updated instead of
        // inserted.
        QSet<QString> rows;
        for (const auto& [field, text] : stored.fields())
            rows.insert(core::LineOfField(field).toUpper());
        core::RecordTexts saved;
        for (const QString& field : changed) {
            // A cut without a row compares as `none`, which is also how a cut never set was
            // listed.
            if (!stored.find(field)) stored.set(field, none);
            saved.set(field, *now.find(field));
        }
        // A cut both desks set alike is no other desk's change undone.
        shown.refuseOverwrite(stored, saved);
        const base::Value parent(core::KeyText(r.key));
        for (const QString& line : lines) {
            const base::Value key(core::KeyText(line));
            const QString where =
                r.parent + QStringLiteral(" = ? and ") + r.line + QStringLiteral(" = ?");
            bool allNone = true;
            // Looks at all columns of the line, not only the changed ones, so `now` must hold
            // every column of a changed line.
            for (const QString& column : r.columns)
                allNone = allNone && *now.find(core::LineField(line, column)) == none;
            const bool hasRow = rows.contains(line.toUpper());
            if (dropNone && allNone) {
                if (hasRow)
                    c.execute(QStringLiteral("delete from ") + r.table + QStringLiteral(" where ") +
                                  where,
                              {parent, key});
                continue;
            }
            // An update carries the changed columns alone: if just cutp was edited, cutamt keeps
            // its stored value, even one another desk has set meanwhile. An insert needs all of
            // them.
            core::RowValues row;
            for (const QString& column : r.columns)
                if (!hasRow || changed.contains(core::LineField(line, column), Qt::CaseInsensitive))
                    row.push_back({column, valueOf(line, column)});
            if (hasRow) {
                core::WriteRow(r.table, row, where, {parent, key}, &c);
            } else {
                // Both go to the front, the parent last, so the row reads ccode, tcode, cutp,
                // cutamt for a test cut.
                row.insert(row.begin(), {r.line, key});
                row.insert(row.begin(), {r.parent, parent});
                core::WriteRow(r.table, row, {}, {}, &c);
            }
        }
    });
}

// A typed department percent as it is stored: none for blank and "NA".
QString storedPercent(const QString& text) {
    if (text.trimmed().isEmpty() || text == QLatin1String("NA")) return QString();
    // Rounded before it is compared, so 12.4 typed over a listed 12 gives the same text and counts
    // as no change.
    return CutText(WholePercent(core::ToDbl(base::Value(text))));
}

}  // namespace

core::RecordTexts DeptCutTexts(const std::vector<std::pair<QString, QString>>& cuts) {
    core::RecordTexts texts;
    for (const auto& [dept, cut] : cuts)
        if (!dept.trimmed().isEmpty())
            texts.set(core::LineField(dept, QStringLiteral("cut")), storedPercent(cut));
    return texts;
}

void SaveDeptCuts(DeptCutKind kind, const QString& consCode,
                  const std::vector<std::pair<QString, QString>>& shown,
                  const std::vector<std::pair<QString, QString>>& now, db::Connection* conn) {
    const CutRecord r{DeptCutTable(kind),
                      QStringLiteral("ccode"),
                      QStringLiteral("dept"),
                      {QStringLiteral("cut")},
                      consCode,
                      QStringLiteral("The consultant ") + consCode.trimmed()};
    const core::RecordTexts after = DeptCutTexts(now);
    // `none` is the empty text and dropNone is true: blanking a department's percent deletes its
    // row.
    saveCuts(
        core::ConnOr(conn), r, DeptCutTexts(shown), after, QString(), true,
        [](const QString& dept) { return QStringLiteral("the cut of department ") + dept; },
        [&](const QString& dept, const QString&) {
            // The column gets a number, not the text. A blank percent does not come this far,
            // since saveCuts has already dealt with a line that is all `none`.
            return base::Value(WholePercent(core::ToDbl(
                base::Value(*after.find(core::LineField(dept, QStringLiteral("cut")))))));
        });
}

namespace {

// A record of cuts of a percent and an amount (conscut, TestCut): its lines' fields,
// each line's code and two values where `Line` keeps them.
template <typename Line>
struct PercentAmountCuts {
    // Pointers to members let one template serve both line types: l.*code reads cons of a
    // ConsultantCut and code of a TestCutLine.
    QString Line::*code;
    double Line::*percent;
    double Line::*amount;
    QString percentColumn;
    QString amountColumn;

    core::RecordTexts texts(const std::vector<Line>& lines) const {
        core::RecordTexts t;
        for (const Line& l : lines) {
            // A line without a code is left out; any other gives both of its fields, even when
            // they are zero.
            if ((l.*code).trimmed().isEmpty()) continue;
            t.set(core::LineField(l.*code, percentColumn), CutText(l.*percent));
            t.set(core::LineField(l.*code, amountColumn), CutText(l.*amount));
        }
        return t;
    }
    void save(db::Connection& c, const CutRecord& r, const std::vector<Line>& shown,
              const std::vector<Line>& now, const QString& lineCaption) const {
        // With dropNone false, a line set back to zero percent and zero amount keeps its row and
        // stores the zeros. A line that was listed as zeros and still is counts as unchanged, so
        // no row is made for it.
        saveCuts(
            c, r, texts(shown), texts(now), CutText(0), false,
            [&](const QString& line) { return lineCaption + line; },
            [&](const QString& line, const QString& column) {
                for (const Line& l : now)
                    if (core::KeyText(l.*code).compare(line, Qt::CaseInsensitive) == 0)
                        return base::Value(column == percentColumn ? l.*percent : l.*amount);
                return base::Value(0.0);
            });
    }
};

const PercentAmountCuts<ConsultantCut> kConsultantCuts{&ConsultantCut::cons, &ConsultantCut::cutp,
                                                       &ConsultantCut::cuta, QStringLiteral("cutp"),
                                                       QStringLiteral("cuta")};
const PercentAmountCuts<TestCutLine> kTestCuts{&TestCutLine::code, &TestCutLine::cutp,
                                               &TestCutLine::cutamt, QStringLiteral("cutp"),
                                               QStringLiteral("cutamt")};

}  // namespace

core::RecordTexts ConsultantCutTexts(const std::vector<ConsultantCut>& cuts) {
    return kConsultantCuts.texts(cuts);
}

void SaveConsultantCuts(const QString& dept, const std::vector<ConsultantCut>& shown,
                        const std::vector<ConsultantCut>& now, db::Connection* conn) {
    // Here the department is the parent and the consultants are the lines, the reverse of the
    // other records, whose parent is a consultant.
    kConsultantCuts.save(core::ConnOr(conn),
                         {QStringLiteral("conscut"),
                          QStringLiteral("dcode"),
                          QStringLiteral("cons"),
                          {QStringLiteral("cutp"), QStringLiteral("cuta")},
                          dept,
                          QStringLiteral("The department ") + dept.trimmed()},
                         shown, now, QStringLiteral("the cut of consultant "));
}

core::RecordTexts TestCutTexts(const std::vector<TestCutLine>& lines) {
    return kTestCuts.texts(lines);
}

void SaveTestCuts(const QString& consCode, const std::vector<TestCutLine>& shown,
                  const std::vector<TestCutLine>& now, db::Connection* conn) {
    kTestCuts.save(core::ConnOr(conn),
                   {QStringLiteral("testcut"),
                    QStringLiteral("ccode"),
                    QStringLiteral("tcode"),
                    {QStringLiteral("cutp"), QStringLiteral("cutamt")},
                    consCode,
                    QStringLiteral("The consultant ") + consCode.trimmed()},
                   shown, now, QStringLiteral("the cut of test "));
}

}  // namespace reports
