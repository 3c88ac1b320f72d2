/*
 * Shows a culture result and its medicines for editing, and writes them back only on OK. The
 * opener sets cultureResult, cultmedcoll and colSpec before the first showing, which fills the
 * lists and then the controls. Until savedata runs, edits live in the controls alone, with the two
 * rich texts in hidden boxes, so Cancel leaves the held objects with their old values. Captions
 * are paired with their inputs in captions_, which lets the focus handler colour the caption of
 * the control in use.
 */
#include "frmCulturetest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FieldColours.h"
#include "LabNumberLoad.h"
#include "ResultServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ReportValues.h"
#include "app/core/TextUtilities.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvDate.h"

namespace results {

namespace {

// Returns the label so that the caller can pair it with its input in captions_.
QLabel* cultureCaption(QWidget* parent, const char* name, const QString& text, int left, int top,
                       int width = 2100) {
    auto* l = ui::placeInTwips<QLabel>(parent, name, left, top, width, 285);
    l->setText(text);
    return l;
}

QComboBox* combo(QWidget* parent, const char* name, int left, int top) {
    auto* c = ui::placeInTwips<QComboBox>(parent, name, left, top, 3600, 330);
    c->setEditable(true);
    // Text typed by the user does not enter the list by itself. New organisms and colony counts
    // are stored by addName on OK.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// A report setting's text, or the catalogue's own while none is stored.
QString legend(const char* code, const char* factory) {
    const QString v = core::GetReportValue(QLatin1String(code));
    return v.trimmed().isEmpty() ? QString::fromLatin1(factory) : v;
}

// A table name cannot be bound as a parameter, so it is put into the statement text. Pass only
// names fixed in the code, never text a user typed.
QStringList namesIn(const char* table) {
    QStringList names;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select distinct name from %1 order by name").arg(QLatin1String(table)));
    for (; !rs.eof(); rs.moveNext()) names << core::ToStr(rs.value(0));
    return names;
}

void addName(const char* table, const QString& name) {
    // Nothing is added for an empty box; the value goes in as typed, bound.
    if (name.trimmed().isEmpty()) return;
    db::Connection& conn = core::SharedConnection();
    // The search and the insert use the same first 50 characters. If the search took the full
    // text, a name of 60 characters would never match its stored form and would be added at each
    // OK.
    db::Recordset rs = conn.query(
        QStringLiteral("select count(*) from %1 where name = ?").arg(QLatin1String(table)),
        {name.left(50)});
    if (core::ToDbl(rs.value(0)) == 0)
        conn.execute(QStringLiteral("insert into %1 (name) values (?)").arg(QLatin1String(table)),
                     {name.left(50)});
}

// The date a culture text holds, or today for one that holds none: a result is
// never shown (or stored) with the zero date.
base::DateTime shownDate(const QString& text) {
    const base::DateTime d = core::ToDate(base::Value(text));
    return d.isZero() ? base::DateTime::today() : d;
}

}  // namespace

frmCulturetest::frmCulturetest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCulturetest"));
    setWindowTitle(QStringLiteral("Perform Culture Test"));
    setFixedSize(ui::twipsToPixels(11880), ui::twipsToPixels(9000));

