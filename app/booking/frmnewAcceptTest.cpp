// The second booking screen: its layout, its opening, the view and entry states,
// the toolbar and the keys, the payments and home-collection panels, and the
// reload that replaces the screen by a fresh one in the same place.
#include "frmnewAcceptTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

#include "TwipsControls.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/Lookups.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace booking {

namespace {

constexpr int F(int n) {
    return ui::vbKey::F1 + n - 1;
}

const QString kValueLabel =
    QStringLiteral("QLabel, QLineEdit { background: rgb(0, 0, 128); color: white; }");

zvTextBox* numberBox(QWidget* parent, const char* name, int decimals, int left, int top, int width,
                     bool numeric = true) {
    auto* box = place<zvTextBox>(parent, name, left, top, width, 315);
    box->setIsNumeric(numeric);
    box->setDecimalPlaces(decimals);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setText(QStringLiteral("0"));
    return box;
}

QLabel* valueLabel(QWidget* parent, const char* name, int left, int top, int width) {
    auto* l = place<QLabel>(parent, name, left, top, width, 300);
    l->setStyleSheet(kValueLabel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setText(QStringLiteral("0"));
    return l;
}

QLineEdit* nameBox(QWidget* parent, const char* name, int left, int top, int width) {
    auto* e = place<QLineEdit>(parent, name, left, top, width, 315);
    e->setStyleSheet(kValueLabel);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QFrame* shape(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* f = place<QFrame>(parent, name, left, top, width, height);
    f->setFrameShape(QFrame::Box);
    f->lower();
    return f;
}

}  // namespace

frmnewAcceptTest::frmnewAcceptTest(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmnewAcceptTest"));
    setWindowTitle(QStringLiteral("Test Booking"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twipsToPixels(13700), ui::twipsToPixels(8000));
    buildToolbar();
    buildHeader();
    buildGridArea();
    buildTotals();
    buildPanels();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &frmnewAcceptTest::Timer1_Timer);
    wireEvents();
}

frmnewAcceptTest::~frmnewAcceptTest() = default;

QSize frmnewAcceptTest::sizeHint() const {
    return {ui::twipsToPixels(13700), ui::twipsToPixels(8000)};
}

// ---- building ----

void frmnewAcceptTest::buildToolbar() {
    TB1 = new QToolBar(this);
    TB1->setObjectName(QStringLiteral("TB1"));
    TB1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TB1->setGeometry(0, 0, ui::twipsToPixels(13700), ui::twipsToPixels(540));
    struct B {
        const char *key, *caption, *tip;
    };
    const B list[] = {
        {"ADD", "&Add", "Add a new Test"},
        {"EDIT", "&Edit", "Edit an Existing Test"},
        {"BACK", "&Back", "Moving To Previous Saved Test"},
        {"NEXT", "&Next", "Moving To Next Saved Test"},
        {"LIST", "&List", "Shows The List Of All The Saved Tests"},
        {"SAVE", "&Save", "Save This Test"},
        {"PRINT", "&Print", "Print Receipt"},
        {"TEST", "&Test", "Perform Test"},
        {"CANCEL", "&Cancel", "Canceling The Enterd Data"},
        {"SETTINGS", "Se&ttings", "Some Default Settings Do and Reload"},
        {"DELETE", "&Delete", "Deleting This Test"},
        {"EXIT", "E&xit", "Unload the Form"},
    };
    for (const B& b : list) {
        auto* a = TB1->addAction(QString::fromLatin1(b.caption));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        const QString key = QLatin1String(b.key);
        buttons_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { runCommand(key); });
    }
    buttons_.value(QStringLiteral("SETTINGS"))
        ->setStatusTip(QStringLiteral("Some Default Settings"));
    // The buttons take no focus, so that a field being left is validated only by
    // the field's own leaving.
    for (QAction* a : TB1->actions())
        if (QWidget* w = TB1->widgetForAction(a)) w->setFocusPolicy(Qt::NoFocus);
}

void frmnewAcceptTest::buildHeader() {
    Shape2 = shape(this, "Shape2", 60, 600, 13500, 2160);
    Label3 = caption(this, "Label3", QStringLiteral("Date"), 120, 720, 500);
    zvDate1 = place<zvDate>(this, "zvDate1", 700, 690, 1900, 345);
    zvDate1->setEnabled(false);
    lblCollcentre =
        caption(this, "lblCollcentre", QStringLiteral("Collection Center"), 2750, 720, 1580);
    combcollcentre = place<QComboBox>(this, "combcollcentre", 4400, 690, 1500, 315);
    combcollcentre->setEditable(true);
    cmbcollcentre = place<QLineEdit>(this, "cmbcollcentre", 4400, 690, 1500, 315);
    Label24 = caption(this, "Label24", QStringLiteral("Regn.No"), 6000, 720, 800);
    TREGNO = place<QLineEdit>(this, "TREGNO", 6850, 690, 1500, 315);
    for (QWidget* w : {static_cast<QWidget*>(lblCollcentre), static_cast<QWidget*>(combcollcentre),
                       static_cast<QWidget*>(cmbcollcentre), static_cast<QWidget*>(Label24),
                       static_cast<QWidget*>(TREGNO)})
        w->hide();

    Label5 = caption(this, "Label5", QStringLiteral("Name"), 120, 1110, 550);
    precombo = place<QComboBox>(this, "precombo", 700, 1080, 950, 315);
    precombo->setEditable(true);
    precombo->setEditText(QStringLiteral("Combo1"));
    Text3 = place<QLineEdit>(this, "Text3", 1700, 1080, 3300, 315);
    Label6 = caption(this, "Label6", QStringLiteral("Sex"), 5150, 1110, 400);
    SEXCOMBO = place<QComboBox>(this, "SEXCOMBO", 5600, 1080, 1200, 315);
    caption(this, "Label7", QStringLiteral("Age"), 7000, 1110, 400);
    txtage = numberBox(this, "txtage", 0, 7420, 1080, 550);
    caption(this, "Label10", QStringLiteral("Mons"), 8050, 1110, 500);
    txtmon = numberBox(this, "txtmon", 0, 8560, 1080, 450);
    caption(this, "Label11", QStringLiteral("Days"), 9100, 1110, 450);
    txtday = numberBox(this, "txtday", 0, 9560, 1080, 450);

    Label8 = caption(this, "Label8", QStringLiteral("Reffered By:"), 120, 1500, 1150);
    Text4 = place<QLineEdit>(this, "Text4", 1300, 1470, 1000, 315);
    lreff = nameBox(this, "lreff", 2350, 1470, 3000);
    Label9 = caption(this, "Label9", QStringLiteral("Sample  By :"), 5500, 1500, 1050);
    Text5 = place<QLineEdit>(this, "Text5", 6600, 1470, 1000, 315);
    lsample = place<QLabel>(this, "lsample", 7650, 1470, 2400, 315);
    lsample->setStyleSheet(kValueLabel);

    CAPREFF1 = caption(this, "CAPREFF1", QStringLiteral("Ref By (2) :"), 120, 1890, 1150);
    Trefby1 = place<QLineEdit>(this, "Trefby1", 1300, 1860, 1000, 315);
    LREFF1 = nameBox(this, "LREFF1", 2350, 1860, 3000);
    Label26 = caption(this, "Label26", QStringLiteral("Panel Code"), 5500, 1890, 1050);
    tpanel = place<QLineEdit>(this, "tpanel", 6600, 1860, 1000, 315);
    Text1 = nameBox(this, "Text1", 7650, 1860, 2400);
    Text1->hide();

    CAPREFF2 = caption(this, "CAPREFF2", QStringLiteral("Ref By (3) :"), 120, 2280, 1150);
    Trefby2 = place<QLineEdit>(this, "Trefby2", 1300, 2250, 1000, 315);
    LREFF2 = nameBox(this, "LREFF2", 2350, 2250, 3000);
    for (QWidget* w : {static_cast<QWidget*>(CAPREFF1), static_cast<QWidget*>(Trefby1),
                       static_cast<QWidget*>(LREFF1), static_cast<QWidget*>(CAPREFF2),
                       static_cast<QWidget*>(Trefby2), static_cast<QWidget*>(LREFF2)})
        w->hide();

    // The home-collection settings and the department numbers share one place.
    Frame3 = place<QGroupBox>(this, "Frame3", 10200, 660, 3200, 1000);
    Frame3->setTitle(QStringLiteral("Home Collection Settings"));
    caption(Frame3, "Label2", QStringLiteral("Amount"), 120, 420, 800);
    zvTextBox1 = numberBox(Frame3, "zvTextBox1", 0, 1000, 390, 1500, false);
    Frame3->hide();
    MSHFlexGrid1 = place<ui::Grid>(this, "MSHFlexGrid1", 10200, 660, 3200, 2000);
    MSHFlexGrid1->setFixedRows(0);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setCols(4);
    MSHFlexGrid1->setRows(1);
    MSHFlexGrid1->hide();
}

void frmnewAcceptTest::buildGridArea() {
    Shape5 = shape(this, "Shape5", 60, 2820, 8400, 3660);
    fg1 = place<ui::Grid>(this, "fg1", 120, 2880, 8280, 3540);
    txt = place<QLineEdit>(fg1->viewport(), "txt", 0, 0, 1200, 300);
    txt->setText(QStringLiteral("Text6"));
    txt->hide();
    zvtxt = numberBox(fg1->viewport(), "zvtxt", 2, 0, 0, 1200);
    zvtxt->hide();

    shape(this, "Shape4", 8500, 2820, 5060, 3660);
    Frame2 = place<QGroupBox>(this, "Frame2", 8600, 2880, 2000, 1000);
    Frame2->setTitle(QStringLiteral("Select"));
    Option1 = place<QRadioButton>(Frame2, "Option1", 120, 300, 1700, 300);
    Option1->setText(QStringLiteral("&Tests"));
    Option2 = place<QRadioButton>(Frame2, "Option2", 120, 620, 1700, 300);
    Option2->setText(QStringLiteral("&Profiles"));
    Chome = place<QCheckBox>(this, "Chome", 8600, 3960, 2400, 300);
    Chome->setText(QStringLiteral("&Home Collection"));
    Chome->hide();
    chksend = place<QCheckBox>(this, "chksend", 8600, 4320, 2580, 300);
    chksend->setText(QStringLiteral("Send To &Refferal Doctor"));
    Command1 = booking::button(this, "Command1", QStringLiteral("Add Test Details"), 8600, 4700,
                               1800, 400);
    Command1->hide();
}

void frmnewAcceptTest::buildTotals() {
    shape(this, "Shape3", 11200, 2880, 2300, 3540);
    struct T {
        const char *label, *text, *value;
        QLabel** target;
    };
    const T rows[] = {
        {"testcount", "Total Tests", "TOTTEST", &TOTTEST},
        {"Label12", "Test Amt.", "Testamt", &Testamt},
        {"Label32", "Concession", "TOTCONC", &TOTCONC},
        {"Label33", "Extra Amt", "EXAMT", &EXAMT},
        {"Label36", "Net Amt", "amttot", &amttot},
        {"Label22", "Balance", "balamt", &balamt},
    };
    int top = 2960;
    for (const T& r : rows) {
        caption(this, r.label, QString::fromLatin1(r.text), 11280, top, 1000);
        *r.target = valueLabel(this, r.value, 12300, top, 1150);
        top += 560;
    }

    shape(this, "Shape6", 60, 6540, 13500, 480);
    caption(this, "Label1", QStringLiteral("Home Collection"), 120, 6630, 1500);
    texamt = numberBox(this, "texamt", 0, 1650, 6600, 900, false);
    caption(this, "Label21", QStringLiteral("Paid"), 2650, 6630, 450);
    tamtPAID = numberBox(this, "tamtPAID", 2, 3150, 6600, 1200);
    caption(this, "Label27", QStringLiteral("Pay Mode"), 4500, 6630, 850);
    pmode = place<QComboBox>(this, "pmode", 5400, 6600, 1300, 315);
    Label4 = caption(this, "Label4", QStringLiteral("Cntrl + O : Home Collection Settings"), 6850,
                     6630, 3300);
    Pbal = caption(this, "Pbal", QStringLiteral("Label28"), 10200, 6630, 3300);
    Pbal->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    Pbal->hide();

    shape(this, "Shape1", 60, 7080, 13500, 360);
    Label13 =
        caption(this, "Label13",
                QStringLiteral("F2: Save Entry F3: Credit F4: Free F5: Cash F6: Delete Entry "
                               "F7: Conc.  F8: Add  Row  F9: Tests Selected F11: Print Recipt"),
                120, 7120, 13300);
}

void frmnewAcceptTest::buildPanels() {
    Frame1 = place<QGroupBox>(this, "Frame1", 1200, 7440, 6200, 2700);
    Frame1->setTitle(QStringLiteral("Payments"));
    caption(Frame1, "Label14", QStringLiteral("Reciept No."), 120, 330, 1100);
    trectno = place<QLineEdit>(Frame1, "trectno", 1300, 300, 1500, 315);
    trectno->setEnabled(false);
    caption(Frame1, "Label16", QStringLiteral("Conc. Auth"), 120, 720, 1100);
    tconcauth = place<QLineEdit>(Frame1, "tconcauth", 1300, 690, 1500, 315);
    caption(Frame1, "Label17", QStringLiteral("Conc.(%)"), 3000, 720, 900);
    tconcp = numberBox(Frame1, "tconcp", 15, 3950, 690, 1200);
    caption(Frame1, "Label18", QStringLiteral("Conc Amt"), 120, 1110, 1100);
    tconcamt = numberBox(Frame1, "tconcamt", 2, 1300, 1080, 1500);
    caption(Frame1, "Label28", QStringLiteral("Description"), 120, 1500, 1100);
    tconcdescr = place<QPlainTextEdit>(Frame1, "tconcdescr", 1300, 1470, 4700, 900);
    Label30 = caption(Frame1, "Label30", QStringLiteral("X"), 5900, 60, 200);
    Label30->setCursor(Qt::PointingHandCursor);
    Label29 = caption(Frame1, "Label29", QStringLiteral("F7:  HIDE"), 4300, 1110, 900);
    zvtxt2 = numberBox(Frame1, "zvtxt2", 2, 3000, 1080, 1000);
    zvtxt2->hide();
    Frame1->hide();
    // The panels stand over the fields below them.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame3)})
        w->setAutoFillBackground(true);

    fg2 = place<ui::Grid>(this, "fg2", 1320, 4800, 6000, 1900);
    fg2->hide();
    fgtest = place<ui::Grid>(this, "fgtest", 4600, 3600, 7200, 2800);
    fgtest->hide();
}

// ---- opening ----

void frmnewAcceptTest::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    try {
        formLoad();
    } catch (const base::Error& e) {
        showError(e);
    }
}

