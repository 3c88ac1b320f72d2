/*
 * Builds a dialog in which a report style is picked or composed on a small drawn sample and then
 * stored. The sample's labels, lines and shapes sit in vectors and are addressed by one-based
 * numbers, so the order of creation matters. The presets set the check boxes, and through them the
 * sample; setcustom starts from the standard look and adds what the stored row switches on. Only
 * save writes the style, reading it back from the controls and from the four border lines. Those
 * lines are the only record of which borders are chosen.
 */
#include "frmcustrep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ReportStyle.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

// The sample's elements that each switch shows.
const std::vector<int> kVerticalLines{1, 2, 3, 4};
const std::vector<int> kHorizontalLines{5, 6, 7, 18, 19, 20};
// Shape 1 lies behind the column headings, shape 2 behind the total.
const std::vector<int> kBandShapes{1, 2};
// These lie behind the second, fourth and sixth data rows: their tops at 106, 146 and 186 equal 86
// + r * 20 for r = 1, 3 and 5.
const std::vector<int> kRowShapes{3, 4, 5};

// Null gives empty text, the counterpart of SaveReportStyle storing empty text as Null.
QString marginText(const base::Value& v) {
    return v.isNull() ? QString() : core::ToStr(v);
}

}  // namespace

frmcustrep::frmcustrep(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmcustrep"));
    setWindowTitle(QStringLiteral("customize your report"));
    // close() deletes the dialog, so it has to be created with new, and its pointer must not be
    // used after Ok or Cancel.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left);

    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(new QLabel(QStringLiteral("Select report style"), this));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The order is fixed: applyStyle switches on the index and setstandard tests for 4 as Custom.
    // The text itself is what save stores as repstyl.
    Combo1->addItems({QStringLiteral("Standard"), QStringLiteral("Diffrentiator"),
                      QStringLiteral("Tabular"), QStringLiteral("Professional"),
                      QStringLiteral("Custom")});
    styleRow->addWidget(Combo1);
    left->addLayout(styleRow);

    auto* customBox = new QGroupBox(this);
    auto* grid = new QGridLayout(customBox);
    auto* borderCaption = new QLabel(QStringLiteral("Use buttons to select border"), customBox);
    grid->addWidget(borderCaption, 0, 0, 1, 3);
    auto border = [&](const char* name, const QString& caption, int row, int col) {
        auto* b = new QPushButton(caption, customBox);
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, row, col);
        return b;
    };
    Command3 = border("Command3", QStringLiteral("-----"), 1, 1);
    Command4 = border("Command4", QStringLiteral("|"), 2, 0);
    Command6 = border("Command6", QStringLiteral("|"), 2, 2);
    Command5 = border("Command5", QStringLiteral("-----"), 3, 1);
    auto check = [&](const char* name, const QString& caption, int row) {
        auto* c = new QCheckBox(caption, customBox);
        c->setObjectName(QLatin1String(name));
        grid->addWidget(c, row, 0, 1, 3);
        return c;
    };
    chkvline = check("chkvline", QStringLiteral("Vertical lines"), 4);
    chkhline = check("chkhline", QStringLiteral("Horizontal lines"), 5);
    Chkhglight = check("Chkhglight", QStringLiteral("Highlighted"), 6);
    Chkdiff = check("Chkdiff", QStringLiteral("Diffrentiate alternate rows"), 7);
    auto* fontCaption = new QLabel(QStringLiteral("Font"), customBox);
    grid->addWidget(fontCaption, 8, 0);
    Combo2 = new QComboBox(customBox);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    QStringList families = QFontDatabase::families();
    // Arial is the reports' face; where the system lacks it, its metric twin prints
    // for it, so the list still offers it.
    bool arial = false;
    for (const QString& f : families)
        arial = arial || f.trimmed().toUpper() == QLatin1String("ARIAL");
    if (!arial) families.prepend(QStringLiteral("Arial"));
    // The change signal is connected further down, after the labels exist, so filling the list
    // restyles nothing yet.
    Combo2->addItems(families);
    grid->addWidget(Combo2, 8, 1, 1, 2);
    left->addWidget(customBox);

    auto* pageBox = new QGroupBox(QStringLiteral("Page setup"), this);
    auto* pageGrid = new QGridLayout(pageBox);
    // The caption takes the given column and the box the next one, hence columns 0 and 2 for two
    // pairs in a row.
    auto margin = [&](const char* name, const QString& caption, int row, int col) {
        pageGrid->addWidget(new QLabel(caption, pageBox), row, col);
        auto* t = new zvTextBox(pageBox);
        t->setObjectName(QLatin1String(name));
        t->setIsNumeric(true);
        t->setDecimalPlaces(2);
        pageGrid->addWidget(t, row, col + 1);
        return t;
    };
    Text1 = margin("Text1", QStringLiteral("Left"), 0, 0);
    Text2 = margin("Text2", QStringLiteral("Right"), 0, 2);
    Text3 = margin("Text3", QStringLiteral("Top"), 1, 0);
    Text4 = margin("Text4", QStringLiteral("Bottom"), 1, 2);
    // The pages keep the margins and font of the report settings; say so where the
    // numbers are typed.
    auto* note =
        new QLabel(QStringLiteral("Kept with the style. Pages take their margins and font from the "
                                  "report settings."),
                   pageBox);
    note->setObjectName(QStringLiteral("lblPageSetupNote"));
    note->setWordWrap(true);
    pageGrid->addWidget(note, 2, 0, 1, 4);
    left->addWidget(pageBox);

    auto* buttons = new QHBoxLayout;
    Cmdrestore = new QPushButton(QStringLiteral("&Restore default"), this);
    Cmdrestore->setObjectName(QStringLiteral("Cmdrestore"));
    cmdok = new QPushButton(QStringLiteral("&Ok"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdcancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    buttons->addWidget(Cmdrestore);
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    left->addLayout(buttons);

    // The sample: a miniature report of 30 labels, its rules, bands and borders.
    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    auto* sample = new QFrame(previewBox);
    sample->setObjectName(QStringLiteral("fraSample"));
    sample->setFixedSize(330, 300);
    sample->setAutoFillBackground(true);
    QPalette pal = sample->palette();
    pal.setColor(QPalette::Window, Qt::white);
    sample->setPalette(pal);
    auto* pv = new QVBoxLayout(previewBox);
    pv->addWidget(sample);
    root->addWidget(previewBox);
    // Shapes are created before the labels, and Qt stacks later siblings on top, so the grey bands
    // stay behind the text. The push order puts shape n at index n - 1.
    auto shape = [&](int n, QRect r) {
        auto* s = new QFrame(sample);
        s->setObjectName(QStringLiteral("Shape%1").arg(n));
        s->setGeometry(r);
        s->setStyleSheet(QStringLiteral("background: rgb(224,224,224);"));
        s->hide();
        shapes_.push_back(s);
    };
    shape(1, {20, 66, 290, 18});
    shape(2, {20, 226, 290, 18});
    shape(3, {20, 106, 290, 18});
    shape(4, {20, 146, 290, 18});
    shape(5, {20, 186, 290, 18});
    const QStringList texts{QStringLiteral("City Pathology Laboratory"),
                            QStringLiteral("12 Lake Road"),
                            QStringLiteral("Outstanding accounts"),
                            QStringLiteral("Account"),
                            QStringLiteral("Name"),
                            QStringLiteral("Amount")};
    for (int i = 1; i <= 30; ++i) {
        auto* l = new QLabel(sample);
        l->setObjectName(QStringLiteral("Label%1").arg(i));
        labels_.push_back(l);
    }
    auto place = [&](int n, const QString& t, QRect r, Qt::Alignment a = Qt::AlignLeft) {
        QLabel* l = labels_[size_t(n - 1)];
        l->setText(t);
        l->setGeometry(r);
        l->setAlignment(a | Qt::AlignVCenter);
    };
    place(1, texts[0], {20, 4, 290, 18}, Qt::AlignHCenter);
    place(2, texts[1], {20, 22, 290, 16}, Qt::AlignHCenter);
    place(3, texts[2], {20, 42, 290, 16}, Qt::AlignHCenter);
    place(4, texts[3], {24, 66, 70, 18});
    place(5, texts[4], {104, 66, 120, 18});
    place(6, texts[5], {234, 66, 72, 18}, Qt::AlignRight);
    const char* names[] = {"Asha Rao", "Ravi Kumar", "Mina Das", "John Paul",
                           "Sara Ali", "Imran Khan", "Lata Iyer"};
    // Row r uses labels 7 + 3r to 9 + 3r, so r = 6 ends at 27 and leaves 28 to 30 for the total
    // and the page number. The amounts 100 to 700 add up to the 2800.00 placed below.
    for (int r = 0; r < 7; ++r) {
        const int y = 86 + r * 20;
        place(7 + r * 3, QStringLiteral("A%1").arg(101 + r), {24, y, 70, 18});
        place(8 + r * 3, QLatin1String(names[r]), {104, y, 120, 18});
        place(9 + r * 3, QStringLiteral("%1.00").arg(100 * (r + 1)), {234, y, 72, 18},
              Qt::AlignRight);
    }
    place(28, QStringLiteral("Total"), {24, 226, 70, 18});
    place(29, QStringLiteral("2800.00"), {234, 226, 72, 18}, Qt::AlignRight);
    place(30, QStringLiteral("Page: 1"), {240, 276, 70, 16}, Qt::AlignRight);
    for (int i = 1; i <= 24; ++i) {
        auto* f = new QFrame(sample);
        f->setObjectName(QStringLiteral("Line%1").arg(i));
        f->setStyleSheet(QStringLiteral("background: rgb(200,200,200);"));
        f->hide();
        lines_.push_back(f);
    }
    auto lineAt = [&](int n, QRect r) { lines_[size_t(n - 1)]->setGeometry(r); };
    // The offsets give x = 20, 98, 228 and 310: the middle two fall just left of the columns at
    // 104 and 234, the outer two edge the table, which is 290 wide.
    for (int i = 0; i < 4; ++i)
        lineAt(1 + i, {20 + (i == 0 ? 0 : i == 1 ? 78 : i == 2 ? 208 : 290), 64, 1, 182});
    lineAt(5, {20, 84, 290, 1});
    lineAt(6, {20, 124, 290, 1});
    lineAt(7, {20, 164, 290, 1});
    lineAt(18, {20, 104, 290, 1});
    lineAt(19, {20, 144, 290, 1});
    lineAt(20, {20, 204, 290, 1});
    for (int n : {12, 13, 14, 24})
        lines_[size_t(n - 1)]->setStyleSheet(QStringLiteral("background: black;"));
    // The four borders close into a frame: x runs from 14 to 316, the width of 302, and y from 60
    // to 296, the height of 236.
    lineAt(12, {14, 60, 1, 236});
    lineAt(13, {14, 60, 302, 1});
    lineAt(14, {316, 60, 1, 236});
    lineAt(24, {14, 296, 302, 1});

    // The group that dispsetting switches. Combo1, the margin boxes, Ok and Cancel are left out
    // and stay usable under every style. Cmdrestore is included, so the defaults can be restored
    // only under Custom.
    custom_ = {borderCaption, chkvline, chkhline, Chkhglight, Chkdiff,  fontCaption,
               Combo2,        Command4, Command3, Command6,   Command5, Cmdrestore};

    auto toggle = [this](int n) {
        QFrame* f = lines_[size_t(n - 1)];
        // isHidden tells whether this line itself was hidden. isVisible would also be false while
        // the dialog is off the screen, and the toggle would then show a line that is already on.
        f->setVisible(f->isHidden());
    };
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [toggle] { toggle(12); });
    ui::connectGuarded(Command3, &QPushButton::clicked, this, [toggle] { toggle(13); });
    ui::connectGuarded(Command6, &QPushButton::clicked, this, [toggle] { toggle(14); });
    ui::connectGuarded(Command5, &QPushButton::clicked, this, [toggle] { toggle(24); });
    connect(chkvline, &QCheckBox::toggled, this,
            [this](bool on) { showElements(kVerticalLines, {}, on); });
    connect(chkhline, &QCheckBox::toggled, this,
            [this](bool on) { showElements(kHorizontalLines, {}, on); });
    connect(Chkhglight, &QCheckBox::toggled, this,
            [this](bool on) { showElements({}, kBandShapes, on); });
    connect(Chkdiff, &QCheckBox::toggled, this,
            [this](bool on) { showElements({}, kRowShapes, on); });
    connect(Combo2, &QComboBox::currentTextChanged, this,
            [this](const QString& f) { changefont(f); });
    // activated fires for a user's choice, even of the entry already shown, but not for
    // setCurrentIndex. That is why the start below calls setcustom itself.
    ui::connectGuarded(Combo1, &QComboBox::activated, this, [this](int i) { applyStyle(i); });
    ui::connectGuarded(Cmdrestore, &QPushButton::clicked, this, [this] { restoreDefault(); });
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { save(); });
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] { close(); });
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);

    // Start: the custom controls off, the stored margins, Arial, then Custom.
    dispsetting(false);
    // Has to come before setcustom, whose query relies on the table that loadMargins ensures.
    loadMargins();
    selectFont(QStringLiteral("ARIAL"), false);
    // Index 4 must be current before setcustom runs: setstandard, which it calls, would otherwise
    // disable the custom controls again.
    Combo1->setCurrentIndex(4);
    setcustom();
    setcustom();
}

