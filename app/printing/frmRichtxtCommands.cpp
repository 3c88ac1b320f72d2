// The editor's files, printing and toolbar, its formatting, clipboard and
// special-character commands, the font and size lists and the selection's
// feedback to them.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>
#include <cfenv>
#include <cmath>

#include "app/core/Conversions.h"
#include "controls/numericbox/zvTextBox.h"
#include "frmRichtxt.h"
#include "platform/base/CodePage.h"
#include "platform/base/ProgramFolder.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/SymbolFonts.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace printing {

namespace {

const QString kRtfFilter = QStringLiteral("Rich Text Format (*.RTF)|*.RTF");
const QString kAllFilesFilter = QStringLiteral("All Files (*.*)|*.*");
// The clipboard's formats for formatted text, as other programs name them.
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlias = QStringLiteral("application/rtf");

struct SpecialCharacter {
    int index;
    unsigned char code;
    const char* font;
};

// The panel's buttons in their rows of three: the character each inserts is its
// byte in its font.
constexpr SpecialCharacter kSpecialCharacters[] = {
    {0, 0xA9, "Arial"},      {1, 0xAE, "Arial"},      {20, 0xFB, "Wingdings"},
    {3, 0xB5, "Arial"},      {4, 0xD4, "Arial"},      {5, 0x86, "Arial"},
    {6, 0xF3, "Arial"},      {23, 0xA6, "Arial"},     {8, 0xAF, "Arial"},
    {9, 0xB1, "Arial"},      {10, 0x99, "Arial"},     {11, 0xD6, "Arial"},
    {12, 0xE8, "Webdings"},  {13, 0xD7, "Wingdings"}, {14, 0xD8, "Wingdings"},
    {15, 0xD9, "Wingdings"}, {16, 0xDA, "Wingdings"}, {17, 0xFD, "Wingdings"},
    {18, 0xFE, "Wingdings"}, {19, 0xFC, "Wingdings"}, {2, 0xB0, "Arial"},
    {21, 0xA3, "Arial"},     {25, 0xBC, "Arial"},     {26, 0xBD, "Arial"},
    {27, 0xBE, "Arial"},
};

QChar characterOf(const SpecialCharacter& s) {
    const QString font = QString::fromLatin1(s.font);
    if (font != QLatin1String("Arial")) return rtf::symbolCharacter(font, s.code);
    return base::CodePage::decode(QByteArray(1, char(s.code)), 1252).at(0);
}

const SpecialCharacter* specialCharacter(int index) {
    for (const SpecialCharacter& s : kSpecialCharacters)
        if (s.index == index) return &s;
    return nullptr;
}

}  // namespace

void frmRichtxt::buildSpecialCharacters() {
    frmadvance = ui::placeInTwips<QFrame>(this, "frmadvance", 10440, 1800, 1575, 3855);
    frmadvance->setFrameShape(QFrame::StyledPanel);
    frmadvance->setAutoFillBackground(true);
    int place = 0;
    for (const SpecialCharacter& s : kSpecialCharacters) {
        const int row = place / 3, column = place % 3;
        ++place;
        auto* b = ui::placeInTwips<QPushButton>(frmadvance, "cmdspecialchar", 120 + column * 480,
                                                120 + row * 405, 375, 375);
        b->setObjectName(QStringLiteral("cmdspecialchar%1").arg(s.index));
        b->setText(QString(characterOf(s)));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // Index 4 shows in the window's font; the others in their own at 12 points.
        if (s.index != 4) {
            QFont f(QString::fromLatin1(s.font));
            f.setPointSize(12);
            f.setBold(true);
            b->setFont(f);
        }
        const int index = s.index;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdspecialchar_Click(index); });
    }
    frmadvance->hide();
}

// --- files and printing ------------------------------------------------------

void frmRichtxt::saveToChosenFile(bool emptyAfterwards, bool sayWhenCancelled) {
    const QString file =
        ui::prompter().saveFile(QStringLiteral("Save"), kRtfFilter, QString(), QString());
    if (file.isEmpty()) {
        if (sayWhenCancelled) ui::msgBox(QStringLiteral("Invalid File Name; Can't save"));
        return;
    }
    QString error;
    const base::UsualFileMode mode(file);
    if (!rtb1->SaveFile(file, &error)) {
        // Nothing was written: the text stays as it is.
        ui::msgBox(QStringLiteral("Can't save ") + file + QStringLiteral(": ") + error);
        return;
    }
    if (emptyAfterwards) rtb1->setTextRTF(QString());
}