    // The subscript creates the control and sets the member in one step, and the control's pointer
    // becomes the key under which its caption is found.
    captions_[cboSpec = combo(this, "cboSpec", 2280, 120)] =
        cultureCaption(this, "lblSpec", QStringLiteral("Specimen"), 120, 150);
    // The dates are as wide as the date control draws its day, month, year and button.
    SDate = ui::placeInTwips<zvDate>(this, "SDate", 2280, 540, 2250, 330);
    captions_[SDate] =
        cultureCaption(this, "lblSDate", QStringLiteral("Sample Collection Date"), 120, 570);
    RDate = ui::placeInTwips<zvDate>(this, "RDate", 8040, 540, 2250, 330);
    captions_[RDate] =
        cultureCaption(this, "lblRDate", QStringLiteral("Reporting Date"), 6120, 570);
    captions_[cboOI = combo(this, "cboOI", 2280, 960)] =
        cultureCaption(this, "lblOI", QStringLiteral("Organism Isolated"), 120, 990);
    captions_[txtCC = combo(this, "txtCC", 8040, 960)] =
        cultureCaption(this, "lblCC", QStringLiteral("Colony Count"), 6120, 990);
    txtgsv = ui::placeInTwips<QLineEdit>(this, "txtgsv", 2280, 1380, 9360, 330);
    txtgsv->setProperty("Index", 0);
    captions_[txtgsv] = cultureCaption(this, "lblGS", QStringLiteral("Gram's Stain"), 120, 1410);
    txtcr = ui::placeInTwips<QLineEdit>(this, "txtcr", 2280, 1800, 9360, 330);
    captions_[txtcr] = cultureCaption(this, "lblCR", QStringLiteral("Culture Report"), 120, 1830);
    Command1 = ui::placeInTwips<QPushButton>(this, "Command1", 2280, 2220, 2175, 375);
    Command1->setText(QStringLiteral("F2: Sterile Report"));
    captions_[Command1] = cultureCaption(this, "lblSterile", QStringLiteral("Sterile"), 120, 2265);
    Command2 = ui::placeInTwips<QPushButton>(this, "Command2", 8040, 2220, 1695, 375);
    Command2->setText(QStringLiteral("&Comments"));
    captions_[Command2] =
        cultureCaption(this, "lblComments", QStringLiteral("Comments"), 6120, 2265);
    // These two are never shown. They carry the rich text between the editor, opened by the
    // buttons, and savedata.
    txtS = new QLineEdit(this);
    txtS->setObjectName(QStringLiteral("txtS"));
    txtS->hide();
    txtinter = new QLineEdit(this);
    txtinter->setObjectName(QStringLiteral("txtinter"));
    txtinter->hide();

    QLabel* heading = cultureCaption(this, "Label10", QStringLiteral("Medicines"), 120, 2700);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    for (int i = 1; i <= kRows; ++i) {
        const int column = (i - 1) / 15, line = (i - 1) % 15;
        const int left = 120 + column * 2940, top = 3000 + line * 315;
        lblHead[size_t(i)] = ui::placeInTwips<QLabel>(this, "lblHead", left, top, 2280, 285);
        Text1[size_t(i)] = ui::placeInTwips<QLineEdit>(this, "Text1", left + 2300, top, 555, 300);
        for (QWidget* w :
             {static_cast<QWidget*>(lblHead[size_t(i)]), static_cast<QWidget*>(Text1[size_t(i)])}) {
            // The index leads from a box to its label when the focus changes. Both stay hidden
            // until ShowCon finds a medicine for the row.
            w->setProperty("Index", i);
            w->hide();
        }
        Text1[size_t(i)]->setMaxLength(3);
    }
    cultureCaption(this, "Label11", QStringLiteral("H:"), 120, 7800, 300);
    lblHigh = cultureCaption(this, "lblHigh", QString(), 420, 7800, 2400);
    cultureCaption(this, "Label12", QStringLiteral("M:"), 3060, 7800, 300);
    lblMod = cultureCaption(this, "lblMod", QString(), 3360, 7800, 2400);
    cultureCaption(this, "Label13", QStringLiteral("S:"), 6000, 7800, 300);
    lblslight = cultureCaption(this, "lblslight", QString(), 6300, 7800, 2400);
    cultureCaption(this, "Label14", QStringLiteral("R:"), 8940, 7800, 300);
    lblRes = cultureCaption(this, "lblRes", QString(), 9240, 7800, 2400);
    cmdok = ui::placeInTwips<QPushButton>(this, "cmdok", 7920, 8280, 1800, 450);
    cmdok->setText(QStringLiteral("&OK"));
    cmdcancel = ui::placeInTwips<QPushButton>(this, "cmdcancel", 9840, 8280, 1800, 450);
    cmdcancel->setText(QStringLiteral("&Cancel"));
    // In a dialog, Enter would otherwise press an auto-default button; here it has to move to the
    // next field as Tab does.
    for (QPushButton* b : {Command1, Command2, cmdok, cmdcancel}) b->setAutoDefault(false);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        // The key after F1 is F2, as the button's caption says. Setting it to zero keeps the key
        // from being handled any further.
        if (key == ui::vbKey::F1 + 1) {
            key = 0;
            Command1_Click();
        }
    });
    for (int i = 1; i <= kRows; ++i) {
        QLineEdit* box = Text1[size_t(i)];
        // The box pointer is captured by value because the loop variable is gone when the
        // validator runs. Returning false rejects the entry after the message.
        keys->setValidator(box, [box](bool) {
            if (SensitivityAccepted(box->text())) return true;
            ui::msgBox(
                QStringLiteral("Value for Medicines can start with H or M or S or R or + or - "),
                ui::OkOnly);
            return false;
        });
    }
    // Lets the user leave by Cancel while a medicine box holds a value that would not be accepted.
    ui::setCausesValidation(cmdcancel, false);
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &frmCulturetest::Command1_Click);
    ui::connectGuarded(Command2, &QPushButton::clicked, this, &frmCulturetest::Command2_Click);
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, &frmCulturetest::cmdok_Click);
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] {
        boolOk = false;
        reject();
    });
    // The signal comes from the application and covers its other windows as well, so highlight has
    // to sort out widgets that are not in this one.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { highlight(now, old); });
}