void frmcustrep::loadMargins() {
    EnsureReportStyleTable();
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select * from testfrm"));
    if (rs.eof()) return;
    Text1->setText(marginText(rs.value(QStringLiteral("lleft"))));
    Text2->setText(marginText(rs.value(QStringLiteral("rright"))));
    Text3->setText(marginText(rs.value(QStringLiteral("ttop"))));
    Text4->setText(marginText(rs.value(QStringLiteral("bbottom"))));
}

// With exact the entry must equal name as it stands. Otherwise the entry is trimmed and put in
// capitals first, so name itself must be in capitals: "ARIAL" finds the entry "Arial", while
// "arial" would find nothing. Without a match the list and the sample stay as they are.
void frmcustrep::selectFont(const QString& name, bool exact) {
    for (int i = 0; i < Combo2->count(); ++i) {
        const QString f = Combo2->itemText(i);
        if (exact ? f == name : f.trimmed().toUpper() == name) {
            Combo2->setCurrentIndex(i);
            // Called directly as well, since setting the index that is already current emits no
            // change signal.
            changefont(f);
            if (!exact) return;
        }
    }
}

void frmcustrep::showElements(const std::vector<int>& lines, const std::vector<int>& shapes,
                              bool on) {
    for (int n : lines) lines_[size_t(n - 1)]->setVisible(on);
    for (int n : shapes) shapes_[size_t(n - 1)]->setVisible(on);
}

