/*
 * Edits the personal details of a lab patient held in the object behind objLabpat. The first
 * showing runs load, which limits the boxes to their columns, fills the lists, hides the rows not
 * in use and copies the patient in. okClicked normalises sex and nationality, writes the boxes
 * back into the same object and accepts; cancelling leaves the object untouched. The patient
 * record itself isn't saved here, but a newly typed nationality is added to its master.
 */
#include "frmlabPatient.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "BookingMasters.h"

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/ReportValues.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/NamedWidgets.h"

namespace booking {

namespace {

zvTextBox* numberBox(QWidget* parent, const char* name) {
    auto* b = ui::Named(new zvTextBox(parent), name);
    b->setIsNumeric(true);
    b->setMinimumWidth(48);
    return b;
}

// A setting that isn't stored falls back to "N", so every option asked for through here is off
// until it is switched on.
bool settingOn(const char* code) {
    return core::ToBool(core::GetSetting(QLatin1String(code), QStringLiteral("N")));
}

QString numberText(double d) {
    return base::numberText(d);
}

}  // namespace

frmlabPatient::frmlabPatient(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmlabPatient"));
    setWindowTitle(QStringLiteral("Patient Details"));
    auto* outer = new QVBoxLayout(this);
    // The dialog keeps the size of the rows it shows (nationality may be hidden).
    outer->setSizeConstraint(QLayout::SetFixedSize);
    lblTitle = ui::Named(new QLabel(QStringLiteral("Patient Details"), this), "lblTitle");
    outer->addWidget(lblTitle);

    auto* top = new QGridLayout;
    outer->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    txtcode = ui::NamedLineEdit(this, "txtcode");
    top->addWidget(txtcode, 0, 1, 1, 2);
    auto* nameCaption = new QLabel(QStringLiteral("&Name"), this);
    top->addWidget(nameCaption, 1, 0);
    precombo = ui::Named(new QComboBox(this), "precombo");
    precombo->setEditable(true);
    top->addWidget(precombo, 1, 1);
    txtname = ui::NamedLineEdit(this, "txtname");
    top->addWidget(txtname, 1, 2);
    nameCaption->setBuddy(txtname);
    lblgegional =
        ui::Named(new QLabel(QStringLiteral("&Name (Regional Font)"), this), "lblgegional");
    top->addWidget(lblgegional, 2, 0);
    txtregion = ui::NamedLineEdit(this, "txtregion");
    top->addWidget(txtregion, 2, 1, 1, 2);
    // Both name labels use Alt+N. They don't compete, since load hides this label and its box.
    lblgegional->setBuddy(txtregion);

    frameDetail = ui::Named(new QFrame(this), "frameDetail");
    outer->addWidget(frameDetail);
    auto* g = new QGridLayout(frameDetail);
    // row moves on at the last widget of each line, so a new line needs its own row++ there. Sex,
    // age, months and days share one line, which is why it advances only at txtday.
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("Guardian Name"), frameDetail), row, 0);
    txtGname = ui::NamedLineEdit(frameDetail, "txtGname");
    g->addWidget(txtGname, row++, 1, 1, 7);
    g->addWidget(new QLabel(QStringLiteral("Address"), frameDetail), row, 0);
    txtaddr1 = ui::NamedLineEdit(frameDetail, "txtaddr1");
    g->addWidget(txtaddr1, row++, 1, 1, 7);
    txtaddr2 = ui::NamedLineEdit(frameDetail, "txtaddr2");
    g->addWidget(txtaddr2, row++, 1, 1, 7);
    txtaddr3 = ui::NamedLineEdit(frameDetail, "txtaddr3");
    g->addWidget(txtaddr3, row++, 1, 1, 7);
    g->addWidget(new QLabel(QStringLiteral("Sex"), frameDetail), row, 0);
    SEXCOMBO = ui::Named(new QComboBox(frameDetail), "SEXCOMBO");
    SEXCOMBO->setEditable(true);
    g->addWidget(SEXCOMBO, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Age"), frameDetail), row, 2);
    txtage = numberBox(frameDetail, "txtage");
    g->addWidget(txtage, row, 3);
    g->addWidget(new QLabel(QStringLiteral("Mons"), frameDetail), row, 4);
    txtmon = numberBox(frameDetail, "txtmon");
    g->addWidget(txtmon, row, 5);
    g->addWidget(new QLabel(QStringLiteral("Days"), frameDetail), row, 6);
    txtday = numberBox(frameDetail, "txtday");
    g->addWidget(txtday, row++, 7);
    // Nationality has a line to itself, so that load can hide the label and the box and the lines
    // below move up.
    lblNation = ui::Named(new QLabel(QStringLiteral("Nationality"), frameDetail), "lblNation");
    g->addWidget(lblNation, row, 0);
    txtNationality = ui::Named(new QComboBox(frameDetail), "txtNationality");
    txtNationality->setEditable(true);
    g->addWidget(txtNationality, row++, 1, 1, 7);
    lblphone = ui::Named(new QLabel(QStringLiteral("Phone"), frameDetail), "lblphone");
    g->addWidget(lblphone, row, 0);
    txtphone = ui::NamedLineEdit(frameDetail, "txtphone");
    g->addWidget(txtphone, row++, 1, 1, 7);
    lblMobile = ui::Named(new QLabel(QStringLiteral("Mobile"), frameDetail), "lblMobile");
    g->addWidget(lblMobile, row, 0);
    txtmobile = ui::NamedLineEdit(frameDetail, "txtmobile");
    g->addWidget(txtmobile, row++, 1, 1, 7);
    g->addWidget(new QLabel(QStringLiteral("e-mail"), frameDetail), row, 0);
    txtemail = ui::NamedLineEdit(frameDetail, "txtemail");
    g->addWidget(txtemail, row++, 1, 1, 7);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    cmdok = ui::Named(new QPushButton(QStringLiteral("F5: &Ok"), this), "cmdok");
    cmdcancel = ui::Named(new QPushButton(QStringLiteral("Esc: &Cancel"), this), "cmdcancel");
    for (QPushButton* b : {cmdok, cmdcancel}) {
        // Without this, Enter in a text box would press a button instead of going to the next
        // field.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        // Function key codes are consecutive, so F1 plus 4 is F5, the key named on the Ok button.
        if (key == ui::vbKey::F1 + 4) {
            key = 0;
            okClicked();
        } else if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        }
    });
    // Leaving the box corrects its text rather than holding the user there, so the answer is
    // always true.
    keys->setValidator(SEXCOMBO, [this](bool) {
        applySexRule();
        return true;
    });
    connect(cmdok, &QPushButton::clicked, this, &frmlabPatient::okClicked);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmlabPatient::showEvent(QShowEvent* event) {
    // objLabpat must be set before the first showing; a later showing keeps the boxes as they are.
    if (!loaded_) load();
    QDialog::showEvent(event);
}

