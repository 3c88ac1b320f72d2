/*
 * Builds the tabbed report pages of a department and moves its values between the widgets and a
 * Department. The constructor makes the pages through small helpers, of which numberBox and
 * addEditorButton also enter what they make in editable_, the list setEditing goes over.
 * showDepartment fills the widgets and storeInto reads them back; editBlock,
 * restoreDefaultSettings and setDigitalSign change them in between, but only while editing_ is on.
 * The signature picture is not part of the Department: picdigital_ keeps its size and stretched_
 * its mode, and the size line is worked out from those two.
 */
#include "DepartmentReportPages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <cmath>

#include "DepartmentServices.h"
#include "app/core/Conversions.h"
#include "app/masters/RichTextEditing.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

namespace {

// Built once and handed out by reference; editBlock offers the list only to blocks set up with
// withDetails.
const QStringList& placeholders() {
    static const QStringList p = {QStringLiteral("[XUSER] For User"),
                                  QStringLiteral("[XRUNDATE] For Run Date")};
    return p;
}

rtf::RichTextBox* textBlock(QWidget* parent, const char* name) {
    auto* b = new rtf::RichTextBox(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QString numberOf(double d) {
    return base::numberText(d);
}

double valueOf(const zvTextBox* box) {
    return core::ToDbl(base::Value(box->text()));
}

// The picture's printed size in whole pixels of the layout: the inches in
// whole twips, divided by the twips of one pixel.
int pixelsOfInches(double inches) {
    const auto twips = std::lround(inches * ui::kTwipsPerInch);
    // Both operands are whole numbers, so the division drops the remainder: at 15 twips a pixel,
    // 1.05 inches are 1512 twips and give 100 pixels, not 101.
    return int(twips / std::lround(ui::kTwipsPerPixel));
}

// The way back from pixels to inches, printed with at most seven significant digits, about what a
// float holds. At 15 twips a pixel, 48 pixels read "0.5" and 100 pixels "1.041667".
QString inchesText(int pixels) {
    const float inches = float(pixels) * float(ui::kTwipsPerPixel) / float(ui::kTwipsPerInch);
    return QString::number(double(inches), 'g', 7);
}

}  // namespace

// The pages have to be added in the order of the Page enum, because setTabVisible and onTabClicked
// use a Page value as the tab index. A new page needs its enum value at the same position, or the
// wrong tabs are hidden and focused.
DepartmentReportPages::DepartmentReportPages(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("SSTab1"));

    // The bool decides whether the editor offers the placeholders: the footer, the signatories and
    // the end-of-report texts get them, the two headers and the web footer do not.
    rtbheader_ = textPage("Header", "rtbheader", "cmdheader", "Header", false, "Header Height",
                          "txtheaderh", &txtheaderh_);
    rtbfooter_ = textPage("Footer", "rtbfooter", "cmdfooter", "Footer", true, "Footer Height",
                          "txtfooterh", &txtfooterh_);

    QWidget* p = page("Detail");
    auto* g = static_cast<QGridLayout*>(p->layout());
    txttop_ = numberBox(p, "txttop");
    txtleft_ = numberBox(p, "txtleft");
    txtbottom_ = numberBox(p, "txtbottom");
    txtright_ = numberBox(p, "txtright");
    txtpageh_ = numberBox(p, "txtpageh");
    txtpagew_ = numberBox(p, "txtpagew");
    int row = 0;
    for (auto [caption, box] : {std::pair{"Top Margin", txttop_},
                                {"Left Margin", txtleft_},
                                {"Bottom Margin", txtbottom_},
                                {"Right Margin", txtright_},
                                {"Page Height", txtpageh_},
                                {"Page Width", txtpagew_}}) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), p), row, 0);
        g->addWidget(box, row++, 1);
    }
    auto* restore = new QPushButton(QStringLiteral("Restore Default Settings"), p);
    restore->setObjectName(QStringLiteral("cmdrestore"));
    restore->setAutoDefault(false);
    connect(restore, &QPushButton::clicked, this, &DepartmentReportPages::restoreDefaultSettings);
    g->addWidget(restore, row, 1);
    editable_.push_back(restore);

    rtbsignatory_ = textPage("Signatory", "rtbsignatory", "cmdsignatory", "Signatory", true);
    // textPage returns the text block, not its button, so the button is fetched by the object name
    // just given to it. The two names must stay equal: onTabClicked uses this pointer without a
    // null test.
    cmdsignatory_ = findChild<QPushButton*>(QStringLiteral("cmdsignatory"));
    rtbeor_ = textPage("End Of Report", "rtbeor", "cmdeor", "End Of Report", true);
    cmdeor_ = findChild<QPushButton*>(QStringLiteral("cmdeor"));
    rtbwebhead_ = textPage("Web Report Header", "rtbwebhead", "cmdwebhead", "Header", false,
                           "Header Height", "txtwebheaderh", &txtwebheaderh_);
    rtbwebfoot_ = textPage("Web Report Footer", "rtbwebfoot", "cmdwebfoot", "Footer", false,
                           "Footer Height", "txtwebfooterh", &txtwebfooterh_);
    rtbwebsignatory_ =
        textPage("Web  Signatory", "rtbwebsignatory", "cmdwebsignatory", "Signatory", true);
    rtbwebeor_ = textPage("Web End of Report", "rtbwebeor", "cmdwebeor", "End Of Report", true);

    p = page("Digital Signat&ure");
    g = static_cast<QGridLayout*>(p->layout());
    chkdigsign_ = new QCheckBox(QStringLiteral("Has Digital Signature"), p);
    chkdigsign_->setObjectName(QStringLiteral("chkdigsign"));
    picdigital_ = new QLabel(p);
    picdigital_->setObjectName(QStringLiteral("picdigital"));
    picdigital_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label's size is what the size line reports, so until a signature is shown the line reads
    // 0 inches both ways.
    picdigital_->setFixedSize(0, 0);
    picdigital_->hide();
    lblimgsize_ = new QLabel(p);
    lblimgsize_->setObjectName(QStringLiteral("lblimgsize"));
    cmdsetdigital_ = new QPushButton(QStringLiteral("&Set Digital Sign"), p);
    cmdsetdigital_->setObjectName(QStringLiteral("cmdsetdigital"));
    cmdsetdigital_->setAutoDefault(false);
    connect(cmdsetdigital_, &QPushButton::clicked, this,
            &DepartmentReportPages::digitalSignRequested);
    g->addWidget(chkdigsign_, 0, 0);
    g->addWidget(cmdsetdigital_, 0, 1);
    g->addWidget(picdigital_, 1, 0, 1, 2);
    g->addWidget(lblimgsize_, 2, 0, 1, 2);
    g->setRowStretch(1, 1);
    editable_.push_back(chkdigsign_);
    editable_.push_back(cmdsetdigital_);

    p = page("Seperate Width Setting");
    g = static_cast<QGridLayout*>(p->layout());
    chksepwidth_ = new QCheckBox(QStringLiteral("Seperate Width Setting For"), p);
    chksepwidth_->setObjectName(QStringLiteral("chksepwidth"));
    g->addWidget(chksepwidth_, 0, 0, 1, 2);
    editable_.push_back(chksepwidth_);
    txtnamewid_ = numberBox(p, "txtnamewid");
    txtresultwid_ = numberBox(p, "txtresultwid");
    txtunitwid_ = numberBox(p, "txtunitwid");
    txtnorrange_ = numberBox(p, "txtnorrange");
    // Row 0 holds the check box, so the width boxes start one row below it.
    row = 1;
    for (auto [caption, box] : {std::pair{"Name", txtnamewid_},
                                {"Result", txtresultwid_},
                                {"Unit", txtunitwid_},
                                {"Normal Range", txtnorrange_}}) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), p), row, 0);
        g->addWidget(box, row++, 1);
    }
    // After four boxes row is 5, an empty row; giving it the stretch keeps the boxes together at
    // the top of the page.
    g->setRowStretch(row, 1);

    // The text blocks are entered here because textPage does not do it; a block left out of this
    // list would stay editable outside the edit mode.
    for (rtf::RichTextBox* b : {rtbheader_, rtbfooter_, rtbsignatory_, rtbeor_, rtbwebhead_,
                                rtbwebfoot_, rtbwebsignatory_, rtbwebeor_})
        editable_.push_back(b);

    // The pages a user may open; the others keep their values all the same.
    for (Page hidden : {Detail, WebHeader, WebFooter, WebSignatory, WebEndOfReport, SeparateWidth})
        setTabVisible(hidden, false);
    connect(this, &QTabWidget::tabBarClicked, this, &DepartmentReportPages::onTabClicked);
    writeSizeLine();
    // Comes after the last entry in editable_, since a widget entered later would miss this first
    // switch and start enabled.
    setEditing(false);
}

