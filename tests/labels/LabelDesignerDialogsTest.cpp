// The designer's dialogs on a working copy: the sheet parameters, the text and
// barcode item, the field item and the data source.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "SampleDeskFixture.h"
#include "app/core/SqlDialect.h"
#include "app/labels/LabelWorkingCopy.h"
#include "app/labels/newadd.h"
#include "app/labels/newdata.h"
#include "app/labels/newfield.h"
#include "app/labels/newmini.h"
#include "zvTextBox.h"

using labeltest::SampleDeskTest;
using testsupport::LabBackend;

namespace {
// The two position columns as a select names them; other columns plainly.
inline QString PositionColumnOr(const char* column) {
    // top and left are also SQL keywords, so a bare name in a select could be parsed as a function
    // or clause. Both go through core::SqlColumnName, while a name such as scaption is returned
    // unchanged.
    const QString c = QLatin1String(column);
    return c == "top" || c == "left" ? core::SqlColumnName(c) : c;
}
}  // namespace

// Every test gets its own pair of working tables, sheetTable and itemTable, created before it and
// dropped after it. The item helpers agree on one fixed key, code I1 in label L1: itemRow writes
// it, prepare hands it to the dialog and item reads it back. Change the key in all three together.
class LabelDesignerDialogs : public SampleDeskTest {
protected:
    void SetUp() override {
        SampleDeskTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here before tables are created.
        if (IsSkipped() || HasFatalFailure()) return;
        copy.create();
    }
    void TearDown() override {
        // GoogleTest runs TearDown for a skipped test too, and in that case no tables were
        // created. The drop comes before the base teardown, while the fixture it builds on is
        // still up.
        if (!IsSkipped()) copy.drop();
        SampleDeskTest::TearDown();
    }
    QString one(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = lab.conn->query(sql, params);
        return rs.eof() ? QStringLiteral("<none>") : core::ToStr(rs.value(0));
    }
    // A missing row gives -1, which none of the expected values here equals, so it cannot pass for
    // a stored 0.
    double number(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = lab.conn->query(sql, params);
        return rs.eof() ? -1 : core::ToDbl(rs.value(0));
    }
    int rows(const QString& table) { return int(number("select count(*) from " + table)); }
    QString item(const char* column) {
        return one(QStringLiteral("select ") + PositionColumnOr(column) + " from " +
                   copy.itemTable + " where code = 'I1' and mcode = 'L1'");
    }
    // An item row as the designer leaves it.
    void itemRow(const QString& extraColumns, const QString& extraValues) {
        // Both extra arguments begin with a comma and must list columns and values in the same
        // order. The sizes have four decimals on purpose: 0.1354 shows as .13 when cut, where
        // rounding would give .14.
        exec("insert into " + copy.itemTable + " (code, mcode, type, " +
             core::SqlColumnName("top") + ", " + core::SqlColumnName("left") + ", width, height" +
             extraColumns + ") values ('I1', 'L1', 'L', 0.1, 0.5416, 0.9, " + "0.1354" +
             extraValues + ")");
    }
    template <class Dialog>
    void prepare(Dialog& d) {
        d.code = "I1";
        d.mcode = "L1";
        d.ttable = copy.itemTable;
        // The sizes are in finer units than the typed positions. The tests below find the left
        // limit between 1.96 and 1.97 and the top limit between 0.96 and 0.97, so 1440 units here
        // match 1 in a box.
        d.MAINLABWID = 2880;
        d.MAINLABHT = 1440;
    }
    // Shows the dialog, lets the action work on it, and tells how it closed.
    template <class Dialog>
    int run(Dialog& d, std::function<void()> action) {
        // The action is registered before exec, because exec blocks until the dialog closes. It is
        // looked up by object name, and each action has to end by closing the dialog or the test
        // would hang.
        testsupport::whenShown(d.objectName(), [action](QWidget*) { action(); });
        return d.exec();
    }

    labels::LabelWorkingCopy copy;
};

