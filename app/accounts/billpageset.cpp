/*
 * Edits how one bill format, named by FormatCode, is printed: its settings are a row of pageset,
 * its printed columns the rows of billpos. The table PageSetColumns drives building, loading and
 * saving, so a column's kind decides its widget and how its value is read and written. FormatCode
 * has to be set before the first show, when Form_Load picks the visible parts and PREVVALUES fills
 * them. The bill grid holds headings in row 0, the swap marker in row 1 and printed lengths in row
 * 2. Edits stay in the controls until savedata writes both tables in one transaction.
 */
#include "billpageset.h"

#include <algorithm>
#include <array>

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "PageSetColumns.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/DebugTrace.h"
#include "app/core/GridServices.h"
#include "app/core/InTransaction.h"
#include "app/core/KeyHandling.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "app/core/VbColour.h"
#include "app/masters/RichTextEditing.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace accounts {

namespace {

const QString kScreen = QStringLiteral("billpageset");
// VB colour numbers keep red in the lowest byte: 65535 is 255 + 255 * 256, red and green together,
// hence yellow. They go through core::fromVbColour before they reach a cell. kYellow and kRed are
// also states of swapColour_, where kRed marks a finished swap and is not painted.
constexpr int kYellow = 65535;
constexpr int kRed = 255;
constexpr int kWhite = 16777215;

// A style's place in this list is the number stored in printstyle, "None" being 0 and "Super
// Compressed" 4. Reordering the list, or inserting in the middle, would change the meaning of rows
// already stored.
const QStringList& printStyles() {
    static const QStringList styles{
        QStringLiteral("None"), QStringLiteral("Normal"), QStringLiteral("Little Compressed"),
        QStringLiteral("Compressed"), QStringLiteral("Super Compressed")};
    return styles;
}

// The tab a control of a pageset column stands on.
enum Tab { Header, PageFooter, Details, ReportFooter, SetBill, Additional, PrintOptions, Outside };

// The name is compared in lower case and the first matching rule wins. The named exceptions have
// to stand before the tests on kind: a header line or txtn1 is a plain text column and would
// otherwise end up on the additional tab.
Tab tabOf(const PageSetColumn& c) {
    const QString n = QString::fromLatin1(c.control).toLower();
    if (n.startsWith(QLatin1String("txthead")) || n == QLatin1String("rtbheader") ||
        n == QLatin1String("zvtxtheadheight"))
        return Header;
    if (n.startsWith(QLatin1String("txtfoot")) || n == QLatin1String("rtbfooter") ||
        n == QLatin1String("zvtxtfootheight"))
        return PageFooter;
    if (n == QLatin1String("rtbrepfoot") || n == QLatin1String("zvtxtrepfootht"))
        return ReportFooter;
    if (n == QLatin1String("chkman")) return SetBill;
    if (n == QLatin1String("zvtxtlen")) return Outside;
    static const QStringList printOptions{
        "txtn1",      "txtn2",         "txtn3",        "txtn4",         "txtn5",
        "zvlogoleft", "zvlogotop",     "zvlogoht",     "zvlogowidth",   "chklogo",
        "txtfile",    "chkhidepageno", "chkprintcomm", "chkejectpaper", "chkreqmake",
        "chkbankers", "chkhideduedate"};
    if (printOptions.contains(n)) return PrintOptions;
    // maxpagewid is a number box that stands with the text boxes, so it has to be caught before
    // the general rule for numbers below.
    if (c.kind == PageSetKind::Text || n == QLatin1String("maxpagewid")) return Additional;
    if (c.kind == PageSetKind::Number || c.kind == PageSetKind::TypedNumber) return Details;
    // For a flag the caption decides: "Show ..." and "Hide ..." go to the additional tab, the rest
    // to the details. Rewording a caption can therefore move its box to another tab.
    const QString caption = QString::fromLatin1(c.caption);
    if (caption.startsWith(QLatin1String("Show")) || caption.startsWith(QLatin1String("Hide")))
        return Additional;
    return Details;
}

// The named labels of the boxes; the others are named after their box.
QString labelOf(const QString& box) {
    // Unlike tabOf, this lookup needs the exact spelling of the control name; a name that differs
    // in case quietly gets "lbl" plus the name. Label10 and Label11 are looked up again by
    // WINHEADVISFALSE, so those two names have to stay.
    static const QHash<QString, QString> names{{"zvTxtlen", "Label2"},
                                               {"zvTxtitems", "Label4"},
                                               {"zvTxtlmargin", "Label5"},
                                               {"zvTxttmargin", "Label6"},
                                               {"zvTxtHeadheight", "Label10"},
                                               {"zvTxtfootheight", "Label11"},
                                               {"zvTxtRepFootHT", "Label12"},
                                               {"maxpagewid", "Label13"},
                                               {"zvbottom", "Label27"},
                                               {"zvminitems", "Label50"},
                                               {"txtn1", "Label42"},
                                               {"txtn2", "Label43"},
                                               {"txtn3", "Label44"},
                                               {"txtn4", "Label45"},
                                               {"txtn5", "Label46"}};
    return names.value(box, QStringLiteral("lbl") + box);
}

// A column of the grid built fresh: whether its box asks for it, its caption and width.
struct CatalogueColumn {
    const char* box;
    // False: the column appears when its box reads exactly 1. True: the box hides the column,
    // which appears only while the box reads 0.
    bool hideBox;
    const char* caption;
    int width;
};
// The order here is the order of the columns in a grid built by loadgrid. The caption becomes the
// heading, and SAVEBILLPOS stores the upper-cased heading as the code unless it maps it to a fixed
// one, so changing a caption can also change what is stored.
constexpr CatalogueColumn kCatalogue[] = {
    {"Chksno", false, "SNO", 600},
    {"Chkgroup", false, "Group", 800},
    {"Chkicode", false, "ICODE", 800},
    {"Chkpdesc", false, "Description", 600},
    {"chkadditional", false, "Additional", 1500},
    {"Chkaddp", false, "Add%", 700},
    {"Chkmrp", false, "Unit MRP", 1500},
    {"Chkbatchno", false, "Batch", 600},
    {"ChkExpirydt", false, "Expiry Date", 1200},
    {"chkamtbeforedisc", false, "AMT BF DISC", 1000},
    {"Chkdis", false, "Discount %", 1000},
    {"Chkdisamt", false, "Discount Amt", 1000},
    {"Chkunit", false, "Unit", 600},
    {"chkrate", true, "Rate", 600},
    {"chkHideQty", true, "Qty", 600},
    {"Chkqpack", false, "Qty/Pack", 600},
    {"Chkqty22", false, "Qty2", 600},
    {"Chkdesqty", false, "Despatched Qty in Nos.", 600},
    {"Chkremarks", false, "Remarks", 600},
    {"chkamt", true, "Amount", 900},
    {"Chktaxp", false, "Tax%", 900},
    {"chkLocation", false, "Location", 900},
    {"Chksize", false, "Size In Inches", 900},
    {"chkManDate", false, "Manufacturing", 1000},
};

// The expiry flag is kept only where the expiry setting is on: elsewhere the
// screen never shows it, so writing its box would overwrite the stored value
// with a state nobody saw.
bool expiryKept() {
    return core::GetSetting(QStringLiteral("syisexpdt")) == QLatin1String("Y");
}

}  // namespace

