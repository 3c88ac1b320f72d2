/*
 * Builds the tabbed settings window and moves values between its controls, the settings store and
 * the tables companysetting and BookSlipFormat. The constructor creates the pages, tags the bound
 * controls with their setting codes, wires the buttons and ends with loadWindow. That fills the
 * controls and has noteShown keep the texts as stored; a save compares them with boxTexts and
 * passes the differing names to storeOnce. The four-inch OK and the two Update buttons write at
 * once, apart from that path. Three hooks lead to windows defined elsewhere and must be set before
 * construction, or their buttons stay disabled.
 */
#include "frmLabtunset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/ProgramValues.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "app/core/Settings.h"
#include "platform/base/ProgramFolder.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Prompter.h"
#include "zvTextBox.h"

namespace core {
namespace {

// The hook lives in a function's static, so one value serves all windows of this class and exists
// from the first call, whichever code sets it. An empty function means that no editor was
// supplied. The two hooks below work the same way.
std::function<QString(const QString&, const QString&)>& richTextHook() {
    static std::function<QString(const QString&, const QString&)> hook;
    return hook;
}
std::function<void()>& countersHook() {
    static std::function<void()> hook;
    return hook;
}
std::function<void()>& logoHook() {
    static std::function<void()> hook;
    return hook;
}

// The list's texts and receiptLetters run in parallel: the item at index 5, "Draft 4 inch Report",
// is stored as 'F', also at index 5. A style added to one array needs its partner at the same
// place in the other.
const char* const receiptStyles[] = {"Windows",
                                     "Draft",
                                     "Draft Mode Receipt + Lab Slip",
                                     "Standard Format Type2",
                                     "Tax Invoice",
                                     "Draft 4 inch Report",
                                     "Windows 4 inch Receipt"};
const char receiptLetters[] = {'W', 'D', 'C', 'S', 'T', 'F', 'R'};

// Setting codes of the four-inch frame, in the order of the captions the constructor pairs with
// them by index. fourInchOk walks the same array to find the boxes by name and store them.
const char* const fourInchCodes[] = {"BSliptop",   "BSlipbtm",   "BSliplft",  "BSliprgt",
                                     "BSliphdhgt", "BSlipfthgt", "BSlipsfnts"};

// bind sets this property. A widget without it gives an empty string, which is how boxTexts and
// noteShown pass over plain labels, buttons and the lists.
QString tagOf(const QWidget* w) {
    return w->property("Tag").toString();
}

// The prefix of a company column among the window's fields, apart from the
// settings' codes.
const QString kCompany = QStringLiteral("Companysetting.");

// The kinds of control that settingText can turn into a text. A new kind has to be added in both
// places, and in updtcheckbox for loading, or it would be left out of the save or stored empty.
bool takesPart(const QWidget* control) {
    return qobject_cast<const QCheckBox*>(control) || qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const zvTextBox*>(control) || qobject_cast<const QLabel*>(control);
}

// A bound control's value as the settings store keeps it.
QString settingText(const QWidget* control) {
    if (auto* c = qobject_cast<const QCheckBox*>(control))
        return c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    if (auto* t = qobject_cast<const QLineEdit*>(control)) return t->text();
    if (auto* n = qobject_cast<const zvTextBox*>(control)) return n->text();
    // A font label carries its value in its own font: the family is what gets stored, while the
    // label's text is just its caption. The point size belongs to a separate setting with a box of
    // its own.
    if (auto* l = qobject_cast<const QLabel*>(control)) return l->font().family();
    return {};
}

// What the window calls a control: its own caption, else the label of its row.
QString captionOf(const QWidget* control, const QString& code) {
    QString caption;
    // A check box and a font label name themselves. For other controls the parent's form layout is
    // asked for the label of the row, which also works inside the four-inch frame because that
    // frame has its own form layout.
    if (auto* c = qobject_cast<const QCheckBox*>(control))
        caption = c->text();
    else if (auto* l = qobject_cast<const QLabel*>(control))
        caption = l->text();
    else if (auto* form = qobject_cast<QFormLayout*>(control->parentWidget()->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(control))))
            caption = label->text();
    // Blanks are evened out and the result is quoted, so "Company Address " becomes "Company
    // Address" in quotes. A box whose row has no caption, such as txttomail, is named by its bare
    // code instead.
    caption = caption.simplified();
    return caption.isEmpty() ? code : QLatin1Char('"') + caption + QLatin1Char('"');
}

}  // namespace

QString ReceiptStyleLetter(int item) {
    // An index outside the array, including the -1 of a list with nothing selected, gives the
    // letter of the first style.
    if (item < 0 || item >= int(std::size(receiptLetters))) return QStringLiteral("W");
    return QString(QLatin1Char(receiptLetters[item]));
}

int ReceiptStyleItem(const QString& letter) {
    const QString l = letter.trimmed().toUpper();
    // The search starts at 1 because item 0 is also the answer for anything unknown. " d " is
    // trimmed and raised to "D" and gives 1; "W", an empty text and "X" all give 0.
    for (int i = 1; i < int(std::size(receiptLetters)); ++i)
        if (l == QLatin1Char(receiptLetters[i])) return i;
    return 0;
}

// The hook takes the present RTF and a title and returns the edited RTF. The constructor looks at
// the hooks once to enable their buttons, so a hook set later leaves the buttons of an open window
// as they were.
void frmLabtunset::setRichTextEditorHook(
    std::function<QString(const QString&, const QString&)> hook) {
    richTextHook() = std::move(hook);
}
void frmLabtunset::setCountersWindowHook(std::function<void()> hook) {
    countersHook() = std::move(hook);
}
void frmLabtunset::setLogoWindowHook(std::function<void()> hook) {
    logoHook() = std::move(hook);
}

// Returns the inner widget that holds the form, not the scroll area that becomes the tab. Callers
// add rows through that widget's layout, which they cast to QFormLayout.
QWidget* frmLabtunset::page(const QString& title) {
    auto* w = new QWidget;
    auto* layout = new QFormLayout(w);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A page longer than the monitor is high scrolls, and the window stays whole.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the form take the width of the scroll area; without it the page would stay at its own
    // size hint and the growing fields would not follow the window.
    scroll->setWidgetResizable(true);
    scroll->setWidget(w);
    SSTab1->addTab(scroll, title);
    return w;
}