TEST_P(LabelDesignerDialogs, SheetParametersCutToTwoDecimalsTrimTheCodeAndExitWritesNothing) {
    // The apostrophe in the code checks that reading and saving cope with a quote in the key.
    // 0.125 has one decimal too many and is expected as 0.12.
    exec("insert into " + copy.sheetTable +
         " (code, name, topmargin, width, height, horzlnum, vertlnum) values ('L''1', 'Old', "
         "0.125, 2, 1, 3, 4)");
    {
        labels::newadd d;
        d.ttable = copy.sheetTable;
        d.lcode = "L'1";
        EXPECT_EQ(run(d,
                      [&] {
                          EXPECT_EQ(d.ltopmargin->text(), "0.12");
                          EXPECT_EQ(d.lwidth->text(), "2");
                          EXPECT_EQ(d.lnbacross->text(), "3");
                          EXPECT_EQ(d.lmname->text(), "Old");
                          // For an existing sheet the code box stays empty and the key remains in
                          // lcode. Saving with the box empty must therefore keep L'1.
                          EXPECT_EQ(d.lmcode->text(), "");
                          d.savecomm->click();
                      }),
                  QDialog::Accepted);
        EXPECT_EQ(d.lcode, "L'1");
    }
    // Still one row, so saving replaced the sheet. The margin was never touched, yet the cut 0.12
    // shown in the box is what gets stored.
    EXPECT_EQ(rows(copy.sheetTable), 1);
    EXPECT_DOUBLE_EQ(
        number("select topmargin from " + copy.sheetTable + " where code = ?", {"L'1"}), 0.12);
    EXPECT_DOUBLE_EQ(number("select vertlnum from " + copy.sheetTable), 4);

    // A new sheet: the typed code is stored trimmed and handed back so.
    {
        // lcode is left unset here, which makes this a new sheet.
        labels::newadd d;
        d.ttable = copy.sheetTable;
        run(d, [&] {
            d.lmcode->setText("  L2  ");
            d.lmname->setText("Two");
            d.lwidth->setText("2.5");
            d.savecomm->click();
        });
        EXPECT_EQ(d.lcode, "L2");
    }
    EXPECT_DOUBLE_EQ(number("select width from " + copy.sheetTable + " where code = 'L2'"), 2.5);

    // Exit right after opening writes nothing and hands back no code.
    labels::newadd d;
    d.ttable = copy.sheetTable;
    EXPECT_EQ(run(d,
                  [&] {
                      // A code is typed first, so that the empty lcode afterwards shows the typed
                      // text was discarded.
                      d.lmcode->setText("L3");
                      d.exitcomm->click();
                  }),
              QDialog::Rejected);
    EXPECT_EQ(d.lcode, "");
    EXPECT_EQ(rows(copy.sheetTable), 2);
}

// A count no sheet can hold is refused where it is typed, the dialog left open on
// it and nothing written; the most a sheet holds is saved.
TEST_P(LabelDesignerDialogs, SheetCountsPastTheMostASheetHoldsAreRefused) {
    labels::newadd d;
    d.ttable = copy.sheetTable;
    // One message per save: the first click stops at Number Across although both counts are too
    // high, and Number Down is reported once Across is corrected.
    prompts.expectMessage("Number Across can be at most 100 labels.")
        .expectMessage("Number Down can be at most 100 labels.");
    EXPECT_EQ(run(d,
                  [&] {
                      d.lmcode->setText("BIG");
                      d.lnbacross->setText("20000");
                      d.lNbDown->setText("20000");
                      d.savecomm->click();
                      EXPECT_TRUE(d.isVisible());
                      // The focus may rest on a child widget inside the box, so ancestry is tested
                      // and not equality.
                      EXPECT_TRUE(d.lnbacross->isAncestorOf(QApplication::focusWidget()));
                      d.lnbacross->setText("100");
                      d.savecomm->click();
                      EXPECT_TRUE(d.isVisible());
                      EXPECT_EQ(rows(copy.sheetTable), 0);
                      // The limit itself passes, also when typed with decimals: 100 times 100
                      // gives the 10000 read below.
                      d.lNbDown->setText("100.00");
                      d.savecomm->click();
                  }),
              QDialog::Accepted);
    EXPECT_DOUBLE_EQ(number("select horzlnum * vertlnum from " + copy.sheetTable), 10000);
}

