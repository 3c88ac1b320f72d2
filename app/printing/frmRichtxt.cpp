#include "frmRichtxt.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ProgramValues.h"
#include "app/core/ReportValues.h"
#include "app/masters/MasterServices.h"
#include "app/masters/RichTextEditing.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace printing {

namespace {

// The design's client area and the sizes past which the frames go to the foot.
constexpr int kClientWidth = 12255;
constexpr int kClientHeight = 8595;
constexpr int kBoxTop = 1560;
// A box squeezed below this still takes a line of text.
constexpr int kLeastBoxHeight = 360;

template <class W>
W* placed(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return ui::placeInTwips<W>(parent, name, left, top, width, height);
}

// The design's bold Arial is wider here than where the window was drawn: a
// caption that would not fit its control is set without bold, then smaller,
// never cut.
void fitCaptions(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().size() < 2) continue;  // the special characters keep their size
        QFont f = b->font();
        const int room = b->width() - (qobject_cast<QCheckBox*>(b) ? 24 : 10);
        const QString caption = QString(b->text()).remove(QLatin1Char('&'));
        auto fits = [&] { return QFontMetrics(f).horizontalAdvance(caption) <= room; };
        if (!fits()) f.setBold(false);
        while (!fits() && f.pointSizeF() > 6) f.setPointSizeF(f.pointSizeF() - 0.25);
        b->setFont(f);
    }
}

}  // namespace

QString TrimSpaces(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' ')) ++from;
    while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

frmRichtxt::frmRichtxt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRichtxt"));
    setSizeGripEnabled(true);
    buildWindow();
}

frmRichtxt::~frmRichtxt() = default;

void frmRichtxt::buildWindow() {
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPointSizeF(9.75);
    windowFont.setBold(true);
    setFont(windowFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(ui::twipsToPixels(kClientWidth), ui::twipsToPixels(kClientHeight));

    buildToolbar();

    Frame1 = placed<QFrame>(this, "Frame1", 120, 600, 4215, 660);
    fontcombo = placed<QComboBox>(Frame1, "fontcombo", 120, 165, 3135, 360);
    fontcombo->setEditable(true);
    fontcombo->setInsertPolicy(QComboBox::NoInsert);
    sizecombo = placed<QComboBox>(Frame1, "sizecombo", 3360, 165, 735, 360);
    sizecombo->setEditable(true);
    sizecombo->setInsertPolicy(QComboBox::NoInsert);
    // Only picking an entry applies it: what is typed into a list applies nothing.
    connect(fontcombo, qOverload<int>(&QComboBox::activated), this, [this] { fontcombo_Click(); });
    connect(sizecombo, qOverload<int>(&QComboBox::activated), this, [this] { sizecombo_Click(); });

    auto button = [this](const char* name, const char* caption, int l, int t, int w, int h) {
        auto* b = placed<QPushButton>(this, name, l, t, w, h);
        b->setText(QString::fromLatin1(caption));
        b->setAutoDefault(false);
        return b;
    };
    cmdspecial = button("cmdspecial", "Special Character(F9)", 4440, 840, 1455, 495);
    cmdok = button("cmdok", "&OK(F8)", 6000, 840, 1335, 495);
    cmdcancel = button("cmdcancel", "E&xit(ESC)", 7440, 840, 1215, 495);
    connect(cmdspecial, &QPushButton::clicked, this, [this] { cmdspecial_Click(); });
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });

    buildFindFrame();

    rtb1 = placed<rtf::RichTextBox>(this, "rtb1", 120, kBoxTop, 10200, 3855);
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(9.75);
    boxFont.setBold(false);  // not the window's bold
    rtb1->setFont(boxFont);
    rtb1->document()->setDefaultFont(boxFont);
    connect(rtb1, &rtf::RichTextBox::SelChange, this, [this] { rtb1_SelChange(); });

    buildDetailsFrame();

    Frame8 = placed<QFrame>(this, "Frame8", 120, 7560, 10215, 735);
    Frame8->setFrameShape(QFrame::StyledPanel);
    cmdupdate = placed<QPushButton>(Frame8, "cmdupdate", 7440, 240, 2535, 375);
    cmdupdate->setText(QStringLiteral("Update Test Library"));
    cmdupdate->setAutoDefault(false);
    connect(cmdupdate, &QPushButton::clicked, this, [this] { cmdupdate_Click(); });
    Frame8->hide();
    cmdupdate->hide();

    Frame6 = placed<QGroupBox>(this, "Frame6", 6000, 480, 3015, 975);
    Frame6->setTitle(QStringLiteral("Tab Settings"));
    Frame6->setAutoFillBackground(true);  // it opens over the buttons
    auto* spacesLabel = placed<QLabel>(Frame6, "Label1", 120, 300, 1335, 300);
    spacesLabel->setText(QStringLiteral("No. of Spaces"));
    zvspaces = placed<zvTextBox>(Frame6, "zvspaces", 1560, 240, 735, 375);
    auto* hideNote = placed<QLabel>(Frame6, "Label2", 120, 660, 1335, 270);
    hideNote->setText(QStringLiteral("F5: Hide"));
    QFont labelFont = font();
    labelFont.setBold(false);
    spacesLabel->setFont(labelFont);
    hideNote->setFont(labelFont);
    Frame6->hide();

    buildSpecialCharacters();

    RichTextBox1 = placed<rtf::RichTextBox>(this, "RichTextBox1", 720, 7800, 3375, 375);
    RichTextBox1->hide();

    fitCaptions(this);
    QFont listFont = font();
    listFont.setBold(false);
    listFont.setPointSizeF(8.25);
    fontcombo->setFont(listFont);
    sizecombo->setFont(listFont);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int shift) { Form_KeyDown(key, shift); });
}

