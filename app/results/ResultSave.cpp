/*
 * Writes what a user changed on a result entry page to the database and reports the outcome.
 * SaveLabResults runs saveLabResultsOnce, which re-reads the booking, plans the changes against
 * the page as stored now, checks printed reports and approvals, writes, commits and then refreshes
 * the caller's picture of the page. WhatTheSaveWithdraws uses the same planning and approval rule
 * without writing, so that the user can be asked first. ShownLabNumber carries the state between
 * saves: it is the baseline for what the user changed and receives the parts left to another desk.
 */
#include "ResultSave.h"

#include "ResultPageTexts.h"

#include <QFile>
#include <QSet>

#include "PrintedResults.h"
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

// Blank text and text that gives a zero date both come out as an empty string, so the culture row
// is still written, with an empty value.
QString storedDate(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    const base::DateTime d = core::ToDate(base::Value(text));
    return d.isZero() ? QString() : CultureDateText(d);
}

// Status must be exactly "Y", while the user names are compared trimmed and without regard to
// case. A lab number with no row here counts as not approved.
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
    // These texts can be RTF, so they are reduced to plain text first; markup around nothing would
    // otherwise count as a result.
    for (const QString* t : {&c.oiso, &c.colcount, &c.sterile, &c.comments, &c.spec, &c.gs, &c.cr})
        if (!core::RtfToText(*t).trimmed().isEmpty()) return true;
    for (const MedClass& m : antibiotics)
        if (!m.tval.trimmed().isEmpty()) return true;
    return false;
}

