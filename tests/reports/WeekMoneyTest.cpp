// A week at the front desk, booked through the booking save, paid on through the
// payment save and cancelled through the cancellation, and the money reports read
// back from the HTML pages their menu entries write: every line and every grand
// total against the figures worked out by hand from the week's own table.
#include <cmath>
#include <map>

#include "ReportsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/reports/FRMCONSULTANCUTS.h"
#include "app/reports/FRMDEPBKRP.h"
#include "app/reports/frmCollectionReport.h"
#include "app/reports/frmbalpayrep.h"
#include "app/reports/frmtotcollect.h"
#include "support/ReportTable.h"

using namespace reportstest;
using testsupport::ReportTable;

namespace {

struct Item {
    const char* code;
    double rate;
};
struct WeekBooking {
    const char* what;
    int daysAgo;
    const char* consultant;
    const char* panel;
    const char* payType;
    std::vector<Item> items;
    double concessionPercent;  // given on the booking, spread over its rows
    double paid;               // at booking
    double later;              // on the payment save, two days ago
    bool cancelled;            // today
};

const std::vector<WeekBooking>& Week() {
    // clang-format off
    static const std::vector<WeekBooking> week = {
        // what                            days  by     panel  pay       items                                     conc.  paid  later  cancelled
        {"a profile paid in full",          6,   "DR1", "",    "CASH",   {{"LFT", 250}, {"CBC", 150}},               0,   400,    0,  false},
        {"a tenth off",                     5,   "DR1", "",    "CASH",   {{"CBC", 150}, {"GLU", 80}},               10,   207,    0,  false},
        {"the panel's credit",              5,   "DR2", "P1",  "CREDIT", {{"CBC", 150}, {"GLU", 80}, {"ALT", 90}},   0,     0,    0,  false},
        {"paid in part, paid off later",    4,   "DR2", "",    "CASH",   {{"ESR", 50}, {"GLU", 80}, {"ALT", 90}},    0,   100,  120,  false},
        {"paid, then cancelled",            3,   "DR1", "",    "CASH",   {{"CBC", 150}, {"ESR", 50}},                0,   200,    0,  true},
        {"still owing",                     1,   "DR1", "",    "CASH",   {{"GLU", 80}},                              0,    50,    0,  false},
        {"paid on later, then cancelled",   4,   "DR2", "",    "CASH",   {{"GLU", 80}},                              0,    30,   50,  true},
    };
    // clang-format on
    return week;
}

// The departments of the library's codes (the profile is biochemistry's).
QString DepartmentOf(const QString& code) {
    return code == QLatin1String("CBC") || code == QLatin1String("ESR") ? QStringLiteral("HAEM")
                                                                        : QStringLiteral("BIO");
}

// What the consultants get: a test's own cut before its department's; a percent
// of the rate less the booking's concession, else an amount per item.
struct Cut {
    double percent, amount;
};
const std::map<std::pair<QString, QString>, Cut>& TestCuts() {
    static const std::map<std::pair<QString, QString>, Cut> cuts = {{{"DR1", "CBC"}, {0, 30}},
                                                                    {{"DR2", "ALT"}, {20, 0}}};
    return cuts;
}
const std::map<std::pair<QString, QString>, Cut>& DepartmentCuts() {
    static const std::map<std::pair<QString, QString>, Cut> cuts = {
        {{"DR1", "BIO"}, {10, 0}}, {{"DR2", "HAEM"}, {10, 0}}, {{"DR2", "BIO"}, {5, 0}}};
    return cuts;
}

// A booking's figures as the books hold them: a cancelled one earned nothing and
// gave back everything paid for it, at booking and later.
struct Figures {
    double rate = 0, concession = 0, net = 0, paid = 0, balance = 0;
    std::map<QString, double> departments;  // the rates of the items
};
Figures FiguresOf(const WeekBooking& b) {
    Figures f;
    if (b.cancelled) return f;
    for (const Item& i : b.items) {
        f.rate += i.rate;
        f.departments[DepartmentOf(QLatin1String(i.code))] += i.rate;
    }
    f.concession = f.rate * b.concessionPercent / 100;
    f.net = f.rate - f.concession;
    f.paid = b.paid + b.later;
    f.balance = f.net - f.paid;
    return f;
}
// The part of a booking that falls to one department: its items' rates and
// concessions, and the booking's payment by the part their nets are of it.
Figures PartOf(const WeekBooking& b, const QString& dept) {
    const Figures whole = FiguresOf(b);
    Figures f;
    if (b.cancelled) return f;
    for (const Item& i : b.items)
        if (DepartmentOf(QLatin1String(i.code)) == dept) f.rate += i.rate;
    f.concession = f.rate * b.concessionPercent / 100;
    f.net = f.rate - f.concession;
    f.paid = whole.paid * f.net / whole.net;
    f.balance = whole.balance * f.net / whole.net;
    f.departments[dept] = f.rate;
    return f;
}
double CutOf(const WeekBooking& b) {
    if (b.cancelled) return 0;
    double cut = 0;
    for (const Item& i : b.items) {
        const std::pair<QString, QString> test{QLatin1String(b.consultant), QLatin1String(i.code)};
        const std::pair<QString, QString> dept{QLatin1String(b.consultant),
                                               DepartmentOf(QLatin1String(i.code))};
        Cut c{0, 0};
        if (TestCuts().count(test))
            c = TestCuts().at(test);
        else if (DepartmentCuts().count(dept))
            c = DepartmentCuts().at(dept);
        cut +=
            c.percent != 0 ? c.percent / 100 * i.rate * (1 - b.concessionPercent / 100) : c.amount;
    }
    return std::nearbyint(cut);
}

// An amount as the HTML page writes it: a total always, a line's cell blank at 0.
QString Amount(double v) {
    QString s = QString::number(std::abs(v), 'f', 2);
    for (int i = int(s.indexOf(QLatin1Char('.'))) - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(','));
    return v < 0 ? QLatin1Char('-') + s : s;
}
QString LineAmount(double v) {
    return std::abs(v) < 0.005 ? QString() : Amount(v);
}

class WeekMoney : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"Conscut", "TestCut", "refbycut", "perfbycut", "dept"});
        for (const char* d : {"BIO", "HAEM"})
            lab.conn->execute("insert into dept (code, name) values (?, ?)",
                              {QString::fromLatin1(d), QString::fromLatin1(d)});
        lab.conn->execute("insert into panel (code, name) values ('P1', 'Star Health')");
        lab.conn->execute("insert into consmast (code, name) values ('DR1', 'Dr Kapoor')");
        lab.conn->execute("insert into consmast (code, name) values ('DR2', 'Dr Mehra')");
        for (const auto& [key, c] : TestCuts())
            lab.conn->execute(
                "insert into testcut (ccode, tcode, cutp, cutamt) values (?, ?, ?, ?)",
                {key.first, key.second, c.percent, c.amount});
        for (const auto& [key, c] : DepartmentCuts())
            lab.conn->execute("insert into conscut (cons, dcode, cutp, cuta) values (?, ?, ?, ?)",
                              {key.first, key.second, c.percent, c.amount});
        lab.setSetting("lbcutaftconc", "Y");
        today = base::DateTime::today();
        record(true);

        for (const WeekBooking& b : Week()) {
            QStringList codes;
            for (const Item& i : b.items) codes << QLatin1String(i.code);
            booking::BookingEntry e =
                entry(codes, QStringLiteral("LB-%1").arg(++booked_, 7, 10, QLatin1Char('0')));
            const base::DateTime when = today.addDays(-b.daysAgo);
            e.zvDate1 = when.datePart();
            e.zvhours = QString::number(9 + booked_);
            e.zvminutes = "0";
            e.Text4 = QLatin1String(b.consultant);
            e.lreff = lab.text("select name from consmast where code = ?", {e.Text4});
            e.tpanel = QLatin1String(b.panel);
            e.pmode = e.cmbpaymode = QLatin1String(b.payType);
            double rate = 0;
            for (size_t n = 0; n < b.items.size(); ++n) {
                e.fg1[n].rate = QString::number(b.items[n].rate);
                e.fg1[n].discPerc = QString::number(b.concessionPercent);
                e.fg1[n].discAmt = QString::number(b.items[n].rate * b.concessionPercent / 100);
                rate += b.items[n].rate;
            }
            const double net = rate * (1 - b.concessionPercent / 100);
            e.Testamt = QString::number(rate);
            e.tconcp = QString::number(b.concessionPercent);
            e.tconcamt = QString::number(rate - net);
            e.amttot = QString::number(net);
            e.tamtPAID = QString::number(b.paid);
            e.balamt = QString::number(net - b.paid);
            ASSERT_TRUE(save(e)) << b.what << host.errors.join("\n").toStdString();
            labNos << e.txtlabno;
            if (b.later != 0) payLater(e.txtlabno, b.later, today.addDays(-2));
        }
        for (size_t n = 0; n < Week().size(); ++n)
            if (Week()[n].cancelled) {
                ASSERT_TRUE(booking::CancelLabBooking(labNos[int(n)], "wrong patient"));
            }
    }

    // The HTML page the screen's HTML button writes, read back as a table.
    template <typename Screen>
    ReportTable page(const char* menuEntry, const base::DateTime& from, const base::DateTime& to,
                     const std::function<void(Screen*)>& choose = {}) {
        auto* s = open<Screen>(menuEntry);
        EXPECT_NE(s, nullptr) << menuEntry;
        if (!s) return {};
        s->zvDate1->setValue(from);
        s->zvDate2->setValue(to);
        if (choose) choose(s);
        const QByteArray html =
            testsupport::htmlOutputOf([&] { press(s, "cmdHTML"); }, lab.folder.file("."));
        s->close();
        settle();
        return testsupport::readTable(QString::fromUtf8(html));
    }

    // The line of a booking: the cells under the captions, by its lab number.
    static QString line(const ReportTable& t, const QString& labNo, const QStringList& captions) {
        const QStringList r = t.rowWhere(t.col(QStringLiteral("Lab No.")), labNo);
        if (r.isEmpty()) return QStringLiteral("<no line ") + labNo + '>';
        QStringList cells;
        for (const QString& c : captions) cells << r.value(t.col(c));
        return cells.join('|');
    }
    static QString grandTotal(const ReportTable& t, const QStringList& captions) {
        const QList<QStringList> grand = t.rowsStarting(QStringLiteral("Grand total"));
        if (grand.size() != 1) return QStringLiteral("<%1 grand totals>").arg(grand.size());
        QStringList cells;
        for (const QString& c : captions) cells << grand[0].value(t.col(c));
        return cells.join('|');
    }
    // The lab numbers and amounts of the listed lines, in order of lab number.
    static QStringList listed(const ReportTable& t, const QString& amountCaption) {
        const int lab = t.col(QStringLiteral("Lab No.")), amount = t.col(amountCaption);
        QStringList out;
        for (const QStringList& r : t.rows)
            if (r.value(lab).startsWith(QLatin1String("LB"))) out << r[lab] + '|' + r[amount];
        out.sort();
        return out;
    }

    base::DateTime weekStart() const { return today.addDays(-6); }

    base::DateTime today;
    QStringList labNos;
};

}  // namespace

