/*
 * Edits the additional data of one lab number in a dialog that works on the opener's public
 * members. On the first show Form_Load restores the remembered screen values and then lays the
 * members over them; the boxes hold the changes until cmdok_Click has checked the time and copies
 * them back. Sample type and blood source travel as codes but are shown as names, so they are
 * translated on the way in and again on the way out. Remarks are edited in a copy of their own,
 * and done saves the screen values however the dialog ends.
 */
#include "frmaddinfoperf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ResultServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvDate.h"
#include "zvTextBox.h"

namespace results {

namespace {

QLabel* caption(QWidget* parent, const char* text, int left, int top, int width = 1800) {
    auto* l = ui::placeInTwips<QLabel>(parent, "", left, top, width, 285);
    l->setObjectName(QString());
    l->setText(QString::fromUtf8(text));
    return l;
}

// The program's own date picker and numeric box are remembered by their values.
void rememberControls() {
    // The registration holds for the whole program, so it is made once, however many of these
    // dialogs are built.
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterRememberedKind({QStringLiteral("zvDate"), QStringLiteral("D"),
                                  [](QWidget* w) {
                                      return static_cast<zvDate*>(w)->value().format(
                                          QStringLiteral("dd/MMM/yyyy"));
                                  },
                                  [](QWidget* w, const QString& v) {
                                      // A remembered text that gives no date leaves the picker as
                                      // it is.
                                      const base::DateTime d = core::ToDate(base::Value(v));
                                      if (!d.isZero()) static_cast<zvDate*>(w)->setValue(d);
                                  }});
    core::RegisterRememberedKind(
        {QStringLiteral("zvTextBox"), QStringLiteral("T"),
         [](QWidget* w) { return static_cast<zvTextBox*>(w)->text(); },
         [](QWidget* w, const QString& v) { static_cast<zvTextBox*>(w)->setText(v); }});
}

// The table name goes straight into the statement, so pass only names fixed in the code. The names
// are trimmed and put in capitals just as nameOfCode does it, so the text set in a box agrees with
// its list entry.
QStringList namesOf(const char* table) {
    QStringList names;
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select Name from ") + QLatin1String(table));
    for (; !rs.eof(); rs.moveNext()) names << core::ToStr(rs.value(0)).trimmed().toUpper();
    return names;
}

// A code without a row comes back as it is, so the box shows the code rather than nothing.
QString nameOfCode(const char* table, const QString& code) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select Name from %1 where Code = ?").arg(QLatin1String(table)), {code});
    return rs.eof() ? code : core::ToStr(rs.value(0)).trimmed().toUpper();
}

QString codeOfName(const char* table, const QString& name) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select Code from %1 where Name = ?").arg(QLatin1String(table)),
        {name.trimmed()});
    return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
}

// The hours and minutes of a stored sample date ("05/Mar/2019 10:30").
bool timeOf(const QString& sampledate, QString& hours, QString& minutes) {
    // The second word is the time: "05/Mar/2019 10:30" gives "10:30", then hours "10" and minutes
    // "30". A date alone has no colon there, and the two results stay untouched.
    const QString time = sampledate.trimmed().section(u' ', 1, 1);
    const int colon = time.indexOf(u':');
    if (colon < 0) return false;
    hours = time.left(colon);
    minutes = time.mid(colon + 1);
    return true;
}

// A two-digit part of a time of day, or nothing when the text is not one.
std::optional<QString> timePart(const QString& text, int highest) {
    const QString t = text.trimmed();
    // A blank part counts as zero, so a date can be given without typing a time.
    if (t.isEmpty()) return QStringLiteral("00");
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0 || n > highest) return std::nullopt;
    // "7" becomes "07"; "24" as an hour has already been refused against a highest of 23.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

