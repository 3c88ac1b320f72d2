/*
 * Reads, saves and deletes test heads, tests and composites. The two deletes take the code columns
 * from shared lists, clear the dependent rows those lists mark as definitions and then remove the
 * library rows, all in one transaction. The three saves hand a lambda to core::SaveMasterRecord;
 * inside it the stored row is read again, compared with what the editor showed, and written after
 * that check has passed. The connection is resolved once at the top of a delete or save and passed
 * on, so its reads and writes see the same data.
 */
#include "TestLibRecords.h"

#include "CodeColumns.h"
#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"

namespace testlib {

namespace {

// Deletes the definition rows of the tests the selection names ("select code
// from testlib where ..." with its values), before the tests themselves go.
void deleteDefinitionRows(db::Connection& c, const QString& selection, const db::Params& values) {
    // The selection is spliced into the statement text while its values are bound, so the
    // placeholders in the selection must match the values in number and order. Columns not marked
    // as definition are passed over and their rows stay stored.
    for (const CodeColumn& col : TestCodeColumns()) {
        if (!col.definition) continue;
        c.execute(QStringLiteral("delete from %1 where %2 in (%3)")
                      .arg(QLatin1String(col.table), QLatin1String(col.column), selection),
                  values);
    }
}

}  // namespace

// The whole trimmed text must be the letter: " y " counts as set, while "Yes", "1" and an empty
// text do not.
bool FlagSet(const QString& flagText) {
    return flagText.trimmed().toUpper() == QLatin1String("Y");
}

bool IsCompositeTest(const QString& code, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select ispf, ispkg, isgrp from testlib where code = ?"), {code});
    if (rs.eof()) return false;
    // The three flags are read by position, so the loop bound must follow the column list of the
    // select.
    for (int f = 0; f < 3; ++f)
        if (FlagSet(core::ToStr(rs.value(f)))) return true;
    return false;
}

void ShiftTestSno(int position, const QString& headCode, db::Connection* conn) {
    // One statement moves every row at once, so no row is ever moved onto a
    // number that another still has to leave, and rows sharing a number move
    // together.
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    // The position itself is included: with tests numbered 1, 2 and 3 and position 2, the numbers
    // become 1, 3 and 4, and 2 is free for the new test. Rows without a number do not meet the
    // condition and stay as they are.
    c.execute(QStringLiteral("update testlib set sno = sno + 1, isUploaded = 0, isModified = 1 "
                             "where lcode = ? and sno >= ?"),
              {headCode, double(position)});
    t.commit();
}

void DeleteTestHead(const QString& headCode, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    // This subselect is evaluated against testlib again for each definition table, so the head's
    // tests must still be stored while it is in use. Deleting from testlib any earlier would make
    // it select nothing and leave the definition rows behind.
    const QString tests = QStringLiteral("select code from testlib where lcode = ?");
    deleteDefinitionRows(c, tests, {headCode});
    // These columns hold the head's own code, not the code of one of its tests, so they are
    // matched directly against headCode.
    for (const CodeColumn& col : HeadCodeColumns()) {
        if (!col.definition) continue;
        c.execute(QStringLiteral("delete from %1 where %2 = ?")
                      .arg(QLatin1String(col.table), QLatin1String(col.column)),
                  {headCode});
    }
    c.execute(QStringLiteral("delete from testlibhead where code = ?"), {headCode});
    c.execute(QStringLiteral("delete from testlib where lcode = ?"), {headCode});
    t.commit();
}

void DeleteTest(const QString& code, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    // A bare placeholder turns the helper's condition into "in (?)", a list of one code, so a
    // single test goes through the same table list as a whole head. The serial numbers of the
    // remaining tests are not closed up afterwards.
    deleteDefinitionRows(c, QStringLiteral("?"), {code});
    c.execute(QStringLiteral("delete from testlib where code = ?"), {code});
    t.commit();
}

namespace {

const QStringList& headColumns() {
    // StoredTestHead uses this list both for its select and for naming the texts it gets back, so
    // the two cannot get out of step. isUploaded belongs to it because SaveTestHead decides from
    // the stored flag whether to set isModified.
    static const QStringList columns{
        QStringLiteral("name"),      QStringLiteral("nol"),           QStringLiteral("SNO"),
        QStringLiteral("formula"),   QStringLiteral("IsCultureType"), QStringLiteral("unitreq"),
        QStringLiteral("rangereq"),  QStringLiteral("printreq"),      QStringLiteral("headreq"),
        QStringLiteral("remarks"),   QStringLiteral("prntcomnt"),     QStringLiteral("dcode"),
        QStringLiteral("reqMethod"), QStringLiteral("isUploaded")};
    return columns;
}

// An edit's values of the columns its user changed.
core::RowValues changedValues(const core::RowValues& values, const QStringList& changed) {
    // Column names are matched without regard to case, and the order of the values is kept. A
    // changed column that has no entry in values adds nothing to the row.
    core::RowValues row;
    for (const core::RowValue& v : values)
        if (changed.contains(v.column, Qt::CaseInsensitive)) row.push_back(v);
    return row;
}

QString valueOf(const core::RecordTexts& record, const QString& name) {
    // A column the record does not hold gives an empty text, which the caller cannot tell from a
    // stored empty one.
    const QString* text = record.find(name);
    return text ? *text : QString();
}

}  // namespace

core::RecordTexts StoredTestHead(const QString& code, db::Connection* conn) {
    return core::ReadRowTexts(core::ConnOr(conn),
                              QStringLiteral("select ") + headColumns().join(QLatin1Char(',')) +
                                  QStringLiteral(" from testlibhead where code = ?"),
                              {base::Value(code)}, headColumns());
}

void SaveTestHead(const LibraryRowEdit& head, db::Connection* connArg) {
    db::Connection& c = core::ConnOr(connArg);
    const QStringList changed = head.edit.changed();
    const core::SavedBy by = core::MasterSavedBy(
        QStringLiteral("the test head"), QStringLiteral("test head ") + head.code.trimmed());
    core::SaveMasterRecord(c, by, [&] {
        // The head is read inside the save and on the same connection, so the checks below compare
        // with what is stored now, not with what was stored when the editor opened. The row is
        // built in here too, so a repeated run of the lambda would start afresh.
        const core::RecordTexts stored = StoredTestHead(head.code, &c);
        core::RowValues row = head.adding ? head.values : changedValues(head.values, changed);
        // This is added even when no column was changed, so such an edit still resets the upload
        // flag; SaveComposite writes nothing in that case.
        row.push_back({QStringLiteral("isUploaded"), base::Value(0)});
        // No stored fields means the code is free. RefuseTaken must not return, because the insert
        // follows directly.
        if (head.adding) {
            if (!stored.fields().empty())
                core::RefuseTaken(QStringLiteral("The Code Already Exists"));
            row.push_back({QStringLiteral("code"), base::Value(head.code)});
            row.push_back({QStringLiteral("isModified"), base::Value(0)});
            core::WriteRow(QStringLiteral("testlibhead"), row, {}, {}, &c);
            return;
        }
        if (stored.fields().empty())
            core::RefuseGone(QStringLiteral("The test head ") + head.code.trimmed() +
                             QStringLiteral(" is no longer stored; nothing was saved."));
        // Just the changed columns are compared. If this user changed the name and another desk
        // the formula, the save goes through, writes the name and leaves the other desk's formula
        // in place.
        head.edit.shown.refuseOverwrite(stored, changed);
        // Every save makes the head due for the portal again; a head never uploaded
        // stays unmodified for it.
        if (core::ToDbl(base::Value(valueOf(stored, QStringLiteral("isUploaded")))) != 0)
            row.push_back({QStringLiteral("isModified"), base::Value(1)});
        // With a stored isUploaded of 1 the row now carries isUploaded 0 and isModified 1; with 0
        // it carries no isModified, and the stored value of that column stays.
        core::WriteRow(QStringLiteral("testlibhead"), row, QStringLiteral("code = ?"),
                       {base::Value(head.code)}, &c);
    });
}

void SaveTestSerials(const QString& head, const std::vector<TestSerial>& tests,
                     db::Connection* connArg) {
    db::Connection& c = core::ConnOr(connArg);
    core::ShownRecord shown(QStringLiteral("The test head ") + head.trimmed());
    core::RecordTexts typed;
    for (const TestSerial& t : tests) {
        // The field name joins the test's code with the column, so one record can hold the numbers
        // of many tests side by side. The same name must be built here, in read and in the write
        // loop, or the lookups miss.
        const QString field = core::LineField(t.code, QStringLiteral("sno"));
        shown.show(field, t.shown, QStringLiteral("the S.No. of ") + t.code.trimmed());
        // A number left as shown is not written, so another desk's renumbering of
        // that test stays.
        if (t.typed != t.shown) typed.set(field, t.typed);
    }
    auto read = [&tests](db::Connection& conn) {
        core::RecordTexts stored;
        for (const TestSerial& t : tests) {
            db::Recordset rs = conn.query(QStringLiteral("select sno from testlib where code = ?"),
                                          {base::Value(t.code)});
            // A test that has been deleted gets a marker text instead of a blank, so it differs
            // from a test whose number is merely empty and the comparison can notice it.
            stored.set(core::LineField(t.code, QStringLiteral("sno")),
                       rs.eof() ? QStringLiteral("\x01") : core::ToStr(rs.value(0)));
        }
        return stored;
    };
    const core::SavedBy by =
        core::MasterSavedBy(QStringLiteral("the serial numbers"),
                            QStringLiteral("the serial numbers of test head ") + head.trimmed());
    core::SaveMasterRecord(c, by, [&] {
        QStringList written;
        for (const auto& [field, text] : typed.fields()) written << field;
        // Shown as 1, 2, 3 and typed as 1, 5, 3, the second test alone is in the list, so a new
        // number another desk gave the first or third does not stop this save. The check covers
        // the whole list before the first update runs.
        shown.refuseOverwrite(read(c), written);
        for (const TestSerial& t : tests) {
            if (!typed.find(core::LineField(t.code, QStringLiteral("sno")))) continue;
            const QString sql =
                QStringLiteral("update testlib set sno = ?, isUploaded = 0 where code = ?");
            // The typed text is converted, so a number is bound and not the text of the box.
            const db::Params values{core::ToDbl(base::Value(t.typed)), t.code};
            core::LogQuery(core::StatementText(sql, values), QString());
            c.execute(sql, values);
        }
    });
}

core::RecordTexts StoredComposite(const QString& code, const QStringList& columns,
                                  db::Connection* conn) {
    // The column names go into the statement as they are, so they must be real testlib columns and
    // the list must not be empty.
    return core::ReadRowTexts(core::ConnOr(conn),
                              QStringLiteral("select ") + columns.join(QLatin1Char(',')) +
                                  QStringLiteral(" from testlib where code = ?"),
                              {base::Value(code)}, columns);
}

void SaveComposite(const LibraryRowEdit& composite, db::Connection* connArg) {
    db::Connection& c = core::ConnOr(connArg);
    const QStringList changed = composite.edit.changed();
    QStringList columns;
    // The columns read back are those the editor showed, so the later comparison has a stored text
    // for each shown one.
    for (const auto& [name, text] : composite.edit.shown.texts().fields()) columns << name;
    // An editor that showed nothing, as when adding, would leave a select without columns; one
    // name keeps the statement valid.
    if (columns.isEmpty()) columns << QStringLiteral("name");
    const core::SavedBy by = core::MasterSavedBy(
        QStringLiteral("the test"), QStringLiteral("test ") + composite.code.trimmed());
    core::SaveMasterRecord(c, by, [&] {
        const bool stored = !c.query(QStringLiteral("select code from testlib where code = ?"),
                                     {base::Value(composite.code)})
                                 .eof();
        if (composite.adding) {
            // A new composite never takes over the row of a test that has its code.
            if (stored) core::RefuseTaken(QStringLiteral("Code Already Exists"));
            // The values are written as handed over. Unlike SaveTestHead, nothing here appends the
            // code, so they must already contain it.
            core::WriteRow(QStringLiteral("testlib"), composite.values, {}, {}, &c);
            return;
        }
        if (!stored)
            core::RefuseGone(QStringLiteral("The test ") + composite.code.trimmed() +
                             QStringLiteral(" is no longer stored; nothing was saved."));
        composite.edit.shown.refuseOverwrite(StoredComposite(composite.code, columns, &c), changed);
        core::RowValues row = changedValues(composite.values, changed);
        // With nothing to store, the row and its upload flag stay untouched. The checks above have
        // run by then, so a deleted test is still reported.
        if (row.empty()) return;
        row.push_back({QStringLiteral("isUploaded"), base::Value(0)});
        core::WriteRow(QStringLiteral("testlib"), row, QStringLiteral("code = ?"),
                       {base::Value(composite.code)}, &c);
    });
}

QStringList SubTestCodes(const QString& mainCode, db::Connection* conn) {
    // The filter on ismain matters because GroupUnderToStore can give a test its own code as
    // group; without it a main test could be listed among its own sub tests. Tests sharing a
    // serial number come in code order.
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral(
            "select code from testlib where grp = ? and ismain = 'N' order by sno, code"),
        {mainCode});
    QStringList codes;
    for (; !rs.eof(); rs.moveNext()) codes << core::ToStr(rs.value(0)).trimmed();
    return codes;
}

}  // namespace testlib
