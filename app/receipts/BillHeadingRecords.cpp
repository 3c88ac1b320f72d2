/*
 * Saves the layout of the bill heading, one labhead row per item, without undoing what another
 * desk has saved meanwhile. The items as first shown and as they are now are both flattened into
 * texts keyed by item code and column, and the differences between them are the change to save.
 * Inside the save, the table is read again in the same form and checked against the shown texts
 * before anything is written. Then each changed item is deleted, updated in its changed columns or
 * inserted whole.
 */
#include "BillHeadingRecords.h"

#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"
#include "app/core/RowSave.h"

namespace receipts {

namespace {

// A mark that exists only in the texts and is no column of labhead: "Y" for an item that is there,
// blank for one that isn't. It tells an absent item from one whose fields happen to be blank.
const QString kPlaced = QStringLiteral("placed");

// An item's row, column by column, as LabHead stores it.
core::RowValues itemRow(const HeadItem& i) {
    // Texts are cut here to 20, 35 and 100 characters, and the comparison uses these same values,
    // so a change after the caption's 100th character counts as none. The code is left out, as it
    // is the key.
    return {{QStringLiteral("lleft"), base::Value(i.left)},
            {QStringLiteral("ltop"), base::Value(i.top)},
            {QStringLiteral("lheight"), base::Value(i.height)},
            {QStringLiteral("lwidth"), base::Value(i.width)},
            {QStringLiteral("lfont"), base::Value(i.font.left(20))},
            {QStringLiteral("lfontsize"), base::Value(StoredFontSize(i.fontSize))},
            {QStringLiteral("lfontbold"),
             base::Value(i.bold ? QStringLiteral("T") : QStringLiteral("F"))},
            {QStringLiteral("lcolor"), base::Value(i.colour.left(35))},
            {QStringLiteral("lcaption"), base::Value(i.caption.left(100))}};
}

const QStringList& columns() {
    // The names are taken from the row of a default item, so a column added to itemRow is compared
    // and blanked too.
    static const QStringList names = [] {
        QStringList n{kPlaced};
        for (const core::RowValue& v : itemRow(HeadItem{})) n << v.column;
        return n;
    }();
    return names;
}

// The fields of an item that is not placed: every one blank.
void setAbsent(core::RecordTexts& texts, const QString& code) {
    for (const QString& c : columns()) texts.set(core::LineField(code, c), QString());
}

}  // namespace

core::RecordTexts LabHeadTexts(const std::vector<HeadItem>& items) {
    core::RecordTexts texts;
    for (const HeadItem& i : items) {
        // An item without a code has no key to be stored under, so it is left out of the
        // comparison and is never saved.
        if (i.code.trimmed().isEmpty()) continue;
        texts.set(core::LineField(i.code, kPlaced), QStringLiteral("Y"));
        for (const core::RowValue& v : itemRow(i))
            texts.set(core::LineField(i.code, v.column), core::ToStr(v.value));
    }
    return texts;
}

void SaveLabHead(const std::vector<HeadItem>& shownItems, const std::vector<HeadItem>& now,
                 db::Connection* connArg) {
    db::Connection& c = core::ConnOr(connArg);
    core::RecordTexts before = LabHeadTexts(shownItems);
    core::RecordTexts after = LabHeadTexts(now);
    QSet<QString> codes;
    for (const auto& [field, text] : before.fields()) codes.insert(core::LineOfField(field));
    for (const auto& [field, text] : after.fields()) codes.insert(core::LineOfField(field));
    // An item taken away, or one placed anew, reads as all blank on its other side.
    for (const QString& code : codes) {
        if (!before.find(core::LineField(code, kPlaced))) setAbsent(before, code);
        if (!after.find(core::LineField(code, kPlaced))) setAbsent(after, code);
    }
    // Both sides now have every field of every code, which is why the look-ups in `after` below
    // can be used without a test.
    const QStringList changed = core::ShownRecord::changedIn(before, after);
    if (changed.isEmpty()) return;
    core::ShownRecord shown(QStringLiteral("The bill heading"));
    shown.show(before);
    core::RecordTexts saved;
    QStringList lines;
    for (const QString& field : changed) {
        saved.set(field, *after.find(field));
        const QString code = core::LineOfField(field);
        shown.setCaption(field, QStringLiteral("the item ") + code);
        if (!lines.contains(code)) lines << code;
    }
    auto read = [](db::Connection& conn) { return LabHeadTexts(LoadLabHead(&conn)); };
    const core::SavedBy by =
        core::MasterSavedBy(QStringLiteral("the bill heading"), QStringLiteral("the bill heading"));
    core::SaveMasterRecord(c, by, [&] {
        // Read within the save and not before it, so the check sees what other desks have stored
        // by then.
        core::RecordTexts stored = read(c);
        // An item another desk has removed since reads as blank, so that its loss can be compared
        // like any other change.
        for (const QString& code : lines)
            if (!stored.find(core::LineField(code, kPlaced))) setAbsent(stored, code);
        // A change both desks made alike is no other desk's change undone.
        shown.refuseOverwrite(stored, saved);
        for (const QString& code : lines) {
            const bool placed = !after.find(core::LineField(code, kPlaced))->isEmpty();
            const bool wasStored = !stored.find(core::LineField(code, kPlaced))->isEmpty();
            // Codes are matched through KeyText and without regard to case; if two items share a
            // code, the last one is taken.
            const HeadItem* item = nullptr;
            for (const HeadItem& i : now)
                if (core::KeyText(i.code).compare(code, Qt::CaseInsensitive) == 0) item = &i;
            if (!placed || !item) {
                c.execute(QStringLiteral("delete from labhead where code = ?"),
                          {base::Value(code)});
                continue;
            }
            // A stored item gets only its changed columns: if just the caption was edited,
            // lcaption alone is written and another desk's new position stays. An item not yet
            // stored gets all nine.
            core::RowValues row;
            for (const core::RowValue& v : itemRow(*item))
                if (!wasStored ||
                    changed.contains(core::LineField(code, v.column), Qt::CaseInsensitive))
                    row.push_back(v);
            if (wasStored) {
                // Nothing is left to write when none of the changed fields is a real column, as
                // with the placed mark.
                if (!row.empty())
                    core::WriteRow(QStringLiteral("labhead"), row, QStringLiteral("code = ?"),
                                   {base::Value(code)}, &c);
            } else {
                // The insert takes the code as the item spells it, not the form used as the key.
                row.insert(row.begin(), {QStringLiteral("code"), base::Value(item->code)});
                core::WriteRow(QStringLiteral("labhead"), row, {}, {}, &c);
            }
        }
    });
}

}  // namespace receipts
