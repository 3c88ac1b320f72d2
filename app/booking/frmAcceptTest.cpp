/*
 * Builds the laboratory's test booking screen, fills it from settings and master tables, fits it
 * to the window and takes it through closing and reopening. The constructor creates all controls
 * once at design positions in twips; data is read later, when the first show event runs formLoad.
 * Each resize works out the panels afresh from their current geometry, so the steps there depend
 * on one another's order. reopen() gives back an unused patient code, resets the controls and
 * state, and loads again, which is why formLoad must work on a used screen as well as on a new
 * one. The entry mode, the saved flag and the two patient code strings decide together whether a
 * code is given back on leaving.
 */
#include "frmAcceptTest.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "BookingGrid.h"
#include "BookingServices.h"
#include "FocusEvents.h"
#include "LabNumbering.h"
#include "TwipsControls.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/Logs.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/frmDetailError.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace booking {

namespace {

// A number box starts at "0" rather than empty, the same state resetScreen puts it back to. The
// decimals argument sets the precision per box: 0 for ages and times, 2 for money, 9 for the
// concession boxes.
zvTextBox* numberBox(QWidget* parent, const char* name, int decimals, int left, int top, int width,
                     int height = 315) {
    auto* box = place<zvTextBox>(parent, name, left, top, width, height);
    box->setIsNumeric(true);
    box->setDecimalPlaces(decimals);
    box->setText(QStringLiteral("0"));
    return box;
}

// The editable flag matters later: setComboText puts an unlisted text into an editable list but
// leaves a fixed list as it is, and resetScreen clears typed text in editable lists alone.
QComboBox* combo(QWidget* parent, const char* name, bool editable, int left, int top, int width,
                 int height = 315) {
    auto* c = place<QComboBox>(parent, name, left, top, width, height);
    c->setEditable(editable);
    return c;
}

// The button takes no focus, so a click on it leaves the keyboard focus in the field being typed
// in and causes no focus-out there.
QToolButton* pickButton(QWidget* parent, const char* name, int left, int top) {
    auto* b = place<QToolButton>(parent, name, left, top, 315, 315);
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Panels hold other controls, and with a border they serve as drawn frames too. Qt stacks siblings
// in creation order, so a frame made before the controls it surrounds stays behind them; one made
// later would cover them.
QFrame* panel(QWidget* parent, const char* name, int left, int top, int width, int height,
              bool border = false) {
    auto* f = place<QFrame>(parent, name, left, top, width, height);
    if (border) f->setFrameShape(QFrame::Box);
    return f;
}

void setTwipsGeometry(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width),
                   ui::twipsToPixels(height));
}

// Widgets hold whole pixels while the layout arithmetic is in twips, so a size read back through
// here can differ slightly from the twips once given to it.
double tw(int pixels) {
    return ui::pixelsToTwips(pixels);
}

const QString kScreen = QStringLiteral("frmAcceptTest");

// The fast test panel's width as designed, and the least it is given.
constexpr double kFastPanelWidth = 4215;
constexpr double kFastPanelNarrowest = 1500;
// The least the collection-centre list keeps: its arrow and a few letters.
constexpr double kNarrowestCentreList = 700;

}  // namespace

// One string shared by all instances of the screen. A caller writes a lab number through the
// reference before the screen loads; formLoad opens that booking and empties the string, so the
// request counts for one load.
QString& frmAcceptTest::reopenlabno() {
    static QString value;
    return value;
}

// The build order sets the stacking: the pop-up panels come last and so lie above the rest of the
// screen. All controls exist before wireKeys and wireEvents run. No data is read here; that waits
// for the first show.
frmAcceptTest::frmAcceptTest(QWidget* parent) : QWidget(parent) {
    setObjectName(kScreen);
    setWindowTitle(QStringLiteral("Test Booking"));
    // Closing deletes the object, so a pointer to the screen is invalid afterwards. reopen()
    // starts a fresh booking without closing and keeps the same object.
    setAttribute(Qt::WA_DeleteOnClose);
    // The starting size lies above both limits in formResize (12120 wide, 8670 high), so the full
    // layout applies from the start.
    resize(ui::twipsToPixels(17760), ui::twipsToPixels(9000));
    buildButtons();
    buildHeader();
    buildMiddle();
    buildBottom();
    buildFastTestPanel();
    buildPanels();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The interval is set here but the timer is not started; resetScreen stops it in case it is
    // running.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmAcceptTest::Timer1_Timer);
    wireKeys();
    wireEvents();
}

frmAcceptTest::~frmAcceptTest() = default;

// ---- building ----

void frmAcceptTest::buildButtons() {
    Frame2 = panel(this, "Frame2", 0, 0, 12600, 975);
    struct B {
        QPushButton** target;
        const char* name;
        const char* text;
    };
    // Each row holds the address of a member pointer, so the loop can create the button and store
    // it in its member in one step. A new button needs a row here and, to be enabled again on
    // reopening, an entry in resetScreen's list.
    const B buttons[] = {
        {&CMDADD, "CMDADD", "Add"},          {&cmdedit, "cmdedit", "Edit"},
        {&cmdback, "cmdback", "Back"},       {&cmdnext, "cmdnext", "Next"},
        {&Cmdlist, "Cmdlist", "List"},       {&cmdsave, "cmdsave", "Save"},
        {&Cmdprint, "Cmdprint", "Print"},    {&cmdtest, "cmdtest", "Test"},
        {&cmdcancel, "cmdcancel", "Cancel"}, {&Cmdsettings, "Cmdsettings", "Settings"},
        {&cmddelete, "cmddelete", "Delete"}, {&Cmdbookslip, "Cmdbookslip", "Slip"},
        {&cmdexit, "cmdexit", "Exit"},       {&cmdadvance, "cmdadvance", "Advance"},
    };
    // Fourteen buttons at steps of 880 put the last at 120 + 13 * 880 = 11560, ending at 12400
    // within the 12600 of Frame2. Two more would not fit without a wider frame or narrower steps.
    int left = 120;
    for (const B& b : buttons) {
        *b.target = button(Frame2, b.name, QString::fromLatin1(b.text), left, 240, 840, 480);
        left += 880;
    }
    // It stands last in the row, so hiding it leaves no gap. formLoad shows it when the setting
    // sysadvbtn is on.
    cmdadvance->hide();
}

