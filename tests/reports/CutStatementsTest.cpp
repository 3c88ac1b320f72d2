// The referred-by and performed-by cut statements: each booking's figures as the
// screens hand them to the report, hand-computed, on both databases.
#include <QCheckBox>
#include <QGroupBox>
#include <QRegularExpression>

#include "ReportsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/core/InTransaction.h"
#include "app/core/Indexes.h"
#include "app/core/SqlDialect.h"
#include "app/core/schema/ListIndexes.h"
#include "app/reports/CutStatements.h"
#include "app/reports/FRMCONSULTANCUTS.h"
#include "app/reports/frmconscutperform.h"
#include "support/PdfTools.h"
#include "support/TabularOutputs.h"

using namespace reportstest;
using testsupport::whenShown;

namespace {

// Books tests for consultants with chosen cut rows, prints the two cut statements and compares
// each booking's cut, amounts and department columns with figures worked out by hand. Data goes in
// through the booking save, the screens turn it into print jobs, and helpers find a cell by lab
// number and caption. Settings may change between two prints of one open screen, and the next
// print follows them. Further tests cover the screen's options, the text, HTML and PDF outputs, a
// month of bookings checked against separate SQL, and access rights.
struct Item {
    const char* code;
    double rate;
};

// The cells of every row of a page's tables, without their tags, trimmed.
std::vector<QStringList> htmlTableRows(const QByteArray& page) {
    const auto options =
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    // The lazy matches stop at the nearest closing tag, and the dot also matches line ends, so a
    // row or cell spread over several lines of the page is still found whole.
    static const QRegularExpression row("<tr[^>]*>(.*?)</tr>", options),
        cell("<td[^>]*>(.*?)</td>", options), tag("<[^>]*>");
    std::vector<QStringList> rows;
    for (auto r = row.globalMatch(QString::fromUtf8(page)); r.hasNext();) {
        QStringList cells;
        const QString inner = r.next().captured(1);
        for (auto c = cell.globalMatch(inner); c.hasNext();)
            cells << c.next().captured(1).remove(tag).trimmed();
        // A row without td cells is kept as an empty list, so the number of rows returned is the
        // number of tr elements matched in the page.
        rows.push_back(cells);
    }
    return rows;
}

// The lines of pdftotext's layout with their runs of blanks made one, empty ones left out.
QStringList layoutLines(const QString& pages) {
    QStringList out;
    for (const QString& line : pages.split('\n')) {
        const QString l = line.simplified();
        if (!l.isEmpty()) out << l;
    }
    return out;
}

// Shared data and helpers of the cut tests. Each cut helper adds one row to a cut table, bookFor
// saves a booking and returns its lab number, statement opens a screen over December 2023, and
// printed and cell read the result. Cut rows may be added before or after the booking, but must be
// there before the print.
class CutStatements : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The cut tables are made first, as the indexes put on next include the key of conscut
        // that allows one row for a consultant and department.
        testsupport::CreateDeclaredTables({"Conscut", "TestCut", "refbycut", "perfbycut", "dept"});
        core::EnsureListIndexes();
        for (const char* sql : {"insert into dept (code, name) values ('BIO', 'Biochemistry')",
                                "insert into dept (code, name) values ('HAEM', 'Haematology')",
                                "insert into dept (code, name) values ('ALG', 'Allergy')"})
            lab.conn->execute(QString::fromLatin1(sql));
        // A third department beside BIO and HAEM, with a test of its own. OLD exists to be booked
        // and then deleted from the test library.
        lab.addHead("AH", "ALG");
        lab.addTest("IGE", "AH", "ALG", 300);
        lab.addTest("OLD", "BH", "BIO", 200);
        // Starting point of every test here: percents count on the rate after the concession, and
        // a booking with a sample collector earns no referred-by cut. A test that needs another
        // rule sets it itself.
        lab.setSetting("lbcutaftconc", "Y");
        lab.setSetting("sysrefcut", "Y");
    }

    // The name is built from the code, and bookFor writes the same name into the booking, so both
    // agree when the statement groups by name.
    void consultant(const QString& code) {
        lab.conn->execute("insert into consmast (code, name) values (?, ?)", {code, "Dr " + code});
    }
    // A department's cut for referred bookings. Percent and amount can both be filled; the percent
    // then wins, and the amount counts only where the percent is 0.
    void deptCut(const QString& cons, const QString& dept, double percent, double amount = 0) {
        lab.conn->execute("insert into conscut (cons, dcode, cutp, cuta) values (?, ?, ?, ?)",
                          {cons, dept, percent, amount});
    }
    // A cut for one test, which goes before the department's cut when its percent or its amount is
    // not 0.
    void testCut(const QString& cons, const QString& test, double percent, double amount = 0) {
        lab.conn->execute("insert into testcut (ccode, tcode, cutp, cutamt) values (?, ?, ?, ?)",
                          {cons, test, percent, amount});
    }
    // The performed-by statement has its own table with a whole percent and no fixed amount.
    void perfCut(const QString& cons, const QString& dept, int cut) {
        lab.conn->execute("insert into perfbycut (ccode, dept, cut) values (?, ?, ?)",
                          {cons, dept, cut});
    }
    // A booking of the consultant through the booking save: the items at their
    // rates, a concession percent, a sample collector; paid in full unless told.
    QString bookFor(const QString& cons, std::vector<Item> items, double concp = 0,
                    const QString& collector = {}, double paid = -1, int day = 10) {
        QStringList codes;
        for (const Item& i : items) codes << QLatin1String(i.code);
        // The running number gives every booking of a test its own lab number, from LB-0000001 on,
        // so cell can find its line.
        booking::BookingEntry e =
            entry(codes, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
        e.zvDate1 = at(day).datePart();
        e.Text4 = cons;
        e.lreff = "Dr " + cons;
        e.Text5 = collector;
        double total = 0;
        for (size_t n = 0; n < items.size(); ++n) {
            // The price in the library is replaced by the rate given for the item. This relies on
            // entry making one line per code in the order of the codes.
            e.fg1[n].rate = QString::number(items[n].rate);
            total += items[n].rate;
        }
        // The form's fields are worked out here as a user would see them: items of 1000 at 10
        // percent give a concession of 100 and a net of 900. A negative paid means the whole net,
        // so the balance is 0; passing 0 would mean that nothing was paid.
        const double conc = total * concp / 100, net = total - conc;
        e.Testamt = QString::number(total);
        e.tconcp = QString::number(concp);
        e.tconcamt = QString::number(conc);
        e.amttot = QString::number(net);
        e.tamtPAID = QString::number(paid < 0 ? net : paid);
        e.balamt = QString::number(net - (paid < 0 ? net : paid));
        // EXPECT and not ASSERT, since an ASSERT can't be used in a function that returns a value.
        // A failed save is reported with the host's errors and the test goes on.
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        return e.txtlabno;
    }
    // The ticks are arranged before the click, because the selection list opens during it. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void chooseConsultants(reports::CutStatementScreen* s, const QStringList& codes) {
        tick(codes);
        s->Command1->click();
        ASSERT_EQ(s->chosenConsultants().size(), codes.size());
    }
    void chooseDepartments(reports::CutStatementScreen* s, const QStringList& codes) {
        tick(codes);
        s->Command2->click();
    }
    template <typename Screen>
    Screen* statement(const char* entry) {
        auto* s = open<Screen>(entry);
        if (!s) return nullptr;
        // The whole month, which holds the default booking day, the 10th. A menu entry that opens
        // no screen gives null, which the caller has to check.
        s->zvDate1->setValue(at(1, 0));
        s->zvDate2->setValue(at(31, 0));
        return s;
    }
    const Job& printed(reports::ReportScreen* s) {
        const size_t before = jobs.size();
        press(s, "cmdPreview");
        // One press must add exactly one job. If it adds none, the empty job returned makes the
        // following comparisons fail with a message and keeps an older job from being read by
        // mistake.
        EXPECT_EQ(jobs.size(), before + 1);
        static const Job none;
        return jobs.size() > before ? jobs.back() : none;
    }
    // The cell of the booking's line under the caption.
    static QString cell(const Job& j, const QString& labNo, const QString& caption) {
        // The two screens write this caption differently, so both forms are looked for. A missing
        // column or line returns a text naming it, which no expected figure equals, so the failure
        // says what was missing.
        const int lab =
            int(j.captions.indexOf(j.captions.contains("Lab No.") ? "Lab No." : "LAB NO."));
        const int c = int(j.captions.indexOf(caption));
        if (lab < 0 || c < 0) return "<no column " + caption + ">";
        for (const QStringList& r : j.rows)
            if (r[lab] == labNo) return r[c];
        return "<no line " + labNo + ">";
    }
};

}  // namespace

