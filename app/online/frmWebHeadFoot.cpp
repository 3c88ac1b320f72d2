/*
 * Edits how reports are presented on the web: header, footer, logo, address, kind of login, and
 * the packages whose reports are hidden. The values live in two places, the settings named by each
 * control's Tag and the single row of WebReportSettings. frmWebHeadFoot loads the settings first
 * and the row over them, and saves both in one transaction. Its side panel keeps the table
 * HideReportPackage with a Save of its own and reads package names over the hospital link.
 * frmwebreport is a smaller form over the same row.
 */
#include "app/online/frmWebHeadFoot.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Settings.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "app/masters/RichTextEditing.h"
#include "app/online/ScreenParts.h"
#include "platform/base/Error.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "zvDate.h"
#include "zvTextBox.h"

namespace online {

namespace {

// The tag, when one is given, is the code of the setting behind the box. It is kept as a dynamic
// property, from which tagOf reads it for loading and saving; a box without one is not tied to a
// setting that way.
QCheckBox* check(QWidget* parent, const char* name, const QString& caption,
                 const char* tag = nullptr) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    if (tag) c->setProperty("Tag", QLatin1String(tag));
    return c;
}

QRadioButton* option(QWidget* parent, const char* name, const QString& caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(QLatin1String(name));
    return o;
}

zvTextBox* logoBox(QWidget* parent, const char* name) {
    auto* b = new zvTextBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setIsNumeric(true);
    b->setDecimalPlaces(2);
    b->setAlignment(1);  // right
    // Off at first because the logo tick starts off as well. In frmWebHeadFoot, enableLogo
    // switches the four boxes with the tick.
    b->setEnabled(false);
    b->setMinimumSize(70, 24);
    return b;
}

rtf::RichTextBox* rtfBox(QWidget* parent, const char* name) {
    auto* b = new rtf::RichTextBox(parent);
    b->setObjectName(QLatin1String(name));
    // The text is not typed here. It changes through setTextRTF, on loading or with what the rich
    // text editor returns.
    b->setReadOnly(true);
    b->setMinimumHeight(70);
    return b;
}

QString tagOf(const QWidget* w) {
    // A widget without the property gives an empty string, since an invalid QVariant converts to
    // one.
    return w->property("Tag").toString().trimmed();
}

int checked(const QCheckBox* c) {
    return c->isChecked() ? 1 : 0;
}

// The number a box holds; blank or not a number gives 0.
double number(const zvTextBox* box) {
    bool ok = false;
    const double value = box->text().trimmed().toDouble(&ok);
    return ok ? value : 0;
}

QString numberText(const base::Value& v) {
    return core::ToStr(core::ToDbl(v));
}

// Null while the link is not open, so callers test it before they read packages. The pointer is
// borrowed from the application state and must not be deleted or kept.
db::Connection* hospitalLink() {
    const db::ConnectionPtr& link = core::app().hospitalConnection;
    return link ? link.get() : nullptr;
}

// The header, footer, logo, address and login columns both variants write.
void addCommonColumns(core::ColumnValues& cols, const rtf::RichTextBox* header,
                      const rtf::RichTextBox* footer, const QCheckBox* logo,
                      const zvTextBox* height, const zvTextBox* top, const zvTextBox* width,
                      const zvTextBox* left) {
    // The two forms share these columns, and each adds webref and Loginbased itself. A column
    // added here is written by both.
    core::AddColumnValue(cols, QStringLiteral("HDR"), header->TextRTF());
    core::AddColumnValue(cols, QStringLiteral("FTR"), footer->TextRTF());
    // Each save puts the flag back to 0, whatever it was before.
    core::AddColumnValue(cols, QStringLiteral("isUploaded"), 0);
    core::AddColumnValue(cols, QStringLiteral("islogo"), checked(logo));
    core::AddColumnValue(cols, QStringLiteral("logoht"), number(height));
    core::AddColumnValue(cols, QStringLiteral("logotp"), number(top));
    core::AddColumnValue(cols, QStringLiteral("logowid"), number(width));
    core::AddColumnValue(cols, QStringLiteral("logolft"), number(left));
}

// Registration number gives 1, both gives 2 and patient code 0. The patient code button need not
// be passed in: it is what remains when neither of the others is chosen. chooseLogin reads the
// same numbers back, so the two must change together.
int loginBased(const QRadioButton* patno, const QRadioButton* both) {
    return patno->isChecked() ? 1 : both->isChecked() ? 2 : 0;
}

void chooseLogin(const base::Value& v, QRadioButton* pcode, QRadioButton* patno,
                 QRadioButton* both) {
    const double login = core::ToDbl(v);
    // A stored number other than 0, 1 or 2 changes nothing, and the choice made when the form was
    // built, patient code, stays.
    if (login == 0)
        pcode->setChecked(true);
    else if (login == 1)
        patno->setChecked(true);
    else if (login == 2)
        both->setChecked(true);
}

}  // namespace

