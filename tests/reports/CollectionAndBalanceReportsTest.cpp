// The total collection and balance payment reports over bookings and later
// payments saved by the program's own routines.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTextBrowser>

#include "ReportsFixture.h"
#include "app/core/Logs.h"
#include "app/reports/frmCollectionReport.h"
#include "app/reports/frmbalpayrep.h"
#include "support/HtmlReaders.h"

using namespace reportstest;
using reports::frmbalpayrep;
using reports::frmCollectionReport;
using testsupport::whenShown;

namespace {

// Ticks the rows holding the codes in a multi-select list, then takes them.
void tickWhenShown(const QStringList& codes) {
    whenShown("MULSEL", [codes](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
        grid->setFocus();
        const QAbstractItemModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (codes.contains(m->index(r, c).data().toString().trimmed())) {
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                      grid->visualRect(m->index(r, 0)).center());
                    break;
                }
        QTest::keyClick(grid, Qt::Key_F5);
    });
}

class Collection : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* d : {"HAEM", "BIO", "MIC"})
            lab.conn->execute("insert into dept (code, name) values (?, ?)",
                              {QString::fromLatin1(d), QString::fromLatin1(d)});
        // An older booking paid on in the period; a booking of the period paid at
        // booking and again; one paid nothing; receipts outside the period.
        older = book("", at(3, 9), 500, 100, "DR1", "Dr One", {}, "GLU");
        payLater(older, 50, at(5, 11));
        fresh = book("", at(5, 9), 400, 200, "DR1", "Dr One", {}, "CBC");
        payLater(fresh, 30, at(6, 23, 59));
        unpaid = book("", at(5, 10), 100, 0, "DR1", "Dr One", {}, "GLU");
        payLater(fresh, 70, at(7, 0, 0));
        lab.conn->execute("update payment set bdate = ? where labno = ? and amt = 30",
                          {at(6, 23, 59, 30), fresh});
        lab.conn->execute("update payment set pcode = 'NOBODY' where labno = ? and amt = 50",
                          {older});
    }
    frmCollectionReport* openCollection() {
        auto* s = open<frmCollectionReport>("MNUCollRep");
        s->zvDate1->setValue(at(5, 0));
        s->zvDate2->setValue(at(6, 0));
        return s;
    }
    QString older, fresh, unpaid;
};

}  // namespace

TEST_P(Collection, EveryReceiptOfThePeriodGroupedByItsDay) {
    frmCollectionReport* s = openCollection();
    EXPECT_EQ(s->windowTitle(), "Total Collection Report");
    EXPECT_TRUE(s->optall->isChecked());
    EXPECT_FALSE(s->CmdDept->isEnabled());
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    const Job& j = jobs[0];
    EXPECT_EQ(j.title, "Total Collection Report");
    EXPECT_EQ(j.group, "BNDATE");
    EXPECT_EQ(j.captions, (QStringList{"Patient Name", "Lab No.", "Receipt No.", "Receipt Amount",
                                       "Receipt Date", "Payment Mode", "Username"}));
    // Two receipts of one lab number are two lines; the last half minute of the
    // To date is inside; a receipt of an unknown patient has no name.
    EXPECT_EQ(j.column("Lab No."), (QStringList{fresh, unpaid, older, fresh}));
    EXPECT_EQ(j.column("Receipt Amount"), (QStringList{"200", "0", "50", "30"}));
    EXPECT_EQ(j.column("Receipt Date"),
              (QStringList{"05/Dec/2023", "05/Dec/2023", "05/Dec/2023", "06/Dec/2023"}));
    EXPECT_EQ(j.column("Patient Name"), (QStringList{"Asha Rao", "Asha Rao", "", "Asha Rao"}));
    EXPECT_EQ(j.column("Payment Mode"), (QStringList{"C", "C", "C", "C"}));
    // A new window at every choice; Esc leaves it open.
    frame->runMenu("MNUCollRep");
    EXPECT_EQ(frame->findChildren<frmCollectionReport*>().size(), 2);
    key(s->CmdGridView, Qt::Key_Escape);
    settle();
    EXPECT_EQ(frame->findChildren<frmCollectionReport*>().size(), 2);
    key(s->zvDate1, Qt::Key_F5);
    EXPECT_TRUE(s->findChild<QGroupBox*>("frmwidth")->isVisible());
}