// The result is the number stored for the flag: 0 unticked, 1 ticked, 2 greyed. savedata writes it
// as it is, so a greyed box that nobody clicks goes back as 2.
int FlagBox::value() const {
    switch (checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

// Values other than 1 and 2 untick the box. Tristate is on only while the box is greyed, and
// nextCheckState switches it off again with the first click.
void FlagBox::setValue(int v) {
    if (v == 2) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
        return;
    }
    setCheckState(v == 1 ? Qt::Checked : Qt::Unchecked);
    setTristate(false);
}

void FlagBox::nextCheckState() {
    // A click ticks or unticks; only a stored layout greys a box.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    setTristate(false);
}

// Builds and wires the controls without reading the stored layout, which comes in with the first
// show. buildControls has to run first, as the connections and event filters below use the
// pointers it sets.
billpageset::billpageset(QWidget* parent) : QDialog(parent) {
    setObjectName(kScreen);
    setWindowTitle(QStringLiteral("Form2"));
    resize(ui::twipsToPixels(14400), ui::twipsToPixels(9600));
    buildControls();

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int shift) {
        // Esc leaves a length being typed; it never closes the set-up with its changes.
        if (key == ui::vbKey::Escape) {
            // QDialog answers Escape by rejecting, so the key is dropped even when no length is
            // being typed.
            key = 0;
            if (zvTextBox1->isVisible()) {
                // Cleared before the editor goes away: if the focus then returns to the grid, its
                // FocusIn calls commitCellEdit, which at -1 returns without storing the abandoned
                // text.
                editCol_ = -1;
                fg1->cancelEditor(zvTextBox1);
            }
            return;
        }
        if (core::ExpandKeyMacro(this, key, shift)) key = 0;
    });
    // The validator answers true whatever was typed, because validateRange rewrites a value out of
    // range instead of refusing it. The name is captured by copy, as the loop variable is gone
    // when the validator runs.
    for (const QString& box :
         {QStringLiteral("zvTxtitems"), QStringLiteral("zvTxtlmargin"),
          QStringLiteral("zvTxttmargin"), QStringLiteral("zvbottom"), QStringLiteral("maxpagewid")})
        keys->setValidator(control<zvTextBox>(box)->textBox(), [this, box](bool) {
            ui::guarded(this, [&] { validateRange(box); });
            return true;
        });

    fg1->installEventFilter(this);
    zvTextBox1->textBox()->installEventFilter(this);
    connect(fg1, &ui::Grid::keyAscii, this, [this](int key) { gridEdit(key); });
    // Moving to another cell stores the length being typed. commitCellEdit moves the current cell
    // itself and so arrives here again; it has cleared editCol_ by then, which ends the recursion.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { commitCellEdit(); });
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int row, int col) { swapColumns(row, col); });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, &billpageset::SetDefaults);
    ui::connectGuarded(Command2, &QPushButton::clicked, this, &billpageset::savedata);
    ui::connectGuarded(Command3, &QPushButton::clicked, this, [this] { reject(); });
    ui::connectGuarded(Command7, &QPushButton::clicked, this, &billpageset::loadgrid);
    ui::connectGuarded(control<QPushButton>("CmdHead"), &QPushButton::clicked, this,
                       [this] { editRichText(QStringLiteral("RTBHeader")); });
    ui::connectGuarded(control<QPushButton>("CmdFoot"), &QPushButton::clicked, this,
                       [this] { editRichText(QStringLiteral("RTBFooter")); });
    ui::connectGuarded(control<QPushButton>("Command4"), &QPushButton::clicked, this,
                       [this] { editRichText(QStringLiteral("RTBRepfoot")); });
    ui::connectGuarded(control<QPushButton>("cmdfile"), &QPushButton::clicked, this, [this] {
        const QString file = ui::prompter().openFile(
            QStringLiteral("Select Picture to print"),
            QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.gif *.png);;All files (*)"), QString());
        // A cancelled dialog keeps the picture chosen before.
        if (!file.isEmpty()) control<QLineEdit>("txtfile")->setText(file);
    });
    auto* transport = control<FlagBox>("chktransdetl");
    // stateChanged also reports changes made in code, so TD follows the flag when PREVVALUES or
    // SetDefaults alters it. A greyed box reads 2 and leaves TD as it was.
    connect(transport, &QCheckBox::stateChanged, this, [this, transport] {
        if (transport->value() == 1) control<QWidget>("TD")->show();
        if (transport->value() == 0) control<QWidget>("TD")->hide();
    });
}

// Creates a control and registers it under its lower-case name, so names differing only in case
// share one key and a later control would replace the earlier one there. A widget made with a null
// parent has no owner until it is added to the layout of a widget.
template <class T>
T* billpageset::make(QWidget* parent, const QString& name) {
    auto* w = new T(parent);
    w->setObjectName(name);
    controls_.insert(name.toLower(), w);
    return w;
}

QRadioButton* billpageset::option(const QString& name) const {
    return control<QRadioButton>(name);
}

