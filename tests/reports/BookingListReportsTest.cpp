// The referring consultants, panel and PRO reports: which bookings each lists, in
// which groups, under which title.
#include "ReportsFixture.h"
#include "app/reports/frmpanelrep.h"
#include "app/reports/frmproreport.h"
#include "app/reports/frmreffby.h"
#include "support/TabularOutputs.h"

using namespace reportstest;
using testsupport::whenShown;

namespace {

class BookingLists : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.conn->execute("insert into panel (code, name) values ('P1', 'Star Health')");
        lab.conn->execute("insert into panel (code, name) values ('P2', 'Blue Cross')");
        lab.conn->execute("insert into promast (code, name) values ('PRO1', 'Ravi Field')");
        lab.conn->execute("insert into promast (code, name) values ('PRO2', 'Nobody Linked')");
        lab.conn->execute("insert into protr (code, cons) values ('PRO1', 'DR1')");
        lab.conn->execute("insert into protr (code, cons) values ('PRO1', 'DR3')");
        // Dr One: two bookings, one of panel P2; O'Brien one of P1; Dr Three one
        // without a panel; one booking outside the range.
        b1 = book("", at(5, 9), 1000, 400, "DR1", "Dr One");
        b2 = book("", at(5, 11), 500, 500, "DR1", "Dr One", "P2");
        b3 = book("", at(6, 9), 300, 100, "DR2", "O'Brien", "P1");
        b4 = book("", at(6, 10), 200, 200, "DR3", "Dr Three");
        book("", at(9, 10), 700, 700, "DR1", "Dr One", "P1");
    }
    void setRange(reports::ReportScreen* s) {
        s->zvDate1->setValue(at(5, 0));
        s->zvDate2->setValue(at(7, 0));
    }
    QString b1, b2, b3, b4;
};

}  // namespace

TEST_P(BookingLists, ConsultantsReportNeedsAChoiceAndGroupsEachChosenConsultant) {
    auto* s = open<reports::frmreffby>("Mnureffconsrep");
    setRange(s);
    prompts.expectMessage("First Select a consultant");
    press(s, "cmdPreview");
    EXPECT_EQ(QApplication::focusWidget(), s->Command1);
    EXPECT_TRUE(jobs.empty());

    tick({"Dr One", "O'Brien"});
    s->Command1->click();
    EXPECT_EQ(s->chosenConsultants().size(), 2);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    const Job& j = jobs[0];
    EXPECT_EQ(j.title, "Reffering Consultant Report from 05/12/2023 To 07/12/2023");
    EXPECT_EQ(j.group, "consname");
    EXPECT_EQ(j.column("Labno"), (QStringList{b1, b2, b3}));
    EXPECT_EQ(j.column("Amount"), (QStringList{"1000", "500", "300"}));
    EXPECT_EQ(j.column("Paid Amt"), (QStringList{"400", "500", "100"}));

    // A new press discards the old choice, also when the list is left with Esc.
    whenShown("MULSEL", [](QWidget* w) {
        QTest::keyClick(w->findChild<QTableView*>("MSHFlexGrid1"), Qt::Key_Escape);
    });
    s->Command1->click();
    EXPECT_TRUE(s->chosenConsultants().isEmpty());
    prompts.expectMessage("First Select a consultant");
    press(s, "cmdHTML");
}

TEST_P(BookingLists, PanelReportListsOnlyBookingsWithAPanelGroupedByPanel) {
    auto* s = open<reports::frmpanelrep>("mnupanelrep");
    setRange(s);
    press(s, "cmdPreview");
    type(s->tpanel, "P1");
    leave(s->tpanel);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].group, "Panel");
    EXPECT_EQ(jobs[0].column("Lab No."), (QStringList{b3, b2}));  // P1, then P2
    EXPECT_EQ(jobs[0].column("Amount"), (QStringList{"300", "500"}));
    EXPECT_EQ(jobs[1].column("Lab No."), QStringList{b3});
    EXPECT_EQ(jobs[1].title, "Panel Wise Report from 05/12/2023 To 07/12/2023");
}

// The panel report lists its bookings in the order the database gives "order by
// panel, labno", whether the codes are plain (digits, capitals and hyphens) or not,
// and on the server whether the period is bounded by lab numbers too (as on a long
// bookings' table without the date index of what the report prints) or not, also
// for bookings numbered apart from their dates' order.
TEST_P(BookingLists, PanelReportKeepsTheDatabasesOrderOfPanelsAndLabNumbers) {
    auto* s = open<reports::frmpanelrep>("mnupanelrep");
    setRange(s);
    const qint64 boundedFrom = reports::frmpanelrep::boundedFrom;
    const auto expectDatabaseOrder = [&](const char* what) {
        QStringList expected;
        for (db::Recordset rs = lab.conn->query(
                 "select labno from labm where tdate >= ? and tdate < ? and panel > ' ' "
                 "order by panel, labno",
                 {at(5, 0), at(8, 0)});
             !rs.eof(); rs.moveNext())
            expected << core::ToStr(rs.value(0));
        for (const bool covering : {true, false})
            for (const qint64 from : {qint64(0), boundedFrom}) {
                reports::frmpanelrep::boundedFrom = from;
                reports::frmpanelrep::fromCoveringIndex = covering;
                jobs.clear();
                press(s, "cmdPreview");
                reports::frmpanelrep::boundedFrom = boundedFrom;
                reports::frmpanelrep::fromCoveringIndex = true;
                ASSERT_EQ(jobs.size(), 1u) << what;
                EXPECT_EQ(jobs[0].column("Lab No."), expected)
                    << what << ", bounded from " << from << (covering ? "" : ", without the index");
            }
    };
    for (const char* panel : {"P10", "P-2", "P1", "P10", "P1-"})
        book("", at(6, 11), 100, 100, "DR1", "Dr One", panel);
    expectDatabaseOrder("plain codes");
    // A small letter and an underscore, which the collations place apart.
    for (const char* panel : {"p2", "P_3", "P2"})
        book("", at(7, 11), 100, 100, "DR1", "Dr One", panel);
    expectDatabaseOrder("codes of other characters");
    // Bookings numbered below and above every other one of the period, dated
    // between its first and last bookings.
    book("LB-0000000", at(6, 12), 100, 100, "DR1", "Dr One", "P1");
    book("LB-9999999", at(6, 13), 100, 100, "DR1", "Dr One", "P2");
    expectDatabaseOrder("numbers apart from their dates' order");
}