void frmcustrep::setCheck(QCheckBox* box, bool on) {
    box->setChecked(on);
    // A check box set to what it shows emits nothing: its elements follow it anyway.
    if (box == chkvline) showElements(kVerticalLines, {}, on);
    if (box == chkhline) showElements(kHorizontalLines, {}, on);
    if (box == Chkhglight) showElements({}, kBandShapes, on);
    if (box == Chkdiff) showElements({}, kRowShapes, on);
}

void frmcustrep::changefont(const QString& name) {
    for (QLabel* l : labels_) {
        // Starting from the label's own font changes the family alone and keeps its size and
        // weight.
        QFont f = l->font();
        f.setFamily(name);
        l->setFont(f);
    }
}

void frmcustrep::dispsetting(bool enabled) {
    for (QWidget* w : custom_) w->setEnabled(enabled);
}

// The index follows the order of Combo1; anything other than 0 to 3 is treated as Custom.
void frmcustrep::applyStyle(int index) {
    switch (index) {
        case 0:
            setstandard();
            break;
        case 1:
            setdiffren();
            break;
        case 2:
            settabular();
            break;
        case 3:
            setprofessional();
            break;
        default:
            setcustom();
            break;
    }
}

// Serves as a preset and also as the blank slate for setcustom and restoreDefault, so whatever it
// leaves on would show through in both.
void frmcustrep::setstandard() {
    // Under Custom the controls keep their state, which lets the dispsetting(true) in setcustom
    // survive this call.
    if (Combo1->currentIndex() != 4) dispsetting(false);
    setCheck(chkvline, false);
    setCheck(chkhline, false);
    setCheck(Chkhglight, false);
    setCheck(Chkdiff, false);
    for (int n : {12, 13, 14, 24}) lines_[size_t(n - 1)]->hide();
    changefont(QStringLiteral("arial"));
    selectFont(QStringLiteral("ARIAL"), false);
    // While the constructor runs the dialog is not visible yet, so the focus is not moved then.
    if (Combo1->isVisible() && Combo1->isEnabled()) Combo1->setFocus();
}

