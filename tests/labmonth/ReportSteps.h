#pragma once
// The month's management reports, the consultants' statements and the store's
// movement, each read back and checked against the table's figures.
#include "BackOfficeSteps.h"

namespace labmonth {

class MonthReports : public MonthBackOffice {
protected:
    // Picks the consultants in the multi-select list that opens, then F5.
    static void pickConsultants(const QStringList& codes) {
        whenShown(QStringLiteral("MULSEL"), [codes](QWidget* w) {
            auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
            grid->setFocus();
            const QAbstractItemModel* m = grid->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < 2; ++c)
                    if (codes.contains(m->index(r, c).data().toString().trimmed())) {
                        grid->scrollTo(m->index(r, 0));
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                          grid->visualRect(m->index(r, 0)).center());
                        break;
                    }
            QTest::keyClick(grid, Qt::Key_F5);
        });
    }

    // The cut statements of the month for both consultants: every booking they
    // referred with its cut as the table's figures give it, and no other.
    void checkCutStatement(const QString& html, double (*cutOf)(const BookingCase&),
                           const char* cutCaption) {
        const ReportTable t = readTable(html);
        double total = 0;
        for (const BookingCase& c : MonthBookings()) {
            SCOPED_TRACE(c.who);
            const Saved& b = of(c.who);
            if (!*c.consultant) {
                EXPECT_TRUE(t.row(b.labno).isEmpty());
                continue;
            }
            const double cut = cutOf(c);
            total += cut;
            EXPECT_EQ(t.cell(b.labno, QLatin1String(cutCaption)), cellAmount(cut));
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
        QMap<QString, QList<Issue>> issues;
        for (const BookingCase& c : MonthBookings())
            for (const Line& l : c.tests)
                for (const QString& t : MembersOf(QLatin1String(l.code)))
                    if (*TestOf(t).item)
                        issues[QLatin1String(TestOf(t).item)] << Issue{c.daysAgo, of(c.who).labno};
        const QMap<QString, std::pair<QString, int>> bought = {
            {QStringLiteral("TUBE"), {QStringLiteral("Vacutainer Tube"), 100}},
            {QStringLiteral("VIAL"), {QStringLiteral("Fluoride Vial"), 50}}};

        auto* s = menu<stock::frmSummary>("mnusummary");
        ASSERT_NE(s, nullptr);
        typeDate(s->dateFrom, today.addDays(-2));
        typeDate(s->date2, today);
        // Every item that moved, not only those gone below nought.
        ASSERT_TRUE(s->chknegative->isChecked());
        s->chknegative->setFocus();
        QTest::keyClick(s->chknegative, Qt::Key_Space);
        EXPECT_FALSE(s->chknegative->isChecked());
        click(s, "Command4");
        QStringList grid;
        for (int r = 1; r < s->fg1->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << s->fg1->textMatrix(r, c);
            grid << cells.join('|');
        }
        QStringList expected;
        int opening = 0, issued = 0;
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
            for (QWidget* w : QApplication::allWidgets())
                if (auto* l = qobject_cast<stock::iledger*>(w); l && l->isVisible()) {
                    openingShown = l->obal->text();
                    closing = l->cbal->text();
                    for (int r = 1; r < l->rows() - 1; ++r)
                        ledger << l->textMatrix(r, 2) + "|" + l->textMatrix(r, 3) + "|" +
                                      l->textMatrix(r, 6) + "|" + l->textMatrix(r, 7);
                    l->close();
                }
            QList<Issue> list = issues.value(it.key());
            std::stable_sort(list.begin(), list.end(), [](const Issue& a, const Issue& b) {
                return a.daysAgo != b.daysAgo ? a.daysAgo > b.daysAgo : a.labno < b.labno;
            });
            QStringList expectedLedger;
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
        for (const BookingCase& c : MonthBookings())
            EXPECT_FALSE(of(c.who).labno.isEmpty()) << c.who << " was not booked";
    }

    // Revenue: every booking's rates, concession, net amount, what its account
    // says was paid and what it still owes, day by day and in all.
    void readRevenue() {
        const ReportTable t =
            readTable(htmlOf<reports::frmtotcollect>("Mnutotcoll", today.addDays(-2), today));
        Standing total;
        QMap<int, Standing> days;
        int lines = 0;
        for (const BookingCase& c : MonthBookings()) {
            SCOPED_TRACE(c.who);
            const Saved& b = of(c.who);
            const Standing st = StandingOf(c);
            QStringList shown;
            for (const char* col : {"Total Amt", "Conc.", "Net Amt", "Paid Amt", "Balance"})
                shown << t.cell(b.labno, QLatin1String(col));
            EXPECT_EQ(shown.join('|'),
                      QStringList({cellAmount(st.rate), cellAmount(st.discount), cellAmount(st.net),
                                   cellAmount(st.paid), cellAmount(st.balance)})
                          .join('|'));
            const QString name = t.cell(b.labno, QStringLiteral("Patient Name"));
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
        const auto shownTotals = [&](const QStringList& r) { return r.mid(first, 5).join('|'); };
        const QList<QStringList> subTotals = t.rowsStarting(QStringLiteral("Total ("));
        ASSERT_EQ(subTotals.size(), 3);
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
        }
        expected.sort();
        EXPECT_EQ(receipts, expected);
        const QList<QStringList> grand = t.rowsStarting(QStringLiteral("Grand total"));
        ASSERT_EQ(grand.size(), 1);
        EXPECT_EQ(grand[0].value(amountCol), Amount(sum));
    }

    void readTheMonthsReports() {
        everyCaseBooked();
        readRevenue();
        readCollection();
    }
};

}  // namespace labmonth
