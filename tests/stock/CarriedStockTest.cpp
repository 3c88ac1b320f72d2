// The carried stock against the lines themselves: after random material bills,
// edits and deletes and the consumables of bookings saved, saved again and deleted,
// every item's opening on any day is the weighted sum of its lines before that
// day, and the summary's figures are those of its lines; also after a workstation
// was killed in the middle of its postings, and for a database whose lines were
// there before the carried stock (the start-up makes it), and for lines written
// beside it by an earlier version (the readers make their month again).
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <map>
#include <random>

#include "app/accounts/LabConsumables.h"
#include "app/core/InTransaction.h"
#include "app/core/StockMonths.h"
#include "app/stock/StockBills.h"
#include "app/stock/StockLedger.h"
#include "booking/Workstation.h"
#include "support/LabDatabase.h"

using base::DateTime;
using testsupport::LabBackend;

namespace {

// Item codes as the postings write them: one item under two spellings, which both
// databases take for the same code.
const char* const kCodes[] = {"TUBE", "SLIDE", "GLOVE", "glove", "SWAB", "VIAL"};
const char* const kTests[] = {"CBC", "ESR", "GLU"};

// A stock line as stored.
struct StoredLine {
    QString icode;
    int weight = 0;
    double qty = 0;
    QString tc;
    DateTime bdate;
};

std::vector<StoredLine> storedLines(db::Connection& conn) {
    std::vector<StoredLine> lines;
    for (db::Recordset rs = conn.query("select icode, ri, qty, tc, bdate from labbilltr");
         !rs.eof(); rs.moveNext()) {
        const QString ri = core::ToStr(rs.value(1)).trimmed().toUpper();
        lines.push_back({core::ToStr(rs.value(0)).trimmed().toUpper(),
                         ri == "R" || ri == "S" ? 1
                         : ri == "I"            ? -1
                                                : 0,
                         core::ToDbl(rs.value(2)), core::ToStr(rs.value(3)).trimmed().toUpper(),
                         core::ToDate(rs.value(4))});
    }
    return lines;
}

// What a summary row must hold, from the lines alone.
struct Figures {
    double opening = 0, received = 0, issued = 0, closing = 0;
};

class Postings {
public:
    // With oneSpelling, every item's code in one spelling only.
    explicit Postings(unsigned seed, bool oneSpelling = false)
        : random_(seed), oneSpelling_(oneSpelling) {}