TEST_P(CutStatements, ReferredByStatementComputesEachBookingsCut) {
    QStringList all;
    // One consultant for each case, so the cut rows of one case can't change the figures of
    // another.
    for (int n = 1; n <= 14; ++n) {
        consultant(QStringLiteral("DR%1").arg(n));
        all << QStringLiteral("DR%1").arg(n);
    }
    // After the concession the cut is 20 percent of 900, so 180. Otherwise it is 20 percent of
    // 1000 less the whole concession of 100, so 100.
    deptCut("DR1", "BIO", 20);
    const QString concession = bookFor("DR1", {{"GLU", 1000}}, 10);
    // A test cut of 10 % beats the department's 20 %; one of 0 % and 0 does not.
    testCut("DR2", "GLU", 10);
    deptCut("DR2", "BIO", 20);
    const QString testWins = bookFor("DR2", {{"GLU", 500}});
    testCut("DR3", "GLU", 0, 0);
    deptCut("DR3", "BIO", 20);
    const QString deptWins = bookFor("DR3", {{"GLU", 500}});
    // An amount of 50 per item that has a rate, under a concession too; none for
    // the line at rate 0.
    deptCut("DR4", "BIO", 0, 50);
    deptCut("DR4", "HAEM", 0, 50);
    const QString fixed = bookFor("DR4", {{"GLU", 0}, {"CBC", 100}}, 50);
    // A percent and an amount: the percent alone counts.
    testCut("DR5", "GLU", 10, 30);
    const QString percentOnly = bookFor("DR5", {{"GLU", 200}});
    // A collector is named on this booking: its cut is 20 only while the collector setting is off,
    // else 0.
    deptCut("DR6", "BIO", 20);
    const QString collected = bookFor("DR6", {{"GLU", 100}}, 0, "SC1");
    // 10 percent of 375 is 37.5 and becomes 38; for the next booking, 10 percent of 365 is 36.5
    // and becomes 36. A half goes to the even number.
    deptCut("DR7", "BIO", 10);
    const QString halfUp = bookFor("DR7", {{"GLU", 375}});
    deptCut("DR8", "BIO", 10);
    const QString halfDown = bookFor("DR8", {{"GLU", 365}});
    // When the concession is taken from the cut, 20 less 50 leaves -30, and this statement shows
    // the negative figure.
    deptCut("DR9", "BIO", 20);
    const QString negative = bookFor("DR9", {{"GLU", 100}}, 50);
    // A code the library no longer has: Misc., and only its test cut counts.
    testCut("DR10", "OLD", 10);
    deptCut("DR10", "BIO", 50);
    // The booking is saved while the test still exists, and the test is deleted afterwards, so its
    // line keeps a code that no library row explains.
    const QString gone = bookFor("DR10", {{"OLD", 200}});
    lab.conn->execute("delete from testlib where code = 'OLD'");
    // A profile and a plain test of one department.
    deptCut("DR11", "BIO", 10);
    const QString profile = bookFor("DR11", {{"LFT", 600}, {"GLU", 80}});
    // Cancelled: its amounts 0, the test rows' rates kept.
    deptCut("DR12", "BIO", 20);
    const QString cancelled = bookFor("DR12", {{"GLU", 500}});
    ASSERT_TRUE(booking::CancelLabBooking(cancelled, "wrong patient"));
    // DR13 has no cut row at all, so the cut is 0 under every setting; the booking is here for its
    // balance.
    const QString balance = bookFor("DR13", {{"GLU", 1000}}, 0, {}, 400);
    payLater(balance, 100, at(12));
    // Two cut rows of one department, as a database made before the key holds them:
    // the schema step makes them one with the larger percent, which counts as it did.
    const QString key = core::IndexName("Conscut", {"DCODE", "CONS"});
    // The key would refuse the second row, so it is dropped first. MariaDB wants the table named
    // in the statement, the local file doesn't.
    lab.conn->execute(lab.maria ? "drop index " + key + " on conscut" : "drop index " + key);
    deptCut("DR14", "BIO", 5);
    deptCut("DR14", "BIO", 15);
    core::EnsureListIndexes();
    // The rows of 5 and 15 percent have become one of 15, so the booking of 200 that follows earns
    // 30.
    EXPECT_EQ(lab.rowsOf("select cutp from conscut where cons = 'DR14'"), QStringList{"15"});
    const QString twoRows = bookFor("DR14", {{"GLU", 200}});

    auto* s = statement<reports::FRMCONSULTANCUTS>("mnuconscutrep");
    ASSERT_TRUE(s);
    chooseConsultants(s, all);
    struct Settings {
        const char* afterConcession;
        const char* collectorNoCut;
    };
    // Per booking: its CUT under ("Y","Y"), ("N",""), ("", "Y").
    struct Expected {
        QString labNo;
        QString cut[3];
    };
    // The third pair leaves the first setting empty, which works like N: the first booking gets
    // 100 and not 180. An empty collector setting works like N too.
    const Settings settings[] = {{"Y", "Y"}, {"N", ""}, {"", "Y"}};
    const Expected expected[] = {
        {concession, {"180", "100", "100"}}, {testWins, {"50", "50", "50"}},
        {deptWins, {"100", "100", "100"}},   {fixed, {"50", "50", "50"}},
        {percentOnly, {"20", "20", "20"}},   {collected, {"0", "20", "0"}},
        {halfUp, {"38", "38", "38"}},        {halfDown, {"36", "36", "36"}},
        {negative, {"10", "-30", "-30"}},    {gone, {"20", "20", "20"}},
        {profile, {"68", "68", "68"}},       {cancelled, {"0", "0", "0"}},
        {balance, {"0", "0", "0"}},          {twoRows, {"30", "30", "30"}}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(std::string(settings[k].afterConcession) + "/" + settings[k].collectorNoCut);
        // Changed while the screen is open: each print reads the settings anew, with the same
        // consultants still chosen.
        lab.setSetting("lbcutaftconc", settings[k].afterConcession);
        lab.setSetting("sysrefcut", settings[k].collectorNoCut);
        const Job& j = printed(s);
        for (const Expected& e : expected)
            EXPECT_EQ(cell(j, e.labNo, "CUT"), e.cut[k]) << e.labNo.toStdString();
    }
    const Job& j = jobs.back();
    // Misc. and the profile come before the departments, in code order.
    const QStringList tail = j.captions.mid(j.captions.indexOf("CUT"));
    // ALG has a column though nothing was booked in it. The Profile Test and Misc. columns are
    // there because bookings need them; statements without such bookings, further down, have
    // neither.
    EXPECT_EQ(tail, (QStringList{"CUT", "Profile Test", "Misc.", "ALG", "BIO", "HAEM"}));
    struct Amounts {
        QString labNo;
        const char *amt, *conc, *net, *misc, *profile, *bio, *haem;
    };
    // Empty and 0 differ: a department is empty when the booking has no line in it and 0 when its
    // lines add up to 0, as with GLU at rate 0. Department columns hold the rate before the
    // concession, so 1000 stands under BIO beside a net of 900. The cancelled booking shows
    // nothing under BIO although its test rows keep their rate.
    const Amounts amounts[] = {
        {concession, "1000", "100", "900", "", "0", "1000", ""},
        {fixed, "100", "50", "50", "", "0", "0", "100"},
        {collected, "100", "0", "100", "", "0", "100", ""},
        {gone, "200", "0", "200", "200", "0", "", ""},
        {profile, "680", "0", "680", "", "600", "80", ""},
        {cancelled, "0", "0", "0", "", "0", "", ""},
    };
    for (const Amounts& a : amounts) {
        SCOPED_TRACE(a.labNo.toStdString());
        EXPECT_EQ(cell(j, a.labNo, "Total Amt"), a.amt);
        EXPECT_EQ(cell(j, a.labNo, "Conc."), a.conc);
        EXPECT_EQ(cell(j, a.labNo, "Net Amt"), a.net);
        EXPECT_EQ(cell(j, a.labNo, "Misc."), a.misc);
        EXPECT_EQ(cell(j, a.labNo, "Profile Test"), a.profile);
        EXPECT_EQ(cell(j, a.labNo, "BIO"), a.bio);
        EXPECT_EQ(cell(j, a.labNo, "HAEM"), a.haem);
    }
    // 1000 billed, 400 paid at booking and 100 later.
    s->txtBalance->setText("10");
    EXPECT_EQ(cell(printed(s), balance, "Balance"), "500");
}

