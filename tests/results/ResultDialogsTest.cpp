// The dialogs of result entry: the table, its print fonts, the culture report, the
// additional information and the remarks.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ResultsFixture.h"
#include "app/results/FRMFORTABLE.h"
#include "app/results/TableTexts.h"
#include "app/results/frmCulturetest.h"
#include "app/results/frmGetTextRemarks.h"
#include "app/results/frmaddinfoperf.h"
#include "app/results/frmtablefontsettings.h"
#include "controls/numericbox/zvTextBox.h"
#include "masters/PickListTesting.h"
#include "platform/ui/FieldValidator.h"
#include "support/RichTextEditorAnswers.h"
#include "support/ScriptedPrompter.h"
#include "zvDate.h"

using namespace resultstest;
using testsupport::ScriptedPrompter;

namespace {

// Key presses below are sent to the widget that has the focus, and a window must be active before
// its fields can hold it. The wait is needed because activation arrives as an event after show().
void showActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Empty fields are kept by split, so the size counts every cell or caption, filled or not.
QStringList fields(const QString& text) {
    return text.split(results::kTableSeparator);
}

}  // namespace

// A table's captions are one text of back-quoted fields, six for the rows and then six for the
// columns; its values are 36 fields, row by row. A field number beyond the end gives the last
// field there is.
TEST(TableTexts, ReadFieldsAsTokenDoesWithTheLastFieldStanding) {
    using results::TableCellValue;
    EXPECT_EQ(results::TableRowCaption("A`B`C", 2), "B");
    EXPECT_EQ(results::TableRowCaption("A`B`C", 5), "C");  // beyond the end: the last
    // Column 1 is field 7, after the six row fields. Column 6 would be field 12, which is missing,
    // so the last field is given again. Captions keep their blanks.
    EXPECT_EQ(results::TableColumnCaption("R1`````` Col 1 ", 1), " Col 1 ");
    EXPECT_EQ(results::TableColumnCaption("R1`````` Col 1 ", 6), " Col 1 ");
    EXPECT_EQ(TableCellValue("7.5", 6, 6), "7.5");  // no separator: every cell
    EXPECT_EQ(TableCellValue("", 3, 3), "");
    // Row 2, column 1 is field (2 - 1) * 6 + 1 = 7, which is " g ". Unlike a caption, a cell's
    // value loses the blanks around it.
    EXPECT_EQ(TableCellValue("a`b`c`d`e`f` g ", 2, 1), "g");
}

class TableDialog : public ResultsTest {
protected:
    ScriptedPrompter prompts;
};

// Three row captions and two column captions leave 3 * 2 = 6 cells to fill in. The other 30 are
// hidden but still have their places in the text returned.
TEST_P(TableDialog, ValueModeShowsTheCaptionedCellsAndOkReturnsThirtySixFields) {
    results::FRMFORTABLE d;
    d.rowcoldata = "Row 1`Row 2`Row 3````Col 1`Col 2````";
    d.resultVAL = "stale";
    d.makevaltxtvisible = true;
    showActive(&d);
    int shown = 0;
    for (const auto& row : d.txt)
        for (QLineEdit* b : row) shown += b->isVisible();
    EXPECT_EQ(shown, 6);
    // Captions can be read but not typed over while values are entered, and a row without a
    // caption is not shown at all.
    EXPECT_FALSE(d.row[0]->isEnabled());
    EXPECT_FALSE(d.row[3]->isVisible());
    EXPECT_EQ(d.txt[5][5]->text(), "stale");  // a text without separators fills every cell
    typeAndTab(d.txt[0][0], "  1:80 ");
    // The arrays count from 0, so this is the third row and second column, which the message names
    // by their captions. A back quote inside a value would split it into two fields and shift
    // every cell after it.
    d.txt[2][1]->setText("`bad");
    prompts.expectMessage(
        "Character (`) not Allowed in Data,it's Present in Row Row 3 column Col 2");
    EXPECT_FALSE(d.Command1_Click());
    // A refused OK leaves the caller's text as it was, including the cells that were in order.
    EXPECT_EQ(d.resultVAL, "stale");
    d.txt[2][1]->setText("1:40");
    EXPECT_TRUE(d.Command1_Click());
    const QStringList cells = fields(d.resultVAL);
    ASSERT_EQ(cells.size(), 36);
    EXPECT_EQ(cells[0], "1:80");  // trimmed
    // Row index 2 and column index 1 give 2 * 6 + 1 = 13.
    EXPECT_EQ(cells[13], "1:40");
    // This hidden cell held "stale" a moment ago, so the empty field shows that OK clears it.
    EXPECT_EQ(cells[35], "");  // cells of rows and columns that do not exist are emptied
    EXPECT_EQ(fields(d.rowcoldata).size(), 12);
}

