#include "WorksheetRecords.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <cmath>

#include "LabNumberLoad.h"
#include "NormalRange.h"
#include "ResultSave.h"
#include "app/booking/CompositeExpansion.h"
#include "app/booking/LabNumbering.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "app/printing/WordDocuments.h"
#include "app/testlib/TestLibRecords.h"
#include "app/testlib/Transaction.h"

namespace results {

namespace {

QString text(const db::Recordset& rs, const char* field) {
    return core::ToStr(rs.value(QLatin1String(field)));
}

QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The test codes the chosen tests stand for: their members, members that are main
// tests expanded in turn.
QStringList expandedCodes(const QStringList& mainTests, db::Connection& conn) {
    std::vector<booking::clstestbook> collected;
    int counter = 1;
    for (const QString& code : mainTests) {
        std::vector<booking::clstestbook> seen;
        booking::expandProfileTests(code, collected, booking::BookedItem{}, counter, seen, &conn);
    }
    QStringList codes;
    QSet<QString> known;
    for (const booking::clstestbook& t : collected) {
        const QString key = t.scode.trimmed().toUpper();
        if (key.isEmpty() || known.contains(key)) continue;
        known.insert(key);
        codes << t.scode;
    }
    return codes;
}

}  // namespace

bool WorksheetQuery(const WorksheetSelection& s, QString& sql, db::Params& params,
                    db::Connection& conn) {
    params.clear();
    sql = QStringLiteral(
        "select labtest.shortres, labtest.tcode, labtest.bcode, labtest.labno, "
        "labtest.comments as labtestcomments, labtest.tval, labtest.isperf, labtest.remarks, "
        "patient.age, patient.days, patient.mons, patient.sex, "
        "patient.pre as patpre, patient.name as patientname, "
        "testlibhead.name as HeadName, labm.CancelLab, "
        "testlib.DEFINETAB, testlib.name as testname, testlib.formula, testlib.highval, "
        "testlib.lowval, testlib.lcode, testlib.units, testlib.ismain, testlib.testtype, "
        "testlib.isWord, testlib.defval, testlib.comments as testlibcomments, "
        "testlib.condition, testlib.ispf, testlib.shortname");
    for (int i = 1; i <= 5; ++i) sql += QStringLiteral(", testlib.Option%1").arg(i);
    for (int i = 1; i <= 10; ++i) sql += QStringLiteral(", testlib.int%1").arg(i);
    for (int i = 1; i <= 20; ++i) sql += QStringLiteral(", testlib.spec%1").arg(i);
    sql += NormalRangeColumnList();
    sql += QStringLiteral(
        " from (((labtest inner join labm on labtest.labno = labm.labno)"
        " left join testlib on labtest.tcode = testlib.code)"
        " left join testlibhead on testlib.lcode = testlibhead.code)"
        " left join patient on labm.pcode = patient.code"
        " where labm.tdate >= ? and labm.tdate < ?");
    const base::DateTime first(std::floor(s.from.serial()));
    const base::DateTime afterLast(std::floor(s.to.serial()) + 1);
    params = db::Params{first, afterLast};
    if (s.selectedOnly) {
        sql += QStringLiteral(" and labm.labno in (%1)").arg(marks(int(s.labs.size())));
        for (const QString& l : s.labs) params.push_back(l);
    }
    if (!s.head.trimmed().isEmpty()) {
        sql += QStringLiteral(" and testlibhead.code = ?");
        params.push_back(s.head.trimmed());
    }
    if (!s.mainTests.isEmpty()) {
        const QStringList codes = expandedCodes(s.mainTests, conn);
        if (codes.isEmpty()) return false;
        sql += QStringLiteral(" and labtest.tcode in (%1)").arg(marks(int(codes.size())));
        for (const QString& c : codes) params.push_back(c);
    }
    sql += s.patientWise ? QStringLiteral(
                               " order by labm.labno, testlibhead.sno, testlibhead.code, "
                               "testlib.sno, testlib.code")
                         : QStringLiteral(
                               " order by testlibhead.sno, testlibhead.code, testlib.sno, "
                               "testlib.code, labm.labno");
    return true;
}

std::vector<WorksheetEntry> LoadWorksheet(const WorksheetSelection& s, db::Connection* connection) {
    db::Connection& conn = core::ConnOr(connection);
    std::vector<WorksheetEntry> out;
    if (s.selectedOnly && s.labs.isEmpty()) return out;
    QString sql;
    db::Params params;
    if (!WorksheetQuery(s, sql, params, conn)) return out;
    db::Recordset rs = conn.query(sql, params);

    // Whether a booked code is a composite, and its name, asked once per code.
    QHash<QString, QString> compositeName;
    const QString kNotComposite = QStringLiteral("\x01");
    std::int16_t number = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (text(rs, "ispf").trimmed().toUpper() != QLatin1String("N")) continue;
        WorksheetEntry e;
        auto f = std::make_shared<TESTCAPS>();
        f->SHORTRESULT = text(rs, "shortres");
        f->FLDNAME = text(rs, "tcode");
        const QString patname = text(rs, "patpre") + QLatin1Char(' ') + text(rs, "patientname");
        f->inWorksheetViewPatname = patname;
        f->inWorksheetViewTestName = text(rs, "testname");
        f->caption = f->inWorksheetViewTestName;
        f->FORMULA = text(rs, "formula");
        f->HIGHVAL = text(rs, "highval");
        f->LOWVAL = text(rs, "lowval");
        f->labno = text(rs, "labno");
        PatientAge age;
        age.years = core::ToDbl(rs.value(QStringLiteral("age")));
        age.months = core::ToDbl(rs.value(QStringLiteral("mons")));
        age.days = core::ToDbl(rs.value(QStringLiteral("days")));
        age.sex = text(rs, "sex");
        const testlib::BoundPair range = GetNormalRange(rs, age);
        f->LBND = range.lower;
        f->UBND = range.upper;
        f->lcode = text(rs, "lcode");
        f->unit = text(rs, "units");
        f->ismain = text(rs, "ismain");
        f->comments = text(rs, "labtestcomments");
        f->shortname = text(rs, "shortname");
        f->typtest = text(rs, "testtype");
        if (core::ToDbl(rs.value(QStringLiteral("isWord"))) > 0) {
            f->hasWord = true;
            f->wordfilename =
                printing::LoadLabTestWordDocument(f->FLDNAME, f->labno, f->file, &conn);
        }
        for (int i = 0; i < 5; ++i)
            f->Option[size_t(i)] = core::ToStr(rs.value(QStringLiteral("Option%1").arg(i + 1)));
        for (int i = 0; i < 10; ++i)
            f->Int[size_t(i)] = core::ToStr(rs.value(QStringLiteral("int%1").arg(i + 1)));
        f->DEFVAL = text(rs, "defval");
        f->condition = text(rs, "condition");

        // A Null result takes the test's default, and the cell shows that default,
        // so what is saved and printed is what the user saw.
        const base::Value& stored = rs.value(QStringLiteral("tval"));
        const QString storedText = core::ToStr(stored);
        if (stored.isNull()) {
            f->tval = f->DEFVAL;
            f->ISPERF = QStringLiteral("Y");
        } else if (!storedText.trimmed().isEmpty()) {
            f->tval = storedText;
        }
        f->typ = EntryKindOf(f->typtest, f->Option, false);
        // The worksheet takes no images: such a test is entered as text or choice.
        if (f->typ == QLatin1String("I")) f->typ = EntryKindOf(QString(), f->Option, false);
        if (f->typ == QLatin1String("Q")) f->Deftable = text(rs, "DEFINETAB");
        f->ISPERF = !f->tval.trimmed().isEmpty() ? QStringLiteral("Y") : text(rs, "isperf");
        if (f->typ == QLatin1String("S")) f->ISPERF = QStringLiteral("Y");
        f->no = ++number;
        if (f->isCulture()) LoadCultureField(*f, rs, false, conn);
        f->CURRVAL = f->tval;

        e.headName = text(rs, "HeadName");
        e.displayName = f->inWorksheetViewTestName;
        if (s.patientWise) {
            const QString bcode = text(rs, "bcode").trimmed();
            const QString key = bcode.toUpper();
            if (!key.isEmpty() && key != f->FLDNAME.trimmed().toUpper()) {
                if (!compositeName.contains(key)) {
                    QString name = kNotComposite;
                    if (testlib::IsCompositeTest(bcode, &conn)) {
                        db::Recordset n = conn.query(
                            QStringLiteral("select name from testlib where code = ?"), {bcode});
                        name = n.eof() ? QString() : core::ToStr(n.value(0)).trimmed();
                    }
                    compositeName.insert(key, name);
                }
                const QString name = compositeName.value(key);
                if (name != kNotComposite)
                    e.displayName = f->inWorksheetViewTestName.trimmed() + QLatin1Char('(') + name +
                                    QLatin1Char(')');
            }
        }
        if (f->typ == QLatin1String("P"))
            e.cellText = QStringLiteral("EDIT");
        else if (f->typ == QLatin1String("R"))
            e.cellText = QStringLiteral("CULTURE");
        else if (f->typ == QLatin1String("Q"))
            e.cellText = QStringLiteral("TABLE");
        else
            e.cellText = stored.isNull() ? f->tval : storedText;
        e.cancelled = core::ToDbl(rs.value(QStringLiteral("CancelLab"))) == 1;
        e.field = std::move(f);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<WorksheetSkip> SaveWorksheetFields(const FieldCollection& fields,
                                               db::Connection* connection) {
    db::Connection& conn = core::ConnOr(connection);
    std::vector<WorksheetSkip> skipped;
    for (const TestcapsPtr& f : fields) f->tval = f->CURRVAL;

    // The lab numbers of the changed fields, in the order first met, and whether
    // each may be written.
    QStringList labs;
    QHash<QString, bool> writable;
    for (const TestcapsPtr& f : fields) {
        if (!f->inWorksheetViewisUpdated) continue;
        const QString key = f->labno.trimmed().toUpper();
        if (writable.contains(key)) continue;
        labs << f->labno;
        QString labno = f->labno;
        bool ok = true;
        if (booking::IsLabCancelled(labno, QString(), &conn)) {
            ok = false;
        } else if (ApprovedByAnotherUser(f->labno, conn)) {
            ok = false;
            skipped.push_back({f->labno, QString::fromLatin1(kApprovedByAnother)});
        } else {
            db::Recordset p = conn.query(
                QStringLiteral("select isprnt from labtest where labno = ?"), {f->labno});
            const bool printed = !p.eof() && core::ToStr(p.value(0)) != QLatin1String("N");
            if (!ChkEditRights(printed, &conn)) {
                ok = false;
                skipped.push_back({f->labno, QString::fromLatin1(kWorksheetNoModifyRight)});
            }
        }
        writable.insert(key, ok);
    }

    QStringList filesToDelete;
    testlib::Transaction transaction(conn);
    for (const TestcapsPtr& f : fields) {
        if (!f->inWorksheetViewisUpdated) continue;
        if (!writable.value(f->labno.trimmed().toUpper())) continue;
        WriteResultField(*f, filesToDelete, conn);
    }
    for (const QString& labno : labs)
        if (writable.value(labno.trimmed().toUpper()))
            conn.execute(QStringLiteral("update LABM set isuploaded = 0 where labno = ?"), {labno});
    transaction.commit();
    for (const QString& path : filesToDelete) QFile::remove(path);
    return skipped;
}

}  // namespace results