// Lays out a page as a block across three columns, with the editor button below it on the left and
// the height box to the right of the button. The height box is made only when `height` is given,
// and is handed back through that pointer; the height caption and name must then be given too, as
// both are read.
rtf::RichTextBox* DepartmentReportPages::textPage(const char* caption, const char* blockName,
                                                  const char* buttonName, const char* buttonCaption,
                                                  bool withDetails, const char* heightCaption,
                                                  const char* heightName, zvTextBox** height) {
    QWidget* p = page(caption);
    auto* g = static_cast<QGridLayout*>(p->layout());
    rtf::RichTextBox* block = textBlock(p, blockName);
    g->addWidget(block, 0, 0, 1, 3);
    addEditorButton(p, buttonName, buttonCaption, block, withDetails);
    if (height) {
        *height = numberBox(p, heightName);
        g->addWidget(new QLabel(QString::fromUtf8(heightCaption), p), 1, 1);
        g->addWidget(*height, 1, 2);
    }
    return block;
}

// The new tab's index follows from the order of the calls. The grid made here installs itself as
// the page's layout, which is what the static casts to QGridLayout elsewhere rely on.
QWidget* DepartmentReportPages::page(const char* caption) {
    auto* p = new QWidget(this);
    new QGridLayout(p);
    addTab(p, QString::fromUtf8(caption));
    return p;
}