// A receipt's patient is found as the database matches codes, without regard to
// case or trailing blanks, wherever the code lies among the period's codes: here
// below a run of other patients' codes, so that on a server the read of the codes'
// range stops before it and the code is asked by itself.
TEST_P(Collection, EachReceiptNamesItsPatientAsTheDatabaseMatchesTheCode) {
    lab.conn->execute("insert into patient (code, name) values ('A0001', ?)",
                      {QStringLiteral("Zo\u00eb \u00dcnal")});
    lab.conn->execute("insert into patient (code) values ('ZZ999')");  // no name
    for (int i = 1; i <= 12; ++i)
        lab.conn->execute("insert into patient (code, name) values (?, 'Filler')",
                          {QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'))});
    lab.conn->execute("update payment set pcode = 'a0001 ' where labno = ?", {unpaid});
    lab.conn->execute("update payment set pcode = 'ZZ999' where labno = ? and amt = 30", {fresh});
    frmCollectionReport* s = openCollection();
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].column("Lab No."), (QStringList{fresh, unpaid, older, fresh}));
    EXPECT_EQ(jobs[0].column("Patient Name"),
              (QStringList{"Asha Rao", QStringLiteral("Zo\u00eb \u00dcnal"), "", ""}));
}

TEST_P(Collection, SelectedDepartmentsKeepTheReceiptsOfTheirBookingsWhateverTheBookingDate) {
    frmCollectionReport* s = openCollection();
    s->OptSel->setChecked(true);
    EXPECT_TRUE(s->CmdDept->isEnabled());
    prompts.expectMessage("Please Select At Least One Department");
    press(s, "cmdPreview");
    tickWhenShown({"BIO"});
    s->CmdDept->click();
    EXPECT_EQ(s->chosenDepartments(), QStringList{"BIO"});
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].column("Lab No."), (QStringList{unpaid, older}));
    tickWhenShown({"HAEM"});
    s->CmdDept->click();
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].column("Lab No."), (QStringList{fresh, fresh}));
    tickWhenShown({"MIC"});
    s->CmdDept->click();
    prompts.expectMessage("No Data Found");
    press(s, "cmdPreview");
}

TEST_P(Collection, GridViewShowsTheSameRowsInTheGridViewer) {
    reports::reportServices() = reports::ReportServices{};
    frmCollectionReport* s = openCollection();
    s->CmdGridView->click();
    QWidget* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmQorReportingGrid" && w->isVisible()) viewer = w;
    ASSERT_TRUE(viewer);
    viewer->close();
}

TEST_P(Collection, AnErrorUnderGridViewIsShownAndTheScreenCarriesOn) {
    frmCollectionReport* s = openCollection();
    const bool maria = GetParam() == testsupport::LabBackend::MariaDb;
    lab.conn->execute(maria ? "rename table payment to payment_away"
                            : "alter table payment rename to payment_away");
    prompts.expectMessage(core::FailureMessage("The database reported an error."));
    s->CmdGridView->click();
    EXPECT_TRUE(jobs.empty());
    EXPECT_TRUE(s->isVisible());
    lab.conn->execute(maria ? "rename table payment_away to payment"
                            : "alter table payment_away rename to payment");
    s->CmdGridView->click();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].kind, printing::GridReportKind);
}