// Makes the control for one setting and adds it as a row. The page must already have a
// QFormLayout, since the cast below is unchecked. The control is returned so that the caller can
// wire it, as is done for the font labels.
QWidget* frmLabtunset::bind(QWidget* pageWidget, const QString& code, Kind kind,
                            const QString& caption) {
    auto* layout = static_cast<QFormLayout*>(pageWidget->layout());
    QWidget* control = nullptr;
    switch (kind) {
        case Kind::Check: {
            auto* c = new QCheckBox(caption, pageWidget);
            layout->addRow(c);
            control = c;
            break;
        }
        case Kind::Text: {
            auto* t = new QLineEdit(pageWidget);
            layout->addRow(caption, t);
            control = t;
            break;
        }
        case Kind::Number: {
            auto* n = new zvTextBox(pageWidget);
            n->setIsNumeric(true);
            n->setDecimalPlaces(2);
            layout->addRow(caption, n);
            control = n;
            break;
        }
        case Kind::FontLabel: {
            auto* l = new QLabel(caption, pageWidget);
            layout->addRow(l);
            control = l;
            break;
        }
    }
    // The code serves twice: as the object name, by which findChild reaches the control, and as
    // the Tag, by which loading and saving know which setting it holds.
    control->setObjectName(code);
    control->setProperty("Tag", code);
    // Font labels stay out of the list because updtcheckbox cannot fill them. loadWindow sets them
    // from pairs of font and size codes, and storeOnce, finding no bound control for them, stores
    // the family from the collected texts.
    if (kind != Kind::FontLabel) bound_.push_back(control);
    return control;
}