void frmRichtxt::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(0, 0, ui::twipsToPixels(kClientWidth), ui::twipsToPixels(420));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    struct Button {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;  // SP_CustomBase: drawn as a letter
        const char* letter;
        bool pressable;
    };
    static const Button buttons[] = {
        {"NEW", "New", QStyle::SP_FileIcon, "", false},
        {"OPEN", "Open", QStyle::SP_DialogOpenButton, "", false},
        {"SAVE", "Save", QStyle::SP_DialogSaveButton, "", false},
        {"PRINT", "Print", QStyle::SP_CustomBase, "P", false},
        {"CUT", "Cut", QStyle::SP_CustomBase, "X", false},
        {"COPY", "Copy", QStyle::SP_CustomBase, "C", false},
        {"PASTE", "Paste", QStyle::SP_CustomBase, "V", false},
        {"BOLD", "Bold", QStyle::SP_CustomBase, "B", true},
        {"ITALIC", "Italic", QStyle::SP_CustomBase, "I", true},
        {"UNDER", "Underline", QStyle::SP_CustomBase, "U", true},
        {"LEFT", "Align Left", QStyle::SP_CustomBase, "L", true},
        {"CENTER", "Center", QStyle::SP_CustomBase, "E", true},
        {"RIGHT", "Align Right", QStyle::SP_CustomBase, "R", true},
        {"PAINT", "Colour", QStyle::SP_CustomBase, "A", false},
        {"BULLET", "Bullets", QStyle::SP_CustomBase, "\u2022", false},
        {"SPELL", "Spelling", QStyle::SP_CustomBase, "S", false},
    };
    for (const Button& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* a = b.icon == QStyle::SP_CustomBase
                         ? Toolbar1->addAction(QString::fromUtf8(b.letter))
                         : Toolbar1->addAction(style()->standardIcon(b.icon), QString());
        a->setObjectName(key);
        a->setData(key);  // the tag that selects the action
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setCheckable(b.pressable);
        if (b.pressable) {
            // Pressed states follow the selection only: a click does the command
            // and the selection's feedback sets the state again.
            connect(a, &QAction::triggered, this, [this, a] {
                toolbarButtonClick(a->data().toString());
                rtb1_SelChange();
            });
        } else {
            connect(a, &QAction::triggered, this,
                    [this, a] { toolbarButtonClick(a->data().toString()); });
        }
    }
}

void frmRichtxt::buildFindFrame() {
    Frame2 = placed<QFrame>(this, "Frame2", 9000, 0, 2895, 1500);
    Frame2->setFrameShape(QFrame::StyledPanel);
    txtfind = placed<QLineEdit>(Frame2, "txtfind", 60, 60, 1560, 330);
    txtreplace = placed<QLineEdit>(Frame2, "txtreplace", 60, 450, 1560, 330);
    cmdfind = placed<QPushButton>(Frame2, "cmdfind", 1680, 60, 1155, 330);
    cmdfind->setText(QStringLiteral("Fin&d Next"));
    cmdreplace = placed<QPushButton>(Frame2, "cmdreplace", 1680, 450, 1155, 330);
    cmdreplace->setText(QStringLiteral("Re&place"));
    cmdreplace->setEnabled(false);
    for (QPushButton* b : {cmdfind, cmdreplace}) b->setAutoDefault(false);
    Check2 = placed<QCheckBox>(Frame2, "Check2", 60, 840, 2775, 300);
    Check2->setText(QStringLiteral("Find whole word only"));
    Check1 = placed<QCheckBox>(Frame2, "Check1", 60, 1140, 2775, 300);
    Check1->setText(QStringLiteral("Match Case"));
    connect(cmdfind, &QPushButton::clicked, this, [this] { cmdfind_Click(); });
    connect(cmdreplace, &QPushButton::clicked, this, [this] { cmdreplace_Click(); });
    connect(txtfind, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmdreplace->setEnabled(!t.isEmpty()); });
    // The focus look of the two buttons: light green while they have the focus.
    for (QPushButton* b : {cmdfind, cmdreplace}) b->installEventFilter(this);
}