// The receipt days' sub-totals and the grand total: the 5th holds 200, 0 and 50
// (250.00); the 6th a receipt of 1234.125 and the one of 23:59:30 of 30, which sum
// to 1264.125 and print as 1,264.13; the grand total 1514.125 prints as 1,514.13.
TEST_P(Collection, TheOutputsCarryEachReceiptDaysSubTotal) {
    payLater(unpaid, 1234.125, at(6, 12));
    frmCollectionReport* s = openCollection();
    const Outputs out = expectOutputs(s, "collection.txt");
    EXPECT_TRUE(out.html.contains("Total (3)")) << out.html.toStdString();
    EXPECT_TRUE(out.html.contains("Grand total (5)"));
    EXPECT_TRUE(out.html.contains("250.00"));
    EXPECT_TRUE(out.html.contains("1,264.13"));
    EXPECT_TRUE(out.html.contains("1,514.13"));
    EXPECT_TRUE(out.pdf.contains("From Date :- 05/12/2023 To Date :- 06/12/2023"))
        << out.pdf.toStdString();
    EXPECT_TRUE(out.pdf.contains("1,264.13"));
    EXPECT_TRUE(out.pdf.contains("1,514.13"));
}

// Polish and Swedish names, saved through the booking save, come back whole from
// the HTML export as an HTML parser, the spreadsheet and the program's own viewer
// read it, and each lab number is its cell's whole text.
TEST_P(Collection, NamesOutsideLatin1AndLabNumbersComeBackWholeFromEveryReader) {
    if (testsupport::SystemPython().isEmpty()) GTEST_SKIP() << "no /usr/bin/python3";
    const QStringList names{QStringLiteral(u"ANNA-MARIA \u017b\u00d3\u0141W"),
                            QStringLiteral(u"DR. ZO\u00cb O'BRIEN-\u0141UKASZ"),
                            QStringLiteral(u"BJ\u00d6RN \u00c5STR\u00d6M")};
    QStringList labNos;
    for (int i = 0; i < names.size(); ++i) {
        booking::BookingEntry e =
            entry({"GLU"}, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
        e.TxtPatientID = QStringLiteral("PN%1").arg(i);
        e.precombo.clear();
        e.Text3 = names[i];
        e.lreff = names[1];
        e.zvDate1 = at(5, 0).datePart();
        e.tamtPAID = e.amttot;
        e.balamt = QStringLiteral("0");
        ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        labNos << e.txtlabno;
    }
    EXPECT_EQ(lab.text("select name from patient where code = 'PN0'"), names[0]);
    record(true);
    for (const char* option : {"opthtml", "optexcel"}) {
        SCOPED_TRACE(option);
        frmCollectionReport* s = openCollection();
        whenShown("frmhtmlfile", [option](QWidget* d) {
            QTest::mouseClick(d->findChild<QRadioButton*>(QLatin1String(option)), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        press(s, "cmdHTML");
        const bool sheet = QLatin1String(option) == QLatin1String("optexcel");
        const QString file = lab.folder.file(sheet ? "report.xls" : "report.html");
        QWidget* viewer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmViewHTML" && w->isVisible()) viewer = w;
        ASSERT_NE(viewer, nullptr);
        const QString shown = viewer->findChild<QTextBrowser*>("WebBrowser1")->toPlainText();
        viewer->close();
        QString error;
        const QList<QStringList> rows = sheet ? testsupport::SpreadsheetRows(file, &error)
                                              : testsupport::HtmlParserRows(file, &error);
        ASSERT_FALSE(rows.isEmpty()) << error.toStdString();
        for (int i = 0; i < names.size(); ++i) {
            const QStringList row = testsupport::RowHolding(rows, labNos[i]);
            EXPECT_TRUE(row.contains(names[i]))
                << labNos[i].toStdString() << ": " << row.join('|').toStdString();
            EXPECT_TRUE(shown.contains(names[i])) << shown.toStdString();
        }
    }
}

namespace {

class BalancePayment : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.conn->execute("insert into panel (code, name) values ('P1', 'Star Health')");
        lab.conn->execute("insert into panel (code, name) values ('P2', 'Blue Cross')");
        lab.conn->execute("insert into consmast (code, name) values ('DR1', 'Dr One')");
        lab.conn->execute("insert into consmast (code, name) values ('DR2', 'Dr Two')");
        settled = book("", at(5, 9), 1000, 600, "DR1", "Dr One");
        payLater(settled, 400, at(6, 9));
        open100 = book("", at(5, 10), 1000, 600, "DR1", "Dr One");
        payLater(open100, 300, at(6, 9));
        overpaid = book("", at(5, 11), 500, 500, "DR2", "Dr Two");
        payLater(overpaid, 50, at(6, 9));
        panel1 = book("", at(5, 12), 800, 0, "DR2", "Dr Two", "P1");
        panel2 = book("", at(6, 8), 300, 100, "DR1", "Dr One", "P2");
        nullPanel = book("", at(6, 9), 200, 0, "DR1", "Dr One");
        textNull = book("", at(6, 10), 90, 0, "DR2", "Dr Two");
        lab.conn->execute("update labm set panel = null where labno = ?", {nullPanel});
        lab.conn->execute("update labm set panel = 'null' where labno = ?", {textNull});
        book("", at(9, 9), 700, 0);  // outside the period
    }
    frmbalpayrep* openBalance() {
        auto* s = open<frmbalpayrep>("Mnubalamt");
        s->zvDate1->setValue(at(5, 0));
        s->zvDate2->setValue(at(6, 0));
        s->tpanel->setText("0");
        return s;
    }
    QString settled, open100, overpaid, panel1, panel2, nullPanel, textNull;
};

}  // namespace

TEST_P(BalancePayment, NoneListsTheOpenBalancesWithoutAPanel) {
    frmbalpayrep* s = openBalance();
    EXPECT_EQ(s->cmbGroupon->currentText(), "None");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    const Job& j = jobs[0];
    EXPECT_EQ(j.title, "Balance Amount from 05/12/2023 To 06/12/2023");
    EXPECT_EQ(j.captions, (QStringList{"Lab No.", "Date", "Name", "Net Amount", "Bal. Amt"}));
    // Settled drops out; overpaid stays negative; a Null panel counts as none.
    EXPECT_EQ(j.column("Lab No."), (QStringList{open100, overpaid, nullPanel, textNull}));
    EXPECT_EQ(j.column("Bal. Amt"), (QStringList{"100", "-50", "200", "90"}));

    tickWhenShown({"P1", "P2"});
    s->Command1->click();
    EXPECT_EQ(s->chosenPanels().size(), 2);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].column("Lab No."), (QStringList{panel1, panel2}));
    EXPECT_EQ(jobs[1].column("Bal. Amt"), (QStringList{"800", "200"}));
}