// The booking has 100 in BIO, 100 in HAEM and 300 in ALG, each at 20 percent. With ALG not chosen
// the cut is 20 + 20 = 40 instead of 100, while Total Amt stays that of the whole booking, 500.
TEST_P(CutStatements, ReferredByStatementKeepsChosenDepartmentsAndWholeAmounts) {
    consultant("DR1");
    for (const char* d : {"BIO", "HAEM", "ALG"}) deptCut("DR1", d, 20);
    const QString lab1 = bookFor("DR1", {{"GLU", 100}, {"CBC", 100}, {"IGE", 300}});
    auto* s = statement<reports::FRMCONSULTANCUTS>("mnuconscutrep");
    chooseConsultants(s, {"DR1"});
    chooseDepartments(s, {"BIO", "HAEM"});
    const Job& j = printed(s);
    const QStringList tail = j.captions.mid(j.captions.indexOf("CUT"));
    EXPECT_EQ(tail, (QStringList{"CUT", "BIO", "HAEM"}));
    EXPECT_EQ(cell(j, lab1, "CUT"), "40");
    EXPECT_EQ(cell(j, lab1, "Total Amt"), "500");
    EXPECT_EQ(cell(j, lab1, "BIO"), "100");
    EXPECT_EQ(cell(j, lab1, "HAEM"), "100");
}