void frmAcceptTest::buildHeader() {
    Picture1 = panel(this, "Picture1", 120, 960, 13215, 2655);
    // The border is created before the other children of Picture1 so that it lies behind them. It
    // does not follow the panel's size by itself; formResize widens it.
    Shape2 = panel(Picture1, "Shape2", 0, 0, 13215, 2655, true);
    auto* p = Picture1;
    // First line: collection centre, patient code, date and time, lab number.
    lblCollcentre = caption(p, "lblCollcentre", QStringLiteral("Collection Center"), 120, 75, 1500);
    combcollcentre = combo(p, "combcollcentre", true, 1640, 60, 1500);
    // This box has exactly the place of the combcollcentre list above, so the two must not be
    // shown together.
    cmbcollcentre = place<QLineEdit>(p, "cmbcollcentre", 1640, 60, 1500, 315);
    cmbcollcentre->hide();
    // The hidden state of this label acts as the switch for the whole collection centre part:
    // layoutHeaderLine looks at it to decide whether the list goes too.
    lblCollcentre->hide();
    combcollcentre->hide();
    lblPatientID = caption(p, "lblPatientID", QStringLiteral("Patient ID"), 3260, 75, 1000);
    TxtPatientID = place<QLineEdit>(p, "TxtPatientID", 4280, 60, 1400, 315);
    lblDate = caption(p, "lblDate", QStringLiteral("Date"), 5800, 75, 500);
    zvDate1 = place<zvDate>(p, "zvDate1", 6320, 45, 2300, 345);
    lbhours = caption(p, "lbhours", QStringLiteral("* Time (hh:mm)"), 8720, 75, 1500);
    lbhours->setCursor(Qt::PointingHandCursor);
    zvhours = numberBox(p, "zvhours", 0, 10240, 60, 480);
    lblColon = caption(p, "lblColon", QStringLiteral(":"), 10740, 75, 120);
    zvminutes = numberBox(p, "zvminutes", 0, 10860, 60, 480);
    lblLabNo = caption(p, "lblLabNo", QStringLiteral("Lab No"), 11460, 75, 700);
    txtlabno = place<QLineEdit>(p, "txtlabno", 12180, 60, 1440, 315);
    txtlabno->setMaxLength(10);
    // With no text yet, the caption shrinks to next to nothing. placeHeaderLine gives it its real
    // place and width from the text it holds at that time.
    lblproposedlabno = caption(p, "lblproposedlabno", QString(), 13660, 75, 2400);
    {
        QFont f = lblproposedlabno->font();
        f.setItalic(true);
        lblproposedlabno->setFont(f);
        QPalette pal = lblproposedlabno->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 160));
        lblproposedlabno->setPalette(pal);
    }
    lblproposedlabno->setToolTip(QStringLiteral(
        "The booking gets its lab number when it is saved: the next free number of this "
        "series, which another desk's booking may take first."));
    lblproposedlabno->hide();

    // Second line: the patient.
    lblName = caption(p, "lblName", QStringLiteral("Name"), 120, 435, 600);
    precombo = combo(p, "precombo", true, 720, 420, 960);
    Text3 = place<QLineEdit>(p, "Text3", 1700, 420, 3300, 315);
    lblSex = caption(p, "lblSex", QStringLiteral("Sex"), 5100, 435, 450);
    SEXCOMBO = combo(p, "SEXCOMBO", false, 5560, 420, 1260);
    // The age boxes and the date of birth picker further down share the place at 6900. formLoad
    // shows one or the other by the setting syspatdob.
    frmage = panel(p, "frmage", 6900, 400, 3420, 355);
    caption(frmage, "lblAge", QStringLiteral("Age"), 0, 35, 420);
    txtage = numberBox(frmage, "txtage", 0, 430, 20, 560);
    caption(frmage, "lblMons", QStringLiteral("Mons"), 1060, 35, 560);
    txtmon = numberBox(frmage, "txtmon", 0, 1620, 20, 480);
    caption(frmage, "lblDays", QStringLiteral("Days"), 2180, 35, 520);
    txtday = numberBox(frmage, "txtday", 0, 2700, 20, 480);
    lbldob = caption(p, "lbldob", QStringLiteral("Date Of Birth"), 6900, 435, 1200);
    zvdob = place<zvDate>(p, "zvdob", 8120, 405, 1900, 345);
    Label24 = caption(p, "Label24", QStringLiteral("Regn.No"), 10440, 435, 800);
    TREGNO = place<QLineEdit>(p, "TREGNO", 11260, 420, 1840, 315);
    Label24->hide();
    TREGNO->hide();

    // Third line: referring consultant and sample collector.
    lblRefBy = caption(p, "lblRefBy", QStringLiteral("Referred By:"), 120, 795, 1100);
    Text4 = place<QLineEdit>(p, "Text4", 1240, 780, 1000, 315);
    imgadd = pickButton(p, "imgadd", 2260, 780);
    lreff = place<QLineEdit>(p, "lreff", 2600, 780, 3300, 315);
    Label9 = caption(p, "Label9", QStringLiteral("Sample  By"), 6020, 795, 1000);
    Text5 = place<QLineEdit>(p, "Text5", 7040, 780, 1000, 315);
    Image1 = pickButton(p, "Image1", 8060, 780);
    lsample = caption(p, "lsample", QString(), 8420, 795, 2400);

    // Fourth line: panel, record number, nationality.
    lblPanel = caption(p, "lblPanel", QStringLiteral("Panel Code"), 120, 1155, 1000);
    tpanel = place<QLineEdit>(p, "tpanel", 1240, 1140, 1000, 315);
    Image2 = pickButton(p, "Image2", 2260, 1140);
    lblPanelId = caption(p, "lblPanelId", QStringLiteral("Panel ID"), 2660, 1155, 800);
    txtpanelid = place<QLineEdit>(p, "txtpanelid", 3480, 1140, 1300, 315);
    // Despite its name this is a list, not a label: formLoad fills it with the kinds of record
    // number, and it is shown and hidden together with the Text6 box beside it.
    Label25 = combo(p, "Label25", false, 4900, 1140, 1500);
    Text6 = place<QLineEdit>(p, "Text6", 6420, 1140, 1400, 315);
    lblNationality = caption(p, "lblNationality", QStringLiteral("Nationality"), 7940, 1155, 1000);
    txtNationality = combo(p, "txtNationality", true, 8960, 1140, 1440);

    // Fifth line: regional name, e-mail, mobile.
    lblRegion = caption(p, "lblRegion", QStringLiteral("Name (Regional)"), 120, 1515, 1500);
    txtregion = place<QLineEdit>(p, "txtregion", 1640, 1500, 2900, 315);
    lblEmail = caption(p, "lblEmail", QStringLiteral("e-mail"), 4640, 1515, 600);
    txtemail = place<QLineEdit>(p, "txtemail", 5260, 1500, 2560, 315);
    lblMobile = caption(p, "lblMobile", QStringLiteral("Mobile No."), 7940, 1515, 1000);
    txtmobileno = place<QLineEdit>(p, "txtmobileno", 8960, 1500, 1440, 315);

    MSHFlexGrid1 = place<ui::Grid>(p, "MSHFlexGrid1", 10500, 1140, 2640, 1080);
    // The fixed row and column are removed so that all four columns and both rows hold data. The
    // grid stays hidden unless the setting lbdno is exactly "Y".
    MSHFlexGrid1->setFixedRows(0);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setCols(4);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->hide();

    // The width is given because the text is empty at this point; a width of 0 would size the
    // label to nothing and a later message would be cut.
    Pbal = caption(p, "Pbal", QString(), 120, 1860, 9000, 300);
    Pbal->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    Pbal->hide();
    Label13 = caption(p, "Label13",
                      QStringLiteral("F1: Select Test F2:Save Entry F3:Perform Test F4:New Booking "
                                     "F5:Payment Type F6:Delete Entry F7:Conc. F8:Add  Row         "
                                     "           F9: Tests Selected F11: Print Recipt  F12: "
                                     "Patient Details    Ctrl+F7:Payment Mode   Ctrl+F2:Show "
                                     "Concession  * Time in 24 Hours Format(Click on Time Label "
                                     "for more Information)"),
                      120, 2160, 13000, 480);
    Label13->setWordWrap(true);
    QFont small = Label13->font();
    // The key help is long, so it is shown at 85 percent of the normal font size and wrapped over
    // the 480 twips of height it has.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label13->setFont(small);
    Label13->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    lblLabel37 = caption(p, "lblLabel37", QStringLiteral("Ctrl+F3: Clinical Details"), 9240, 1860,
                         2400, 300);
}