frmLabtunset::frmLabtunset(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLabtunset"));
    setWindowTitle(QStringLiteral("Tunnig Settings"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(SSTab1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    main->addLayout(buttons);

    struct Bound {
        const char* code;
        Kind kind;
        const char* caption;
    };
    // Rows appear in the order of the braces, and bound_ takes the same order. That order matters
    // in loading, where a later check box can switch off an earlier one (see approvalToggled).
    auto bindAll = [this](QWidget* p, std::initializer_list<Bound> rows) {
        for (const Bound& b : rows)
            bind(p, QString::fromUtf8(b.code), b.kind, QString::fromUtf8(b.caption));
    };
    const Kind C = Kind::Check, T = Kind::Text, N = Kind::Number;

    QWidget* booking = page(QStringLiteral("&Test Booking"));
    bindAll(booking,
            {{"lbrqcat", C, "Require Department wise Test Booking"},
             {"lbdlabno", C, "Require Department wise LabNo"},
             {"lbdayno", C, "Require Lab No on Daily Basis"},
             {"lbrqsampleby", C, "Require Sample By in Booking"},
             {"LBRQMRDNO", C, "Require MRD No in Booking"},
             {"LBCONACPER", C, "Accept and Perform Combined"},
             {"lbchlabno", C, "Allow Changing Lab No"},
             {"lbConc", C, "Allow Concession"},
             {"lbroconctst", C, "Round Off for Concession Amount"},
             {"lbroconcamt", N, "Round Off to nearest Rupees"},
             {"lbreqbktime", C, "RequireTime in Booking Slip"},
             {"lbshowrev", C, "Require Booking Amount on Welcome Window"},
             {"syasnation", C, "Ask Nationality in Accept Test"},
             {"sysrefcut", C, "For Booking with Sample Collection make Refer By Cut as Zero"},
             {"syspatdob", C, "Show Date of Birth in Accept Test"},
             {"sylbcntlbn", C, "Use Counter System for LabNo"},
             {"sylbcntrct", C, "Use Counter System for Receipt No"},
             {"chnuserdat", C, "Allow Change Date in Accept Test"},
             {"UseCounter", C, "Use The Counter System"},
             {"DptCounter", C, "Use Department Wise Counter"},
             {"syconsamt", C, "Show Concession in Accept"},
             {"sysadvbtn", C, "Show  Advance Information  in Accept Test "},
             {"srchemail", C, "Search Patient with existing Email"}});
    // Has no Tag, being an action and not a setting, so the save passes over it.
    auto* setCounter = new QPushButton(QStringLiteral("Set Counter"), booking);
    setCounter->setObjectName(QStringLiteral("cmdSetCounter"));
    static_cast<QFormLayout*>(booking->layout())->addRow(setCounter);

    QWidget* printing = page(QStringLiteral("&Test Printing"));
    bindAll(printing,
            {{"sylmTordpr", C, "Order of Tests in Profile same as they are entered"},
             {"syrqhdnmprf", C, "Show Head Names in Profile"},
             {"sylmAllordT", C, "Order of Tests Printing Order of Booking"},
             {"lbprefixdr", C, "Add following prefix  to Refer By while in Report Printing"},
             {"lbpreRefby", T, ""},
             {"reqhmcoll", C, "Require Home Collection in Total Collection report"},
             {"chktomailtx", C, "Text To Mail In Reprot Printing"},
             {"txttomail", T, ""},
             {"isRepTime", C, "Is Show Report Print Time  with Report Date"}});
    // bind named the box by its code, and the page already hangs below SSTab1, a child of this
    // window, so the lookup from the window finds it. Its result is used unchecked: renaming the
    // code above means renaming it here.
    findChild<QLineEdit*>(QStringLiteral("txttomail"))
        ->setToolTip(
            QStringLiteral("Write  <<Patname>>  For Patient Name and <<Date>> For Report date"));

    QWidget* perform = page(QStringLiteral("Perform Tests"));
    bindAll(perform, {{"syprordbook", C, "Order of Tests in Perform same as they are booked"},
                      {"reqaproval", C, "Require Approval in Reports"},
                      {"compapprove", C, "Require Approval Based on Complete Report"},
                      {"theadapprove", C, "Require Approval Test  Library Head Wise"},
                      {"reqappsig", C, "Required Approved by Signature in Approved Report"},
                      {"reqappas", T, ""},
                      {"apprepprit", C, "Allow To Print Report Without Apporovals"}});
    auto* help = new QPushButton(QStringLiteral("Online Help / FAQ on Approvals"), perform);
    help->setObjectName(QStringLiteral("lnkApprovalHelp"));
    help->setFlat(true);
    static_cast<QFormLayout*>(perform->layout())->addRow(help);

    QWidget* receipt = page(QStringLiteral("Receipt Printing"));
    bindAll(receipt, {{"reqindi", C, "Require Individual Test Rates in Receipt"},
                      {"shwvider", C, "Show vide instaed of via in reciept"},
                      {"reqpidr", C, "Required Patient ID in Receipt"},
                      {"reqbill", T, "Show Bill As"},
                      {"reqdp", C, "Show Duplicate In Recipt After First Print"},
                      {"reqlogorcpt", C, "Required Logo For Receipt"},
                      {"reqbox", C, "Required Boundry of Receipt"},
                      {"shwregnoas", C, "Show Registraion No as"},
                      {"txtregno", T, ""},
                      {"reqdptno", C, "Required Department no"},
                      {"reqtestcode", C, "Required Test Code in Receipt"},
                      {"Reqrepbold", C, "Require Bold  in Draft 4 Inch  Report"},
                      {"Reqrepdate", C, "Require Rep Date in Windows"},
                      {"lbreqrcpanl", C, "Require Panel in Receipt"},
                      {"lbreqlabno", C, "Require Lab No in Receipt"},
                      {"lbreqrctno", C, "Require Receipt No in Receipt"},
                      {"lbreqsamrc", C, "Require Sample By Printing in Lab Receipt"},
                      {"lbrctnarr", C, "Require Narration in Receipt"},
                      {"lbrctAC", C, "Require Auto-Receipt generation After Accepting Tests"}});
    // The lists carry no Tag and are not in bound_. Each is loaded by hand in loadWindow, read by
    // hand in boxTexts and noted by hand in noteShown, so a further list needs a line in all
    // three.
    cmbRcptStyle = new QComboBox(receipt);
    cmbRcptStyle->setObjectName(QStringLiteral("cmbRcptStyle"));
    for (const char* s : receiptStyles) cmbRcptStyle->addItem(QString::fromUtf8(s));
    static_cast<QFormLayout*>(receipt->layout())
        ->addRow(QStringLiteral("Receipt Print Style"), cmbRcptStyle);
    auto* logo = new QPushButton(QStringLiteral("Logo Setting"), receipt);
    logo->setObjectName(QStringLiteral("cmdLogo"));
    static_cast<QFormLayout*>(receipt->layout())->addRow(logo);

    QWidget* slip = page(QStringLiteral("&Booking Slip"));
    bindAll(slip, {{"sybkshead", T, "Booking Slip Heading"},
                   {"sybksreqamt", C, "Print test amount in Booking Slip"},
                   {"sybkssepbs", C,
                    "Separate Booking Slip for each Department in Collective Booking Slip"},
                   {"sybksreqlb", C, "Lab No required"},
                   {"lbdosdchd1", T, "Cash Receipt Header"},
                   {"lbdosdcft1", T, "Cash Receipt Footer"},
                   {"lbdosdchd2", T, "Lab Bill Header"},
                   {"lbdosdcft2", T, "Lab Bill Footer"}});
    cmbSlipStyle = new QComboBox(slip);
    cmbSlipStyle->setObjectName(QStringLiteral("cmbSlipStyle"));
    cmbSlipStyle->addItems({QStringLiteral("Normal"), QStringLiteral("4 Inch")});
    static_cast<QFormLayout*>(slip->layout())
        ->addRow(QStringLiteral("Print Booking Slip Style"), cmbSlipStyle);
    auto* fourInch = new QPushButton(QStringLiteral("4 inch Booking Slip Setting"), slip);
    fourInch->setObjectName(QStringLiteral("cmdFourInch"));
    static_cast<QFormLayout*>(slip->layout())->addRow(fourInch);
    // The frame is part of the slip page and is shown and hidden in place. Its boxes count as
    // settings even while it is closed, because hiding a parent does not make isHidden true for
    // its children.
    fraFourInch = new QFrame(slip);
    fraFourInch->setObjectName(QStringLiteral("fraFourInch"));
    // Must be set before the loop below, since bind takes the layout of the widget it is given and
    // adds the row to it.
    fraFourInch->setLayout(new QFormLayout);
    const char* const fourInchCaptions[] = {"Top Margin",   "Buttom Margin", "Left Margin",
                                            "Right Margin", "Header Height", "Footer Height",
                                            "Font Size"};
    for (int i = 0; i < 7; ++i)
        bind(fraFourInch, QString::fromUtf8(fourInchCodes[i]), N,
             QString::fromUtf8(fourInchCaptions[i]));
    auto* fourOk = new QPushButton(QStringLiteral("OK"), fraFourInch);
    fourOk->setObjectName(QStringLiteral("cmdFourInchOk"));
    auto* fourCancel = new QPushButton(QStringLiteral("Cancel"), fraFourInch);
    fourCancel->setObjectName(QStringLiteral("cmdFourInchCancel"));
    static_cast<QFormLayout*>(fraFourInch->layout())->addRow(fourOk, fourCancel);
    static_cast<QFormLayout*>(slip->layout())->addRow(fraFourInch);
    // The two rich text boxes show BookSlipFormat's header and footer. They have no Tag, so the
    // Save button does not store them; their Update buttons do.
    rtfHeader = new rtf::RichTextBox(slip);
    rtfHeader->setObjectName(QStringLiteral("rtfHeader"));
    rtfFooter = new rtf::RichTextBox(slip);
    rtfFooter->setObjectName(QStringLiteral("rtfFooter"));
    auto* updHeader = new QPushButton(QStringLiteral("&Update"), slip);
    updHeader->setObjectName(QStringLiteral("cmdUpdateHeader"));
    auto* updFooter = new QPushButton(QStringLiteral("&Update"), slip);
    updFooter->setObjectName(QStringLiteral("cmdUpdateFooter"));
    static_cast<QFormLayout*>(slip->layout())
        ->addRow(QStringLiteral("Window Booking Slip Header"), rtfHeader);
    static_cast<QFormLayout*>(slip->layout())->addRow(updHeader);
    static_cast<QFormLayout*>(slip->layout())
        ->addRow(QStringLiteral("Window Booking Slip Footer"), rtfFooter);
    static_cast<QFormLayout*>(slip->layout())->addRow(updFooter);

    QWidget* regional = page(QStringLiteral("Regional Settings"));
    cmbCurrSymbol = new QComboBox(regional);
    cmbCurrSymbol->setObjectName(QStringLiteral("cmbCurrSymbol"));
    // Both currency lists are editable, so a text outside the items can be shown and stored. The
    // comma style list is not, and its texts are compared literally in boxTexts.
    cmbCurrSymbol->setEditable(true);
    cmbCurrSymbol->addItems({QStringLiteral("Rs"), QStringLiteral("USD"), QStringLiteral("GKP")});
    cmbCommaStyle = new QComboBox(regional);
    cmbCommaStyle->setObjectName(QStringLiteral("cmbCommaStyle"));
    cmbCommaStyle->addItems({QStringLiteral("Lakhs Style"), QStringLiteral("Million Style")});
    cmbCurrCent = new QComboBox(regional);
    cmbCurrCent->setObjectName(QStringLiteral("cmbCurrCent"));
    cmbCurrCent->setEditable(true);
    cmbCurrCent->addItems({QStringLiteral("Paise"), QStringLiteral("Cents")});
    auto* regionalLayout = static_cast<QFormLayout*>(regional->layout());
    regionalLayout->addRow(QStringLiteral("Currency Symbol"), cmbCurrSymbol);
    regionalLayout->addRow(QStringLiteral("Comma Style"), cmbCommaStyle);
    regionalLayout->addRow(new QLabel(QStringLiteral("Lakh Style         12,34,56,789"), regional));
    regionalLayout->addRow(
        new QLabel(QStringLiteral("Million Style        123,456,789"), regional));
    regionalLayout->addRow(QStringLiteral("Currency Cents"), cmbCurrCent);
    // The one bound setting on this page; the three lists above it are handled by name.
    bind(regional, QStringLiteral("lbpatregion"), C,
         QStringLiteral("Ask for Patient Name in Regional Font"));

    QWidget* companyPage = page(QStringLiteral("Company Details"));
    bind(companyPage, QStringLiteral("syhead1"), T, QStringLiteral("Name of Lab"));
    // Column of companysetting and the object name of its box. A null name gives the column no
    // box, but it still enters company_ so that it is part of the row companysetting() writes.
    const std::pair<const char*, const char*> companyBoxes[] = {{"refno", "txtrefno"},
                                                                {"accountno", "txtaccountno"},
                                                                {"accountname", "txtaccountname"},
                                                                {"branchcode", "txtbranchcode"},
                                                                {"bankname", "txtbankname"},
                                                                {"branchname", "txtbranchname"},
                                                                {"add1", "txtadd1"},
                                                                {"add2", nullptr},
                                                                {"telno", "txttel"},
                                                                {"adminno", "txtadmin"},
                                                                {"fax", "txtfax"},
                                                                {"vatregno", "txtvatreg"},
                                                                {"email", "txtemail"}};
    // Matched to companyBoxes by index; the empty caption at index 7 stands opposite add2, which
    // has no box. An entry put into one array without the other would shift all captions after it.
    const char* const companyCaptions[] = {"Ref No",
                                           "Account No",
                                           "Account Name",
                                           "Branch Code",
                                           "Bank Name",
                                           "Branch Name",
                                           "Company Address ",
                                           "",
                                           "Tel No.",
                                           "Admin No",
                                           "Fax",
                                           "VAT Reg No",
                                           "Email"};
    for (size_t i = 0; i < std::size(companyBoxes); ++i) {
        QLineEdit* box = nullptr;
        if (companyBoxes[i].second) {
            box = new QLineEdit(companyPage);
            box->setObjectName(QString::fromUtf8(companyBoxes[i].second));
            static_cast<QFormLayout*>(companyPage->layout())
                ->addRow(QString::fromUtf8(companyCaptions[i]), box);
        }
        // These boxes get neither a Tag nor a place in bound_. They travel under the kCompany
        // prefix instead, so column "fax" is known as "Companysetting.fax" and cannot be mistaken
        // for a setting's code.
        company_.emplace_back(QString::fromUtf8(companyBoxes[i].first), box);
    }

    QWidget* culture = page(QStringLiteral("Culture Printing"));
    // bind returns a plain QWidget; for FontLabel it made a QLabel, so the cast holds. The pointer
    // is kept for the Font button's handler further down.
    auto* uhfont = static_cast<QLabel*>(bind(culture, QStringLiteral("uhfont"), Kind::FontLabel,
                                             QStringLiteral("Show Upper Header as")));
    bindAll(culture, {{"shwuh", T, ""}, {"uhsz", T, "Font Size"}});
    auto* uhButton = new QPushButton(QStringLiteral("Font"), culture);
    uhButton->setObjectName(QStringLiteral("cmdFontUh"));
    static_cast<QFormLayout*>(culture->layout())->addRow(uhButton);
    bindAll(culture, {{"shwhd1", T, "Show Main Header As"}, {"shwhd2", T, "Show Header As"}});
    auto* frfont = static_cast<QLabel*>(bind(culture, QStringLiteral("frfont"), Kind::FontLabel,
                                             QStringLiteral("Show Footer  As")));
    bindAll(culture, {{"shwfr", T, ""}, {"frsize", T, "Font Size"}});
    auto* frButton = new QPushButton(QStringLiteral("Font"), culture);
    frButton->setObjectName(QStringLiteral("cmdFontFr"));
    static_cast<QFormLayout*>(culture->layout())->addRow(frButton);
    bindAll(culture, {{"shwsens", T, "Show Senstivity As"}, {"shwmed", T, "Show Medicen As"}});
    auto* gsfont = static_cast<QLabel*>(bind(culture, QStringLiteral("gsfont"), Kind::FontLabel,
                                             QStringLiteral("Font For Gram's Stain")));
    bindAll(culture, {{"gssize", T, "Font Size"}});
    auto* gsButton = new QPushButton(QStringLiteral("Font"), culture);
    gsButton->setObjectName(QStringLiteral("cmdFontGs"));
    static_cast<QFormLayout*>(culture->layout())->addRow(gsButton);
    bindAll(culture, {{"shwsdc", C, "Show Senstivity in Diffrent Column"},
                      {"reqdisreff", C, "Require Disable Reffer By Text Box"}});
    // A sample without a Tag, so no setting is read from it. It is visible while shwsdc is
    // checked.
    picSample = new QLabel(QStringLiteral("MEDICEN   SENS"), culture);
    picSample->setObjectName(QStringLiteral("picSample"));
    static_cast<QFormLayout*>(culture->layout())->addRow(picSample);

    // Wiring.
    // A button whose window this version does not have yet says so instead of
    // doing nothing.
    auto notYet = [](QPushButton* b, bool available) {
        b->setEnabled(available);
        if (!available) b->setToolTip(QStringLiteral("Not available in this version"));
    };
    // Decided once, when the window is built. The handlers for the counters, the logo and the rich
    // text test their hook again before calling it.
    notYet(setCounter, bool(countersHook()));
    notYet(logo, bool(logoHook()));
    notYet(updHeader, bool(richTextHook()));
    notYet(updFooter, bool(richTextHook()));
    // The help page is a file in the program's folder; without it there the button is disabled.
    notYet(help, QFileInfo::exists(base::ProgramFolder::file(QStringLiteral("ApprovalsFAQ.html"))));
    connect(cmdSave, &QPushButton::clicked, this, &frmLabtunset::saveClicked);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(setCounter, &QPushButton::clicked, this, &frmLabtunset::setCounterClicked);
    connect(logo, &QPushButton::clicked, this, [] {
        if (logoHook()) logoHook()();
    });
    connect(help, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(base::ProgramFolder::file(QStringLiteral("ApprovalsFAQ.html"))));
    });
    // Asks isHidden and not isVisible, so the toggle follows the frame's own state, whatever its
    // page or window is doing.
    connect(fourInch, &QPushButton::clicked, this,
            [this] { fraFourInch->setVisible(fraFourInch->isHidden()); });
    connect(fourOk, &QPushButton::clicked, this, &frmLabtunset::fourInchOk);
    connect(fourCancel, &QPushButton::clicked, fraFourInch, &QWidget::hide);
    connect(updHeader, &QPushButton::clicked, this,
            [this] { UpdateRepHeadFoot(QStringLiteral("Header")); });
    connect(updFooter, &QPushButton::clicked, this,
            [this] { UpdateRepHeadFoot(QStringLiteral("Footer")); });
    // The lambda takes the label by value, as the local pointer is gone when the button is
    // clicked. The size box is looked up at the click by its setting's code.
    connect(uhButton, &QPushButton::clicked, this,
            [this, uhfont] { fontClicked(uhfont, findChild<QLineEdit*>(QStringLiteral("uhsz"))); });
    connect(frButton, &QPushButton::clicked, this, [this, frfont] {
        fontClicked(frfont, findChild<QLineEdit*>(QStringLiteral("frsize")));
    });
    connect(gsButton, &QPushButton::clicked, this, [this, gsfont] {
        fontClicked(gsfont, findChild<QLineEdit*>(QStringLiteral("gssize")));
    });
    auto* comp = findChild<QCheckBox*>(QStringLiteral("compapprove"));
    auto* head = findChild<QCheckBox*>(QStringLiteral("theadapprove"));
    // Connected before loadWindow, so the rule also works on stored values. With both stored as
    // on, compapprove is checked first and theadapprove then clears it; noteShown still keeps the
    // stored text, so the next save writes compapprove as "N".
    connect(comp, &QCheckBox::toggled, this, [this, comp, head] { approvalToggled(comp, head); });
    connect(head, &QCheckBox::toggled, this, [this, comp, head] { approvalToggled(head, comp); });
    auto* sig = findChild<QCheckBox*>(QStringLiteral("reqappsig"));
    connect(sig, &QCheckBox::toggled, this,
            [this](bool on) { findChild<QLineEdit*>(QStringLiteral("reqappas"))->setEnabled(on); });
    auto* sdc = findChild<QCheckBox*>(QStringLiteral("shwsdc"));
    connect(sdc, &QCheckBox::toggled, picSample, &QWidget::setVisible);

    // Hidden by an explicit call so that it stays closed when the window is shown.
    fraFourInch->hide();
    // Has to come last: it looks up controls by name without testing the result, and relies on the
    // connections above to keep dependent controls in step.
    loadWindow();
}

// Clearing the other box fires its own toggled signal and comes back here with the roles
// exchanged. By then that box is unchecked, so the condition fails and the exchange ends.
void frmLabtunset::approvalToggled(QCheckBox* changed, QCheckBox* other) {
    // The two approval schemes exclude each other; turning one off leaves the
    // other as it is, so both can be off.
    if (changed->isChecked() && other->isChecked()) other->setChecked(false);
}

// Shows a font label in its stored font. With a family this machine lacks and a size of 12.5 the
// label appears in Arial at 12.5; a size of 0 or less becomes 10, as Qt accepts positive point
// sizes alone. The family put here is what settingText reads at the next save.
void frmLabtunset::setFontandSizeforLabel(const QString& fontName, double size, QLabel* label) {
    QFont f(QStringLiteral("Arial"));
    // fontconfig would put another face behind any name, so an unknown name is
    // told from the installed families.
    if (!fontName.isEmpty() && QFontDatabase::families().contains(fontName, Qt::CaseInsensitive))
        f.setFamily(fontName);
    f.setPointSizeF(size > 0 ? size : 10);
    label->setFont(f);
}

// Fills one bound control from the settings store. Controls of other kinds, such as font labels,
// fall through all three branches unchanged.
void frmLabtunset::updtcheckbox(QWidget* control, const QString& code) {
    const QString value = GetSetting(code);
    if (auto* c = qobject_cast<QCheckBox*>(control)) {
        // Starting from unchecked means that a stored yes always raises toggled(true), while a
        // stored no on a fresh box raises nothing. loadWindow therefore sets the dependent
        // controls itself at its end.
        c->setChecked(false);
        c->setChecked(ToBool(QString(value)));
    } else if (auto* t = qobject_cast<QLineEdit*>(control)) {
        t->clear();
        t->setText(value);
    } else if (auto* n = qobject_cast<zvTextBox*>(control)) {
        n->setText(QString());
        n->setText(value);
    }
}

// Stores what the control holds at this moment, in the form settingText gives it. storeOnce calls
// it inside its transaction.
void frmLabtunset::updtvars(QWidget* control, const QString& code) {
    SaveSetting(code, settingText(control));
}

void frmLabtunset::loadWindow() {
    // A text is refused at the box once it is as long as the setting's column holds,
    // rather than cut when it is stored.
    try {
        // The condition can match no row, so nothing is fetched; the query serves to learn the
        // size of the column.
        db::Recordset rs =
            SharedConnection().query(QStringLiteral("select value from systun where 1=2"));
        const int width = rs.fieldCount() > 0 ? int(rs.field(0).definedSize) : 0;
        // 32767 is the limit a QLineEdit has by itself, so a size of that or more needs no call,
        // and 0 means that the size is not known. The limit goes to the bound line edits, not to
        // the company boxes, whose texts belong to another table.
        if (width > 0 && width < 32767)
            for (QWidget* control : bound_)
                if (auto* t = qobject_cast<QLineEdit*>(control)) t->setMaxLength(width);
    } catch (const base::Error& e) {
        // A failed look at the width is logged and loading goes on with the boxes' default limit.
        LogError(QStringLiteral("frmLabtunset: the width of the settings"), false, 1, &e);
    }
    // Each font code is paired with the code of its size. The size also has a bound box of its
    // own, which the loop over bound_ fills separately.
    const std::tuple<const char*, const char*> fonts[] = {
        {"gsfont", "gssize"}, {"uhfont", "uhsz"}, {"frfont", "frsize"}};
    for (const auto& [fontCode, sizeCode] : fonts)
        setFontandSizeforLabel(GetSetting(QString::fromUtf8(fontCode)).trimmed(),
                               ToDbl(GetSetting(QString::fromUtf8(sizeCode))),
                               findChild<QLabel*>(QString::fromUtf8(fontCode)));
    cmbCurrCent->setEditText(
        GetSetting(QStringLiteral("sycurrcent"), QStringLiteral("Paise")).trimmed());
    cmbCurrSymbol->setEditText(
        GetSetting(QStringLiteral("sycurrsymb"), QStringLiteral("Rs.")).trimmed());

    QStringList seen;
    // A control whose code the settings do not have is hidden after a message. Nothing in this
    // window shows it again, and boxTexts and noteShown skip hidden controls, so that setting is
    // neither compared nor written.
    for (QWidget* control : bound_) {
        const QString code = tagOf(control);
        const QString braced = QLatin1Char('{') + code.trimmed().toUpper() + QLatin1Char('}');
        if (seen.contains(braced)) {
            ui::msgBox(QStringLiteral("Following value ") + code.trimmed() +
                       QStringLiteral(" is duplicated"));
            control->hide();
        } else if (SettingsHasKey(code)) {
            updtcheckbox(control, code);
            continue;
        } else {
            ui::msgBox(QStringLiteral("Tunning with Code ") + code +
                       QStringLiteral(" does not exists in Masters"));
            control->hide();
        }
        seen << braced;
    }
    // A letter of no style selects item 0. The stored "X", say, is then shown as "Windows", and
    // the next save, seeing "W" against "X", writes "W".
    cmbRcptStyle->setCurrentIndex(ReceiptStyleItem(GetSetting(QStringLiteral("lbrcprnstyl"))));
    // A true value stands for the lakhs style, item 0; boxTexts turns the choice back into "Y" or
    // "N".
    cmbCommaStyle->setCurrentIndex(ToBool(GetSetting(QStringLiteral("sycurrcomm"))) ? 0 : 1);
    cmbSlipStyle->setCurrentIndex(GetSetting(QStringLiteral("BSlipstyle")).trimmed().toUpper() ==
                                          QLatin1String("FOURINCH")
                                      ? 1
                                      : 0);
    loadData();
    loadcompanysetting();
    // Comes after all loading and hiding, since it leaves out hidden controls just as boxTexts
    // does. Both must cover the same controls for their comparison to show the user's changes.
    noteShown();
    // Set directly because toggled is not raised when a stored no meets an unchecked box; the
    // sample and the signature text would otherwise keep the state they were built with.
    picSample->setVisible(findChild<QCheckBox*>(QStringLiteral("shwsdc"))->isChecked());
    findChild<QLineEdit*>(QStringLiteral("reqappas"))
        ->setEnabled(findChild<QCheckBox*>(QStringLiteral("reqappsig"))->isChecked());
}

void frmLabtunset::loadData() {
    db::Recordset rs = SharedConnection().query(QStringLiteral("select * from BookSlipFormat"));
    // With no row yet both boxes stay empty; UpdateRepHeadFoot inserts the row at the first
    // update.
    if (rs.eof()) return;
    rtfHeader->setTextRTF(ToStr(rs[QStringLiteral("header")]));
    rtfFooter->setTextRTF(ToStr(rs[QStringLiteral("footer")]));
}

void frmLabtunset::loadcompanysetting() {
    db::Recordset rs = SharedConnection().query(QStringLiteral("select * from companysetting"));
    if (rs.eof()) return;
    // Takes the first row. Columns without a box are skipped, and the texts are trimmed here as in
    // storedTexts and boxTexts, so blanks around a stored value do not count as a change.
    for (const auto& [column, box] : company_)
        if (box) box->setText(ToStr(rs[column]).trimmed());
}

// Gathers the window's present state under the same names noteShown uses: setting codes for
// controls and lists, prefixed columns for the company boxes. It reads controls only and touches
// no database.
RecordTexts frmLabtunset::boxTexts() const {
    RecordTexts texts;
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString code = tagOf(control).trimmed();
        // isHidden tells of a control's own hiding. A control on a tab that is not in front, or in
        // the closed four-inch frame, is still collected; one hidden for a missing code is not.
        if (code.isEmpty() || control->isHidden() || !takesPart(control)) continue;
        texts.set(code, settingText(control));
    }
    texts.set(QStringLiteral("lbrcprnstyl"), ReceiptStyleLetter(cmbRcptStyle->currentIndex()));
    // Any text other than "Million Style" gives "Y", so the item's text is part of the logic and
    // cannot be reworded on its own.
    texts.set(QStringLiteral("sycurrcomm"),
              cmbCommaStyle->currentText() != QLatin1String("Million Style") ? QStringLiteral("Y")
                                                                             : QStringLiteral("N"));
    texts.set(QStringLiteral("sycurrcent"), cmbCurrCent->currentText());
    texts.set(QStringLiteral("sycurrsymb"), cmbCurrSymbol->currentText());
    texts.set(QStringLiteral("BSlipstyle"), cmbSlipStyle->currentText() == QLatin1String("4 Inch")
                                                ? QStringLiteral("FOURINCH")
                                                : QStringLiteral("NORMAL"));
    for (const auto& [column, box] : company_)
        if (box) texts.set(kCompany + column, box->text().trimmed());
    return texts;
}

