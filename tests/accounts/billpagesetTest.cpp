// The bill page set-up as its opener uses it: a format code set, the screen shown,
// its settings and columns loaded from pageset and billpos, edited with keys and
// clicks, and saved together.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "AccountingTables.h"
#include "app/accounts/PageSetColumns.h"
#include "app/accounts/billpageset.h"
#include "app/core/DebugTrace.h"
#include "app/core/VbColour.h"
#include "app/masters/MasterServices.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Grid.h"
#include "support/Unrtf.h"

using accounts::billpageset;
using accounts::FlagBox;
using testsupport::LabBackend;

namespace {

// Drives the billpageset screen with clicks and keys and checks its widgets as well as the pageset
// and billpos rows. Rows meant to be loaded go into the tables before open() shows the screen for
// a format code. Command1 sets defaults, Command7 rebuilds the fg1 grid from the boxes, Command2
// saves and Command3 closes. Grid row 0 holds headings, row 1 the marker of a chosen column and
// row 2 the lengths. A message is announced to prompts before the click that raises it.
const QString kRtf = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Blood Bank "
    "Invoice\\par}");

class billpagesetTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // Without a connection there is nothing to create the tables in.
        if (!lab.conn) return;
        testsupport::CreateDeclaredTables({"pageset", "billpos"});
    }
    std::unique_ptr<billpageset> open(const QString& code) {
        auto f = std::make_unique<billpageset>();
        // The code is set before show(), because what the screen loads and which controls it shows
        // depend on it.
        f->FormatCode = code;
        f->show();
        f->activateWindow();
        // Focus and key events need an active window. EXPECT is used because ASSERT returns
        // without a value, which a function returning a pointer cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Joins the cells with bars, so empty cells remain countable: four empty columns read "|||".
    static QString gridRow(billpageset& f, int row) {
        QStringList cells;
        for (int c = 0; c < f.fg1->cols(); ++c) cells << f.fg1->textMatrix(row, c);
        return cells.join('|');
    }
    static QString widths(billpageset& f) {
        QStringList cells;
        for (int c = 0; c < f.fg1->cols(); ++c) cells << QString::number(f.fg1->colWidth(c));
        return cells.join('|');
    }
    // A click where the user sees the control: its tab scrolled to it.
    static void clickOn(QWidget* w) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                // A QTabWidget keeps its pages in an inner stacked widget. The scroll area's
                // parent is that stack, and the stack's parent is the tab widget.
                auto* tabs = qobject_cast<QTabWidget*>(scroll->parentWidget()->parentWidget());
                if (tabs) tabs->setCurrentWidget(scroll);
                // The newly shown page has to be laid out first, or the scrolling would work from
                // old positions.
                QCoreApplication::processEvents();
                scroll->ensureWidgetVisible(w);
                break;
            }
        // Lets the scrolling take effect before the click, and serves controls that lie outside a
        // scroll area too.
        QCoreApplication::processEvents();
        // On the box itself: a check box takes clicks on its box and caption only.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    static void dblClick(billpageset& f, int row, int col) {
        // The grid is on tab 4. Its page must be in front and laid out before visualRect gives a
        // usable cell position.
        f.SSTab1->setCurrentIndex(4);
        QCoreApplication::processEvents();
        const QRect cell = f.fg1->visualRect(f.fg1->model()->index(row, col));
        QTest::mouseMove(f.fg1->viewport(), cell.center());
        QTest::mouseClick(f.fg1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(f.fg1->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Gives one text per column in the order of pos, for example "ICODE|1|800|1.5" for code,
    // position, width and length.
    QStringList stored(const char* code) {
        return lab.rowsOf("select code, pos, cwidth, ln from billpos where tc = ? order by pos",
                          {QString(code)});
    }
};

}  // namespace