TEST_P(LabelDesignerDialogs, MiniEntryShowsTwoDecimalsChecksTheLabelAndKeepsTheFont) {
    itemRow(", tag, fontname, fontsize, nochar", ", 'labno', 'Courier', 12, 8");
    labels::newmini d;
    prepare(d);
    d.mtype = "L";
    run(d, [&] {
        EXPECT_EQ(d.windowTitle(), "Mini Entry");
        EXPECT_EQ(d.lcaption->text(), "labno");  // no scaption: the tag
        EXPECT_EQ(d.lleft->text(), ".54");
        EXPECT_EQ(d.lheight->text(), ".13");
        // The box joins font name and size with a backquote and two spaces, and saving splits them
        // again into fontname and fontsize.
        EXPECT_EQ(d.ftext->text(), "Courier`  12");
        EXPECT_FALSE(d.barcodeSection->isVisible());
        struct Case {
            zvTextBox* box;
            const char* value;
            const char* refusal;  // nullptr: accepted
        };
        // Each limit is bracketed by the last accepted and first refused value. The check concerns
        // the position alone: 1.5 passes with an item 0.9 wide. That row also puts the left box
        // back in range before the top is tried.
        const Case cases[] = {
            {d.lleft, "1.96", nullptr},
            {d.lleft, "1.97", "WIDTH CANNOT BE GREATER THAN MAIN LABEL WIDTH"},
            {d.lleft, "1.5", nullptr},
            {d.ltop, "0.96", nullptr},
            {d.ltop, "0.97", "TOP CANNOT BE GREATER THAN MAIN LABEL HEIGHT"},
        };
        for (const Case& c : cases) {
            c.box->setText(c.value);
            if (c.refusal) prompts.expectMessage(c.refusal);
            EXPECT_EQ(d.checkBox(c.box), c.refusal == nullptr) << c.value;
        }
        d.lleft->setText(".5416");
        d.ltop->setText("0.1");
        // A lone blank counts as empty. exitcomm_Click then returns false and the dialog stays
        // open for the next attempt.
        d.lcaption->setText(" ");
        prompts.expectMessage("Caption cannot be empty");
        EXPECT_FALSE(d.exitcomm_Click());
        d.lcaption->setText("Lab No");
        // Here Exit saves, unlike in the sheet dialog, where it discards.
        EXPECT_TRUE(d.exitcomm_Click());
    });
    EXPECT_EQ(d.mcap, "Lab No");
    EXPECT_DOUBLE_EQ(d.mleft, 0.54);
    EXPECT_EQ(rows(copy.itemTable), 1);
    EXPECT_DOUBLE_EQ(core::ToDbl(base::Value(item("left"))), 0.54);
    EXPECT_EQ(item("scaption"), "Lab No");
    // The font the user left alone stays the item's.
    EXPECT_EQ(item("fontname").trimmed(), "Courier");
    EXPECT_EQ(item("fontsize"), "12");
    EXPECT_EQ(item("nochar"), "8");
    // The replaced row is no longer selected.
    EXPECT_EQ(item("sel"), "");
}

TEST_P(LabelDesignerDialogs, MiniEntryBarcodeSectionChoosesTheSymbologyAndSkipsABlankWidth) {
    struct Case {
        const char* symb;
        const char* chosen;
    };
    // Stored value, then the entry it selects. The stored number is not always the one in the
    // entry's label: 7 selects 18-bcMaxicode. A null falls back to the first case, 0-bcCode39.
    const Case cases[] = {{"5", "5-bcCode128"}, {"7", "18-bcMaxicode"}, {"null", "0-bcCode39"}};
    for (const Case& c : cases) {
        // Each pass reuses the key I1 in L1, so the previous row has to go first.
        exec("delete from " + copy.itemTable);
        itemRow(", scaption, symb", QStringLiteral(", 'X', ") + c.symb);
        labels::newmini d;
        prepare(d);
        d.mtype = "I";
        d.sf3 = true;
        run(d, [&] {
            EXPECT_EQ(d.Combo1->currentText(), c.chosen) << c.symb;
            d.nbarwidth->setText("");
            d.exitcomm_Click();
        });
        // A blank width must stay null or empty, not turn into 0.
        EXPECT_TRUE(
            lab.conn->query("select nbarwidth from " + copy.itemTable).value(0).isNullOrEmpty());
        EXPECT_EQ(item("tag").trimmed(), "X");  // a barcode keeps its field in the tag
    }
}

TEST_P(LabelDesignerDialogs, TheFontBoxOpensTheFontDialogOncePerEntry) {
    itemRow(", scaption", ", 'Name'");
    labels::newmini d;
    prepare(d);
    d.mtype = "L";
    run(d, [&] {
        EXPECT_EQ(d.ftext->text(), "");
        EXPECT_EQ(d.tnochar->text(), "30");  // none stored yet
        prompts.expectFont(QFont("Liberation Serif", 14));
        d.ftext->setFocus(Qt::TabFocusReason);
        // Lets events posted by the focus change run before the text is checked.
        QApplication::processEvents();
        EXPECT_EQ(d.ftext->text(), "Liberation Serif`  14");
        // The focus coming back from the dialog opens nothing.
        d.lcaption->setFocus(Qt::ActiveWindowFocusReason);
        // ActiveWindowFocusReason is what Qt reports when a window regains activation, as after a
        // closed dialog, whereas the Tab reason above stands for the user entering the box.
        d.ftext->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        d.exitcomm_Click();
    });
    EXPECT_EQ(item("fontname").trimmed(), "Liberation Serif");
    EXPECT_EQ(item("fontsize"), "14");
}

