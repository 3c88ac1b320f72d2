/*
 * Makes one account at the online report service and then uploads a range of bookings to it. The
 * constructor settles the service address and looks for a recorded directory, and that decides
 * whether creating or uploading is open to the user. Both operations go through call, which builds
 * the SOAP request and shows a fault itself, so its callers simply stop when they get nothing
 * back. Other errors arrive as base::Error and mostly end in fail. createAccount has to succeed,
 * or a directory be on record, before the upload button works.
 */
#include "app/online/frmCreateOnLineAC.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/LabKey.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "app/masters/LookupOrPick.h"
#include "app/online/PortalClient.h"
#include "app/online/ScreenParts.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "zvDate.h"

namespace online {

namespace {

// The most characters a directory name may have. createAccount refuses a longer name, so one of 20
// passes and one of 21 does not.
constexpr int kDirectoryLength = 20;

}  // namespace

frmCreateOnLineAC::frmCreateOnLineAC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCreateOnLineAC"));
    setWindowTitle(QStringLiteral("Create Online Account"));
    fraAccount = new QGroupBox(QStringLiteral("Create Uer Account"), this);
    fraAccount->setObjectName(QStringLiteral("fraAccount"));
    lblConsultant = NamedLabel(fraAccount, "lblConsultant", QStringLiteral("Consultant Name"));
    txtconscode = NamedBox(fraAccount, "txtconscode");
    lblDirectory = NamedLabel(fraAccount, "lblDirectory", QStringLiteral("Directory Name"));
    txtdirname = NamedBox(fraAccount, "txtdirname");
    cmdCreateAc = NamedButton(fraAccount, "cmdCreateAc", QStringLiteral("Create Account"));
    auto* account = new QGridLayout(fraAccount);
    account->addWidget(lblConsultant, 0, 0);
    account->addWidget(txtconscode, 0, 1);
    account->addWidget(lblDirectory, 1, 0);
    account->addWidget(txtdirname, 1, 1);
    account->addWidget(cmdCreateAc, 2, 1, Qt::AlignRight);

    fraUpload = new QGroupBox(QStringLiteral("Upload Data"), this);
    fraUpload->setObjectName(QStringLiteral("fraUpload"));
    lblFrom = NamedLabel(fraUpload, "lblFrom", QStringLiteral("From Date :"));
    txtfromDate = new zvDate(fraUpload);
    txtfromDate->setObjectName(QStringLiteral("txtfromDate"));
    lblTo = NamedLabel(fraUpload, "lblTo", QStringLiteral("To Date :"));
    txttoDate = new zvDate(fraUpload);
    txttoDate->setObjectName(QStringLiteral("txttoDate"));
    cmdUploadData = NamedButton(fraUpload, "cmdUploadData", QStringLiteral("Upload Data "));
    // Stays off until a directory is known, either found on record further down or made by
    // createAccount.
    cmdUploadData->setEnabled(false);
    auto* upload = new QGridLayout(fraUpload);
    upload->addWidget(lblFrom, 0, 0);
    upload->addWidget(txtfromDate, 0, 1);
    upload->addWidget(lblTo, 1, 0);
    upload->addWidget(txttoDate, 1, 1);
    upload->addWidget(cmdUploadData, 2, 1, Qt::AlignRight);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(fraAccount);
    lay->addWidget(fraUpload);
    lay->addStretch();
    setMinimumSize(420, 320);

    auto* keys = ui::FocusKeyLayer::install(this);
    // Answers true whatever the check gave, so the focus can always leave this box. The directory
    // box differs: its validator can hold the focus.
    keys->setValidator(txtconscode, [this](bool) {
        checkConsultant();
        return true;
    });
    keys->setValidator(txtdirname, [this](bool) { return checkDirectory(); });
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
    connect(cmdCreateAc, &QPushButton::clicked, this, [this] { createAccount(); });
    connect(cmdUploadData, &QPushButton::clicked, this, [this] { uploadData(); });