// Works through the performed-by statement, where a test's cut can't fall below 0. At 100 with 50
// percent concession the cut is 10 after the concession; with the concession taken off the cut it
// would be 20 - 50 = -30 and is shown as 0. The referred-by statement shows -30 for the same
// figures.
TEST_P(CutStatements, PerformedByStatementHoldsEachTestsCutAtZero) {
    QStringList all;
    for (int n = 1; n <= 9; ++n) {
        consultant(QStringLiteral("DR%1").arg(n));
        all << QStringLiteral("DR%1").arg(n);
    }
    // The composite lies in BIO while CBC, one of its members, lies in HAEM. Its 600 must appear
    // once under BIO and earn 60, not once per member or department.
    lab.addComposite("MIX", "BIO", {"GLU", "CBC"});
    perfCut("DR1", "BIO", 20);
    // 20 percent of 270 is 54; with the setting at N it is 60 less the concession of 30, so 30.
    const QString share = bookFor("DR1", {{"GLU", 300}}, 10);
    perfCut("DR2", "BIO", 20);
    const QString half = bookFor("DR2", {{"GLU", 100}}, 50);
    perfCut("DR3", "BIO", 20);
    const QString whole = bookFor("DR3", {{"GLU", 100}}, 100);
    // No row for HAEM: 0 on its tests; two departments, one CUT.
    perfCut("DR4", "BIO", 10);
    const QString two = bookFor("DR4", {{"GLU", 100}, {"CBC", 200}});
    perfCut("DR5", "BIO", 10);
    // 12.5 becomes 12 here and 13.5 becomes 14 for the next booking, the same rounding to the even
    // number as on the other statement.
    const QString down = bookFor("DR5", {{"GLU", 125}});
    perfCut("DR6", "BIO", 10);
    const QString up = bookFor("DR6", {{"GLU", 135}});
    // A composite whose members lie in two departments counts once, in its own.
    perfCut("DR7", "BIO", 10);
    perfCut("DR7", "HAEM", 10);
    const QString composite = bookFor("DR7", {{"MIX", 600}});
    perfCut("DR8", "BIO", 20);
    const QString cancelled = bookFor("DR8", {{"GLU", 500}});
    ASSERT_TRUE(booking::CancelLabBooking(cancelled, "wrong patient"));

    auto* s = statement<reports::frmconscutperform>("perfcutreport");
    ASSERT_TRUE(s);
    chooseConsultants(s, all);
    struct Expected {
        QString labNo;
        QString cut[2];  // "Y", "N"
        const char *bio, *haem;
    };
    const Expected expected[] = {
        {share, {"54", "30"}, "300", ""},     {half, {"10", "0"}, "100", ""},
        {whole, {"0", "0"}, "100", ""},       {two, {"10", "10"}, "100", "200"},
        {down, {"12", "12"}, "125", ""},      {up, {"14", "14"}, "135", ""},
        {composite, {"60", "60"}, "600", ""}, {cancelled, {"0", "0"}, "", ""}};
    // The order of the settings must match the order of the figures in cut: Y first, then N.
    for (int k = 0; k < 2; ++k) {
        lab.setSetting("lbcutaftconc", k == 0 ? "Y" : "N");
        const Job& j = printed(s);
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.labNo.toStdString());
            EXPECT_EQ(cell(j, e.labNo, "CUT"), e.cut[k]);
            EXPECT_EQ(cell(j, e.labNo, "BIO"), e.bio);
            EXPECT_EQ(cell(j, e.labNo, "HAEM"), e.haem);
        }
    }
    const Job& j = jobs.back();
    EXPECT_EQ(j.captions, (QStringList{"LAB NO.", "DATE", "NAME", "TESTCODES", "Total Amt", "Conc.",
                                       "Net Amt", "CUT", "ALG", "BIO", "HAEM"}));
    EXPECT_EQ(j.title, "PERFORMED BY STATEMENT FROM 01/12/2023 TO 31/12/2023");
    EXPECT_EQ(j.group, "CONSNAME");
    EXPECT_EQ(cell(j, share, "Conc."), "30");

    // A department filter keeps a booking without its tests, whole amounts, CUT 0.
    chooseDepartments(s, {"HAEM"});
    const Job& f = printed(s);
    // The booking has only a BIO test, yet its line stays, with the total of 300 and the net of
    // 270. Only the cut and the department columns follow the filter.
    EXPECT_EQ(cell(f, share, "Total Amt"), "300");
    EXPECT_EQ(cell(f, share, "Net Amt"), "270");
    EXPECT_EQ(cell(f, share, "CUT"), "0");
    EXPECT_EQ(cell(f, share, "HAEM"), "");
    EXPECT_EQ(cell(f, two, "HAEM"), "200");

    // A width for the test names brings them back, and it is remembered.
    s->txttname->setText("20");
    EXPECT_TRUE(printed(s).captions.contains("TestNames"));
    // Closing comes before the second opening, so the width read from the new screen has been kept
    // outside the closed one.
    s->close();
    settle();
    auto* again = statement<reports::frmconscutperform>("perfcutreport");
    EXPECT_EQ(again->txttname->text(), "20");
}