void frmAcceptTest::buildMiddle() {
    Picture2 = panel(this, "Picture2", 53, 3720, 13215, 3015);
    Shape5 = panel(Picture2, "Shape5", 120, 120, 7335, 2775, true);
    Shape3 = panel(Picture2, "Shape3", 7440, 120, 3375, 2775, true);
    fg1 = place<ui::Grid>(Picture2, "fg1", 240, 240, 7095, 2535);
    fg1->setFixedCols(0);
    // Two editors wait hidden at the grid's top left corner, this one for text and zvtxt for
    // numbers with two decimals. resetScreen hides both and sets the edit row and column to -1.
    txt = place<QLineEdit>(Picture2, "txt", 240, 240, 1200, 315);
    txt->hide();
    zvtxt = numberBox(Picture2, "zvtxt", 2, 240, 240, 1200);
    zvtxt->setAlignment(1);
    zvtxt->hide();
    Label43 = caption(Picture2, "Label43", QStringLiteral("F1 : Choose Test"), 5400, 0, 1900, 240);
    // It stands on the grid frame's top line: drawn on the panel's own colour, as a
    // frame's title, the line runs up to it instead of striking its words through.
    Label43->setAutoFillBackground(true);
    Label43->setBackgroundRole(QPalette::Window);
    // The label is narrowed to its words because its filled background hides the frame line behind
    // it; at the full 1900 twips it would blank out more of the line than the title needs.
    Label43->resize(Label43->sizeHint().width(), Label43->height());
    Label43->setCursor(Qt::PointingHandCursor);
    Label43->hide();
    Picture4 = panel(Picture2, "Picture4", 7560, 240, 3135, 2535);
    struct T {
        QLabel** target;
        const char* name;
        const char* text;
    };
    const T totals[] = {{&TOTTEST, "TOTTEST", "Total Tests"}, {&Testamt, "Testamt", "Test Amt."},
                        {&TOTCONC, "TOTCONC", "Concession"},  {&EXAMT, "EXAMT", "Home Collection"},
                        {&taxamt, "taxamt", "Tax Amt"},       {&amttot, "amttot", "Net Amt"},
                        {&balamt, "balamt", "Balance"}};
    // Seven rows at steps of 350 start at 60, 410 and so on to 2160, and the last ends at 2460,
    // just inside the 2535 of Picture4. An eighth row would fall outside.
    int top = 60;
    int i = 0;
    for (const T& t : totals) {
        // The byte array made by toLatin1 lives until the end of this statement, so the name
        // pointer is good for this call and must not be stored for later use.
        caption(Picture4, QStringLiteral("lblTot%1").arg(i++).toLatin1().constData(),
                QString::fromLatin1(t.text), 60, top, 1500);
        *t.target = caption(Picture4, t.name, QStringLiteral("0"), 1600, top, 1440);
        (*t.target)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        top += 350;
    }
    amttot->setStyleSheet(QStringLiteral("font-weight: bold;"));
    balamt->setStyleSheet(QStringLiteral("font-weight: bold;"));

    // The grid belongs to the window and not to Picture2, so the edges of the middle panel do not
    // clip it when it is shown across them.
    fgtest = place<ui::Grid>(this, "fgtest", 5600, 3600, 7400, 2200);
    fgtest->setFixedCols(0);
    fgtest->hide();
}