// The box enters itself in editable_, so a caller only has to place it in the layout; the parent
// widget owns it.
zvTextBox* DepartmentReportPages::numberBox(QWidget* parent, const char* name) {
    auto* b = new zvTextBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setIsNumeric(true);
    b->setDecimalPlaces(2);
    b->setAlignment(1);
    b->setMaximumWidth(120);
    editable_.push_back(b);
    return b;
}

// Puts the button in row 1, column 0 of the parent's grid, the place textPage leaves free for it.
// The click handler keeps the bare `target` pointer, so the block must live as long as the button;
// here both are children of one page.
void DepartmentReportPages::addEditorButton(QWidget* parent, const char* name, const char* caption,
                                            rtf::RichTextBox* target, bool withDetails) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Inside a dialog, Qt would otherwise let the Enter key press this button while it or a
    // neighbouring field has the focus.
    b->setAutoDefault(false);
    static_cast<QGridLayout*>(parent->layout())->addWidget(b, 1, 0);
    connect(b, &QPushButton::clicked, this,
            [this, target, withDetails] { editBlock(target, withDetails); });
    editable_.push_back(b);
}

// Gives null for the three pages without a text block (Detail, DigitalSignature, SeparateWidth);
// editBlock accepts that null and does nothing.
rtf::RichTextBox* DepartmentReportPages::block(Page page) const {
    switch (page) {
        case Header:
            return rtbheader_;
        case Footer:
            return rtbfooter_;
        case SignatoryPage:
            return rtbsignatory_;
        case EndOfReport:
            return rtbeor_;
        case WebHeader:
            return rtbwebhead_;
        case WebFooter:
            return rtbwebfoot_;
        case WebSignatory:
            return rtbwebsignatory_;
        case WebEndOfReport:
            return rtbwebeor_;
        default:
            return nullptr;
    }
}

// Runs the editor on the block's RTF and puts whatever it returns in the block's place. Does
// nothing for a null block or outside the edit mode, so a direct call is held to the same rule as
// a click on the disabled button.
void DepartmentReportPages::editBlock(rtf::RichTextBox* block, bool withDetails) {
    if (!block || !editing_) return;
    const QString edited =
        masters::OpenRichTextEditor(block->TextRTF(), QStringLiteral("Rich Text Box"),
                                    withDetails ? placeholders() : QStringList(), window());
    block->setTextRTF(edited);
    // The underline correction works on the RTF as the box writes it out after loading, not on the
    // editor's raw result, hence the text is set, read back and set a second time.
    block->setTextRTF(masters::FixRtfUnderline(block->TextRTF()));
}

// Fills only the boxes; the values reach a department when storeInto is called. The web heights
// and the column widths are left as they are.
void DepartmentReportPages::restoreDefaultSettings() {
    if (!editing_) return;
    txttop_->setText(QStringLiteral("1"));
    txtleft_->setText(QStringLiteral("1"));
    txtbottom_->setText(QStringLiteral("0.2"));
    txtright_->setText(QStringLiteral("0.2"));
    txtpageh_->setText(QStringLiteral("11"));
    txtpagew_->setText(QStringLiteral("8"));
    txtfooterh_->setText(QStringLiteral("1"));
    txtheaderh_->setText(QStringLiteral("1"));
}

