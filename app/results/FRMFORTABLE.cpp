/*
 * Edits a table of up to six rows and six columns, whose captions travel as one joined text in
 * rowcoldata and whose cells as another in resultVAL. OpenTableEntry sets the public members and
 * runs the dialog; the first show unpacks the texts into the boxes, and OK checks them and packs
 * them again. By default just the captions show; value entry shows the cells under existing
 * captions and locks those captions, and defining mode opens everything.
 */
#include "FRMFORTABLE.h"

#include <QLineEdit>
#include <QPushButton>

#include "ResultServices.h"
#include "TableTexts.h"
#include "frmtablefontsettings.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace results {

namespace {
constexpr const char* kBackQuoteInData = "Character (`) not Allowed in Data,it's Present in Row ";
}

FRMFORTABLE::FRMFORTABLE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMFORTABLE"));
    setWindowTitle(QStringLiteral("Define table Rows And Columns"));
    setFixedSize(ui::twipsToPixels(10800), ui::twipsToPixels(4560));
    for (int i = 0; i < 6; ++i) {
        // The sixth caption boxes have upper-case object names, ROW6 and COL6. Qt compares object
        // names case-sensitively, so a lookup must use them as they stand.
        const QString r = i == 5 ? QStringLiteral("ROW6") : QStringLiteral("row%1").arg(i + 1);
        const QString c = i == 5 ? QStringLiteral("COL6") : QStringLiteral("col%1").arg(i + 1);
        row[size_t(i)] = ui::placeInTwips<QLineEdit>(this, r.toLatin1().constData(), 120,
                                                     600 + i * 480, 2160, 375);
        col[size_t(i)] = ui::placeInTwips<QLineEdit>(this, c.toLatin1().constData(),
                                                     2400 + i * 1380, 120, 1335, 375);
    }
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const QByteArray name = QStringLiteral("txt%1%2").arg(r + 1).arg(c + 1).toLatin1();
            auto* box = ui::placeInTwips<QLineEdit>(this, name.constData(), 2400 + c * 1380,
                                                    600 + r * 480, 1335, 375);
            box->hide();
            txt[size_t(r)][size_t(c)] = box;
        }
    // Tab row by row, after the captions.
    QWidget* previous = nullptr;
    // The first call only remembers its widget; each later one links the previous widget to its
    // own, so the calls must come in the wanted tab order.
    auto chain = [&](QWidget* w) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    };
    for (QLineEdit* b : col) chain(b);
    for (int r = 0; r < 6; ++r) {
        chain(row[size_t(r)]);
        for (QLineEdit* b : txt[size_t(r)]) chain(b);
    }
    Command1 = ui::placeInTwips<QPushButton>(this, "Command1", 2400, 3720, 1335, 495);
    Command1->setText(QStringLiteral("&OK"));
    CMDCOMMENTS = ui::placeInTwips<QPushButton>(this, "CMDCOMMENTS", 3840, 3720, 1335, 495);
    CMDCOMMENTS->setText(QStringLiteral("Comments"));
    cmdPrintSet = ui::placeInTwips<QPushButton>(this, "cmdPrintSet", 5280, 3720, 2055, 495);
    cmdPrintSet->setText(QStringLiteral("&Printing Settings"));
    cmdPrintSet->hide();
    for (QPushButton* b : {Command1, CMDCOMMENTS, cmdPrintSet}) {
        // An auto-default button would be pressed by Enter in a text box, while here Enter moves
        // on like Tab.
        b->setAutoDefault(false);
        chain(b);
    }

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        }
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connectGuarded(CMDCOMMENTS, &QPushButton::clicked, this, &FRMFORTABLE::CMDCOMMENTS_Click);
    ui::connectGuarded(cmdPrintSet, &QPushButton::clicked, this, &FRMFORTABLE::cmdPrintSet_Click);
}