// Reads the setting once and puts it into the control according to its type; a widget of another
// type is left as it is.
void updtcheckbox(QWidget* control, const QString& code) {
    const QString value = core::GetSetting(code, QString());
    if (auto* c = qobject_cast<QCheckBox*>(control)) {
        // Cleared first, so a setting that is on raises toggled even when the box was already
        // ticked.
        c->setChecked(false);
        c->setChecked(core::ToBool(QString(value)));
    } else if (auto* t = qobject_cast<QLineEdit*>(control)) {
        t->setText(value);
    } else if (auto* n = qobject_cast<zvTextBox*>(control)) {
        n->setText(value);
    } else if (auto* d = qobject_cast<zvDate*>(control)) {
        // The date now in the box is passed as the fallback, for a setting that holds no usable
        // date.
        d->setValue(core::ToDate(value, d->value()));
    }
}

// The counterpart of updtcheckbox: a tick is stored as Y or N, text as it stands, and a date with
// the day first, so 7 March 2024 becomes 07/03/2024. A change of form here must be matched in the
// reading.
void updtvars(QWidget* control, const QString& code) {
    if (auto* c = qobject_cast<QCheckBox*>(control))
        core::SaveSetting(code, c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    else if (auto* t = qobject_cast<QLineEdit*>(control))
        core::SaveSetting(code, t->text());
    else if (auto* n = qobject_cast<zvTextBox*>(control))
        core::SaveSetting(code, n->text());
    else if (auto* d = qobject_cast<zvDate*>(control))
        core::SaveSetting(code, d->value().format(QStringLiteral("dd/mm/yyyy")));
}

frmWebHeadFoot::frmWebHeadFoot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWebHeadFoot"));
    setWindowTitle(QStringLiteral("Web Header Footer"));
    rtfHeader = rtfBox(this, "rtfHeader");
    rtfFooter = rtfBox(this, "rtfFooter");
    cmdUpdateHeader = NamedButton(this, "cmdUpdateHeader", QStringLiteral("Update &Header"));
    cmdUpdateFooter = NamedButton(this, "cmdUpdateFooter", QStringLiteral("Update &Footer"));
    chkshowonly = check(this, "chkshowonly", QStringLiteral("Show Only Approved Report in Net"),
                        "showapprep");
    chkdays = check(this, "chkdays", QStringLiteral("Show Report Of Last "), "shwrptld");
    zvdays = new zvTextBox(this);
    zvdays->setObjectName(QStringLiteral("zvdays"));
    zvdays->setProperty("Tag", QStringLiteral("txtrptld"));
    zvdays->setIsNumeric(true);
    // The box sits in a row with a stretch, which would squeeze it to nothing.
    zvdays->setMinimumSize(60, 24);
    chkhdipd = check(this, "chkhdipd", QStringLiteral("Hide IPD Reports"), "reqhdipdr");
    chkwebrepsetting =
        check(this, "chkwebrepsetting", QStringLiteral("Show Web Report After Date"), "Shuptodate");
    zvuptodate = new zvDate(this);
    zvuptodate->setObjectName(QStringLiteral("zvuptodate"));
    zvuptodate->setProperty("Tag", QStringLiteral("Uptodate"));
    txtwebreff = NamedBox(this, "txtwebreff");
    auto* login = new QGroupBox(QStringLiteral("Login Based on"), this);
    login->setObjectName(QStringLiteral("fraLogin"));
    optpatno = option(login, "optpatno", QStringLiteral("Registartion No"));
    optpcode = option(login, "optpcode", QStringLiteral("Patient Code"));
    optboth = option(login, "optboth", QStringLiteral("Both"));
    // The default for an empty WebReportSettings table and for a stored login number that
    // chooseLogin does not know.
    optpcode->setChecked(true);
    auto* loginLay = new QHBoxLayout(login);
    loginLay->addWidget(optpatno);
    loginLay->addWidget(optpcode);
    loginLay->addWidget(optboth);
    auto* logo = new QGroupBox(QStringLiteral("Logo Detail"), this);
    logo->setObjectName(QStringLiteral("fraLogo"));
    chkreqlogo = check(logo, "chkreqlogo", QStringLiteral("Require Logo"));
    zvlogoheight = logoBox(logo, "zvlogoheight");
    zvlogowid = logoBox(logo, "zvlogowid");
    zvLogoTop = logoBox(logo, "zvLogoTop");
    zvlogoleft = logoBox(logo, "zvlogoleft");
    auto* logoLay = new QGridLayout(logo);
    logoLay->addWidget(chkreqlogo, 0, 0, 1, 4);
    logoLay->addWidget(NamedLabel(logo, "lblLogoHeight", QStringLiteral("Logo Height")), 1, 0);
    logoLay->addWidget(zvlogoheight, 1, 1);
    logoLay->addWidget(NamedLabel(logo, "lblLogoWidth", QStringLiteral("Logo Width")), 1, 2);
    logoLay->addWidget(zvlogowid, 1, 3);
    logoLay->addWidget(NamedLabel(logo, "lblLogoTop", QStringLiteral("Logo Top")), 2, 0);
    logoLay->addWidget(zvLogoTop, 2, 1);
    logoLay->addWidget(NamedLabel(logo, "lblLogoLeft", QStringLiteral("Logo Left")), 2, 2);
    logoLay->addWidget(zvlogoleft, 2, 3);
    cmdadv = NamedButton(this, "cmdadv", QStringLiteral("Advance"));
    cmdsave = NamedButton(this, "cmdsave", QStringLiteral("&Save"));
    cmdcancel = NamedButton(this, "cmdcancel", QStringLiteral("&Cancel"));

    frmpack = new QGroupBox(this);
    frmpack->setObjectName(QStringLiteral("frmpack"));
    fgpack = new ui::Grid(frmpack);
    fgpack->setObjectName(QStringLiteral("fgpack"));
    txtpack = NamedBox(frmpack, "txtpack");
    txtpack->hide();
    chkhidepack =
        check(frmpack, "chkhidepack",
              QStringLiteral("Hide Report If Following Packages Is Added In OPD Patient"));
    cmdsavepack = NamedButton(frmpack, "cmdsavepack", QStringLiteral("Save"));
    cmdcancelpack = NamedButton(frmpack, "cmdcancelpack", QStringLiteral("Cancel"));
    auto* packLay = new QGridLayout(frmpack);
    packLay->addWidget(fgpack, 0, 0, 1, 3);
    packLay->addWidget(chkhidepack, 1, 0, 1, 3);
    packLay->addWidget(NamedLabel(frmpack, "lblF6", QStringLiteral("F6 to delete")), 2, 0);
    packLay->addWidget(cmdsavepack, 2, 1);
    packLay->addWidget(cmdcancelpack, 2, 2);
    frmpack->hide();
    // Only lays out the empty grid while the panel is hidden. The stored packages are read when
    // showPackages opens it, so this form can be used without the hospital link.
    loadGridPack();

    auto* lay = new QGridLayout(this);
    lay->addWidget(NamedLabel(this, "lblHeader", QStringLiteral("Header")), 0, 0);
    lay->addWidget(rtfHeader, 1, 0, 1, 3);
    lay->addWidget(cmdUpdateHeader, 1, 3, Qt::AlignTop);
    lay->addWidget(NamedLabel(this, "lblFooter", QStringLiteral("Footer")), 2, 0);
    lay->addWidget(rtfFooter, 3, 0, 1, 3);
    lay->addWidget(cmdUpdateFooter, 3, 3, Qt::AlignTop);
    lay->addWidget(chkshowonly, 4, 0, 1, 2);
    lay->addWidget(chkhdipd, 4, 2, 1, 2);
    auto* days = new QHBoxLayout;
    days->addWidget(chkdays);
    days->addWidget(zvdays);
    days->addWidget(NamedLabel(this, "lblDays", QStringLiteral("Days")));
    days->addStretch();
    lay->addLayout(days, 5, 0, 1, 2);
    auto* after = new QHBoxLayout;
    after->addWidget(chkwebrepsetting);
    after->addWidget(zvuptodate);
    after->addStretch();
    lay->addLayout(after, 5, 2, 1, 2);
    lay->addWidget(NamedLabel(this, "lblWebRef", QStringLiteral("Web Reffrence")), 6, 0);
    lay->addWidget(txtwebreff, 6, 1, 1, 3);
    lay->addWidget(login, 7, 0, 1, 2);
    lay->addWidget(logo, 7, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdadv);
    buttons->addStretch();
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdcancel);
    lay->addLayout(buttons, 8, 0, 1, 4);
    lay->addWidget(frmpack, 0, 4, 9, 1);
    setMinimumSize(760, 560);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        // F1 + 5 is F6, the key the panel's label names. It deletes only while the grid itself has
        // the focus, so F6 in another box does not touch the packages.
        if (key == ui::vbKey::F1 + 5 && fgpack->hasFocus()) {
            key = 0;
            deletePackage();
        }
    });
    keys->setKeyPress([this](int& ascii) {
        // Typing on the grid starts an edit of the current cell and passes the typed character
        // along to it. Escape is excepted, or pressing it would open an edit.
        if (fgpack->hasFocus() && ascii > 0 && ascii != ui::vbKey::Escape) {
            editPackage(ascii);
            ascii = 0;
        }
    });
    // Leaving the box ends the edit and writes the row. The answer is true in every case, so a
    // code that was not found does not hold the focus.
    keys->setValidator(txtpack, [this](bool) {
        endPackageEdit();
        return true;
    });
    connect(chkreqlogo, &QCheckBox::toggled, this, [this] { enableLogo(); });
    connect(cmdUpdateHeader, &QPushButton::clicked, this, [this] { updateHeader(); });
    connect(cmdUpdateFooter, &QPushButton::clicked, this, [this] { updateFooter(); });
    connect(cmdsave, &QPushButton::clicked, this, [this] {
        // The window closes only after a successful save; after a failure the entries stay on the
        // screen for another try.
        if (save()) close();
    });
    connect(cmdcancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdadv, &QPushButton::clicked, this, [this] { showPackages(); });
    connect(cmdcancelpack, &QPushButton::clicked, frmpack, &QWidget::hide);
    connect(cmdsavepack, &QPushButton::clicked, this, [this] { savePackages(); });
    // A double click starts the edit as though the space bar had been pressed.
    connect(fgpack, &QTableWidget::cellDoubleClicked, this,
            [this] { editPackage(ui::vbKey::Space); });
    connect(fgpack, &QTableWidget::currentCellChanged, this, [this] {
        if (txtpack->isVisible()) endPackageEdit();
    });
    load();
}

