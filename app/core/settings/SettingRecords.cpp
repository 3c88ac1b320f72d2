/*
 * Writes the settings an editor's user changed. The differing edits are gathered first, then
 * checked against a fresh read and stored.
 */
#include "SettingRecords.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"

namespace core {

void SaveSettingValues(const std::vector<SettingEdit>& settings, db::Connection* connArg) {
    db::Connection& conn = ConnOr(connArg);
    ShownRecord shown(QStringLiteral("System Tunning"));
    RecordTexts saved;
    for (const SettingEdit& s : settings) {
        if (s.value == s.shown) continue;
        shown.show(s.code, s.shown, s.caption.trimmed().isEmpty() ? s.code : s.caption.trimmed());
        saved.set(s.code, s.value);
    }
    // With no value changed, the call ends here, before SaveMasterRecord is reached.
    if (saved.fields().empty()) return;
    auto read = [&saved](db::Connection& c) {
        RecordTexts stored;
        for (const auto& [code, value] : saved.fields()) {
            db::Recordset rs =
                c.query(QStringLiteral("select value from systun where code = ?"), {code});
            // A setting removed meanwhile reads as no value at all.
            stored.set(code, rs.eof() ? QStringLiteral("\x01") : ToStr(rs.value(0)));
        }
        return stored;
    };
    const SavedBy by =
        MasterSavedBy(QStringLiteral("the settings"), QStringLiteral("the settings"));
    // The read, the check and the updates share this one call. With "5" listed and "7" typed, a
    // "6" found stored now is another desk's change and refuses the save, while a "7" found there
    // passes.
    SaveMasterRecord(conn, by, [&] {
        // A value both desks set alike is no other desk's change undone.
        shown.refuseOverwrite(read(conn), saved);
        for (const auto& [code, value] : saved.fields())
            conn.execute(QStringLiteral("update systun set value=? where code=?"), {value, code});
    });
}

}  // namespace core
