#include "ResultSave.h"

#include <QFile>
#include <QSet>

#include "app/core/AppState.h"
#include "app/core/BookingDoor.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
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

// Whether what the user agreed to withdraw holds all the stake does.
bool agreedTo(const ApprovalAtStake& agreed, const ApprovalAtStake& stake) {
    if (!stake.approver.isEmpty() &&
        stake.approver.compare(agreed.approver, Qt::CaseInsensitive) != 0)
        return false;
    for (const QString& head : stake.heads)
        if (!agreed.heads.contains(head)) return false;
    return true;
}

SaveOutcome saveLabResultsOnce(const QString& labno, const FieldCollection& fields,
                               const std::vector<int>& fieldNumbers,
                               const AdditionalInformation& info, db::Connection& conn,
                               const ApprovalAtStake* agreed) {
    QStringList filesToDelete;
    core::BookingDoor door(conn);
    testlib::Transaction transaction(conn);
    // Read again under the door, whatever the page showed when it opened: another
    // desk may have deleted or cancelled the booking or approved its report since
    // (or be approving it now: the door waits for it). Nothing is written then.
    const core::BookingState booking = door.enter(labno, {{QStringLiteral("IsUpLoaded"), 'n'}});
    if (!booking.exists()) return SaveOutcome::Deleted;
    if (booking.cancelled) return SaveOutcome::Cancelled;
    if (booking.approvedByAnother(core::app().currentUserName))
        return SaveOutcome::ApprovedByAnother;
    const bool modified = core::ToDbl(booking.values[0]) != 0;
    std::vector<const TESTCAPS*> written;
    for (int n : fieldNumbers)
        if (n >= 1 && n <= int(fields.size())) written.push_back(fields[size_t(n - 1)].get());
    // Read before the fields are written: what they change decides what approval goes.
    const ApprovalAtStake stake = ApprovalChangedResultsWithdraw(labno, written, booking.approver(),
                                                                 booking.approvedHeads, conn);
    // An approval given since the user was asked is not withdrawn unasked.
    if (agreed && !agreedTo(*agreed, stake)) return SaveOutcome::ApprovalNotAgreed;
    ResultFieldStatements prepared;
    for (const TESTCAPS* f : written) WriteResultField(*f, filesToDelete, conn, &prepared);
    WithdrawApproval(labno, stake, conn);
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
    transaction.commit(ResultsSavedBy(QStringLiteral("the result entry"), {labno}));

    for (const QString& path : filesToDelete) QFile::remove(path);
    return stake.empty() ? SaveOutcome::Saved : SaveOutcome::SavedApprovalWithdrawn;
}

}  // namespace

core::SavedBy ResultsSavedBy(const QString& what, const QStringList& labnos) {
    const auto key = [labnos] {
        QStringList shown;
        for (const QString& l : labnos) shown << l.trimmed();
        return (shown.size() == 1 ? QStringLiteral("lab no. ") : QStringLiteral("lab nos. ")) +
               shown.join(QStringLiteral(", "));
    };
    return {what, key};
}

QString CancelledLabText(const QString& labno) {
    return QStringLiteral("This (") + labno.trimmed() +
           QStringLiteral(") Lab no has been canceled, so it can't be Edit ");
}

SaveOutcome SaveLabResults(const QString& labno, const FieldCollection& fields,
                           const std::vector<int>& fieldNumbers, const AdditionalInformation& info,
                           db::Connection* connection, const ApprovalAtStake* agreed) {
    db::Connection& conn = core::ConnOr(connection);
    // A save that met another workstation's at the same moment runs again whole.
    return core::SaveAgainOnConflict(conn, QStringLiteral("SaveLabResults"), [&] {
        return saveLabResultsOnce(labno, fields, fieldNumbers, info, conn, agreed);
    });
}

