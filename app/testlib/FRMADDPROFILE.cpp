/*
 * Adds or edits one composite row of testlib, the table that also holds the tests. The first show
 * runs load(), which either leaves the form for a new entry or fills the boxes and keeps two
 * snapshots: the stored values and the box texts. Command1_Click checks code and name, then hands
 * the new values with both snapshots to SaveComposite and closes the dialog. The opener has to set
 * code and typ before the first show, since load() does its work only once. editing_ tells the two
 * modes apart.
 */
#include "FRMADDPROFILE.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "LibraryScreens.h"
#include "TestLibRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/MasterSave.h"
#include "app/masters/LookupOrPick.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {
// Tests and composites share the table, so a hit may be either kind. The count query yields one
// row even when nothing matches, so value(0) can be read without an eof() test.
bool testRowExists(const QString& code) {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select count(*) from testlib where code = ?"), {code});
    return core::ToDbl(rs.value(0)) > 0;
}
}  // namespace

QString FRMADDPROFILE::KindHeading(const QString& kind) {
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("PR")) return QStringLiteral("Profiles");
    if (k == QLatin1String("GP")) return QStringLiteral("Groups");
    if (k == QLatin1String("PK")) return QStringLiteral("Health Packages");
    return {};
}

// The result is used as a column name in the saved row. For an unknown kind it is empty, and
// Command1_Click then writes no flag; " pk " gives ISPKG, as outer blanks and case are ignored.
QString FRMADDPROFILE::KindFlag(const QString& kind) {
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("PR")) return QStringLiteral("ISPF");
    if (k == QLatin1String("GP")) return QStringLiteral("ISGRP");
    if (k == QLatin1String("PK")) return QStringLiteral("ISPKG");
    return {};
}

FRMADDPROFILE::FRMADDPROFILE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMADDPROFILE"));
    setWindowTitle(QStringLiteral("Add Profiles"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    tcode = NewTextBox(this, "tcode");
    tname = NewTextBox(this, "tname");
    trate = NewNumberBox(this, "trate", 2);
    tdept = NewTextBox(this, "tdept");
    trptime = NewNumberBox(this, "trptime", 2);
    aksno = NewNumberBox(this, "aksno", 2);
    tnarr = new QPlainTextEdit(this);
    tnarr->setObjectName(QStringLiteral("tnarr"));
    tnarr->setTabChangesFocus(true);
    Command1 = NewButton(this, "Command1", QStringLiteral("&OK"));
    Command2 = NewButton(this, "Command2", QStringLiteral("E&xit"));
    // Without this, leaving a duplicate code for Exit would run tcode_Validate, which holds the
    // focus, and the user could not get out by the button.
    ui::setCausesValidation(Command2, false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Code"), tcode);
    form->addRow(QStringLiteral("Name"), tname);
    form->addRow(QStringLiteral("Rate"), trate);
    form->addRow(QStringLiteral("Department"), tdept);
    form->addRow(QStringLiteral("Report Collection Time"), trptime);
    form->addRow(QStringLiteral("SNo."), aksno);
    form->addRow(QStringLiteral("Narration"), tnarr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    QWidget* order[] = {tcode, tname, trate, tdept, trptime, aksno, tnarr, Command1, Command2};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        }
    });
    // Only a strict check queries the table and can hold the focus; otherwise the field is let go
    // unchecked.
    keys->setValidator(tcode, [this](bool strict) { return !strict || tcode_Validate(); });
    // The department check may replace the text but never holds the focus.
    keys->setValidator(tdept, [this](bool strict) {
        if (strict) tdept_Validate();
        return true;
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // The flag covers just this one call, so that a later Escape or close box on the same
        // dialog asks again.
        exitClicked_ = true;
        reject();
        exitClicked_ = false;
    });
}

void FRMADDPROFILE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Read before load(), which sets loaded_. The entry watch is then taken once, after the boxes
    // are filled, so that loaded texts do not count as typed work.
    const bool first = !loaded_;
    try {
        load();
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("FRMADDPROFILE"));
    }
    if (first) entry_.take(this);
}

void FRMADDPROFILE::reject() {
    const QString kind = typ.trimmed().toUpper();
    const QString what = kind == QLatin1String("GP")   ? QStringLiteral("group")
                         : kind == QLatin1String("PK") ? QStringLiteral("health package")
                                                       : QStringLiteral("profile");
    if (!exitClicked_ &&
        !ui::mayCloseWithoutSaving(
            entry_, QStringLiteral("Close the screen without saving the ") + what + u'?'))
        return;
    QDialog::reject();
}