// While editing, a click on a tab also puts the cursor where work on that page starts: its height
// box, its first margin or its editor button. Pages without a case, and a click beside the tabs
// (index -1), leave through the default branch.
void DepartmentReportPages::onTabClicked(int index) {
    if (!editing_) return;
    QWidget* target = nullptr;
    switch (index) {
        case Header:
            target = txtheaderh_;
            break;
        case Footer:
            target = txtfooterh_;
            break;
        case Detail:
            target = txttop_;
            break;
        case SignatoryPage:
            target = cmdsignatory_;
            break;
        case EndOfReport:
            target = cmdeor_;
            break;
        default:
            return;
    }
    // The click signal can arrive before the tab bar has changed the page itself, and a widget on
    // a page not yet shown cannot take the focus at once, so the page is switched first.
    setCurrentIndex(index);
    if (target->isEnabled()) target->setFocus(Qt::TabFocusReason);
}

// The loop enables the signature button along with the rest, so the test for a missing dialog has
// to follow it; placed before, it would be undone. The service is looked up at each switch, not
// once at construction.
void DepartmentReportPages::setEditing(bool on) {
    editing_ = on;
    for (QWidget* w : editable_) w->setEnabled(on);
    // Without the dialog the button has nothing to open.
    if (!departmentServices().digitalSignatory) {
        cmdsetdigital_->setEnabled(false);
        cmdsetdigital_->setToolTip(QStringLiteral("Not available in this version"));
    }
}

// Hidden pages are filled as well, because storeInto later reads every widget whether its tab is
// visible or not; a field left out here would be saved with whatever the previous department left
// in its box. The signature picture comes separately, through showSignature.
void DepartmentReportPages::showDepartment(const Department& d) {
    rtbheader_->setTextRTF(d.hasheader);
    rtbfooter_->setTextRTF(d.hasfooter);
    rtbsignatory_->setTextRTF(d.Signatory);
    rtbeor_->setTextRTF(d.eor);
    // The web texts are stored as plain text, so they go in by setText and not as RTF.
    rtbwebhead_->setText(d.webhead);
    rtbwebfoot_->setText(d.webfoot);
    rtbwebsignatory_->setText(d.websignatory);
    rtbwebeor_->setText(d.webeor);
    txtheaderh_->setText(numberOf(d.hasheaderh));
    txtfooterh_->setText(numberOf(d.hasfooterh));
    txtwebheaderh_->setText(numberOf(d.webheaderh));
    txtwebfooterh_->setText(numberOf(d.webfooterH));
    txttop_->setText(numberOf(d.hastop));
    txtleft_->setText(numberOf(d.hasleft));
    txtbottom_->setText(numberOf(d.hasbottom));
    txtright_->setText(numberOf(d.hasright));
    txtpageh_->setText(numberOf(d.haspageh));
    txtpagew_->setText(numberOf(d.haspagew));
    txtnamewid_->setText(numberOf(d.Namewid));
    txtresultwid_->setText(numberOf(d.Resultwid));
    txtunitwid_->setText(numberOf(d.UnitWid));
    txtnorrange_->setText(numberOf(d.NorRange));
    chkdigsign_->setChecked(d.hasdigtsign);
    chksepwidth_->setChecked(d.isSepWidth);
}

// Overwrites only the fields these pages hold. The code, name, serial number, tax rate and the
// other record fields of `d` stay as the caller passed them, so the caller has to supply those
// itself.
void DepartmentReportPages::storeInto(Department& d) const {
    d.hasheader = rtbheader_->TextRTF();
    d.hasfooter = rtbfooter_->TextRTF();
    d.Signatory = rtbsignatory_->TextRTF();
    d.eor = rtbeor_->TextRTF();
    // The web texts keep their words, not their formatting.
    d.webhead = rtbwebhead_->Text();
    d.webfoot = rtbwebfoot_->Text();
    d.websignatory = rtbwebsignatory_->Text();
    d.webeor = rtbwebeor_->Text();
    d.hasheaderh = valueOf(txtheaderh_);
    d.hasfooterh = valueOf(txtfooterh_);
    d.webheaderh = valueOf(txtwebheaderh_);
    d.webfooterH = valueOf(txtwebfooterh_);
    d.hastop = valueOf(txttop_);
    d.hasleft = valueOf(txtleft_);
    d.hasbottom = valueOf(txtbottom_);
    d.hasright = valueOf(txtright_);
    d.haspageh = valueOf(txtpageh_);
    d.haspagew = valueOf(txtpagew_);
    d.Namewid = valueOf(txtnamewid_);
    d.Resultwid = valueOf(txtresultwid_);
    d.UnitWid = valueOf(txtunitwid_);
    d.NorRange = valueOf(txtnorrange_);
    d.hasdigtsign = chkdigsign_->isChecked();
    d.isSepWidth = chksepwidth_->isChecked();
}

