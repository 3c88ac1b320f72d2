/*
 * Stores a test's row together with its memberships, options, consumables, antibiotics and Word
 * documents, and reads the definition back as texts for comparison. The functions open no
 * transaction themselves, so a caller that needs several of them to succeed or fail together must
 * provide one. Membership changes distinguish plain main tests from composites: the test's rows
 * under composites are not removed when its own main test changes. The option, consumable and
 * antibiotic lists are replaced whole, not merged.
 */
#include "TestSave.h"

#include "TestLibRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"

namespace testlib {

namespace {

// The upload-flag rule of a changed row: 1 when it was uploaded, or when the row
// that was found a moment ago cannot be read back.
bool wasUploaded(db::Recordset& rs) {
    return rs.eof() || core::ToDbl(rs.value(0)) != 0;
}

// The code's membership rows whose main test is not a composite.
QStringList plainMemberships(const QString& code, db::Connection& c) {
    QStringList mains;
    db::Recordset rs =
        c.query(QStringLiteral("select mCode from testlibtr where Scode = ?"), {base::Value(code)});
    for (; !rs.eof(); rs.moveNext()) {
        const QString main = core::ToStr(rs.value(0));
        // A main code without a testlib row is not a composite either, so its membership counts as
        // plain. Codes differing just in letter case are listed once, in the spelling read first.
        if (!IsCompositeTest(main) && !mains.contains(main, Qt::CaseInsensitive)) mains << main;
    }
    return mains;
}

}  // namespace

bool TestCodeExists(const QString& code, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select count(*) from testlib where code = ?"), {base::Value(code)});
    return core::ToDbl(rs.value(0)) > 0;
}

std::int16_t NextTestPosition(const QString& head, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select max(SNO) from testlib where lcode = ?"), {base::Value(head)});
    // Gaps are not filled: a head with tests 1, 2 and 7 gives 8.
    return std::int16_t(core::ToDbl(rs.value(0)) + 1);
}

QString GroupUnderToStore(const QString& groupUnder, const QString& code) {
    // With code "AB1", a blank box or " ab1 " gives "AB1", the test being its own main test.
    // Another text such as "XY2" is returned as typed, without trimming.
    if (groupUnder.trimmed().isEmpty()) return code;
    if (groupUnder.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0) return code;
    return groupUnder;
}

void SaveTestRow(core::ColumnValues& cols, const QString& code, std::int16_t sno,
                 db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // The stored row decides between insert and update, not the caller. sno is used for a new row
    // alone; an edited test keeps its number unless cols already carries one. The columns added
    // below go into the caller's own cols, so the same object should not be reused for another
    // row.
    if (!TestCodeExists(code, &c)) {
        core::AddColumnValue(cols, QStringLiteral("code"), base::Value(code));
        core::AddColumnValue(cols, QStringLiteral("SNO"), base::Value(int(sno)));
        core::AddColumnValue(cols, QStringLiteral("isModified"), base::Value(0));
        core::SaveRecord(QStringLiteral("testlib"), QStringLiteral("I"), cols, {}, &c);
        return;
    }
    db::Recordset rs = c.query(QStringLiteral("select isUploaded from testlib where code = ?"),
                               {base::Value(code)});
    // A row not yet uploaded gets no isModified value here and keeps the one it has.
    if (wasUploaded(rs)) core::AddColumnValue(cols, QStringLiteral("isModified"), base::Value(1));
    // The condition is passed as finished SQL text, not with bound values, so the code has to be
    // quoted as a literal.
    core::SaveRecord(QStringLiteral("testlib"), QStringLiteral("U"), cols,
                     QStringLiteral("code = ") + db::Connection::quoteLiteral(code), &c);
}

void ShiftMemberSno(const QString& mainTest, double position, db::Connection* conn) {
    // Members numbered 1, 2 and 3 become 1, 3 and 4 for position 2. This has to run before a new
    // member is written at that position, or the new row would be moved along with the others.
    core::ConnOr(conn).execute(
        QStringLiteral("update testlibtr set sno = sno + 1, isuploaded = 0, ismodified = 1 "
                       "where mCode = ? and sno >= ?"),
        {base::Value(mainTest), base::Value(position)});
}

void WriteOwnMembership(const QString& code, const QString& groupUnder, double sno,
                        db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // The test is taken out of its plain main tests first, so it does not end up under both the
    // old and the new one. A row under groupUnder itself goes too when that is a plain test, and
    // is then inserted anew below.
    for (const QString& main : plainMemberships(code, c))
        c.execute(QStringLiteral("delete from testlibtr where mCode = ? and Scode = ?"),
                  {base::Value(main), base::Value(code)});
    const db::Params key{base::Value(groupUnder), base::Value(code)};
    db::Recordset rs = c.query(
        QStringLiteral("select isuploaded from testlibtr where mCode = ? and Scode = ?"), key);
    if (rs.eof()) {
        c.execute(QStringLiteral("insert into testlibtr (mCode, Scode, sno, ismodified) "
                                 "values (?, ?, ?, 0)"),
                  {base::Value(groupUnder), base::Value(code), base::Value(sno)});
        return;
    }
    // An uploaded row is marked as modified along with its new number; otherwise the number alone
    // is written and the flag stays as stored.
    if (wasUploaded(rs))
        c.execute(QStringLiteral("update testlibtr set sno = ?, ismodified = 1 "
                                 "where mCode = ? and Scode = ?"),
                  {base::Value(sno), base::Value(groupUnder), base::Value(code)});
    else
        c.execute(QStringLiteral("update testlibtr set sno = ? where mCode = ? and Scode = ?"),
                  {base::Value(sno), base::Value(groupUnder), base::Value(code)});
}

void PointOwnMemberships(const QString& code, const QString& groupUnder, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    const QStringList mains = plainMemberships(code, c);
    if (mains.isEmpty()) {
        // There is no earlier row to take a serial number or flags from, so those columns are left
        // to the table's defaults.
        c.execute(QStringLiteral("insert into testlibtr (mCode, Scode) values (?, ?)"),
                  {base::Value(groupUnder), base::Value(code)});
        return;
    }
    // One row keeps its serial number and flags under the new main test; a second
    // plain row would list the test twice when its main test is booked.
    qsizetype keep = 0;
    // With rows under A and B and a new main test B, B's row is kept and A's deleted. With a new
    // main test C neither matches, so the first row, A's, is kept and moved to C.
    for (qsizetype i = 0; i < mains.size(); ++i)
        if (mains[i].compare(groupUnder, Qt::CaseInsensitive) == 0) keep = i;
    for (qsizetype i = 0; i < mains.size(); ++i)
        if (i != keep)
            c.execute(QStringLiteral("delete from testlibtr where mCode = ? and Scode = ?"),
                      {base::Value(mains[i]), base::Value(code)});
    // This comparison does respect letter case, so a row whose main code differs only in case is
    // rewritten to the given spelling.
    if (mains[keep] != groupUnder)
        c.execute(QStringLiteral("update testlibtr set mCode = ? where mCode = ? and Scode = ?"),
                  {base::Value(groupUnder), base::Value(mains[keep]), base::Value(code)});
}

void RewriteOptions(const QString& code, const std::vector<TestOption>& options,
                    db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // The given list is the complete new set. The old rows must go first, or every save would add
    // the options again; an empty list leaves the test with none.
    c.execute(QStringLiteral("delete from TESTLINT where CODE = ?"), {base::Value(code)});
    for (const TestOption& option : options) {
        // A line without an id is dropped, even if it has an interpretation.
        if (option.id.trimmed().isEmpty()) continue;
        core::ColumnValues cols;
        core::AddColumnValue(cols, QStringLiteral("OPTIONID"), option.id);
        core::AddColumnValue(cols, QStringLiteral("OPTIONDS"), option.interpretation);
        core::AddColumnValue(cols, QStringLiteral("CODE"), code);
        core::SaveRecord(QStringLiteral("TESTLINT"), QStringLiteral("I"), cols, {}, &c);
    }
}

void RewriteConsumables(const QString& code, const std::vector<Consumable>& items,
                        db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // As with the options, the old rows are cleared before the new set is inserted, so a
    // consumable missing from items is removed.
    c.execute(QStringLiteral("delete from labitemtest where tcode = ?"), {base::Value(code)});
    for (const Consumable& item : items) {
        // A quantity or unit without an item code is not stored.
        if (item.icode.trimmed().isEmpty()) continue;
        core::ColumnValues cols;
        core::AddColumnValue(cols, QStringLiteral("tcode"), code);
        core::AddColumnValue(cols, QStringLiteral("icode"), item.icode);
        core::AddColumnValue(cols, QStringLiteral("qty"), item.qty);
        core::AddColumnValue(cols, QStringLiteral("unit"), item.unit);
        core::SaveRecord(QStringLiteral("labitemtest"), QStringLiteral("I"), cols, {}, &c);
    }
}

void RewriteCultureAntibiotics(const QString& code, const QStringList& antibiotics,
                               db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // An empty list ends here with no antibiotics left for the test.
    c.execute(QStringLiteral("delete from CultureTest where tcode = ?"), {base::Value(code)});
    for (const QString& abcode : antibiotics) {
        if (abcode.trimmed().isEmpty()) continue;
        core::ColumnValues row;
        core::AddColumnValue(row, QStringLiteral("tcode"), code);
        core::AddColumnValue(row, QStringLiteral("abcode"), abcode);
        core::AddColumnValue(row, QStringLiteral("isUploaded"), 0);
        core::SaveRecord(QStringLiteral("CultureTest"), QStringLiteral("I"), row, {}, &c);
    }
}

void StoreWordFormat(const QString& code, int n, const QByteArray& document, db::Connection* conn) {
    // The number becomes part of the column name, which cannot be bound as a value, so it is
    // checked before the statement is built: 3 addresses wordFile3, while 0 and 11 throw and
    // nothing is written.
    if (n < 1 || n > 10) throw base::Error::standard(base::err::InvalidCall);
    // This is a plain update: for a code without a row it changes nothing and raises no error
    // here. A new test therefore needs SaveTestRow first.
    core::ConnOr(conn).execute(
        QStringLiteral("update testlib set wordFile%1 = ? where code = ?").arg(n),
        {base::Value(document), base::Value(code)});
}

core::RecordTexts StoredTestDefinition(const QString& code, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    core::RecordTexts test;
    {
        // Selecting every column lets a column added to the table later take part in the
        // comparison without a change here. The block ends this recordset before the next queries
        // use the connection.
        db::Recordset rs =
            c.query(QStringLiteral("select * from testlib where code = ?"), {base::Value(code)});
        // No fields at all means the test is not stored; the dependent tables are not read then.
        if (rs.eof()) return test;
        for (int f = 0; f < rs.fieldCount(); ++f) {
            // The portal's upload marks rows it sent; that is no change of the test.
            const QString name = rs.field(f).name.trimmed().toLower();
            if (name == QLatin1String("isuploaded") || name == QLatin1String("ismodified"))
                continue;
            test.set(name, core::ToStr(rs.value(f)));
        }
    }
    // Turns the rows of a dependent table into one text field, so a change in any of them shows as
    // a change of that field. Consumables X, 2, ml and Y, 1, pc give "X|2|ml" and "Y|1|pc" on two
    // lines. The queries sort their rows, since the same rows in another order would otherwise
    // look changed. A table without rows still sets its field, to an empty text.
    const auto rows = [&](const char* part, const QString& sql) {
        QStringList lines;
        for (db::Recordset rs = c.query(sql, {base::Value(code)}); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int f = 0; f < rs.fieldCount(); ++f) cells << core::ToStr(rs.value(f));
            lines << cells.join(QLatin1Char('|'));
        }
        test.set(QString::fromUtf8(part), lines.join(QLatin1Char('\n')));
    };
    rows("the options",
         QStringLiteral("select OPTIONID, OPTIONDS from TESTLINT where CODE = ? order by "
                        "OPTIONID"));
    rows("the consumables",
         QStringLiteral("select icode, qty, unit from labitemtest where tcode = ? order by icode, "
                        "qty"));
    // Memberships under composites are included along with the plain ones, so adding the test to a
    // profile or renumbering it there also alters this text.
    rows("the profiles and groups it is in",
         QStringLiteral("select mCode, sno from testlibtr where Scode = ? order by mCode, sno"));
    rows("the antibiotics",
         QStringLiteral("select abcode from CultureTest where tcode = ? order by abcode"));
    return test;
}

}  // namespace testlib