// Each kind of setting as the load shows it and the save stores it.
TEST_P(billpagesetTest, LoadsAndSavesEachKindOfSetting) {
    // The row mixes ordinary values with nulls, a fraction and out-of-list choices, so that one
    // load shows how each is treated.
    lab.conn->execute(
        "insert into pageset (code, picode, pgroup, psno, pdis, punit, roadpas, note1, lmargin, "
        "bottommargin, logoleft, items, CRYHEAD, reptype, transtp, showgroupfmt, printstyle) "
        "values ('X1', 0, 1, 2, 1.5, null, null, 'Duplicate', 0.5, null, 35, 35, ?, 's', 0, 2, 7)",
        {kRtf});
    auto f = open("X1");
    struct Flag {
        const char* box;
        int state;
    };
    // A flag has three states: 0 clear, 1 ticked and 2 greyed. The stored 1.5 loads as 2, and the
    // null punit loads as 0.
    for (const Flag& c : {Flag{"Chkicode", 0}, Flag{"Chkgroup", 1}, Flag{"Chksno", 2},
                          Flag{"Chkdis", 2}, Flag{"Chkunit", 0}})
        EXPECT_EQ(f->control<FlagBox>(c.box)->value(), c.state) << c.box;
    // A null text column loads as empty text, while a null number loads as 0, as zvbottom shows
    // below.
    EXPECT_EQ(f->control<QLineEdit>("txtpermit")->text(), "");
    EXPECT_EQ(f->control<QLineEdit>("txtn1")->text(), "Duplicate");
    EXPECT_EQ(f->control<zvTextBox>("zvTxtlmargin")->text(), "0.5");
    EXPECT_EQ(f->control<zvTextBox>("zvbottom")->text(), "0");
    EXPECT_EQ(f->control<zvTextBox>("zvlogoleft")->text(), "35");
    EXPECT_TRUE(f->control<QRadioButton>("Option2")->isChecked()) << "only \"S\" is Sno-wise";
    EXPECT_FALSE(f->control<QRadioButton>("opttop")->isChecked());
    EXPECT_FALSE(f->control<QRadioButton>("optbot")->isChecked());
    EXPECT_TRUE(f->control<QRadioButton>("optshowgrpname")->isChecked());
    EXPECT_EQ(f->Combo1->currentText(), "") << "a print style outside the list changes nothing";

    // A click only ticks or unticks a greyed box.
    f->SSTab1->setCurrentIndex(2);
    clickOn(f->control<FlagBox>("Chksno"));
    // The greyed 2 goes to 1 and then to 0. Clicking does not bring the greyed state back.
    EXPECT_EQ(f->control<FlagBox>("Chksno")->value(), 1);
    clickOn(f->control<FlagBox>("Chksno"));
    EXPECT_EQ(f->control<FlagBox>("Chksno")->value(), 0);

    // The emptied number box is stored as 0. "Fancy" is not in the list and no save has worked out
    // a style yet, so the stored 7 becomes 0 as well.
    f->control<zvTextBox>("zvTxtitems")->setText("");
    f->Combo1->setEditText("Fancy");
    prompts.expectMessage("Data saved!");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // Shows what one save normalises: pdis 1.5 is now 2, the null punit is 0, reptype 's' is "G"
    // and showgroupfmt 2 is 1. The untouched margin stays 0.5.
    EXPECT_EQ(lab.rowsOf("select psno, pdis, punit, items, reptype, transtp, showgroupfmt, "
                         "printstyle, lmargin from pageset where code = 'X1'"),
              QStringList{"0|2|0|0|G|0|1|0|0.5"});
    // The stored RTF need not equal the inserted source, so only the words read out of it are
    // compared.
    EXPECT_EQ(testsupport::UnrtfText(lab.text("select CRYHEAD from pageset")),
              "Blood Bank Invoice");

    // The print style the last save worked out is kept for a text outside the list.
    f->Combo1->setCurrentIndex(3);
    prompts.expectMessage("Data saved!");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    f->Combo1->setEditText("Fancy");
    prompts.expectMessage("Data saved!");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // Index 3 was stored by the second save, and the third save, with "Fancy" in the box, repeats
    // it.
    EXPECT_EQ(lab.number("select printstyle from pageset"), 3);
    EXPECT_EQ(lab.rows("pageset"), 1);
}

