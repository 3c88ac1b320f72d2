/*
 * Holds the small helpers that masters' saves share: keys for fields of lines, a row read as
 * texts, the naming of a save, and its refusals. RefuseGone and RefuseTaken raise numbered errors,
 * which ShownAsMasterRefusal later recognises by number and shows in their own words.
 */
#include "MasterSave.h"

#include "Conversions.h"
#include "Logs.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

// Joins key and column; LineOfField cuts at the first one, so a line's key must not contain it.
const QChar kLineSeparator(0x1f);

}  // namespace

QString LineField(const QString& line, const QString& column) {
    return KeyText(line) + kLineSeparator + column;
}

QString LineOfField(const QString& field) {
    return field.section(kLineSeparator, 0, 0);
}

QString KeyText(const QString& code) {
    QString c = code;
    while (c.endsWith(QLatin1Char(' '))) c.chop(1);
    return c;
}

RecordTexts ReadRowTexts(db::Connection& conn, const QString& sql, const db::Params& params,
                         const QStringList& names) {
    RecordTexts row;
    db::Recordset rs = conn.query(sql, params);
    if (rs.eof()) return row;
    // The shorter of the two lists ends the copy; no row at all gives an empty record.
    for (int c = 0; c < names.size() && c < rs.fieldCount(); ++c)
        row.set(names[c], ToStr(rs.value(c)));
    return row;
}

SavedBy MasterSavedBy(const QString& what, const QString& key, SavedWork work) {
    // The lambda keeps its own copy of the key, since it is called after this returns.
    return {what, [key] { return key; }, nullptr, work};
}

void RefuseGone(const QString& message) {
    throw base::Error(kRecordGone, message, QStringLiteral("MasterSave"));
}

void RefuseTaken(const QString& message) {
    throw base::Error(kRecordTaken, message, QStringLiteral("MasterSave"));
}

bool ShownAsMasterRefusal(const base::Error& e, const QString& what) {
    if (ShownAsLostCommitOutcome(e, what)) return true;
    if (e.number() != kChangedSinceShown && e.number() != kRecordGone &&
        e.number() != kRecordTaken && e.number() != kSaveConflict)
        return false;
    // What was typed stays on the screen; the other desk's values stay stored (a
    // conflict was logged where its tries ended).
    ui::msgBox(e.description(), ui::Exclamation);
    return true;
}

}  // namespace core