// The revenue of the bookings and the collection of the receipts agree over the
// week; up to the day before the cancellation the receipts hold the money taken.
TEST_P(WeekMoney, RevenueAndCollectionAgreeWithTheHandFiguresAndWithEachOther) {
    const QStringList amounts{"Total Amt", "Conc.", "Net Amt", "Paid Amt", "Balance"};
    const ReportTable revenue = page<reports::frmtotcollect>("Mnutotcoll", weekStart(), today);
    Figures total;
    for (size_t n = 0; n < Week().size(); ++n) {
        const Figures f = FiguresOf(Week()[n]);
        EXPECT_EQ(line(revenue, labNos[int(n)], amounts),
                  QStringList({LineAmount(f.rate), LineAmount(f.concession), LineAmount(f.net),
                               LineAmount(f.paid), LineAmount(f.balance)})
                      .join('|'))
            << Week()[n].what;
        total.rate += f.rate;
        total.concession += f.concession;
        total.net += f.net;
        total.paid += f.paid;
        total.balance += f.balance;
    }
    EXPECT_EQ(grandTotal(revenue, amounts),
              QStringList({Amount(total.rate), Amount(total.concession), Amount(total.net),
                           Amount(total.paid), Amount(total.balance)})
                  .join('|'));

    // The register: each payment, the later ones, and the refund of each of a
    // cancelled booking's receipts on the day of its cancellation.
    QStringList receipts, beforeCancellation;
    double taken = 0, takenBefore = 0;
    for (size_t n = 0; n < Week().size(); ++n) {
        const WeekBooking& b = Week()[n];
        for (double paid : {b.paid, b.later})
            if (paid != 0) {
                receipts << labNos[int(n)] + '|' + LineAmount(paid);
                beforeCancellation << labNos[int(n)] + '|' + LineAmount(paid);
                taken += paid;
                takenBefore += paid;
            }
        if (b.cancelled)
            for (double paid : {b.paid, b.later})
                if (paid != 0) {
                    receipts << labNos[int(n)] + '|' + LineAmount(-paid);
                    taken -= paid;
                }
    }
    receipts.sort();
    beforeCancellation.sort();
    const QStringList collectionAmount{"Receipt Amount"};
    const ReportTable week = page<reports::frmCollectionReport>("MNUCollRep", weekStart(), today);
    EXPECT_EQ(listed(week, "Receipt Amount"), receipts);
    EXPECT_EQ(grandTotal(week, collectionAmount), Amount(taken));
    EXPECT_EQ(grandTotal(week, collectionAmount), grandTotal(revenue, {"Paid Amt"}));

    const ReportTable before =
        page<reports::frmCollectionReport>("MNUCollRep", weekStart(), today.addDays(-1));
    EXPECT_EQ(listed(before, "Receipt Amount"), beforeCancellation);
    EXPECT_EQ(grandTotal(before, collectionAmount), Amount(takenBefore));
}