// Besides the widths, the tick for separate widths also stays.
void DepartmentReportPages::clearTexts() {
    for (rtf::RichTextBox* b : {rtbheader_, rtbfooter_, rtbsignatory_, rtbeor_, rtbwebhead_,
                                rtbwebfoot_, rtbwebsignatory_, rtbwebeor_})
        b->clear();
    for (zvTextBox* b :
         {txttop_, txtleft_, txtbottom_, txtright_, txtpageh_, txtpagew_, txtheaderh_, txtfooterh_})
        b->setText(QString());
    txtwebheaderh_->setText(QStringLiteral("0"));
    txtwebfooterh_->setText(QStringLiteral("0"));
    chkdigsign_->setChecked(false);
}

// Hides the old picture first, so a department without a signature does not go on showing the
// previous one.
void DepartmentReportPages::showSignature(const std::optional<DepartmentSignature>& s) {
    picdigital_->hide();
    if (s) {
        QImage picture;
        picture.loadFromData(s->picture);
        // The size is chosen in three steps: the stored inches if both are above zero, else the
        // picture's own pixels, else 96 by 48 when the bytes cannot be decoded. At 15 twips a
        // pixel, a stored width of 2 and height of 1 inch give 192 by 96, whatever the picture
        // measures.
        QSize size = picture.isNull() ? QSize(96, 48) : picture.size();
        if (s->heightInches > 0 && s->widthInches > 0)
            size = QSize(pixelsOfInches(s->widthInches), pixelsOfInches(s->heightInches));
        showSignaturePicture(picture, s->stretched, size);
    }
    writeSizeLine();
}

// The fixed size matters in both modes: a stretched picture is scaled to fill it, while an
// unstretched one keeps its own scale, sits at the top left and is cut off where it is larger.
void DepartmentReportPages::showSignaturePicture(const QImage& picture, bool stretched,
                                                 QSize size) {
    stretched_ = stretched;
    picdigital_->setFixedSize(size);
    picdigital_->setScaledContents(stretched);
    if (picture.isNull()) {
        // A picture kind the program cannot draw (a metafile) keeps its place.
        picdigital_->setPixmap(QPixmap());
        picdigital_->setText(QStringLiteral("The picture cannot be shown"));
        picdigital_->setFrameShape(QFrame::Box);
    } else {
        // Takes away the box that an earlier undrawable picture may have left; setPixmap then
        // replaces its message, as a QLabel holds either text or a pixmap.
        picdigital_->setFrameShape(QFrame::NoFrame);
        picdigital_->setPixmap(QPixmap::fromImage(picture));
    }
    picdigital_->show();
    writeSizeLine();
}

void DepartmentReportPages::writeSizeLine() {
    lblimgsize_->setText(signatureSizeLine());
}

// Reads the label's size in pixels, not the stored inches, so the figures show the rounding to
// whole pixels: a stored 1.05 inches appears as 1.041667 at 15 twips a pixel. A hidden picture
// still counts, since hiding does not change its size.
QString DepartmentReportPages::signatureSizeLine() const {
    const QSize size = picdigital_->size();
    return (stretched_ ? QStringLiteral("Image : Stretched") : QStringLiteral("Image : As It Is")) +
           QStringLiteral(" , Height : ") + inchesText(size.height()) + QStringLiteral(" Inch") +
           QStringLiteral(" , Width : ") + inchesText(size.width()) + QStringLiteral(" Inch");
}

// Opens the signature dialog for the code the screen passes in and shows its result. The dialog
// stores the signature itself, so what follows only brings this page into line with it; an empty
// result leaves the page unchanged.
void DepartmentReportPages::setDigitalSign(const QString& code) {
    if (!editing_) return;
    if (code.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("First Fill Department Code"));
        return;
    }
    const auto& open = departmentServices().digitalSignatory;
    if (!open) return;
    const auto s = open(window(), code);
    if (!s) return;
    // Tested before the picture is used, since a deletion also comes back as a filled result and
    // would otherwise be drawn as a signature.
    if (s->deleted) {
        // The stored signature is gone, and with it the department's mark.
        chkdigsign_->setChecked(false);
        picdigital_->hide();
        writeSizeLine();
        return;
    }
    showSignaturePicture(s->picture, s->stretched, s->size);
}

}  // namespace testlib