void billpageset::buildControls() {
    auto* outer = new QVBoxLayout(this);
    SSTab1 = make<QTabWidget>(this, QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1, 1);
    // The pages are indexed by Tab, so the titles below have to keep the order of the enum:
    // Details is 2, and so is the place of "&Details". Outside is 7, past the end of pages and
    // boxRows, and has to be handled before either is indexed.
    std::array<QGridLayout*, 7> pages{};
    const QStringList titles{
        QStringLiteral("&Header"),      QStringLiteral("&Page Footer"),
        QStringLiteral("&Details"),     QStringLiteral("&Report Footer"),
        QStringLiteral("&Set Bill"),    QStringLiteral("Additional Information"),
        QStringLiteral("Print Options")};
    for (int i = 0; i < 7; ++i) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        pages[size_t(i)] = new QGridLayout(page);
        pages[size_t(i)]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        scroll->setWidget(page);
        SSTab1->addTab(scroll, titles[i]);
    }
    auto* bottom = new QHBoxLayout;
    outer->addLayout(bottom);

    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);

    // Frames of the details tab, filled in turn, and of the other tabs.
    auto frame = [this](const QString& name, const QString& title) {
        auto* g = make<QGroupBox>(nullptr, name);
        g->setTitle(title);
        new QGridLayout(g);
        return g;
    };
    std::vector<QGroupBox*> detailFrames;
    for (int i = 1; i <= 6; ++i)
        detailFrames.push_back(frame(QStringLiteral("Frame%1").arg(i), QString()));
    QGroupBox* frame7 =
        frame(QStringLiteral("Frame7"), QStringLiteral("Additionally for Excise Dos Print Bill"));
    QGroupBox* frame8 = frame(QStringLiteral("Frame8"), QString());
    QGroupBox* frame9 = frame(QStringLiteral("Frame9"), QString());
    QGroupBox* frame10 = frame(QStringLiteral("Frame10"), QString());
    QGroupBox* td = frame(QStringLiteral("TD"), QString());
    auto addTo = [](QGroupBox* g, QWidget* w, int across = 2) {
        // The cast relies on frame() having given the group a grid layout. The count of widgets
        // already in it gives the next cell: with two across, the third widget finds n = 2 and
        // goes to row 1, column 0.
        auto* l = static_cast<QGridLayout*>(g->layout());
        const int n = l->count();
        l->addWidget(w, n / across, n % across);
    };
    int nextDetailFlag = 0;
    int detailFlags = 0;
    // The flags are counted ahead, since the share of a frame must be known before the first box
    // is placed. The division rounds up: 23 flags give (23 + 4) / 5 = 5 to a frame, so the flag
    // with index 12 goes to the frame with index 12 / 5 = 2.
    for (const PageSetColumn& c : PageSetColumns())
        if (c.kind == PageSetKind::Flag && tabOf(c) == Details) ++detailFlags;
    const int perFrame = (detailFlags + 4) / 5;  // five frames of boxes, the sixth of options
    int additionalFlags = 0;

    // Rows of a tab: labelled boxes down the first two columns, check boxes beside.
    std::array<int, 7> boxRows{};
    // Takes the tab's next row and moves its counter on. A box without a label starts in column 0
    // and spans both columns. The counters are used again further down to put buttons, notes and
    // frames below the boxes.
    auto addBox = [&](Tab tab, QWidget* label, QWidget* box) {
        QGridLayout* l = pages[size_t(tab)];
        const int r = boxRows[size_t(tab)]++;
        if (label) l->addWidget(label, r, 0);
        l->addWidget(box, r, label ? 1 : 0, 1, label ? 1 : 2);
    };

    for (const PageSetColumn& c : PageSetColumns()) {
        const QString name = QString::fromLatin1(c.control);
        const QString caption = QString::fromLatin1(c.caption);
        const Tab tab = tabOf(c);
        QWidget* box = nullptr;
        switch (c.kind) {
            case PageSetKind::Flag: {
                auto* f = make<FlagBox>(nullptr, name);
                f->setText(caption);
                // These boxes go to Frame10 whatever tab their caption would give them. Form_Load
                // shows that frame for the formats OR, DC and PL, but the values are loaded and
                // saved for other formats too.
                static const QStringList inFrame10{"chkdesqty", "chkreceived", "chkremarks"};
                if (inFrame10.contains(name.toLower()))
                    addTo(frame10, f);
                else if (tab == PrintOptions && name.startsWith(QLatin1String("chk")) &&
                         (name.contains(QLatin1String("reqmake")) ||
                          name.contains(QLatin1String("Bankers")) ||
                          name.contains(QLatin1String("hideduedate"))))
                    addTo(frame7, f);
                else if (tab == Details)
                    addTo(detailFrames[size_t(nextDetailFlag++ / perFrame % 5)], f, 1);
                else if (tab == Additional) {
                    // The flags fill columns 2 and 3 beside the labelled boxes, two to a row: the
                    // fifth finds additionalFlags = 4 and goes to row 2, column 2.
                    pages[Additional]->addWidget(f, additionalFlags / 2, 2 + additionalFlags % 2);
                    ++additionalFlags;
                } else
                    addBox(tab, nullptr, f);
                continue;
            }
            case PageSetKind::Text: {
                auto* t = make<QLineEdit>(nullptr, name);
                if (tab == Header || tab == PageFooter) {
                    // Room for a whole line of a text-mode bill.
                    t->setFont(fixed);
                    t->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(80, 'W')));
                } else {
                    t->setMinimumWidth(ui::twipsToPixels(2400));
                    t->setMaximumWidth(ui::twipsToPixels(3600));
                }
                box = t;
                break;
            }
            case PageSetKind::Number:
            case PageSetKind::TypedNumber: {
                auto* z = make<zvTextBox>(nullptr, name);
                z->setIsNumeric(true);
                z->setDecimalPlaces(3);
                z->setText(QString());
                z->setFixedSize(ui::twipsToPixels(1200), ui::twipsToPixels(315));
                box = z;
                break;
            }
            case PageSetKind::Rich: {
                auto* r = make<rtf::RichTextBox>(nullptr, name);
                r->setMinimumSize(ui::twipsToPixels(9000), ui::twipsToPixels(1800));
                box = r;
                break;
            }
            // A special column gets no box in this loop: the print style is held by Combo1 and the
            // others by option pairs, built further down. A new special column needs its control
            // made there.
            case PageSetKind::Special:
                continue;
        }
        QWidget* label = nullptr;
        if (!caption.isEmpty()) {
            auto* l = make<QLabel>(nullptr, labelOf(name));
            l->setText(caption);
            label = l;
        } else if (name == QLatin1String("txtfile")) {
            // The picture's path beside the button that chooses it.
            auto* b = make<QPushButton>(nullptr, QStringLiteral("cmdfile"));
            b->setText(QStringLiteral("Select Picture to print"));
            b->setAutoDefault(false);
            label = b;
        }
        if (tab == Outside) {
            bottom->addWidget(label);
            bottom->addWidget(box);
        } else {
            addBox(tab, label, box);
        }
    }

    // The option pairs, each exclusive within itself only.
    auto pair = [&](QGroupBox* into, const char* first, const char* firstCaption,
                    const char* second, const char* secondCaption) {
        // The button group makes the two exclusive, independently of other radio buttons under the
        // same parent. A pair may start with neither chosen, as opttop and optbot do, but a click
        // cannot bring it back to that state.
        auto* group = new QButtonGroup(this);
        for (auto [n, cap] : {std::pair{first, firstCaption}, std::pair{second, secondCaption}}) {
            auto* b = make<QRadioButton>(nullptr, QString::fromLatin1(n));
            b->setText(QString::fromLatin1(cap));
            b->setAutoExclusive(false);
            group->addButton(b);
            addTo(into, b);
        }
    };
    pair(detailFrames[5], "Option1", "Print report Sno-wise", "Option2", "Print report Group-wise");
    pair(frame9, "optshowgrpcode", "Show Group Code (if group is selected)", "optshowgrpname",
         "Show Group Name (if group is selected)");
    pair(frame8, "optshowdirectrate", "Show Rate as Entered in Bill", "optshowdiscrate",
         "Show Rate After Discount in Bill");
    pair(td, "opttop", "Top", "optbot", "Bottom");
    // These two pairs start with a choice, so a format without a stored row shows the group code
    // and the rate as entered; savedata writes both choices as 0.
    option(QStringLiteral("optshowgrpcode"))->setChecked(true);
    option(QStringLiteral("optshowdirectrate"))->setChecked(true);

    auto button = [this](const QString& name, const QString& text) {
        auto* b = make<QPushButton>(nullptr, name);
        b->setText(text);
        b->setAutoDefault(false);
        return b;
    };
    auto label = [this](const QString& name, const QString& text) {
        auto* l = make<QLabel>(nullptr, name);
        l->setText(text);
        return l;
    };

    // Header and footer: the lines, then the formatted block with its button and height.
    QGridLayout* head = pages[Header];
    head->addWidget(button(QStringLiteral("CmdHead"), QStringLiteral("Change &Header")),
                    boxRows[Header], 0);
    head->addWidget(label(QStringLiteral("Label18"), QStringLiteral("In Inches")), boxRows[Header],
                    1);
    QGridLayout* foot = pages[PageFooter];
    foot->addWidget(button(QStringLiteral("CmdFoot"), QStringLiteral("Change &Footer")),
                    boxRows[PageFooter], 0);
    foot->addWidget(label(QStringLiteral("Label17"), QStringLiteral("In Inches")),
                    boxRows[PageFooter], 1);
    pages[ReportFooter]->addWidget(
        button(QStringLiteral("Command4"), QStringLiteral("&Change Report Footer")),
        boxRows[ReportFooter], 0);

    QGridLayout* details = pages[Details];
    int r = boxRows[Details];
    // The range hints beside their boxes.
    const std::array<std::array<const char*, 3>, 3> hints{
        {{"zvTxtitems", "Label9",
          "[between 5  to 60]. Write 0 if you dont want Items to continue till page length"},
         {"zvTxtlmargin", "Label7", "[between 0 to 10]"},
         {"zvTxttmargin", "Label8", "[between 0 to 10]"}}};
    for (const auto& [box, name, text] : hints) {
        // The row is asked of the layout because it depends on the order of PageSetColumns. The
        // boxes must stand on the details tab: for a widget that is not in this layout indexOf
        // gives -1, and the hint would land in row 0.
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        details->getItemPosition(details->indexOf(control<QWidget>(QString::fromLatin1(box))), &row,
                                 &col, &rowSpan, &colSpan);
        details->addWidget(label(QString::fromLatin1(name), QString::fromLatin1(text)), row, 2, 1,
                           4);
    }
    details->addWidget(
        label(QStringLiteral("Label49"),
              QStringLiteral("If Total is not printed at the page bottom, this specifies minum no "
                             "of lines bewfore Total is Shown")),
        r++, 0, 1, 6);
    // The six frames stand in rows of three below the note: index 3 goes to row r + 1, column 0.
    for (size_t i = 0; i < detailFrames.size(); ++i)
        details->addWidget(detailFrames[i], r + int(i) / 3, int(i) % 3, 1, 1, Qt::AlignTop);

    QGridLayout* setBill = pages[SetBill];
    fg1 = make<ui::Grid>(nullptr, QStringLiteral("fg1"));
    fg1->setMinimumSize(ui::twipsToPixels(11000), ui::twipsToPixels(1500));
    setBill->addWidget(fg1, 0, 0, 1, 3);
    // The editor is a child of the viewport, so its position is in the same coordinates as the
    // cells it covers. One box serves the whole row of lengths; editCol_ remembers which column it
    // is editing.
    zvTextBox1 = make<zvTextBox>(fg1->viewport(), QStringLiteral("zvTextBox1"));
    zvTextBox1->setIsNumeric(true);
    zvTextBox1->setDecimalPlaces(3);
    zvTextBox1->hide();
    // The loop over the columns has already put this box in row 0 of the tab; adding it again
    // moves it below the grid.
    setBill->addWidget(control<QWidget>("chkman"), 1, 0);
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("&Refresh"));
    setBill->addWidget(Command7, 1, 1);
    setBill->addWidget(label(QStringLiteral("Label37"),
                             QStringLiteral("Enter field lengths(in inches) in the 3rd row of "
                                            "above grid")),
                       2, 0, 1, 3);

    QGridLayout* more = pages[Additional];
    Combo1 = make<QComboBox>(nullptr, QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    more->addWidget(label(QStringLiteral("Label26"), QStringLiteral("Select Print Style")),
                    boxRows[Additional], 0);
    more->addWidget(Combo1, boxRows[Additional]++, 1);
    for (QGroupBox* g : {frame8, frame9, frame10, td})
        more->addWidget(g, boxRows[Additional]++, 0, 1, 2);

    QGridLayout* print = pages[PrintOptions];
    print->addWidget(frame7, boxRows[PrintOptions]++, 0, 1, 2);

    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Set &Defaults"));
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Save"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("E&xit"));
    bottom->addStretch(1);
    for (QPushButton* b : {Command1, Command2, Command3}) bottom->addWidget(b);

    // Form_Load shows again what the settings and the format call for, and TD follows
    // chktransdetl. Hidden controls still take part in loading and saving, so a setting out of
    // sight is written back with the value read. The expiry flag differs: it is skipped both ways
    // while its setting is off.
    for (const char* hidden : {"Frame10", "TD", "chkManDate", "ChkExpirydt", "Label17", "Label18"})
        control<QWidget>(QString::fromLatin1(hidden))->hide();

    // With no fixed rows the headings are ordinary cells, so a double click on a heading reaches
    // swapColumns like one on the rows below.
    fg1->setFixedRows(0);
    fg1->setFixedCols(0);
    fg1->setRows(3);
    fg1->setCols(2);
}