QString frmnewAcceptTest::setting(const QString& code, const QString& defaultValue) {
    return core::GetSetting(base::Value(code), defaultValue, &shownCodes_);
}

QStringList frmnewAcceptTest::shownSettingCodes() const {
    QStringList codes;
    for (const base::Value& v : shownCodes_) codes << core::ToStr(v);
    return codes;
}

bool frmnewAcceptTest::isManager() const {
    return core::app().currentUserRole == QLatin1String("MANAGER");
}

void frmnewAcceptTest::readSettings() {
    auto on = [this](const char* code, const QString& fallback = QString()) {
        return core::ToBool(setting(QLatin1String(code), fallback));
    };
    allowDelete_ = on("lbendelbtn");
    centreOn_ = on("LBopvemra");
    autoReceipt_ = on("lbrctAC");
    dosReceipt_ = on("LBCONACRCTD");
    windowsReceipt_ = on("LBCONACRCTW");
    setting(QStringLiteral("LBCONACPER"), QString());
    setting(QStringLiteral("lbdayno"), QStringLiteral("N"));
    setting(QStringLiteral("lbchlabno"), QStringLiteral("Y"));
    setting(QStringLiteral("LBMDTEST"), QString());
    setting(QStringLiteral("lbtsdpwise"), QString());
    setting(QStringLiteral("lbdlabno"), QString());
    setting(QStringLiteral("lbdlabno"), QStringLiteral("N"));
    setting(QStringLiteral("LBRQCAT"), QStringLiteral("N"));
    payOption_ = on("lbrqpay", QStringLiteral("N"));
    concessionOn_ = on("lbConc", QStringLiteral("N"));
}