// ---- approvals that changed results withdraw ----
namespace {

// A stored culture row as cultureRowsToWrite writes one: cultfld, cultsno, cultval
// and medcode from the read's column `from` on.
QString storedCultureRow(db::Recordset& rs, int from) {
    return core::ToStr(rs.value(from)).trimmed().toUpper() + QLatin1Char('|') +
           QString::number(core::ToDbl(rs.value(from + 1))) + QLatin1Char('|') +
           core::ToStr(rs.value(from + 2)) + QLatin1Char('|') +
           core::ToStr(rs.value(from + 3)).trimmed().toUpper();
}

QStringList storedCultureRows(const TESTCAPS& f, db::Connection& conn) {
    QStringList rows;
    for (db::Recordset rs = conn.query(QStringLiteral("select cultfld, cultsno, cultval, medcode "
                                                      "from LabTestCult where labno = ? and "
                                                      "tcode = ?"),
                                       {f.labno, f.FLDNAME});
         !rs.eof(); rs.moveNext())
        rows << storedCultureRow(rs, 0);
    rows.sort();
    return rows;
}

QStringList cultureRowsToWrite(const TESTCAPS& f) {
    QStringList rows;
    if (!f.cultureResult || !f.cultmedcoll) return rows;
    for (const CultureRow& r : CultureRows(*f.cultureResult, *f.cultmedcoll))
        rows << r.cultfld.toUpper() + QLatin1Char('|') + QString::number(r.cultsno) +
                    QLatin1Char('|') + r.cultval + QLatin1Char('|') + r.medcode.trimmed().toUpper();
    rows.sort();
    return rows;
}

// Whether a field's value, comments and image differ from a stored test row's
// TVAL, COMMENTS and imageaddress, from the read's column `from` on.
bool differsFromRow(const TESTCAPS& f, db::Recordset& rs, int from) {
    if (core::ToStr(rs.value(from)) != f.tval || core::ToStr(rs.value(from + 1)) != f.comments)
        return true;
    return f.typ == QLatin1String("I") && core::ToStr(rs.value(from + 2)) != f.Imagestring;
}

// ResultDiffersFromStored of every field of one lab number, from one read of their
// test rows and one of their culture rows where their codes tell the rows apart
// (core::CodePlaces); none where a field must be read on its own.
std::optional<std::vector<bool>> differencesTogether(const QString& labno,
                                                     const std::vector<const TESTCAPS*>& fields,
                                                     db::Connection& conn) {
    QStringList codes;
    bool cultures = false;
    for (const TESTCAPS* f : fields) {
        if (f->labno != labno) return std::nullopt;
        codes << f->FLDNAME;
        cultures = cultures || f->isCulture();
    }
    const auto places = core::CodePlaces::of(codes);
    if (codes.isEmpty() || !places) return std::nullopt;
    db::Params params{labno};
    for (const base::Value& v : places->values()) params.push_back(v);
    const QString in =
        QStringLiteral(" where labno = ? and tcode in (") + places->marks() + QLatin1Char(')');
    std::vector<bool> differs(fields.size(), false), read(fields.size(), false);
    for (db::Recordset rs = conn.query(
             QStringLiteral("select tcode, TVAL, COMMENTS, imageaddress from labtest") + in,
             params);
         !rs.eof(); rs.moveNext()) {
        const int at = places->placeOf(rs.value(0));
        if (at < 0) return std::nullopt;
        // The first row of a code, as a read of the code alone takes.
        if (read[size_t(at)]) continue;
        read[size_t(at)] = true;
        differs[size_t(at)] = differsFromRow(*fields[size_t(at)], rs, 1);
    }
    std::vector<QStringList> stored(fields.size());
    if (cultures)
        for (db::Recordset rs =
                 conn.query(QStringLiteral("select tcode, cultfld, cultsno, cultval, medcode from "
                                           "LabTestCult") +
                                in,
                            params);
             !rs.eof(); rs.moveNext()) {
            const int at = places->placeOf(rs.value(0));
            if (at < 0) return std::nullopt;
            stored[size_t(at)] << storedCultureRow(rs, 1);
        }
    for (size_t i = 0; i < fields.size(); ++i) {
        const TESTCAPS& f = *fields[i];
        if (!f.wordfilename.trimmed().isEmpty()) {
            differs[i] = true;
        } else if (f.isCulture()) {
            stored[i].sort();
            differs[i] = stored[i] != cultureRowsToWrite(f);
        }
    }
    return differs;
}

}  // namespace

bool ResultDiffersFromStored(const TESTCAPS& f, db::Connection& conn) {
    if (!f.wordfilename.trimmed().isEmpty()) return true;
    if (f.isCulture()) return storedCultureRows(f, conn) != cultureRowsToWrite(f);
    db::Recordset rs = conn.query(
        QStringLiteral("select TVAL, COMMENTS, imageaddress from labtest where labno = ? and "
                       "tcode = ?"),
        {f.labno, f.FLDNAME});
    return !rs.eof() && differsFromRow(f, rs, 0);
}