// Esc must give back both texts, the captions as the return value and the values through the
// reference, even after a cell was changed.
TEST_P(TableDialog, EscHandsBackTheTextsGivenAndABackQuoteInACaptionIsRefused) {
    QString values = "1`2`3";
    // The handler is set before OpenTableEntry is called, which returns only when the dialog is
    // closed.
    picktest::whenShown("FRMFORTABLE", [](QWidget* w) {
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        w->findChild<QLineEdit*>("txt11")->setText("changed");
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                        Qt::Key_Escape);
    });
    EXPECT_EQ(results::OpenTableEntry("A`B", "Set The Values For Table", true, values, false,
                                      nullptr, nullptr),
              "A`B");
    EXPECT_EQ(values, "1`2`3");

    results::FRMFORTABLE d;
    // While a table is being defined, caption boxes are shown even when they are empty, so that
    // they can be filled. The sixth column is the one checked.
    d.DEFININGVAUES = true;
    showActive(&d);
    EXPECT_TRUE(d.col[5]->isVisible());
    d.col[1]->setText("a`b");
    prompts.expectMessage("Character (`) not Allowed in Captions,it's Present in Column 2");
    EXPECT_FALSE(d.Command1_Click());
}

// 10.5 becomes 10 and 11.5 becomes 12, each going to the even neighbour. Rounding halves up would
// turn 10.5 into 11, and cutting off the fraction would turn 11.5 into 11, so the two sizes
// together rule out both.
TEST_P(TableDialog, PrintFontSizesRoundHalfToEvenAndCancelKeepsTheRecord) {
    // One record serves all three dialogs. The 12 and the font name expected at the end are
    // therefore what the second pass stored, not the values set here.
    testlib::clsTableFontSettings s;
    s.FONTNAME = "Arial";
    s.fontsize = 9;
    s.colwisth = 1.25;
    s.capWidth = 2;
    for (const auto& [chosen, stored] : {std::pair{10.5, 10}, std::pair{11.5, 12}}) {
        results::frmtablefontsettings d;
        d.objTableSettings = &s;
        showActive(&d);
        EXPECT_EQ(d.zvtestcol->text(), "1.25");
        QFont f("Liberation Serif");
        f.setPointSizeF(chosen);
        // Answers the font dialog that the next click brings up.
        prompts.expectFont(f);
        QTest::mouseClick(d.cmdfont, Qt::LeftButton);
        QTest::mouseClick(d.cmdok, Qt::LeftButton);
        EXPECT_EQ(s.fontsize, stored) << chosen;
        EXPECT_EQ(s.FONTNAME, "Liberation Serif");
        EXPECT_EQ(s.colwisth, 1.25);
    }
    results::frmtablefontsettings d;
    d.objTableSettings = &s;
    showActive(&d);
    QFont f("DejaVu Sans");
    f.setPointSizeF(20);
    prompts.expectFont(f);
    QTest::mouseClick(d.cmdfont, Qt::LeftButton);
    // Command1 is the cancel button: the font chosen just before must not reach the record.
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    EXPECT_EQ(s.fontsize, 12);
    EXPECT_EQ(s.FONTNAME, "Liberation Serif");
}

class CultureDialog : public ResultsTest {
protected:
    // Builds a culture dialog with the given number of antibiotics, each with the value S. The
    // records are shared with the dialog, so a test can read what OK stored through the same
    // pointers. The dialog is not shown yet, which leaves a test free to change the records first.
    std::unique_ptr<results::frmCulturetest> open(int antibiotics) {
        auto d = std::make_unique<results::frmCulturetest>();
        d->cultureResult = std::make_shared<results::CultClass>();
        d->cultmedcoll = std::make_shared<results::MedCollection>();
        for (int i = 1; i <= antibiotics; ++i)
            d->cultmedcoll->add({QStringLiteral("AB%1").arg(i), QStringLiteral("Drug %1").arg(i),
                                 QStringLiteral("S")});
        d->colSpec = {"Urine", "Pus"};
        return d;
    }
    // The rows are numbered from 1, as the antibiotics are; index 0 of the array is not counted.
    static int rowsShown(const results::frmCulturetest& d) {
        int n = 0;
        for (int i = 1; i <= results::frmCulturetest::kRows; ++i)
            n += d.Text1[size_t(i)]->isVisible();
        return n;
    }
    ScriptedPrompter prompts;
};