void frmRichtxt::cmdnew_Click() {
    if (ui::msgBox(QStringLiteral("Do You Want To Save The Existing Data"), ui::YesNo) == ui::Yes)
        saveToChosenFile(true, true);
    else
        rtb1->setTextRTF(QString());
}

void frmRichtxt::cmdopen_Click() {
    const QString file =
        ui::prompter().openFile(QStringLiteral("Open"), kAllFilesFilter, QString());
    if (file.isEmpty()) return;
    QString error;
    if (!rtb1->LoadFile(file, &error)) {
        ui::msgBox(QStringLiteral("Can't open ") + file + QStringLiteral(": ") + error);
        return;
    }
    setWindowTitle(QFileInfo(file).absoluteFilePath());
}

void frmRichtxt::cmdsave_Click() {
    // The box keeps its text: a copy saved to a file must not empty the text
    // that OK hands back to the screen that opened the editor.
    saveToChosenFile(false, false);
}

void frmRichtxt::PRINTTXT() {
    ui::PrintChoice initial;
    initial.selection = rtb1->SelLength() > 0;  // the dialog offers the selection
    const std::optional<ui::PrintChoice> choice = ui::prompter().printSetup(initial, 1);
    if (!choice) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!choice->outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice->outputFile);
    } else {
        printer.setPrinterName(choice->printer);
    }
    printer.setCopyCount(std::max(1, choice->copies));
    printer.setDocName(windowTitle());
    rtb1->SelPrint(&printer);
}

// --- toolbar, lists and the selection's feedback -----------------------------

void frmRichtxt::toolbarButtonClick(const QString& tag) {
    // The formatting buttons act on the box directly and leave the focus alone.
    if (tag == QLatin1String("NEW")) {
        cmdnew_Click();
    } else if (tag == QLatin1String("OPEN")) {
        cmdopen_Click();
    } else if (tag == QLatin1String("SAVE")) {
        cmdsave_Click();
    } else if (tag == QLatin1String("PRINT")) {
        PRINTTXT();
    } else if (tag == QLatin1String("CUT")) {
        cmdCut_Click();
    } else if (tag == QLatin1String("COPY")) {
        cmdCopy_Click();
    } else if (tag == QLatin1String("PASTE")) {
        cmdPaste_Click();
    } else if (tag == QLatin1String("BOLD")) {
        rtb1->setSelBold(!rtb1->SelBold().value_or(false));
    } else if (tag == QLatin1String("ITALIC")) {
        rtb1->setSelItalic(!rtb1->SelItalic().value_or(false));
    } else if (tag == QLatin1String("UNDER")) {
        rtb1->setSelUnderline(!rtb1->SelUnderline().value_or(false));
    } else if (tag == QLatin1String("LEFT")) {
        rtb1->setSelAlignment(0);
    } else if (tag == QLatin1String("RIGHT")) {
        rtb1->setSelAlignment(1);
    } else if (tag == QLatin1String("CENTER")) {
        rtb1->setSelAlignment(2);
    } else if (tag == QLatin1String("PAINT")) {
        cmd_color_Click();
    } else if (tag == QLatin1String("BULLET")) {
        cmd_bullet_Click();
    } else if (tag == QLatin1String("SPELL")) {
        cmdspell_Click();
    }
}

void frmRichtxt::fontcombo_Click() {
    rtb1->setSelFontName(fontcombo->currentText());
    if (!loading_) rtb1->setFocus();
}

void frmRichtxt::sizecombo_Click() {
    bool ok = false;
    const double size = sizecombo->currentText().trimmed().toDouble(&ok);
    if (ok) rtb1->setSelFontSize(size);
    if (!loading_) rtb1->setFocus();
}

void frmRichtxt::rtb1_SelChange() {
    if (!fontcombo) return;
    const double size = rtb1->SelFontSize();
    sizecombo->setEditText(size == 0 ? QString() : QString::number(size));
    const QString font = rtb1->SelFontName();
    fontcombo->setEditText(font.isEmpty() ? QStringLiteral("Arial") : font);
    auto press = [this](const char* key, bool on) {
        if (QAction* a = Toolbar1->findChild<QAction*>(QLatin1String(key))) a->setChecked(on);
    };
    press("BOLD", rtb1->SelBold().value_or(false));
    press("ITALIC", rtb1->SelItalic().value_or(false));
    press("UNDER", rtb1->SelUnderline().value_or(false));
    const std::optional<int> alignment = rtb1->SelAlignment();
    press("LEFT", alignment == 0);
    press("RIGHT", alignment == 1);
    press("CENTER", alignment == 2);
}