void frmlabPatient::load() {
    // Set before the work, so that a load broken off by a database error isn't run again and
    // doesn't fill the lists twice.
    loaded_ = true;
    SEXCOMBO->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    SEXCOMBO->setCurrentIndex(0);
    db::Connection& conn = core::SharedConnection();
    // What the booking stores of each box, and no more.
    LimitToColumns(txtname, {{"PATIENT", "NAME"}, {"labm", "patname"}});
    LimitToColumns(txtaddr1, {{"PATIENT", "addr1"}});
    LimitToColumns(txtaddr2, {{"PATIENT", "addr2"}});
    LimitToColumns(txtaddr3, {{"PATIENT", "ADDR3"}});
    LimitToColumns(txtregion, {{"PATIENT", "nameregion"}});
    LimitToColumns(txtGname, {{"PATIENT", "GName"}});
    LimitToColumns(txtphone, {{"PATIENT", "phone1"}});
    LimitToColumns(txtmobile, {{"PATIENT", "mobile"}});
    LimitToColumns(txtemail, {{"PATIENT", "LoginID"}, {"Labemail", "code"}});
    // A combo box has a line edit only while it is editable, as the constructor makes this one;
    // the test keeps a null pointer out should that change.
    if (txtNationality->lineEdit())
        LimitToColumns(txtNationality->lineEdit(), {{"PATIENT", "nation"}, {"NationMast", "code"}});
    if (settingOn("syasnation")) {
        txtNationality->clear();
        for (db::Recordset rs =
                 conn.query(QStringLiteral("Select * from nationmast order by code"));
             !rs.eof(); rs.moveNext())
            txtNationality->addItem(core::ToStr(rs.value(QStringLiteral("code"))).trimmed());
    } else {
        // Without nationality the phone and mobile rows close up.
        lblNation->hide();
        txtNationality->hide();
    }
    // Hidden in every case, yet txtregion is still filled below and read back by okClicked, so a
    // stored regional name survives the edit. The setting that follows changes just the font of
    // the ordinary name box.
    lblgegional->hide();
    txtregion->hide();
    if (settingOn("lbpatregion")) {
        QFont f = txtname->font();
        f.setFamily(core::GetReportValue(QStringLiteral("lbfntpname")));
        // The size never falls below 8 points: a stored 6 gives 8, a stored 12 stays 12. This also
        // keeps out zero, which isn't a valid font size.
        f.setPointSizeF(
            std::max(core::ToDbl(core::GetReportValue(QStringLiteral("lbszepname"))), 8.0));
        txtname->setFont(f);
    }
    for (db::Recordset rs = conn.query(QStringLiteral("select code from prefixmas")); !rs.eof();
         rs.moveNext())
        precombo->addItem(core::ToStr(rs.value(0)));
    if (precombo->count() > 0) precombo->setCurrentIndex(0);
    // Without a patient object the dialog opens with its defaults, MALE and the first prefix, and
    // okClicked then has nothing to write to.
    if (!objLabpat) return;
    const clsLabPatient& p = *objLabpat;
    txtcode->setText(p.code);
    // The combo is editable, so a prefix missing from prefixmas is still shown and returned as it
    // was. The patient's sex and nationality are shown in the same way.
    precombo->setCurrentText(p.prefix);
    SEXCOMBO->setCurrentText(p.sex);
    txtname->setText(p.Name);
    txtaddr1->setText(p.Address1);
    txtaddr2->setText(p.Address2);
    txtaddr3->setText(p.Address3);
    txtregion->setText(p.NameRegion);
    txtage->setText(numberText(p.ageyr));
    txtday->setText(numberText(p.ageday));
    txtmon->setText(numberText(p.agemon));
    txtGname->setText(p.GName);
    txtphone->setText(p.phone1);
    txtmobile->setText(p.mobile);
    txtNationality->setCurrentText(p.nationality);
    txtemail->setText(p.email);
}