// The controls loaded and saved by their Tag alone; a control added here needs a Tag and no
// further code for its setting. load and save pass over chkwebrepsetting in their loops and treat
// it afterwards, together with zvuptodate, which is not in the list.
QList<QWidget*> frmWebHeadFoot::boundControls() const {
    return {chkshowonly, chkdays, zvdays, chkhdipd, chkwebrepsetting};
}

void frmWebHeadFoot::load() {
    // Three sources are applied in turn and the later one wins: the values remembered for the
    // screen, the settings, then the row of WebReportSettings. If the setting shwrptld is Y but
    // the row holds 0 in that column, chkdays is ticked by the loop and unticked again below.
    core::LoadScreenValues(this);
    for (QWidget* w : boundControls())
        if (w != chkwebrepsetting) updtcheckbox(w, tagOf(w));
    updtcheckbox(chkwebrepsetting, tagOf(chkwebrepsetting));
    updtcheckbox(zvuptodate, tagOf(zvuptodate));
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("SELECT * FROM WebReportSettings"));
    // Without a row, the settings and the defaults of the constructor stand as they are.
    if (!rs.eof()) {
        rtfHeader->setTextRTF(core::ToStr(rs.value(QStringLiteral("hdr"))));
        rtfFooter->setTextRTF(core::ToStr(rs.value(QStringLiteral("ftr"))));
        chkreqlogo->setChecked(int(core::ToDbl(rs.value(QStringLiteral("isLogo")))) == 1);
        chkhdipd->setChecked(int(core::ToDbl(rs.value(QStringLiteral("hideipdr")))) == 1);
        chkdays->setChecked(int(core::ToDbl(rs.value(QStringLiteral("shwrptld")))) == 1);
        zvlogoheight->setText(numberText(rs.value(QStringLiteral("logoht"))));
        zvlogoleft->setText(numberText(rs.value(QStringLiteral("logolft"))));
        zvLogoTop->setText(numberText(rs.value(QStringLiteral("logotp"))));
        zvlogowid->setText(numberText(rs.value(QStringLiteral("logowid"))));
        zvdays->setText(numberText(rs.value(QStringLiteral("txtrptld"))));
        txtwebreff->setText(core::ToStr(rs.value(QStringLiteral("webref"))));
        chkhidepack->setChecked(core::ToDbl(rs.value(QStringLiteral("hidereportpack"))) == 1);
        chooseLogin(rs.value(QStringLiteral("Loginbased")), optpcode, optpatno, optboth);
    }
    // Called directly because setChecked raises no toggled signal when the state stays the same.
    // The four size boxes must agree with the tick in that case too.
    enableLogo();
}