bool frmRichtxt::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == cmdfind || watched == cmdreplace) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        auto* b = static_cast<QPushButton*>(watched);
        QPalette p = b->palette();
        if (event->type() == QEvent::FocusIn)
            p.setColor(QPalette::Button, QColor(0xC0, 0xFF, 0xC0));
        else
            p = QPalette();
        b->setPalette(p);
        b->setAutoFillBackground(event->type() == QEvent::FocusIn);
    }
    return QDialog::eventFilter(watched, event);
}

void frmRichtxt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (focusPending_) {
        rtb1->setFocus();
        focusPending_ = false;
    }
    Form_Resize();
}

void frmRichtxt::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmRichtxt::Form_Resize() {
    const double outerHeight = ui::pixelsToTwips(frameGeometry().height());
    const double outerWidth = ui::pixelsToTwips(frameGeometry().width());
    auto topOf = [](QWidget* w) { return ui::pixelsToTwips(w->y()); };
    auto heightOf = [](QWidget* w) { return ui::pixelsToTwips(w->height()); };
    if (outerHeight > 8670 || outerWidth > 12120) {
        const double top8 = outerHeight - heightOf(Frame8) - 400;
        Frame8->move(Frame8->x(), ui::twipsToPixels(top8));
        Frame4->move(Frame4->x(), ui::twipsToPixels(top8 - heightOf(Frame4) - 200));
    }
    const double bottom = Frame4->isVisibleTo(this) ? topOf(Frame4) : topOf(Frame8);
    double height = bottom - kBoxTop - 200;
    // The arithmetic has no lower bound: a window squeezed that far still leaves
    // a line to type in, the box running under the frames.
    if (height < kLeastBoxHeight) height = kLeastBoxHeight;
    rtb1->setGeometry(rtb1->x(), ui::twipsToPixels(kBoxTop), ui::twipsToPixels(maxwid),
                      ui::twipsToPixels(height));
}

void frmRichtxt::setArguments(const masters::RichTextEditorArgs& args) {
    txtrtf = args.text;
    det = args.det;
    detcap = args.detcap;
    TESTCODE = args.TESTCODE;
    Colldetcap = args.Colldetcap;
    viewno = args.viewno;
    dettab = args.dettab;
    setWindowTitle(args.caption);
}

void frmRichtxt::Form_Load() {
    loading_ = true;
    focusPending_ = true;
    leftWithOk_ = false;
    zvspaces->setText(QStringLiteral("5"));
    fontcombo->clear();
    fontcombo->addItems(QFontDatabase::families());
    fg1->setCols(2);
    fg1->setColWidth(0, 2600);
    fg1->setColWidth(1, 0);
    sizecombo->clear();
    for (int size = 8; size <= 72; size += 2) sizecombo->addItem(QString::number(size));
    sizecombo->setCurrentIndex(1);
    sizecombo_Click();
    if (maxwid > 10200) maxwid = 10200;
    if (!(maxwid > 2000)) maxwid = 2000;
    // The width first: the text is then laid out once, at the width it keeps.
    rtb1->resize(ui::twipsToPixels(maxwid), rtb1->height());
    rtb1->setTextRTF(txtrtf);
    loading_ = false;
    fg1->setRows(1);
    fg1->setRow(0);
    FillDetailGrid();
    // The report's own font shows in the lists; the text keeps its font.
    fontcombo->setEditText(core::GetReportValue(QStringLiteral("lbfntdt")).toUpper());
    sizecombo->setEditText(core::GetReportValue(QStringLiteral("lbszedt")));
    detcapvisible = false;
    for (const QString& d : det)
        if (!TrimSpaces(PlainTextOf(d)).isEmpty()) detcapvisible = true;
    if (!Colldetcap.isEmpty()) detcapvisible = true;
    Frame4->setVisible(dettab && detcapvisible);
    updateFrameWanted_ = dettab && !TESTCODE.trimmed().isEmpty();
    showUpdateButton();
    Frame6->hide();
    frmadvance->hide();
    Form_Resize();
}

