/*
 * Drives the report, statement, stock and delivery screens of the application and compares what
 * they show with figures computed from the bookings table. A typical check opens a screen over the
 * three days ending today, turns its printout into a table or reads its grid, then walks
 * MonthBookings() and looks up the lab number saved for that case. Expected amounts come from
 * StandingOf, the cut functions and PaymentRegister, so a change to the table moves the
 * expectations with it. The bookings, later payments and bench results must exist beforehand,
 * because the checks here only read, apart from the delivery step, which marks and saves two
 * reports.
 */
#pragma once
// The month's management reports, the consultants' statements and the store's
// movement, each read back and checked against the table's figures.
#include "BackOfficeSteps.h"
#include "app/reports/FRMDELAYREP.h"
#include "app/reports/FRMDEPBKRP.h"
#include "app/reports/frmbalpayrep.h"
#include "app/reports/frmconscutperform.h"
#include "app/reports/frmdeliveryrep.h"
#include "app/reports/frmdiffrep.h"
#include "app/reports/frmworkload.h"

namespace labmonth {

// The period runs from today less two days to today because the table's cases have daysAgo of 0, 1
// or 2. A case with an older day would fall outside the reports and would also upset the three day
// totals of the revenue check. The order of calls is left to the caller, except for the group run
// by readTheMonthsReports.
class MonthReports : public MonthBackOffice {
protected:
    // Picks the consultants in the multi-select list that opens, then F5.
    static void pickConsultants(const QStringList& codes) {
        // The handler is set up before the caller clicks the button that opens the list, so
        // pickConsultants has to come before that click. The codes are captured by value, because
        // the callers pass a temporary list and the handler may run after it is gone.
        whenShown(QStringLiteral("MULSEL"), [codes](QWidget* w) {
            auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
            grid->setFocus();
            const QAbstractItemModel* m = grid->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < 2; ++c)
                    if (codes.contains(m->index(r, c).data().toString().trimmed())) {
                        // Scrolling comes first because visualRect gives the position within the
                        // viewport as it then stands; a row out of view would otherwise be clicked
                        // at a point outside it.
                        grid->scrollTo(m->index(r, 0));
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                          grid->visualRect(m->index(r, 0)).center());
                        // One match settles the row, so a code found in both of its first two
                        // columns does not click it twice.
                        break;
                    }
            // F5 is sent once, after the last row has been looked at, so that several codes go
            // into a single choice.
            QTest::keyClick(grid, Qt::Key_F5);
        });
    }

    // The cut statements of the month for both consultants: every booking they
    // referred with its cut as the table's figures give it, and no other.
    void checkCutStatement(const QString& html, double (*cutOf)(const BookingCase&),
                           const char* cutCaption) {
        // The cut function is passed in because the two statements share their layout and differ
        // in the figure. Neither cut function looks at cancellation; that works while the
        // cancelled booking names no consultant and is therefore expected to be absent.
        const ReportTable t = readTable(html);
        double total = 0;
        for (const BookingCase& c : MonthBookings()) {
            SCOPED_TRACE(c.who);
            const Saved& b = of(c.who);
            // An empty consultant string means nobody referred the patient, and the lab number
            // must then be missing from the statement altogether, not listed with a nought.
            if (!*c.consultant) {
                EXPECT_TRUE(t.row(b.labno).isEmpty());
                continue;
            }
            // The cut is already a whole number for the booking, so the grand total is a sum of
            // rounded cuts. For the case "man", rates of 220 with 12 off store a concession of
            // 5.45%, and 10% of 94.55 and of 113.46 gives 20.801, which becomes 21.
            const double cut = cutOf(c);
            total += cut;
            EXPECT_EQ(t.cell(b.labno, QLatin1String(cutCaption)), cellAmount(cut));
            // The amount beside the cut is the booking's rates before discount and without tax,
            // 220 for that same case, not its net of 208.
            EXPECT_EQ(t.cell(b.labno, QStringLiteral("Total Amt")), cellAmount(StandingOf(c).rate));
        }
        const QList<QStringList> grand = t.rowsStarting(QStringLiteral("Grand total"));
        ASSERT_EQ(grand.size(), 1);
        EXPECT_EQ(grand[0].value(t.col(QLatin1String(cutCaption))), Amount(total));
        for (const char* name : {"DR MEHRA", "DR KAPOOR"})
            EXPECT_TRUE(html.contains(QLatin1String(name))) << name;
    }

    void readReferredByStatement() {
        const QString html = htmlOf<reports::FRMCONSULTANCUTS>(
            "mnuconscutrep", today.addDays(-2), today, [](reports::FRMCONSULTANCUTS* s) {
                // Both consultants are picked in one pass, and the size check after the click
                // proves that the screen took both before its statement is judged.
                pickConsultants({QStringLiteral("DR1"), QStringLiteral("DR2")});
                click(s, "Command1");
                EXPECT_EQ(s->chosenConsultants().size(), 2);
            });
        checkCutStatement(html, &ReferralCutOf, "CUT");
    }

    // The stock movement of the month equals what the booked tests consume, the
    // cancelled booking's included: each of its items, issued once per test.
    void readStockMovement() {
        struct Issue {
            int daysAgo;
            QString labno;
        };
        // Issues are grouped by stock item, with the day and lab number kept for the ledger check
        // further down. Profiles are expanded to their members first, since it is a member that
        // would carry the item. The table gives nine issues of TUBE, one per ESR, and ten of VIAL,
        // one per GLU.
        QMap<QString, QList<Issue>> issues;
        for (const BookingCase& c : MonthBookings())
            for (const Line& l : c.tests)
                for (const QString& t : MembersOf(QLatin1String(l.code)))
                    if (*TestOf(t).item)
                        issues[QLatin1String(TestOf(t).item)] << Issue{c.daysAgo, of(c.who).labno};
        // These are the quantities in stock before the period, which the movement screen must show
        // as its opening figures. QMap walks its keys in order, so TUBE is expected above VIAL; an
        // item added to the catalogue needs an entry here as well.
        const QMap<QString, std::pair<QString, int>> bought = {
            {QStringLiteral("TUBE"), {QStringLiteral("Vacutainer Tube"), 100}},
            {QStringLiteral("VIAL"), {QStringLiteral("Fluoride Vial"), 50}}};

        auto* s = menu<stock::frmSummary>("mnusummary");
        ASSERT_NE(s, nullptr);
        typeDate(s->dateFrom, today.addDays(-2));
        typeDate(s->date2, today);
        // Every item that moved, not only those gone below nought.
        ASSERT_TRUE(s->chknegative->isChecked());
        // The box starts ticked, which limits the list to items below nought. Neither item gets
        // there, so it is cleared by the keyboard before the list is asked for.
        s->chknegative->setFocus();
        QTest::keyClick(s->chknegative, Qt::Key_Space);
        EXPECT_FALSE(s->chknegative->isChecked());
        click(s, "Command4");
        QStringList grid;
        // Row 0 holds the headings. The six cells compared are code, name, opening, a column
        // expected to be 0, issued and closing, as in "TUBE|Vacutainer Tube|100|0|9|91".
        for (int r = 1; r < s->fg1->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << s->fg1->textMatrix(r, c);
            grid << cells.join('|');
        }
        QStringList expected;
        int opening = 0, issued = 0;
        // The iterator's arrow reaches the stored pair, so it->first is the item's name and
        // it->second its opening quantity, while the code is it.key().
        for (auto it = bought.begin(); it != bought.end(); ++it) {
            const int n = int(issues.value(it.key()).size());
            expected << QStringLiteral("%1|%2|%3|0|%4|%5")
                            .arg(it.key(), it->first)
                            .arg(it->second)
                            .arg(n)
                            .arg(it->second - n);
            opening += it->second;
            issued += n;
        }
        // The closing line has no code and adds up both items: 150 opening, 19 issued and 131
        // left.
        expected
            << QStringLiteral("|TOTAL|%1|0|%2|%3").arg(opening).arg(issued).arg(opening - issued);
        // Bought before the period, issued in it.
        EXPECT_EQ(grid, expected);

        // A double click on an item opens its ledger: one issue per booked test,
        // day by day, by lab number.
        for (auto it = bought.begin(); it != bought.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            QStringList ledger;
            QString openingShown, closing;
            const int row = rowOf(s->fg1, 0, it.key());
            ASSERT_GT(row, 0);
            clickCell(s->fg1, row, 1);
            const QRect cell = s->fg1->visualRect(s->fg1->model()->index(row, 1));
            QTest::mouseDClick(s->fg1->viewport(), Qt::LeftButton, {}, cell.center());
            settle();
            // The ledger opens as a window of its own, so it is looked for among all the
            // application's widgets. Hidden ones are passed over, and it is closed after reading
            // so that the next item's ledger is not mixed up with it.
            for (QWidget* w : QApplication::allWidgets())
                if (auto* l = qobject_cast<stock::iledger*>(w); l && l->isVisible()) {
                    openingShown = l->obal->text();
                    closing = l->cbal->text();
                    // The heading and the last row are left out, which leaves the issues
                    // themselves.
                    for (int r = 1; r < l->rows() - 1; ++r)
                        ledger << l->textMatrix(r, 2) + "|" + l->textMatrix(r, 3) + "|" +
                                      l->textMatrix(r, 6) + "|" + l->textMatrix(r, 7);
                    l->close();
                }
            QList<Issue> list = issues.value(it.key());
            // A larger daysAgo is an earlier day, hence the reversed comparison for the day and
            // the plain one for lab numbers within it. The running balance depends on this order.
            std::stable_sort(list.begin(), list.end(), [](const Issue& a, const Issue& b) {
                return a.daysAgo != b.daysAgo ? a.daysAgo > b.daysAgo : a.labno < b.labno;
            });
            QStringList expectedLedger;
            // The balance is lowered before it is written, so the first tube issued shows 99.00
            // and the ninth 91.00, which is also the closing figure expected below.
            int balance = it->second;
            for (const Issue& i : list)
                expectedLedger << QStringLiteral("1.00|%1.00|%2|PT").arg(--balance).arg(i.labno);
            EXPECT_EQ(openingShown, QStringLiteral("%1.00").arg(it->second));
            EXPECT_EQ(closing, QStringLiteral("%1.00").arg(balance));
            EXPECT_EQ(ledger, expectedLedger);
        }
        closeScreens();
    }

    // Every case of the table has been booked by the time the reports are read.
    void everyCaseBooked() {
        // This runs first because the other checks find their rows by lab number. It uses a
        // non-fatal expectation, so one run names all the cases that were not booked.
        for (const BookingCase& c : MonthBookings())
            EXPECT_FALSE(of(c.who).labno.isEmpty()) << c.who << " was not booked";
    }

    // Revenue: every booking's rates, concession, net amount, what its account
    // says was paid and what it still owes, day by day and in all.
    void readRevenue() {
        const ReportTable t =
            readTable(htmlOf<reports::frmtotcollect>("Mnutotcoll", today.addDays(-2), today));
        // The running totals are built from the same standings as the lines, in all and by
        // daysAgo. The cancelled booking adds noughts to the amounts but still counts as a line,
        // so the grand total is captioned with 30.
        Standing total;
        QMap<int, Standing> days;
        int lines = 0;
        for (const BookingCase& c : MonthBookings()) {
            SCOPED_TRACE(c.who);
            const Saved& b = of(c.who);
            const Standing st = StandingOf(c);
            QStringList shown;
            // Tax has no column here, so net is not simply rates less concession. The GLU and UREA
            // booking with 100 paid shows 200, 0, 210, 100 and 110, the extra 10 being 5% tax.
            for (const char* col : {"Total Amt", "Conc.", "Net Amt", "Paid Amt", "Balance"})
                shown << t.cell(b.labno, QLatin1String(col));
            EXPECT_EQ(shown.join('|'),
                      QStringList({cellAmount(st.rate), cellAmount(st.discount), cellAmount(st.net),
                                   cellAmount(st.paid), cellAmount(st.balance)})
                          .join('|'));
            const QString name = t.cell(b.labno, QStringLiteral("Patient Name"));
            // Only the start of the name is compared, since the report may add to it: the
            // cancelled booking carries its original rates after the name, though its amounts are
            // nought.
            EXPECT_TRUE(name.startsWith(QLatin1String(c.shownName))) << name.toStdString();
            if (IsCancelled(c)) {
                EXPECT_TRUE(name.contains(QStringLiteral("(Canceled) ORG Amt. ") +
                                          Amount(FiguresOf(c).rate)))
                    << name.toStdString();
            }
            for (Standing* s : {&total, &days[c.daysAgo]}) {
                s->rate += st.rate;
                s->discount += st.discount;
                s->net += st.net;
                s->paid += st.paid;
                s->balance += st.balance;
            }
            ++lines;
        }
        const auto totals = [&](const Standing& s) {
            return QStringList{Amount(s.rate), Amount(s.discount), Amount(s.net), Amount(s.paid),
                               Amount(s.balance)}
                .join('|');
        };
        const int first = t.col(QStringLiteral("Total Amt"));
        // The five amounts are taken as neighbouring columns starting at "Total Amt", so a column
        // put between them would break the comparison of totals.
        const auto shownTotals = [&](const QStringList& r) { return r.mid(first, 5).join('|'); };
        const QList<QStringList> subTotals = t.rowsStarting(QStringLiteral("Total ("));
        ASSERT_EQ(subTotals.size(), 3);
        // The report lists the oldest day first, so subtotal 0 belongs to daysAgo 2 and subtotal 2
        // to today.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shownTotals(subTotals[i]), totals(days[2 - i]));
        const QList<QStringList> grand = t.rowsStarting(QStringLiteral("Grand total"));
        ASSERT_EQ(grand.size(), 1);
        EXPECT_EQ(grand[0][0], QStringLiteral("Grand total (%1)").arg(lines));
        EXPECT_EQ(shownTotals(grand[0]), totals(total));
    }

    // Collection: every receipt of the payment register, the later payments
    // among them.
    void readCollection() {
        const ReportTable t =
            readTable(htmlOf<reports::frmCollectionReport>("MNUCollRep", today.addDays(-2), today));
        const int labCol = t.col(QStringLiteral("Lab No.")),
                  receiptCol = t.col(QStringLiteral("Receipt No.")),
                  amountCol = t.col(QStringLiteral("Receipt Amount"));
        QStringList receipts;
        for (const QStringList& r : t.rows)
            if (r.size() > amountCol && r.value(receiptCol).startsWith(QLatin1String("R-")))
                receipts << r[labCol] + "|" + r[receiptCol] + "|" + r[amountCol];
        receipts.sort();
        QStringList expected;
        double sum = 0;
        for (const RegisterReceipt& r : PaymentRegister()) {
            const Saved& b = of(qPrintable(r.who));
            expected << b.labno + "|" + (r.later ? laterReceipts.value(r.who) : b.receipt) + "|" +
                            Amount(r.amount);
            sum += r.amount;
            // The cancelled booking's money given back, under a receipt of its own.
            for (const BookingCase& c : MonthBookings())
                if (!r.later && IsCancelled(c) && r.who == QLatin1String(c.who)) {
                    expected << b.labno + "|" +
                                    value("select rectno from payment where labno = ? and amt < 0",
                                          {b.labno}) +
                                    "|" + Amount(-r.amount);
                    sum -= r.amount;
                }
        }
        expected.sort();
        EXPECT_EQ(receipts, expected);
        const QList<QStringList> grand = t.rowsStarting(QStringLiteral("Grand total"));
        ASSERT_EQ(grand.size(), 1);
        EXPECT_EQ(grand[0].value(amountCol), Amount(sum));
    }

    // A failed ASSERT returns from the report it stands in and not from here, so the remaining
    // reports are still read.
    void readTheMonthsReports() {
        everyCaseBooked();
        readRevenue();
        readCollection();
        readDepartmentRevenue();
        readBalances();
        readWorkload();
        readPendingTests();
        readDelays();
    }

    // ---- the bench's work, as the scenario did it ----

    // The tests with results: the day's two bookings and Arjun's in result
    // entry, and the worksheet's biochemistry of the days before.
    static bool Performed(const BookingCase& c, const QString& test) {
        // Pass a member test and not a profile code, because the department decides for the other
        // bookings. A glucose of yesterday or before counts as done, while one booked today is
        // still pending.
        const QString who = QLatin1String(c.who);
        if (who == QLatin1String("woman") || who == QLatin1String("boy") ||
            who == QLatin1String("arjun"))
            return true;
        return c.daysAgo > 0 && QLatin1String(TestOf(test).dept) == QLatin1String("CHE");
    }
    // Every test row a booking holds: a profile's members.
    static QStringList TestRowsOf(const BookingCase& c) {
        QStringList out;
        for (const Line& l : c.tests) out << MembersOf(QLatin1String(l.code));
        return out;
    }

    // Department revenue: each booking's amounts as its account stands and the
    // rate of each booked item in its department's column.
    void readDepartmentRevenue() {
        const ReportTable t = readTable(htmlOf<reports::FRMDEPBKRP>(
            "mnudeptrevrap", today.addDays(-2), today, [](reports::FRMDEPBKRP* s) {
                // Without widths the amounts and the departments print: the lab
                // number gets its width in the frame F5 shows.
                keyOn(s, Qt::Key_F5);
                // Giving a width makes the lab number print, and the checks below need it to find
                // their rows.
                type(s->tlabno11->textBox(), "10");
            }));
        QMap<QString, double> departments;
        for (const BookingCase& c : MonthBookings()) {
            SCOPED_TRACE(c.who);
            const Saved& b = of(c.who);
            const Standing st = StandingOf(c);
            EXPECT_EQ(t.cell(b.labno, QStringLiteral("Total Amt")), cellAmount(st.rate));
            EXPECT_EQ(t.cell(b.labno, QStringLiteral("Conc.")), cellAmount(st.discount));
            EXPECT_EQ(t.cell(b.labno, QStringLiteral("Amt Paid")), cellAmount(st.paid));
            EXPECT_EQ(t.cell(b.labno, QStringLiteral("Balance")), cellAmount(st.balance));
            // A cancelled booking keeps its test rows and their rates, but earned
            // nothing: a line's departments add up to its total.
            const QMap<QString, double> rates = DepartmentRatesOf(c);
            double lineTotal = 0;
            // A profile counts under its own department at its own rate, not through its members.
            // The case "woman" has 200 for ANP and 150 for SMR under BIO, 900 under HIS and 0
            // under CHE, in all 1250. A test in a fourth department would make the line total fall
            // short of the booking's rates.
            for (const char* dept : {"BIO", "HIS", "CHE"}) {
                EXPECT_EQ(t.cell(b.labno, QLatin1String(dept)),
                          cellAmount(rates.value(QLatin1String(dept))))
                    << dept;
                // Adding even a nought creates the entry, so all three department columns are
                // compared in the grand total.
                departments[QLatin1String(dept)] += rates.value(QLatin1String(dept));
                lineTotal += rates.value(QLatin1String(dept));
            }
            EXPECT_EQ(cellAmount(lineTotal), cellAmount(st.rate));
        }
        const QList<QStringList> grand = t.rowsStarting(QStringLiteral("Grand total"));
        ASSERT_EQ(grand.size(), 1);
        for (auto it = departments.begin(); it != departments.end(); ++it)
            EXPECT_EQ(grand[0].value(t.col(it.key())), Amount(it.value()))
                << it.key().toStdString();
    }

    // Balances: the bookings still owing, those without a panel, then the
    // panel's.
    void readBalances() {
        for (bool panel : {false, true}) {
            SCOPED_TRACE(panel ? "the panel's" : "without a panel");
            const ReportTable t = readTable(htmlOf<reports::frmbalpayrep>(
                "Mnubalamt", today.addDays(-2), today, [panel](reports::frmbalpayrep* s) {
                    if (!panel) return;
                    // The same list picker serves for the panel here, with the panel's code in
                    // place of a consultant's.
                    pickConsultants({QStringLiteral("P1")});
                    click(s, "Command1");
                }));
            QStringList shown, expected;
            for (const QStringList& r : t.rows)
                if (r.value(0).startsWith(QLatin1String("L")))
                    shown << r.value(0) + "|" + r.value(t.col(QStringLiteral("Bal. Amt")));
            for (const BookingCase& c : MonthBookings())
                if (StandingOf(c).balance != 0 && (*c.panel != 0) == panel)
                    expected << of(c.who).labno + "|" + Amount(StandingOf(c).balance);
            shown.sort();
            expected.sort();
            EXPECT_EQ(shown, expected);
        }
    }

    // Workload: the tests booked by themselves, counted by test; a profile's
    // members are not.
    void readWorkload() {
        QMap<QString, int> counts;
        // A line counts when its code stands for one test. The table gives 54 such lines over ten
        // different tests, the cancelled booking's ESR among them.
        for (const BookingCase& c : MonthBookings())
            for (const Line& l : c.tests)
                if (MembersOf(QLatin1String(l.code)).size() == 1) ++counts[QLatin1String(l.code)];
        int total = 0;
        for (int n : counts) total += n;
        const ReportTable t = readTable(htmlOf<reports::frmworkload>(
            "mnutstload", today.addDays(-2), today, [&](reports::frmworkload* s) {
                click(s, "Command1");
                EXPECT_EQ(s->totaltest->text(), QString::number(total));
                EXPECT_EQ(s->Label5->text(), QString::number(counts.size()));
            }));
        for (auto it = counts.begin(); it != counts.end(); ++it)
            EXPECT_EQ(t.cell(it.key(), QStringLiteral("No.s")), QString::number(it.value()))
                << it.key().toStdString();
        const QList<QStringList> grand = t.rowsStarting(QStringLiteral("Grand total"));
        ASSERT_EQ(grand.size(), 1);
        // The grand total may be printed with decimals, which are removed to compare it as a whole
        // number.
        EXPECT_EQ(grand[0].value(t.col(QStringLiteral("No.s"))).remove(".00"),
                  QString::number(total));
    }

    // Pending tests: every test row of the month without a result, by lab
    // number and test name.
    void readPendingTests() {
        auto* s = menu<reports::frmdiffrep>("mnupertest");
        ASSERT_NE(s, nullptr);
        typeDate(s->zvDate1, today.addDays(-2));
        typeDate(s->zvDate2, today);
        EXPECT_TRUE(s->Option1->isChecked());
        click(s, "Command1");
        QStringList shown, expected;
        for (int r = 1; r < s->fg1->rows(); ++r)
            if (!s->fg1->textMatrix(r, 1).trimmed().isEmpty())
                shown << s->fg1->textMatrix(r, 1).trimmed() + "|" +
                             s->fg1->textMatrix(r, 3).trimmed();
        // Cancellation is not considered, so the cancelled booking's ESR is expected as pending
        // too. Of the table's 72 test rows 25 have results, which leaves 47.
        for (const BookingCase& c : MonthBookings())
            for (const QString& t : TestRowsOf(c))
                if (!Performed(c, t))
                    expected << of(c.who).labno + "|" + QLatin1String(TestOf(t).name);
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(s->totaltest->text(), QString::number(expected.size()));
        closeScreens();
    }

    // Delays: every booked test that carries a promised report time, with it;
    // the printout lists the catalogue's such tests.
    void readDelays() {
        QStringList expected;
        for (const BookingCase& c : MonthBookings())
            for (const QString& t : TestRowsOf(c)) {
                // The last figure is the catalogue's rate, so it stays 80 for bookings whose panel
                // pays 70 for glucose. The screen repeats a test for each booking of it, ten GLU
                // and six CHOL.
                if (t == QLatin1String("GLU")) expected << "GLU|Glucose Fasting|4|80";
                if (t == QLatin1String("CHOL")) expected << "CHOL|Cholesterol|24|200";
            }
        const ReportTable t = readTable(htmlOf<reports::FRMDELAYREP>(
            "mnutestdelrep", today.addDays(-2), today, [&](reports::FRMDELAYREP* s) {
                click(s, "cmdok");
                QStringList shown;
                for (int r = 1; r < s->MSHFlexGrid1->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < 4; ++c)
                        cells << s->MSHFlexGrid1->textMatrix(r, c).trimmed();
                    if (!cells[0].isEmpty()) shown << cells.join('|');
                }
                shown.sort();
                QStringList sorted = expected;
                sorted.sort();
                EXPECT_EQ(shown, sorted);
            }));
        QStringList listed;
        for (const QStringList& r : t.rows)
            if (r.value(0) == QLatin1String("GLU") || r.value(0) == QLatin1String("CHOL"))
                listed << r.value(0) + "|" + r.value(t.col(QStringLiteral("Report Time")));
        // The printout names each test once, and this comparison is not sorted: CHOL has to come
        // before GLU.
        EXPECT_EQ(listed, (QStringList{"CHOL|24.00", "GLU|4.00"}));
    }

    // Delivery: the counter marks two reports ready, one wholly performed and
    // one asked about; Save sends each its report message once.
    void markDeliveries() {
        auto* s = menu<reports::frmdeliveryrep>("mnudevilaryRep");
        ASSERT_NE(s, nullptr);
        typeDate(s->zvfromdate, today.addDays(-2));
        typeDate(s->zvtodate, today.addDays(-2));
        click(s, "cmdShow");
        ui::Grid* g = s->fg1;
        for (const BookingCase& c : MonthBookings()) {
            // The screen was asked for one day, two days ago, so bookings of other days are not
            // looked for.
            if (c.daysAgo != 2) continue;
            SCOPED_TRACE(c.who);
            const int row = rowOf(g, 0, of(c.who).labno);
            ASSERT_GT(row, 0);
            int done = 0;
            for (const QString& t : TestRowsOf(c)) done += Performed(c, t) ? 1 : 0;
            EXPECT_EQ(g->textMatrix(row, 2), QString::number(TestRowsOf(c).size()));
            EXPECT_EQ(g->textMatrix(row, 3), QString::number(done));
            EXPECT_EQ(g->textMatrix(row, 4), "N");
        }
        const auto mark = [&](const char* who) {
            const int row = rowOf(g, 0, of(who).labno);
            clickCell(g, row, 4);
            const QRect cell = g->visualRect(g->model()->index(row, 4));
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
            settle();
            EXPECT_EQ(g->textMatrix(row, 4), "Y") << who;
        };
        // Both tests of this booking are biochemistry and done, so it is marked without a question
        // being expected.
        mark("kavita");
        const BookingCase& sunita = CaseOf(QStringLiteral("sunita"));
        int done = 0;
        for (const QString& t : TestRowsOf(sunita)) done += Performed(sunita, t) ? 1 : 0;
        // The question has to be expected before the double click that raises it. ANP gives three
        // rows, ESR and UREA one each, and only UREA is done, so it speaks of 5 tests and 1
        // performed; answering Yes lets the mark go through.
        prompts.expectMessage(QStringLiteral("Total No of Tests : %1\nTotal No of Perform Tests : "
                                             "%2\n\nAre you Sure Mark this Report ")
                                  .arg(TestRowsOf(sunita).size())
                                  .arg(done),
                              ui::Yes);
        mark("sunita");
        // Messages received earlier stay in the list, so their number is noted before saving.
        // Exactly two more must follow, and reading starts at that position.
        const int before = whatsapp->received();
        prompts.expectMessage(QStringLiteral("Saved Successfully"));
        click(s, "cmdsave");
        closeScreens();
        // The query covers all bookings, so it also shows that no third one was marked.
        EXPECT_EQ(rows("select labno, isMarkcomplete, isSendWAmsg from labm where isMarkcomplete = "
                       "1 order by labno"),
                  (QStringList{of("kavita").labno + "|1|1", of("sunita").labno + "|1|1"}));
        const auto requests = whatsapp->requests(before + 2);
        ASSERT_EQ(int(requests.size()), before + 2);
        QStringList messages;
        for (size_t i = size_t(before); i < requests.size(); ++i) {
            const QJsonArray values = requests[i]["values"].toArray();
            // A request with too few values is put in the list whole, so a failed comparison shows
            // what was sent.
            messages << (values.size() > 3 ? values.at(3).toString()
                                           : QJsonDocument(requests[i]).toJson());
        }
        messages.sort();
        EXPECT_EQ(
            messages,
            (QStringList{"Dear Kavita Rao, the report of " + of("kavita").labno + " is ready",
                         "Dear Sunita Iyer, the report of " + of("sunita").labno + " is ready"}));
    }

    // The performed-by statement of both consultants: Dr Mehra's cut on the
    // biochemistry of her patients, none for Dr Kapoor.
    void readPerformedByStatement() {
        const QString html = htmlOf<reports::frmconscutperform>(
            "perfcutreport", today.addDays(-2), today, [](reports::frmconscutperform* s) {
                pickConsultants({QStringLiteral("DR1"), QStringLiteral("DR2")});
                click(s, "Command1");
            });
        // The bookings referred by DR2 must still be listed, with a cut of nought. For DR1, UREA
        // at 120 under a 10% concession gives 5% of 108, which is 5.4 and becomes 5.
        checkCutStatement(html, &PerformedCutOf, "CUT");
    }
};

}  // namespace labmonth