void FRMADDPROFILE::load() {
    if (loaded_) return;
    // Set before the queries, so a load that fails is not tried again on the next show.
    loaded_ = true;
    Label1->setText(KindHeading(typ));
    // The boxes hold no more than the columns keep: a longer code would be looked
    // up as typed and stored cut.
    LimitToColumn(tcode, QStringLiteral("testlib"), QStringLiteral("code"));
    LimitToColumn(tname, QStringLiteral("testlib"), QStringLiteral("name"));
    LimitToColumn(tdept, QStringLiteral("testlib"), QStringLiteral("DCODE"));
    tcode->setText(code);
    if (code.trimmed().isEmpty()) return;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral(
            "select name, rate, dcode, rptime, sno, narration from testlib where code = ?"),
        {code});
    // A code with no row stays in the box and the form remains in adding mode.
    if (rs.eof()) return;
    editing_ = true;
    tname->setText(core::ToStr(rs.value(0)));
    trate->setText(PlainNumber(core::ToDbl(rs.value(1))));
    tdept->setText(core::ToStr(rs.value(2)));
    trptime->setText(PlainNumber(core::ToDbl(rs.value(3))));
    aksno->setText(PlainNumber(core::ToDbl(rs.value(4))));
    tnarr->setPlainText(core::ToStr(rs.value(5)));
    // The code is the key the row is saved under, so an edit may not alter it.
    tcode->setEnabled(false);
    shown_ = core::ShownRecord(QStringLiteral("The test ") + code.trimmed());
    const char* captions[] = {"Name", "Rate", "Department", "Reporting Time", "S.No.", "Narration"};
    // The select list, compositeColumns() and captions must keep one order: index 2 is dcode,
    // DCODE and Department in turn.
    for (int c = 0; c < 6; ++c)
        shown_.show(compositeColumns()[c], core::ToStr(rs.value(c)),
                    QLatin1Char('"') + QLatin1String(captions[c]) + QLatin1Char('"'));
    // Taken after the boxes are filled, so before and after are both box texts and a number's
    // formatting alone makes no difference between them.
    boxesShown_ = boxTexts();
}

// boxTexts() and load() pair these names with values by position, so a new column needs its place
// in each of them and in the loops' count of 6.
const QStringList& FRMADDPROFILE::compositeColumns() {
    static const QStringList columns{QStringLiteral("name"),  QStringLiteral("RATE"),
                                     QStringLiteral("DCODE"), QStringLiteral("rptime"),
                                     QStringLiteral("SNO"),   QStringLiteral("NARRATION")};
    return columns;
}

core::RecordTexts FRMADDPROFILE::boxTexts() const {
    core::RecordTexts t;
    const QString texts[] = {tname->text(),   trate->text(), tdept->text(),
                             trptime->text(), aksno->text(), tnarr->toPlainText()};
    for (int c = 0; c < 6; ++c) t.set(compositeColumns()[c], texts[c]);
    return t;
}

// True lets the focus leave. An empty code passes here, as Command1_Click refuses it later, and a
// failed query holds the focus because the code could not be checked.
bool FRMADDPROFILE::tcode_Validate() {
    if (editing_ || tcode->text().isEmpty()) return true;
    try {
        if (testRowExists(tcode->text())) {
            ui::msgBox(QStringLiteral("Code Already Exists"));
            return false;
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("FRMADDPROFILE"));
        return false;
    }
    return true;
}

void FRMADDPROFILE::tdept_Validate() {
    if (tdept->text().trimmed().isEmpty()) return;
    try {
        masters::PickRequest r;
        r.code = tdept->text();
        r.keyColumn = QStringLiteral("code");
        r.table = QStringLiteral("dept");
        r.listQuery = QStringLiteral("select code,name from dept");
        r.orderColumn = QStringLiteral("name");
        r.orderableColumns = QStringLiteral("code`name");
        r.caption = QStringLiteral("Search form");
        r.callingForm = this;
        r.callingControl = tdept;
        // The text is set only once the lookup has returned, so an error leaves the typed
        // department in place.
        tdept->setText(masters::LookupOrPick(r));
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("FRMADDPROFILE"));
    }
}

bool FRMADDPROFILE::Command1_Click() {
    if (tcode->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter the Code"));
        return false;
    }
    if (tname->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter the Name"));
        return false;
    }
    try {
        const QString c = tcode->text();
        // A new composite never takes over the row of a test that has its code.
        if (!editing_ && testRowExists(c)) {
            ui::msgBox(QStringLiteral("Code Already Exists"));
            return false;
        }
        LibraryRowEdit composite;
        // When adding, shown_ and boxesShown_ are still empty, since only a found row fills them.
        composite.adding = !editing_;
        composite.code = c;
        composite.edit.shown = shown_;
        composite.edit.before = boxesShown_;
        composite.edit.after = boxTexts();
        core::RowValues& v = composite.values;
        v.push_back({QStringLiteral("code"), base::Value(c)});
        v.push_back({QStringLiteral("name"), base::Value(tname->text())});
        v.push_back({QStringLiteral("RATE"), base::Value(core::ToDbl(trate->text()))});
        v.push_back({QStringLiteral("DCODE"), base::Value(tdept->text())});
        // A composite is its own group: code P10 is stored with GRP P10.
        v.push_back({QStringLiteral("GRP"), base::Value(c)});
        v.push_back({QStringLiteral("SNO"), base::Value(core::ToDbl(aksno->text()))});
        const QString flag = KindFlag(typ);
        if (!flag.isEmpty()) v.push_back({flag, base::Value(QStringLiteral("Y"))});
        v.push_back({QStringLiteral("ISMAIN"), base::Value(QStringLiteral("Y"))});
        v.push_back({QStringLiteral("rptime"), base::Value(core::ToDbl(trptime->text()))});
        v.push_back({QStringLiteral("NARRATION"), base::Value(tnarr->toPlainText())});
        v.push_back({QStringLiteral("isUploaded"), base::Value(0)});
        // An edit writes only what its user changed here.
        SaveComposite(composite);
    } catch (const base::Error& e) {
        // Asked first, because true means the user has already been told, and ReportError would
        // tell them twice.
        if (core::ShownAsMasterRefusal(e, QStringLiteral("FRMADDPROFILE"))) return false;
        ReportError(e, QStringLiteral("FRMADDPROFILE"));
        return false;
    }
    // Reached only after the save went through; accept() does not pass through reject(), so no
    // question about unsaved work comes up.
    accept();
    return true;
}

}  // namespace testlib