// Loading waits for the first show because the members are set after construction. loaded_ keeps a
// later show from overwriting what has been typed.
void FRMFORTABLE::showEvent(QShowEvent* event) {
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void FRMFORTABLE::Form_Load() {
    if (objTableFontsettings) cmdPrintSet->show();
    for (int i = 1; i <= 6; ++i) {
        row[size_t(i - 1)]->setText(TableRowCaption(rowcoldata, i));
        col[size_t(i - 1)]->setText(TableColumnCaption(rowcoldata, i));
    }
    if (makevaltxtvisible)
        for (int r = 0; r < 6; ++r) {
            // Reads the box, so the captions have to be set first. The cells of a row without a
            // caption need no hiding: the constructor already did that.
            if (!TableCaptionExists(row[size_t(r)]->text())) {
                row[size_t(r)]->hide();
                continue;
            }
            row[size_t(r)]->setEnabled(false);
            for (int c = 0; c < 6; ++c) {
                const bool exists = TableCaptionExists(col[size_t(c)]->text());
                col[size_t(c)]->setVisible(exists);
                col[size_t(c)]->setEnabled(false);
                txt[size_t(r)][size_t(c)]->setVisible(exists);
            }
        }
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
            txt[size_t(r - 1)][size_t(c - 1)]->setText(TableCellValue(resultVAL, r, c));
    // Comes last because it undoes the hiding and locking done for value entry.
    if (DEFININGVAUES) ShowAllTableBoxes();
}

void FRMFORTABLE::ShowAllTableBoxes() {
    for (int i = 0; i < 6; ++i) {
        row[size_t(i)]->show();
        row[size_t(i)]->setEnabled(true);
        col[size_t(i)]->show();
        col[size_t(i)]->setEnabled(true);
        for (QLineEdit* b : txt[size_t(i)]) b->show();
    }
}

bool FRMFORTABLE::Command1_Click() {
    // A back-quote would split a caption into two fields of the layout text.
    for (int i = 0; i < 6; ++i)
        for (QLineEdit* b : {row[size_t(i)], col[size_t(i)]})
            if (b->text().contains(kTableSeparator)) {
                ui::msgBox(
                    QStringLiteral("Character (`) not Allowed in Captions,it's Present in ") +
                        (b == row[size_t(i)] ? QStringLiteral("Row ") : QStringLiteral("Column ")) +
                        QString::number(i + 1),
                    ui::OkOnly);
                b->setFocus();
                return false;
            }
    // Cells without a row or column caption are emptied before the check, so a back-quote in a box
    // that may not even be visible cannot stop OK.
    for (int r = 0; r < 6; ++r)
        if (!TableCaptionExists(row[size_t(r)]->text()))
            for (QLineEdit* b : txt[size_t(r)]) b->clear();
    for (int c = 0; c < 6; ++c)
        if (!TableCaptionExists(col[size_t(c)]->text()))
            for (int r = 0; r < 6; ++r) txt[size_t(r)][size_t(c)]->clear();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (txt[size_t(r)][size_t(c)]->text().trimmed().contains(kTableSeparator)) {
                ui::msgBox(QString::fromLatin1(kBackQuoteInData) + row[size_t(r)]->text() +
                               QStringLiteral(" column ") + col[size_t(c)]->text(),
                           ui::OkOnly);
                txt[size_t(r)][size_t(c)]->setFocus();
                return false;
            }
    // The order is what Form_Load reads back: six row captions, then six column captions; cells go
    // row by row, so row 2, column 3 is the ninth of 36. Cells are trimmed, captions are kept as
    // typed.
    QStringList captions;
    for (QLineEdit* b : row) captions << b->text();
    for (QLineEdit* b : col) captions << b->text();
    QStringList cells;
    for (int r = 0; r < 6; ++r)
        for (QLineEdit* b : txt[size_t(r)]) cells << b->text().trimmed();
    // Written only after all checks have passed, so a refused or cancelled entry leaves both texts
    // as they were given.
    rowcoldata = JoinTableText(captions);
    resultVAL = JoinTableText(cells);
    accept();
    return true;
}

void FRMFORTABLE::CMDCOMMENTS_Click() {
    if (!ldcnt) return;
    // Goes straight into the record, independent of OK and Escape.
    ldcnt->comments = EditRichText(ldcnt->comments, QStringLiteral("COMMENTS"),
                                   ldcnt->detailTexts(), ldcnt->FLDNAME, this);
}

void FRMFORTABLE::cmdPrintSet_Click() {
    if (!objTableFontsettings) return;
    frmtablefontsettings d(this);
    d.objTableSettings = objTableFontsettings;
    d.exec();
}

// Returns the layout and hands the cell values back through values. After Escape both are what was
// passed in, so the result alone does not show a cancel. With null settings the printing button
// stays hidden.
QString OpenTableEntry(const QString& layout, const QString& caption, bool valueMode,
                       QString& values, bool definingMode, TESTCAPS* record,
                       testlib::clsTableFontSettings* settings, QWidget* parent) {
    FRMFORTABLE d(parent);
    d.rowcoldata = layout;
    d.makevaltxtvisible = valueMode;
    d.DEFININGVAUES = definingMode;
    d.resultVAL = values;
    d.objTableFontsettings = settings;
    if (record) d.ldcnt = record;
    d.setWindowTitle(caption);
    d.exec();
    values = d.resultVAL;
    return d.rowcoldata;
}

}  // namespace results