// Reads the given names as the database has them now. A name with the company prefix brings in the
// whole company row: {"lbConc", "Companysetting.fax"} returns lbConc and all 13 company columns.
RecordTexts frmLabtunset::storedTexts(db::Connection& conn, const QStringList& names) const {
    RecordTexts stored;
    bool companyRead = false;
    for (const QString& name : names) {
        if (!name.startsWith(kCompany)) {
            stored.set(name, GetSetting(name, {}, nullptr, &conn));
            continue;
        }
        // The row was already taken at the first company name, so further ones cost no read.
        if (companyRead) continue;
        companyRead = true;
        db::Recordset rs = conn.query(QStringLiteral("select * from companysetting"));
        // With an empty table every company column is set to an empty text instead of being left
        // out; companysetting() relies on this when it dereferences find.
        for (const auto& [column, box] : company_)
            stored.set(kCompany + column, rs.eof() ? QString() : ToStr(rs[column]).trimmed());
    }
    return stored;
}

void frmLabtunset::noteShown() {
    shown_ = ShownRecord(QStringLiteral("Tunnig Settings"));
    // As stored, not as shown: a value the window cannot show as it is stored (a
    // font this workstation lacks, a letter of no receipt style) is written as the
    // window shows it by the next save.
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString code = tagOf(control).trimmed();
        if (code.isEmpty() || control->isHidden() || !takesPart(control)) continue;
        // Keeps the stored text together with the caption, so that a refused save can name the
        // setting as the user sees it.
        shown_.show(code, GetSetting(code), captionOf(control, code));
    }
    // The lists have no Tag and would be missed by the loop above. Their captions are written out
    // here, already quoted in the way captionOf does it.
    const std::pair<const char*, const char*> lists[] = {
        {"lbrcprnstyl", "\"Receipt Print Style\""},
        {"sycurrcomm", "\"Comma Style\""},
        {"sycurrcent", "\"Currency Cents\""},
        {"sycurrsymb", "\"Currency Symbol\""},
        {"BSlipstyle", "\"Print Booking Slip Style\""}};
    for (const auto& [code, caption] : lists)
        shown_.show(QString::fromUtf8(code), GetSetting(QString::fromUtf8(code)),
                    QString::fromUtf8(caption));
    // The bare prefix is enough for storedTexts to read the whole company row.
    shown_.show(storedTexts(SharedConnection(), {kCompany}));
    // The texts came without captions, so these are added afterwards, for the columns that have a
    // box.
    for (const auto& [column, box] : company_)
        if (box) shown_.setCaption(kCompany + column, captionOf(box, column));
}