void frmAcceptTest::buildBottom() {
    Picture3 = panel(this, "Picture3", 53, 6840, 13215, 2055);
    Shape6 = panel(Picture3, "Shape6", 0, 0, 13215, 855, true);
    Shape1 = panel(Picture3, "Shape1", 0, 720, 11655, 1215, true);
    auto* p = Picture3;
    lblPayType = caption(p, "lblPayType", QStringLiteral("Pay Type"), 120, 135, 900);
    pmode = combo(p, "pmode", false, 1040, 120, 1200);
    lblReceipt = caption(p, "lblReceipt", QStringLiteral("Receipt No."), 2360, 135, 1050);
    trectno = place<QLineEdit>(p, "trectno", 3420, 120, 1400, 315);
    trectno->setMaxLength(10);
    lblHomeColl = caption(p, "lblHomeColl", QStringLiteral("Home Collection"), 4900, 135, 1450);
    texamt = numberBox(p, "texamt", 2, 6460, 120, 1040);
    lblPaid = caption(p, "lblPaid", QStringLiteral("Paid"), 7620, 135, 500);
    tamtPAID = numberBox(p, "tamtPAID", 2, 8140, 120, 1200);
    lblotherPayment =
        caption(p, "lblotherPayment", QStringLiteral("Subsequent Payments "), 9460, 135, 1900);
    lblOtherPayVal = caption(p, "lblOtherPayVal", QStringLiteral("0"), 11380, 135, 1200);
    lblotherPayment->hide();
    lblOtherPayVal->hide();
    lblbillcancel =
        caption(p, "lblbillcancel", QStringLiteral("This Lab no is canceled"), 120, 480, 4000);
    lblbillcancel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    lblbillcancel->hide();

    Frame1 = place<QGroupBox>(p, "Frame1", 120, 860, 11400, 1020);
    Frame1->setTitle(QStringLiteral("Payments"));
    caption(Frame1, "lblConcAuth", QStringLiteral("Conc. Auth"), 120, 330, 1000);
    tconcauth = place<QLineEdit>(Frame1, "tconcauth", 1140, 315, 1100, 315);
    caption(Frame1, "lblConcDescr", QStringLiteral("Description"), 2360, 330, 1050);
    tconcdescr = place<QPlainTextEdit>(Frame1, "tconcdescr", 3420, 300, 3300, 660);
    caption(Frame1, "lblConcP", QStringLiteral("Conc.(%)"), 6840, 330, 900);
    tconcp = numberBox(Frame1, "tconcp", 9, 7760, 315, 900);
    caption(Frame1, "lblConcAmt", QStringLiteral("Conc Amt"), 8780, 330, 900);
    tconcamt = numberBox(Frame1, "tconcamt", 9, 9700, 315, 1100);
    // Both show the grid's concession, which every change of the totals writes
    // back: a booking concession is given through F7, so neither takes typing.
    tconcp->setLocked(true);
    tconcamt->setLocked(true);
    for (zvTextBox* b : {tconcp, tconcamt})
        b->setToolTip(QStringLiteral("F7 gives the booking a concession"));
    Label29 = caption(Frame1, "Label29", QStringLiteral("F7:  HIDE"), 6840, 780, 1000);
    Label30 = caption(Frame1, "Label30", QStringLiteral("X"), 11000, 60, 300);
    Label30->setCursor(Qt::PointingHandCursor);
}

void frmAcceptTest::buildFastTestPanel() {
    frmdet = place<QGroupBox>(this, "frmdet", 13440, 120, 4215, 8415);
    frmdet->setTitle(QStringLiteral("Fast Test Access"));
    frmdet->setAutoFillBackground(true);
    lblShortcut = caption(frmdet, "lblShortcut", QStringLiteral("Tests Shortcut"), 120, 300, 2000);
    // The twenty buttons run from 600 to 7440 in steps of 360 and the last ends at 7785, above the
    // links at 7900. Each gets its position in the Index property and an object name of its own,
    // Command3_0 to Command3_19, in place of the shared one.
    for (int i = 0; i < 20; ++i) {
        Command3[size_t(i)] = button(frmdet, "Command3", QString(), 120, 600 + i * 360, 3975, 345);
        Command3[size_t(i)]->setProperty("Index", i);
        Command3[size_t(i)]->setObjectName(QStringLiteral("Command3_%1").arg(i));
    }
    Label41 = caption(frmdet, "Label41", QStringLiteral("Show all Tests"), 120, 7900, 1800);
    Label39 = caption(frmdet, "Label39", QStringLiteral("Remove this feature X"), 2000, 7900, 2100);
    Label41->setCursor(Qt::PointingHandCursor);
    Label39->setCursor(Qt::PointingHandCursor);
    frmdet->hide();
    // This link is a child of the window and not of frmdet, so it can be shown while the fast test
    // panel is hidden.
    Label40 =
        caption(this, "Label40", QStringLiteral("Enable Fast Test Search"), 13320, 0, 2295, 255);
    Label40->setCursor(Qt::PointingHandCursor);
    Label40->hide();
}

void frmAcceptTest::buildPanels() {
    frmclinicaldet = place<QGroupBox>(this, "frmclinicaldet", 2760, 360, 6000, 2400);
    frmclinicaldet->setTitle(QStringLiteral("Clinical Details"));
    txtinvetdet = place<QPlainTextEdit>(frmclinicaldet, "txtinvetdet", 120, 300, 5760, 1500);
    cmdinvsave = button(frmclinicaldet, "cmdinvsave", QStringLiteral("OK"), 3720, 1880, 1000, 400);
    cmdinvcancel =
        button(frmclinicaldet, "cmdinvcancel", QStringLiteral("Cancel"), 4820, 1880, 1000, 400);
    frmclinicaldet->hide();

    picpaymode = panel(this, "picpaymode", 5280, 4080, 6400, 1900, true);
    // Without a fill of its own the panel would let the controls lying under it show through.
    picpaymode->setAutoFillBackground(true);
    caption(picpaymode, "lblPayMode", QStringLiteral("Pay Mode"), 120, 135, 900);
    cmbpaymode = combo(picpaymode, "cmbpaymode", false, 1040, 120, 1700);
    cmdok = button(picpaymode, "cmdok", QStringLiteral("Ok"), 5160, 100, 1000, 380);
    Frame3 = place<QGroupBox>(picpaymode, "Frame3", 120, 540, 6160, 1260);
    caption(Frame3, "lblChqDate", QStringLiteral("Date"), 120, 345, 500);
    TDATE = place<zvDate>(Frame3, "TDATE", 700, 300, 1900, 345);
    Label31 = caption(Frame3, "Label31", QStringLiteral("Cheque No."), 2760, 345, 1200);
    TCHQNO = place<QLineEdit>(Frame3, "TCHQNO", 3980, 330, 2040, 315);
    caption(Frame3, "lblBank", QStringLiteral("Bank"), 120, 780, 500);
    TBANK = place<QLineEdit>(Frame3, "TBANK", 700, 765, 5320, 315);
    // The date, cheque number and bank fields start hidden, so at first the pay mode panel offers
    // just the list and its Ok button.
    Frame3->hide();
    picpaymode->hide();

    Picture5 = panel(this, "Picture5", 0, 0, 5200, 900, true);
    Picture5->setAutoFillBackground(true);
    auto* note = caption(Picture5, "lblTimeNote",
                         QStringLiteral("In 24 Hours Format the time 1:00 PM will be treated as "
                                        "13:00 PM"),
                         120, 60, 4960, 420);
    note->setWordWrap(true);
    Command2 = button(Picture5, "Command2", QStringLiteral("Ok"), 4000, 480, 1000, 360);
    Picture5->hide();
}

// ---- helpers ----

QString frmAcceptTest::setting(const QString& code, const QString& defaultValue) const {
    return core::GetSetting(base::Value(code), defaultValue);
}

// Which texts count as "on" is decided by core::ToBool, and the default applies where the setting
// has no value. Where nothing but "Y" itself may count, formLoad compares the text directly
// instead.
bool frmAcceptTest::settingOn(const QString& code, const QString& defaultValue) const {
    return core::ToBool(setting(code, defaultValue));
}

void frmAcceptTest::trace(const QString& procedure, const QString& text) const {
    BookingTrace(kScreen, procedure, text);
}