void frmRichtxt::Form_KeyDown(int& keyCode, int shift) {
    using ui::vbKey::Escape;
    using ui::vbKey::F1;
    constexpr int F2 = F1 + 1, F4 = F1 + 3, F5 = F1 + 4, F7 = F1 + 6, F8 = F1 + 7, F9 = F1 + 8;
    if (keyCode == Escape) {
        keyCode = 0;
        cmdcancel_Click();
        return;
    }
    const bool ctrlOnly = shift == 2;
    if (keyCode == F1) {
        ui::msgBox(
            QStringLiteral("Press F4 to insert Blank spaces in the selected Text \r\n"
                           "Press F5 for Space Settings"));
    }
    // The window's keys do their command and end there, so the box does not
    // also take them (Ctrl+I would be a tab, Ctrl+B nothing).
    if (ctrlOnly && keyCode == 'B') {
        cmd_bold_Click();
        keyCode = 0;
    }
    if (ctrlOnly && keyCode == 'U') {
        cmd_underline_Click();
        keyCode = 0;
    }
    if (ctrlOnly && keyCode == 'I') {
        cmd_italic_Click();
        keyCode = 0;
    }
    if (ctrlOnly && keyCode == 'L') {
        cmd_left_jus_Click();
        keyCode = 0;
    }
    if (ctrlOnly && keyCode == 'R') {
        cmd_right_jus_Click();
        keyCode = 0;
    }
    if (keyCode == F7) {
        cmdspell_Click();
        keyCode = 0;
    }
    if (keyCode == F5) Frame6->setVisible(!Frame6->isVisible());
    if (keyCode == F8) {
        keyCode = 0;
        cmdok_Click();
        return;
    }
    if (keyCode == F9) frmadvance->setVisible(!frmadvance->isVisible());
    if ((keyCode == F2 || keyCode == F4) && rtb1->hasFocus()) {
        rtb1_KeyDown(keyCode);
        keyCode = 0;
    }
}

void frmRichtxt::cmdok_Click() {
    accept();
}

void frmRichtxt::cmdcancel_Click() {
    leftWithOk_ = false;
    reject();
}

void frmRichtxt::closeEvent(QCloseEvent* event) {
    leftWithOk_ = false;
    QDialog::closeEvent(event);
}

void frmRichtxt::done(int result) {
    // Every acceptance is OK: the box's text, or "" for a box without visible
    // text; only blanks are taken off, so a box of line breaks keeps its text.
    leftWithOk_ = result == QDialog::Accepted;
    if (leftWithOk_) {
        if (TrimSpaces(PlainTextOf(rtb1->Text())).isEmpty())
            txtrtf.clear();
        else
            txtrtf = rtb1->TextRTF();
    }
    QDialog::done(result);
}

QString frmRichtxt::PlainTextOf(const QString& text) {
    RichTextBox1->setTextRTF(text);
    return RichTextBox1->Text();
}

QString EditInRichTextWindow(const masters::RichTextEditorArgs& args, QWidget* parent,
                             bool* edited) {
    frmRichtxt window(parent);
    window.setArguments(args);
    // The box is as wide as the report prints its lines.
    if (core::app().productCode.trimmed().toUpper() == QLatin1String("CORVANTIS")) {
        auto inches = [](const char* code) {
            return core::ToDbl(core::GetReportValue(QLatin1String(code)));
        };
        window.maxwid =
            1440 * inches("lbpgwd") - 1440 * inches("lblftmrgn") - 1440 * inches("lbrtmrgn") - 250;
    }
    window.Form_Load();
    window.exec();
    const bool ok = window.acceptedWithOk();
    if (edited) *edited = ok;
    return ok ? window.txtrtf : args.text;
}

frmRichtxt* SharedRichTextWindow() {
    static QPointer<frmRichtxt> shared;
    if (!shared) {
        shared = new frmRichtxt;
        shared->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return shared;
}

void RegisterRichTextEditor() {
    masters::MasterServices& m = masters::masterServices();
    m.richTextEditor = [](const masters::RichTextEditorArgs& args, QWidget* parent, bool* edited) {
        return EditInRichTextWindow(args, parent, edited);
    };
    auto open = [](const QString& text, const QString& caption, const QStringList& details) {
        masters::RichTextEditorArgs args;
        args.text = text;
        args.caption = caption;
        args.dettab = !details.isEmpty();
        for (int i = 0; i < details.size() && i < 12; ++i) args.det[size_t(i)] = details[i];
        bool edited = false;
        const QString result = EditInRichTextWindow(args, nullptr, &edited);
        if (!edited) masters::NoteRichTextEditorExit();
        return result;
    };
    m.openRichTextEditor = [open](const QString& text, const QString& caption) {
        return open(text, caption, {});
    };
    m.openRichTextEditorWithDetails = open;
}

}  // namespace printing