TEST_P(LabelDesignerDialogs, MiniEntryWithoutATableReadsAndWritesNothing) {
    labels::newmini d;
    // ttable stays empty. The caption still reaches the caller through mcap, but no row is
    // written.
    d.code = "7";
    run(d, [&] {
        d.lcaption->setText("Amount");
        EXPECT_TRUE(d.exitcomm_Click());
    });
    EXPECT_EQ(d.mcap, "Amount");
    EXPECT_EQ(rows(copy.itemTable), 0);
}

TEST_P(LabelDesignerDialogs, FieldDetailsOpensWithThirtyCharactersAndStoresTheFieldName) {
    itemRow("", "");  // as "Field" makes it: no tag, no characters
    labels::newfield d;
    prepare(d);
    run(d, [&] {
        EXPECT_EQ(d.windowTitle(), "Field Details");
        EXPECT_EQ(d.exitcomm->text(), "E&xit");
        EXPECT_EQ(d.lcaption->text(), "");
        EXPECT_EQ(d.tnochar->text(), "30");
        EXPECT_EQ(d.lheight->text(), ".13");
        // An item without a font shows this default, where the mini entry leaves its font box
        // empty.
        EXPECT_EQ(d.ftext->text(), "ARial`  10");
        prompts.expectMessage("Field name cannot be empty");
        EXPECT_FALSE(d.exitcomm_Click());
        d.lcaption->setText(" labno ");
        EXPECT_TRUE(d.exitcomm_Click());
    });
    // The caller gets the trimmed name with a leading ampersand, while the tag column holds it
    // without one.
    EXPECT_EQ(d.fcap, "&labno");
    EXPECT_DOUBLE_EQ(d.fheight, 0.13);
    EXPECT_EQ(item("tag").trimmed(), "labno");
    EXPECT_EQ(item("type").trimmed(), "L");
    EXPECT_TRUE(lab.conn->query("select scaption from " + copy.itemTable).value(0).isNullOrEmpty());
    EXPECT_EQ(item("nochar"), "30");
    EXPECT_EQ(item("fontname").trimmed(), "ARial");
}

TEST_P(LabelDesignerDialogs, TheDataSourceStoresATypedQueryAsTypedOrTheChosenTable) {
    exec("insert into " + copy.sheetTable + " (code) values ('L1')");
    const QString lquery = "select lquery from " + copy.sheetTable + " where code = 'L1'";
    {
        labels::newdata d;
        d.ttable = copy.sheetTable;
        d.mcode = "L1";
        // This dialog is never shown, so isVisible would be false for every child. isVisibleTo
        // tells whether the box would appear along with its dialog.
        EXPECT_FALSE(d.lquery->isVisibleTo(&d));
        // MatchFixedString ignores case, so the table is found however the database spells its
        // name.
        EXPECT_GE(d.Combo1->findText("labelmast", Qt::MatchFixedString), 0);
        // Neither a table nor a query: the label keeps its source.
        d.Command2_Click();
        EXPECT_EQ(one(lquery), "");
    }
    {
        labels::newdata d;
        d.ttable = copy.sheetTable;
        d.mcode = "L1";
        d.Combo1->setCurrentIndex(d.Combo1->findText("labelmast", Qt::MatchFixedString));
        d.Command2_Click();
        // The query is built with two blanks before the table name. Lowering the case again allows
        // for the database's spelling.
        EXPECT_EQ(one(lquery).toLower(), "select * from  labelmast");
    }
    {
        // No working row of that code: nothing changes.
        labels::newdata d;
        d.ttable = copy.sheetTable;
        d.mcode = "NONE";
        d.Command1->click();
        d.lquery->setText("select * from labm");
        d.Command2_Click();
        EXPECT_EQ(one(lquery).toLower(), "select * from  labelmast");
        EXPECT_EQ(rows(copy.sheetTable), 1);
    }
    labels::newdata d;
    d.ttable = copy.sheetTable;
    d.mcode = "L1";
    d.Command1->click();
    EXPECT_TRUE(d.lquery->isVisibleTo(&d));
    // The doubled quote belongs to the typed text and must be stored as two characters. Saving
    // adds one trailing blank.
    d.lquery->setText("select * from labm where patname = 'O''Neil'");
    d.Command2_Click();
    EXPECT_EQ(one(lquery), "select * from labm where patname = 'O''Neil' ");
}

INSTANTIATE_TEST_SUITE_P(Backends, LabelDesignerDialogs,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