// A new format: the catalogue grid, the row made, and everything read back.
TEST_P(billpagesetTest, ANewFormatIsSavedAndReadBackWhole) {
    // The trace switch belongs to the whole application, so the end of this test turns it off
    // again.
    core::app().debugTraceOn = true;
    core::ResetDebugTrace();
    auto f = open("01");
    EXPECT_EQ(gridRow(*f, 0), "Rate|Qty|Amount") << "only the Hide boxes ask when none is ticked";
    EXPECT_EQ(widths(*f), "600|600|900");
    // Opening an unknown format code only shows defaults; the row is made by the first save.
    EXPECT_EQ(lab.rows("pageset"), 0);

    f->control<FlagBox>("Chksno")->setValue(1);
    f->control<FlagBox>("Chkicode")->setValue(1);
    f->control<FlagBox>("Chkpdesc")->setValue(1);
    f->control<FlagBox>("chkoutstanding")->setValue(1);
    f->control<FlagBox>("chkreqmake")->setValue(2);
    f->control<QLineEdit>("txtcode")->setText("Code");
    f->control<QLineEdit>("txtqty")->setText("Pcs");
    f->control<QLineEdit>("Txthead1")->setText("CITY LABS");
    f->control<zvTextBox>("zvTxtlen")->setText("66");
    f->control<rtf::RichTextBox>("RTBRepfoot")->setTextRTF(kRtf);
    f->control<QRadioButton>("Option1")->setChecked(true);
    f->control<QRadioButton>("optbot")->setChecked(true);
    f->control<QRadioButton>("optshowdiscrate")->setChecked(true);
    f->Combo1->setCurrentIndex(2);
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    // The quantity column takes its heading from txtqty, "Pcs". The "Code" typed into txtcode does
    // not become a heading: that column reads ICODE.
    EXPECT_EQ(gridRow(*f, 0), "SNO|ICODE|Description|Rate|Pcs|Amount");
    // Row 2 of column 1 is the length of ICODE, which comes back as the last part of its stored
    // row, 1.5.
    f->fg1->setTextMatrix(2, 1, "1.5");
    prompts.expectMessage("Data saved!");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // The stored code is the fixed upper-case name, so the column headed "Pcs" is saved as QTY.
    // Positions follow the grid from 0, and an empty length is stored as 0.
    EXPECT_EQ(stored("01"), QStringList({"SNO|0|600|0", "ICODE|1|800|1.5", "DESCRIPTION|2|600|0",
                                         "RATE|3|600|0", "QTY|4|600|0", "AMOUNT|5|900|0"}));

    // A second save updates the one row.
    f->control<QLineEdit>("txtn2")->setText("Office copy");
    prompts.expectMessage("Data saved!");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(lab.rows("pageset"), 1);
    // Still six and not twelve: saving again replaces the format's columns instead of adding to
    // them.
    EXPECT_EQ(lab.rows("billpos"), 6);

    // The first screen stays open, so each loaded control can be compared with the one that was
    // saved.
    auto again = open("01");
    // The loop runs over the screen's own table of settings, so a setting added there is compared
    // without a change here, unless its kind is Special.
    for (const accounts::PageSetColumn& c : accounts::PageSetColumns()) {
        const QString box = c.control;
        SCOPED_TRACE(box.toStdString());
        switch (c.kind) {
            case accounts::PageSetKind::Flag:
                EXPECT_EQ(again->control<FlagBox>(box)->value(), f->control<FlagBox>(box)->value());
                break;
            case accounts::PageSetKind::Text:
                EXPECT_EQ(again->control<QLineEdit>(box)->text(),
                          f->control<QLineEdit>(box)->text());
                break;
            case accounts::PageSetKind::Number:
            case accounts::PageSetKind::TypedNumber:
                // Compared as numbers, because an untouched box and a loaded one may write the
                // same value differently, such as empty text and 0.
                EXPECT_EQ(core::ToDbl(again->control<zvTextBox>(box)->text()),
                          core::ToDbl(f->control<zvTextBox>(box)->text()));
                break;
            case accounts::PageSetKind::Rich:
                EXPECT_EQ(again->control<rtf::RichTextBox>(box)->Text(),
                          f->control<rtf::RichTextBox>(box)->Text());
                break;
            // Nothing is compared for this kind in the loop. The option buttons and the print
            // style are checked one by one after it.
            case accounts::PageSetKind::Special:
                break;
        }
    }
    for (const char* o : {"Option1", "optbot", "optshowgrpcode", "optshowdiscrate"})
        EXPECT_EQ(again->control<QRadioButton>(o)->isChecked(),
                  f->control<QRadioButton>(o)->isChecked())
            << o;
    EXPECT_EQ(again->Combo1->currentText(), "Little Compressed");
    // The grid is now filled from billpos, so the headings are the stored codes: "Description"
    // returns in capitals and "Pcs" returns as QTY.
    EXPECT_EQ(gridRow(*again, 0), "SNO|ICODE|DESCRIPTION|RATE|QTY|AMOUNT");
    EXPECT_EQ(gridRow(*again, 2), "0|1.5|0|0|0|0");
    EXPECT_EQ(widths(*again), "600|800|600|600|600|900");

    // The trace must name the load, the grid, the save and the column save, each under the
    // screen's name.
    const QString trace = lab.folder.read(core::DebugTraceFile());
    for (const char* routine : {"PREVVALUES", "loadgrid", "savedata", "SAVEBILLPOS"})
        EXPECT_TRUE(trace.contains(QString("billpageset -- %1").arg(routine))) << routine;
    core::app().debugTraceOn = false;
    core::ResetDebugTrace();
}

