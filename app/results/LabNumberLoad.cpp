/*
 * Reads a lab number into the fields, patient and additional information that result entry works
 * on. LoadLabNumberResults opens a transaction and hands over to loadLabNumber, which reads the
 * test rows joined to the test library, finds the patient, turns rows into fields, and then adds
 * the LABM details and the page version. The patient comes before the fields because the normal
 * range depends on age and sex, and typed-over formulas are looked for once the last field exists.
 * ChkEditRights stands apart from the load and answers whether the current user may save.
 */
#include "LabNumberLoad.h"

#include "Formulas.h"
#include "ResultPageTexts.h"
#include "PrintedResults.h"

#include <QSet>
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/printing/WordDocuments.h"

namespace results {

namespace {

QString text(const db::Recordset& rs, const char* field) {
    return core::ToStr(rs.value(QLatin1String(field)));
}

// The columns of the tests query. The test library's columns are named with their
// table: "condition" and "int1" are reserved words of MySQL, and a qualified name
// needs no quotes there.
QString testsQuery(bool departmentFilter, bool bookingOrder) {
    // The patient code comes from a subselect with max, so several LABM rows cannot multiply the
    // test rows. The left joins keep a result whose test is gone from the library; its library
    // columns are then Null.
    QString sql = QStringLiteral(
        "select (select max(PCODE) from LABM where LABNO = LABTEST.LABNO) as pCODE, "
        "labtest.shortres, labtest.tcode, labtest.labno, labtest.isprnt, labtest.PrintedOn, "
        "labtest.comments as labtestcomments, labtest.tval, labtest.isperf, labtest.remarks, "
        "labtest.imageaddress, labtest.tdate, testlib.DEFINETAB, testlib.name as testname, "
        "testlib.formula, testlib.highval, testlib.lowval, testlib.lcode, testlib.units, "
        "testlib.ismain, testlib.testtype, testlib.isWord, testlib.defval, testlib.condition, "
        "testlib.ispf, testlib.shortname");
    for (int i = 1; i <= 5; ++i) sql += QStringLiteral(", testlib.Option%1").arg(i);
    for (int i = 1; i <= 10; ++i) sql += QStringLiteral(", testlib.int%1").arg(i);
    for (int i = 1; i <= 20; ++i) sql += QStringLiteral(", testlib.spec%1").arg(i);
    // The normal range columns, so each field's range comes from this row, and the
    // range a stored result was read against.
    sql += NormalRangeColumnList();
    sql += StoredRangeColumnList();
    sql += QStringLiteral(
        " from ((labtest left join testlib on labtest.tcode = testlib.code)"
        " left join testlibhead on testlib.lcode = testlibhead.code)"
        " left join dept on testlib.dcode = dept.code where labtest.labno = ?");
    if (departmentFilter) sql += QStringLiteral(" and labtest.dno = ?");
    sql += QStringLiteral(" order by ");
    if (bookingOrder) sql += QStringLiteral("labtest.booksno, ");
    sql += QStringLiteral("dept.sno, testlib.dcode, testlibhead.sno, testlib.lcode, testlib.sno");
    return sql;
}

// Returns false and leaves the patient untouched when the code is not found, so the caller can try
// a second connection with the same object.
bool readPatient(db::Connection& conn, const QString& code, PatientAge& patient) {
    db::Recordset p = conn.query(
        QStringLiteral("select AGE, SEX, mons, days from PATIENT where CODE = ?"), {code});
    if (p.eof()) return false;
    patient.years = core::ToDbl(p.value(0));
    patient.sex = core::ToStr(p.value(1));
    patient.months = core::ToDbl(p.value(2));
    patient.days = core::ToDbl(p.value(3));
    return true;
}

}  // namespace

// A stored range replaces the units along with the bounds, while today's range replaces the bounds
// alone. The field's unit must therefore be filled from the library before this runs; filling it
// afterwards would overwrite the stored units.
void ApplyResultRange(TESTCAPS& f, const testlib::BoundPair& today, const db::Recordset& row) {
    if (const std::optional<ResultRange> stored = StoredResultRange(row)) {
        f.LBND = stored->bounds.lower;
        f.UBND = stored->bounds.upper;
        f.unit = stored->units;
        return;
    }
    f.LBND = today.lower;
    f.UBND = today.upper;
}

QString NormalRangeColumnList() {
    QString sql;
    for (const char* c : {"lbound", "ubound", "agemon1", "agemon2"})
        sql += QStringLiteral(", testlib.") + QLatin1String(c);
    // Each band letter is a suffix that yields five columns: C gives ageC, lboundmC, uboundmC,
    // lboundfC and uboundfC.
    for (const char* band : {"C", "A", "O", "E", "F"}) {
        sql += QStringLiteral(", testlib.age") + QLatin1String(band);
        for (const char* b : {"lboundm", "uboundm", "lboundf", "uboundf"})
            sql += QStringLiteral(", testlib.") + QLatin1String(b) + QLatin1String(band);
    }
    for (const char* n : {"1", "2"})
        for (const char* b :
             {"lbagemon%1male", "ubagemon%1male", "lbagemon%1female", "ubagemon%1female"})
            sql += QStringLiteral(", testlib.") + QString::fromLatin1(b).arg(QLatin1String(n));
    return sql;
}

// Needs f.FLDNAME and f.labno already set. The antibiotic list is built before the stored rows are
// read, because a MED row only fills in the value of an entry already in that list.
void LoadCultureField(TESTCAPS& f, const db::Recordset& row, bool defaultDates,
                      db::Connection& conn) {
    f.collspec = std::make_shared<QStringList>();
    for (int i = 1; i <= 20; ++i) {
        const QString s = core::ToStr(row.value(QStringLiteral("spec%1").arg(i)));
        if (!s.trimmed().isEmpty()) *f.collspec << s;
    }
    f.cultmedcoll = std::make_shared<MedCollection>();
    for (const testlib::CultureAntibiotic& a : testlib::ReadCultureAntibiotics(f.FLDNAME, &conn))
        f.cultmedcoll->add({a.code, a.name, QString()});

    f.cultureResult = std::make_shared<CultClass>();
    CultClass& c = *f.cultureResult;
    db::Recordset rows = conn.query(
        QStringLiteral("select cultfld, cultval, medcode from labtestcult where labno = ? and "
                       "tcode = ? order by cultsno"),
        {f.labno, f.FLDNAME});
    // Default dates are given only when nothing is stored. A single stored row of any kind is
    // enough to skip them, so a date missing from a stored culture stays as CultClass initialises
    // it.
    if (rows.eof()) {
        if (!defaultDates) return;
        c.SDate = CultureDateText(core::ToDate(row.value(QStringLiteral("tdate"))));
        c.RDate = CultureDateText(core::ServerNow(&conn));
        return;
    }
    for (; !rows.eof(); rows.moveNext()) {
        const QString key = core::ToStr(rows.value(0)).trimmed().toUpper();
        const QString value = core::ToStr(rows.value(1));
        if (key == QLatin1String("RD"))
            c.RDate = value;
        else if (key == QLatin1String("SD"))
            c.SDate = value;
        else if (key == QLatin1String("ORG"))
            c.oiso = value;
        else if (key == QLatin1String("CC"))
            c.colcount = value;
        else if (key == QLatin1String("ST"))
            c.sterile = value;
        else if (key == QLatin1String("AD"))
            c.comments = value;
        else if (key == QLatin1String("CR"))
            c.cr = value;
        else if (key == QLatin1String("GS"))
            c.gs = value;
        else if (key == QLatin1String("SPEC"))
            c.spec = value;
        else if (key == QLatin1String("MED")) {
            // An antibiotic since removed from the test is not shown.
            if (MedClass* m = f.cultmedcoll->find(core::ToStr(rows.value(2)))) m->tval = value;
        }
    }
}

// The checks run in order of precedence. Option rows win over the test type, so a TABLE test with
// option rows is a C. A recognised type wins over the fixed choices, so a DATE test with Option1
// filled is still a D. Only an unrecognised or blank type reaches the choices, and with all five
// blank the result is T.
QString EntryKindOf(const QString& testType, const std::array<QString, 5>& choices,
                    bool hasOptionRows) {
    if (hasOptionRows) return QStringLiteral("C");
    const QString t = testType.trimmed().toUpper();
    if (t == QLatin1String("PARAGRAPH") || t == QLatin1String("X")) return QStringLiteral("P");
    if (t == QLatin1String("SUB HEADING")) return QStringLiteral("S");
    if (t == QLatin1String("TABLE")) return QStringLiteral("Q");
    if (t == QLatin1String("DATE")) return QStringLiteral("D");
    if (t == QLatin1String("TIME")) return QStringLiteral("M");
    if (t == QLatin1String("CULTURE")) return QStringLiteral("R");
    if (t == QLatin1String("IMAGE")) return QStringLiteral("I");
    for (const QString& c : choices)
        if (!c.trimmed().isEmpty()) return QStringLiteral("C");
    return QStringLiteral("T");
}

// A time of exactly midnight counts as no time of day, so a date stamped 00:00:00 loses its time
// part, while 00:00:30 is written with 00:00.
QString CultureDateText(const base::DateTime& date) {
    const bool hasTime = date.time() != QTime(0, 0);
    return date.format(hasTime ? QStringLiteral("dd/MMM/yyyy hh:nn")
                               : QStringLiteral("dd/MMM/yyyy"));
}

namespace {

LabNumberResults loadLabNumber(const QString& labno, const QString& departmentNo,
                               db::Connection& conn) {
    LabNumberResults out;
    const QString dno = departmentNo.trimmed();
    const bool byDepartment = !dno.isEmpty();
    const bool bookingOrder =
        core::ToBool(core::GetSetting(QStringLiteral("syprordbook"), QStringLiteral("N")));
    db::Params params{labno};
    if (byDepartment) params.push_back(dno);
    db::Recordset rs = conn.query(testsQuery(byDepartment, bookingOrder), params);

    // Taken before rows are skipped below, so a lab number holding only composites reports rows
    // while its field list stays empty.
    out.hasRows = !rs.eof();
    if (out.hasRows) {
        out.isprint = text(rs, "isprnt") != QLatin1String("N");
        const QString patientCode = text(rs, "pCODE");
        if (!readPatient(conn, patientCode, out.patient)) {
            // The hospital link is a separate connection, so this read lies outside the
            // transaction on conn. If it is closed or lacks the patient too, the ranges are worked
            // out from a default PatientAge.
            const db::ConnectionPtr& link = core::app().hospitalConnection;
            if (link && link->isOpen()) readPatient(*link, patientCode, out.patient);
        }
    }

    // Option lists, asked once for every test of the lab number.
    QSet<QString> withOptions;
    db::Recordset opts =
        conn.query(QStringLiteral("select distinct testlint.code from testlint, labtest where "
                                  "testlint.code = labtest.tcode and labtest.labno = ?"),
                   {labno});
    // Codes are kept trimmed and upper-cased, and the lookup below folds its code the same way;
    // otherwise a test stored as hb would miss an option list under HB.
    for (; !opts.eof(); opts.moveNext())
        withOptions.insert(core::ToStr(opts.value(0)).trimmed().toUpper());

    std::int16_t number = 0;
    QString remarks;
    for (; !rs.eof(); rs.moveNext()) {
        // Composite rows are left out here. A row whose test is no longer in the library has a
        // Null ispf, which does not read as N either, so it makes no field.
        if (text(rs, "ispf").trimmed().toUpper() != QLatin1String("N")) continue;
        auto f = std::make_shared<TESTCAPS>();
        f->SHORTRESULT = text(rs, "shortres");
        f->FLDNAME = text(rs, "tcode");
        f->caption = text(rs, "testname");
        f->FORMULA = text(rs, "formula");
        f->HIGHVAL = text(rs, "highval");
        f->LOWVAL = text(rs, "lowval");
        f->labno = text(rs, "labno");
        f->lcode = text(rs, "lcode");
        f->unit = text(rs, "units");
        f->ismain = text(rs, "ismain");
        f->comments = text(rs, "labtestcomments");
        f->Imagestring = text(rs, "imageaddress");
        f->typtest = text(rs, "testtype");
        f->DEFVAL = text(rs, "defval");
        f->condition = text(rs, "condition");
        f->shortname = text(rs, "shortname");
        f->printed = CountsAsPrinted(rs.value(QStringLiteral("isprnt")));
        f->printedOn = core::ToDate(rs.value(QStringLiteral("PrintedOn")));
        for (int i = 0; i < 5; ++i)
            f->Option[size_t(i)] = core::ToStr(rs.value(QStringLiteral("Option%1").arg(i + 1)));
        for (int i = 0; i < 10; ++i)
            f->Int[size_t(i)] = core::ToStr(rs.value(QStringLiteral("int%1").arg(i + 1)));
        f->parsedFormula = testlib::ParseFormula(f->FORMULA);
        f->parsedCondition = testlib::ParseCondition(f->condition);

        ApplyResultRange(*f, GetNormalRange(rs, out.patient), rs);

        f->typ = EntryKindOf(f->typtest, f->Option,
                             withOptions.contains(f->FLDNAME.trimmed().toUpper()));
        if (f->typ == QLatin1String("Q")) f->Deftable = text(rs, "DEFINETAB");

        // A Null result takes the test's default; a stored blank stays blank.
        const base::Value& stored = rs.value(QStringLiteral("tval"));
        if (stored.isNull())
            f->tval = f->DEFVAL;
        else if (!core::ToStr(stored).trimmed().isEmpty())
            f->tval = core::ToStr(stored);
        // A default taken above counts as a value: a Null result with the default Nil gets ISPERF
        // Y although no result was stored. The row's own isperf matters only while tval is blank.
        f->ISPERF = !f->tval.trimmed().isEmpty() ? QStringLiteral("Y") : text(rs, "isperf");
        if (f->typ == QLatin1String("S")) f->ISPERF = QStringLiteral("Y");

        if (core::ToDbl(rs.value(QStringLiteral("isWord"))) > 0) {
            f->hasWord = true;
            f->wordfilename =
                printing::LoadLabTestWordDocument(f->FLDNAME, f->labno, f->file, &conn);
        }
        if (f->isCulture()) LoadCultureField(*f, rs, true, conn);

        const QString rowRemarks = text(rs, "remarks");
        // The last row with remarks that are not blank decides; a blank one does not wipe out an
        // earlier text. Rows skipped above are not consulted.
        if (!rowRemarks.trimmed().isEmpty()) remarks = rowRemarks;
        // Numbers run from 1 without gaps over the fields kept: with a composite between two
        // tests, those tests get 1 and 2.
        f->no = ++number;
        out.fields.push_back(std::move(f));
    }
    out.info.remarks = remarks;
    // A stored result that its formula does not give over the stored values was
    // typed over it: it is kept as it stands.
    for (const TestcapsPtr& f : out.fields)
        MarkFormulaTypedOver(*f, [&out](const QString& code) {
            // Reads tval, the loaded value, where GetFieldValue would return CURRVAL, the value on
            // screen.
            for (const TestcapsPtr& g : out.fields)
                if (g->FLDNAME.trimmed().toUpper() == code.trimmed().toUpper()) return g->tval;
            return QString();
        });

    // Columns are read by position below, so this list and the indexes 0 to 10 must change
    // together. Without a LABM row the information keeps its defaults, apart from the remarks
    // gathered above.
    db::Recordset m = conn.query(
        QStringLiteral("select Consname, Performby, imageno, RepoTimeCap, RepoTimeVal, "
                       "sampledate, manualrefno, sampletype, Bloodsource, Investigation, TDATE "
                       "from labm where labno = ?"),
        {labno});
    if (!m.eof()) {
        AdditionalInformation& i = out.info;
        i.Consname = core::ToStr(m.value(0));
        i.Performby = core::ToStr(m.value(1));
        i.imageno = core::ToStr(m.value(2));
        i.RepoTimeCap = core::ToStr(m.value(3));
        i.RepoTimeVal = core::ToStr(m.value(4));
        i.sampledate = core::ToStr(m.value(5));
        i.manualrefno = core::ToStr(m.value(6));
        i.sampletype = core::ToStr(m.value(7));
        i.Bloodsource = core::ToStr(m.value(8));
        i.Investigation = core::ToStr(m.value(9));
        i.TDATE = core::ToDate(m.value(10));
    }
    out.shown.page = core::ReadResultPage(labno, conn);
    // Copied only now that remarks and LABM details are both in. A save compares against this
    // copy, so an earlier one would make untouched parts look changed.
    out.shown.info = out.info;
    for (const TestcapsPtr& f : out.fields) ShowField(*f, out.shown.page);
    return out;
}

}  // namespace

LabNumberResults LoadLabNumberResults(const QString& labno, const QString& departmentNo,
                                      db::Connection* connection) {
    db::Connection& conn = core::ConnOr(connection);
    LabNumberResults out;
    // One transaction reads one moment: on the server its snapshot, on the local
    // file its lock.
    core::InTransaction(conn, [&] { out = loadLabNumber(labno, departmentNo, conn); });
    return out;
}

// The MANAGER role is tested first, then the perform-test right, then the limit on printed
// reports. Because of that order a PT row with N does not hold back a manager.
bool ChkEditRights(bool isprint, db::Connection* connection) {
    db::Connection& conn = core::ConnOr(connection);
    const QString user = core::app().currentUserName;
    db::Recordset r = conn.query(
        QStringLiteral("select role, isallowedit from userrole where username = ?"), {user});
    // A user without a userrole row keeps the role held in the application state and gets an empty
    // isallowedit, which does not equal N, so the printed-report limit at the end does not apply.
    const QString role = r.eof() ? core::app().currentUserRole.trimmed().toUpper()
                                 : core::ToStr(r.value(0)).trimmed().toUpper();
    const QString allowEdit = r.eof() ? QString() : core::ToStr(r.value(1)).trimmed().toUpper();
    if (role == QLatin1String("MANAGER")) return true;
    // The modify right of perform test counts before printing too; no row allows.
    db::Recordset pt = conn.query(
        QStringLiteral("select allowmod from userperm where username = ? and actcode = ?"),
        {user, QStringLiteral("PT")});
    if (!pt.eof() && core::ToStr(pt.value(0)).trimmed().toUpper() == QLatin1String("N"))
        return false;
    // All three must hold to refuse: a USER with isallowedit N may still save before printing, and
    // any role other than USER passes here on a printed report.
    return !(isprint && role == QLatin1String("USER") && allowEdit == QLatin1String("N"));
}

}  // namespace results