frmaddinfoperf::frmaddinfoperf(QWidget* parent) : QDialog(parent) {
    // The two kinds must be known before Form_Load restores this screen's values.
    rememberControls();
    setObjectName(QStringLiteral("frmaddinfoperf"));
    setWindowTitle(QStringLiteral("Additional Informations"));
    setFixedSize(ui::twipsToPixels(8400), ui::twipsToPixels(6000));
    auto box = [this](const char* name, int left, int top, int width) {
        return ui::placeInTwips<QLineEdit>(this, name, left, top, width, 330);
    };
    caption(this, "Performed By", 120, 150);
    tperf = box("tperf", 2040, 120, 1455);
    perfname = ui::placeInTwips<QLabel>(this, "perfname", 3600, 150, 4560, 285);
    caption(this, "Ref. By", 120, 570);
    trefby = box("trefby", 2040, 540, 6120);
    caption(this, "Image No.", 120, 990);
    timageno = box("timageno", 2040, 960, 1695);
    caption(this, "Manual Refrence No.", 3840, 990, 2220);
    txtmanref = box("txtmanref", 6120, 960, 2040);
    REPTIMECAP = box("REPTIMECAP", 120, 1380, 1815);
    REPTIMEVAL = box("REPTIMEVAL", 2040, 1380, 6120);
    // QLineEdit has no signal for a double click, so the dialog watches the box's events.
    REPTIMEVAL->installEventFilter(this);
    Check1 = ui::placeInTwips<QCheckBox>(this, "Check1", 120, 1830, 3255, 285);
    Check1->setText(QStringLiteral("Sample Collection Date / Time *"));
    // The date is as wide as the date control draws its day, month, year and button;
    // the hours and minutes follow it.
    zvDate1 = ui::placeInTwips<zvDate>(this, "zvDate1", 3480, 1800, 2250, 330);
    caption(this, "HH           MM", 5840, 1560, 1500);
    thr = ui::placeInTwips<zvTextBox>(this, "thr", 5840, 1800, 555, 330);
    tmin = ui::placeInTwips<zvTextBox>(this, "tmin", 6560, 1800, 555, 330);
    for (zvTextBox* t : {thr, tmin}) {
        t->setIsNumeric(true);
        t->setMaxLength(2);
    }
    QLabel* note = caption(
        this,
        "* Put time in 24-Hours format. Put Hours and Minutes as 00, if you dont want to print "
        "date only",
        120, 2220, 8040);
    note->setWordWrap(true);
    note->resize(note->width(), ui::twipsToPixels(450));
    caption(this, "Type Of Sample", 120, 2730);
    cmbsample = ui::placeInTwips<QComboBox>(this, "cmbsample", 2040, 2700, 3000, 330);
    caption(this, "Source of Blood", 120, 3150);
    cmbsourceblood = ui::placeInTwips<QComboBox>(this, "cmbsourceblood", 2040, 3120, 3000, 330);
    for (QComboBox* c : {cmbsample, cmbsourceblood}) {
        // Editable, so a code without a name can still be shown; NoInsert keeps typed text out of
        // the list.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    caption(this, "Investigation", 120, 3570);
    txtinvestigation = box("txtinvestigation", 2040, 3540, 6120);
    Command1 = ui::placeInTwips<QPushButton>(this, "Command1", 120, 4200, 1500, 450);
    Command1->setText(QStringLiteral("&Remarks"));
    cmdok = ui::placeInTwips<QPushButton>(this, "cmdok", 4560, 4200, 1700, 450);
    cmdok->setText(QStringLiteral("F2: &Ok"));
    cmdcancel = ui::placeInTwips<QPushButton>(this, "cmdcancel", 6360, 4200, 1800, 450);
    cmdcancel->setText(QStringLiteral("Esc: &Cancel"));
    for (QPushButton* b : {Command1, cmdok, cmdcancel}) b->setAutoDefault(false);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        } else if (key == ui::vbKey::F1 + 1) {
            key = 0;
            cmdok_Click();
        }
    });
    keys->setValidator(tperf, [this](bool strict) { return !strict || tperf_Validate(); });
    // Going to Cancel must not start the check of tperf, which could open a pick list on the way
    // out.
    ui::setCausesValidation(cmdcancel, false);
    ui::connectGuarded(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (on) zvDate1->setEnabled(true);
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &frmaddinfoperf::Command1_Click);
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Later shows skip the load, which would put the members back over what was typed.
void frmaddinfoperf::showEvent(QShowEvent* event) {
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmaddinfoperf::Form_Load() {
    // The order decides which caption stands: this default, over it a remembered one if there is
    // any, and last the opener's REPORTCAP when it is not blank.
    REPTIMECAP->setText(QStringLiteral("REP. TIME"));
    core::LoadScreenValues(this);
    // Command1_Click changes this copy only, so a cancel leaves Remarks alone.
    remarksEdited_ = Remarks;
    tperf->setText(perfby);
    timageno->setText(imageno);
    trefby->setText(reffby);
    showPerformer();
    // The hour and minute are the lab number's own, never those typed for another.
    thr->setText(QString());
    tmin->setText(QString());
    if (!sampledate.trimmed().isEmpty()) {
        Check1->setChecked(true);
        zvDate1->setEnabled(true);
        const base::DateTime d =
            core::ToDate(base::Value(sampledate.trimmed().section(u' ', 0, 0)));
        // Only the date part was read; a text that is no date leaves the picker's own date
        // standing while the box stays ticked.
        if (!d.isZero()) zvDate1->setValue(d);
        QString h, m;
        if (timeOf(sampledate, h, m)) {
            thr->setText(h.trimmed());
            tmin->setText(m.trimmed());
        }
    } else {
        Check1->setChecked(false);
        zvDate1->setEnabled(false);
    }
    REPTIMEVAL->setText(REPORTVAL);
    if (!REPORTCAP.trimmed().isEmpty()) REPTIMECAP->setText(REPORTCAP);
    txtmanref->setText(manrefno);
    cmbsourceblood->clear();
    cmbsample->clear();
    cmbsourceblood->addItems(namesOf("LAB_Blood_Source"));
    cmbsample->addItems(namesOf("LAB_Sample_type"));
    // The text is set after the items, because adding items to an empty combo box selects the
    // first; a blank code must show a blank box.
    cmbsample->setEditText(
        sampletype.trimmed().isEmpty() ? QString() : nameOfCode("LAB_Sample_type", sampletype));
    cmbsourceblood->setEditText(
        Bloodsource.trimmed().isEmpty() ? QString() : nameOfCode("LAB_Blood_Source", Bloodsource));
    txtinvestigation->setText(Investigation.trimmed());
}

void frmaddinfoperf::showPerformer() {
    const QString code = tperf->text();
    perfname->setText(code.trimmed().isEmpty()
                          ? QString()
                          : core::LookupByCode(code, QStringLiteral("CONSMAST"), nullptr, nullptr,
                                               QStringLiteral("Name")));
}

// The code that comes back from LookupOrPick replaces the typed one, and the name beside it is
// refreshed even for a blank code. The result is always true, so the focus is never held here.
bool frmaddinfoperf::tperf_Validate() {
    if (!tperf->text().trimmed().isEmpty()) {
        masters::PickRequest r;
        r.code = tperf->text();
        r.keyColumn = QStringLiteral("Code");
        r.table = QStringLiteral("consmast");
        r.listQuery = QStringLiteral("Select code,name from consmast");
        r.orderColumn = QStringLiteral("Name");
        r.orderableColumns = QStringLiteral("code`name");
        r.caption = QStringLiteral("Select Code of Cons. Performed By");
        r.callingForm = this;
        r.callingControl = tperf;
        tperf->setText(masters::LookupOrPick(r));
    }
    showPerformer();
    return true;
}

bool frmaddinfoperf::eventFilter(QObject* watched, QEvent* event) {
    if (watched == REPTIMEVAL && event->type() == QEvent::MouseButtonDblClick) {
        ui::guarded(this, [this] { REPTIMEVAL_DblClick(); });
        // The event ends here, so the box does not go on to select the word under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmaddinfoperf::REPTIMEVAL_DblClick() {
    REPTIMEVAL->setText(core::ServerNow().format(QStringLiteral("dd/MMM/yyyy h:nn")));
}

// Opening the editor again goes on from the last edited text, not from Remarks.
void frmaddinfoperf::Command1_Click() {
    remarksEdited_ = EditRichText(remarksEdited_,
                                  QStringLiteral("Remarks For The Lab No. ") + labno, {}, {}, this);
}

// The time is checked before any member is written, so a refused time leaves the opener's data as
// it was.
bool frmaddinfoperf::cmdok_Click() {
    std::optional<QString> hours, minutes;
    if (Check1->isChecked()) {
        hours = timePart(thr->text(), 23);
        minutes = timePart(tmin->text(), 59);
        // A bad hour is dealt with first: the focus goes to thr, and to tmin only when the hour is
        // good.
        if (!hours || !minutes) {
            ui::msgBox(QStringLiteral("Put the sample time in 24-hour format: hours from 00 to "
                                      "23 and minutes from 00 to 59."),
                       ui::OkOnly + ui::Exclamation);
            (hours ? static_cast<QWidget*>(tmin) : static_cast<QWidget*>(thr))->setFocus();
            return false;
        }
    }
    perfby = tperf->text();
    imageno = timageno->text();
    reffby = trefby->text();
    REPORTCAP = REPTIMECAP->text();
    REPORTVAL = REPTIMEVAL->text();
    manrefno = txtmanref->text();
    // hours and minutes hold values only when the box is ticked, so they are read under the same
    // condition. With 5 March 2019, "7" and a blank minute the text is "05/Mar/2019 07:00", the
    // form that timeOf reads back.
    if (Check1->isChecked())
        sampledate = zvDate1->value().format(QStringLiteral("dd/MMM/yyyy")) + QLatin1Char(' ') +
                     *hours + QLatin1Char(':') + *minutes;
    // Only a filled box is looked up; a blank one leaves the code as the opener gave it.
    if (!cmbsample->currentText().trimmed().isEmpty())
        sampletype = codeOfName("LAB_Sample_Type", cmbsample->currentText());
    if (!cmbsourceblood->currentText().trimmed().isEmpty())
        Bloodsource = codeOfName("LAB_Blood_Source", cmbsourceblood->currentText());
    Investigation = txtinvestigation->text();
    Remarks = remarksEdited_;
    accept();
    return true;
}

// accept and reject both end in done, so the screen values are saved after Cancel and Esc as well
// as after Ok.
void frmaddinfoperf::done(int result) {
    ui::guarded(this, [this] { core::SaveScreenValues(this); });
    QDialog::done(result);
}

}  // namespace results