// The log entry is written before any window opens, so it exists even if the program ends while
// the message is waiting. The message box holds the user until it is answered, and then the
// details window follows.
void frmAcceptTest::reportError(const QString& procedure, const base::Error& e) {
    core::LogError(procedure + QStringLiteral(" : ") + e.description(), false, 1, &e, kScreen);
    ui::msgBox(e.description());
    core::ShowErrorDetails(e.description(), QString(), this);
}

// The match is on the whole text without regard to case, so "male " is trimmed and finds "MALE".
// Text that is not in the list goes untrimmed into an editable list; a fixed list keeps its
// present choice, with no sign to the caller.
void frmAcceptTest::setComboText(QComboBox* c, const QString& text) {
    const int i = c->findText(text.trimmed(), Qt::MatchFixedString);
    if (i >= 0)
        c->setCurrentIndex(i);
    else if (c->isEditable())
        c->setEditText(text);
}

// ---- load ----

void frmAcceptTest::showEvent(QShowEvent* event) {
    // Show events come again after the window is hidden and shown, and loading then would wipe a
    // booking being entered; loaded_ limits this to the first. A database error is reported here
    // because exceptions must not leave a Qt event handler. The window still opens after a failed
    // load.
    if (!loaded_) {
        try {
            formLoad();
        } catch (const base::Error& e) {
            reportError(QStringLiteral("Form_Load"), e);
        }
    }
    QWidget::showEvent(event);
}

void frmAcceptTest::formLoad() {
    // Set before the work, so a load that fails halfway is not tried again at the next show.
    // reopen() calls this method directly, whatever the flag says.
    loaded_ = true;
    trace(QStringLiteral("Form_Load"), QStringLiteral("inside Form_Load"));
    Label43->hide();
    frmdet->hide();
    Label40->hide();
    fasttestsearch_ = true;
    newEntryStarted_ = false;

    // The lists are emptied before they are filled, here and below, because a reopened screen
    // loads a second time and would otherwise show each entry twice.
    cmbpaymode->clear();
    cmbpaymode->addItems({QStringLiteral("CASH"), QStringLiteral("BANK"), QStringLiteral("DRAFT"),
                          QStringLiteral("CREDIT CARD")});
    cmbpaymode->setCurrentIndex(0);
    // The two pop-up panels go back to their design places but keep the size they have now.
    setTwipsGeometry(picpaymode, 5280, 4080, tw(picpaymode->width()), tw(picpaymode->height()));
    setTwipsGeometry(frmclinicaldet, 2760, 360, tw(frmclinicaldet->width()),
                     tw(frmclinicaldet->height()));

    cmdadvance->setVisible(settingOn(QStringLiteral("sysadvbtn"), QStringLiteral("N")));
    showDob_ = settingOn(QStringLiteral("syspatdob"), QStringLiteral("N"));
    frmage->setVisible(!showDob_);
    lbldob->setVisible(showDob_);
    zvdob->setVisible(showDob_);
    // When the age boxes are used, the hidden picker holds the fixed date 1 January 1900 rather
    // than today, so it does not carry a plausible birth date.
    zvdob->setValue(showDob_ ? core::ServerNow() : base::DateTime::fromParts(1900, 1, 1));
    headCache_.load();

    if (settingOn(QStringLiteral("lbpatregion"), QStringLiteral("N"))) {
        QFont f = Text3->font();
        f.setFamily(core::GetReportValue(QStringLiteral("lbfntpname")));
        // The size is capped at 10, rounded, and raised to at least 8, so that the name still fits
        // its box: 14 gives 10, 9.6 gives 10, 8.4 gives 8 and 6 gives 8.
        double size =
            qRound(qMin(core::ToDbl(core::GetReportValue(QStringLiteral("lbszepname"))), 10.0));
        if (size < 8) size = 8;
        f.setPointSizeF(size);
        Text3->setFont(f);
        precombo->setFont(f);
    }
    const bool nations = settingOn(QStringLiteral("syasnation"), QStringLiteral("N"));
    if (nations) {
        txtNationality->clear();
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select code from nationmast order by code"));
        for (; !rs.eof(); rs.moveNext())
            txtNationality->addItem(core::ToStr(rs.value(0)).trimmed());
        // Adding the first item to an empty list selects it. The index -1 undoes that, so the
        // first nationality in the table is not booked for a patient nobody asked.
        txtNationality->setCurrentIndex(-1);
    }
    lblNationality->setVisible(nations);
    txtNationality->setVisible(nations);
    limitStoredBoxes();

    // No patient code has been drawn for this entry yet. On a reopened screen the old values must
    // already have been handed back, which is why reopen() does that first.
    prevpatcounter_.clear();
    issuedpatcode_.clear();
    allowLabDelete_ = settingOn(QStringLiteral("lbendelbtn"), QStringLiteral("N"));
    collCentreOn_ = settingOn(QStringLiteral("Iscolcentr"), QStringLiteral("N"));
    dayWiseLabNo_ = settingOn(QStringLiteral("lbdayno"), QStringLiteral("N"));
    allowLabNoChange_ = settingOn(QStringLiteral("lbchlabno"), QStringLiteral("Y"));
    deptWiseLabNo_ = settingOn(QStringLiteral("lbdlabno"), QStringLiteral("N"));
    allowTestModify_ = settingOn(QStringLiteral("LBMDTEST"), QStringLiteral("N"));
    concessionOn_ = settingOn(QStringLiteral("lbConc"), QStringLiteral("N"));
    // Deleting needs both the user role MANAGER, compared with its exact spelling, and the setting
    // lbendelbtn.
    cmddelete->setEnabled(core::app().currentUserRole == QLatin1String("MANAGER") &&
                          allowLabDelete_);
    // This hiding lasts only with the collection centre shown: layoutHeaderLine, called further
    // down, shows the picker again while lblCollcentre is hidden.
    if (settingOn(QStringLiteral("lbreqbktime"), QStringLiteral("N"))) zvDate1->hide();
    // This block can hide the four controls but does not show them, so resetScreen shows them
    // before a second load, in case the setting has changed in between.
    if (!settingOn(QStringLiteral("lbrqsampleby"), QStringLiteral("Y"))) {
        Label9->hide();
        lsample->hide();
        Text5->hide();
        Image1->hide();
    }
    // Only "Y" itself shows the department numbers.
    if (setting(QStringLiteral("lbdno"), QStringLiteral("N")) == QLatin1String("Y")) {
        MSHFlexGrid1->show();
        const int widths[] = {600, 750, 600, 750};
        for (int c = 0; c < 4; ++c) MSHFlexGrid1->setColWidth(c, widths[c]);
    }
    const bool mrd = settingOn(QStringLiteral("LBRQMRDNO"), QStringLiteral("N"));
    Label25->setVisible(mrd);
    Text6->setVisible(mrd);

    savedok_ = false;
    trace(QStringLiteral("Form_Load"),
          QStringLiteral("inside Form_Load and before collcentre combobox"));
    SEXCOMBO->clear();
    SEXCOMBO->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    SEXCOMBO->setCurrentIndex(0);
    combcollcentre->clear();
    if (collCentreOn_) {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select Code from collcentre order by code"));
        for (; !rs.eof(); rs.moveNext())
            combcollcentre->addItem(core::ToStr(rs.value(0)).trimmed());
    }
    // With collection centres off, or an empty table, one blank entry keeps the list from having
    // no current item.
    if (combcollcentre->count() == 0) combcollcentre->addItem(QStringLiteral(" "));
    Label25->clear();
    Label25->addItems({QStringLiteral("MRD No."), QStringLiteral("OPD No."),
                       QStringLiteral("IPD No."), QStringLiteral("IPD/Room No.")});
    Label25->setCurrentIndex(0);
    pmode->clear();
    pmode->addItems({QStringLiteral("CASH"), QStringLiteral("CREDIT"), QStringLiteral("FREE")});
    pmode->setCurrentIndex(0);
    precombo->clear();
    {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select code from prefixmas"));
        for (; !rs.eof(); rs.moveNext()) precombo->addItem(core::ToStr(rs.value(0)).trimmed());
        if (precombo->count() > 0) precombo->setCurrentIndex(0);
    }
    // The booking date comes from the server, so a workstation with a wrong clock does not change
    // it, and the time of day is dropped.
    zvDate1->setValue(base::DateTime::fromQDate(core::ServerNow().date()));
    Mshflexgridload();
    disablecontrols();
    if (collCentreOn_) showcollcentre();
    // The line is packed after showcollcentre has run, because packing skips hidden controls and
    // goes by the state they are in at that moment.
    layoutHeaderLine();
    zvhours->setText(QStringLiteral("0"));
    zvminutes->setText(QStringLiteral("0"));
    txtlabno->setEnabled(false);

    // A waiting lab number is opened only if it still exists; otherwise the screen simply starts
    // as a new one, without a message. This comes after the lists are filled, so that the
    // booking's values have their entries to be matched with.
    const QString reopen = reopenlabno().trimmed();
    if (!reopen.isEmpty()) {
        if (LabNoExists(reopen)) {
            txtlabno->setText(reopen);
            FILLDETAILS(reopen);
        }
    }
    // Emptied whether or not the number was found, so the next screen does not open the same
    // booking again.
    reopenlabno().clear();
    top20pics();
    // Taken after a booking may have been loaded, so the panel code the screen starts with is the
    // one later values are compared with, not an earlier blank.
    lastPanel_ = tpanel->text();
    trace(QStringLiteral("Form_Load"), QStringLiteral("outside Form_Load"));
}

