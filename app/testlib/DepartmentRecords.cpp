/*
 * Saves and deletes the rows of dept. departmentColumns turns a department into pairs of column
 * and value, and both halves of a save rest on it: the texts that are compared, and the values
 * that are written. Each public function that changes the database hands its statements as one
 * lambda to core::SaveMasterRecord, and they run on the connection given to it. An edit writes
 * just the columns that changed, and writes to dept also set isuploaded to 0.
 */
#include "DepartmentRecords.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"
#include "app/core/RowSave.h"
#include "platform/db/Recordset.h"

namespace testlib {

namespace {

// Each column of a department with the value the screens give it.
core::RowValues departmentColumns(const Department& d) {
    // These switches are stored as 1 or 0, while notinuse further down is stored as "Y" or "N" and
    // Dtyp as "X" for a paragraph department, else "L". A field left out of this list would be
    // neither compared nor written by SaveDepartment.
    auto yesNo = [](bool on) { return base::Value(on ? 1 : 0); };
    return {
        {QStringLiteral("code"), base::Value(d.code)},
        {QStringLiteral("name"), base::Value(d.name)},
        {QStringLiteral("Dno"), base::Value(d.Dno)},
        {QStringLiteral("Dsno"), base::Value(d.Dsno)},
        {QStringLiteral("sno"), base::Value(d.sno)},
        {QStringLiteral("hasspecifysetting"), yesNo(d.hasspecifysetting)},
        {QStringLiteral("hasheader"), base::Value(d.hasheader)},
        {QStringLiteral("hasfooter"), base::Value(d.hasfooter)},
        {QStringLiteral("Signatory"), base::Value(d.Signatory)},
        {QStringLiteral("eor"), base::Value(d.eor)},
        {QStringLiteral("hasbottom"), base::Value(d.hasbottom)},
        {QStringLiteral("hasleft"), base::Value(d.hasleft)},
        {QStringLiteral("hasright"), base::Value(d.hasright)},
        {QStringLiteral("hastop"), base::Value(d.hastop)},
        {QStringLiteral("haspageh"), base::Value(d.haspageh)},
        {QStringLiteral("haspagew"), base::Value(d.haspagew)},
        {QStringLiteral("hasheaderh"), base::Value(d.hasheaderh)},
        {QStringLiteral("hasfooterh"), base::Value(d.hasfooterh)},
        {QStringLiteral("webhead"), base::Value(d.webhead)},
        {QStringLiteral("webfoot"), base::Value(d.webfoot)},
        {QStringLiteral("webeor"), base::Value(d.webeor)},
        {QStringLiteral("websignatory"), base::Value(d.websignatory)},
        {QStringLiteral("webheaderh"), base::Value(d.webheaderh)},
        {QStringLiteral("webfooterH"), base::Value(d.webfooterH)},
        {QStringLiteral("Namewid"), base::Value(d.Namewid)},
        {QStringLiteral("Resultwid"), base::Value(d.Resultwid)},
        {QStringLiteral("UnitWid"), base::Value(d.UnitWid)},
        {QStringLiteral("NorRange"), base::Value(d.NorRange)},
        {QStringLiteral("isSepWidth"), yesNo(d.isSepWidth)},
        {QStringLiteral("Dtyp"),
         base::Value(d.isParagraph() ? QStringLiteral("X") : QStringLiteral("L"))},
        {QStringLiteral("notinuse"),
         base::Value(d.notinuse ? QStringLiteral("Y") : QStringLiteral("N"))},
        {QStringLiteral("hasdigtsign"), yesNo(d.hasdigtsign)},
        {QStringLiteral("Taxperc"), base::Value(d.Taxperc)},
    };
}

// What a refusal calls a column: the screens' captions.
QString captionOf(const QString& column) {
    static const std::pair<const char*, const char*> captions[] = {
        {"name", "Name"},
        {"Dno", "Default Dept No"},
        {"Dsno", "Daily Sno."},
        {"sno", "Dept Sno."},
        {"hasspecifysetting", "Specific Settings For Department"},
        {"hasheader", "Header"},
        {"hasfooter", "Footer"},
        {"Signatory", "Signatory"},
        {"eor", "End of Report"},
        {"webhead", "Web Header"},
        {"webfoot", "Web Footer"},
        {"webeor", "Web End of Report"},
        {"websignatory", "Web Signatory"},
        {"Dtyp", "Report Type"},
        {"notinuse", "Not In Use"},
        {"hasdigtsign", "Digital Signature"},
        {"Taxperc", "Tax (%)"},
    };
    for (const auto& [name, caption] : captions)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1Char('"') + QLatin1String(caption) + QLatin1Char('"');
    // A column without a caption is called by its own name: hasbottom gives "hasbottom", while Dno
    // gives "Default Dept No", both in quotes.
    return QLatin1Char('"') + column + QLatin1Char('"');
}

QString subjectOf(const QString& code) {
    return QStringLiteral("The department ") + code.trimmed();
}

// Lookups by code take their key from here, and so does the inserted counter row, so that the row
// is found again under the same form of the code.
base::Value departmentKey(const QString& code) {
    return base::Value(core::KeyText(code));
}

core::SavedBy departmentSavedBy(const QString& code,
                                core::SavedWork work = core::SavedWork::Saving) {
    return core::MasterSavedBy(QStringLiteral("the department"),
                               QStringLiteral("department ") + code.trimmed(), work);
}

// The department, read again in the save's transaction: refused when it is gone.
Department storedNow(const QString& code, db::Connection& conn) {
    // RefuseGone has to leave by throwing, because the return below dereferences the optional.
    std::optional<Department> d = ReadDepartment(code, &conn);
    if (!d)
        core::RefuseGone(QStringLiteral("The department ") + code +
                         QStringLiteral(" is no longer there; nothing was saved."));
    return *d;
}

void ensureCounterRow(const QString& code, db::Connection& c) {
    // Every department has its lab-number counter row; the counter screens and the
    // booking give it a value.
    db::Recordset rs =
        c.query(QStringLiteral("select count(*) from Corvantis_labcounter where dcode = ?"),
                {departmentKey(code)});
    // A counter row that exists already is left alone, so saving a department does not disturb its
    // current value.
    if (rs.eof() || core::ToDbl(rs.value(0)) <= 0)
        c.execute(QStringLiteral("insert into Corvantis_labcounter (dcode, Cval) values (?, NULL)"),
                  {departmentKey(code)});
}

}  // namespace

core::RecordTexts DepartmentTexts(const Department& d) {
    core::RecordTexts texts;
    // Values are compared as text, so two values that read the same count as unchanged.
    for (const core::RowValue& v : departmentColumns(d)) texts.set(v.column, core::ToStr(v.value));
    return texts;
}

// Three states of the department meet here: before and after show what the user changed, stored is
// what the screen was filled from, and the row read during the save is checked against it. Only
// columns the user changed are passed to that check.
void SaveDepartment(const DepartmentEdit& edit, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const Department& d = edit.after;
    // An edit goes by the code of the stored record when there is one, so the row is looked up
    // under the code it was read with.
    const QString code = edit.adding ? d.code : edit.stored ? edit.stored->code : d.code;
    // An empty column list means that every column takes part; otherwise columns outside it are
    // ignored even if they differ.
    auto kept = [&edit](const QString& column) {
        return edit.columns.isEmpty() || edit.columns.contains(column, Qt::CaseInsensitive);
    };
    core::ShownRecord shown(subjectOf(code));
    if (edit.stored) shown.show(DepartmentTexts(*edit.stored));
    QStringList changed;
    if (!edit.adding)
        for (const QString& column :
             core::ShownRecord::changedIn(DepartmentTexts(edit.before), DepartmentTexts(d)))
            if (kept(column)) changed << column;
    for (const QString& column : changed) shown.setCaption(column, captionOf(column));
    core::RowValues row;
    // If only Taxperc goes from 5 to 12, changed holds Taxperc and row gets that single pair. If
    // edit.columns named only "name", the change would be dropped and row would stay empty.
    for (const core::RowValue& v : departmentColumns(d)) {
        // A new row cannot do without its key, so when adding, the code is written even if
        // edit.columns does not name it.
        const bool isCode = v.column == QLatin1String("code");
        if (edit.adding ? (isCode || kept(v.column)) : changed.contains(v.column)) row.push_back(v);
    }
    core::SaveMasterRecord(conn, departmentSavedBy(code), [&] {
        if (edit.adding) {
            // Looked up within the save's own work, just before the insert, so an existing
            // department of that code is refused rather than doubled.
            if (ReadDepartment(code, &conn))
                core::RefuseTaken(QStringLiteral("This value ") + code +
                                  QStringLiteral(" already exists "));
            row.push_back({QStringLiteral("isuploaded"), base::Value(0)});
            core::WriteRow(QStringLiteral("dept"), row, {}, {}, &conn);
        } else {
            // This runs even when nothing changed, so saving a department that has been deleted
            // meanwhile is refused in that case too.
            shown.refuseOverwrite(DepartmentTexts(storedNow(code, conn)), changed);
            // With no changed column there is no update, and isuploaded keeps its value instead of
            // marking an untouched row.
            if (!row.empty()) {
                row.push_back({QStringLiteral("isuploaded"), base::Value(0)});
                core::WriteRow(QStringLiteral("dept"), row, QStringLiteral("code = ?"),
                               {departmentKey(code)}, &conn);
            }
        }
        // Done for edits as well as additions, so a department that lacks its counter row gets one
        // at its next save.
        ensureCounterRow(code, conn);
    });
}

void SaveDepartmentSignatory(const QString& code, const QString& shownText, const QString& text,
                             db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    core::ShownRecord shown(subjectOf(code));
    // Signatory is the only column shown and checked, so changes made elsewhere to other columns
    // do not block this save.
    shown.show(QStringLiteral("Signatory"), shownText, captionOf(QStringLiteral("Signatory")));
    core::SaveMasterRecord(conn, departmentSavedBy(code), [&] {
        Department now = storedNow(code, conn);
        shown.refuseOverwrite(DepartmentTexts(now), QStringList{QStringLiteral("Signatory")});
        core::WriteRow(QStringLiteral("dept"),
                       {{QStringLiteral("Signatory"), base::Value(text)},
                        {QStringLiteral("isuploaded"), base::Value(0)}},
                       QStringLiteral("code = ?"), {departmentKey(code)}, &conn);
    });
}

// Writes the one switch without reading the department first; isuploaded goes to 0 even when the
// switch already had this value.
void SetDepartmentSigned(const QString& code, bool isSigned, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    core::SaveMasterRecord(conn, departmentSavedBy(code), [&] {
        core::WriteRow(QStringLiteral("dept"),
                       {{QStringLiteral("hasdigtsign"), base::Value(isSigned ? 1 : 0)},
                        {QStringLiteral("isuploaded"), base::Value(0)}},
                       QStringLiteral("code = ?"), {departmentKey(code)}, &conn);
    });
}

void DeleteDepartment(const QString& code, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    core::SaveMasterRecord(conn, departmentSavedBy(code, core::SavedWork::Deleting), [&] {
        // The rows that carry the department's code go first and the department last, so no step
        // leaves them referring to a department already removed.
        conn.execute(QStringLiteral("delete from Corvantis_labcounter where dcode = ?"),
                     {departmentKey(code)});
        conn.execute(QStringLiteral("delete from QV_DigtSign where code = ?"),
                     {departmentKey(code)});
        conn.execute(QStringLiteral("delete from dept where code = ?"), {departmentKey(code)});
    });
}

}  // namespace testlib