void frmWebHeadFoot::enableLogo() {
    for (zvTextBox* b : {zvlogoheight, zvlogowid, zvLogoTop, zvlogoleft})
        b->setEnabled(chkreqlogo->isChecked());
}

void frmWebHeadFoot::closeEvent(QCloseEvent* event) {
    // Runs on every way of closing, after Save as well as on Cancel.
    core::SaveScreenValues(this);
    QWidget::closeEvent(event);
}

void frmWebHeadFoot::updateHeader() {
    // The editor works on a copy of the text, and what it returns goes back into the box only. The
    // database is not touched before save.
    rtfHeader->setTextRTF(masters::OpenRichTextEditor(rtfHeader->TextRTF(),
                                                      QStringLiteral("Web Reort Header"), this));
}

void frmWebHeadFoot::updateFooter() {
    rtfFooter->setTextRTF(masters::OpenRichTextEditor(rtfFooter->TextRTF(),
                                                      QStringLiteral("Web Report Footer"), this));
}

bool frmWebHeadFoot::save() {
    db::Connection& conn = core::SharedConnection();
    try {
        // The settings and the row stand or fall together.
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the web report settings"), [&] {
            // This block may run more than once, so it reads the controls and builds its column
            // list inside. A list kept outside would gather each column again on a second run.
            core::InTransaction(conn, [&] {
                for (QWidget* w : boundControls())
                    if (w != chkwebrepsetting) updtvars(w, tagOf(w));
                // The row is replaced and not updated, which keeps the table at one row whether it
                // was empty or not. A column missing from the list below falls back to the table's
                // default, so a new value has to be added here as well as in load.
                core::ExecuteSql(QStringLiteral("Delete From WebReportSettings"), &conn, true);
                core::ColumnValues cols;
                addCommonColumns(cols, rtfHeader, rtfFooter, chkreqlogo, zvlogoheight, zvLogoTop,
                                 zvlogowid, zvlogoleft);
                core::AddColumnValue(cols, QStringLiteral("hideipdr"), checked(chkhdipd));
                core::AddColumnValue(cols, QStringLiteral("shwrptld"), checked(chkdays));
                core::AddColumnValue(cols, QStringLiteral("webref"), txtwebreff->text());
                // A blank days box is stored as 0.
                core::AddColumnValue(cols, QStringLiteral("txtrptld"), number(zvdays));
                core::AddColumnValue(cols, QStringLiteral("hidereportpack"), checked(chkhidepack));
                core::AddColumnValue(cols, QStringLiteral("Loginbased"),
                                     loginBased(optpatno, optboth));
                core::SaveRecord(QStringLiteral("WebReportSettings"), QStringLiteral("I"), cols, {},
                                 &conn);
                // Saved after the row but still inside the transaction, so a failure here takes
                // the row back too.
                updtvars(chkwebrepsetting, tagOf(chkwebrepsetting));
                updtvars(zvuptodate, tagOf(zvuptodate));
            });
        });
    } catch (const base::Error& e) {
        // The settings held in memory go back to the stored ones.
        core::LoadSettings();
        // The database's own words (the driver's text, the statement) go to the log.
        ui::msgBox(QStringLiteral("The web report settings were not saved. ") +
                       core::LoggedFailureText(QStringLiteral("Web report settings"), e),
                   ui::OkOnly + ui::Exclamation);
        return false;
    }
    ui::msgBox(QStringLiteral("Data Saved"));
    return true;
}

