/*
 * Settles what a lab report needs before its rows are built: its print settings, its approval and
 * its PDF path. The results are left in LabReportState for later steps to read. LoadReportSettings
 * has to run before ReadPatientFileName, because the PDF path is built in the folder it sets.
 * DecideApproval depends on the lab number alone, which lets ReportApprovalOf run it on a scratch
 * state to answer for a report that is not open.
 */
#include "ReportOpening.h"

#include <unistd.h>

#include <algorithm>

#include <QDir>
#include <QFile>

#include "ReportHeaderFooter.h"
#include "ReportSettingValues.h"
#include "app/booking/ApprovalRequests.h"
#include "app/core/ApprovalScheme.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/WholeCharacters.h"

namespace labreport {

namespace {

// Adds an approver once, matched by the trimmed, upper-cased user name, so " asha" and "ASHA" are
// one entry. The first description found stays, and the user name stands in for a blank one. New
// entries go to the end, so the list keeps the order in which approvals were met.
void AddApprover(LabReportState& state, const QString& user, const QString& description) {
    const QString key = core::TrimUpper(user);
    if (key.isEmpty()) return;
    for (const Approver& a : state.approvers)
        if (a.key == key) return;
    const QString shown = core::TrimUpper(description);
    state.approvers.push_back({key, shown.isEmpty() ? key : shown});
}

// A file name part without anything a path or a file system would read as more
// than a name.
QString SafeNamePart(const QString& text) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    // Characters are dropped before the points are collapsed, because a dropped one can bring two
    // points together: ".:." becomes ".." and then ".". The collapse repeats until no pair is
    // left, so a longer run also ends as one point.
    QString out;
    for (const QChar c : text) {
        // Format characters are invisible ones such as zero-width joiners and direction marks,
        // which could make two different names look alike.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) continue;
        if (refused.contains(c)) continue;
        out += c;
    }
    while (out.contains(QLatin1String(".."))) out.replace(QLatin1String(".."), QLatin1String("."));
    return out;
}

}  // namespace

void LoadReportSettings(LabReportState& s) {
    // The setting is stored the other way round: shwsdc on means a separate sensitivity table, so
    // the flag is its negation.
    s.sensitivitySameColumn = !SettingSwitch(QStringLiteral("shwsdc"), SwitchTest::ReadsTrue);
    s.pdfFolder = ReportValue(QStringLiteral("pdflocapat"));
    // A blank folder would make the PDF path relative to the working directory, so the program
    // folder takes its place.
    if (s.pdfFolder.trimmed().isEmpty()) s.pdfFolder = base::ProgramFolder::path();

    // These four helpers fix how a code is read: as text, as a switch that reads true, as a whole
    // number or as inches. A setting read through another helper would change its meaning without
    // an error.
    auto text = [](const char* code) { return ReportValue(QString::fromLatin1(code)); };
    auto on = [](const char* code) {
        return ReportSwitch(QString::fromLatin1(code), SwitchTest::ReadsTrue);
    };
    auto whole = [](const char* code) { return ReportWhole(QString::fromLatin1(code)); };
    auto inches = [](const char* code) { return ReportInches(QString::fromLatin1(code)); };

    s.abnormalStar = on("lbabast");
    s.subHeadFont = text("lbFNTSh");
    s.subHeadSize = int(whole("lbszeSh"));
    s.subHeadUnderline = on("lbrqulsh");
    s.subHeadColour = qint64(whole("lbclsh"));
    s.headOnNewPage = text("lbrqhdsppg").trimmed().toUpper();
    s.removeRangeBrackets = on("rembrnorm");
    s.resultFont = text("lbFNTps");
    s.resultSize = int(whole("lbszeps"));
    s.printSampleBy = on("IsprSampby");
    s.sampleByCaption = text("SamplCap").trimmed();
    s.normalColour = qint64(whole("lbnoclr"));
    s.normalUnderline = text("lbnoul");
    s.normalBold = text("lbnobold");
    s.abnormalColour = qint64(whole("lbabclr"));
    s.abnormalUnderline = text("lbabul");
    s.abnormalBold = text("lbabbold");
    s.xrayOnNewPage = text("lbrqXrPg");
    s.logoInHeader = on("lbrqlogo");
    s.digitalSignatures = on("lbrqdifgsi");
    s.testNameWidth = inches("lbtnamewd");
    s.unitsWidth = inches("lbtUNITwd");
    s.rangeWidth = inches("lbNORwd");
    // The order is the index order of captionColumns: lbfstlft goes to 0, lbfstwd to 1, lbscdlft
    // to 2 and so on up to lbfthwd at 7. Moving a code here moves the value to another caption
    // column.
    const char* columns[] = {"lbfstlft", "lbfstwd", "lbscdlft", "lbscdwd",
                             "lbthdlft", "lbthdwd", "lbfthlft", "lbfthwd"};
    for (size_t i = 0; i < 8; ++i) s.captionColumns[i] = int(whole(columns[i]));
}