void frmLabtunset::companysetting(const QStringList& changed) {
    db::Connection& conn = SharedConnection();
    // Read before the delete below: the values of the columns the user left alone come from here.
    // If just the fax was changed, the telephone number is written back as stored now, even if
    // another workstation altered it since this window opened.
    const RecordTexts stored = storedTexts(conn, {kCompany});
    ColumnValues cols;
    for (const auto& [column, box] : company_) {
        // add2 has no box and is written empty.
        QString text;
        if (box)
            text = changed.contains(kCompany + column) ? box->text().trimmed()
                                                       : *stored.find(kCompany + column);
        AddColumnValue(cols, column, text);
    }
    // Deleting first leaves exactly one row after the insert, whether there were none, one or
    // several. The insert names the columns of company_ and no others, so a new column of the
    // table has to be entered there. storeOnce's transaction holds the two statements together.
    conn.execute(QStringLiteral("delete from Companysetting"));
    SaveRecord(QStringLiteral("Companysetting"), QStringLiteral("I"), cols);
}

// Does the check and the writes of one save. It works from the two texts it is given, which
// savedata fixes beforehand, and reads the stored values anew on each run, so running it again
// starts from the database as it then is.
void frmLabtunset::storeOnce(const RecordTexts& edited, const QStringList& changed) {
    db::Connection& conn = SharedConnection();
    // Under the save lock, so that what is read again here is what the other
    // workstation's save left, and no save of it comes between.
    SaveLock lock(conn);
    // The lock object is declared outside, so it lives until the transaction has ended, but it is
    // taken inside as the first step, ahead of the read that the overwrite check rests on.
    InTransaction(conn, [&] {
        lock.take();
        // A value both windows would store alike (a font this workstation lacks
        // written as the window shows it) is no other desk's change undone.
        const RecordTexts stored = storedTexts(conn, changed);
        RecordTexts saved;
        for (const QString& name : changed) saved.set(name, *edited.find(name));
        // Ahead of all writes, and leaves by an exception when another workstation's change would
        // be undone, so the code below runs for an accepted save alone.
        shown_.refuseOverwrite(stored, saved);
        // Company names in the loop just raise this flag, because the row is written as a whole.
        // Three changed company boxes lead to one call of companysetting. The call is also made
        // when the table does not hold exactly one row, even if no company box was changed.
        bool company = false;
        for (const QString& code : changed) {
            if (code.startsWith(kCompany)) {
                company = true;
                continue;
            }
            QWidget* control = nullptr;
            for (QWidget* c : bound_)
                if (tagOf(c).trimmed().compare(code, Qt::CaseInsensitive) == 0) control = c;
            // A bound control is stored from its present content. The lists and font labels have
            // no entry in bound_, so their texts come from edited.
            if (control && !control->isHidden())
                updtvars(control, code);
            else
                SaveSetting(code, *edited.find(code));
        }
        // The one company row is there after every save.
        if (company ||
            ToDbl(conn.query(QStringLiteral("select count(*) from Companysetting")).value(0)) != 1)
            companysetting(changed);
    });
}