void frmWebHeadFoot::loadGridPack() {
    // Leaves the header and one blank row. loadpackdata counts on this state, since it starts to
    // fill at row 1 and adds to the rows already there.
    fgpack->clearCells();
    fgpack->setRows(2);
    fgpack->setCols(2);
    fgpack->setFixedRows(1);
    fgpack->setFixedCols(0);
    fgpack->setTextMatrix(0, 0, QStringLiteral("Code"));
    fgpack->setTextMatrix(0, 1, QStringLiteral("Name"));
    fgpack->setColWidth(0, 1200);
    fgpack->setColWidth(1, 3000);
}

void frmWebHeadFoot::loadpackdata() {
    db::Recordset stored;
    // The codes are in this program's database and the names in the hospital's, on two
    // connections, so one joined query cannot fetch them. The codes are read first and then looked
    // up over the link.
    core::OpenRecordset(stored, QStringLiteral("select code from HideReportPackage"));
    QStringList codes;
    for (; !stored.eof(); stored.moveNext()) codes << core::ToStr(stored.value(0));
    int row = 1;
    // With no codes the query is left out, because an SQL IN list needs at least one entry.
    if (!codes.isEmpty() && hospitalLink()) {
        db::Recordset packs;
        core::OpenRecordset(packs,
                            QStringLiteral("select code,name from packmast where code in ") +
                                core::SqlInList(codes),
                            3, 1, hospitalLink());
        for (; !packs.eof(); packs.moveNext(), ++row) {
            // The first package takes the blank row 1 left by loadGridPack. The second, at row 2,
            // finds only 2 rows and makes it 3.
            if (row >= fgpack->rows()) fgpack->setRows(row + 1);
            fgpack->setTextMatrix(row, 0, core::ToStr(packs.value(0)));
            fgpack->setTextMatrix(row, 1, core::ToStr(packs.value(1)));
        }
    }
    // Adds a free row for a new code. Two packages filled 3 rows, so there are now 4, and row 3 is
    // blank.
    fgpack->setRows(fgpack->rows() + 1);
}