    DateTime someDay() {
        // From November 2023 to January 2025, at any hour.
        return DateTime::fromParts(2023, 11, 1)
            .addDays(double(pick(457)) + pick(24 * 60) / (24.0 * 60));
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    stock::StockBillLines billLines(const QString& tc, int count) {
        stock::StockBillLines lines;
        for (int i = 0; i < count; ++i) {
            stock::clsLabitem l;
            l.icode = QString::fromLatin1(kCodes[pick(6)]);
            if (oneSpelling_) l.icode = l.icode.toUpper();
            l.qty = 0.25 * (1 + pick(40));
            l.rate = tc == "PU" ? 2.5 : 0;
            l.amt = l.rate * l.qty;
            l.RI = tc == "PU" ? "R" : "I";
            lines.push_back(l);
        }
        return lines;
    }

    // One posting chosen at random, as the bill screen and the booking save make them.
    void step() {
        const int what = bills_.empty() ? 0 : pick(6);
        if (what <= 1) {
            stock::StockBillHeader h;
            h.tc = pick(2) ? "PU" : "IS";
            h.billno = stock::NextStockBillNo();
            h.bdate = someDay();
            bills_.push_back({stock::SaveStockBill(h, billLines(h.tc, 1 + pick(4)), true), h.tc});
        } else if (what == 2) {
            const auto& [billno, tc] = bills_[size_t(pick(int(bills_.size())))];
            stock::StockBillHeader h;
            h.billno = billno;
            h.tc = tc;
            h.bdate = someDay();
            stock::SaveStockBill(h, billLines(tc, pick(4)), false);
        } else if (what == 3) {
            const size_t at = size_t(pick(int(bills_.size())));
            stock::SaveStockBillLines({}, bills_[at].first, bills_[at].second, true);
            bills_.erase(bills_.begin() + long(at));
        } else {
            // A booking saved (again, with other tests or another date) or deleted.
            const QString labno = QString("LB-%1").arg(1 + pick(12), 7, 10, QChar('0'));
            std::vector<accounts::qvlabbbook> tests;
            const DateTime when = someDay();
            for (int t = 0, n = pick(4); t < n; ++t)
                tests.push_back({labno, {}, QString::fromLatin1(kTests[pick(3)]), 0, {}, 0, when});
            core::InTransaction(core::SharedConnection(),
                                [&] { accounts::issueLabConsumables(tests, what == 5, labno); });
        }
    }

private:
    std::mt19937 random_;
    bool oneSpelling_ = false;
    std::vector<std::pair<QString, QString>> bills_;
};

class CarriedStock : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped()) return;
        testsupport::CreateDeclaredTables({"LabBill"});
        for (const char* code : {"TUBE", "SLIDE", "GLOVE", "SWAB", "VIAL"})
            lab.conn->execute("insert into labitemmast (code, name, balance) values (?, ?, 0)",
                              {code, QString::fromLatin1(code).toLower()});
        const char* consumables[][3] = {{"CBC", "TUBE", "1"},  {"CBC", "glove", "0.5"},
                                        {"ESR", "SLIDE", "2"}, {"ESR", "SWAB", "0.25"},
                                        {"GLU", "VIAL", "1"},  {"GLU", "TUBE", "1"}};
        for (const auto& c : consumables)
            lab.conn->execute("insert into labitemtest (tcode, icode, qty) values (?, ?, ?)",
                              {c[0], c[1], QString::fromLatin1(c[2]).toDouble()});
    }

    // Every item's opening on every first, fifteenth and last day of a month, and the
    // summary of a few periods of each kind, against the lines.
    void expectCarriedAsTheLines(unsigned seed) {
        ASSERT_TRUE(core::StockMonthsKept(*lab.conn));
        const std::vector<StoredLine> lines = storedLines(*lab.conn);
        const QStringList items{"TUBE", "SLIDE", "GLOVE", "SWAB", "VIAL"};
        std::vector<DateTime> days;
        for (DateTime d = DateTime::fromParts(2023, 10, 1); d < DateTime::fromParts(2025, 3, 1);
             d = DateTime::fromParts(d.year() + d.month() / 12, d.month() % 12 + 1, 1))
            days.insert(days.end(), {d, d.addDays(14), d.addDays(27)});
        for (const DateTime& day : days)
            for (const QString& item : items) {
                double sum = 0;
                for (const StoredLine& l : lines)
                    if (l.icode == item && l.bdate < day) sum += l.weight * l.qty;
                EXPECT_NEAR(stock::ItemOpeningBalance(item, day), sum, 1e-9)
                    << item.toStdString() << " on " << day.toText().toStdString();
            }

        Postings periods(seed + 1);
        // Random periods, and periods whose openings stand on the carried stock from
        // either side of their first month: from its start, from its end past the
        // period, from its end inside the period, and a to-date before the from-date.
        std::vector<std::pair<DateTime, DateTime>> chosen;
        for (int p = 0; p < 6; ++p) {
            const DateTime from = periods.someDay().datePart();
            chosen.push_back({from, from.addDays(periods.pick(90))});
        }
        for (const auto& [from, to] : {std::pair{"2024-05-03", "2024-05-10"},
                                       {"2024-05-20", "2024-05-27"},
                                       {"2024-05-15", "2024-05-22"},
                                       {"2024-05-20", "2024-06-12"},
                                       {"2024-06-01", "2024-06-30"},
                                       {"2024-05-28", "2024-05-31"},
                                       {"2024-05-10", "2024-05-02"}})
            chosen.push_back({*DateTime::parse(from), *DateTime::parse(to)});
        for (int p = 0; p < int(chosen.size()); ++p) {
            stock::SummaryRequest q;
            q.fromDate = chosen[size_t(p)].first;
            q.toDate = chosen[size_t(p)].second;
            q.kind = p < 6 ? stock::SummaryKind(p % 3) : stock::SummaryKind::All;
            const QString kind = q.kind == stock::SummaryKind::Purchase ? "PU"
                                 : q.kind == stock::SummaryKind::Sale   ? "IS"
                                                                        : QString();
            std::map<QString, Figures> expected;
            const DateTime before = q.toDate.addDays(1);
            for (const StoredLine& l : lines) {
                if (!(l.bdate < before) || (!kind.isEmpty() && l.tc != kind)) continue;
                Figures& f = expected[l.icode];
                if (l.bdate < q.fromDate) f.opening += l.weight * l.qty;
                if (!(l.bdate < q.fromDate) && l.weight > 0) f.received += l.qty;
                if (!(l.bdate < q.fromDate) && l.weight < 0) f.issued += l.qty;
                f.closing += l.weight * l.qty;
            }
            const std::vector<stock::SummaryRow> rows = stock::ReadStockSummary(q);
            ASSERT_EQ(rows.size(), expected.size()) << "period " << p;
            for (const stock::SummaryRow& r : rows) {
                SCOPED_TRACE(r.code.toStdString() + " in period " + std::to_string(p));
                const Figures& f = expected[r.code.trimmed().toUpper()];
                EXPECT_NEAR(r.opening, f.opening, 1e-9);
                EXPECT_NEAR(r.received, f.received, 1e-9);
                EXPECT_NEAR(r.issued, f.issued, 1e-9);
                EXPECT_NEAR(r.closing, f.closing, 1e-9);
            }
        }
    }

    // The postings keep the carried stock themselves: a reader found nothing to
    // make again.
    void TearDown() override {
        if (!IsSkipped() && !expectRemade_) {
            QFile log(lab.folder.file("Error.txt"));
            if (log.open(QIODevice::ReadOnly)) {
                EXPECT_FALSE(log.readAll().contains("did not agree with its stock lines"));
            }
        }
        LabDatabaseTest::TearDown();
    }
    bool expectRemade_ = false;
    int firstYear_ = 0;

    static int steps() {
        const int given = qEnvironmentVariableIntValue("CORV_STOCK_STEPS");
        return given > 0 ? given : 120;
    }
};

}  // namespace