TEST_P(CutStatements, ReferredByStatementScreenGroupsAndOptions) {
    for (const char* c : {"DR1", "DR2", "DR3"}) consultant(c);
    deptCut("DR2", "BIO", 10);
    // Saved in an order that differs from both the consultants' order and the printed order: DR2,
    // DR1, DR3, DR2. The lines must come out as DR1's, DR2's two by number, then DR3's.
    const QString b1 = bookFor("DR2", {{"GLU", 100}});
    const QString b2 = bookFor("DR1", {{"CBC", 150}});
    const QString b3 = bookFor("DR3", {{"ESR", 50}});
    const QString b4 = bookFor("DR2", {{"GLU", 80}});
    auto* s = statement<reports::FRMCONSULTANCUTS>("mnuconscutrep");
    EXPECT_EQ(s->windowTitle(), "Consultant Wise Cuts Report");
    EXPECT_EQ(s->lblHead->text(), "Referred by Consultant Cuts Report");
    chooseConsultants(s, {"DR1", "DR2", "DR3"});
    const Job& j = printed(s);
    // First use: no test names and no balance until a width is typed.
    EXPECT_EQ(j.captions, (QStringList{"Lab No.", "Date", "Name", "Test Codes", "Total Amt",
                                       "Conc.", "Net Amt", "CUT", "ALG", "BIO", "HAEM"}));
    EXPECT_EQ(j.widths, (std::vector<int>{10, 10, 15, 15, 10, 5, 10, 8, 5, 5, 5}));
    EXPECT_EQ(j.title, "STATEMENT FROM 01/Dec/2023 TO 31/Dec/2023");
    EXPECT_EQ(j.group, "CONSNAME");
    EXPECT_EQ(j.groupCaption, "{[.CONSNAME]|r_trim}");
    EXPECT_EQ(j.column("Lab No."), (QStringList{b2, b1, b4, b3}));  // by name, then number
    EXPECT_FALSE(j.sumOnly);
    EXPECT_FALSE(j.newPage);
    EXPECT_EQ(j.extraSpace, 0);

    // All options are set together and then printed once; each has its own mark in the job. The
    // two widths bring in the columns for test names and balance that the first print lacked.
    s->Check1->setChecked(true);
    s->chkpagebreak->setChecked(true);
    s->chkshowdatewithcons->setChecked(true);
    s->Chkextraspace->setChecked(true);
    s->txttname->setText("20");
    s->txtBalance->setText("10");
    const Job& o = printed(s);
    EXPECT_TRUE(o.sumOnly);
    EXPECT_TRUE(o.newPage);
    EXPECT_EQ(o.extraSpace, 1);
    // The period in the group caption has years of two digits, while the title has four.
    EXPECT_EQ(o.groupCaption, "{[.CONSNAME]|r_trim} (01/Dec/23 to 31/Dec/23)");
    EXPECT_TRUE(o.captions.contains("Test Names"));
    EXPECT_TRUE(o.captions.contains("Balance"));

    // F6: refused to a user, the footer panel for a manager; its lines print.
    QApplication::setActiveWindow(s->window());
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // it sends F6.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s->window()));
    core::app().currentUserRole = "USER";
    // The message is announced before the key press, since it comes up while the key is being
    // handled.
    prompts.expectMessage("You need Manager password to access this option");
    key(s->Command1, Qt::Key_F6);
    EXPECT_FALSE(s->frameFooter->isVisible());
    core::app().currentUserRole = "MANAGER";
    key(s->Command1, Qt::Key_F6);
    EXPECT_TRUE(s->frameFooter->isVisible());
    s->txtf[0]->setText("Checked by");
    s->txtf[2]->setText("Accounts");
    // F6 works as a switch: pressed inside the panel it hides it again, and the typed lines stay.
    key(s->txtf[2], Qt::Key_F6);
    EXPECT_FALSE(s->frameFooter->isVisible());
    const Job& f = printed(s);
    // Each line keeps its own place: the second is left empty, and the third box still prints
    // third.
    EXPECT_EQ(f.footers.mid(0, 6), (QStringList{"Checked by", "", "Accounts", "", "", ""}));

    // The selection buttons light in their own colour with the focus.
    s->Command2->setFocus();
    EXPECT_TRUE(s->Command2->styleSheet().contains("rgb(255, 192, 128)"));
    EXPECT_TRUE(s->Command1->styleSheet().contains("rgb(192, 192, 192)"));

    // Closed and reopened: the one window, the widths and the footer remembered.
    s->close();
    settle();
    // The pointer is set anew, because the closed screen must not be used any more.
    s = statement<reports::FRMCONSULTANCUTS>("mnuconscutrep");
    EXPECT_EQ(s->txttname->text(), "20");
    EXPECT_EQ(s->txtf[0]->text(), "Checked by");
    frame->runMenu("mnuconscutrep");
    // Choosing the menu entry while the screen is open brings no second one.
    EXPECT_EQ(frame->findChildren<reports::FRMCONSULTANCUTS*>().size(), 1);
}

