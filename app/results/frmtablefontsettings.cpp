/*
 * Shows a font settings record in a fixed-size dialog and writes the edited values back into it.
 * The constructor only builds the controls; the record is read on the first show, so
 * objTableSettings has to be set before then. From that point the labels and boxes are the working
 * copy, and picking a font changes just the two labels. Ok converts the texts back to numbers and
 * stores them.
 */
#include "frmtablefontsettings.h"

#include <QLabel>
#include <QPushButton>

#include "app/core/Conversions.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvTextBox.h"

namespace results {

namespace {
QLabel* caption(QWidget* parent, const char* name, const char* text, int left, int top, int width) {
    auto* l = ui::placeInTwips<QLabel>(parent, name, left, top, width, 285);
    l->setText(QString::fromUtf8(text));
    return l;
}

// The two width boxes share left edge, size and number format, so only the name and the top, in
// twips, vary.
zvTextBox* widthBox(QWidget* parent, const char* name, int top) {
    auto* b = ui::placeInTwips<zvTextBox>(parent, name, 3000, top, 1215, 330);
    b->setIsNumeric(true);
    b->setDecimalPlaces(3);
    b->setAlignment(1);
    return b;
}
}  // namespace

frmtablefontsettings::frmtablefontsettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmtablefontsettings"));
    setWindowTitle(QStringLiteral("Table Printing Settings"));
    setFixedSize(ui::twipsToPixels(4800), ui::twipsToPixels(3360));
    QLabel* heading = caption(this, "Label3", "Table Font", 120, 120, 2000);
    // font() gives a copy, so the bold flag shows only after the font is set back on the label.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    caption(this, "Label5", "Font Name", 120, 480, 1300);
    lblfontname = caption(this, "lblfontname", "", 1500, 480, 3000);
    caption(this, "Label4", "Font Size", 120, 840, 1300);
    lblfontsize = caption(this, "lblfontsize", "", 1500, 840, 1200);
    cmdfont = ui::placeInTwips<QPushButton>(this, "cmdfont", 3000, 780, 1500, 375);
    cmdfont->setText(QStringLiteral("Select Font"));
    caption(this, "Label1", "Test Caption Width (inches)", 120, 1500, 2800);
    zvtestcap = widthBox(this, "zvtestcap", 1440);
    caption(this, "Label2", "Test Column Width (inches)", 120, 1980, 2800);
    zvtestcol = widthBox(this, "zvtestcol", 1920);
    cmdok = ui::placeInTwips<QPushButton>(this, "cmdok", 1800, 2640, 1200, 420);
    cmdok->setText(QStringLiteral("&Ok"));
    Command1 = ui::placeInTwips<QPushButton>(this, "Command1", 3120, 2640, 1200, 420);
    Command1->setText(QStringLiteral("&Cancel"));
    // Push buttons in a QDialog are auto-default, so Enter could click one; this leaves Enter free
    // to act as Tab.
    for (QPushButton* b : {cmdfont, cmdok, Command1}) b->setAutoDefault(false);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    // Esc does not close this dialog: only Ok and Cancel do.
    keys->setKeyDown([](int& key, int) {
        // The key arrives by reference, and setting it to 0 drops the press before QDialog can
        // treat it as a reject.
        if (key == 27) key = 0;
    });
    ui::connectGuarded(cmdfont, &QPushButton::clicked, this, &frmtablefontsettings::cmdfont_Click);
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, &frmtablefontsettings::cmdok_Click);
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { reject(); });
}

void frmtablefontsettings::showEvent(QShowEvent* event) {
    // A dialog that is hidden and shown again gets another show event; the flag keeps that from
    // overwriting edited fields with the record.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmtablefontsettings::Form_Load() {
    // Without a record the fields stay blank, and Ok then just closes the dialog.
    if (!objTableSettings) return;
    zvtestcap->setText(base::numberText(objTableSettings->capWidth));
    zvtestcol->setText(base::numberText(objTableSettings->colwisth));
    lblfontsize->setText(QString::number(objTableSettings->fontsize));
    lblfontname->setText(objTableSettings->FONTNAME);
}

void frmtablefontsettings::cmdfont_Click() {
    // The dialog opens without the current font chosen; closing it without a
    // choice leaves the labels as they were.
    const std::optional<QFont> font = ui::prompter().font(QFont());
    if (!font) return;
    lblfontname->setText(font->family());
    // The label may hold a fractional size; rounding waits until Ok.
    lblfontsize->setText(base::numberText(float(font->pointSizeF())));
}

void frmtablefontsettings::cmdok_Click() {
    if (objTableSettings) {
        objTableSettings->capWidth = core::ToDbl(zvtestcap->text());
        objTableSettings->colwisth = core::ToDbl(zvtestcol->text());
        // The record takes a whole 16-bit size, and a half goes to the even neighbour: 10.5 is
        // stored as 10, 11.5 as 12.
        objTableSettings->fontsize =
            std::int16_t(base::roundHalfEven(core::ToDbl(lblfontsize->text())));
        objTableSettings->FONTNAME = lblfontname->text();
    }
    accept();
}

}  // namespace results