// Works out the approval from the scheme and the stored approvals, then derives from it whether
// the report may go out and whether it is marked. It needs state.request.labno and overwrites the
// earlier decision, so it can run again on the same state.
void DecideApproval(LabReportState& state, db::Connection& conn) {
    state.approvers.clear();
    state.reportApproved = false;
    // As stored now: a scheme the manager changed at another workstation holds here
    // at once.
    const core::ApprovalScheme scheme = core::ReadApprovalScheme(&conn);
    state.approvalScheme = scheme;
    // Without a required approval the report counts as approved, and the list of approvers stays
    // empty.
    if (!scheme.required) {
        state.reportApproved = true;
    } else {
        const QString labno = state.request.labno;
        if (scheme.completeReport) {
            // Every selected approver counts, however many there are; with none
            // selected no approval can be found.
            QStringList selected;
            db::Recordset users =
                conn.query(QStringLiteral("select Approvaluser from Lab_Approval_SelectedUsers"));
            for (; !users.eof(); users.moveNext())
                selected << core::ToStr(users.value(0)).toLower();
            // Starts as approved and is withdrawn below. One stored approval by a selected user is
            // enough; the other selected users need not have approved.
            state.reportApproved = true;
            db::Recordset rs = conn.query(
                QStringLiteral("select d.ApprovalUser, u.Description "
                               "from Lab_Approval_Selection_Details d left outer join UserRole u "
                               "on u.username = d.ApprovalUser "
                               "where d.labno = ? and d.Status = 'Y'"),
                {base::Value(labno)});
            bool any = false;
            for (; !rs.eof(); rs.moveNext()) {
                const QString user = core::ToStr(rs.value(0));
                // An approval by someone who is no longer selected does not count. Both sides are
                // lower-cased, so the case of the user name does not matter.
                if (!selected.contains(user.toLower())) continue;
                any = true;
                // A matching row without a user name withdraws the approval for good within this
                // loop, whatever the other rows hold, since nothing in the loop sets it back to
                // true.
                if (user.trimmed().isEmpty()) {
                    state.reportApproved = false;
                    continue;
                }
                AddApprover(state, user, core::ToStr(rs.value(1)));
            }
            if (!any) state.reportApproved = false;
        }
        // When both kinds of approval are switched on, the verdict of the heads replaces the one
        // above, while the approvers of both end up in one list without duplicates.
        if (scheme.headWise) {
            // The heads' approvers as they are now: a request written "not
            // required" before a head had approvers approves nothing.
            std::vector<booking::HeadRequest> requests = booking::RequestsInForce(labno, conn);
            state.reportApproved = booking::RequestsApprove(requests);
            // The approvers in the order their rows were found.
            std::stable_sort(requests.begin(), requests.end(),
                             [](const booking::HeadRequest& a, const booking::HeadRequest& b) {
                                 return a.readOrder < b.readOrder;
                             });
            for (const booking::HeadRequest& r : requests)
                if (r.status == QLatin1String("Y") && r.required && r.stored)
                    AddApprover(state, r.user, r.userDescription);
        }
    }
    // An unapproved report with printUnapproved on gives true and true: it goes out marked.
    // Without that setting both are false, and an approved report gives true and false.
    state.outputAllowed = state.reportApproved || scheme.printUnapproved;
    state.unapprovedMark = !state.reportApproved && scheme.printUnapproved;
}

// Only the lab number is filled in, because DecideApproval reads nothing else from the state it is
// given.
ReportApproval ReportApprovalOf(const QString& labno, db::Connection& conn) {
    LabReportState state;
    state.request.labno = labno;
    DecideApproval(state, conn);
    return {state.outputAllowed, state.unapprovedMark};
}

QString NotApprovedMessage() {
    return QStringLiteral(
        "This report is not approved yet, so it can't be printed, exported or mailed.");
}

// The outer join still returns a row when the booking's patient is missing from the patient table.
// Without a booking row the name already in the state is kept, and the PDF path is built from it.
void ReadPatientFileName(LabReportState& state, db::Connection& conn) {
    db::Recordset rs = conn.query(QStringLiteral("select patient.name from labm left outer join "
                                                 "patient on labm.pcode = patient.code "
                                                 "where labm.labno = ?"),
                                  {base::Value(state.request.labno)});
    if (!rs.eof()) {
        state.patientFileName = core::ToStr(rs.value(0));
        // A name made only of blanks is left alone: turned into underscores it would pass the
        // blank test in PdfFilePath and add an empty-looking part to the file name.
        if (!state.patientFileName.trimmed().isEmpty())
            state.patientFileName.replace(QLatin1Char(' '), QLatin1Char('_'));
    }
    state.pdfFileName = PdfFilePath(state.pdfFolder, state.request.labno, state.patientFileName);
}

// Lab number "ab 12/3" and patient "John Doe" give LabReport_AB123_John_Doe.pdf. Blanks are
// replaced here as well, so a caller may pass the name as stored.
QString PdfFilePath(const QString& folder, const QString& labno, const QString& patientFileName) {
    const QString head = QStringLiteral("LabReport_") + SafeNamePart(core::CompactUpperText(labno));
    const QString tail = QStringLiteral(".pdf");
    QString patient = SafeNamePart(QString(patientFileName).replace(QLatin1Char(' '), '_'));
    if (!patient.trimmed().isEmpty()) {
        // The patient's name is cut to what the folder's file system takes in a
        // name (bytes, not letters: a long name in a non-Latin script would make a
        // file that cannot be created, and no PDF at all).
        const long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
        // The lab number and the extension are kept whole and the patient's name gets the rest.
        // With a limit of 255 and the head LabReport_AB123 (15 bytes), 255 - 15 - 4 leaves 236
        // bytes, including the underscore put before the name.
        const qsizetype room =
            (most > 0 ? most : 255) - head.toUtf8().size() - tail.toUtf8().size();
        patient = base::leftWithinUtf8(QStringLiteral("_") + patient, room);
    } else {
        patient.clear();
    }
    return QDir(folder).filePath(head + patient + tail);
}

}  // namespace labreport
