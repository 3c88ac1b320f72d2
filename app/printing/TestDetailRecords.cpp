/*
 * Replaces one detail text of a test, but only if the stored text is still the one the editor was
 * shown. The save body, run by core::SaveMasterRecord, reads the row again, refuses a missing test
 * or a changed detail, and then writes; the refusals must stay ahead of the write.
 */
#include "TestDetailRecords.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"
#include "app/core/RowSave.h"
#include "platform/db/Recordset.h"

namespace printing {

void ReplaceTestDetail(const QString& testCode, int view, const QString& shownText,
                       const QString& text, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString column = QStringLiteral("INT%1").arg(view);
    // The whole row, read by the column's name: INT1 to INT10 are words of MySQL's
    // own, which a statement could only name quoted.
    auto read = [&](db::Connection& c) {
        core::RecordTexts row;
        db::Recordset rs = c.query(QStringLiteral("select * from testlib where code = ?"),
                                   {base::Value(testCode)});
        // A missing test leaves the record without fields, which the save below takes as the sign
        // that the row is gone.
        if (!rs.eof()) row.set(column, core::ToStr(rs.value(column)));
        return row;
    };
    core::ShownRecord shown(QStringLiteral("The test ") + testCode.trimmed());
    shown.show(column, shownText, QStringLiteral("detail %1").arg(view));
    const core::SavedBy by = core::MasterSavedBy(QStringLiteral("the test's detail"),
                                                 QStringLiteral("test ") + testCode.trimmed());
    core::SaveMasterRecord(conn, by, [&] {
        const core::RecordTexts stored = read(conn);
        if (stored.fields().empty())
            core::RefuseGone(QStringLiteral("The test ") + testCode.trimmed() +
                             QStringLiteral(" is no longer stored; nothing was saved."));
        // Compares just this column, so a change to another of the test's columns does not stop
        // the save.
        shown.refuseOverwrite(stored, QStringList{column});
        core::WriteRow(
            QStringLiteral("testlib"),
            {{QStringLiteral("isUploaded"), base::Value(0)}, {column, base::Value(text)}},
            QStringLiteral("code = ?"), {base::Value(testCode)}, &conn);
    });
}

}  // namespace printing
