/*
 * Builds the report settings window largely from tables: ReportSettingBindings lists the setting
 * controls of each tab, and FontButtons and ColourButtons name the buttons that go with samples
 * and swatches. The pages come first and register their controls and buttons by name in controls_;
 * only then are actions and field checks attached, looked up through control(). Windows opened
 * from here come from reportSettingsServices, and a button whose service is absent stays disabled.
 * After construction, keys, tab changes and grid events drive the window through the callbacks set
 * up here.
 */
#include "frmReportSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ColourSwatch.h"
#include "FontChoice.h"
#include "LabReportServices.h"
#include "ReportLayoutRows.h"
#include "platform/base/Error.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvTextBox.h"

namespace labreport {
namespace {

// Finds the table entry whose sample label has this name, or null when there is none, in which
// case buildPage places no font button. The result points into the list FontButtons returns, so
// that list has to outlive the call.
const FontButton* fontButtonOf(const QString& sample) {
    for (const FontButton& f : FontButtons())
        if (sample == QLatin1String(f.sample)) return &f;
    return nullptr;
}

// Does the same for a colour swatch, and its result depends in the same way on the list behind
// ColourButtons.
const ColourButton* colourButtonOf(const QString& swatch) {
    for (const ColourButton& c : ColourButtons())
        if (swatch == QLatin1String(c.swatch)) return &c;
    return nullptr;
}

}  // namespace

frmreportsettings::frmreportsettings(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmreportsettings"));
    setWindowTitle(QStringLiteral("Report Settings"));
    // Comes first because the checks below look their boxes up by name, and buildWindow is what
    // creates them.
    buildWindow();
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int shift) {
        // Only the bare keys act here; with a modifier held, the handler leaves the key as it is.
        if (shift != 0) return;
        if (key == ui::vbKey::Escape) {
            key = 0;
            close();
        } else if (key == ui::vbKey::F1 + 1) {
            // F1 + 1 is F2, because the codes of the function keys follow one another.
            key = 0;
            nextTab();
        }
    });
    // The result of checkResultWidth decides whether the box may be left. The header position
    // boxes below return true in every case, so they redraw the sample but never hold the focus.
    keys->setValidator(control(QStringLiteral("txtresultWD")),
                       [this](bool) { return checkResultWidth(); });
    for (const char* name : kHeaderPositionBoxes)
        keys->setValidator(control(QLatin1String(name)), [this](bool) {
            // Only a typed change redraws: a width dragged in the grid would
            // otherwise be lost when the click on the grid leaves the box.
            if (headerPositions() != gridSource_) fillSampleGrid();
            return true;
        });
}

// Creates a button and enters it in controls_ under its object name, which is how the wiring code
// finds it again. The name therefore has to be unique in the window.
QPushButton* frmreportsettings::button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    controls_.insert(b->objectName(), b);
    return b;
}

// Settles whether a button can be used. An unavailable one is disabled, explains itself in its
// tooltip and gets no connection, so an action can count on its service having been there when the
// window was built. Call it once for each button: a second call would add a second connection and
// a click would run both actions.
void frmreportsettings::wireButton(QPushButton* b, const std::function<void()>& action,
                                   bool available) {
    b->setEnabled(available);
    b->setToolTip(available ? QString() : NotAvailableText());
    if (available) ui::connectGuarded(b, &QPushButton::clicked, this, [action] { action(); });
}