// Reduces free text to the two values of the list. " female " becomes FEMALE; any other text, such
// as "F" or an empty box, becomes MALE.
void frmlabPatient::applySexRule() {
    const QString s = SEXCOMBO->currentText().trimmed().toUpper();
    SEXCOMBO->setCurrentText(s == QLatin1String("FEMALE") ? QStringLiteral("FEMALE")
                                                          : QStringLiteral("MALE"));
}

void frmlabPatient::okClicked() {
    // F5 can arrive while the cursor is still in the sex box, before its validator has run, so the
    // rule is applied once more.
    applySexRule();
    // A typed nationality joins the master, trimmed, so that spellings with blanks
    // around them never become codes of their own.
    const QString nation = txtNationality->currentText().trimmed();
    // An empty nationality never becomes a master code. The master is written before the patient
    // object, so an error thrown here leaves the object unchanged and the dialog open.
    if (settingOn("syasnation") && !nation.isEmpty()) {
        AddMasterCode(QStringLiteral("NationMast"), nation);
        txtNationality->setCurrentText(nation);
    }
    if (objLabpat) {
        // A reference, so the assignments change the caller's object directly. The fields match
        // those read in load; a field added to one side must be added to the other, or edits to it
        // are lost.
        clsLabPatient& p = *objLabpat;
        p.code = txtcode->text();
        p.prefix = precombo->currentText();
        p.sex = SEXCOMBO->currentText();
        p.Name = txtname->text();
        p.Address1 = txtaddr1->text();
        p.Address2 = txtaddr2->text();
        p.Address3 = txtaddr3->text();
        p.ageyr = core::ToDbl(txtage->text());
        p.ageday = core::ToDbl(txtday->text());
        p.agemon = core::ToDbl(txtmon->text());
        p.GName = txtGname->text();
        p.phone1 = txtphone->text();
        p.mobile = txtmobile->text();
        p.NameRegion = txtregion->text();
        // With nationality switched off the hidden box still holds the text put in by load, so the
        // patient's value is returned rather than blanked.
        p.nationality = txtNationality->currentText();
        p.email = txtemail->text();
        // Set on this path alone, so it tells a confirmed dialog from a cancelled one even when no
        // field was changed.
        p.detailsKnown = true;
    }
    accept();
}

}  // namespace booking