// The fast test panel's buttons and links within its width: a test name longer
// than its button shows cut with "..." and whole in the button's tip (the
// button books the test under its whole name).
void frmAcceptTest::layoutFastTestPanel() {
    // A margin of 120 on each side is taken off: the design width of 4215 leaves 3975 for the
    // buttons, and the narrowest panel of 1500 leaves 1260.
    const double inner = tw(frmdet->width()) - 240;
    setTwipsGeometry(lblShortcut, 120, 300, qMin(2000.0, inner), 300);
    for (QPushButton* b : Command3) {
        setTwipsGeometry(b, 120, tw(b->y()), inner, tw(b->height()));
        // The full name is read from the property and not from the button's text, which may
        // already be cut. Otherwise a panel made narrow and then wide again would keep the
        // shortened name.
        const QString name = b->property(kFastTestName).toString();
        // The room for text is the button's width less the style's margin on both sides and 4
        // pixels to spare.
        const int room = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin) - 4;
        const QString shown = b->fontMetrics().elidedText(name, Qt::ElideRight, room);
        b->setText(shown);
        b->setToolTip(shown == name ? QString() : name);
    }
    // The two links side by side where the design's width allows, else one
    // under the other.
    const bool sideBySide = inner >= 3975;
    // Wrapping is set before the height is asked for below, since heightForWidth counts the extra
    // lines only when the label may wrap.
    Label39->setWordWrap(!sideBySide);
    if (sideBySide) {
        setTwipsGeometry(Label41, 120, 7900, 1800, 300);
        setTwipsGeometry(Label39, 2000, 7900, 2100, 300);
    } else {
        setTwipsGeometry(Label41, 120, 7900, inner, 300);
        // The second link starts directly under the first and is as high as its wrapped text
        // needs, so the two do not overlap at any panel width.
        Label39->setGeometry(Label41->x(), Label41->y() + Label41->height(), Label41->width(),
                             Label39->heightForWidth(Label41->width()));
    }
}

// When the collection centre is not shown, its list goes too and the date
// picker shows again; then the first header line is packed without the gap.
void frmAcceptTest::layoutHeaderLine() {
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // window is not on the screen yet, and the list would then be dropped wrongly.
    if (lblCollcentre->isHidden()) {
        combcollcentre->hide();
        zvDate1->show();
    }
    placeHeaderLine();
}

