// The header of the second booking screen: the patient's name, prefix and sex,
// the three referrers and which of their boxes are open, the sample collector,
// the panel, the collection centre, the patient import and the previous-balance
// notice.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "HeaderRules.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmnewAcceptTest.h"
#include "platform/base/NumberText.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {

// Checks and completes the header boxes as the user leaves them: a typed code goes through pick()
// to a master table, and for most boxes the code that comes back is looked up again for the name
// shown beside it. wireHeader() ties the boxes to their handlers, so leaving a box checks nothing
// until it has run. The referrer boxes share one rule, referrerRules(), run again as their texts
// change. patinform() fills the same boxes from a patient row instead, and ShowPreviousBalance()
// needs patientCode_ and labNo_ set beforehand.
QString pick(QWidget* screen, const QString& code, const QString& table, const QString& list,
             const QString& order, const QString& orderable) {
    masters::PickRequest r;
    r.code = code;
    r.keyColumn = QStringLiteral("code");
    r.table = table;
    r.listQuery = list;
    r.orderColumn = order;
    r.orderableColumns = orderable;
    r.callingForm = screen;
    return masters::LookupOrPick(r);
}

// Spaces alone count as blank, so a code box holding only spaces does not close its name box.
bool blank(const QLineEdit* e) {
    return e->text().trimmed().isEmpty();
}

}  // namespace

void frmnewAcceptTest::Text3_Validate() {
    const QString name = CapitaliseName(Text3->text());
    // setText() moves the cursor to the end and drops the undo history, so an unchanged name is
    // left alone.
    if (name != Text3->text()) Text3->setText(name);
}

// With lbjmpref on, leaving the name goes straight to the first referrer's code, passing over the
// boxes between.
void frmnewAcceptTest::Text3_LostFocus() {
    if (core::ToBool(setting(QStringLiteral("lbjmpref"), QStringLiteral("N"))))
        core::TrySetFocus(Text4);
}

void frmnewAcceptTest::precombo_Validate() {
    const QString sex = SexOfPrefix(precombo->currentText());
    // A prefix that gives no sex leaves the one already chosen.
    if (!sex.isEmpty()) SEXCOMBO->setCurrentText(sex);
}

// Shared by the three referrer pairs. A blank code returns at once, so a name typed by hand
// without a code is kept.
void frmnewAcceptTest::referrerValidate(QLineEdit* code, QLineEdit* name) {
    if (blank(code)) return;
    code->setText(pick(this, code->text(), QStringLiteral("consmast"),
                       QStringLiteral("select * from consmast"), QStringLiteral("Name"),
                       QStringLiteral("code`name")));
    name->setText(core::LookupByCode(code->text(), QStringLiteral("consmast"), nullptr, nullptr,
                                     QStringLiteral("Name")));
    // textChanged fires only when a text really differs, so the rules are run here as well, once
    // both boxes hold their final texts.
    referrerRules();
}

// Which referrer boxes are open, from the five texts alone: a name box is closed
// while its code box holds a code, and a further referrer stays closed while
// nobody refers the patient, unless it holds text already.
void frmnewAcceptTest::referrerRules() {
    const bool noReferrer = blank(Text4) && blank(lreff);
    const bool noSecond = blank(Trefby1) && blank(LREFF1);
    auto has = [](const QLineEdit* e) { return !blank(e); };
    lreff->setEnabled(blank(Text4));
    Trefby1->setEnabled(noReferrer ? has(Trefby1) : true);
    LREFF1->setEnabled(blank(Trefby1) && (noReferrer ? has(LREFF1) : true));
    const bool closed = noReferrer || noSecond;
    Trefby2->setEnabled(closed ? has(Trefby2) : true);
    LREFF2->setEnabled(blank(Trefby2) && (closed ? has(LREFF2) : true));
}

void frmnewAcceptTest::Text5_Validate() {
    if (blank(Text5)) return;
    Text5->setText(pick(this, Text5->text(), QStringLiteral("sampleby"),
                        QStringLiteral("select * from sampleby"), QStringLiteral("code"),
                        QStringLiteral("code`name")));
    lsample->setText(core::LookupByCode(Text5->text(), QStringLiteral("sampleby"), nullptr, nullptr,
                                        QStringLiteral("Name")));
}

void frmnewAcceptTest::tpanel_Validate() {
    if (blank(tpanel)) return;
    tpanel->setText(pick(this, tpanel->text(), QStringLiteral("panel"),
                         QStringLiteral("Select code,name from panel"), QStringLiteral("name"),
                         QStringLiteral("code`Name")));
    Text1->setText(core::LookupByCode(tpanel->text(), QStringLiteral("panel"), nullptr, nullptr,
                                      QStringLiteral("Name")));
}