    try {
        db::Recordset web;
        // The address in WebReportSettings comes first. The general setting is used when that
        // table has no row or its webref is blank.
        core::OpenRecordset(web, QStringLiteral("select * from WebReportSettings"));
        serviceUrl_ =
            web.eof() ? QString() : core::ToStr(web.value(QStringLiteral("webref"))).trimmed();
        if (serviceUrl_.isEmpty()) serviceUrl_ = OnlineSetting(kReportServiceUrlSetting);
        db::Recordset accounts;
        core::OpenRecordset(accounts, QStringLiteral("select * from QV_OnlineUserAccount"));
        // Only the first row is looked at. A directory on record fixes the name: the box and the
        // create button are locked and uploading is opened. With no row at all the buttons stay as
        // they were built.
        if (!accounts.eof()) {
            const QString dir = core::ToStr(accounts.value(QStringLiteral("dirname"))).trimmed();
            if (!dir.isEmpty()) {
                txtdirname->setText(dir);
                cmdCreateAc->setEnabled(false);
                txtdirname->setEnabled(false);
                cmdUploadData->setEnabled(true);
            } else {
                txtdirname->clear();
                cmdCreateAc->setEnabled(true);
            }
        }
    } catch (const base::Error& e) {
        // The window still opens after a failed read. The upload button is then still off, since
        // enabling it is the last step of the path above.
        core::LogError(QStringLiteral("Online accounts: ") + e.description(), false, 1, &e);
        ui::msgBox(e.description());
    }
}

QString frmCreateOnLineAC::getHTMLDataforString(const QString& text) const {
    return core::HtmlDataText(text);
}

// The common ending for a failed operation: what names the operation in the log only, while the
// user sees the error's own description, first in a message and then in the details window.
void frmCreateOnLineAC::fail(const QString& what, const base::Error& e) {
    core::LogError(what + e.description(), false, 1, &e);
    ui::msgBox(e.description());
    core::ShowErrorDetails(e.description(), QString(), this);
}

std::optional<QString> frmCreateOnLineAC::call(const QString& operation,
                                               const std::vector<SoapChild>& children) {
    // The namespace and the operation are joined with nothing between them, so any separator has
    // to be part of the setting. The same namespace goes into the envelope, which keeps the action
    // and the body in agreement.
    const QString ns = RequiredOnlineSetting(kReportNamespaceSetting);
    const QString reply =
        postSoapRequest(serviceUrl_, ns + operation, SoapEnvelope(ns, operation, children),
                        QLatin1String(kReportServiceUrlSetting));
    // A fault is a reply that was received but reports a failure. It is shown here, so a caller
    // that gets nothing must not show a second message.
    if (const auto fault = FaultText(reply)) {
        ui::msgBox(*fault);
        return std::nullopt;
    }
    return reply;
}

void frmCreateOnLineAC::checkConsultant() {
    // Passing through an empty box must not bring up the pick list.
    if (txtconscode->text().trimmed().isEmpty()) return;
    masters::PickRequest r;
    r.code = txtconscode->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("consmast");
    r.listQuery = QStringLiteral("select code,name from consmast");
    r.orderColumn = QStringLiteral("name");
    r.orderableColumns = QStringLiteral("code");
    r.callingForm = this;
    r.callingControl = txtconscode;
    // The typed text is replaced by whatever the lookup returns, so createAccount later stores the
    // result of the lookup and not the raw entry.
    txtconscode->setText(masters::LookupOrPick(r));
}

bool frmCreateOnLineAC::directoryRecorded(const QString& name) {
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select dirname from QV_OnlineUserAccount"));
    // Both sides are trimmed and put in upper case, so " Lab1 " matches a recorded LAB1. Comparing
    // here rather than in the query keeps the outcome the same whatever the database's own rules
    // on case are.
    const QString wanted = name.trimmed().toUpper();
    for (; !rs.eof(); rs.moveNext())
        if (core::ToStr(rs.value(0)).trimmed().toUpper() == wanted) return true;
    return false;
}

bool frmCreateOnLineAC::checkDirectory() {
    try {
        if (!directoryRecorded(txtdirname->text())) return true;
    } catch (const base::Error& e) {
        fail(QStringLiteral("Online accounts: "), e);
        // When the table cannot be read the focus is let go; holding it would shut the user in
        // this box for as long as the database fails. Nothing is lost by it, because createAccount
        // asks again before it calls the service.
        return true;
    }
    ui::msgBox(QStringLiteral("Directory with the same name is already Exists"));
    core::TrySetFocus(txtdirname);
    return false;
}