// Loading comes before the base class handles the event, so the dialog first appears with its
// values and with the unwanted parts already hidden.
void billpageset::showEvent(QShowEvent* event) {
    Form_Load();
    QDialog::showEvent(event);
}

void billpageset::Form_Load() {
    // A dialog can be shown more than once. Without this guard a later show would overwrite
    // unsaved edits with the stored values and add the print styles to Combo1 a second time.
    if (loaded_) return;
    loaded_ = true;
    if (core::ToBool(core::GetSetting(QStringLiteral("syismfgdate"), QStringLiteral("N"))))
        control<QWidget>("chkManDate")->show();
    Combo1->addItems(printStyles());
    // Adding items to an empty combo box selects the first one, which would pass for a stored
    // "None". Selection and text are cleared so that a format without a usable print style shows a
    // blank.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());

    // The format code decides how header and footer are entered. Both lists keep the formatted
    // blocks and hide the single lines, the second also showing Frame10; other codes keep the
    // lines and lose the blocks and the report footer tab. The comparison is exact, so "w2" would
    // be treated as one of the other codes.
    static const QStringList textMode{"W2", "CR", "W3", "W4", "W5", "W6", "WA", "W9", "CG"};
    static const QStringList withDespatch{"OR", "DC", "PL"};
    if (textMode.contains(FormatCode)) {
        dosHEADVISFALSE();
    } else if (withDespatch.contains(FormatCode)) {
        control<QWidget>("Frame10")->show();
        dosHEADVISFALSE();
        // This has to follow dosHEADVISFALSE, which hides both labels.
        control<QWidget>("Label17")->show();
        control<QWidget>("Label18")->show();
    } else {
        WINHEADVISFALSE();
        control<QWidget>("Label17")->show();
        control<QWidget>("Label18")->show();
    }
    control<QWidget>("chkoutstanding")->setVisible(FormatCode == QLatin1String("01"));
    if (expiryKept()) control<QWidget>("ChkExpirydt")->show();
    // Qt does not support exceptions passing through its event handlers, and this runs inside
    // showEvent, so a failed read has to be dealt with here.
    ui::guarded(this, [this] { PREVVALUES(); });
}