TEST_P(billpagesetTest, ARefusedColumnLeavesTheStoredFormatAsItWas) {
    lab.conn->execute("insert into pageset (code, note1) values ('W2', 'Old')");
    lab.conn->execute(
        "insert into billpos (tc, code, pos, cwidth, ln) values ('W2', 'SNO', 0, "
        "600, 1)");
    // From here on an insert into billpos fails. Opening the screen still works, because it only
    // reads that table.
    lab.failOn("billpos", "insert");
    auto f = open("W2");
    f->control<QLineEdit>("txtn1")->setText("New");
    prompts.expectMessageContaining("The database did not take the change to ");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // Both tables are checked, since a save that kept one half would leave new settings beside old
    // columns, or no columns at all.
    EXPECT_EQ(lab.text("select note1 from pageset"), "Old");
    EXPECT_EQ(stored("W2"), QStringList{"SNO|0|600|1"});
    EXPECT_FALSE(prompts.messages().contains("Data saved!"));
    EXPECT_EQ(f->control<QLineEdit>("txtn1")->text(), "New") << "what was typed stays";
}

TEST_P(billpagesetTest, TheExpiryFlagIsKeptWhereTheExpirySettingIsOff) {
    lab.conn->execute("insert into pageset (code, expirydt) values ('01', 1)");
    // Only the capital "Y" turns the setting on. The "y" pass has to come first: it needs the
    // stored 1 and must leave it, while the "Y" pass stores 0.
    for (const char* setting : {"y", "Y"}) {
        lab.setSetting("syisexpdt", setting);
        auto f = open("01");
        const bool on = QString(setting) == "Y";
        EXPECT_EQ(!f->control<FlagBox>("ChkExpirydt")->isHidden(), on);
        // With the setting off, the hidden box shows 0 although 1 is stored. A save that simply
        // wrote the box would lose the flag.
        EXPECT_EQ(f->control<FlagBox>("ChkExpirydt")->value(), on ? 1 : 0);
        f->control<FlagBox>("ChkExpirydt")->setValue(0);
        prompts.expectMessage("Data saved!");
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        EXPECT_EQ(lab.number("select expirydt from pageset"), on ? 0 : 1) << setting;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, billpagesetTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

namespace {

// The screen's own behaviour, on the local file.
class billpagesetScreen : public billpagesetTest {};

}  // namespace

TEST_P(billpagesetScreen, ShowsWhatTheFormatCodeAsks) {
    lab.setSetting("syismfgdate", "Y");
    struct Case {
        const char* code;
        bool textLines, formatted, despatch, inches, outstanding;
    };
    // W5 and OR use the formatted blocks, X1 and 01 the plain text lines. Only OR shows Frame10,
    // only 01 shows chkoutstanding, and W5 alone goes without Label17 and Label18.
    for (const Case& c :
         {Case{"W5", false, true, false, false, false}, Case{"OR", false, true, true, true, false},
          Case{"X1", true, false, false, true, false},
          Case{"01", true, false, false, true, true}}) {
        SCOPED_TRACE(c.code);
        auto f = open(c.code);
        // isHidden() asks about the control itself. isVisible() would also be false for controls
        // on a tab that is not in front.
        auto shown = [&](const char* name) { return !f->control<QWidget>(name)->isHidden(); };
        EXPECT_EQ(shown("Txthead1"), c.textLines);
        EXPECT_EQ(shown("txtfoot12"), c.textLines);
        for (const char* n : {"RTBHeader", "RTBFooter", "CmdHead", "CmdFoot", "Label10", "Label11",
                              "zvTxtHeadheight", "zvTxtfootheight"})
            EXPECT_EQ(shown(n), c.formatted) << n;
        EXPECT_EQ(f->SSTab1->isTabVisible(3), c.formatted);
        EXPECT_EQ(f->SSTab1->tabText(3), "&Report Footer");
        EXPECT_EQ(shown("Frame10"), c.despatch);
        EXPECT_EQ(shown("Label17"), c.inches);
        EXPECT_EQ(shown("Label18"), c.inches);
        EXPECT_EQ(shown("chkoutstanding"), c.outstanding);
        // chkManDate shows because syismfgdate was set to "Y" above. ChkExpirydt depends on
        // syisexpdt, which this test leaves alone.
        EXPECT_TRUE(shown("chkManDate"));
        EXPECT_FALSE(shown("ChkExpirydt"));
        EXPECT_FALSE(shown("TD"));
        EXPECT_EQ(f->windowTitle(), "Form2");
        EXPECT_EQ(f->control<QWidget>("Txthead1")->font().family(), "Courier New");
    }
}

TEST_P(billpagesetScreen, TheNumberBoxesKeepTheirRangesWhenLeft) {
    auto f = open("W2");
    f->SSTab1->setCurrentIndex(2);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    struct Case {
        const char* box;
        const char* typed;
        const char* after;
    };
    // For zvTxtitems, 4 falls to 0 instead of rising to a minimum, 61 is cut to 60 and letters
    // give 0. The limit of 10 on zvTxtlmargin does not hold for zvTxttmargin, which keeps 12.
    for (const Case& c : {Case{"zvTxtitems", "4", "0"}, Case{"zvTxtitems", "61", "60"},
                          Case{"zvTxtitems", "35", "35"}, Case{"zvTxtitems", "abc", "0"},
                          Case{"zvTxtlmargin", "12", "10"}, Case{"zvTxttmargin", "12", "12"}}) {
        auto* box = f->control<zvTextBox>(c.box);
        // The inner text box takes the focus and the keys, while the outer control sets and gives
        // the text.
        box->textBox()->setFocus();
        box->setText(QString());
        QTest::keyClicks(box->textBox(), c.typed);
        // The range is applied when the box is left, so the result is read after Tab.
        QTest::keyClick(box->textBox(), Qt::Key_Tab);
        EXPECT_EQ(box->text(), c.after) << c.box << " " << c.typed;
    }
    f->SSTab1->setCurrentIndex(5);
    auto* width = f->control<zvTextBox>("maxpagewid");
    const QString question = "Are you sure you want to have length greater than 8' Paper length";
    // The value 130 raises the question. No brings it down to 128, and Yes keeps 130.
    for (auto [answer, after] : {std::pair{ui::No, "128"}, std::pair{ui::Yes, "130"}}) {
        width->textBox()->setFocus();
        width->setText("130");
        prompts.expectMessage(question, answer);
        QTest::keyClick(width->textBox(), Qt::Key_Tab);
        EXPECT_EQ(width->text(), after);
    }
}

TEST_P(billpagesetScreen, SetDefaultsThenRefreshGivesTheDefaultColumns) {
    auto f = open("W2");
    f->control<QLineEdit>("txtn3")->setText("Gone");
    f->control<QLineEdit>("txtpermit")->setText("Kept");
    f->control<FlagBox>("chkrate")->setValue(2);
    // Ticking chktransdetl shows TD. The defaults clear the tick, and TD has to disappear with it.
    f->control<FlagBox>("chktransdetl")->setValue(1);
    EXPECT_FALSE(f->control<QWidget>("TD")->isHidden());
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(f->Combo1->currentText(), "None");
    EXPECT_EQ(f->control<zvTextBox>("zvTxtitems")->text(), "35");
    EXPECT_EQ(f->control<zvTextBox>("zvTxtlen")->text(), "70");
    EXPECT_EQ(f->control<QLineEdit>("Txtinvoice")->text(), "Invoice No.");
    EXPECT_EQ(f->control<QLineEdit>("txtcode")->text(), "Item");
    EXPECT_EQ(f->control<QLineEdit>("txtexpiry")->text(), "Expiry");
    EXPECT_EQ(f->control<QLineEdit>("txtn3")->text(), "");
    // Set Defaults does not clear every text: txtn3 is emptied, while txtpermit keeps what was
    // typed.
    EXPECT_EQ(f->control<QLineEdit>("txtpermit")->text(), "Kept");
    EXPECT_TRUE(f->control<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(f->control<QWidget>("TD")->isHidden());
    EXPECT_EQ(gridRow(*f, 0), "Rate|Qty|Amount") << "Set Defaults leaves the grid";

    QTest::mouseClick(f->Command7, Qt::LeftButton);
    // Rate is back although chkrate was greyed earlier, because the defaults also reset the Hide
    // boxes. Serial number, description and the two discount columns come from boxes the defaults
    // tick.
    EXPECT_EQ(gridRow(*f, 0), "SNO|Description|Discount %|Discount Amt|Rate|Qty|Amount");
    EXPECT_EQ(widths(*f), "600|600|1000|1000|600|600|900");
    // A greyed Hide box counts as ticked.
    f->control<FlagBox>("chkamt")->setValue(2);
    f->control<QLineEdit>("txtqty")->setText("Nos");
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    // The last column is gone because of the greyed chkamt, and the quantity heading follows the
    // new text in txtqty.
    EXPECT_EQ(gridRow(*f, 0), "SNO|Description|Discount %|Discount Amt|Rate|Nos");
}

TEST_P(billpagesetScreen, ADoubleClickedPairOfColumnsChangesPlaces) {
    lab.conn->execute("insert into pageset (code, manlen) values ('W2', 1)");
    int pos = 0;
    // The four lengths all differ, so a length that stayed behind when its column moved would be
    // noticed.
    for (auto [code, width, ln] : {std::tuple{"SNO", 600, 0.5}, std::tuple{"ICODE", 800, 1.0},
                                   std::tuple{"RATE", 600, 0.75}, std::tuple{"AMOUNT", 900, 2.0}})
        lab.conn->execute(
            "insert into billpos (tc, code, pos, cwidth, ln) values ('W2', ?, ?, ?, ?)",
            {QString(code), pos++, width, ln});
    auto f = open("W2");
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(gridRow(*f, 2), "0.5|1|0.75|2");
    const QColor yellow = core::fromVbColour(65535);

    // The first double-click only marks the column: a yellow cell and "Selected" in row 1.
    dblClick(*f, 0, 1);
    EXPECT_EQ(f->fg1->cellBackColor(0, 1), yellow);
    EXPECT_EQ(gridRow(*f, 1), "|Selected||");
    dblClick(*f, 0, 1);
    EXPECT_EQ(gridRow(*f, 1), "|Selected||") << "the marked cell again changes nothing";
    // The second double-click may fall in any row of another column. Columns 1 and 3 change places
    // with heading, width and length: ICODE with 800 and 1, AMOUNT with 900 and 2.
    dblClick(*f, 2, 3);
    EXPECT_EQ(gridRow(*f, 0), "SNO|AMOUNT|RATE|ICODE");
    EXPECT_EQ(widths(*f), "600|900|600|800");
    EXPECT_EQ(gridRow(*f, 2), "0.5|2|0.75|1") << "each length goes with its column";
    EXPECT_EQ(gridRow(*f, 1), "|||");
    EXPECT_EQ(f->fg1->cellBackColor(0, 1), core::fromVbColour(16777215));

    // Another row of the marked column ends the choice.
    dblClick(*f, 0, 2);
    // The same cell again kept the mark earlier, but another cell of that column drops it, and
    // nothing is moved.
    dblClick(*f, 1, 2);
    EXPECT_EQ(gridRow(*f, 0), "SNO|AMOUNT|RATE|ICODE");
    EXPECT_EQ(gridRow(*f, 1), "|||");
    dblClick(*f, 0, 0);
    dblClick(*f, 0, 3);
    // Had the choice of column 2 still been pending, the click on column 0 would have swapped
    // those two instead of marking.
    EXPECT_EQ(gridRow(*f, 0), "ICODE|AMOUNT|RATE|SNO") << "a fresh choice after the ended one";

    // Refresh ends a pending choice and leaves no marker or length behind.
    dblClick(*f, 0, 1);
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    EXPECT_EQ(gridRow(*f, 0), "Rate|Qty|Amount");
    EXPECT_EQ(gridRow(*f, 1), "||");
    EXPECT_EQ(gridRow(*f, 2), "||");
    dblClick(*f, 0, 0);
    // A mark that survived the refresh would have turned this double-click into a swap, with row 1
    // left empty.
    EXPECT_EQ(gridRow(*f, 1), "Selected||") << "the next double-click marks anew";

    prompts.expectMessage("Data saved!");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // The save writes the grid as it stands after the refresh. The four loaded columns are gone
    // from the table, and neither the marker nor the old lengths are stored.
    EXPECT_EQ(stored("W2"), QStringList({"RATE|0|600|0", "QTY|1|600|0", "AMOUNT|2|900|0"}));
}

TEST_P(billpagesetScreen, LengthsAreTypedIntoTheThirdRow) {
    auto f = open("W2");
    f->control<FlagBox>("Chkpdesc")->setValue(1);
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    ASSERT_EQ(gridRow(*f, 0), "Description|Rate|Qty|Amount");
    f->SSTab1->setCurrentIndex(4);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // The first key goes to the grid, which opens zvTextBox1 over the cell with that key in it.
    // The remaining keys go to the box, and Return takes the value over. If the box does not open,
    // the rest is not sent, so a refused cell gets one key only.
    auto typeAt = [&](int row, int col, const char* keys) {
        f->fg1->setFocus();
        f->fg1->setCurrent(row, col);
        QTest::keyClick(f->fg1, keys[0]);
        if (f->zvTextBox1->isVisible()) {
            QTest::keyClicks(f->zvTextBox1->textBox(), keys + 1);
            QTest::keyClick(f->zvTextBox1->textBox(), Qt::Key_Return);
        }
    };
    typeAt(2, 1, "1.25");
    EXPECT_EQ(gridRow(*f, 2), "|||") << "chkman is not ticked";
    f->control<FlagBox>("chkman")->setValue(1);
    typeAt(2, 1, "1.25");
    EXPECT_EQ(gridRow(*f, 2), "|1.25||");
    // Return moves one column to the right, from 1 to 2. In the last column, 3, the cursor stays
    // where it is.
    EXPECT_EQ(f->fg1->col(), 2) << "on to the next column";
    typeAt(2, 3, "3");
    EXPECT_EQ(gridRow(*f, 2), "|1.25||3");
    EXPECT_EQ(f->fg1->col(), 3) << "not past the last";
    // Column 0 is the description here, so it takes no length; the next two calls try the heading
    // row and the marker row.
    typeAt(2, 0, "4");
    typeAt(0, 2, "5");
    typeAt(1, 2, "6");
    EXPECT_FALSE(f->zvTextBox1->isVisible());
    EXPECT_EQ(gridRow(*f, 2), "|1.25||3") << "not the description, nor rows 0 and 1";
    EXPECT_EQ(gridRow(*f, 0), "Description|Rate|Qty|Amount");

    // Esc leaves the length unchanged and the screen open; Exit closes it.
    f->fg1->setFocus();
    f->fg1->setCurrent(2, 2);
    QTest::keyClick(f->fg1, '9');
    ASSERT_TRUE(f->zvTextBox1->isVisible());
    QTest::keyClick(f->zvTextBox1->textBox(), Qt::Key_Escape);
    EXPECT_FALSE(f->zvTextBox1->isVisible());
    // The first Esc closed only the length box. This one reaches the grid itself and must not
    // close the screen.
    QTest::keyClick(f->fg1, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(gridRow(*f, 2), "|1.25||3");
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(lab.rows("billpos"), 0) << "Exit saves nothing";
}

TEST_P(billpagesetScreen, TheFormattedBlocksAreEditedInTheRichTextEditor) {
    QStringList captions;
    masters::masterServices().openRichTextEditor = [&](const QString& rtf, const QString& caption) {
        captions << caption;
        return rtf.contains("Blood") ? QStringLiteral("{\\rtf1\\ansi Changed\\par}") : kRtf;
    };
    auto f = open("W2");
    for (const char* b : {"CmdHead", "CmdFoot"})
        QTest::mouseClick(f->control<QPushButton>(b), Qt::LeftButton);
    f->control<rtf::RichTextBox>("RTBRepfoot")->setTextRTF(kRtf);
    QTest::mouseClick(f->control<QPushButton>("Command4"), Qt::LeftButton);
    // The service outlives this test, while the function refers to the local captions, so it has
    // to be removed before the test ends.
    masters::masterServices().openRichTextEditor = nullptr;
    EXPECT_EQ(captions, QStringList({"Rich Text Box", "Rich Text Box", "Rich Text Box"}));
    EXPECT_EQ(f->control<rtf::RichTextBox>("RTBHeader")->Text().trimmed(), "Blood Bank Invoice");
    EXPECT_EQ(f->control<rtf::RichTextBox>("RTBRepfoot")->Text().trimmed(), "Changed");

    // The two answers are used in this order: the first click gets a path, and the second gets the
    // empty name of a cancelled dialog.
    prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, "/srv/logo.bmp");
    prompts.expectFile(testsupport::ScriptedPrompter::Kind::OpenFile, "");
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(f->control<QPushButton>("cmdfile"), Qt::LeftButton);
    EXPECT_EQ(f->control<QLineEdit>("txtfile")->text(), "/srv/logo.bmp")
        << "a cancelled dialog keeps the picture";

    // Words typed into a block are stored as RTF that an outside reader reads back.
    auto* footer = f->control<rtf::RichTextBox>("RTBFooter");
    // The footer is on tab 1, which must be in front for the box to take the focus and the keys.
    f->SSTab1->setCurrentIndex(1);
    footer->setFocus();
    footer->selectAll();
    QTest::keyClicks(footer, "Thank you, visit again");
    prompts.expectMessage("Data saved!");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(testsupport::UnrtfText(lab.text("select CRYFOOT from pageset")),
              "Thank you, visit again");
    // The header was changed only through the editor service, and its new text has to reach the
    // table in the same save.
    EXPECT_EQ(testsupport::UnrtfText(lab.text("select CRYHEAD from pageset")),
              "Blood Bank Invoice");
    EXPECT_EQ(lab.text("select picfile from pageset"), "/srv/logo.bmp");
}

// These tests are mostly about the widgets, so they run once, on the local file, and not again on
// the server.
INSTANTIATE_TEST_SUITE_P(LocalFile, billpagesetScreen, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);