void frmCreateOnLineAC::createAccount() {
    try {
        // Asked again although the box has its own check: that check lets the name pass after a
        // failed read, and another workstation may have recorded the same name since.
        if (directoryRecorded(txtdirname->text())) {
            ui::msgBox(QStringLiteral("Directory with the same name is already Exists"));
            core::TrySetFocus(txtdirname);
            cmdUploadData->setEnabled(false);
            return;
        }
        // Taken once, so that the length test, the service call and the stored row all use the
        // same text.
        const QString dir = txtdirname->text();
        // Stored cut, the account would be made under one name and uploaded to another.
        if (dir.size() > kDirectoryLength) {
            ui::msgBox(QStringLiteral("The directory name can have at most %1 characters.")
                           .arg(kDirectoryLength),
                       ui::OkOnly + ui::Exclamation);
            core::TrySetFocus(txtdirname);
            return;
        }
        // The service is called before the row is written, so no directory is recorded that the
        // service refused. A later start of this screen relies on that, since it opens uploading
        // for any directory on record.
        const std::optional<QString> reply =
            call(QStringLiteral("CreateNewAccount"), {{QStringLiteral("DirName"), dir}});
        if (!reply) return;  // the fault was shown; no account was made
        // A reply that is neither a fault nor an answer proves no account. Throwing here skips the
        // saving below and ends in the same catch as the other errors.
        if (reply->trimmed().isEmpty())
            throw base::Error(kServiceError,
                              QStringLiteral("The online report service gave no answer; the "
                                             "account was not recorded."));
        core::ColumnValues cols;
        core::AddColumnValue(cols, QStringLiteral("code"), txtconscode->text());
        core::AddColumnValue(cols, QStringLiteral("dirname"), dir);
        core::SaveRecord(QStringLiteral("QV_OnlineUserAccount"), QStringLiteral("I"), cols);
    } catch (const base::Error& e) {
        fail(QStringLiteral("Online account: "), e);
        return;
    }
    ui::msgBox(QStringLiteral("Account is Created Successfully"));
    // The same state the constructor sets for a recorded directory, so uploading can follow at
    // once without reopening the window.
    cmdCreateAc->setEnabled(false);
    cmdUploadData->setEnabled(true);
}

void frmCreateOnLineAC::uploadData() {
    try {
        // The document is built in full before anything is written or sent, so an error in the
        // building leaves neither a file nor an upload. Its request text comes wrapped as a CDATA
        // section; the call below takes off the 9 characters of <![CDATA[ and the 3 of ]]>, so
        // that <![CDATA[<a/>]]> is handed on as <a/>.
        const OnlineReportDocument doc =
            BuildOnlineReportDocument(txtfromDate->value(), txttoDate->value());
        // The bytes sent, less the consultants' passwords.
        QSaveFile f(base::ProgramFolder::file(QStringLiteral("LabDetails.xml")));
        // The local copy is written before the upload, and a failed write raises error 75. Nothing
        // is sent, then, unless its copy is already on disk.
        if (!f.open(QIODevice::WriteOnly) || f.write(doc.localCopy.toUtf8()) < 0 || !f.commit())
            throw base::Error(
                75, QStringLiteral("LabDetails.xml could not be written: ") + f.errorString());
        // The document travels as one CDATA section, as built.
        if (!call(QStringLiteral("UploadXMLData"),
                  {{QStringLiteral("directoryName"), txtdirname->text()},
                   {QStringLiteral("XMLData"), doc.request.mid(9).chopped(3), true}}))
            return;  // the fault was shown
    } catch (const base::Error& e) {
        // A doctor's password this workstation cannot open needs the manager, not
        // the error details.
        if (e.number() == core::kLabKeyUnavailable)
            ui::msgBox(e.description(), ui::Exclamation);
        else
            fail(QStringLiteral("Online upload: "), e);
        return;
    }
    ui::msgBox(QStringLiteral("Data Uploaded Successfully"));
}

}  // namespace online