TEST_P(CutStatements, ReferredByStatementOutputs) {
    // The text output is compared byte for byte, so these settings are given fixed values before
    // the screen is opened.
    lab.setSetting("sypg12inch", "N");
    lab.setSetting("syreprundat", "N");
    lab.setSetting("syleft", "0");
    for (const char* c : {"DR1", "DR2"}) consultant(c);
    deptCut("DR1", "BIO", 10);
    deptCut("DR2", "HAEM", 20);
    bookFor("DR1", {{"GLU", 375}});
    bookFor("DR1", {{"LFT", 600}, {"CBC", 150}}, 10);
    bookFor("DR2", {{"CBC", 150}}, 0, "SC1");
    // With this setting at N the collector on DR2's booking doesn't take the cut away: 20 percent
    // of 150 gives 30. The concession setting stays at Y from SetUp.
    lab.setSetting("sysrefcut", "N");
    record(true);
    auto* s = statement<reports::FRMCONSULTANCUTS>("mnuconscutrep");
    chooseConsultants(s, {"DR1", "DR2"});
    s->chkshowdatewithcons->setChecked(true);

    // The text output, byte for byte.
    testsupport::expectGolden(QStringLiteral(CORV_REPORTS_GOLDEN), "referredby.txt",
                              testsupport::draftPreviewOf([&] { press(s, "cmdFile"); }),
                              lab.folder.file("."));

    // HTML, well formed; "Summary Only" leaves the group captions and the totals
    // alone. By hand: DR1 10 % of GLU's 375 (37.5, to the even 38) and of LFT's
    // 600 less its 10 % concession (54), nothing on CBC in HAEM; DR2 20 % of CBC.
    s->Check1->setChecked(true);
    const QByteArray page =
        testsupport::htmlOutputOf([&] { press(s, "cmdHTML"); }, lab.folder.file("."));
    EXPECT_TRUE(page.contains("STATEMENT FROM 01/Dec/2023 TO 31/Dec/2023"));
    // A summary must not carry the line of a single booking, so none of the three lab numbers may
    // be in the page.
    for (const char* labNo : {"LB-0000001", "LB-0000002", "LB-0000003"})
        EXPECT_FALSE(page.contains(labNo)) << labNo;
    std::vector<QStringList> table = htmlTableRows(page);
    // One row of captions, a caption and a total for each of two consultants, and the grand total.
    ASSERT_EQ(table.size(), 6u) << page.toStdString();
    // The first four captions belong to the text columns, which carry no totals.
    EXPECT_EQ(table[0].mid(4), (QStringList{"Total Amt", "Conc.", "Net Amt", "CUT", "Profile Test",
                                            "ALG", "BIO", "HAEM"}));
    // Amounts have two decimals and a thousands comma, but a zero is a bare 0. The two cuts of 92
    // and 30 give the grand total of 122, and 1,125 and 150 give 1,275.
    const std::vector<QStringList> figures{
        {"DR DR1 (01/Dec/23 to 31/Dec/23)"},
        {"Total (2)", "", "", "", "1,125.00", "75.00", "1,050.00", "92.00", "600.00", "0", "375.00",
         "150.00"},
        {"DR DR2 (01/Dec/23 to 31/Dec/23)"},
        {"Total (1)", "", "", "", "150.00", "0", "150.00", "30.00", "0", "0", "0", "150.00"},
        {"Grand total (3)", "", "", "", "1,275.00", "75.00", "1,200.00", "122.00", "600.00", "0",
         "375.00", "300.00"}};
    EXPECT_EQ(std::vector<QStringList>(table.begin() + 1, table.end()), figures);

    // The PDF from the preview.
    s->Check1->setChecked(false);
    prompts.allowAnyMessage();
    const QString pdf =
        testsupport::previewPdfOf([&] { press(s, "cmdPreview"); }, lab.folder.file("."));
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    const QString pages = testsupport::pdfPageTexts(pdf).join("\n");
    // Zero and empty cells leave no text in the PDF, so a line holds fewer words than there are
    // columns: the first booking shows 375 375 38 375 for total, net, cut and BIO, with nothing
    // for its concession. The lines therefore check figures and order, not the column a figure
    // stands in.
    EXPECT_EQ(
        layoutLines(pages),
        (QStringList{"Page No. 1", "STATEMENT FROM 01/Dec/2023 TO 31/Dec/2023",
                     "Lab No. Date Name Test Codes Total Amt Conc. Net Amt CUT Profile Test "
                     "ALG BIO HAEM",
                     "DR DR1 (01/Dec/23 to 31/Dec/23)",
                     "LB-0000001 10/12/23 Asha Rao GLU 375 375 38 375",
                     "LB-0000002 10/12/23 Asha Rao LFT,CBC 750 75 675 54 600 150",
                     "Total (2) 1125 75 1050 92 600 375 150", "DR DR2 (01/Dec/23 to 31/Dec/23)",
                     "LB-0000003 10/12/23 Asha Rao CBC 150 150 30 150", "Total (1) 150 150 30 150",
                     "G. Total (3) 1275 75 1200 122 600 375 300"}))
        << pages.toStdString();
}