void frmreportsettings::buildWindow() {
    auto* top = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    Command1 = button("Command1", QStringLiteral("&OK"), this);
    Command2 = button("Command2", QStringLiteral("E&xit"), this);
    Command37 = button("Command37", QStringLiteral("Preview"), this);
    Command25 = button("Command25", QStringLiteral("&Restore Factory Settings"), this);
    for (QPushButton* b : {Command1, Command2, Command37, Command25}) buttons->addWidget(b);
    buttons->addStretch();
    top->addLayout(buttons);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPointSizeF(9.75);
    tabFont.setBold(true);
    SSTab1->tabBar()->setFont(tabFont);
    top->addWidget(SSTab1, 1);
    const QStringList& captions = ReportSettingsTabCaptions();
    // The position in the caption list is the tab number that the bindings, addTabExtras and
    // nextTab use, so a reordered list means changing those numbers too. All pages have to be
    // built before the wiring below asks for their buttons.
    for (int tab = 0; tab < captions.size(); ++tab) SSTab1->addTab(buildPage(tab), captions[tab]);

    connect(Command1, &QPushButton::clicked, this,
            [this] { ui::guarded(this, [this] { saveSettings(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { exitWindow(); });
    // Leaving writes nothing, so no field check holds the user back.
    ui::setCausesValidation(Command2, false);
    ui::connectGuarded(Command25, &QPushButton::clicked, this,
                       &frmreportsettings::restoreFactorySettings);
    // Availability is read once, here, while the actions fetch their service again at the click. A
    // service registered after this point leaves its button disabled in this window.
    const ReportSettingsServices& s = reportSettingsServices();
    wireButton(
        Command37, [this] { previewClicked(); }, bool(s.openPagePreview));
    // The static_cast checks nothing, so each name looked up here has to be one that addTabExtras
    // made through button().
    wireButton(
        static_cast<QPushButton*>(control(QStringLiteral("cmdLogosetting"))),
        [this] { reportSettingsServices().openLogoSettings(this); }, bool(s.openLogoSettings));
    wireButton(
        static_cast<QPushButton*>(control(QStringLiteral("cmdDigitalSignSetting"))),
        [this] { reportSettingsServices().openFooterImageSettings(this); },
        bool(s.openFooterImageSettings));
    wireButton(
        static_cast<QPushButton*>(control(QStringLiteral("cmdreceipt"))),
        [this] { reportSettingsServices().openReceiptSettings(this); },
        bool(s.openReceiptSettings));
    wireButton(
        static_cast<QPushButton*>(control(QStringLiteral("cmdShowDosHdFt"))),
        [this] { reportSettingsServices().openDosHeaderFooter(this); },
        bool(s.openDosHeaderFooter));
    // Copies the pointers of the rich text boxes into its actions, so it has to follow the loop
    // that builds the pages.
    wireTextButtons();

    // The signatory tab holds nothing of its own: choosing it opens the wizard.
    const bool wizard = bool(s.openSignatoryWizard);
    SSTab1->setTabEnabled(kSignatoryTab, wizard);
    SSTab1->setTabToolTip(kSignatoryTab, wizard ? QString() : NotAvailableText());
    // Connected last because adding the first tab already changes the current index, and the
    // handler is not meant to run during construction.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmreportsettings::tabChanged);
}

// Makes the widget for one setting and enters it in controls_ under the binding's control name.
// The check box handler keeps a reference to b, so b has to be an element of the lasting table and
// not a temporary copy.
QWidget* frmreportsettings::makeControl(const SettingBinding& b, QWidget* parent) {
    const QString name = QString::fromUtf8(b.control);
    const QString caption = QString::fromUtf8(b.caption);
    QWidget* w = nullptr;
    // A new SettingKind needs its own case: without one, w stays null and the calls after the
    // switch would use a null pointer.
    switch (b.kind) {
        case SettingKind::CheckBox:
            w = new QCheckBox(caption, parent);
            // toggled also fires when code changes the tick, so the caption box follows then as
            // well as on a click.
            if (b.captionBox)
                connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this,
                        [this, &b] { captionBoxFollows(b); });
            if (name == QLatin1String("chkabast")) {
                QFont f(QStringLiteral("Arial"));
                f.setPointSize(18);
                f.setBold(true);
                w->setFont(f);
            }
            break;
        case SettingKind::TextBox: {
            auto* e = new QLineEdit(parent);
            // A caption box grows with its text (the factory "Father's/Husband's Name"
            // among them), so that what will print is seen whole.
            connect(e, &QLineEdit::textChanged, e, [e] {
                // The text gets room for two average characters and 8 pixels more, up to 480: a
                // text of 200 pixels with 7-pixel characters asks for 222. A shorter text lowers
                // the minimum again.
                const int text = e->fontMetrics().horizontalAdvance(e->text()) +
                                 2 * e->fontMetrics().averageCharWidth() + 8;
                e->setMinimumWidth(std::min(text, 480));
            });
            w = e;
            break;
        }
        case SettingKind::NumberBox: {
            auto* n = new zvTextBox(parent);
            n->setIsNumeric(true);
            // Decimals and sign come from the binding, so the limits of a number are changed in
            // the table and not here.
            n->setDecimalPlaces(b.decimals);
            n->setAllowNegative(b.allowNegative);
            n->setAlignment(1);
            n->setText(QStringLiteral("0"));
            n->setFixedSize(90, n->textBox()->sizeHint().height());
            w = n;
            break;
        }
        case SettingKind::SizeBox: {
            auto* n = new zvTextBox(parent);
            n->setAlignment(1);
            n->setText(QStringLiteral("0"));
            // No size is typed here: wireTextButtons passes this box to ChooseFont together with
            // its sample label.
            n->setEnabled(false);
            n->setFixedSize(60, n->textBox()->sizeHint().height());
            w = n;
            break;
        }
        case SettingKind::Swatch:
            w = new ColourSwatch(parent);
            w->setFixedSize(40, 20);
            break;
        case SettingKind::FontSample: {
            auto* l = new QLabel(caption, parent);
            l->setMinimumWidth(180);
            w = l;
            break;
        }
        case SettingKind::WeekDay:
            w = new QComboBox(parent);
            break;
    }
    w->setObjectName(name);
    // The setting's code, as every settings window of the system tags its controls.
    w->setProperty("Tag", QString::fromUtf8(b.code));
    controls_.insert(name, w);
    return w;
}

// Builds one tab from the bindings that carry its number, in table order, and then adds the tab's
// extra widgets. The scroll area is returned without a parent, and addTab takes it over.
QWidget* frmreportsettings::buildPage(int tab) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    int row = 0;
    // Consecutive rows of one frame share a box; a row that is no new line stands
    // beside the one before it.
    const std::vector<SettingBinding>& all = ReportSettingBindings();
    // The loop has no step of its own: i moves either in the skip branch or in the inner loop. The
    // inner loop takes at least the row it starts on, so the outer loop comes to an end.
    for (std::size_t i = 0; i < all.size();) {
        if (all[i].tab != tab) {
            ++i;
            continue;
        }
        const QString group = QString::fromUtf8(all[i].group);
        QWidget* holder = page;
        QGridLayout* grid = layout;
        if (!group.isEmpty()) {
            auto* box = new QGroupBox(group, page);
            grid = new QGridLayout(box);
            layout->addWidget(box, row++, 0, 1, -1);
            holder = box;
        }
        // line is raised before the first control is placed. In a new box it goes from -1 to 0; on
        // the page with row 3 it goes from 2 to 3. The first binding of a run therefore has to
        // have newLine set, or its controls would be given the row before.
        int line = group.isEmpty() ? row - 1 : -1;
        int col = 0;
        // A run ends at the first binding of another tab or group, so a group whose rows are split
        // up in the table comes out as two boxes with the same title.
        for (; i < all.size() && all[i].tab == tab && group == QLatin1String(all[i].group); ++i) {
            const SettingBinding& b = all[i];
            if (b.newLine) {
                ++line;
                col = 0;
            }
            // Each call takes the next column: a number box with a caption uses columns 0 and 1,
            // and the next control on that line begins at 2.
            auto place = [&](QWidget* w) { grid->addWidget(w, line, col++); };
            // Check boxes and font samples show the caption themselves and a size box shows none,
            // so only these four kinds get a label in front, and only when the caption is not
            // empty.
            const bool labelled =
                *b.caption && (b.kind == SettingKind::TextBox || b.kind == SettingKind::NumberBox ||
                               b.kind == SettingKind::WeekDay || b.kind == SettingKind::Swatch);
            if (labelled) place(new QLabel(QString::fromUtf8(b.caption), holder));
            QWidget* w = makeControl(b, holder);
            place(w);
            if (b.kind == SettingKind::FontSample)
                if (const FontButton* f = fontButtonOf(w->objectName())) {
                    // This b is the button and hides the binding b until the end of the block.
                    QPushButton* b = button(f->button, QStringLiteral("Font"), holder);
                    b->setFixedWidth(90);
                    place(b);
                }
            if (b.kind == SettingKind::Swatch)
                if (const ColourButton* c = colourButtonOf(w->objectName())) {
                    QPushButton* b = button(c->button, QString::fromUtf8(c->caption), holder);
                    b->setFixedWidth(90);
                    place(b);
                }
        }
        // Lines placed straight on the page are counted into row, so the next item goes below
        // them. A group box took its single page row when it was added; it gets an empty
        // stretching column on the right instead, which keeps its controls to the left.
        if (group.isEmpty())
            row = line + 1;
        else
            grid->setColumnStretch(grid->columnCount(), 1);
    }
    // row is passed by reference and moved past the extras, so the stretch below falls on the
    // first free row and keeps the content at the top.
    addTabExtras(tab, layout, page, row);
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(1, 1);
    scroll->setWidget(page);
    return scroll;
}

void frmreportsettings::addTabExtras(int tab, QGridLayout* layout, QWidget* page, int& row) {
    // Places a label, a rich text box and its Update button. box is a reference to the member
    // pointer, which is null or unset until this runs. row is raised only after the button is
    // placed, so the button stands beside its text in column 4.
    auto richBox = [&](rtf::RichTextBox*& box, const char* name, const QString& label,
                       const char* update) {
        layout->addWidget(new QLabel(label, page), row++, 0, 1, 2);
        box = new rtf::RichTextBox(page);
        box->setObjectName(QLatin1String(name));
        box->setMinimumSize(520, 110);
        layout->addWidget(box, row, 0, 1, 4);
        layout->addWidget(button(update, QStringLiteral("&Update"), page), row++, 4,
                          Qt::AlignLeft | Qt::AlignTop);
    };
    switch (tab) {
        case 0:
            richBox(headerBox, "headerBox", QStringLiteral("Header"), "Command3");
            layout->addWidget(button("cmdLogosetting", QStringLiteral("&Logo Settings"), page),
                              row++, 0, Qt::AlignLeft);
            break;
        case 3: {
            FG1 = new ui::Grid(page);
            FG1->setObjectName(QStringLiteral("FG1"));
            // One of the two rows is the fixed heading, which leaves a single row for the sample.
            FG1->setRows(2);
            FG1->setCols(8);
            FG1->setFixedRows(1);
            FG1->setFixedCols(0);
            FG1->setMinimumHeight(80);
            // A width dragged by the user counts as the grid's width at its next event.
            connect(FG1->horizontalHeader(), &QHeaderView::sectionResized, this,
                    [this](int col, int, int pixels) {
                        // The grid's own sizing by twips resizes too: only a width
                        // that differs from the one set counts as dragged.
                        if (fillingGrid_ || ui::twipsToPixels(FG1->colWidth(col)) == pixels) return;
                        // setColWidth resizes the section again; the flag keeps that second signal
                        // from being handled and the sample from being read halfway. At 96 dots to
                        // the inch, a drag to 120 pixels is kept as 1800 twips.
                        fillingGrid_ = true;
                        FG1->setColWidth(col, ui::pixelsToTwips(pixels));
                        fillingGrid_ = false;
                    });
            // A click on the cell that is already current raises cellClicked but not
            // currentCellChanged, and a move by keyboard does the reverse, so both signals lead
            // here. Nothing is read while fillingGrid_ is set.
            auto read = [this] {
                if (!fillingGrid_) readSampleGrid();
            };
            connect(FG1, &QTableWidget::cellClicked, this, read);
            connect(FG1, &QTableWidget::currentCellChanged, this, read);
            connect(FG1->horizontalHeader(), &QHeaderView::sectionClicked, this, read);
            FG1->setMinimumWidth(700);
            layout->addWidget(FG1, row++, 0, 1, 4);
            break;
        }
        case 5:
            layout->addWidget(new QLabel(QStringLiteral("Header"), page), row++, 0);
            doshead = new QPlainTextEdit(page);
            doshead->setObjectName(QStringLiteral("doshead"));
            doshead->setFont(QFont(QStringLiteral("Courier New")));
            doshead->setMinimumSize(600, 200);
            layout->addWidget(doshead, row, 0, 1, 4);
            layout->addWidget(button("Command33", QStringLiteral("&Save"), page), row++, 4,
                              Qt::AlignLeft | Qt::AlignTop);
            break;
        case 6:
            richBox(rtb1, "rtb1", QStringLiteral("Window Reciept Header"), "Command26");
            richBox(rtb2, "rtb2", QStringLiteral("Window Reciept Footer 1"), "Command27");
            layout->addWidget(
                button("cmdShowDosHdFt", QStringLiteral("Show Dos Header/Footer"), page), row++, 0,
                Qt::AlignLeft);
            layout->addWidget(button("cmdreceipt", QStringLiteral("Receipt  Settings"), page),
                              row++, 0, Qt::AlignLeft);
            break;
        case 7:
            richBox(Footerbox, "Footerbox", QStringLiteral("Footer"), "Command32");
            layout->addWidget(button("cmdDigitalSignSetting",
                                     QStringLiteral("&Digital Signature Settings"), page),
                              row++, 0, Qt::AlignLeft);
            break;
        case 9:
            richBox(adhdrbox, "adhdrbox", QStringLiteral("Additional Header"), "Command38");
            break;
        default:
            break;
    }
}

void frmreportsettings::wireTextButtons() {
    // The font and colour buttons only change what the window shows: "&OK" stores
    // their choice with the other changed settings.
    for (const FontButton& f : FontButtons()) {
        // Each FontButtons entry needs a FontSample and a SizeBox binding under these names.
        // buildPage creates the button only beside its sample, so an entry without a sample
        // binding would find no button either.
        auto* sample = static_cast<QLabel*>(control(QLatin1String(f.sample)));
        auto* size = static_cast<zvTextBox*>(control(QLatin1String(f.sizeBox)));
        wireButton(
            static_cast<QPushButton*>(control(QLatin1String(f.button))),
            [sample, size] {
                // The family is noted in the fontName property only when ChooseFont returns true;
                // otherwise the earlier value stays.
                if (ChooseFont(sample, size))
                    sample->setProperty("fontName", sample->font().family());
            },
            true);
    }
    for (const ColourButton& c : ColourButtons()) {
        // The name has to belong to a Swatch binding, since makeControl creates a ColourSwatch for
        // that kind alone and the cast is not checked.
        auto* swatch = static_cast<ColourSwatch*>(control(QLatin1String(c.swatch)));
        wireButton(
            static_cast<QPushButton*>(control(QLatin1String(c.button))),
            [swatch] { swatch->choose(); }, true);
    }
    // The rich texts and the text-mode heading are stored the moment their button
    // is pressed; "&OK" never writes them.
    const struct {
        // Ties a button to the box it stores and the column it stores it in. The pointers are
        // copied as they are now, so the boxes of tabs 0, 6, 7 and 9 have to exist already.
        const char* button;
        rtf::RichTextBox* box;
        RichTextColumn column;
    } richTexts[] = {
        {"Command3", headerBox, RichTextColumn::RepWnHD},
        {"Command32", Footerbox, RichTextColumn::RepWnFT},
        {"Command38", adhdrbox, RichTextColumn::RepWnAdHD},
        {"Command26", rtb1, RichTextColumn::RctWnHD},
        {"Command27", rtb2, RichTextColumn::RctWnFT},
    };
    // The actions take box and column by value, because r and the array are gone when this method
    // returns, while the buttons live on.
    for (const auto& r : richTexts)
        wireButton(
            static_cast<QPushButton*>(control(QLatin1String(r.button))),
            [this, box = r.box, column = r.column] {
                // Capturing by reference is enough here: storeText runs the function before it
                // returns.
                storeText([&] { UpdateRichText(column, box, this); });
            },
            true);
    wireButton(
        static_cast<QPushButton*>(control(QStringLiteral("Command33"))),
        [this] { storeText([this] { StoreDosHeading(doshead->toPlainText()); }); }, true);
}

// Runs the store at once and turns a base::Error into a message. Other exceptions pass through to
// the guarded connection made by wireButton.
void frmreportsettings::storeText(const std::function<void()>& store) {
    // The save has logged the failure; the box keeps what the user wrote, so the
    // button can be pressed again.
    try {
        store();
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("The text was not saved; the stored text stays as it was.\n") +
                       e.description(),
                   ui::OkOnly + ui::Critical);
    }
}

void frmreportsettings::nextTab() {
    // From "Footer" and from the last tab F2 goes back to the first.
    const int current = SSTab1->currentIndex();
    // F2 on tab 2 goes to 3 and on tab 7 to 0, so stepping from the first tab goes round tabs 0 to
    // 7.
    int next = (current == 7 || current == kSignatoryTab) ? 0 : current + 1;
    // A tab that is disabled, as the signatory tab is without its wizard, sends F2 to the first
    // tab as well.
    if (!SSTab1->isTabEnabled(next)) next = 0;
    SSTab1->setCurrentIndex(next);
}

void frmreportsettings::tabChanged(int index) {
    // The wizard runs inside this call, so the flag keeps a tab change during that time from
    // opening a second one.
    if (index != kSignatoryTab || inWizard_) return;
    const auto& open = reportSettingsServices().openSignatoryWizard;
    if (!open) return;
    inWizard_ = true;
    ui::guarded(this, [&] { open(this); });
    // Reached only when ui::guarded returns. An exception that got past it would leave the flag
    // set, and the tab would not open the wizard again.
    inWizard_ = false;
}

}  // namespace labreport
