/*
 * Saves a panel's rates by comparing three states of the same lines: as listed, as the grid holds
 * them now, and as stored at the moment of saving. All three are turned into field texts by
 * PanelRateTexts, so that equal values give equal texts. The first two decide which fields
 * changed; the third is checked against the listed state before the first write. Only then is each
 * changed line updated or inserted.
 */
#include "PanelRateRecords.h"

#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"
#include "app/core/RowSave.h"
#include "platform/base/NumberText.h"
#include "platform/db/Recordset.h"

namespace testlib {

namespace {

// Each name serves twice, as the column in the statements and as the column part of the field
// name, so a changed field leads directly to the column to write.
const QString kRate = QStringLiteral("Rate");
const QString kCode = QStringLiteral("ptestcode");
const QString kDescr = QStringLiteral("descr");

// Rates are compared as text, so each side must pass through here: 2.5 gives "2.5", no rate gives
// "".
QString rateText(const std::optional<double>& rate) {
    return rate ? base::numberText(*rate) : QString();
}

// The panel's stored lines of the codes, as the screen lists them: a row without a
// rate, or with the stored "none", lists no rate; a row without a rate none of its
// other fields either. `stored` gets the codes the panel has a row for.
core::RecordTexts storedLines(db::Connection& c, const QString& panel, QSet<QString>& stored) {
    core::RecordTexts lines;
    db::Recordset rs = c.query(
        QStringLiteral("select tcode, Rate, ptestcode, descr from PanelRate where Panel = ?"),
        {base::Value(core::KeyText(panel))});
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = core::KeyText(core::ToStr(rs.value(0)));
        // Of several rows for one test the first counts, and codes that differ only in case are
        // one test.
        if (stored.contains(code.toUpper())) continue;
        stored.insert(code.toUpper());
        PanelRateLine l;
        l.code = code;
        // A row with a null rate leaves its fields blank, but its code is already in `stored`, so
        // saving updates that row and does not insert a second one.
        if (!rs.value(1).isNull()) {
            const double rate = core::ToDbl(rs.value(1));
            if (rate != kNoPanelRate) l.panelRate = rate;
            l.ptestcode = core::ToStr(rs.value(2));
            l.descr = core::ToStr(rs.value(3));
        }
        // Built by the same function as the listed lines, so that names and texts can be compared
        // directly.
        const core::RecordTexts line = PanelRateTexts({l});
        for (const auto& [field, text] : line.fields()) lines.set(field, text);
    }
    return lines;
}

}  // namespace

core::RecordTexts PanelRateTexts(const std::vector<PanelRateLine>& lines) {
    core::RecordTexts texts;
    for (const PanelRateLine& l : lines) {
        // A line without a code adds no fields and so takes no part in the comparison.
        if (l.code.trimmed().isEmpty()) continue;
        texts.set(core::LineField(l.code, kRate), rateText(l.panelRate));
        texts.set(core::LineField(l.code, kCode), l.ptestcode);
        texts.set(core::LineField(l.code, kDescr), l.descr);
    }
    return texts;
}

void SavePanelRates(const QString& panel, const std::vector<PanelRateLine>& shownLines,
                    const std::vector<PanelRateLine>& now, db::Connection* connArg) {
    db::Connection& c = core::ConnOr(connArg);
    const base::Value panelKey(core::KeyText(panel));
    core::ShownRecord shown(QStringLiteral("The panel ") + panel.trimmed());
    const core::RecordTexts before = PanelRateTexts(shownLines);
    // Each listed field shown as stored: a line without a row shows blank fields.
    shown.show(before);
    for (const PanelRateLine& l : shownLines) {
        const QString test = l.code.trimmed();
        shown.setCaption(core::LineField(l.code, kRate), QStringLiteral("the rate of ") + test);
        shown.setCaption(core::LineField(l.code, kCode),
                         QStringLiteral("the panel's code of ") + test);
        shown.setCaption(core::LineField(l.code, kDescr), QStringLiteral("the note of ") + test);
    }
    // Name and own rate are not among the fields, so they never count as a change. If a rate goes
    // from 120 to 150 and the note stays, just the rate field is in the list.
    const QStringList changed = core::ShownRecord::changedIn(before, PanelRateTexts(now));
    // Without a change the save is not even started.
    if (changed.isEmpty()) return;
    const core::SavedBy by = core::MasterSavedBy(
        QStringLiteral("the panel rates"), QStringLiteral("the rates of panel ") + panel.trimmed());
    core::SaveMasterRecord(c, by, [&] {
        QSet<QString> stored;
        // Read inside the save, not before it, so that the check and the writes work on the same
        // stored state.
        core::RecordTexts storedNow = storedLines(c, panel, stored);
        // A line of no row reads as blank fields, as it was listed.
        for (const QString& field : changed)
            if (!storedNow.find(field)) storedNow.set(field, QString());
        // Must come before the first WriteRow: the whole save is refused, not single lines.
        shown.refuseOverwrite(storedNow, changed);
        for (const PanelRateLine& l : now) {
            core::RowValues row;
            const auto wanted = [&](const QString& column) {
                return changed.contains(core::LineField(l.code, column), Qt::CaseInsensitive);
            };
            // A cleared rate is written as -1, which the readers turn back into no rate.
            if (wanted(kRate))
                row.push_back({kRate, base::Value(l.panelRate.value_or(kNoPanelRate))});
            if (wanted(kCode)) row.push_back({kCode, base::Value(l.ptestcode)});
            if (wanted(kDescr)) row.push_back({kDescr, base::Value(l.descr)});
            // Lines without a changed field are skipped, so merely listing a test creates no row
            // for it.
            if (row.empty()) continue;
            const QString code = core::KeyText(l.code);
            if (stored.contains(code.toUpper())) {
                core::WriteRow(QStringLiteral("PanelRate"), row,
                               QStringLiteral("tcode = ? and Panel = ?"),
                               {base::Value(code), panelKey}, &c);
            } else {
                // A new row gets all three fields even if only the note changed. The rate is then
                // -1, not null, because a row with a null rate is read back without its code and
                // note.
                core::WriteRow(QStringLiteral("PanelRate"),
                               {{QStringLiteral("tcode"), base::Value(code)},
                                {QStringLiteral("Panel"), panelKey},
                                {kRate, base::Value(l.panelRate.value_or(kNoPanelRate))},
                                {kCode, base::Value(l.ptestcode)},
                                {kDescr, base::Value(l.descr)}},
                               {}, {}, &c);
                // Should the same code come again in `now`, it updates the row just inserted.
                stored.insert(code.toUpper());
            }
        }
    });
}

}  // namespace testlib
