// The patient of a booking: the patient code, the e-mail search, the copy of a
// stored patient (from the laboratory's database or the hospital link), the
// previous-balance notice, and the provisional lab number shown once the code is
// accepted.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "BookingMasters.h"
#include "HeaderRules.h"
#include "LabNumbering.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/core/frmDetailError.h"
#include "app/masters/LookupOrPick.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmAcceptTest.h"
#include "platform/base/NumberText.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {

bool patientExists(const QString& code) {
    QString c = code;
    return !core::IsValueAbsent(QStringLiteral("S"), c, QStringLiteral("Code"),
                                QStringLiteral("Patient"));
}

}  // namespace

// The hospital link as start-up left it: an unopened connection when it never
// opened, so that a read on it fails as "not open".
db::Connection* frmAcceptTest::hospitalLink() {
    static db::Connection never;
    const auto& link = core::app().hospitalConnection;
    return link ? link.get() : &never;
}

// ---- the patient code ----

void frmAcceptTest::TxtPatientID_KeyDown(int keyCode) {
    if (keyCode != 114) return;  // F3: the patient list
    try {
        Pbal->hide();
        Timer1->stop();
        if (!issuedpatcode_.trimmed().isEmpty() && !prevpatcounter_.trimmed().isEmpty() &&
            !patientExists(issuedpatcode_))
            core::SetCounterValue(QStringLiteral("PAT"), prevpatcounter_, issuedpatcode_, false);
        masters::PickRequest r;
        r.code = TxtPatientID->text();
        r.keyColumn = QStringLiteral("CODE");
        r.table = QStringLiteral("PATIENT");
        r.listQuery = QStringLiteral("SELECT * FROM PATIENT");
        r.orderColumn = QStringLiteral("CODE");
        r.orderableColumns = QStringLiteral("CODE`NAME");
        r.direction = QStringLiteral("Desc");
        r.callingForm = this;
        TxtPatientID->setText(masters::LookupOrPick(r));
        TxtPatientID->setProperty("Tag", QStringLiteral("F5"));
        ShowPreviousBalance();
    } catch (const base::Error& e) {
        reportError(QStringLiteral("TxtPatientID_KeyDown"), e);
    }
}

void frmAcceptTest::TxtPatientID_LostFocus() {
    if (!TxtPatientID->property("Tag").toString().isEmpty()) TxtPatientID->setEnabled(false);
}

bool frmAcceptTest::TxtPatientID_Validate() {
    trace(QStringLiteral("TxtPatientID_Validate"), QStringLiteral("inside TxtPatientID_Validate"));
    const QString code = TxtPatientID->text();
    if (code.trimmed().isEmpty()) {
        if (settingOn(QStringLiteral("UseCounter"), QStringLiteral("N"))) return true;
        ui::msgBox(QStringLiteral("First Enter The Patient ID Or Press Esc To Exit"),
                   ui::Information);
        return false;
    }
    try {
        if (patientExists(code)) {
            Pbal->hide();
            Timer1->stop();
            patinform(code, nullptr);
            ShowPreviousBalance();
        }
        TxtPatientID->setEnabled(false);
        provisionalLabNo();
    } catch (const base::Error& e) {
        // A half-done acceptance is not carried on: the box stays open for the code.
        core::ShowErrorDetails(e.description(), QString(), this);
        trace(QStringLiteral("TxtPatientID_Validate"),
              QStringLiteral("outside TxtPatientID_Validate"));
    }
    return true;
}

void frmAcceptTest::txtemail_Validate() {
    if (txtemail->text().trimmed().isEmpty()) return;
    if (!settingOn(QStringLiteral("srchemail"), QStringLiteral("N"))) return;
    if (entrymode_.trimmed().toUpper() != QLatin1String("A")) return;
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select code from patient where loginid = ?"), {txtemail->text()});
        if (rs.eof()) return;
        if (ui::msgBox(QStringLiteral("This Email ID already Exist.Do You Want To Fill All The "
                                      "Information Of old Patient?"),
                       ui::YesNo) != ui::Yes)
            return;
        const QString code = core::ToStr(rs.value(0));
        // The code Add drew is not used now: back to the counter while it holds it.
        if (!issuedpatcode_.trimmed().isEmpty() && !prevpatcounter_.trimmed().isEmpty() &&
            !patientExists(issuedpatcode_))
            core::SetCounterValue(QStringLiteral("PAT"), prevpatcounter_, issuedpatcode_, false);
        // The whole patient, his address and phone too, so that the save never
        // writes the stored patient back from half a record.
        TxtPatientID->setText(code);
        Pbal->hide();
        Timer1->stop();
        patinform(code, nullptr);
        ShowPreviousBalance();
        TxtPatientID->setEnabled(false);
    } catch (const base::Error& e) {
        reportError(QStringLiteral("txtemail_Validate"), e);
    }
}

// ---- the previous balance ----