void frmnewAcceptTest::formLoad() {
    newEntry_ = false;
    shownCodes_.clear();
    readSettings();
    button("DELETE")->setEnabled(isManager() && allowDelete_);
    if (!core::ToBool(setting(QStringLiteral("lbrqsampleby"), QStringLiteral("Y")))) {
        Label9->hide();
        lsample->hide();
        Text5->hide();
    }
    // Read past the settings-shown list: the editor offers only what the user set
    // on this screen.
    if (core::GetSetting(base::Value(QStringLiteral("lbdno")), QString()) == QLatin1String("Y")) {
        MSHFlexGrid1->show();
        const int widths[] = {600, 750, 600, 750};
        for (int c = 0; c < 4; ++c) MSHFlexGrid1->setColWidth(c, widths[c]);
    }
    saved_ = false;
    SEXCOMBO->clear();
    SEXCOMBO->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    SEXCOMBO->setCurrentIndex(0);
    combcollcentre->clear();
    if (centreOn_) {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select code from collcentre"));
        for (; !rs.eof(); rs.moveNext()) combcollcentre->addItem(core::ToStr(rs.value(0)));
    }
    if (combcollcentre->count() == 0) combcollcentre->addItem(QStringLiteral(" "));
    pmode->clear();
    pmode->addItems({QStringLiteral("CASH"), QStringLiteral("CREDIT"), QStringLiteral("FREE")});
    pmode->setCurrentIndex(0);
    precombo->clear();
    {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select code from prefixmas"));
        for (; !rs.eof(); rs.moveNext()) precombo->addItem(core::ToStr(rs.value(0)));
        if (precombo->count() > 0) precombo->setCurrentIndex(0);
    }
    zvDate1->setValue(core::ServerNow().datePart());
    Mshflexgridload();
    postVouchers_ = true;
    LoadBooking(startLabNo_);
    if (!Chome->isChecked()) {
        Frame1->resize(Frame1->width(), ui::twipsToPixels(2700));
        fg2->setEnabled(false);
    }
    disableEntry();
    if (centreOn_) showCentreFields();
}