TEST_P(CarriedStock, OpeningsAreTheSumsOfTheLinesAfterRandomPostings) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    Postings postings(seed);
    for (int n = 0; n < steps(); ++n) {
        postings.step();
        // Part way as well: a later posting moves the months after its own.
        if (n == steps() / 2) expectCarriedAsTheLines(seed);
    }
    expectCarriedAsTheLines(seed);
}

TEST_P(CarriedStock, SummaryOfCodesInOneSpellingAndOfOddLinesBesideThem) {
    // Every code in one spelling: the summary sums the lines as the index returns them.
    lab.conn->execute("update labitemtest set icode = 'GLOVE' where icode = 'glove'");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    Postings postings(seed, true);
    for (int n = 0; n < 60; ++n) postings.step();
    expectCarriedAsTheLines(seed);
    // One line at a time as the console or an earlier version writes them, the carried
    // stock made anew beside it: each counts as the database compares its code and kind.
    struct Odd {
        const char* icode;
        const char* ri;
        base::Value qty;
    };
    const Odd odd[] = {
        {"glove", "R", 2},                   // another spelling of a carried code
        {"TUBE ", "I", 1},                   // a trailing blank
        {"SWAB", "r", 3},                    // a kind in lower case
        {"VIAL", "I ", 1.5},                 // a kind with a trailing blank
        {"SLIDE", "X", 4},                   // a kind that weighs nothing
        {"SLIDE", nullptr, 1},               // no kind of movement
        {"TUBE", "R", base::Value::null()},  // no quantity
        {"GAUZE", "R", 5},                   // an item of no bill
    };
    for (const Odd& o : odd) {
        SCOPED_TRACE(std::string(o.icode) + " " + (o.ri ? o.ri : "null"));
        lab.conn->execute(
            "insert into labbilltr (billno, tc, icode, qty, ri, bdate) values "
            "('OLD', 'PU', ?, ?, ?, ?)",
            {o.icode, o.qty, o.ri ? base::Value(o.ri) : base::Value::null(),
             DateTime::fromParts(2024, 5, 25, 10, 0)});
        core::RebuildStockMonths(*lab.conn);
        expectCarriedAsTheLines(seed);
        lab.conn->execute("delete from labbilltr where billno = 'OLD'");
        core::RebuildStockMonths(*lab.conn);
    }
}

TEST_P(CarriedStock, StartUpCarriesTheLinesOfAnEarlierVersion) {
    // Lines an earlier version wrote, with no carried stock beside them.
    Postings postings(7);
    for (int n = 0; n < 40; ++n) postings.step();
    lab.conn->execute("delete from labstockmonth");
    core::EnsureStockMonths();
    expectCarriedAsTheLines(7);
    // A second start finds it made, and postings go on from it.
    const double rows = lab.number("select count(*) from labstockmonth");
    core::EnsureStockMonths();
    EXPECT_EQ(lab.number("select count(*) from labstockmonth"), rows);
    for (int n = 0; n < 20; ++n) postings.step();
    expectCarriedAsTheLines(7);
}