TEST_P(BookingLists, ProReportListsTheLinkedConsultantsBookings) {
    auto* s = open<reports::frmproreport>("proreport");
    setRange(s);
    whenShown("lISTfORM", [](QWidget* list) { testsupport::chooseInList(list, "PRO1"); });
    type(s->ProCode, "");
    leave(s->ProCode);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "PRO Report Of Ravi Field From 05/12/2023 To 07/12/2023");
    EXPECT_EQ(jobs[0].group, "cname");
    EXPECT_EQ(jobs[0].captions,
              (QStringList{"DATE", "Regn No", "Patient Name", "Amount", "Panel"}));
    EXPECT_EQ(jobs[0].column("Regn No"), (QStringList{b1, b2, b4}));  // DR1, then DR3

    type(s->tpanel, "P2");
    leave(s->tpanel);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].title,
              "PRO Report Of Ravi Field From 05/12/2023 To 07/12/2023 For Panel Blue Cross");
    EXPECT_EQ(jobs[1].captions, (QStringList{"DATE", "Regn No", "Patient Name", "Amount"}));
    EXPECT_EQ(jobs[1].column("Regn No"), QStringList{b2});

    // A PRO linked to nobody has nothing to print.
    reports::reportServices() = reports::ReportServices{};
    type(s->tpanel, "");
    leave(s->tpanel);
    type(s->ProCode, "PRO2");
    leave(s->ProCode);
    prompts.expectMessage("Sorry No data found");
    press(s, "cmdPreview");
}

// The text output byte for byte: the consultants' groups with the sums of the
// amount and the paid amount, the PRO's consultants with the sums of the amount,
// and the grand totals.
TEST_P(BookingLists, ConsultantsAndProReportsPrintTheirTextByteForByte) {
    lab.setSetting("sypg12inch", "N");
    lab.setSetting("syreprundat", "N");
    lab.setSetting("syleft", "0");
    record(true);
    auto* s = open<reports::frmreffby>("Mnureffconsrep");
    setRange(s);
    tick({"Dr One", "O'Brien"});
    s->Command1->click();
    testsupport::expectGolden(QStringLiteral(CORV_REPORTS_GOLDEN), "consultants.txt",
                              testsupport::draftPreviewOf([&] { press(s, "cmdFile"); }),
                              lab.folder.file("."));

    auto* pro = open<reports::frmproreport>("proreport");
    setRange(pro);
    whenShown("lISTfORM", [](QWidget* list) { testsupport::chooseInList(list, "PRO1"); });
    type(pro->ProCode, "");
    leave(pro->ProCode);
    testsupport::expectGolden(QStringLiteral(CORV_REPORTS_GOLDEN), "pro.txt",
                              testsupport::draftPreviewOf([&] { press(pro, "cmdFile"); }),
                              lab.folder.file("."));
}

// Every panel's group with its sub-total of the amount, and the grand total: P1
// holds 300; P2 holds 500 and 1234.125, which sum to 1734.125 and print rounded
// half away from zero as 1,734.13; the grand total 2034.125 prints as 2,034.13.
TEST_P(BookingLists, PanelReportOutputsCarryEachPanelsSubTotal) {
    const QString b5 = book("", at(6, 11), 1234.125, 0, "DR3", "Dr Three", "P2");
    auto* s = open<reports::frmpanelrep>("mnupanelrep");
    setRange(s);
    const Outputs out = expectOutputs(s, "panel.txt");
    EXPECT_TRUE(out.html.contains("Total (2)")) << out.html.toStdString();
    EXPECT_TRUE(out.html.contains("Grand total (3)"));
    EXPECT_TRUE(out.html.contains("1,734.13"));
    EXPECT_TRUE(out.html.contains("2,034.13"));
    EXPECT_TRUE(out.pdf.contains("Panel Wise Report from 05/12/2023 To 07/12/2023"))
        << out.pdf.toStdString();
    EXPECT_TRUE(out.pdf.contains("1,734.13"));
    EXPECT_TRUE(out.pdf.contains("2,034.13"));
    EXPECT_TRUE(out.pdf.contains(b5));
}

INSTANTIATE_TEST_SUITE_P(Backends, BookingLists,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