// Unlike setstandard, this preset and the next two leave the font alone: one chosen under Custom
// stays on the sample and is stored by save.
void frmcustrep::setdiffren() {
    dispsetting(false);
    setCheck(chkvline, false);
    setCheck(chkhline, false);
    setCheck(Chkhglight, false);
    setCheck(Chkdiff, true);
    for (int n : {12, 13, 14, 24}) lines_[size_t(n - 1)]->hide();
    if (Combo1->isVisible() && Combo1->isEnabled()) Combo1->setFocus();
}

void frmcustrep::settabular() {
    dispsetting(false);
    setCheck(chkvline, true);
    setCheck(chkhline, true);
    setCheck(Chkhglight, false);
    setCheck(Chkdiff, false);
    for (int n : {12, 13, 14, 24}) lines_[size_t(n - 1)]->hide();
    if (Combo1->isVisible() && Combo1->isEnabled()) Combo1->setFocus();
}

void frmcustrep::setprofessional() {
    dispsetting(false);
    setCheck(chkvline, true);
    setCheck(chkhline, true);
    setCheck(Chkhglight, true);
    setCheck(Chkdiff, false);
    // The only preset with the outer border. save reads these four lines back and stores each as
    // Y.
    for (int n : {12, 13, 14, 24}) lines_[size_t(n - 1)]->show();
    if (Combo1->isVisible() && Combo1->isEnabled()) Combo1->setFocus();
}