TEST_P(CarriedStock, ReadersMakeAgainAMonthAnEarlierVersionWroteLinesWithout) {
    expectRemade_ = true;
    const auto bill = [](const char* tc, const char* icode, double qty, const DateTime& day) {
        stock::StockBillHeader h;
        h.tc = tc;
        h.billno = stock::NextStockBillNo();
        h.bdate = day;
        stock::clsLabitem l;
        l.icode = icode;
        l.qty = qty;
        l.RI = QString(tc) == "PU" ? "R" : "I";
        stock::SaveStockBill(h, {l}, true);
    };
    bill("PU", "TUBE", 10, DateTime::fromParts(2024, 3, 10));
    bill("IS", "SLIDE", 3, DateTime::fromParts(2024, 4, 5));
    bill("PU", "SWAB", 2, DateTime::fromParts(2024, 4, 8));
    // What the earlier version writes: lines and their changes, the carried stock
    // left as it was; among them an item the carried stock never had.
    const auto line = [this](const char* icode, const char* tc, const char* ri, double qty,
                             const DateTime& day) {
        lab.conn->execute(
            "insert into labbilltr (billno, tc, icode, qty, ri, bdate) values "
            "('OLD', ?, ?, ?, ?, ?)",
            {tc, icode, qty, ri, day});
    };
    line("TUBE", "IS", "I", 4, DateTime::fromParts(2024, 4, 20, 9, 30));
    line("VIAL", "PU", "R", 7, DateTime::fromParts(2024, 4, 2));
    line("glove", "PT", "I", 1.5, DateTime::fromParts(2024, 4, 30, 23, 59));
    lab.conn->execute("update labbilltr set qty = 5 where icode = 'SLIDE'");
    lab.conn->execute("delete from labbilltr where icode = 'SWAB'");
    line("TUBE", "IS", "I", 1, DateTime::fromParts(2024, 5, 3));

    const auto opening = [this](const QString& item, const DateTime& day) {
        double sum = 0;
        for (const StoredLine& l : storedLines(*lab.conn))
            if (l.icode == item && l.bdate < day) sum += l.weight * l.qty;
        return sum;
    };
    const auto remade = [this] {
        QFile log(lab.folder.file("Error.txt"));
        if (!log.open(QIODevice::ReadOnly)) return qsizetype(0);
        return QString::fromUtf8(log.readAll()).count("did not agree with its stock lines");
    };
    // Every row of a report as its lines tell, and how many months were made again.
    const auto expectReport = [&](const DateTime& from, const DateTime& to, size_t items,
                                  qsizetype made) {
        SCOPED_TRACE(from.toText().toStdString());
        stock::SummaryRequest q;
        q.fromDate = from;
        q.toDate = to;
        const std::vector<stock::SummaryRow> rows = stock::ReadStockSummary(q);
        EXPECT_EQ(rows.size(), items);
        for (const stock::SummaryRow& r : rows) {
            SCOPED_TRACE(r.code.toStdString());
            const QString item = r.code.trimmed().toUpper();
            EXPECT_NEAR(r.opening, opening(item, from), 1e-9);
            EXPECT_NEAR(r.closing, opening(item, to.addDays(1)), 1e-9);
        }
        EXPECT_EQ(remade(), made);
    };
    // May's report stands on April: made again once, then found as its lines by the
    // ledger of every item and by the report run again.
    const DateTime may = DateTime::fromParts(2024, 5, 1), mayEnd = DateTime::fromParts(2024, 5, 31);
    expectReport(may, mayEnd, 4, 1);
    for (const char* item : {"TUBE", "SLIDE", "GLOVE", "VIAL", "SWAB"})
        EXPECT_NEAR(stock::ReadItemLedger(item, may, mayEnd).opening, opening(item, may), 1e-9)
            << item;
    expectReport(may, mayEnd, 4, 1);
    // Thirty days from late in May stand on May, with another line the earlier version
    // wrote in it.
    line("TUBE", "IS", "I", 1, DateTime::fromParts(2024, 5, 25));
    expectReport(DateTime::fromParts(2024, 5, 20), DateTime::fromParts(2024, 6, 18), 4, 2);

    // The ledger makes its own item's month: one more May line under June's opening.
    line("TUBE", "IS", "I", 1, DateTime::fromParts(2024, 5, 28));
    const DateTime june = DateTime::fromParts(2024, 6, 1);
    EXPECT_NEAR(stock::ReadItemLedger("TUBE", june, june.addDays(20)).opening, 3, 1e-9);
    EXPECT_EQ(remade(), 3);
    // And postings go on from the months made again.
    bill("IS", "TUBE", 2, DateTime::fromParts(2024, 5, 20));
    bill("PU", "VIAL", 1, DateTime::fromParts(2024, 4, 25));
    bill("PU", "TUBE", 6, DateTime::fromParts(2024, 6, 5));
    expectCarriedAsTheLines(3);
    EXPECT_EQ(remade(), 3);
}