ApprovalAtStake ApprovalChangedResultsWithdraw(const QString& labno,
                                               const std::vector<const TESTCAPS*>& fields,
                                               db::Connection& conn) {
    QString approver;
    for (db::Recordset rs = conn.query(QStringLiteral("select ApprovalUser, Status from "
                                                      "Lab_Approval_Selection_Details where "
                                                      "labno = ?"),
                                       {labno});
         !rs.eof(); rs.moveNext())
        if (core::ToStr(rs.value(1)) == QLatin1String("Y") && approver.isEmpty())
            approver = core::ToStr(rs.value(0)).trimmed();
    QSet<QString> approvedHeads;
    for (db::Recordset rs = conn.query(QStringLiteral("select TestLibcode from "
                                                      "Lab_Approval_Request where labno = ? and "
                                                      "Status = 'Y' and AppReqd = 1"),
                                       {labno});
         !rs.eof(); rs.moveNext())
        approvedHeads.insert(core::ToStr(rs.value(0)).trimmed().toUpper());
    return ApprovalChangedResultsWithdraw(labno, fields, approver, approvedHeads, conn);
}

ApprovalAtStake ApprovalChangedResultsWithdraw(const QString& labno,
                                               const std::vector<const TESTCAPS*>& fields,
                                               const QString& approver,
                                               const QSet<QString>& approvedHeads,
                                               db::Connection& conn) {
    ApprovalAtStake stake;
    // Nothing approved, nothing to compare: most saves end here.
    if (approver.isEmpty() && approvedHeads.isEmpty()) return stake;

    // What the fields would change, read for all of them at once where it can be.
    const std::optional<std::vector<bool>> differs = differencesTogether(labno, fields, conn);
    QSet<QString> heads;
    bool changed = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        const TESTCAPS* f = fields[i];
        const QString head = f->lcode.trimmed().toUpper();
        const bool headAtStake = approvedHeads.contains(head) && !heads.contains(head);
        if (!headAtStake && (changed || approver.isEmpty())) continue;
        if (!(differs ? (*differs)[i] : ResultDiffersFromStored(*f, conn))) continue;
        changed = true;
        if (headAtStake) heads.insert(head);
    }
    if (changed) stake.approver = approver;
    for (const QString& head : approvedHeads)
        if (heads.contains(head)) stake.heads << head;
    stake.heads.sort();
    for (const QString& head : stake.heads) {
        db::Recordset rs =
            conn.query(QStringLiteral("select name from testlibhead where code = ?"), {head});
        const QString name = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
        stake.headNames << (name.isEmpty() ? head : name);
    }
    return stake;
}

void WithdrawCompleteReportApproval(const QString& labno, db::Connection& conn) {
    core::WriteRow(QStringLiteral("Lab_Approval_Selection_Details"),
                   {{QStringLiteral("Status"), QStringLiteral("N")},
                    {QStringLiteral("Approval_date"), base::DateTime::zero()}},
                   QStringLiteral("labno = ?"), {labno}, &conn);
    const QString where = QStringLiteral("labno = ?");
    core::WriteRow(QStringLiteral("LABM"),
                   {{QStringLiteral("ApprovedBy"), QString()},
                    {QStringLiteral("ApprovalDate"), base::DateTime::zero()},
                    {QStringLiteral("isUploaded"), 0}},
                   where, {labno}, &conn);
    core::WriteRow(QStringLiteral("LABTEST"),
                   {{QStringLiteral("ApprovedBy"), QString()},
                    {QStringLiteral("ApprovalDate"), base::DateTime::zero()}},
                   where, {labno}, &conn);
}

void WithdrawApproval(const QString& labno, const ApprovalAtStake& stake, db::Connection& conn) {
    if (!stake.approver.isEmpty()) WithdrawCompleteReportApproval(labno, conn);
    for (const QString& head : stake.heads)
        conn.execute(QStringLiteral("update Lab_Approval_Request set Status = 'N', Approval_date "
                                    "= null where labno = ? and TestLibcode = ? and AppReqd = 1"),
                     {labno, head});
}

QString WithdrawalQuestion(const ApprovalAtStake& stake) {
    QStringList what;
    if (!stake.approver.isEmpty())
        what << QStringLiteral("This report was approved by %1.").arg(stake.approver);
    if (!stake.heads.isEmpty())
        what << QStringLiteral("The results of %1 were approved.")
                    .arg(stake.headNames.join(QStringLiteral(", ")));
    return what.join(QLatin1Char(' ')) +
           QStringLiteral(
               "\nSaving the changed results withdraws that approval, and the report must be "
               "approved again. Save the changes?");
}

}  // namespace results