// The first header line from its left edge, each caption as wide as its text
// and each box at its design width. The design's places ran the lab number box
// past the header's edge with the collection centre shown, and cut "Collection
// Center"; where the header is still too narrow (a 1024-pixel monitor) the
// collection-centre list gives up the width the line lacks: a long code then
// scrolls in its box, and the lab number stays whole.
void frmAcceptTest::placeHeaderLine() {
    struct Item {
        QWidget* w;
        double designWidth;  // twips; 0 for a caption, which takes its text's width
        double gapBefore;    // twips after the item before
    };
    const Item items[] = {
        {lblCollcentre, 0, 0},    {combcollcentre, 1500, 30}, {lblPatientID, 0, 90},
        {TxtPatientID, 1400, 30}, {lblDate, 0, 90},           {zvDate1, 2300, 30},
        {lbhours, 0, 90},         {zvhours, 480, 30},         {lblColon, 0, 15},
        {zvminutes, 480, 15},     {lblLabNo, 0, 90},          {txtlabno, 1440, 30},
    };
    struct Placed {
        QWidget* w;
        int gap, width;  // pixels
    };
    // The widths are worked out for the whole line before anything is moved, because the lack of
    // room is known only once every shown item has been counted.
    std::vector<Placed> line;
    const int margin = ui::twipsToPixels(120);
    int used = margin;
    for (const Item& i : items) {
        // A hidden control takes neither width nor gap, so its neighbours close up.
        if (i.w->isHidden()) continue;
        int width = ui::twipsToPixels(i.designWidth);
        if (auto* l = qobject_cast<QLabel*>(i.w); l && i.designWidth == 0)
            width = l->fontMetrics().horizontalAdvance(l->text()) + 2;
        // The first shown item has no gap before it: with the collection centre hidden, the
        // patient caption starts right at the margin and its 90 twips are dropped.
        const int gap = line.empty() ? 0 : ui::twipsToPixels(i.gapBefore);
        used += gap + width;
        line.push_back({i.w, gap, width});
    }
    // The excess past the right margin, in pixels; zero or less means the line fits. With 27
    // pixels too many, a 100-pixel centre list shrinks to 73, but not below 700 twips. No other
    // box gives way, so with the list hidden the line keeps its full width.
    const int over = used - (Picture1->width() - margin);
    for (Placed& p : line)
        if (over > 0 && p.w == combcollcentre)
            p.width = qMax(ui::twipsToPixels(kNarrowestCentreList), p.width - over);
    int left = margin;
    for (const Placed& p : line) {
        left += p.gap;
        p.w->setGeometry(left, p.w->y(), p.width, p.w->height());
        left += p.width;
    }
    // The proposed lab number takes the room the line leaves; it never narrows the
    // line's own boxes.
    left += ui::twipsToPixels(90);
    // What is left after the last box, and never negative, so on a full line the label gets a
    // width of 0. A text longer than the room is cut and does not push against the boxes.
    const int room = qMax(0, Picture1->width() - margin - left);
    const int wanted =
        lblproposedlabno->fontMetrics().horizontalAdvance(lblproposedlabno->text()) + 2;
    lblproposedlabno->setGeometry(left, txtlabno->y(), qMin(room, wanted), txtlabno->height());
}

// ---- layout ----

void frmAcceptTest::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    formResize();
}

// Each step reads positions set by the steps before it: the header first, then the bottom panel,
// then the middle one between them, then the frames and grid inside. Changing the order would lay
// controls out by old sizes. In a window at or below the limits nothing is moved, and the controls
// keep the places they had.
void frmAcceptTest::formResize() {
    trace(QStringLiteral("Form_Resize"), QStringLiteral("inside Form_Resize"));
    const double height = tw(this->height());
    const double width = tw(this->width());
    if (height > 8670 && width > 12120) {
        auto L = [](QWidget* w) { return tw(w->x()); };
        auto T = [](QWidget* w) { return tw(w->y()); };
        auto W = [](QWidget* w) { return tw(w->width()); };
        auto H = [](QWidget* w) { return tw(w->height()); };
        // The panels grow up to 17400 twips, and never under the fast test panel,
        // which stands to their right.
        const double panels =
            qMax(13215.0, qMin(width - L(Picture1) - kFastPanelWidth - 360, 17400.0));
        // At the design width the formula gives 17760 - 120 - 4215 - 360 = 13065, so the least
        // width of 13215 holds. A window of 22000 gives 17305, and from 22095 on the panels stay
        // at 17400.
        setTwipsGeometry(Picture1, L(Picture1), T(Frame2) + H(Frame2) + 100, panels, H(Picture1));
        setTwipsGeometry(Shape2, L(Shape2), T(Shape2), W(Picture1), H(Shape2));
        // The bottom panel is placed from the window's lower edge with 400 twips kept free. Its
        // top must be set before the middle panel's height is taken from it.
        setTwipsGeometry(Picture3, L(Picture3), height - H(Picture3) - 400, W(Picture3),
                         H(Picture3));
        const double p2top = T(Picture1) + H(Picture1) + 100;
        // The middle panel takes the height left over. In a window 9000 high the bottom panel
        // starts at 6545 and this one at 3830, which leaves 6545 - 3830 - 200 = 2515, give or take
        // the rounding to pixels.
        setTwipsGeometry(Picture2, L(Picture2), p2top, W(Picture1), T(Picture3) - p2top - 200);
        setTwipsGeometry(Picture3, L(Picture3), T(Picture3), W(Picture1), H(Picture3));
        setTwipsGeometry(Shape1, L(Shape1), T(Shape1), W(Picture3), H(Shape1));
        setTwipsGeometry(Shape6, L(Shape6), T(Shape6), W(Picture3), H(Shape6));
        // The grid takes what the totals leave of the middle panel.
        setTwipsGeometry(Shape5, L(Shape5), T(Shape5),
                         qMax(W(Picture2) * 5 / 8, W(Picture2) - W(Shape3) - 2 * L(Shape5)),
                         H(Picture2) - 2 * T(Shape5));
        // In a panel 13215 wide, Shape5 gets the larger of 8259 and 13215 - 3375 - 240 = 9600.
        // Shape3 then runs from 9720 to 13095, which leaves the same 120 on the right as on the
        // left.
        setTwipsGeometry(Shape3, L(Shape5) + W(Shape5), T(Shape3), W(Shape3), H(Shape5));
        setTwipsGeometry(Picture4, L(Shape3) + 20, T(Picture4), W(Picture4), H(Picture4));
        setTwipsGeometry(fg1, L(fg1), T(fg1), W(Shape5) - 200, H(Shape5) - 200);
        // Set a second time because the height must follow the grid, whose new size is known only
        // after the line above.
        setTwipsGeometry(Picture4, L(Picture4), T(Picture4), W(Picture4), H(fg1));
        const double right = L(Picture1) + W(Picture1) + 120;
        // On a small monitor the fast test panel takes the room the panels leave
        // (on a 1024-pixel one the design's width reached past the window's edge);
        // only on a still narrower one does it cover their right edge.
        const double fast = qBound(kFastPanelNarrowest, width - right - 60, kFastPanelWidth);
        // With 13215-wide panels, right is 13455. A window of 17760 has room for the full 4215,
        // and one of 15360 leaves 15360 - 13455 - 60 = 1845. At 14000 the floor of 1500 applies
        // and the panel moves left to 12440, over the edge of the others.
        setTwipsGeometry(frmdet, qMin(right, width - fast - 60), T(Picture1), fast,
                         T(Picture3) + H(Picture3) - T(Picture1));
        setTwipsGeometry(Label40, qMin(right, width - W(Label40) - 60), T(Picture1) - 300,
                         W(Label40), H(Label40));
        // Both calls come last because they read the new widths of frmdet and Picture1. The header
        // is only placed again here; which of its controls show is left as formLoad decided.
        layoutFastTestPanel();
        placeHeaderLine();
    }
    trace(QStringLiteral("Form_Resize"), QStringLiteral("outside Form_Resize"));
}