// A panel booking that owes is left out under "None" while no panel is chosen: the
// screen says so, and says what each grouping and choice lists instead.
TEST_P(BalancePayment, TheScreenSaysWhichBookingsTheReportLeavesOut) {
    const QString owing = book("", at(12, 9), 800, 480, "DR1", "Dr One", "P1");
    frmbalpayrep* s = open<frmbalpayrep>("Mnubalamt");
    s->zvDate1->setValue(at(12, 0));
    s->zvDate2->setValue(at(12, 0));
    const QString noPanel = QStringLiteral(
        "Lists the bookings without a panel that owe; panel bookings are left out. Choose "
        "panels, or group on Panel, to list theirs.");
    EXPECT_EQ(s->lblListed->text(), noPanel);
    EXPECT_TRUE(s->lblListed->isVisible());
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].rows.empty());

    s->cmbGroupon->setCurrentIndex(1);
    EXPECT_EQ(s->lblListed->text(), "Lists every booking that owes, panel by panel.");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].column("Lab No."), QStringList{owing});
    EXPECT_EQ(jobs[1].column("Bal. Amt"), QStringList{"320"});

    s->cmbGroupon->setCurrentIndex(2);
    EXPECT_EQ(s->lblListed->text(), "Lists every booking that owes, by referring consultant.");
    tickWhenShown({"DR1"});
    s->Command2->click();
    EXPECT_EQ(s->lblListed->text(), "Lists the bookings of the chosen consultants that owe.");
    s->cmbGroupon->setCurrentIndex(0);
    EXPECT_EQ(s->lblListed->text(), noPanel);
    tickWhenShown({"P1"});
    s->Command1->click();
    EXPECT_EQ(s->lblListed->text(), "Lists the bookings of the chosen panels that owe.");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[2].column("Lab No."), QStringList{owing});
}