// A month of 30,000 bookings of 20 consultants: every consultant's cut, amount
// and department totals on both statements against plain SQL over the same rows.
// Rates are multiples of 200 and percents of 5, so each booking's cut is whole
// and rounding cannot hide a difference.
TEST_P(CutStatements, MonthsStatementsEqualAnIndependentSum) {
    const char* items[][2] = {
        {"GLU", "200"}, {"CBC", "400"}, {"ESR", "200"}, {"LFT", "600"}, {"IGE", "800"}};
    // All rows go in under one transaction, so the thousands of inserts need one commit.
    core::InTransaction(*lab.conn, [&] {
        for (int c = 1; c <= 20; ++c) {
            const QString cons = QStringLiteral("DR%1").arg(c);
            // The cut rows are spread by divisibility so that the rules meet: every fifth
            // consultant also has an amount of 30, which the percent must override, every third
            // has a fixed amount in ALG, every fourth a test percent on GLU and every sixth a test
            // amount on LFT. Even consultants have no performed-by row for HAEM and must earn 0
            // there.
            deptCut(cons, "BIO", c % 2 ? 10 : 20, c % 5 == 0 ? 30 : 0);
            deptCut(cons, "HAEM", 15);
            if (c % 3 == 0) deptCut(cons, "ALG", 0, 50);
            if (c % 4 == 0) testCut(cons, "GLU", 5);
            if (c % 6 == 0) testCut(cons, "LFT", 0, 25);
            perfCut(cons, "BIO", c % 2 ? 5 : 25);
            if (c % 2) perfCut(cons, "HAEM", 10);
        }
        QStringList bookings, tests;
        auto flush = [&] {
            // Without rows the statement would end after "values" and fail. 30000 is a multiple of
            // 500, so the last call below finds the lists empty.
            if (bookings.isEmpty()) return;
            lab.conn->execute(
                "insert into labm (labno, tdate, patname, consname, refcon, samcon, ramt, conca, "
                "amt, concp, CancelLab, testcodes) values " +
                bookings.join(','));
            lab.conn->execute("insert into labtest (labno, tcode, bcode, dcode, rate) values " +
                              tests.join(','));
            bookings.clear();
            tests.clear();
        };
        for (int n = 1; n <= 30000; ++n) {
            // The quotes are part of the text, since it goes into the SQL as a literal.
            const QString labNo = QStringLiteral("'M%1'").arg(n, 8, 10, QLatin1Char('0'));
            // Each consultant gets every twentieth booking, 1500 in all. The concession depends on
            // n % 4, so it falls on all bookings of consultants 1, 5, 9, 13 and 17 and on none of
            // the others.
            const int cons = n % 20 + 1;
            const int concp = n % 4 == 0 ? 50 : 0;
            const bool cancelled = n % 97 == 0;
            double total = 0;
            for (int k = 0; k < 1 + n % 3; ++k) {
                // Steps of two through five items never meet the same item twice within three, so
                // a booking has no repeated code. Booking 2 has three items: ESR, IGE and CBC,
                // together 1400.
                const auto& it = items[(n + k * 2) % 5];
                const QString code = QLatin1String(it[0]);
                total += QByteArray(it[1]).toDouble();
                // A composite's member rows each carry the whole item's rate.
                const QStringList members =
                    code == "LFT" ? QStringList{"ALT", "AST"} : QStringList{code};
                // LFT is written as two rows with its own code in bcode and 600 in each, while
                // total counts the 600 once. A sum over the plain rows would count it twice.
                for (const QString& member : members)
                    tests << QStringLiteral("(%1, '%2', '%3', 'X', %4)")
                                 .arg(labNo, member, code, QLatin1String(it[1]));
            }
            // A cancelled booking has amounts of 0, but its test rows above keep their rates, so a
            // statement that forgot to leave it out would show too much cut.
            const double conc = cancelled ? 0 : total * concp / 100;
            const double billed = cancelled ? 0 : total;
            // The last booking falls 2,580,000 seconds after the start, on 30 December at 20:40,
            // so all of them are inside the period.
            const int at = n * 86;  // every 86 seconds of the month
            const base::DateTime when = base::DateTime::fromParts(
                2023, 12, 1 + at / 86400, at % 86400 / 3600, at % 3600 / 60, at % 60);
            // The consultant's number fills both places marked %3, giving the name DR 5 and the
            // code DR5. A collector is set where n % 10 is 0, which is on all bookings of
            // consultants 1 and 11, so their referred-by cut adds up to 0.
            bookings << QStringLiteral(
                            "(%1, %2, 'Patient', 'DR %3', 'DR%3', '%4', %5, %6, %7, %8, %9, 'T')")
                            .arg(labNo, core::SqlDateTime(when))
                            .arg(cons)
                            .arg(n % 10 == 0 ? "SC1" : "")
                            .arg(billed)
                            .arg(conc)
                            .arg(billed - conc)
                            .arg(concp)
                            .arg(cancelled ? 1 : 0);
            if (bookings.size() == 500) flush();
        }
        flush();
    });
    lab.setSetting("lbcutaftconc", "Y");
    lab.setSetting("sysrefcut", "Y");
    QStringList all;
    for (int c = 1; c <= 20; ++c) all << QStringLiteral("DR%1").arg(c);
    // The empty list of departments means all of them.
    const reports::CutStatementRequest request{
        all,
        {},
        reports::DayPeriod(base::DateTime::fromParts(2023, 12, 1),
                           base::DateTime::fromParts(2023, 12, 31))};

    // What the statement's lines add up to, per consultant name.
    auto totals = [](reports::CutStatementKind kind, const reports::CutStatementRequest& r) {
        reports::CutStatement st = reports::ComputeCutStatement(kind, r);
        QMap<QString, QStringList> out;
        QMap<QString, std::array<double, 5>> sums;
        for (st.rows.moveFirst(); !st.rows.eof(); st.rows.moveNext()) {
            // A name met for the first time starts with five zeros. The slots are cut, amount,
            // net, BIO and HAEM, in the order the SQL below selects them.
            auto& t = sums[core::ToStr(st.rows.value("Consname"))];
            t[0] += core::ToDbl(st.rows.value("Cut"));
            t[1] += core::ToDbl(st.rows.value("Amt"));
            t[2] += core::ToDbl(st.rows.value("NAmt"));
            // ALG is left out on both sides of the comparison. Whatever is neither ALG nor BIO is
            // added to HAEM's slot, so a further department in the data would need a slot of its
            // own.
            for (const reports::CutStatementColumn& c : st.columns)
                if (c.dept != "ALG")
                    t[c.dept == "BIO" ? 3 : 4] += core::ToDbl(st.rows.value(c.field));
        }
        // Both sides are turned into text with two decimals, so tiny differences between sums of
        // doubles don't count.
        for (auto i = sums.begin(); i != sums.end(); ++i)
            for (double v : *i) out[i.key()] << QString::number(v, 'f', 2);
        return out;
    };
    // The same from plain SQL: one line per consultant name.
    auto independent = [&](const QString& itemCut, const QString& cutJoins, bool profilesApart) {
        // Applied to the items only: a cancelled booking still counts in the outer query, with its
        // amounts of 0 and no items.
        const QString live = "(mm.CancelLab is null or mm.CancelLab <> 1)";
        // The innermost query makes the member rows of a composite one item. The items are then
        // added up per booking before they are joined to labm; joined directly, a booking's
        // amounts would be counted once for each item. Cut tables are joined with left outer
        // joins, so a missing cut row means 0 and the item stays. The cut expression and the
        // columns it reads are passed in, as the two statements differ there.
        const QString sql =
            "select m.consname, sum(coalesce(x.cut, 0)), sum(m.ramt), sum(m.amt), "
            "sum(coalesce(x.bio, 0)), sum(coalesce(x.haem, 0)) from labm m left outer join "
            "(select i.labno, sum(" +
            itemCut + ") as cut, sum(case when i.dcode = 'BIO' " +
            (profilesApart ? "and i.ispf <> 'Y' " : "") +
            "then i.rate else 0 end) as bio, sum(case when i.dcode = 'HAEM' then i.rate else 0 "
            "end) "
            "as haem from (select t.labno, t.rate, l.dcode, l.ispf, mm.concp, mm.samcon" +
            cutJoins +
            " from (select labno, bcode, rate from labtest group by labno, bcode, rate) t inner "
            "join labm mm on mm.labno = t.labno left outer join testlib l on l.code = t.bcode "
            "left outer join testcut tc on tc.ccode = mm.refcon and tc.tcode = t.bcode left "
            "outer join conscut cc on cc.cons = mm.refcon and cc.dcode = l.dcode left outer "
            "join perfbycut pc on pc.ccode = mm.refcon and pc.dept = l.dcode where " +
            live +
            ") i group by i.labno) x on x.labno = m.labno where m.tdate >= ? and m.tdate < ? "
            "group by m.consname";
        QMap<QString, QStringList> out;
        db::Recordset rs = lab.conn->query(sql, request.period.params());
        for (; !rs.eof(); rs.moveNext()) {
            QStringList v;
            for (int f = 1; f <= 5; ++f) v << QString::number(core::ToDbl(rs.value(f)), 'f', 2);
            out[core::ToStr(rs.value(0)).toUpper()] = v;
        }
        return out;
    };
    // Referred-by: the test cut when it has a percent or an amount, else the
    // department's; a percent on the rate after the concession share, else the
    // amount; nothing on a booking with a sample collector; a profile's rate
    // apart from its department's.
    const QString chosen = "case when coalesce(tc.cutp, 0) = 0 and coalesce(tc.cutamt, 0) = 0";
    // Gives the item its percent p and amount a. The CASE text in chosen is left open, and each
    // use adds its own results and end. A test cut of 0 percent and 25 is a filled one, so p is 0
    // and a is 25 even where the department has a percent.
    const QString referred =
        ", " + chosen + " then coalesce(cc.cutp, 0) else coalesce(tc.cutp, 0) end as p, " + chosen +
        " then coalesce(cc.cuta, 0) else coalesce(tc.cutamt, 0) end as a";
    // The order of the branches is the rule: collector first, then percent, then rate 0, then
    // amount. GLU at 200 for consultant 5, with 50 percent concession and a cut of 10 percent and
    // 30, gives 10 percent of 100, so 10; the 30 is not reached.
    const QString referredCut =
        "case when i.samcon is not null and trim(i.samcon) <> '' then 0 when i.p <> 0 then "
        "i.p / 100.0 * (i.rate - i.concp / 100.0 * i.rate) when i.rate = 0 then 0 else i.a end";
    const auto expectedReferred = independent(referredCut, referred, true);
    // Keeps the comparison from passing on two empty results.
    EXPECT_EQ(expectedReferred.size(), 20);
    EXPECT_EQ(totals(reports::CutStatementKind::ReferredBy, request), expectedReferred);
    // Performed-by: the department's percent on the rate after the share.
    const auto expectedPerformed = independent("i.p / 100.0 * (i.rate - i.concp / 100.0 * i.rate)",
                                               ", coalesce(pc.cut, 0) as p", {});
    // Here a profile's rate stays with its department, so the false passed above leaves LFT in the
    // BIO sum.
    EXPECT_EQ(totals(reports::CutStatementKind::PerformedBy, request), expectedPerformed);

    // Two workstations at once: each statement holds its own consultant's lines,
    // and neither leaves a table behind.
    db::ConnectionPtr other = lab.maria ? lab.maria->openAnother() : [&] {
        // The local file is opened a second time by its path; on MariaDB the server gives another
        // connection.
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(lab.conn->localFilePath(), false);
        return c;
    }();
    // Taken before either statement is computed, to be compared once both have been.
    const QStringList tablesBefore = lab.conn->tables();
    reports::CutStatementRequest one = request, two = request;
    one.consultants = {"DR1"};
    two.consultants = {"DR2"};
    reports::CutStatement a =
        reports::ComputeCutStatement(reports::CutStatementKind::ReferredBy, one);
    reports::CutStatement b =
        reports::ComputeCutStatement(reports::CutStatementKind::ReferredBy, two, other.get());
    // Every booking has a line, cancelled ones included: 30000 among 20 consultants is 1500. The
    // lines of the first statement are read only after the second was computed, so a mix-up would
    // show in the names.
    EXPECT_EQ(a.rows.recordCount(), 1500);
    EXPECT_EQ(b.rows.recordCount(), 1500);
    for (a.rows.moveFirst(); !a.rows.eof(); a.rows.moveNext())
        ASSERT_EQ(core::ToStr(a.rows.value("Consname")), "DR 1");
    EXPECT_EQ(lab.conn->tables(), tablesBefore);
}