// ---- closing ----

void frmAcceptTest::closeEvent(QCloseEvent* event) {
    // Closed from outside (the main window ending the program, the window's own
    // close box) with a booking being entered: the question Esc asks, and No
    // keeps the screen as it is.
    if (!closing_ && cmdsave->isEnabled() &&
        ui::msgBox(QStringLiteral("Close the screen without saving the booking?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes) {
        // Ignoring the event keeps the window open. The return comes before the patient code is
        // given back, so the entry goes on with the code it has.
        event->ignore();
        return;
    }
    // A failure here is logged without a message and does not stop the window from closing; the
    // cost is one unused patient code.
    try {
        givePatientCodeBack();
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Form_Unload : ") + e.description(), false, 1, &e, kScreen);
    }
    QWidget::closeEvent(event);
}

// A patient code that Add drew and no booking used goes back to counter PAT,
// only while the counter still holds it.
void frmAcceptTest::givePatientCodeBack() {
    // Only an entry started with Add and not yet saved may give a code back. In any other case the
    // code belongs to a stored patient, and lowering the counter would issue it twice.
    if (entrymode_ != QLatin1String("A") || savedok_) return;
    if (prevpatcounter_.trimmed().isEmpty() || issuedpatcode_.trimmed().isEmpty()) return;
    QString code = issuedpatcode_;
    // The Patient table is checked as well, because the code may have been stored there although
    // the booking itself was not saved.
    if (!core::IsValueAbsent(QStringLiteral("S"), code, QStringLiteral("Code"),
                             QStringLiteral("Patient")))
        return;
    // Both values are passed: the one to return to and the one the counter must still hold. If
    // another desk has drawn a code since, the counter stays and the number is skipped.
    core::SetCounterValue(QStringLiteral("PAT"), prevpatcounter_, issuedpatcode_, false);
    // Cleared so that a second call, such as a close after reopen(), finds nothing to give back.
    prevpatcounter_.clear();
    issuedpatcode_.clear();
}

// Inside the main window the surrounding sub window is closed, which closes this widget in turn
// and so runs closeEvent. Without a sub window the widget closes itself.
void frmAcceptTest::closeScreen() {
    closing_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// The code must be given back first, since resetScreen clears the entry mode and the codes that
// decide it. The signal goes out after the load, so receivers see the finished screen; if a step
// throws, the exception goes to the caller and no signal is sent.
void frmAcceptTest::reopen() {
    givePatientCodeBack();
    resetScreen();
    formLoad();
    emit reopened();
}

// Every control back to how the screen was built, and every screen value to
// that of a new screen, so that nothing of the closed booking carries over.
void frmAcceptTest::resetScreen() {
    txt->hide();
    zvtxt->hide();
    Timer1->stop();
    // Any mode other than "A" keeps givePatientCodeBack from acting until Add starts a new entry.
    entrymode_ = QStringLiteral("M");
    savedok_ = false;
    existingbooking_ = false;
    loadedcancellab_ = 0;
    prevpatcounter_.clear();
    issuedpatcode_.clear();
    showConcCols_ = false;
    newEntryStarted_ = false;
    dobKnown_ = true;
    patient_ = clsLabPatient{};
    diagnosis_ = treatdoc_ = mscheme_ = mplan_ = moptionn_ = mmainmember_ = mmemberno_ =
        mauthorisation_ = depno_ = QString();
    beforeFree_.clear();
    editRow_ = editCol_ = -1;
    // Each control is cleared by its kind, and the first matching type wins. Line edits also lose
    // their read-only state and their Tag, so no value remembered from the closed booking is
    // compared with the new one.
    for (QWidget* w : inputControls()) {
        w->setEnabled(true);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->clear();
            e->setReadOnly(false);
            e->setProperty("Tag", QString());
        } else if (auto* n = qobject_cast<zvTextBox*>(w)) {
            n->setText(QStringLiteral("0"));
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            t->clear();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Fixed lists are left alone here, because formLoad fills them again and selects their
            // first entry. In editable ones only the typed text goes; the entries stay until the
            // load replaces them.
            if (c->isEditable()) c->setEditText(QString());
        }
    }
    TxtPatientID->setProperty("Tag", QString());
    lreff->setStyleSheet(QString());
    lsample->clear();
    for (QLabel* l : {TOTTEST, Testamt, TOTCONC, EXAMT, taxamt, amttot, balamt})
        l->setText(QStringLiteral("0"));
    lblOtherPayVal->setText(QStringLiteral("0"));
    // The casts give the list one common element type; without them the compiler could not deduce
    // it from labels, boxes, grids and frames mixed together.
    for (QWidget* w :
         {static_cast<QWidget*>(Pbal), static_cast<QWidget*>(lblbillcancel),
          static_cast<QWidget*>(lblotherPayment), static_cast<QWidget*>(lblOtherPayVal),
          static_cast<QWidget*>(Label24), static_cast<QWidget*>(TREGNO),
          static_cast<QWidget*>(MSHFlexGrid1), static_cast<QWidget*>(fgtest),
          static_cast<QWidget*>(frmclinicaldet), static_cast<QWidget*>(picpaymode),
          static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Picture5),
          static_cast<QWidget*>(txt), static_cast<QWidget*>(zvtxt)})
        w->hide();
    // These are shown because formLoad, in its settings checks, only hides such controls. Without
    // this step one hidden for the last booking would stay hidden whatever the settings now say.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(zvDate1),
                       static_cast<QWidget*>(Label9), static_cast<QWidget*>(lsample),
                       static_cast<QWidget*>(Text5), static_cast<QWidget*>(Image1)})
        w->show();
    MSHFlexGrid1->clearCells();
    MSHFlexGrid1->setRows(2);
    Label31->setText(QStringLiteral("Cheque No."));
    // Equal widths as a starting point; formLoad sets 600 and 750 in turn when the department
    // numbers are shown.
    for (int c = 0; c < 4; ++c) MSHFlexGrid1->setColWidth(c, 600);
    // All buttons are enabled as on a new screen. formLoad runs after this and narrows it down,
    // for instance for the delete button by role and setting.
    for (QPushButton* b : {CMDADD, cmdedit, cmdback, cmdnext, Cmdlist, cmdsave, Cmdprint, cmdtest,
                           cmdcancel, Cmdsettings, cmddelete, Cmdbookslip, cmdexit, cmdadvance})
        b->setEnabled(true);
    // With the label hidden, the next layoutHeaderLine leaves the centre out of the line unless
    // the load has shown it again.
    lblCollcentre->hide();
    combcollcentre->hide();
    clearProposedLabNo();
}

}  // namespace booking