TEST_P(CarriedStock, TheReportReadsTheCarriedMonthsItStandsOnAlone) {
    if (lab.conn->isLocalFile())
        GTEST_SKIP() << "counted by the server's own tally of the rows a session read";
    const char* const items[] = {"TUBE", "SLIDE", "SWAB", "VIAL", "GAUZE"};
    // A line of each item in each month of the years, carried as the start-up
    // carries lines.
    const auto history = [&](int fromYear, int toYear) {
        for (int year = fromYear; year <= toYear; ++year)
            for (int month = 1; month <= 12; ++month)
                for (const char* item : items)
                    lab.conn->execute(
                        "insert into labbilltr (billno, tc, icode, qty, ri, bdate) values "
                        "('OLD', 'PU', ?, 2, 'R', ?)",
                        {item, DateTime::fromParts(year, month, 10)});
        core::RebuildStockMonths(*lab.conn);
        lab.conn->query("analyze table labbilltr, labstockmonth");
    };
    const auto serverReads = [this] {
        double rows = 0;
        for (db::Recordset rs = lab.conn->query("show session status like 'Handler_read%'");
             !rs.eof(); rs.moveNext())
            rows += core::ToDbl(rs.value(1));
        return rows;
    };
    // December's report and ledger, which stand on November and check it.
    stock::SummaryRequest q;
    q.fromDate = DateTime::fromParts(2024, 12, 1);
    q.toDate = DateTime::fromParts(2024, 12, 31);
    const auto readsOfTheReports = [&] {
        const double before = serverReads();
        EXPECT_EQ(stock::ReadStockSummary(q).size(), std::size(items));
        EXPECT_NEAR(stock::ReadItemLedger("TUBE", q.fromDate, q.toDate).opening,
                    2.0 * 12 * (2024 - firstYear_) + 22, 1e-9);
        return serverReads() - before;
    };
    firstYear_ = 2022;
    history(2022, 2024);
    const double threeYears = readsOfTheReports();
    // Ten years more before them: what the reports read stays as it was (before, the
    // check read every carried month before the one it checks).
    firstYear_ = 2012;
    history(2012, 2021);
    const double thirteenYears = readsOfTheReports();
    EXPECT_LT(thirteenYears, threeYears + 50)
        << "three years " << threeYears << ", thirteen " << thirteenYears;
}

// A workstation posting large bills, one after the other, until it is killed.
TEST(CarriedStockWorker, DISABLED_PostsUntilKilled) {
    testsupport::ScriptedPrompter prompts;
    bookingtest::OpenWorkstation();
    Postings postings(unsigned(qEnvironmentVariableIntValue("CORV_WORKER_ID")));
    for (int n = 1;; ++n) {
        stock::StockBillHeader h;
        h.tc = n % 3 ? "PU" : "IS";
        h.billno = stock::NextStockBillNo();
        h.bdate = postings.someDay();
        stock::SaveStockBill(h, postings.billLines(h.tc, 60), true);
        std::printf("posted %d\n", n);
        std::fflush(stdout);
    }
}

TEST_P(CarriedStock, AKillInTheMiddleOfAPostingLeavesLinesAndCarriedStockAlike) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CORV_WORKER_TYPE", GetParam() == LabBackend::MariaDb ? "MYSQL" : "ACCESS");
    env.insert("CORV_WORKER_DATABASE", GetParam() == LabBackend::MariaDb
                                           ? lab.maria->connectionString()
                                           : lab.conn->localFilePath());
    env.insert("CORV_WORKER_ID", "3");
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto workers =
            bookingtest::StartWorkstations("CarriedStockWorker.DISABLED_PostsUntilKilled", {env});
        QProcess& worker = *workers.front();
        QByteArray said;
        // Killed once it has posted a few bills, at a moment of its next ones.
        while (said.count("posted") < 2 + round && worker.state() != QProcess::NotRunning)
            if (worker.waitForReadyRead(30000)) said += worker.readAll();
        ASSERT_EQ(worker.state(), QProcess::Running) << said.toStdString();
        QThread::usleep(std::uniform_int_distribution<unsigned>(0, 40000)(random));
        worker.kill();
        ASSERT_TRUE(worker.waitForFinished(30000));
        // Every bill's lines are there whole or not at all.
        EXPECT_EQ(lab.number("select count(*) from (select billno from labbilltr group by billno "
                             "having count(*) <> 60) x"),
                  0);
        expectCarriedAsTheLines(round);
    }
    // The database takes postings again.
    Postings postings(11);
    for (int n = 0; n < 10; ++n) postings.step();
    expectCarriedAsTheLines(11);
}

INSTANTIATE_TEST_SUITE_P(Databases, CarriedStock,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