void frmnewAcceptTest::showCentreFields() {
    for (QWidget* w : {static_cast<QWidget*>(Chome), static_cast<QWidget*>(LREFF1),
                       static_cast<QWidget*>(LREFF2), static_cast<QWidget*>(Trefby1),
                       static_cast<QWidget*>(Trefby2), static_cast<QWidget*>(CAPREFF1),
                       static_cast<QWidget*>(CAPREFF2), static_cast<QWidget*>(lblCollcentre),
                       static_cast<QWidget*>(combcollcentre)})
        w->show();
}

// ---- states ----

QList<QWidget*> frmnewAcceptTest::entryControls() const {
    return {zvDate1,       combcollcentre, TREGNO,     precombo,     Text3,  Text4,
            lreff,         Trefby1,        LREFF1,     Trefby2,      LREFF2, tpanel,
            Text1,         Text5,          SEXCOMBO,   txtage,       txtmon, txtday,
            cmbcollcentre, Frame3,         zvTextBox1, MSHFlexGrid1, fg1,    txt,
            zvtxt,         Frame2,         Option1,    Option2,      Chome,  chksend,
            Command1,      texamt,         tamtPAID,   pmode,        Frame1, trectno,
            tconcauth,     tconcp,         tconcamt,   tconcdescr,   zvtxt2, fg2,
            fgtest};
}