// The focus moves while the children go; the highlight must not see a half-gone
// window.
frmCulturetest::~frmCulturetest() {
    // Members such as captions_ are destroyed before the base class deletes the child widgets, so
    // the connection has to be cut here, while both still exist.
    disconnect(qApp, nullptr, this, nullptr);
}

// Only the first visible character is judged, in either case: "h", "R12" and "++" pass, "X" does
// not. A blank box passes, since a medicine need not have a result.
bool frmCulturetest::SensitivityAccepted(const QString& value) {
    const QString t = value.trimmed();
    if (t.isEmpty()) return true;
    const QChar first = t.front().toUpper();
    return QStringLiteral("+-HRMS").contains(first);
}

void frmCulturetest::showEvent(QShowEvent* event) {
    if (!loaded_) {
        // Set before loading, so that a show event arriving during the message box in ShowCon does
        // not load twice. Without the flag a later showing would add the list items again and
        // overwrite what was typed.
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmCulturetest::Form_Load() {
    lblHigh->setText(legend("lbshowhias", "Highly Sensitive"));
    lblMod->setText(legend("lshowmodas", "Moderately Sensitive"));
    lblslight->setText(legend("lshowsenas", "Slightly Sensitive"));
    lblRes->setText(legend("lshowresas", "Resistant"));
    // The lists are filled before ShowCon because adding items to an empty combo box selects the
    // first one, which would replace the held text in the edit line.
    LoadCboIo();
    cboSpec->addItems(colSpec);
    ShowCon();
}

void frmCulturetest::LoadCboIo() {
    cboOI->addItems(namesIn("OrgIso"));
    txtCC->addItems(namesIn("Colonyct"));
}

void frmCulturetest::ShowCon() {
    // Missing objects are created here, and savedata relies on that when it uses them without a
    // check.
    if (!cultureResult) cultureResult = std::make_shared<CultClass>();
    if (!cultmedcoll) cultmedcoll = std::make_shared<MedCollection>();
    const CultClass& c = *cultureResult;
    const base::DateTime report = shownDate(c.RDate), sample = shownDate(c.SDate);
    RDate->setValue(report);
    SDate->setValue(sample);
    // The times are kept aside because savedata takes only the day from the date controls. A
    // sample taken at 14:30 thus keeps its 14:30 when the day is corrected.
    reportTime_ = report.time();
    sampleTime_ = sample.time();
    cboOI->setEditText(c.oiso);
    txtCC->setEditText(c.colcount);
    txtS->setText(c.sterile);
    txtinter->setText(c.comments);
    cboSpec->setEditText(c.spec);
    txtgsv->setText(c.gs);
    txtcr->setText(c.cr);
    // Medicines count from 1, as the rows do. Those beyond the last row are not shown, and
    // savedata leaves their values as they were.
    for (int i = 1; i <= cultmedcoll->count() && i <= kRows; ++i) {
        const MedClass& m = cultmedcoll->item(i);
        lblHead[size_t(i)]->setText(m.Name);
        lblHead[size_t(i)]->show();
        Text1[size_t(i)]->setText(m.tval);
        Text1[size_t(i)]->show();
    }
    if (cultmedcoll->count() > kRows)
        ui::msgBox(QStringLiteral("Number of medicines cannot be more than 60"),
                   ui::OkOnly + ui::Exclamation);
}

// Opens the editor on the held text and offers the lines of Int with it. The result goes back to a
// hidden box, so the culture record does not change before OK.
QString frmCulturetest::richText(const QString& held, const QString& editorCaption) {
    QStringList details;
    for (const QString& t : Int) details << t;
    const QString edited = EditRichText(held, editorCaption, details, {}, this);
    // A text without a visible character is stored as no text at all.
    return core::RtfToText(edited).trimmed().isEmpty() ? QString() : edited;
}

void frmCulturetest::Command1_Click() {
    txtS->setText(richText(txtS->text(), QStringLiteral("Culture Sterile Report")));
}

void frmCulturetest::Command2_Click() {
    txtinter->setText(richText(txtinter->text(), QStringLiteral("Comments with Report ")));
}

void frmCulturetest::savedata() {
    CultClass& c = *cultureResult;
    // Joins a day with a time of day in one serial, where a day is 1: 06:00 is 21600000 of
    // 86400000 milliseconds, which adds 0.25.
    auto withTime = [](const base::DateTime& day, const QTime& time) {
        return CultureDateText(
            base::DateTime(day.datePart().serial() + QTime(0, 0).msecsTo(time) / 86400000.0));
    };
    // The report date keeps its time of day.
    c.RDate = withTime(RDate->value(), reportTime_);
    c.SDate = withTime(SDate->value(), sampleTime_);
    c.oiso = cboOI->currentText();
    c.colcount = txtCC->currentText();
    c.sterile = txtS->text();
    c.comments = txtinter->text();
    c.spec = cboSpec->currentText();
    c.gs = txtgsv->text();
    c.cr = txtcr->text();
    // The limits match those in ShowCon, so a value is taken only from a row that was filled from
    // the same medicine.
    for (int i = 1; i <= cultmedcoll->count() && i <= kRows; ++i)
        cultmedcoll->item(i).tval = Text1[size_t(i)]->text();
    // Names not yet in the tables are added, so the lists offer them the next time the window is
    // opened.
    addName("OrgIso", c.oiso);
    addName("Colonyct", c.colcount);
}

void frmCulturetest::cmdok_Click() {
    // Comes first, so that an error while storing leaves the window open and boolOk as it was.
    savedata();
    boolOk = true;
    accept();
}

void frmCulturetest::highlight(QWidget* now, QWidget* old) {
    auto mark = [this](QWidget* w, bool on) {
        if (!w || w->window() != this) return;
        // The focus may lie on a part inside a control, so the search climbs through the parents
        // until it meets a paired control or a medicine box.
        for (QWidget* p = w; p && p != this; p = p->parentWidget()) {
            if (QLabel* l = captions_.value(p)) {
                SetTextColour(l, on ? kRed : kBlack);
                // The date controls keep their own font and background; for them only the caption
                // changes colour.
                if (p != SDate && p != RDate) {
                    QFont f = p->font();
                    f.setBold(on);
                    p->setFont(f);
                    SetBackColour(p, on ? kCyan : kWhite);
                }
                return;
            }
            // A widget without the property gives 0, which the range check below refuses. The
            // index is used only when the widget is a medicine box.
            const int i = p->property("Index").toInt();
            if (p->objectName() == QLatin1String("Text1") && i >= 1 && i <= kRows) {
                SetTextColour(lblHead[size_t(i)], on ? kRed : kBlack);
                QFont f = lblHead[size_t(i)]->font();
                f.setBold(on);
                lblHead[size_t(i)]->setFont(f);
                SetBackColour(p, on ? kCyan : kWhite);
                return;
            }
        }
    };
    // The old control is cleared before the new one is marked. When the focus moves between two
    // parts of the same control, both lead to the same caption, and this order leaves it marked.
    mark(old, false);
    mark(now, true);
}

}  // namespace results