// No blank check comes first, so an empty box goes through pick() too. What comes back replaces
// the text, and a blank result also brings the message.
void frmnewAcceptTest::combcollcentre_Validate() {
    const QString code = pick(this, combcollcentre->currentText(), QStringLiteral("collcentre"),
                              QStringLiteral("select * from collcentre"), QStringLiteral("Code"),
                              QStringLiteral("code"));
    combcollcentre->setEditText(code);
    if (code.trimmed().isEmpty()) ui::msgBox(QStringLiteral("Collection Centre Does Not Exists"));
}

void frmnewAcceptTest::cmbcollcentre_Validate() {
    cmbcollcentre->setText(pick(this, cmbcollcentre->text(), QStringLiteral("collcentre"),
                                QStringLiteral("select * from collcentre"), QStringLiteral("Code"),
                                QStringLiteral("code")));
}

// With LBLINKLAB at N the patient is read over the program's own connection and conn is ignored;
// otherwise conn is used, and it may be null or closed. A base::Error ends here, so the caller
// carries on, and boxes filled before the failure keep their new texts.
void frmnewAcceptTest::patinform(const QString& patcode, db::Connection* conn) {
    const bool ownTable =
        setting(QStringLiteral("LBLINKLAB"), QStringLiteral("N")).toUpper() == QLatin1String("N");
    try {
        db::Connection* from = ownTable ? &core::ConnOr(nullptr) : conn;
        // Thrown to reach the handler below, which knows a missing link by its number 3709 and
        // shows a message; other errors are logged instead.
        if (!from || !from->isOpen())
            throw base::Error(3709, QStringLiteral("Link with QV does not exists"));
        db::Recordset rs =
            from->query(QStringLiteral("select * from patient where code = ?"), {patcode});
        // A missing patient row is no error: the boxes keep what the caller put there, and
        // LoadBooking() counts on that for the booking's own sex and age.
        if (rs.eof()) return;
        auto text = [&rs](const char* column) {
            return core::ToStr(rs.value(QLatin1String(column)));
        };
        precombo->setEditText(text("pre"));
        Text3->setText(text("Name"));
        const QString sex = text("sex").toUpper();
        // Other values, blank included, leave the sex combo as it was.
        if (sex == QLatin1String("M"))
            SEXCOMBO->setCurrentText(QStringLiteral("MALE"));
        else if (sex == QLatin1String("F"))
            SEXCOMBO->setCurrentText(QStringLiteral("FEMALE"));
        txtage->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("age")))));
        txtmon->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("mons")))));
        txtday->setText(base::numberText(core::ToDbl(rs.value(QStringLiteral("days")))));
    } catch (const base::Error& e) {
        if (e.number() == 3709)
            ui::msgBox(QStringLiteral("Link with QV does not exists"), ui::Critical);
        else
            core::LogError(QStringLiteral("while importing patient data from QV"), false, 1, &e,
                           QStringLiteral("frmnewAcceptTest"));
    }
}

void frmnewAcceptTest::ShowPreviousBalance() {
    const double balance = PreviousBalance(patientCode_, labNo_);
    // A balance of 0 or -50 returns before anything is shown; 120 puts up the notice and starts
    // the timer.
    if (balance <= 0) return;
    Pbal->setText(PreviousBalanceNotice(balance));
    Pbal->show();
    Timer1->setInterval(1000);
    Timer1->start();
}

void frmnewAcceptTest::wireHeader() {
    validate(Text3, [this] { Text3_Validate(); });
    validate(precombo, [this] { precombo_Validate(); });
    validate(Text4, [this] { referrerValidate(Text4, lreff); });
    validate(Trefby1, [this] { referrerValidate(Trefby1, LREFF1); });
    validate(Trefby2, [this] { referrerValidate(Trefby2, LREFF2); });
    validate(Text5, [this] { Text5_Validate(); });
    validate(tpanel, [this] { tpanel_Validate(); });
    validate(combcollcentre, [this] { combcollcentre_Validate(); });
    validate(cmbcollcentre, [this] { cmbcollcentre_Validate(); });
    // setText() fires textChanged just as typing does, and this lambda does not ask loading_, so
    // the rules also run while a booking is being loaded.
    for (QLineEdit* e : {Text4, lreff, Trefby1, LREFF1, Trefby2})
        connect(e, &QLineEdit::textChanged, this, [this] { referrerRules(); });
    // editingFinished also comes when Return is pressed with the cursor still in the box. The
    // hasFocus() test waits for a real departure, and loading_ keeps a load from moving the focus.
    connect(Text3, &QLineEdit::editingFinished, this, [this] {
        if (!loading_ && !Text3->hasFocus()) Text3_LostFocus();
    });
}

}  // namespace booking