double PreviousBalance(const QString& patientCode, const QString& exceptLabNo,
                       db::Connection* conn) {
    // Every unpaid booking of the patient counts, a cancelled one not.
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select sum(bal) from labm where pcode = ? and bal > 0 and "
                       "(cancellab is null or cancellab <> 1) and labno <> ?"),
        {patientCode, exceptLabNo});
    return rs.eof() ? 0 : core::ToDbl(rs.value(0));
}

QString PreviousBalanceNotice(double balance) {
    return QStringLiteral("PATIENT HAS TO PAY A PREVIOUS BALACE AMOUNT OF RS ") +
           core::FormatAmount(base::Value(balance));
}

void frmAcceptTest::ShowPreviousBalance() {
    const double balance = PreviousBalance(TxtPatientID->text());
    if (balance > 0) {
        Pbal->setText(PreviousBalanceNotice(balance));
        Pbal->show();
        Timer1->start(1000);
    }
}

void frmAcceptTest::Timer1_Timer() {
    Pbal->setVisible(Pbal->isHidden());
}

// ---- the copy of a stored patient ----

void frmAcceptTest::clearPatientFields() {
    for (QLineEdit* e : {Text3, txtregion, txtemail, txtmobileno}) e->clear();
    if (precombo->count() > 0)
        precombo->setCurrentIndex(0);
    else
        precombo->setEditText(QString());
    txtNationality->setCurrentIndex(-1);
    txtNationality->setEditText(QString());
    SEXCOMBO->setCurrentIndex(0);
    for (zvTextBox* n : {txtage, txtmon, txtday}) n->setText(QStringLiteral("0"));
    zvdob->setValue(showDob_ ? core::ServerNow() : base::DateTime::fromParts(1900, 1, 1));
    dobKnown_ = true;
}

void frmAcceptTest::patinform(const QString& patcode, db::Connection* conn) {
    trace(QStringLiteral("patinform"), QStringLiteral("inside patinform"));
    QString link = setting(QStringLiteral("LBLINKLAB"), QStringLiteral("N"));
    db::Connection* from = link.toUpper() == QLatin1String("N") ? nullptr : conn;
    try {
        db::Recordset rs = core::ConnOr(from).query(
            QStringLiteral("select * from patient where code = ?"), {patcode});
        if (rs.eof()) return;
        auto text = [&rs](const char* column) {
            return core::ToStr(rs.value(QLatin1String(column)));
        };
        patient_.Address1 = text("addr1");
        patient_.NameRegion = text("NameRegion");
        patient_.Address2 = text("addr2");
        patient_.Address3 = text("addr3");
        patient_.nationality = text("nation");
        patient_.phone1 = text("phone1");
        txtmobileno->setText(text("mobile"));
        patient_.mobile = txtmobileno->text();
        patient_.GName = text("GName");
        patient_.email = text("loginid");
        setComboText(precombo, text("pre"));
        Text3->setText(text("Name"));
        txtregion->setText(text("NameRegion"));
        setComboText(txtNationality, text("nation"));
        txtemail->setText(text("loginid"));
        const QString sex = text("sex").toUpper();
        if (sex == QLatin1String("M") || sex == QLatin1String("F")) {
            setComboText(SEXCOMBO, sex == QLatin1String("M") ? QStringLiteral("MALE")
                                                             : QStringLiteral("FEMALE"));
            patient_.sex = SEXCOMBO->currentText();
        }
        txtage->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("age")))));
        txtmon->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("mons")))));
        txtday->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("days")))));
        const base::Value& dob = rs.value(QStringLiteral("dob"));
        if (!showDob_) {
            zvdob->setValue(core::ServerNow());
            patient_.dateofbirth = zvdob->value();
        } else if (dob.isNull() || core::ToStr(dob).trimmed().isEmpty()) {
            // No stored date of birth: the stored age stands, not an age computed
            // from today.
            zvdob->setValue(core::ServerNow());
            patient_.dateofbirth = base::DateTime::zero();
            dobKnown_ = false;
        } else {
            zvdob->setValue(core::ToDate(dob));
            patient_.dateofbirth = zvdob->value();
            dobKnown_ = true;
        }
        loadedDob_ = zvdob->value();
        patient_.agemon = core::ToDbl(base::Value(txtmon->text()));
        patient_.ageyr = core::ToDbl(base::Value(txtage->text()));
        patient_.code = patcode;
        patient_.ageday = core::ToDbl(base::Value(txtday->text()));
        patient_.Name = Text3->text();
        patient_.prefix = precombo->currentText();
        patient_.detailsKnown = true;
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::NotOpen)
            ui::msgBox(QStringLiteral("Link with QV does not exists"), ui::Critical);
        else
            core::LogError(QStringLiteral("while importing patient data from QV"), false, 1, &e);
        core::ShowErrorDetails(e.description(), QString(), this);
        trace(QStringLiteral("patinform"), QStringLiteral("outside patinform"));
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("while importing patient data from QV"), false, 1, &e);
        core::ShowErrorDetails(e.description(), QString(), this);
        trace(QStringLiteral("patinform"), QStringLiteral("outside patinform"));
    }
}