void billpageset::dosHEADVISFALSE() {
    for (int i = 1; i <= 12; ++i) {
        control<QWidget>(QStringLiteral("Txthead%1").arg(i))->hide();
        control<QWidget>(QStringLiteral("Txtfoot%1").arg(i))->hide();
    }
    control<QWidget>("Label17")->hide();
    control<QWidget>("Label18")->hide();
}

void billpageset::WINHEADVISFALSE() {
    // Hiding the tab keeps its index, so the Tab values of the pages after it stay valid; removing
    // it would shift them.
    SSTab1->setTabVisible(ReportFooter, false);
    for (const char* n : {"RTBHeader", "RTBFooter", "CmdHead", "CmdFoot", "Label10", "Label11",
                          "zvTxtHeadheight", "zvTxtfootheight"})
        control<QWidget>(QString::fromLatin1(n))->hide();
}

// A name with no FlagBox behind it reads as 0. In loadgrid that leaves out an ordinary column but
// keeps one whose box would hide it.
int billpageset::flag(const QString& box) const {
    auto* f = control<FlagBox>(box);
    return f ? f->value() : 0;
}

void billpageset::PREVVALUES() {
    core::DebugTrace(kScreen, QStringLiteral("PREVVALUES"));
    db::Connection& c = core::SharedConnection();
    const QString sql = QStringLiteral("select * from pageset where code = ?");
    core::LogQuery(sql, QString());
    db::Recordset rs = c.query(sql, {FormatCode});
    // A format without a pageset row keeps the controls as they were built; its first save then
    // creates the row.
    if (!rs.eof()) {
        const bool expiry = expiryKept();
        for (const PageSetColumn& col : PageSetColumns()) {
            const QString name = QString::fromLatin1(col.column);
            const base::Value& v = rs.value(name);
            const double n = core::ToDbl(v);
            const QString box = QString::fromLatin1(col.control);
            switch (col.kind) {
                case PageSetKind::Flag: {
                    if (name == QLatin1String("expirydt") && !expiry) break;
                    // The number is rounded half to even before it is matched: 1.5 becomes 2 and
                    // greys the box, 0.5 becomes 0. Anything but 1 and 2, such as -1, unticks it.
                    const double rounded = base::roundHalfEven(n);
                    control<FlagBox>(box)->setValue(rounded == 1 ? 1 : rounded == 2 ? 2 : 0);
                    break;
                }
                case PageSetKind::Text:
                    control<QLineEdit>(box)->setText(core::ToStr(v));
                    break;
                case PageSetKind::Number:
                case PageSetKind::TypedNumber:
                    control<zvTextBox>(box)->setText(base::numberText(n));
                    break;
                case PageSetKind::Rich:
                    control<rtf::RichTextBox>(box)->setTextRTF(core::ToStr(v));
                    break;
                case PageSetKind::Special:
                    if (name == QLatin1String("printstyle")) {
                        // The number is compared with each index instead of being used as one, so
                        // a value outside 0 to 4, or a fraction, selects nothing and does no harm.
                        for (int i = 0; i < printStyles().size(); ++i)
                            if (n == i) Combo1->setCurrentIndex(i);
                    } else if (name == QLatin1String("reptype")) {
                        // Whatever is not exactly "S", an empty value included, counts as
                        // group-wise.
                        const bool sno = core::ToStr(v) == QLatin1String("S");
                        option(QStringLiteral("Option1"))->setChecked(sno);
                        option(QStringLiteral("Option2"))->setChecked(!sno);
                    } else if (name == QLatin1String("transtp")) {
                        // 1 stands for top and -1 for bottom. Other values choose neither button,
                        // which savedata writes back as 0.
                        if (n == 1) option(QStringLiteral("opttop"))->setChecked(true);
                        if (n == -1) option(QStringLiteral("optbot"))->setChecked(true);
                    } else if (name == QLatin1String("showgroupfmt")) {
                        option(n == 0 ? QStringLiteral("optshowgrpcode")
                                      : QStringLiteral("optshowgrpname"))
                            ->setChecked(true);
                    } else if (name == QLatin1String("showratefmt")) {
                        option(n == 0 ? QStringLiteral("optshowdirectrate")
                                      : QStringLiteral("optshowdiscrate"))
                            ->setChecked(true);
                    }
                    break;
            }
        }
        if (flag(QStringLiteral("chktransdetl")) == 1) control<QWidget>("TD")->show();
    }
    rs.close();

    db::Recordset pos =
        c.query(QStringLiteral("select * from billpos where tc = ? order by pos"), {FormatCode});
    // A format with no stored columns gets its grid from the check boxes, so this has to come
    // after the settings have been loaded into them.
    if (pos.recordCount() < 1) {
        loadgrid();
        return;
    }
    // The grid columns are counted by i and not taken from pos, so gaps close up: rows with pos 0,
    // 2 and 5 become columns 0, 1 and 2.
    fg1->setCols(int(pos.recordCount()));
    for (int i = 0; !pos.eof(); pos.moveNext(), ++i)
        getGridValue(core::ToStr(pos.value(QStringLiteral("code"))),
                     core::ToDbl(pos.value(QStringLiteral("CWidth"))),
                     core::ToDbl(pos.value(QStringLiteral("ln"))), i);
}