// Returns true when the values are stored, and saveClicked then closes the window. After a refusal
// or an error it returns false and the window stays open with what was typed.
bool frmLabtunset::savedata() {
    const RecordTexts edited = boxTexts();
    // Only what the user changed here is written: a setting another workstation
    // changed since this window opened stays as that one stored it.
    const QStringList changed = ShownRecord::changedIn(shown_.texts(), edited);
    try {
        SaveAgainOnConflict(SharedConnection(), QStringLiteral("frmLabtunset savedata"),
                            [&] { storeOnce(edited, changed); });
        // Set after the transaction has come through, so a refused or failed save leaves the
        // running program's comma style alone. boxTexts puts this name in unconditionally, so find
        // has a result to dereference.
        programValues().LakhCommaStyle =
            *edited.find(QStringLiteral("sycurrcomm")) == QLatin1String("Y");
        // Reloads the settings and the currency values so that the running program works with what
        // was just stored.
        LoadSettings();
        LoadCurrencySettings();
    } catch (const base::Error& e) {
        // The cache took values the table gave back; read the table again.
        try {
            LoadSettings();
        } catch (const base::Error&) {
        }
        // Another desk's change is an expected outcome and gets a plain message with its own text;
        // other errors go through ReportFailure.
        if (e.number() == kChangedSinceShown) {
            // What was typed stays in the window; the other workstation's values
            // stay stored.
            ui::msgBox(e.description(), ui::Exclamation);
            return false;
        }
        ReportFailure(QStringLiteral("The settings were not saved."), e,
                      QStringLiteral("frmLabtunset"));
        return false;
    }
    // What is stored now is what the window shows.
    for (const QString& name : changed) shown_.show(name, *edited.find(name));
    ui::msgBox(QStringLiteral("Entries Saved"));
    return true;
}