// The counts sit at the edges: 15 fills the first column, 16 starts the second and 60 fills all
// four. The 61st gets a message and no box.
TEST_P(CultureDialog, AntibioticsFillFourColumnsOfFifteenAndNoMoreThanSixty) {
    for (int count : {15, 16, 60}) {
        auto d = open(count);
        showActive(d.get());
        EXPECT_EQ(rowsShown(*d), count);
        // Row 16 opens the second column, beside row 1.
        if (count >= 16) {
            EXPECT_GT(d->Text1[16]->x(), d->Text1[15]->x());
            EXPECT_EQ(d->Text1[16]->y(), d->Text1[1]->y());
        }
    }
    auto d = open(61);
    d->cultmedcoll->item(61).tval = "kept";
    prompts.expectMessage("Number of medicines cannot be more than 60");
    showActive(d.get());
    EXPECT_EQ(rowsShown(*d), 60);
    d->Text1[60]->setText("R");
    QTest::mouseClick(d->cmdok, Qt::LeftButton);
    EXPECT_EQ(d->cultmedcoll->item(60).tval, "R");
    // An antibiotic without a box keeps its stored value when OK is pressed; it is not blanked.
    EXPECT_EQ(d->cultmedcoll->item(61).tval, "kept");
}

// Only the first character that is not a blank counts, in either case: " H" and "r+" pass, while
// "?S" fails although an S follows. An empty value passes too, since a medicine need not have a
// result.
TEST_P(CultureDialog, SensitivitiesStartWithTheirClassLetterBlanksAside) {
    for (const char* ok : {"h", "S", "r+", "-", "", " H", "+"})
        EXPECT_TRUE(results::frmCulturetest::SensitivityAccepted(ok)) << ok;
    for (const char* bad : {"X", "1", "?S"})
        EXPECT_FALSE(results::frmCulturetest::SensitivityAccepted(bad)) << bad;

    auto d = open(2);
    showActive(d.get());
    prompts.expectMessage("Value for Medicines can start with H or M or S or R or + or - ");
    typeAndTab(d->Text1[1], "X");
    // The check made on leaving a box has to be finished before the focus is read. Only then is it
    // back in the box that was refused.
    ui::FieldValidator::settleAll();
    EXPECT_EQ(QApplication::focusWidget(), d->Text1[1]);
}

// OK writes the boxes into the record and adds a new organism to the list kept in the database.
// Cancel does neither.
TEST_P(CultureDialog, OkStoresTheBoxesAndNewNamesWhileCancelKeepsTheRecord) {
    insert("OrgIso", {{"name", "Klebsiella"}});
    auto d = open(1);
    d->cultureResult->RDate = "06/Mar/2024 09:15";
    d->cultureResult->SDate = "";
    d->cultureResult->sterile = "{\\rtf1 before}";
    showActive(d.get());
    EXPECT_EQ(d->cboOI->count(), 1);
    EXPECT_EQ(d->SDate->value().datePart(), base::DateTime::today());  // never the zero date
    // The editor's answer must be ready before the click on Command1 that opens it.
    testsupport::typeOverInTurn({QString()}, nullptr);  // nothing visible: stored as no text
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    d->cboOI->setEditText("E. coli");
    d->txtCC->setEditText("");
    d->cboSpec->setEditText("Pus");
    QTest::mouseClick(d->cmdok, Qt::LeftButton);
    EXPECT_TRUE(d->boolOk);
    const results::CultClass& c = *d->cultureResult;
    EXPECT_EQ(c.oiso, "E. coli");
    EXPECT_EQ(c.spec, "Pus");
    EXPECT_EQ(c.sterile, "");
    EXPECT_EQ(c.RDate, "06/Mar/2024 09:15");  // the report date keeps its time
    EXPECT_EQ(lab.number("select count(*) from OrgIso where name = 'E. coli'"), 1);
    EXPECT_EQ(lab.rows("Colonyct"), 0);  // no empty name

    auto again = open(1);
    again->cultureResult->oiso = "as stored";
    showActive(again.get());
    // The second dialog fills its list from the database again: Klebsiella from the start and E.
    // coli from the first OK make two.
    EXPECT_EQ(again->cboOI->count(), 2);  // the new organism is offered
    again->cboOI->setEditText("changed");
    QTest::mouseClick(again->cmdcancel, Qt::LeftButton);
    EXPECT_FALSE(again->boolOk);
    EXPECT_EQ(again->cultureResult->oiso, "as stored");
}