std::vector<CultureRow> CultureRows(const CultClass& c, const MedCollection& antibiotics) {
    // The nine fixed rows are always present, even when their values are empty, and each
    // antibiotic adds one: two antibiotics give eleven rows. The MED rows share number 7 and are
    // told apart by medcode. FieldPageTexts builds its comparison text from these same rows, so a
    // change here alters both what is stored and what counts as changed.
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

bool ResultKeepsItsRange(const TESTCAPS& f) {
    for (const char* kind : {"T", "C", "D", "M"})
        if (f.typ == QLatin1String(kind)) return true;
    return false;
}

QString PerformedFlagOf(const TESTCAPS& f) {
    const QString yes = QStringLiteral("Y"), no = QStringLiteral("N");
    // A sub heading has no result to derive the flag from, so the flag is passed through as it
    // stands.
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
    // A blank result overrides any flag. A result of "5.2" with a blank flag is saved as "Y", but
    // with the flag "N" it stays "N".
    if (f.tval.trimmed().isEmpty()) return no;
    return f.ISPERF.trimmed().isEmpty() ? yes : f.ISPERF;
}

bool ApprovedByAnotherUser(const QString& labno, db::Connection& conn) {
    return approvedByAnother(conn, labno);
}

void WriteResultField(const TESTCAPS& f, QStringList& filesToDelete, db::Connection& conn,
                      ResultFieldStatements* prepared) {
    // Without a caller's set the statements live for this one call. A caller's set must stay with
    // one connection, because a statement already prepared is reused whatever connection is passed
    // later.
    ResultFieldStatements once;
    ResultFieldStatements& st = prepared ? *prepared : once;
    auto run = [&conn](std::optional<db::Statement>& s, const char* sql, const db::Params& p) {
        if (!s) s.emplace(conn.prepare(QString::fromLatin1(sql)));
        s->execute(p);
    };
    const QString performed = PerformedFlagOf(f);
    if (f.isCulture()) {
        // The old rows are removed before the new ones go in, so antibiotics taken off the culture
        // do not linger. A culture without its result objects ends with no rows and the flag "N".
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
    } else if (ResultKeepsItsRange(f)) {
        // The range and units the value was read against go with it, so that the
        // report prints and flags it as it was read; an empty result keeps none.
        const bool empty = f.tval.trimmed().isEmpty();
        // Clearing a result also nulls the bounds and units stored with the earlier value, so they
        // cannot stay beside an empty TVAL.
        const auto kept = [empty](const QString& t) {
            return empty ? base::Value::null() : base::Value(t);
        };
        run(st.resultWithRange,
            "update labtest set TVAL = ?, COMMENTS = ?, ISPERF = ?, ResLBound = ?, ResUBound = ?, "
            "ResUnits = ? where labno = ? and tcode = ?",
            {f.tval, f.comments, performed, kept(f.LBND), kept(f.UBND), kept(f.unit), f.labno,
             f.FLDNAME});
    } else {
        run(st.result,
            "update labtest set TVAL = ?, COMMENTS = ?, ISPERF = ? where labno = ? and tcode = ?",
            {f.tval, f.comments, performed, f.labno, f.FLDNAME});
    }
    if (!f.wordfilename.trimmed().isEmpty()) {
        printing::StoreLabTestWordDocument(f.wordfilename, f.labno, f.FLDNAME, &conn);
        // The paths are only collected here. The files must outlive the commit, since a save that
        // is rolled back and run again has to read them once more.
        filesToDelete << f.wordfilename;
        for (const QString& t : f.file)
            if (!t.trimmed().isEmpty()) filesToDelete << t;
    }
}

namespace {

// What a save of result entry's page writes, decided against the page as stored
// now: only what its user changed, and of that not what another desk changed since
// the page showed it.
struct PagePlan {
    // These point at the objects held by the caller's collection, so the plan must not outlive it.
    std::vector<TESTCAPS*> fields;  // to write
    // Numbers counted from 1, as the caller passed them, not indexes into the collection.
    std::vector<int> leftFields;    // changed here and at another desk
    std::vector<const InfoColumn*> columns;
    bool remarks = false;
    QStringList leftParts;
    core::RecordTexts booking;  // the booking's parts and remarks it writes
    // Parts left to another desk do not count: a plan holding nothing else is empty and nothing is
    // written for it.
    bool empty() const { return fields.empty() && columns.empty() && !remarks; }
};

// The field left where another desk changed what its save would store other
// than that desk did; fields their user did not change are not written at all.
bool fieldToWrite(const TESTCAPS& f, const core::ResultPage& stored, bool& left) {
    // Three states meet here: what the page showed, what the save would write and what is stored
    // now. Shown "5", typed "6" and stored now "7" leaves the field alone; shown "5", typed "6"
    // and still stored "5" writes it. The result is false both for an unchanged field and for a
    // left one, and only `left` tells them apart.
    const core::RecordTexts saved = FieldPageTexts(f);
    left = false;
    if (core::ShownRecord::changedIn(f.shownTexts, saved).isEmpty()) return false;
    core::ShownRecord shown;
    shown.show(f.shownStored);
    left = !shown.overwrittenIn(stored.partsOf(f.FLDNAME), saved).isEmpty();
    return !left;
}

PagePlan planPage(const FieldCollection& fields, const std::vector<int>& numbers,
                  const AdditionalInformation& info, const ShownLabNumber& shown,
                  const core::ResultPage& stored) {
    PagePlan plan;
    for (int n : numbers) {
        // Numbers outside 1 to the size are skipped; number 1 is the element at index 0.
        if (n < 1 || n > int(fields.size())) continue;
        TESTCAPS* f = fields[size_t(n - 1)].get();
        bool left = false;
        if (fieldToWrite(*f, stored, left)) plan.fields.push_back(f);
        if (left) plan.leftFields.push_back(n);
    }
    core::ShownRecord page;
    page.show(shown.page.texts);
    for (const InfoColumn& c : InfoColumns()) {
        if (info.*c.member == shown.info.*c.member) continue;
        const QString name = core::PagePartName(
            *core::FindPagePart(core::PagePlace::Booking, QLatin1String(c.column)));
        // Each column is tested by itself, so a conflict in one does not hold back the others.
        core::RecordTexts one;
        one.set(name, info.*c.member);
        if (page.overwrittenIn(stored.texts, one).isEmpty()) {
            plan.columns.push_back(&c);
            plan.booking.set(name, info.*c.member);
        } else {
            plan.leftParts << PartCaption(name, {});
        }
    }
    if (info.remarks != shown.info.remarks) {
        // One text on every row of the lab number.
        core::RecordTexts rows;
        // The rows come from the codes stored now, not from the fields the caller holds, because
        // the update reaches every test row of the lab number. All rows are tested together: a
        // conflict on one of them leaves the remarks unwritten altogether.
        for (const QString& code : stored.codes())
            rows.set(
                core::PagePartName(
                    *core::FindPagePart(core::PagePlace::TestRow, QStringLiteral("Remarks")), code),
                info.remarks);
        if (page.overwrittenIn(stored.texts, rows).isEmpty()) {
            plan.remarks = true;
            for (const auto& [name, text] : rows.fields()) plan.booking.set(name, text);
        } else {
            plan.leftParts << QStringLiteral("Remarks");
        }
    }
    return plan;
}

// The page as the save left it is what the page shows of what it wrote.
void showSaved(const PagePlan& plan, const core::ResultPage& after, ShownLabNumber& shown,
               const AdditionalInformation& info) {
    // The caller's collection is passed as const, but the fields it points to are given a new
    // baseline here. Only what was written is refreshed; parts left to another desk keep their old
    // baseline in this step.
    for (TESTCAPS* f : plan.fields) {
        ShowField(*f, after);
        shown.page.setAll(f->shownStored);
    }
    for (const InfoColumn* c : plan.columns) shown.info.*c->member = info.*c->member;
    if (plan.remarks) shown.info.remarks = info.remarks;
    core::RecordTexts booking;
    // The text read back is taken rather than the text sent, so the next save compares with what
    // the database really holds.
    for (const auto& [name, text] : plan.booking.fields())
        if (const QString* now = after.texts.find(name)) booking.set(name, *now);
    shown.page.setAll(booking);
}

SaveOutcome saveLabResultsOnce(const QString& labno, const FieldCollection& fields,
                               const std::vector<int>& fieldNumbers,
                               const AdditionalInformation& info, ShownLabNumber& shown,
                               db::Connection& conn, const ApprovalAtStake* agreed,
                               bool printedChangeAgreed) {
    QStringList filesToDelete;
    // The door is declared before the transaction, so on leaving the function the transaction is
    // ended first and the door after it.
    core::BookingDoor door(conn, core::BookingDoor::Draws::Nothing);
    testlib::Transaction transaction(conn);
    // Read again under the door, whatever the page showed when it opened: another
    // desk may have deleted or cancelled the booking or approved its report since
    // (or be approving it now: the door waits for it). Nothing is written then.
    const core::BookingState booking =
        door.enter(labno, {{QStringLiteral("IsUpLoaded"), 'n'}}, core::BookingDoor::Results);
    if (!booking.exists()) return SaveOutcome::Deleted;
    if (booking.cancelled) return SaveOutcome::Cancelled;
    if (booking.approvedByAnother(core::app().currentUserName))
        return SaveOutcome::ApprovedByAnother;
    const bool modified = core::ToDbl(booking.values[0]) != 0;
    const PagePlan plan = planPage(fields, fieldNumbers, info, shown, booking.page);
    // A report that has left changes only with the right, and once the user agreed.
    if (PrintedResultsChanged({plan.fields.begin(), plan.fields.end()}, conn).any()) {
        if (!ChkEditRights(true, &conn)) return SaveOutcome::PrintedNotAllowed;
        if (!printedChangeAgreed) return SaveOutcome::PrintedNotAgreed;
    }
    // What they change decides what approval goes, read before anything is written.
    const ApprovalAtStake stake = ApprovalChangedResultsWithdraw(
        booking.page, {plan.fields.begin(), plan.fields.end()}, plan.booking, booking.approver(),
        booking.approvedHeads, conn);
    // An approval given since the user was asked is not withdrawn unasked.
    if (agreed && !core::AgreedTo(*agreed, stake)) return SaveOutcome::ApprovalNotAgreed;
    // Set only after the last refusal, so a refused save does not touch these lists. They are
    // filled before the early return below, so a caller has to look at them even when the outcome
    // is Saved and nothing was written.
    shown.leftFields = plan.leftFields;
    shown.leftParts = plan.leftParts;
    if (plan.empty()) return SaveOutcome::Saved;

    ResultFieldStatements prepared;
    // One set of statements serves the whole loop, so ten plain results prepare their update once.
    for (const TESTCAPS* f : plan.fields) WriteResultField(*f, filesToDelete, conn, &prepared);
    WithdrawApproval(labno, stake, conn);
    // One remarks text for the lab number, whichever page saved it.
    if (plan.remarks)
        conn.execute(QStringLiteral("update labtest set Remarks = ? where labno = ?"),
                     {info.remarks, labno});
    // This update runs even when no column changed, since any write has to reset isuploaded.
    // Column names come from the fixed list in InfoColumns, and the values are bound.
    QString sql = QStringLiteral("update LABM set isuploaded = 0");
    db::Params params;
    for (const InfoColumn* c : plan.columns) {
        sql += QStringLiteral(", ") + QLatin1String(c->column) + QStringLiteral(" = ?");
        params.push_back(info.*c->member);
    }
    if (modified) sql += QStringLiteral(", IsModified = 1");
    sql += QStringLiteral(" where labno = ?");
    // The lab number is bound last, to match its placeholder. With Performby and sampletype
    // changed on an uploaded booking, the text is "update LABM set isuploaded = 0, Performby = ?,
    // sampletype = ?, IsModified = 1 where labno = ?" with three parameters.
    params.push_back(labno);
    conn.execute(sql, params);
    // Read before the commit, inside the same transaction, so that the page shows this save's
    // result and not what another desk stores right after it.
    const core::ResultPage after = core::ReadResultPage(labno, conn);
    transaction.commit(ResultsSavedBy(QStringLiteral("the result entry"), {labno}));

    // Baselines move and files go only once the commit has returned. If it throws, the page still
    // counts its changes as unsaved and the documents are still on disk.
    showSaved(plan, after, shown, info);
    for (const QString& path : filesToDelete) QFile::remove(path);
    return stake.empty() ? SaveOutcome::Saved : SaveOutcome::SavedApprovalWithdrawn;
}

}  // namespace

core::SavedBy ResultsSavedBy(const QString& what, const QStringList& labnos) {
    // The numbers are captured by copy, so the function can be called after the caller's list is
    // gone. " 12 " alone gives "lab no. 12"; 12 and 13 give "lab nos. 12, 13".
    const auto key = [labnos] {
        QStringList shown;
        for (const QString& l : labnos) shown << l.trimmed();
        return (shown.size() == 1 ? QStringLiteral("lab no. ") : QStringLiteral("lab nos. ")) +
               shown.join(QStringLiteral(", "));
    };
    return {what, key};
}

QString LeftAtAnotherDeskText(const QString& labno, const QStringList& captions) {
    // Both values go into a single arg call, so a "%1" or "%2" inside a caption is not taken for a
    // placeholder.
    return QStringLiteral(
               "Another desk changed these results of lab no %1 since this page read "
               "them: %2. What was typed for them here was not stored; the page now "
               "shows them as stored. Everything else was saved.")
        .arg(labno.trimmed(), captions.join(QStringLiteral(", ")));
}

QString CancelledLabText(const QString& labno) {
    return QStringLiteral("This (") + labno.trimmed() +
           QStringLiteral(") Lab no has been canceled, so it can't be Edit ");
}

SaveOutcome SaveLabResults(const QString& labno, const FieldCollection& fields,
                           const std::vector<int>& fieldNumbers, const AdditionalInformation& info,
                           ShownLabNumber& shown, db::Connection* connection,
                           const ApprovalAtStake* agreed, bool printedChangeAgreed) {
    db::Connection& conn = core::ConnOr(connection);
    // A save that met another workstation's at the same moment runs again whole.
    return core::SaveAgainOnConflict(conn, QStringLiteral("SaveLabResults"), [&] {
        return saveLabResultsOnce(labno, fields, fieldNumbers, info, shown, conn, agreed,
                                  printedChangeAgreed);
    });
}

ApprovalAtStake WhatTheSaveWithdraws(const QString& labno, const FieldCollection& fields,
                                     const std::vector<int>& fieldNumbers,
                                     const AdditionalInformation& info, const ShownLabNumber& shown,
                                     db::Connection& conn) {
    // This reads without the door or a transaction, so the answer can be outdated by the time of
    // the save. The save works out its own and compares the two through `agreed`.
    const core::ResultPage stored = core::ReadResultPage(labno, conn);
    const PagePlan plan = planPage(fields, fieldNumbers, info, shown, stored);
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
    return ApprovalChangedResultsWithdraw(stored, {plan.fields.begin(), plan.fields.end()},
                                          plan.booking, approver, approvedHeads, conn);
}

// ---- approvals that changed results withdraw ----

ApprovalAtStake ApprovalChangedResultsWithdraw(const core::ResultPage& stored,
                                               const std::vector<const TESTCAPS*>& fields,
                                               const core::RecordTexts& booking,
                                               const QString& approver,
                                               const QSet<QString>& approvedHeads,
                                               db::Connection& conn) {
    // Nothing approved, nothing to compare: most saves end here.
    if (approver.isEmpty() && approvedHeads.isEmpty()) return {};
    core::PageChange change;
    // The booking's parts go first, because a change to the booking's lines makes the loop over
    // the fields unnecessary.
    core::AddWrittenChange(booking, stored, change);
    for (const TESTCAPS* f : fields) {
        // Every head goes with the booking's lines: nothing more to compare.
        if (change.bookingLines) break;
        const QString code = core::TrimUpper(f->FLDNAME);
        if (change.tests.contains(code)) {
            // The test may already be listed through its remarks, which name it by code; the field
            // then supplies the lcode if that is still empty.
            if (change.tests[code].isEmpty()) change.tests[code] = f->lcode;
            continue;
        }
        // A separate change is used per field to learn whether the field differs at all. A field
        // rewritten with the "5.2" already stored leaves it empty and puts no approval at stake.
        core::PageChange field;
        core::AddWrittenChange(FieldPageTexts(*f), stored, field);
        if (!field.empty()) change.tests.insert(code, f->lcode);
    }
    return core::WhatTheChangeWithdraws(change, approver, approvedHeads, conn);
}

}  // namespace results