TEST_P(BalancePayment, PanelGroupsByPanelNameAndReferByByConsultant) {
    frmbalpayrep* s = openBalance();
    s->tpanel->setText("16");
    s->cmbGroupon->setCurrentIndex(1);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].group, "PanelName");
    // Every open balance, panel by panel name: none first, then Blue Cross, Star Health.
    EXPECT_EQ(jobs[0].column("Lab No."),
              (QStringList{open100, overpaid, nullPanel, textNull, panel2, panel1}));
    EXPECT_EQ(jobs[0].column("Panel").mid(4), (QStringList{"Blue Cross(P2)", "Star Health(P1)"}));

    // Pressed under another grouping, "Selected Refer By" only forgets.
    s->cmbGroupon->setCurrentIndex(2);
    tickWhenShown({"DR2"});
    s->Command2->click();
    EXPECT_EQ(s->chosenConsultants(), QStringList{"DR2"});
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].column("Lab No."), (QStringList{overpaid, panel1, textNull}));
    EXPECT_EQ(jobs[1].group, "");
    // A second press chooses anew.
    tickWhenShown({"DR1"});
    s->Command2->click();
    EXPECT_EQ(s->chosenConsultants(), QStringList{"DR1"});
    s->cmbGroupon->setCurrentIndex(1);
    s->Command2->click();
    EXPECT_TRUE(s->chosenConsultants().isEmpty());
    s->cmbGroupon->setCurrentIndex(2);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[2].column("Lab No.").size(), 6);  // every open balance, by consultant name
    EXPECT_EQ(jobs[2].column("Lab No.").mid(0, 3), (QStringList{open100, panel2, nullPanel}));
}

// Grouped by panel: the bookings without a panel ("()"), then those of a code the
// master lacks and of the text null, each group once although their dates
// interleave, then Blue Cross and Star Health; the overpaid booking's -50 lowers
// its group's sub-total (250.00) and the grand total; Star Health's 800 and
// 1234.125 sum to 2,034.13, and the grand totals are 4,134.13 and 2,584.13.
TEST_P(BalancePayment, TheOutputsCarryEachPanelsSubTotals) {
    book("", at(6, 11), 1234.125, 0, "DR2", "Dr Two", "P1");
    const QString unknown = book("", at(5, 13), 10, 0, "DR2", "Dr Two");
    lab.conn->execute("update labm set panel = '9Z' where labno = ?", {unknown});
    frmbalpayrep* s = openBalance();
    s->tpanel->setText("16");
    s->cmbGroupon->setCurrentIndex(1);
    const Outputs out = expectOutputs(s, "balance.txt");
    EXPECT_TRUE(out.html.contains("Total (3)")) << out.html.toStdString();
    EXPECT_TRUE(out.html.contains("Grand total (8)"));
    EXPECT_TRUE(out.html.contains("-50.00"));
    EXPECT_TRUE(out.html.contains("2,034.13"));
    EXPECT_TRUE(out.html.contains("2,584.13"));
    EXPECT_TRUE(out.pdf.contains("Balance Amount from 05/12/2023 To 06/12/2023"))
        << out.pdf.toStdString();
    EXPECT_TRUE(out.pdf.contains("-50.00"));
    EXPECT_TRUE(out.pdf.contains("4,134.13"));
}

INSTANTIATE_TEST_SUITE_P(Backends, Collection,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, BalancePayment,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