// The heading of a loaded column is its stored code, not the caption the user typed for it.
// SAVEBILLPOS and gridEdit therefore have to recognise the fixed codes as headings.
void billpageset::getGridValue(const QString& code, double width, double length, int col) {
    fg1->setTextMatrix(0, col, code);
    fg1->setColWidth(col, base::roundHalfEven(width));
    fg1->setTextMatrix(2, col, base::numberText(length));
}

void billpageset::savedata() {
    // A length still in the editor is not in the grid yet, and the save would miss it.
    commitCellEdit();
    core::DebugTrace(kScreen, QStringLiteral("savedata"));
    const auto* top = option(QStringLiteral("opttop"));
    const auto* bot = option(QStringLiteral("optbot"));
    const int transtp = top->isChecked() ? 1 : bot->isChecked() ? -1 : 0;
    // Combo1 can be typed into, and only an exact match counts: "normal" gives -1. Such a text, or
    // a blank, falls back to printStyle_, which each successful save sets to the style it wrote.
    int style = int(printStyles().indexOf(Combo1->currentText()));
    if (style < 0) style = printStyle_;
    const bool expiry = expiryKept();

    // Collects the column values of one group from the controls. Groups 1 and 2 are written below,
    // one after the other; a column given another group number would not be saved.
    auto groupValues = [&](int group) {
        core::RowValues values;
        for (const PageSetColumn& col : PageSetColumns()) {
            if (col.group != group) continue;
            const QString name = QString::fromLatin1(col.column);
            const QString box = QString::fromLatin1(col.control);
            base::Value v;
            switch (col.kind) {
                case PageSetKind::Flag:
                    // continue leaves the column out of the write, so its stored value stays. A
                    // break here would go on to push an empty value over it.
                    if (name == QLatin1String("expirydt") && !expiry) continue;
                    v = flag(box);
                    break;
                case PageSetKind::Text:
                    v = control<QLineEdit>(box)->text();
                    break;
                case PageSetKind::Number:
                case PageSetKind::TypedNumber:
                    // A blank or unreadable box is stored as 0, as a numeric column holds it.
                    v = core::ToDbl(control<zvTextBox>(box)->text());
                    break;
                case PageSetKind::Rich:
                    v = control<rtf::RichTextBox>(box)->TextRTF();
                    break;
                case PageSetKind::Special:
                    // A special column without a branch here would be written with an empty value,
                    // so a new one needs a branch both here and in PREVVALUES.
                    if (name == QLatin1String("printstyle"))
                        v = style;
                    else if (name == QLatin1String("reptype"))
                        v = option(QStringLiteral("Option1"))->isChecked() ? QStringLiteral("S")
                                                                           : QStringLiteral("G");
                    else if (name == QLatin1String("transtp"))
                        v = transtp;
                    else if (name == QLatin1String("showgroupfmt"))
                        v = option(QStringLiteral("optshowgrpcode"))->isChecked() ? 0 : 1;
                    else if (name == QLatin1String("showratefmt"))
                        v = option(QStringLiteral("optshowdirectrate"))->isChecked() ? 0 : 1;
                    break;
            }
            values.push_back({name, v});
        }
        return values;
    };

    db::Connection& c = core::SharedConnection();
    // The settings and the column positions are stored together or not at all.
    core::InTransaction(c, [&] {
        // The first write makes the format's row where there is none; the second
        // then always finds it.
        core::RowValues first = groupValues(1);
        if (c.query(QStringLiteral("select code from pageset where code = ?"), {FormatCode})
                .eof()) {
            // The insert has to carry the code itself; the updates have it in their condition.
            first.insert(first.begin(), {QStringLiteral("code"), FormatCode});
            core::WriteRow(QStringLiteral("pageset"), first, QString(), {}, &c);
        } else {
            core::WriteRow(QStringLiteral("pageset"), first, QStringLiteral("code = ?"),
                           {FormatCode}, &c);
        }
        core::WriteRow(QStringLiteral("pageset"), groupValues(2), QStringLiteral("code = ?"),
                       {FormatCode}, &c);
        SAVEBILLPOS();
    });
    // Reached only after the transaction has gone through, as a failure leaves by an exception.
    // printStyle_ then holds a style that is really stored.
    printStyle_ = style;
    ui::msgBox(QStringLiteral("Data saved!"));
}

