#include "ResultSave.h"

#include <QFile>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SaveAgain.h"
#include "app/core/TextUtilities.h"
#include "app/printing/WordDocuments.h"
#include "app/testlib/Transaction.h"

namespace results {

namespace {

QString storedDate(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    const base::DateTime d = core::ToDate(base::Value(text));
    return d.isZero() ? QString() : CultureDateText(d);
}

bool approvedByAnother(db::Connection& conn, const QString& labno) {
    db::Recordset rs = conn.query(
        QStringLiteral("select ApprovalUser, Status from Lab_Approval_Selection_Details where "
                       "labno = ?"),
        {labno});
    if (rs.eof()) return false;
    return core::ToStr(rs.value(1)) == QLatin1String("Y") &&
           core::ToStr(rs.value(0)).trimmed().toUpper() !=
               core::app().currentUserName.trimmed().toUpper();
}

}  // namespace

bool CultureHasResult(const CultClass& c, const MedCollection& antibiotics) {
    for (const QString* t : {&c.oiso, &c.colcount, &c.sterile, &c.comments, &c.spec, &c.gs, &c.cr})
        if (!core::RtfToText(*t).trimmed().isEmpty()) return true;
    for (const MedClass& m : antibiotics)
        if (!m.tval.trimmed().isEmpty()) return true;
    return false;
}

std::vector<CultureRow> CultureRows(const CultClass& c, const MedCollection& antibiotics) {
    std::vector<CultureRow> rows{{"SPEC", 0, c.spec, {}},
                                 {"RD", 2, storedDate(c.RDate), {}},
                                 {"SD", 1, storedDate(c.SDate), {}},
                                 {"ORG", 3, c.oiso, {}},
                                 {"CC", 4, c.colcount, {}},
                                 {"ST", 5, c.sterile, {}},
                                 {"AD", 1000, c.comments, {}},
                                 {"GS", 2000, c.gs, {}},
                                 {"CR", 3000, c.cr, {}}};
    for (const MedClass& m : antibiotics) rows.push_back({"MED", 7, m.tval, m.code});
    return rows;
}

QString PerformedFlagOf(const TESTCAPS& f) {
    const QString yes = QStringLiteral("Y"), no = QStringLiteral("N");
    if (f.typ == QLatin1String("S")) return f.ISPERF;
    if (f.isCulture())
        return f.cultureResult && f.cultmedcoll &&
                       CultureHasResult(*f.cultureResult, *f.cultmedcoll)
                   ? yes
                   : no;
    if (f.typ == QLatin1String("I")) return f.Imagestring.trimmed().isEmpty() ? no : yes;
    // A word-processor document is its result: the editor set the flag once a
    // document file stood.
    if (f.hasWord && f.typ == QLatin1String("P"))
        return f.ISPERF.trimmed().toUpper() == yes && !f.wordfilename.trimmed().isEmpty() ? yes
                                                                                          : no;
    if (f.tval.trimmed().isEmpty()) return no;
    return f.ISPERF.trimmed().isEmpty() ? yes : f.ISPERF;
}

bool ApprovedByAnotherUser(const QString& labno, db::Connection& conn) {
    return approvedByAnother(conn, labno);
}

void WriteResultField(const TESTCAPS& f, QStringList& filesToDelete, db::Connection& conn,
                      ResultFieldStatements* prepared) {
    ResultFieldStatements once;
    ResultFieldStatements& st = prepared ? *prepared : once;
    auto run = [&conn](std::optional<db::Statement>& s, const char* sql, const db::Params& p) {
        if (!s) s.emplace(conn.prepare(QString::fromLatin1(sql)));
        s->execute(p);
    };
    const QString performed = PerformedFlagOf(f);
    if (f.isCulture()) {
        run(st.cultureDelete, "delete from LabTestCult where labno = ? and tcode = ?",
            {f.labno, f.FLDNAME});
        if (f.cultureResult && f.cultmedcoll)
            for (const CultureRow& r : CultureRows(*f.cultureResult, *f.cultmedcoll))
                run(st.cultureInsert,
                    "insert into LabTestCult (labno, tcode, cultsno, cultfld, cultval, medcode) "
                    "values (?, ?, ?, ?, ?, ?)",
                    {f.labno, f.FLDNAME, r.cultsno, r.cultfld, r.cultval,
                     r.medcode.isEmpty() ? base::Value::null() : base::Value(r.medcode)});
        run(st.performed, "update labtest set ISPERF = ? where labno = ? and tcode = ?",
            {performed, f.labno, f.FLDNAME});
    } else if (f.typ == QLatin1String("I")) {
        conn.execute(QStringLiteral("update labtest set TVAL = ?, COMMENTS = ?, imageaddress = ?, "
                                    "ISPERF = ? where labno = ? and tcode = ?"),
                     {f.tval, f.comments, f.Imagestring, performed, f.labno, f.FLDNAME});
    } else {
        run(st.result,
            "update labtest set TVAL = ?, COMMENTS = ?, ISPERF = ? where labno = ? and tcode = ?",
            {f.tval, f.comments, performed, f.labno, f.FLDNAME});
    }
    if (!f.wordfilename.trimmed().isEmpty()) {
        printing::StoreLabTestWordDocument(f.wordfilename, f.labno, f.FLDNAME, &conn);
        filesToDelete << f.wordfilename;
        for (const QString& t : f.file)
            if (!t.trimmed().isEmpty()) filesToDelete << t;
    }
}

namespace {

SaveOutcome saveLabResultsOnce(const QString& labno, const FieldCollection& fields,
                               const std::vector<int>& fieldNumbers,
                               const AdditionalInformation& info, db::Connection& conn) {
    QStringList filesToDelete;
    testlib::Transaction transaction(conn);
    // Read again inside the transaction, the booking's row locked, whatever the page
    // showed when it opened: another desk may have cancelled the booking or
    // approved its report since. Nothing is written then.
    db::Recordset booking =
        conn.queryForUpdate(QStringLiteral("LABM"), QStringLiteral("CancelLab, IsUpLoaded"),
                            QStringLiteral("labno = ?"), {labno});
    if (!booking.eof() && core::ToDbl(booking.value(0)) == 1) return SaveOutcome::Cancelled;
    if (approvedByAnother(conn, labno)) return SaveOutcome::ApprovedByAnother;
    const bool modified = booking.eof() || core::ToDbl(booking.value(1)) != 0;
    ResultFieldStatements prepared;
    for (int n : fieldNumbers) {
        if (n < 1 || n > int(fields.size())) continue;
        WriteResultField(*fields[size_t(n - 1)], filesToDelete, conn, &prepared);
    }
    // One remarks text for the lab number, whichever page saved it.
    conn.execute(QStringLiteral("update labtest set Remarks = ? where labno = ?"),
                 {info.remarks, labno});

    QString sql = QStringLiteral(
        "update LABM set Imageno = ?, Performby = ?, consname = ?, Repotimecap = ?, "
        "RepoTimeval = ?, sampledate = ?, manualrefno = ?, isuploaded = 0, sampletype = ?, "
        "Bloodsource = ?, investigation = ?");
    if (modified) sql += QStringLiteral(", IsModified = 1");
    sql += QStringLiteral(" where labno = ?");
    conn.execute(sql, {info.imageno, info.Performby, info.Consname, info.RepoTimeCap,
                       info.RepoTimeVal, info.sampledate, info.manualrefno, info.sampletype,
                       info.Bloodsource, info.Investigation, labno});
    transaction.commit();

    for (const QString& path : filesToDelete) QFile::remove(path);
    return SaveOutcome::Saved;
}

}  // namespace

QString CancelledLabText(const QString& labno) {
    return QStringLiteral("This (") + labno.trimmed() +
           QStringLiteral(") Lab no has been canceled, so it can't be Edit ");
}

SaveOutcome SaveLabResults(const QString& labno, const FieldCollection& fields,
                           const std::vector<int>& fieldNumbers, const AdditionalInformation& info,
                           db::Connection* connection) {
    db::Connection& conn = core::ConnOr(connection);
    // A save that met another workstation's at the same moment runs again whole.
    return core::SaveAgainOnConflict(conn, QStringLiteral("SaveLabResults"), [&] {
        return saveLabResultsOnce(labno, fields, fieldNumbers, info, conn);
    });
}

}  // namespace results