class AdditionalInformation : public ResultsTest {
protected:
    ScriptedPrompter prompts;
};

// Three dialogs in turn: one for another lab number, one with a time of its own, and one with no
// sample time at all.
TEST_P(AdditionalInformation, ShowsTheLabNumbersOwnSampleTimeAndRefusesAnImpossibleOne) {
    insert("LAB_Sample_type", {{"code", "S1"}, {"name", "Serum"}});
    {
        // Another lab number's time typed the last time is not shown.
        results::frmaddinfoperf other;
        other.sampledate = "01/Jan/2024 23:45";
        showActive(&other);
        QTest::mouseClick(other.cmdok, Qt::LeftButton);
    }
    results::frmaddinfoperf d;
    d.sampledate = "05/Mar/2019 10:30";
    d.sampletype = "S1";
    d.Remarks = "given";
    showActive(&d);
    EXPECT_TRUE(d.Check1->isChecked());
    EXPECT_EQ(d.zvDate1->value(), base::DateTime::fromParts(2019, 3, 5));
    EXPECT_EQ(d.thr->text() + ":" + d.tmin->text(), "10:30");
    // The box shows the name of the type in capitals, while the record goes on holding its code,
    // S1.
    EXPECT_EQ(d.cmbsample->currentText(), "SERUM");
    // Both parts are just out of range. The refusal returns false and leaves the dialog open, so
    // the time can be corrected and OK pressed again.
    d.thr->setText("24");
    d.tmin->setText("61");
    prompts.expectMessage(
        "Put the sample time in 24-hour format: hours from 00 to 23 and minutes from 00 to 59.");
    EXPECT_FALSE(d.cmdok_Click());
    d.thr->setText("9");
    d.tmin->setText("5");
    EXPECT_TRUE(d.cmdok_Click());
    // Hours and minutes are filled up to two digits, so 9 and 5 are stored as 09:05.
    EXPECT_EQ(d.sampledate, "05/Mar/2019 09:05");
    EXPECT_EQ(d.sampletype, "S1");

    results::frmaddinfoperf blank;
    blank.Remarks = "given";
    blank.labno = "L7";
    showActive(&blank);
    // Without a sample time the box is not ticked and the date cannot be changed, so no date is
    // made up for the lab number.
    EXPECT_FALSE(blank.Check1->isChecked());
    EXPECT_FALSE(blank.zvDate1->isEnabled());
    QStringList editorTitles;
    testsupport::typeOverInTurn({"edited"}, &editorTitles);
    QTest::mouseClick(blank.Command1, Qt::LeftButton);
    EXPECT_EQ(editorTitles, (QStringList{"Remarks For The Lab No. L7"}));
    QTest::keyClick(&blank, Qt::Key_Escape);  // Esc drops every change, the remarks too
    EXPECT_EQ(blank.Remarks, "given");
    EXPECT_EQ(blank.sampledate, "");
}

// Both keys close the dialog, but only F2 copies the typed text into strRemarks.
TEST_P(AdditionalInformation, TheRemarksDialogHandsBackTheTextOnlyOnF2) {
    for (const auto& [key, expected] :
         {std::pair{Qt::Key_F2, "first line\nsecond"}, std::pair{Qt::Key_Escape, "given"}}) {
        results::frmGetTextRemarks d;
        d.strRemarks = "given";
        d.strHeaderCaption = "Remarks of the sample";
        showActive(&d);
        EXPECT_EQ(d.lblcap->text(), "Remarks of the sample");
        d.txtMultiline->setFocus();
        // Selecting everything makes the typing replace "given" instead of adding to it.
        d.txtMultiline->selectAll();
        QTest::keyClicks(d.txtMultiline, "first line");
        QTest::keyClick(d.txtMultiline, Qt::Key_Return);  // a new line, not the next field
        QTest::keyClicks(d.txtMultiline, "second");
        QTest::keyClick(d.txtMultiline, key);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.strRemarks, expected);
    }
}

// The table and additional information dialogs run on the local file alone. The culture dialog,
// which also adds to its lists of names, runs on both databases.
INSTANTIATE_TEST_SUITE_P(Local, TableDialog, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, CultureDialog, bothDatabases(), testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Local, AdditionalInformation, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);
