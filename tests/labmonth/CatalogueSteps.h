#pragma once
// The manager's definitions of the month beyond the day's: label groups, the
// store's items, consultants and their cuts.
#include "LabMonth.h"

namespace labmonth {

class MonthCatalogue : public MonthFixture {
protected:
    // The blood tube of the haematology tests: one label for both.
    void defineLabelGroup() {
        auto* g = menu<labels::frmLabelGroups>("mnuSampleGrp");
        ASSERT_NE(g, nullptr);
        click(g, "CMDADD");
        type(g->txtname, "Blood Tube");
        typeInCell(g->fg1, 1, 0, "HB");
        typeInCell(g->fg1, 2, 0, "RBC");
        EXPECT_EQ(g->fg1->textMatrix(1, 1), "Haemoglobin");
        prompts.expectMessage(QStringLiteral("Data Save Successfully"));
        click(g, "cmdsave");
        closeScreens();
        EXPECT_EQ(rows("select t.tcode, g.Name from LabTestGroupTR t join LabTestGroups g on "
                       "g.Code = t.gcode order by t.tcode"),
                  (QStringList{"HB|Blood Tube", "RBC|Blood Tube"}));
    }

    // ---- the consultant ----

    // Dr Mehra, who refers patients, takes 10% of the haematology she refers.
    void defineConsultant() {
        addMasterRow("Mnuconsmast", {{"CODE", "DR1"}, {"NAME", "Dr Mehra"}});
        auto* s = menu<reports::frmconscut>("mnuconscut");
        ASSERT_NE(s, nullptr);
        type(s->tdept, "BIO");
        ui::Grid* g = s->fg1;
        const int row = rowOf(g, 0, QStringLiteral("DR1"));
        ASSERT_GT(row, 0);
        typeInCell(g, row, 2, "10");
        prompts.expectMessage(QStringLiteral("Are You Sure You Want To Save The Data "), ui::Yes);
        click(s, "SaveBtn");
        closeScreens();
        EXPECT_EQ(rows("select cons, dcode, cutp from conscut"), QStringList{"DR1|BIO|10"});
    }

    // The referred-by statement of the period for Dr Mehra, written as HTML.
    // ---- the store ----

    // Tubes bought before the month, 100 of them on a material bill from the
    // supplier, and the ESR that uses one of them.
    void defineConsumables() {
        addMasterRow("mnuitemmast",
                     {{"code", "TUBE"}, {"name", "Vacutainer Tube"}, {"prate", "4"}});
        addMasterRow("mnulabvendor", {{"CODE", "V1"}, {"NAME", "Medi Supply"}});
        auto* bill = menu<stock::frmtransactionbill>("mnutrbill");
        ASSERT_NE(bill, nullptr);
        click(bill, "cmdadd");
        typeDate(bill->DTPicker1, today.addDays(-3));
        type(bill->txtvname, "V1");
        type(bill->txtvsno, "INV-7");
        bill->fg1->setCurrent(1, 0);
        for (const char* cell : {"TUBE", "4", "100", "0"}) {
            QApplication::setActiveWindow(bill->window());
            bill->fg1->setFocus();
            QTest::keyClicks(bill->fg1, QString::fromLatin1(cell).left(1));
            QWidget* editor = QApplication::focusWidget();
            QTest::keyClicks(editor, QString::fromLatin1(cell).mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
        }
        EXPECT_EQ(bill->lbltotal->text(), "400.00");
        prompts.expectMessage(QStringLiteral("Record has been saved "));
        click(bill, "cmdok");
        closeScreens();
        EXPECT_EQ(rows("select code, name, balance from labitemmast"),
                  QStringList{"TUBE|Vacutainer Tube|100"});
        testlib::frmtestlibrary* lib = openLibrary(QStringLiteral("HAEMATOLOGY"));
        ASSERT_NE(lib, nullptr);
        clickCell(lib->fg1, rowOf(lib->fg1, 0, QStringLiteral("HAEM")), 1);
        // Placed before the smear: the new test goes before the one clicked.
        clickCell(lib->fg2, rowOf(lib->fg2, 1, QStringLiteral("SMR")), 1);
        addTest<testlib::frmAddtestdetails>(lib, "frmAddtestdetails", [](auto* ed) {
            type(ed->tcode, "ESR");
            type(ed->tname, "Erythrocyte Sedimentation Rate");
            type(ed->trate->textBox(), "60");
            type(ed->tunits, "mm/hr");
            whenShown(QStringLiteral("frmlabitemtest"), [](QWidget* w) {
                auto* g = child<ui::Grid>(w, "fgitem");
                g->setFocus();
                g->setCurrent(1, 0);
                QTest::keyClicks(g, "T");
                QTest::keyClicks(QApplication::focusWidget(), "UBE");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_EQ(g->textMatrix(1, 1), "Vacutainer Tube");
                QTest::keyClicks(g, "1");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                click(w, "cmdok");
            });
            QTest::mouseClick(ed->cmdedittest, Qt::LeftButton);
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
        closeScreens();
        EXPECT_EQ(rows("select tcode, icode, qty from labitemtest"), QStringList{"ESR|TUBE|1"});
    }

    // Two ESRs booked today, each taking a tube; one cancelled through Lab
    // Cancellation, its vouchers reversed to nought. Its tube was used: the
    // cancellation leaves the stock as it is.
};

}  // namespace labmonth