void frmWebHeadFoot::showPackages() {
    // The packages are the hospital product's, read through its link.
    if (!hospitalLink()) {
        ui::msgBox(QStringLiteral("The packages come from the hospital product, and its link is "
                                  "not open. Turn the hospital link on in the settings first."),
                   ui::OkOnly + ui::Exclamation);
        return;
    }
    try {
        // The panel's Cancel only hides it, with its edits still in the grid. Reading afresh at
        // each opening drops them, and a failed read keeps the panel from being shown.
        loadGridPack();
        loadpackdata();
    } catch (const base::Error& e) {
        ui::msgBox(core::LoggedFailureText(QStringLiteral("Hidden packages"), e));
        return;
    }
    frmpack->show();
    frmpack->raise();
}

void frmWebHeadFoot::editPackage(int key) {
    // Only the code is typed; the name follows from the lookup. Row 0 is the header, and a row
    // below that means no cell is current.
    if (fgpack->col() != 0 || fgpack->row() < 1) return;
    core::BeginGridCellEdit(fgpack, txtpack, key);
}

void frmWebHeadFoot::endPackageEdit() {
    // Both the box's validator and a change of cell lead here, so one edit can call this twice;
    // the second call finds the box hidden and returns. For the same reason the box is hidden
    // before the lookup, which may open a list and move the focus.
    if (!txtpack->isVisible()) return;
    txtpack->hide();
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = txtpack->text();
    r.keyColumn = QStringLiteral("Code");
    r.table = QStringLiteral("PACKMAST");
    r.listQuery = QStringLiteral("select * from PACKMAST");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.callingForm = this;
    r.callingControl = txtpack;
    r.conn = hospitalLink();
    QString code;
    QString name;
    try {
        // A blank entry opens no pick list. It leaves the code empty, and the name is then cleared
        // with it, which takes the package out of the row.
        code = r.code.trimmed().isEmpty() ? QString() : masters::LookupOrPick(r);
        if (!code.isEmpty())
            name = core::LookupByCode(code, QStringLiteral("packmast"), hospitalLink(), nullptr,
                                      QStringLiteral("Name"));
    } catch (const base::Error& e) {
        ui::msgBox(core::LoggedFailureText(QStringLiteral("Hidden packages"), e));
        // After a failed lookup the row is blanked, so that no code stays in the grid without
        // having been checked.
        code.clear();
    }
    const int row = fgpack->row();
    fgpack->setTextMatrix(row, 0, code);
    fgpack->setTextMatrix(row, 1, code.isEmpty() ? QString() : name);
    // Keeps a free row at the foot: an edit in row 3 of 4 makes it 5 rows. This holds even when
    // the code came out blank.
    if (row == fgpack->rows() - 1) fgpack->setRows(fgpack->rows() + 1);
    fgpack->setFocus();
}