// Resets to the standard look first, so the stored flags only have to switch things on, and a flag
// other than Y leaves its element off. Without a row the result is the standard look with the
// custom controls enabled. With one, choosing Custom again drops unsaved changes, margins
// included, because all of it is read afresh.
void frmcustrep::setcustom() {
    dispsetting(true);
    setstandard();
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select * from testfrm"));
    if (rs.eof()) return;
    Text1->setText(marginText(rs.value(QStringLiteral("lleft"))));
    Text2->setText(marginText(rs.value(QStringLiteral("rright"))));
    Text3->setText(marginText(rs.value(QStringLiteral("ttop"))));
    Text4->setText(marginText(rs.value(QStringLiteral("bbottom"))));
    auto y = [&](const char* c) {
        return core::ToStr(rs.value(QLatin1String(c))) == QLatin1String("Y");
    };
    if (y("hchk")) setCheck(chkhline, true);
    if (y("vchk")) setCheck(chkvline, true);
    if (y("hghlight")) setCheck(Chkhglight, true);
    if (y("diffl")) setCheck(Chkdiff, true);
    if (y("lbline")) lines_[11]->show();
    if (y("rbline")) lines_[13]->show();
    if (y("tbline")) lines_[12]->show();
    if (y("bbline")) lines_[23]->show();
    const QString font = core::ToStr(rs.value(QStringLiteral("ffont")));
    changefont(font);
    selectFont(font, true);
}

// Changes only what the dialog shows; the table keeps the old style until Ok. Any answer but Yes
// leaves everything as it was.
void frmcustrep::restoreDefault() {
    if (ui::msgBox(QStringLiteral("Are you sure you want to restore default settings"),
                   ui::YesNo + ui::Question) != ui::Yes)
        return;
    setstandard();
    for (zvTextBox* t : {Text1, Text2, Text3, Text4}) t->setText(QStringLiteral("0"));
}

// Relies on isHidden like the border buttons do, so the answer also holds while the dialog itself
// is not on screen.
bool frmcustrep::borderShown(int line) const {
    return !lines_[size_t(line - 1)]->isHidden();
}

// Stores the resolved switches beside the style's name, so a reader needs no knowledge of the
// presets. Professional, for example, gives Y for vchk, hchk, hghlight and the four borders, and N
// for diffl. The dialog next opens under Custom with those elements switched on.
void frmcustrep::save() {
    ReportStyleRow row;
    row.vchk = chkvline->isChecked();
    row.hchk = chkhline->isChecked();
    row.diffl = Chkdiff->isChecked();
    row.hghlight = Chkhglight->isChecked();
    row.ffont = Combo2->currentText();
    row.repstyl = Combo1->currentText();
    row.lleft = Text1->text();
    row.rright = Text2->text();
    row.ttop = Text3->text();
    row.bbottom = Text4->text();
    row.lbline = borderShown(12);
    row.tbline = borderShown(13);
    row.rbline = borderShown(14);
    row.bbline = borderShown(24);
    SaveReportStyle(row);
    // Reached only after a successful store: an exception skips it, and the dialog stays open with
    // its entries.
    close();
}

}  // namespace printing