QAction* frmnewAcceptTest::button(const char* key) const {
    return buttons_.value(QLatin1String(key));
}

void frmnewAcceptTest::enableEntry(bool clear) {
    for (QWidget* w : entryControls()) w->setEnabled(true);
    if (Timer1->interval() > 0) Timer1->start();
    if (clear) {
        for (QWidget* w : entryControls()) {
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                if (c->count() > 0) c->setCurrentIndex(0);
            } else if (auto* n = qobject_cast<zvTextBox*>(w)) {
                n->setText(QStringLiteral("0"));
            } else if (auto* d = qobject_cast<zvDate*>(w)) {
                d->setValue(core::ServerNow());
            } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
                b->setChecked(false);
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                e->clear();
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                p->clear();
            }
        }
        txt->hide();
        zvtxt->hide();
        Mshflexgridload();
    }
    for (const char* key : {"ADD", "EDIT", "DELETE", "BACK", "LIST", "NEXT"})
        button(key)->setEnabled(false);
    button("SAVE")->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(tconcamt), static_cast<QWidget*>(tconcp),
                       static_cast<QWidget*>(tconcauth), static_cast<QWidget*>(tconcdescr)})
        w->setEnabled(concessionOn_);
    tamtPAID->setEnabled(payOption_);
    if (!isManager()) zvDate1->setEnabled(false);
}