// ---- the provisional lab number ----

// The series' next number is shown as proposed, beside the lab number box, not in
// it: another desk may save a booking under it first, and the save gives this
// booking the series' next free number then. The box stays for a number the clerk
// types, which is his own and is asked for again when it is in use.
void frmAcceptTest::provisionalLabNo() {
    clearProposedLabNo();
    txtlabno->clear();
    if (settingOn(QStringLiteral("UseCounter"), QStringLiteral("N"))) return;
    const base::DateTime now = core::ServerNow();
    const QString dept = dcodeforSelection_;
    QString number;
    if (deptWiseLabNo_) {
        const bool dayWise = ChooseLabNoSeries(true, false, dept) == LabNoSeries::DepartmentDay;
        number = SeriesLabNo(dept, now, true, false);
        proposed_.departmentWise = true;
        if (dayWise && !allowLabNoChange_) txtlabno->setEnabled(false);
    } else if (dayWiseLabNo_) {
        number = SeriesLabNo(dept, now, false, true);
        proposed_.dayWise = true;
        if (!allowLabNoChange_) txtlabno->setEnabled(false);
    } else {
        number = SeriesLabNo(dept, now, false, false);
    }
    proposed_.number = number;
    showProposedLabNo();
}

void frmAcceptTest::showProposedLabNo() {
    const bool shown =
        !proposed_.number.trimmed().isEmpty() && txtlabno->text().trimmed().isEmpty();
    lblproposedlabno->setText(shown ? QStringLiteral("Proposed: ") + proposed_.number : QString());
    lblproposedlabno->setVisible(shown);
    placeHeaderLine();
}

void frmAcceptTest::clearProposedLabNo() {
    proposed_ = {};
    lblproposedlabno->clear();
    lblproposedlabno->hide();
}

void frmAcceptTest::limitStoredBoxes() {
    LimitToColumns(TxtPatientID, {{"PATIENT", "CODE"}, {"labm", "pcode"}});
    LimitToColumns(Text3, {{"PATIENT", "NAME"}, {"labm", "patname"}});
    LimitToColumns(txtmobileno, {{"PATIENT", "mobile"}});
    LimitToColumns(txtregion, {{"PATIENT", "nameregion"}});
    LimitToColumns(txtemail, {{"PATIENT", "LoginID"}, {"Labemail", "code"}});
    if (txtNationality->lineEdit())
        LimitToColumns(txtNationality->lineEdit(), {{"PATIENT", "nation"}, {"NationMast", "code"}});
    LimitToColumns(TREGNO, {{"labm", "PATNO"}});
    LimitToColumns(Text4, {{"labm", "REFCON"}});
    LimitToColumns(lreff, {{"labm", "consname"}});
    LimitToColumns(Text5, {{"labm", "SAMCON"}});
    LimitToColumns(tpanel, {{"labm", "panel"}, {"PATIENT", "panel"}});
    LimitToColumns(txtpanelid, {{"labm", "panelid"}});
    LimitToColumns(Text6, {{"labm", "mrdNO"}});
    LimitToColumns(tconcauth, {{"labm", "concauth"}});
    LimitToColumns(tconcdescr, {{"labm", "concdescr"}});
    LimitToColumns(txtinvetdet, {{"labm", "investigation"}});
    LimitToColumns(TCHQNO, {{"payment", "chqno"}});
    // The bank goes to the payment row and to the payment's voucher, which the
    // receipts print.
    LimitToColumns(TBANK, {{"payment", "bankname"}, {"accounts", "bank"}});
}

}  // namespace booking

namespace booking {

bool frmAcceptTest::patientMayBeSaved() {
    auto refuse = [](const QString& message, QWidget* field) {
        ui::msgBox(message, ui::Exclamation);
        if (auto* number = qobject_cast<zvTextBox*>(field))
            number->textBox()->setFocus();
        else
            field->setFocus();
        return false;
    };
    if (Text3->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please enter the patient's Name."), Text3);
    // Ages are whole years, months and days that the patient row and the normal
    // range bands read; a life longer than this is a typing slip.
    struct Part {
        zvTextBox* box;
        const char* caption;
        double most;
    };
    if (!showDob_) {
        for (const Part& p :
             {Part{txtage, "Age", 150}, Part{txtmon, "Mons", 1800}, Part{txtday, "Days", 54000}}) {
            const double value = core::ToDbl(base::Value(p.box->text()));
            if (value < 0 || value > p.most)
                return refuse(QStringLiteral("The %1 of the patient cannot be %2; it must lie "
                                             "between 0 and %3.")
                                  .arg(QLatin1String(p.caption), p.box->text().trimmed(),
                                       QString::number(p.most)),
                              p.box);
        }
    } else if (zvdob->value().datePart() > core::ServerNow().datePart()) {
        return refuse(QStringLiteral("The Date Of Birth of the patient cannot be after today."),
                      zvdob);
    }
    return true;
}

}  // namespace booking