// Checks both menu entries through the screens' common base: a print without a consultant is
// refused with a message, and a user without the right to the masters gets no screen.
TEST_P(CutStatements, CutStatementsNeedAConsultantAndTheMastersRight) {
    consultant("DR1");
    for (const char* entry : {"mnuconscutrep", "perfcutreport"}) {
        SCOPED_TRACE(entry);
        auto* s = statement<reports::CutStatementScreen>(entry);
        ASSERT_TRUE(s);
        prompts.expectMessage("First Select a Consultant");
        press(s, "cmdPreview");
        // After the message the focus is on the button that chooses consultants.
        EXPECT_EQ(QApplication::focusWidget(), s->Command1);
        chooseConsultants(s, {"DR1"});
        // Leaving the list with Esc drops the consultant chosen before, so the next print is
        // refused again.
        whenShown("MULSEL", [](QWidget* w) {
            QTest::keyClick(w->findChild<QTableView*>("MSHFlexGrid1"), Qt::Key_Escape);
        });
        s->Command1->click();
        prompts.expectMessage("First Select a Consultant");
        press(s, "cmdPreview");
        EXPECT_TRUE(jobs.empty());
        s->close();
        settle();
    }
    // Comes after both screens were closed, so the search at the end would find one only if a
    // refused menu entry had opened it.
    denyMasters();
    prompts.expectMessage(
        "Sorry, You Don't Have The Power To View Referred By Consultant Cuts Report");
    frame->runMenu("mnuconscutrep");
    prompts.expectMessage(
        "Sorry, You Don't Have The Power To View Performed By Consultant Cuts Report");
    frame->runMenu("perfcutreport");
    EXPECT_FALSE(frame->findChild<reports::CutStatementScreen*>());
}

// Gives each test of the fixture two runs, one for each kind of database.
INSTANTIATE_TEST_SUITE_P(Backends, CutStatements,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