void frmWebHeadFoot::deletePackage() {
    const QString code = fgpack->textMatrix(fgpack->row(), 0).trimmed();
    // The row is tested as well as the code, because the header's own text would otherwise pass
    // for a code when row 0 is current.
    if (code.isEmpty() || fgpack->row() < 1) return;
    if (ui::msgBox(QStringLiteral("Do you want to delete package ") + code, ui::YesNo) != ui::Yes)
        return;
    try {
        // Deletes from the table at once, without waiting for the panel's Save. The code goes in
        // as a parameter, so a quote in it cannot upset the statement. The grid is then read
        // again, which also drops codes typed but not yet saved.
        core::ExecuteSqlWith(QStringLiteral("DELETE FROM HideReportPackage WHERE CODE = ?"),
                             {code});
        loadGridPack();
        loadpackdata();
    } catch (const base::Error& e) {
        ui::msgBox(core::LoggedFailureText(QStringLiteral("Hidden packages"), e));
    }
}

bool frmWebHeadFoot::savePackages() {
    db::Connection& conn = core::SharedConnection();
    try {
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the hidden packages"), [&] {
            core::InTransaction(conn, [&] {
                // The stored list is replaced by what the grid holds. The deletion and the
                // insertions share one transaction, so if one insertion fails the former list
                // remains.
                core::ExecuteSql(QStringLiteral("delete from HideReportPackage"), &conn, true);
                for (int r = 1; r < fgpack->rows(); ++r) {
                    const QString code = fgpack->textMatrix(r, 0);
                    // Passes over blank rows, such as the free one at the foot or a row whose code
                    // was cleared.
                    if (code.trimmed().isEmpty()) continue;
                    core::ColumnValues cols;
                    core::AddColumnValue(cols, QStringLiteral("Code"), code);
                    core::SaveRecord(QStringLiteral("HideReportPackage"), QStringLiteral("I"), cols,
                                     {}, &conn);
                }
            });
        });
    } catch (const base::Error& e) {
        ui::msgBox(core::LoggedFailureText(QStringLiteral("Hidden packages"), e));
        return false;
    }
    ui::msgBox(QStringLiteral("Saved Successfully"));
    // The panel goes away only after a successful save; a failure returns earlier and leaves it
    // open with its rows.
    frmpack->hide();
    return true;
}

