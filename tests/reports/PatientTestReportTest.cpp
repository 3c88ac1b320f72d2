// The patient test report: the grid filled from the test rows of a period, one
// line per lab number and booked item, and printed as it was filled.
#include "ReportsFixture.h"
#include "app/reports/frmtstrep.h"

using namespace reportstest;
using reports::frmtstrep;

namespace {

class PatientTests : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.conn->execute("update testlib set rate = 600 where code = 'LFT'");
        lab.conn->execute("insert into consmast (code, name) values ('DR1', 'Dr One')");
        a = bookTests({"GLU", "LFT"}, at(5, 9));
        b = bookTests({"GLU"}, at(6, 9));
        c = bookTests({"CBC"}, at(6, 10));
        bookTests({"ESR"}, at(8, 9));  // outside the period
        lab.conn->execute("delete from testlib where code = 'CBC'");
    }
    QString bookTests(const QStringList& codes, const base::DateTime& when) {
        booking::BookingEntry e =
            entry(codes, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
        e.zvDate1 = when.datePart();
        e.zvhours = QString::number(when.hour());
        e.zvminutes = "0";
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        return e.txtlabno;
    }
    static QStringList gridColumn(frmtstrep* s, int c) {
        QStringList out;
        const QAbstractItemModel* m = s->MSHFlexGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
        return out;
    }
    QString a, b, c;
};

}  // namespace

TEST_P(PatientTests, TheFillListsEachBookedItemOnceAtItsRate) {
    auto* s = open<frmtstrep>("mnupattstrep");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Patient Test Report");
    EXPECT_EQ(s->cmdok->styleSheet(), "background-color: rgb(192, 192, 192);");
    s->zvDate1->setValue(at(5, 0));
    s->zvDate2->setValue(at(6, 0));
    // A booking dated outside the period whose test rows lie inside it is listed
    // with its own details.
    setTime(b, at(1, 9));
    s->cmdok->click();
    // The removed test is left out; the profile is one line at 600; the last row is empty.
    EXPECT_EQ(gridColumn(s, 4), (QStringList{a, a, b, ""}));
    EXPECT_EQ(gridColumn(s, 1), (QStringList{"Test GLU", "Composite LFT", "Test GLU", ""}));
    EXPECT_EQ(gridColumn(s, 2), (QStringList{"80", "600", "80", ""}));
    EXPECT_EQ(gridColumn(s, 3).first(), "Asha Rao");
    EXPECT_EQ(gridColumn(s, 7).first(), "Dr One");
    EXPECT_EQ(gridColumn(s, 0), (QStringList{"05/12/2023", "05/12/2023", "01/12/2023", ""}));
    EXPECT_EQ(gridColumn(s, 3)[2], "Asha Rao");
    // Every other row striped from the first.
    const QAbstractItemModel* m = s->MSHFlexGrid1->model();
    EXPECT_EQ(m->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    EXPECT_FALSE(m->index(1, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->index(2, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
}

// A patient is named wherever the codes lie: one of long ago far below the
// period's newest, with other patients between, and a code the table lacks shown
// as itself.
TEST_P(PatientTests, EveryPatientIsNamedWhereverItsCodeLies) {
    lab.conn->execute("insert into patient (code, name) values ('P0000002', 'Old Patient')");
    lab.conn->execute("insert into patient (code, name) values ('P0000900', 'New Patient')");
    for (int i = 500; i < 505; ++i)
        lab.conn->execute(QStringLiteral("insert into patient (code, name) values ('P%1', 'Other')")
                              .arg(i, 7, 10, QLatin1Char('0')));
    lab.conn->execute("update labm set pcode = 'P0000002' where labno = ?", {a});
    lab.conn->execute("update labm set pcode = 'P0000900' where labno = ?", {b});
    auto* s = open<frmtstrep>("mnupattstrep");
    s->zvDate1->setValue(at(5, 0));
    s->zvDate2->setValue(at(6, 0));
    s->cmdok->click();
    EXPECT_EQ(gridColumn(s, 3), (QStringList{"Old Patient", "Old Patient", "New Patient", ""}));
    lab.conn->execute("delete from patient where code = 'P0000900'");
    s->cmdok->click();
    EXPECT_EQ(gridColumn(s, 3), (QStringList{"Old Patient", "Old Patient", "P0000900", ""}));
}

TEST_P(PatientTests, ThePrintShowsTheLastFillAndOnlyTheDateWithoutWidths) {
    auto* s = open<frmtstrep>("mnupattstrep");
    reports::reportServices() = reports::ReportServices{};
    prompts.expectMessage("Sorry No data found");
    press(s, "cmdPreview");  // before any fill
    record();
    s->zvDate1->setValue(at(5, 0));
    s->zvDate2->setValue(at(6, 0));
    s->cmdok->click();
    s->zvDate1->setValue(at(1, 0));  // changed after the fill: the fill still prints
    press(s, "cmdPreview");
    s->zvTextBox3->setText("10");
    s->zvTextBox4->setText("10");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].title, "Patient Test Report");
    EXPECT_EQ(jobs[0].captions, QStringList{"Date"});
    EXPECT_EQ(jobs[1].captions, (QStringList{"Date", "Rate", "LabNo."}));
    EXPECT_EQ(jobs[1].column("Rate"), (QStringList{"80", "600", "80"}));
    EXPECT_EQ(jobs[1].column("LabNo."), (QStringList{a, a, b}));
}

// Every column printed: the booked items of the fill with their names, and the
// grand total of the rates (80 + 600 + 80 = 760).
TEST_P(PatientTests, TheOutputsCarryTheGrandTotalOfTheRates) {
    auto* s = open<frmtstrep>("mnupattstrep");
    s->zvDate1->setValue(at(5, 0));
    s->zvDate2->setValue(at(6, 0));
    s->cmdok->click();
    const int widths[] = {10, 14, 8, 10, 10, 8, 10};
    zvTextBox* const boxes[] = {s->zvTextBox1, s->zvTextBox2, s->zvTextBox3, s->zvTextBox4,
                                s->zvTextBox5, s->zvTextBox6, s->zvTextBox7};
    for (size_t i = 0; i < std::size(boxes); ++i) boxes[i]->setText(QString::number(widths[i]));
    const Outputs out = expectOutputs(s, "patienttests.txt");
    EXPECT_TRUE(out.html.contains("Grand total (3)")) << out.html.toStdString();
    EXPECT_TRUE(out.html.contains("760.00"));
    EXPECT_TRUE(out.pdf.contains("Patient Test Report")) << out.pdf.toStdString();
    EXPECT_TRUE(out.pdf.contains("Composite LFT"));
    EXPECT_TRUE(out.pdf.contains("760.00"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PatientTests,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