void frmnewAcceptTest::disableEntry() {
    for (QWidget* w : entryControls()) w->setEnabled(false);
    Timer1->stop();
    button("DELETE")->setEnabled(isManager() && allowDelete_);
    button("SAVE")->setEnabled(false);
    if (labNo_.trimmed().isEmpty())
        for (const char* key : {"BACK", "LIST", "NEXT"}) button(key)->setEnabled(false);
}

// ---- commands, keys and errors ----

void frmnewAcceptTest::showError(const base::Error& e) {
    // The database's own words (the driver's text, the statement) stay in the log.
    ui::msgBox(core::ShownText(e, QStringLiteral("frmnewAcceptTest")));
}

void frmnewAcceptTest::runCommand(const QString& key) {
    if (!buttons_.value(key) || !buttons_.value(key)->isEnabled()) return;
    try {
        if (key == QLatin1String("ADD"))
            addEntry();
        else if (key == QLatin1String("EDIT"))
            editEntry();
        else if (key == QLatin1String("BACK"))
            previousEntry();
        else if (key == QLatin1String("NEXT"))
            nextEntry();
        else if (key == QLatin1String("LIST"))
            listEntries();
        else if (key == QLatin1String("SAVE")) {
            saveEntry();
            if (saved_) reload(labNo_);
        } else if (key == QLatin1String("PRINT"))
            printReceipt(true);
        else if (key == QLatin1String("TEST"))
            performTests();
        else if (key == QLatin1String("CANCEL"))
            cancelEntry();
        else if (key == QLatin1String("SETTINGS"))
            openSettings();
        else if (key == QLatin1String("DELETE"))
            deleteEntry();
        else if (key == QLatin1String("EXIT"))
            exitScreen();
    } catch (const base::Error& e) {
        showError(e);
    }
}

void frmnewAcceptTest::wireEvents() {
    keys_ = ui::FocusKeyLayer::install(this);
    keys_->setKeyDown([this](int& key, int shift) { keyDown(key, shift); });
    connect(Option1, &QRadioButton::clicked, this, [this] { core::TrySetFocus(fg1); });
    connect(Option2, &QRadioButton::clicked, this, [this] { core::TrySetFocus(fg1); });
    Label30->installEventFilter(this);
    Label29->installEventFilter(this);
    wireHeader();
    wireAmounts();
    wireGrid();
}

void frmnewAcceptTest::guardedRun(const std::function<void()>& work) {
    try {
        work();
    } catch (const base::Error& e) {
        showError(e);
    }
}

void frmnewAcceptTest::validate(QWidget* field, std::function<void()> check) {
    // No check of this screen keeps the focus: each corrects or fills its field.
    keys_->setValidator(field, [this, check](bool) {
        if (loading_) return true;
        try {
            check();
        } catch (const base::Error& e) {
            showError(e);
        }
        return true;
    });
}