void frmLabtunset::saveClicked() {
    if (savedata()) close();
}

// Edits and stores one of the two booking slip texts at once, without the Save button. The
// argument is both the choice of the box and the column to write; a name other than "Header", in
// any case, takes the footer box.
void frmLabtunset::UpdateRepHeadFoot(const QString& column) {
    rtf::RichTextBox* box =
        column.compare(QLatin1String("Header"), Qt::CaseInsensitive) == 0 ? rtfHeader : rtfFooter;
    try {
        const QString text = richTextHook()
                                 ? richTextHook()(box->TextRTF(), QStringLiteral("Rich Text Box"))
                                 : box->TextRTF();
        box->setTextRTF(text);
        db::Recordset rs =
            SharedConnection().query(QStringLiteral("select COUNT(*) from BookSlipFormat"));
        // The table is used as a single row. If it has one, the condition 1=1 updates just this
        // column and leaves the other text as it was; if it is empty, a row with this column is
        // inserted.
        const bool any = ToDbl(rs.value(0)) != 0;
        ColumnValues cols;
        AddColumnValue(cols, column, text);
        SaveRecord(QStringLiteral("BookSlipFormat"),
                   any ? QStringLiteral("U") : QStringLiteral("I"), cols,
                   any ? QStringLiteral(" 1=1 ") : QString());
    } catch (const base::Error& e) {
        ReportFailure(QStringLiteral("The booking slip's ") + column.toLower() +
                          QStringLiteral(" was not saved."),
                      e, QStringLiteral("frmLabtunset"));
    }
}