// Replaces the format's column rows: the old ones are deleted, then one is written for each grid
// column, left to right. It must run inside savedata's transaction on the shared connection, so
// that a failure part way brings the deleted rows back.
void billpageset::SAVEBILLPOS() {
    core::DebugTrace(kScreen, QStringLiteral("SAVEBILLPOS"));
    db::Connection& c = core::SharedConnection();
    c.execute(QStringLiteral("delete from billpos where tc = ?"), {FormatCode});
    auto caption = [this](const char* box) {
        return control<QLineEdit>(QString::fromLatin1(box))->text().trimmed().toUpper();
    };
    const QString icode = caption("txtcode"), desc = caption("txtdesc"), rate = caption("txtrate"),
                  qty = caption("txtqty");
    for (int i = 0; i < fg1->cols(); ++i) {
        const QString head = fg1->textMatrix(0, i);
        const QString cap = head.trimmed().toUpper();
        QString code;
        // The user's own captions are turned back into fixed codes, ignoring case and outer
        // blanks: with "Item" typed in txtcode, the heading "item" is stored as ICODE. The tests
        // run in order, so if two boxes hold the same caption the earlier code wins. Other
        // headings are stored upper-cased, "Tax%" as TAX%.
        if (cap == icode || cap == QLatin1String("ICODE"))
            code = QStringLiteral("ICODE");
        else if (cap == desc || cap == QLatin1String("DESCRIPTION"))
            code = QStringLiteral("DESCRIPTION");
        else if (cap == rate || cap == QLatin1String("RATE"))
            code = QStringLiteral("RATE");
        else if (cap == qty || cap == QLatin1String("QTY"))
            code = QStringLiteral("QTY");
        else
            code = head.toUpper();
        core::WriteRow(QStringLiteral("billpos"),
                       {{QStringLiteral("tc"), FormatCode},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("pos"), i},
                        {QStringLiteral("cwidth"), int(base::roundHalfEven(fg1->colWidth(i)))},
                        {QStringLiteral("ln"), core::ToDbl(fg1->textMatrix(2, i))}},
                       QString(), {}, &c);
    }
}

// Rebuilds the grid from the check boxes, in the order of kCatalogue and with its widths. Column
// order, widths and lengths set by hand are lost, and nothing is stored until savedata.
void billpageset::loadgrid() {
    core::DebugTrace(kScreen, QStringLiteral("loadgrid"));
    commitCellEdit();
    struct Column {
        QString caption;
        int width;
    };
    std::vector<Column> columns;
    for (const CatalogueColumn& c : kCatalogue) {
        const int v = flag(QString::fromLatin1(c.box));
        // An ordinary box must read exactly 1, so a greyed one (2) leaves its column out. For a
        // hiding box anything but 0 hides: chkrate at 0 keeps Rate, at 1 or 2 drops it.
        if (c.hideBox ? v != 0 : v != 1) continue;
        QString caption = QString::fromLatin1(c.caption);
        // The quantity column takes the caption typed in txtqty, if there is one. SAVEBILLPOS
        // compares the heading with the same box and so still stores it as QTY.
        if (caption == QLatin1String("Qty")) {
            const QString typed = control<QLineEdit>("txtqty")->text();
            if (!typed.trimmed().isEmpty()) caption = typed;
        }
        columns.push_back({caption, c.width});
    }
    // With no column wanted the grid is left as it was, not emptied.
    if (columns.empty()) return;
    // A fresh grid: no marker, length or pending choice is left from the old one.
    fg1->clearCells();
    fg1->setCols(int(columns.size()));
    for (int i = 0; i < int(columns.size()); ++i) {
        fg1->setTextMatrix(0, i, columns[size_t(i)].caption);
        fg1->setColWidth(i, columns[size_t(i)].width);
    }
    swapColour_ = 0;
    swapCol_ = -1;
}

// Swaps two columns with two double clicks. The first colours the cell, writes "Selected" in row 1
// and remembers the column's caption and width; the second exchanges caption, width and length
// with the column clicked. swapColour_ is kYellow just while a first choice is pending.
void billpageset::swapColumns(int row, int col) {
    if (row < 0 || col < 0) return;
    // A length still being typed has to reach its own column before the columns change places.
    commitCellEdit();
    if (swapColour_ != kYellow) {
        fg1->setCellBackColor(row, col, core::fromVbColour(kYellow));
        swapColour_ = kYellow;
        fg1->setTextMatrix(1, col, QStringLiteral("Selected"));
        swapCol_ = col;
        swapCaption_ = fg1->textMatrix(0, col);
        swapWidth_ = fg1->colWidth(col);
        return;
    }
    // A second double click on the coloured cell itself is ignored. One on another row of the same
    // column swaps the column with itself, which changes no values and simply drops the choice.
    if (fg1->cellBackColor(row, col) == core::fromVbColour(kYellow)) return;
    const int chosen = swapCol_;
    fg1->setTextMatrix(0, chosen, fg1->textMatrix(0, col));
    fg1->setColWidth(chosen, fg1->colWidth(col));
    fg1->setTextMatrix(1, chosen, QString());
    fg1->setTextMatrix(0, col, swapCaption_);
    fg1->setColWidth(col, swapWidth_);
    // The printed length belongs to its column and moves with it.
    const QString length = fg1->textMatrix(2, chosen);
    fg1->setTextMatrix(2, chosen, fg1->textMatrix(2, col));
    fg1->setTextMatrix(2, col, length);
    swapColour_ = kRed;
    swapCol_ = -1;
    fg1->setCurrent(row, chosen);
    // The coloured cell may be in any of the three rows, depending on where the first double click
    // fell, so the whole column is whitened.
    for (int r = 0; r <= 2; ++r) fg1->setCellBackColor(r, chosen, core::fromVbColour(kWhite));
}

// Opens the editor for a length. It is allowed only in row 2, with chkman set, and not in the
// description column, which is recognised by its heading in any case.
void billpageset::gridEdit(int KeyAscii) {
    if (flag(QStringLiteral("chkman")) == 0) return;
    if (fg1->row() != 2 || fg1->col() < 0) return;
    if (fg1->textMatrix(0, fg1->col()).trimmed().toUpper() == QLatin1String("DESCRIPTION")) return;
    // The column is remembered here because the current cell may already have moved on when
    // commitCellEdit runs.
    editCol_ = fg1->col();
    core::BeginGridCellEdit(fg1, zvTextBox1, KeyAscii);
}