bool frmnewAcceptTest::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Label30 && event->type() == QEvent::MouseButtonRelease) ||
        (watched == Label29 && event->type() == QEvent::MouseButtonDblClick)) {
        Frame1->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmnewAcceptTest::keyDown(int& keyCode, int shift) {
    const int key = keyCode;
    if (key == 0 || key == ui::vbKey::Shift || key == ui::vbKey::Control || key == ui::vbKey::Menu)
        return;
    // Enter in a cell editor closes it into the grid.
    QWidget* focus = QApplication::focusWidget();
    if (key == ui::vbKey::Return && shift == 0 && focus == txt) {
        keyCode = 0;
        guardedRun([this] {
            txt_Validate();
            core::TrySetFocus(fg1);
        });
        return;
    }
    if (key == ui::vbKey::Return && shift == 0 && focus == zvtxt->textBox()) {
        keyCode = 0;
        guardedRun([this] { gridfocus(); });
        return;
    }
    core::EnterAsTab(this, keyCode);
    if (keyCode == 0) return;
    try {
        if (key == ui::vbKey::Escape) {
            keyCode = 0;
            exitScreen();
            return;
        }
        if (shift == 0) {
            switch (key) {
                case F(2):
                    keyCode = 0;
                    if (button("SAVE")->isEnabled()) {
                        saveEntry();
                        if (saved_) reload(labNo_);
                    }
                    return;
                case F(3):
                    pmode->setCurrentText(QStringLiteral("CREDIT"));
                    settle(newEntry_);
                    return;
                case F(4):
                    pmode->setCurrentText(QStringLiteral("FREE"));
                    settle(newEntry_);
                    return;
                case F(5):
                    pmode->setCurrentText(QStringLiteral("CASH"));
                    settle(newEntry_);
                    return;
                case F(6):
                    if (fg1->hasFocus()) {
                        keyCode = 0;
                        clearRow();
                    }
                    return;
                case F(7):
                    keyCode = 0;
                    if (Frame1->isEnabled()) paymentsFrame();
                    return;
                case F(8):
                    keyCode = 0;
                    if (fg1->isEnabled()) fg1->setRows(fg1->rows() + 1);
                    return;
                case F(9):
                    keyCode = 0;
                    tests();
                    return;
                case F(11):
                    keyCode = 0;
                    printReceipt(false);
                    return;
                case F(12):
                    keyCode = 0;
                    core::TrySetFocus(fg1);
                    return;
                default:
                    return;
            }
        }
        if (shift == ui::vbShift::Ctrl) {
            if (key == 'P') {
                keyCode = 0;
                if (!core::TrySetFocus(tpanel))
                    throw base::Error(5, QStringLiteral("Invalid procedure call or argument"),
                                      QStringLiteral("frmnewAcceptTest"));
            } else if (key == 'O') {
                keyCode = 0;
                homeCollectionSettings();
            }
            return;
        }
        if (shift == ui::vbShift::Alt) {
            static const QHash<int, QString> alt = {
                {'A', QStringLiteral("ADD")},    {'E', QStringLiteral("EDIT")},
                {'N', QStringLiteral("NEXT")},   {'B', QStringLiteral("BACK")},
                {'C', QStringLiteral("CANCEL")}, {'X', QStringLiteral("EXIT")},
                {'T', QStringLiteral("TEST")},   {'P', QStringLiteral("PRINT")},
            };
            if (key == 'S') {
                keyCode = 0;
                if (button("SAVE")->isEnabled()) saveEntry();
                return;
            }
            if (alt.contains(key)) {
                keyCode = 0;
                runCommand(alt.value(key));
            }
        }
    } catch (const base::Error& e) {
        showError(e);
    }
}

void frmnewAcceptTest::paymentsFrame() {
    Frame1->move(ui::twipsToPixels(1200), ui::twipsToPixels(2100));
    Frame1->setVisible(Frame1->isHidden());
    if (Frame1->isHidden()) return;
    Frame1->raise();
    if (concessionOn_) core::TrySetFocus(tconcauth);
    if (autoReceipt_) {
        if (trectno->text().trimmed().isEmpty()) {
            trectno->setText(accounts::NextFreeReceiptNo());
            shownReceipt_ = trectno->text();
        }
    } else {
        trectno->setEnabled(true);
        core::TrySetFocus(trectno);
        postVouchers_ = false;
    }
}

void frmnewAcceptTest::homeCollectionSettings() {
    Frame3->setVisible(Frame3->isHidden());
    if (!Frame3->isHidden()) Frame3->raise();
    zvTextBox1->setText(base::numberText(core::ToDbl(
        base::Value(core::LookupWhere(QStringLiteral("CODE"), QStringLiteral("HC"),
                                      QStringLiteral("LABLEDGERS"), QStringLiteral("AMT"))))));
}

void frmnewAcceptTest::Timer1_Timer() {
    Pbal->setVisible(Pbal->isHidden());
}

// ---- closing and the reload ----

void frmnewAcceptTest::exitScreen() {
    saved_ = false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// A fresh screen in the same place: as a child window of the same frame at the
// same size, or as a window of its own where this one stood.
void frmnewAcceptTest::reload(const QString& labNo) {
    if (reloading_) return;
    reloading_ = true;
    auto* fresh = new frmnewAcceptTest;
    fresh->setStartLabNo(labNo);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        QMdiArea* area = sub->mdiArea();
        const QRect place = sub->geometry();
        const bool maximised = sub->isMaximized();
        sub->close();
        if (area) {
            QMdiSubWindow* next = area->addSubWindow(fresh);
            next->setAttribute(Qt::WA_DeleteOnClose);
            if (maximised) {
                next->showMaximized();
            } else {
                next->setGeometry(place);
                next->show();
            }
            area->setActiveSubWindow(next);
        } else {
            fresh->show();
        }
    } else {
        fresh->setParent(parentWidget(), windowFlags());
        fresh->setGeometry(geometry());
        close();
        fresh->show();
    }
    emit reloaded(fresh);
}

}  // namespace booking