// Department wise revenue: with every department the revenue's figures and each
// item's rate in its department's column; with haematology chosen the part of
// each booking that falls to it. Every line adds up to its total.
TEST_P(WeekMoney, DepartmentRevenueWithEveryDepartmentAndWithOne) {
    const QStringList amounts{"Total Amt", "Conc.", "Amt Paid", "Balance"};
    // A booking is listed when some of its items fall to the page's departments.
    const auto expectPage = [&](const ReportTable& t, const QString& onlyDept,
                                const std::function<Figures(const WeekBooking&)>& figuresOf) {
        Figures total;
        int lines = 0;
        for (size_t n = 0; n < Week().size(); ++n) {
            const Figures f = figuresOf(Week()[n]);
            const std::vector<Item>& items = Week()[n].items;
            const bool listedHere =
                onlyDept.isEmpty() || std::any_of(items.begin(), items.end(), [&](const Item& i) {
                    return DepartmentOf(QLatin1String(i.code)) == onlyDept;
                });
            if (!listedHere) {
                EXPECT_TRUE(t.rowWhere(t.col("Lab No."), labNos[int(n)]).isEmpty());
                continue;
            }
            ++lines;
            QStringList cells{LineAmount(f.rate), LineAmount(f.concession), LineAmount(f.paid),
                              LineAmount(f.balance)};
            double departments = 0;
            for (const char* d : {"BIO", "HAEM"}) {
                const double v = f.departments.count(d) ? f.departments.at(QLatin1String(d)) : 0.0;
                if (t.header.contains(QLatin1String(d))) cells << LineAmount(v);
                departments += v;
                total.departments[QLatin1String(d)] += v;
            }
            EXPECT_EQ(departments, f.rate) << Week()[n].what;
            QStringList shown = amounts;
            for (const char* d : {"BIO", "HAEM"})
                if (t.header.contains(QLatin1String(d))) shown << QLatin1String(d);
            EXPECT_EQ(line(t, labNos[int(n)], shown), cells.join('|')) << Week()[n].what;
            total.rate += f.rate;
            total.concession += f.concession;
            total.paid += f.paid;
            total.balance += f.balance;
        }
        QStringList shown = amounts, cells{Amount(total.rate), Amount(total.concession),
                                           Amount(total.paid), Amount(total.balance)};
        for (const char* d : {"BIO", "HAEM"})
            if (t.header.contains(QLatin1String(d))) {
                shown << QLatin1String(d);
                cells << Amount(total.departments[QLatin1String(d)]);
            }
        EXPECT_EQ(grandTotal(t, shown), cells.join('|'));
        EXPECT_EQ(t.rowsStarting("Grand total").value(0).value(0),
                  QStringLiteral("Grand total (%1)").arg(lines));
    };

    const ReportTable all =
        page<reports::FRMDEPBKRP>("mnudeptrevrap", weekStart(), today,
                                  [](reports::FRMDEPBKRP* s) { s->tlabno11->setText("10"); });
    EXPECT_TRUE(all.header.contains("BIO") && all.header.contains("HAEM"))
        << all.header.join('|').toStdString();
    expectPage(all, {}, &FiguresOf);

    const ReportTable haem =
        page<reports::FRMDEPBKRP>("mnudeptrevrap", weekStart(), today, [](reports::FRMDEPBKRP* s) {
            s->tlabno11->setText("10");
            tick({"HAEM"});
            s->OptSel->setChecked(true);
            s->CmdDept->click();
        });
    EXPECT_FALSE(haem.header.contains("BIO")) << haem.header.join('|').toStdString();
    expectPage(haem, "HAEM",
               [](const WeekBooking& b) { return PartOf(b, QStringLiteral("HAEM")); });
}