int frmRichtxt::blanksOfKeys() const {
    // A half goes to the even neighbour, as the system rounds.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double n = std::nearbyint(core::ToDbl(zvspaces->text()));
    std::fesetround(saved);
    return (n < 1 || n > 9) ? 5 : int(n);
}

void frmRichtxt::rtb1_KeyDown(int keyCode) {
    const int n = blanksOfKeys();
    const QString blanks(n, QLatin1Char(' '));
    if (keyCode == ui::vbKey::F1 + 1) {
        rtb1->setSelText(blanks);
    } else if (keyCode == ui::vbKey::F1 + 3) {
        QString text = rtb1->SelText();
        text.replace(QLatin1String("\r\n"), QLatin1String("\r\n") + blanks);
        rtb1->setSelText(blanks + text);
    }
}

// --- formatting --------------------------------------------------------------

// The keys' commands switch by the selection's own state, as the toolbar does:
// a bold word loses its bold at the first Ctrl+B.
void frmRichtxt::cmd_bold_Click() {
    rtb1->setFocus();
    rtb1->setSelBold(!rtb1->SelBold().value_or(false));
}

void frmRichtxt::cmd_italic_Click() {
    rtb1->setFocus();
    rtb1->setSelItalic(!rtb1->SelItalic().value_or(false));
}

void frmRichtxt::cmd_underline_Click() {
    rtb1->setFocus();
    rtb1->setSelUnderline(!rtb1->SelUnderline().value_or(false));
}

void frmRichtxt::cmd_left_jus_Click() {
    rtb1->setFocus();
    rtb1->setSelAlignment(0);
}

void frmRichtxt::cmd_right_jus_Click() {
    rtb1->setFocus();
    rtb1->setSelAlignment(1);
}

void frmRichtxt::cmd_color_Click() {
    rtb1->setFocus();
    const std::optional<QColor> colour =
        ui::prompter().colour(rtb1->SelColor().value_or(QColor(Qt::black)));
    // A cancelled dialog changes nothing.
    if (colour && colour->isValid()) rtb1->setSelColor(*colour);
}

void frmRichtxt::cmd_bullet_Click() {
    rtb1->setFocus();
    rtb1->setBulletIndent(500);
    // Paragraphs partly bulleted all get their bullets.
    rtb1->setSelBullet(!rtb1->SelBullet().value_or(false));
}

// --- clipboard ---------------------------------------------------------------

void frmRichtxt::cmdCopy_Click() {
    if (rtb1->SelLength() == 0) return;
    // Formatted for the programs that read RTF, plain for all others: a program
    // that pastes plain text gets the text, not its markup.
    auto* data = new QMimeData;
    const QByteArray rtfBytes = rtb1->SelRTF().toLatin1();
    data->setData(kRtfMime, rtfBytes);
    data->setData(kRtfMimeAlias, rtfBytes);
    data->setText(rtb1->SelText());
    QApplication::clipboard()->setMimeData(data);
}

void frmRichtxt::cmdCut_Click() {
    if (rtb1->SelLength() == 0) return;
    cmdCopy_Click();
    rtb1->setSelText(QString());
}

void frmRichtxt::cmdPaste_Click() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return;
    for (const QString& format : {kRtfMime, kRtfMimeAlias}) {
        if (data->hasFormat(format)) {
            rtb1->setSelRTF(QString::fromLatin1(data->data(format)));
            return;
        }
    }
    if (data->hasText()) rtb1->setSelText(data->text());
}

// --- special characters ------------------------------------------------------

void frmRichtxt::cmdspecial_Click() {
    frmadvance->setVisible(!frmadvance->isVisible());
}

void frmRichtxt::cmdspecialchar_Click(int index) {
    const SpecialCharacter* s = specialCharacter(index);
    if (!s) return;
    // What is typed next is in the font box's font again; with an empty font
    // box, in the font the caret had.
    QString after = fontcombo->currentText();
    if (after.trimmed().isEmpty()) after = rtb1->SelFontName();
    if (rtb1->SelLength() > 0) rtb1->setSelText(QString());
    rtb1->setSelFontName(QString::fromLatin1(s->font));
    rtb1->setSelText(QString(characterOf(*s)));
    if (!after.isEmpty()) rtb1->setSelFontName(after);
    rtb1->setFocus();
}

}  // namespace printing