// Stores the seven values of the frame directly and closes it. On an error the frame stays open
// with the numbers still in the boxes.
void frmLabtunset::fourInchOk() {
    try {
        for (const char* code : fourInchCodes) {
            auto* box = findChild<zvTextBox*>(QString::fromUtf8(code));
            // The box's text is turned into a number first, so this path hands the store a number
            // where the Save button hands it a text.
            SaveSetting(QString::fromUtf8(code), ToDbl(box->text()));
        }
    } catch (const base::Error& e) {
        ReportFailure(QStringLiteral("The 4-inch settings were not saved."), e,
                      QStringLiteral("frmLabtunset"));
        return;
    }
    fraFourInch->hide();
}

void frmLabtunset::setCounterClicked() {
    if (!RequireManager(true)) return;
    // The second button, No, is the default, so pressing Enter without reading does not go on to
    // the counters. The manager check above comes first and ends the call when it fails.
    if (ui::msgBox(
            QStringLiteral(
                "This Is a Very Command and can affect Proper Functioning of software,Have You "
                "Consulted Your Vendor"),
            ui::YesNo + ui::Question + ui::DefaultButton2) == ui::No)
        return;
    if (countersHook()) countersHook()();
}

void frmLabtunset::fontClicked(QLabel* label, QLineEdit* size) {
    QFont initial = label->font();
    // The dialog opens with the size from the setting's box, not the label's own; a size of 0 or
    // less opens at 10.
    initial.setPointSizeF(ToDbl(size->text()) > 0 ? ToDbl(size->text()) : 10);
    const std::optional<QFont> chosen = ui::prompter().font(initial);
    // Empty when the user cancelled, and both the label and the box then stay as they are.
    if (!chosen) return;
    QFont f = label->font();
    // Just the family and the size of the choice are kept, as these are what the settings hold;
    // bold or italic is dropped. The label keeps its present size, and the new one, 12.5 for
    // example, goes into the box as text. Both are stored at the next save.
    f.setFamily(chosen->family());
    label->setFont(f);
    size->setText(QString::number(chosen->pointSizeF()));
}

}  // namespace core