// Stores the typed length and closes the editor. It is called from many places, also when nothing
// is being edited, and then returns at once.
void billpageset::commitCellEdit() {
    if (editCol_ < 0 || !zvTextBox1->isVisible()) return;
    const int col = editCol_;
    // This comes before the steps that move focus or current cell, as those call this method again
    // through eventFilter and currentCellChanged.
    editCol_ = -1;
    zvTextBox1->hide();
    fg1->setTextMatrix(2, col, zvTextBox1->text());
    fg1->setFocus();
    // Goes on to the next column's length, so a row of lengths can be entered in one run; after
    // the last column the cell stays.
    if (col < fg1->cols() - 1) fg1->setCurrent(2, col + 1);
}

// Corrects the box when it is left. For zvTxtitems 72 becomes 60, 3 becomes 0 and 5 to 60 stay; 0
// is the value its hint gives for not filling the page. The left margin is held between 0 and 10,
// so 14 becomes 10.
void billpageset::validateRange(const QString& box) {
    auto* z = control<zvTextBox>(box);
    const double v = core::ToDbl(z->text());
    double corrected = v;
    if (box == QLatin1String("zvTxtitems")) {
        if (v > 60)
            corrected = 60;
        else if (v < 5)
            corrected = 0;
    } else if (box == QLatin1String("zvTxtlmargin")) {
        corrected = std::clamp(v, 0.0, 10.0);
    } else if (box == QLatin1String("zvTxttmargin") || box == QLatin1String("zvbottom")) {
        corrected = std::max(v, 0.0);
    } else if (box == QLatin1String("maxpagewid") && v > 128) {
        // A larger width is allowed once the user confirms it; any answer but yes brings it down
        // to 128. The question comes up again each time the box is left with such a value.
        if (ui::msgBox(QStringLiteral("Are you sure you want to have length greater than 8' "
                                      "Paper length"),
                       ui::YesNo) != ui::Yes)
            corrected = 128;
    }
    // The text is also rewritten when its value is in range but its form is not the usual one, so
    // a blank box shows 0. Text that is already right is left alone.
    if (corrected != v || z->text() != base::numberText(v)) z->setText(base::numberText(corrected));
}

// The RTF returned by the editor replaces the content of the box; pageset changes only with the
// next save.
void billpageset::editRichText(const QString& box) {
    auto* rtb = control<rtf::RichTextBox>(box);
    rtb->setTextRTF(
        masters::OpenRichTextEditor(rtb->TextRTF(), QStringLiteral("Rich Text Box"), this));
}

// Sets the controls only. Nothing is stored, and the bill grid keeps its columns until Refresh
// calls loadgrid. Controls not named here, such as the header and footer lines, keep their
// contents.
void billpageset::SetDefaults() {
    Combo1->setCurrentIndex(0);
    control<zvTextBox>("zvTxtitems")->setText(QStringLiteral("35"));
    control<zvTextBox>("zvTxtlen")->setText(QStringLiteral("70"));
    for (const char* z : {"zvbottom", "zvTxtlmargin", "zvTxttmargin", "maxpagewid"})
        control<zvTextBox>(QString::fromLatin1(z))->setText(QStringLiteral("0"));
    for (const char* o : {"Option1", "optshowgrpcode", "optshowdirectrate"})
        option(QString::fromLatin1(o))->setChecked(true);
    for (const char* f : {"Chkdis", "Chksno", "Chkvlines", "Chkpdesc", "chkreqshade", "Chkaddress",
                          "Chkdisamt", "Chkdecqty", "Chkamtword"})
        control<FlagBox>(QString::fromLatin1(f))->setValue(1);
    // For chkrate, chkamt and chkHideQty 0 means that the column is shown, so these defaults keep
    // Rate, Amount and Qty in the next grid that loadgrid builds.
    for (const char* f : {"chkman",     "chksqueeze",   "chkwrap",         "chkamtbeforedisc",
                          "Chkbatchno", "ChkExpirydt",  "Chknulldis",      "chkadditional",
                          "Chkmrp",     "chktransdetl", "chkQty2",         "ChkExtraQuan",
                          "Chkremarks", "chkReceived",  "chkamt",          "chkHideQty",
                          "chkrate",    "Chksize",      "chkPreakpage",    "Chktotamt",
                          "Chktaxp",    "chkLocation",  "Chkqty22",        "Chkqpack",
                          "Chkaddp",    "chkqtytot",    "chkdiscamttotal", "chkamtbfdiscounttot",
                          "chkqty2tot", "chkpartybal"})
        control<FlagBox>(QString::fromLatin1(f))->setValue(0);
    for (const char* t :
         {"txtn1", "txtn2", "txtn3", "txtn4", "txtn5", "TxtNarration", "txtunit", "txttotal"})
        control<QLineEdit>(QString::fromLatin1(t))->clear();
    const std::pair<const char*, const char*> texts[] = {
        {"Txtinvoice", "Invoice No."}, {"txtdesc", "Description"}, {"txtcode", "Item"},
        {"txtrate", "Rate"},           {"txtqty2", "Qty2"},        {"txtqpack", "Qty/pack"},
        {"txtgroup", "Grp"},           {"txtdisamt", "Dis Amt"},   {"txtbatch", "Batch"},
        {"txttaxp", "Tax%"},           {"txtaddp", "Add%"},        {"txtexpiry", "Expiry"}};
    for (const auto& [box, text] : texts)
        control<QLineEdit>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
}

// Makes sure a typed length is stored however the editor is left. When the editor loses the focus
// while visible, the grid takes it, and the grid's FocusIn then calls commitCellEdit. The events
// are only watched: they go on to QDialog's own filter.
bool billpageset::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fg1 && event->type() == QEvent::FocusIn) commitCellEdit();
    if (watched == zvTextBox1->textBox() && event->type() == QEvent::FocusOut &&
        zvTextBox1->isVisible())
        fg1->setFocus();
    return QDialog::eventFilter(watched, event);
}

}  // namespace accounts