// What is owed, without the panel's and with it, and the consultants' cuts.
TEST_P(WeekMoney, BalancesAndTheConsultantsCuts) {
    for (bool byPanel : {false, true}) {
        SCOPED_TRACE(byPanel ? "grouped on Panel" : "None");
        const ReportTable t = page<reports::frmbalpayrep>(
            "Mnubalamt", weekStart(), today, [byPanel](reports::frmbalpayrep* s) {
                s->cmbGroupon->setCurrentIndex(byPanel ? 1 : 0);
            });
        QStringList owing;
        double total = 0;
        for (size_t n = 0; n < Week().size(); ++n) {
            const double balance = FiguresOf(Week()[n]).balance;
            if (balance != 0 && (byPanel || !*Week()[n].panel)) {
                owing << labNos[int(n)] + '|' + LineAmount(balance);
                total += balance;
            }
        }
        owing.sort();
        EXPECT_EQ(listed(t, "Bal. Amt"), owing);
        EXPECT_EQ(grandTotal(t, {"Bal. Amt"}), Amount(total));
    }

    const ReportTable cuts = page<reports::FRMCONSULTANCUTS>(
        "mnuconscutrep", weekStart(), today, [](reports::FRMCONSULTANCUTS* s) {
            tick({"DR1", "DR2"});
            s->Command1->click();
            EXPECT_EQ(s->chosenConsultants().size(), 2);
        });
    double total = 0;
    for (size_t n = 0; n < Week().size(); ++n) {
        const WeekBooking& b = Week()[n];
        const QStringList r = cuts.rowWhere(cuts.col("Lab No."), labNos[int(n)]);
        EXPECT_EQ(r.value(cuts.col("CUT")) + '|' + r.value(cuts.col("Total Amt")),
                  LineAmount(CutOf(b)) + '|' + LineAmount(FiguresOf(b).rate))
            << b.what;
        total += CutOf(b);
    }
    EXPECT_EQ(grandTotal(cuts, {"CUT"}), Amount(total));
}

INSTANTIATE_TEST_SUITE_P(Databases, WeekMoney,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