// Has no package panel and no settings by Tag, and builds no buttons, so save has to be called
// from outside the form.
frmwebreport::frmwebreport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmwebreport"));
    setWindowTitle(QStringLiteral("Web Header Footer"));
    rtfHeader = rtfBox(this, "rtfHeader");
    rtfFooter = rtfBox(this, "rtfFooter");
    chkreqlogo = check(this, "chkreqlogo", QStringLiteral("Require Logo"));
    zvlogoheight = logoBox(this, "zvlogoheight");
    zvlogowid = logoBox(this, "zvlogowid");
    zvLogoTop = logoBox(this, "zvLogoTop");
    zvlogoleft = logoBox(this, "zvlogoleft");
    txtwebreff = NamedBox(this, "txtwebreff");
    optpatno = option(this, "optpatno", QStringLiteral("Registartion No"));
    optpcode = option(this, "optpcode", QStringLiteral("Patient Code"));
    optboth = option(this, "optboth", QStringLiteral("Both"));
    optpcode->setChecked(true);
    auto* lay = new QVBoxLayout(this);
    // The list's type is spelled out because the pointers are of different classes, and a plain
    // braced list gives the loop no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{
             rtfHeader, rtfFooter, chkreqlogo, zvlogoheight, zvlogowid, zvLogoTop, zvlogoleft,
             txtwebreff, optpatno, optpcode, optboth})
        lay->addWidget(w);
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("SELECT * FROM WebReportSettings"));
    if (!rs.eof()) {
        rtfHeader->setTextRTF(core::ToStr(rs.value(QStringLiteral("hdr"))));
        rtfFooter->setTextRTF(core::ToStr(rs.value(QStringLiteral("ftr"))));
        chkreqlogo->setChecked(int(core::ToDbl(rs.value(QStringLiteral("isLogo")))) == 1);
        zvlogoheight->setText(numberText(rs.value(QStringLiteral("logoht"))));
        zvlogoleft->setText(numberText(rs.value(QStringLiteral("logolft"))));
        zvLogoTop->setText(numberText(rs.value(QStringLiteral("logotp"))));
        zvlogowid->setText(numberText(rs.value(QStringLiteral("logowid"))));
        txtwebreff->setText(core::ToStr(rs.value(QStringLiteral("webref"))));
        chooseLogin(rs.value(QStringLiteral("Loginbased")), optpcode, optpatno, optboth);
    }
}

bool frmwebreport::save() {
    db::Connection& conn = core::SharedConnection();
    try {
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the web report settings"), [&] {
            core::InTransaction(conn, [&] {
                // The same replacement of the one row as in frmWebHeadFoot, again in a block that
                // can be run afresh from its start.
                core::ExecuteSql(QStringLiteral("Delete From WebReportSettings"), &conn, true);
                core::ColumnValues cols;
                addCommonColumns(cols, rtfHeader, rtfFooter, chkreqlogo, zvlogoheight, zvLogoTop,
                                 zvlogowid, zvlogoleft);
                core::AddColumnValue(cols, QStringLiteral("webref"), txtwebreff->text());
                core::AddColumnValue(cols, QStringLiteral("Loginbased"),
                                     loginBased(optpatno, optboth));
                core::SaveRecord(QStringLiteral("WebReportSettings"), QStringLiteral("I"), cols, {},
                                 &conn);
            });
        });
    } catch (const base::Error& e) {
        ui::msgBox(core::LoggedFailureText(QStringLiteral("Web report settings"), e));
        return false;
    }
    ui::msgBox(QStringLiteral("Data Saved"));
    // This form closes itself after saving, where frmWebHeadFoot leaves that to its button. A
    // failure returns false before this point, with the window still open.
    close();
    return true;
}

}  // namespace online
