#pragma once
// The month's management reports, the consultants' statements and the store's
// movement, each read back and checked against the table's figures.
#include "BackOfficeSteps.h"

namespace labmonth {

class MonthReports : public MonthBackOffice {
protected:
    void readReferredByStatement() {
        const QString html = htmlOf<reports::FRMCONSULTANCUTS>(
            "mnuconscutrep", today.addDays(-2), today, [](reports::FRMCONSULTANCUTS* s) {
                whenShown(QStringLiteral("MULSEL"), [](QWidget* w) {
                    auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
                    grid->setFocus();
                    const QAbstractItemModel* m = grid->model();
                    for (int r = 0; r < m->rowCount(); ++r)
                        if (m->index(r, 0).data().toString().trimmed() == QLatin1String("DR1") ||
                            m->index(r, 1).data().toString().trimmed() == QLatin1String("DR1"))
                            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                              grid->visualRect(m->index(r, 0)).center());
                    QTest::keyClick(grid, Qt::Key_F5);
                });
                click(s, "Command1");
                EXPECT_EQ(s->chosenConsultants().size(), 1);
            });
        // His booking alone was hers to refer: 10% of the 208 haematology after
        // its discount is 20.80, the booking's cut a whole 21.
        QStringList his;
        for (const QStringList& cells : tableRows(html))
            if (cells.value(0) == man.saved.labno) his = cells.mid(0, 9);
        EXPECT_EQ(his.join(QLatin1Char('|')),
                  man.saved.labno + "|" + today.addDays(-2).toString("dd/MMM/yy") +
                      "|Vikram Singh|HB,RBC|220.00|12.00|208.00|21.00|220.00")
            << html.toStdString();
        EXPECT_TRUE(html.contains(QLatin1String("DR MEHRA")));
        EXPECT_FALSE(html.contains(woman.labno));
    }

    // The stock movement of the month: the tubes the two ESRs used.
    void readStockMovement() {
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
        // A double click on the item opens its ledger: each ESR's tube, by its
        // lab number.
        QStringList ledger;
        QString opening, closing;
        const int row = rowOf(s->fg1, 0, QStringLiteral("TUBE"));
        ASSERT_GT(row, 0);
        clickCell(s->fg1, row, 1);
        const QRect cell = s->fg1->visualRect(s->fg1->model()->index(row, 1));
        QTest::mouseDClick(s->fg1->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        ASSERT_EQ(s->fg1->row(), row);
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<stock::iledger*>(w); l && l->isVisible()) {
                opening = l->obal->text();
                closing = l->cbal->text();
                for (int r = 1; r < l->rows() - 1; ++r)
                    ledger << l->textMatrix(r, 2) + "|" + l->textMatrix(r, 3) + "|" +
                                  l->textMatrix(r, 6) + "|" + l->textMatrix(r, 7);
                l->close();
            }
        EXPECT_EQ(opening, "100.00");
        EXPECT_EQ(closing, "98.00");
        EXPECT_EQ(ledger, (QStringList{"1.00|99.00|" + keptEsr.labno + "|PT",
                                       "1.00|98.00|" + cancelledEsr.labno + "|PT"}));
        closeScreens();
        // Bought before the period, two issued in it.
        EXPECT_EQ(grid, (QStringList{"TUBE|Vacutainer Tube|100|0|2|98", "|TOTAL|100|0|2|98"}));
    }

    void readTheMonthsReports() {
        const QDate from = today.addDays(-2);
        // Revenue: every booking's bill, concession, net, paid and balance.
        const QString html = htmlOf<reports::frmtotcollect>("Mnutotcoll", from, today);
        // Each booking's row by its lab number: total, concession, net, paid, balance;
        // a nought is left blank.
        QMap<QString, QString> amounts;
        for (const QStringList& cells : tableRows(html))
            for (const Saved* b : {&woman, &boy, &man.saved, &girl.saved})
                if (cells.value(0) == b->labno)
                    amounts[b->labno] = cells.mid(5, 5).join(QLatin1Char('|'));
        EXPECT_EQ(amounts.value(woman.labno), "1,250.00|15.00|1,235.00|1,235.00|")
            << html.toStdString();
        EXPECT_EQ(amounts.value(boy.labno), "500.00||500.00|500.00|");
        EXPECT_EQ(amounts.value(man.saved.labno), "220.00|12.00|208.00|100.00|108.00");
        EXPECT_EQ(amounts.value(girl.saved.labno), "400.00||400.00|400.00|");
        // 1250 + 500 + 220 + 400 billed; 2235 of the 2343 net received.
        for (const char* total : {"2,370.00", "2,343.00", "2,235.00", "108.00"})
            EXPECT_TRUE(html.contains(QLatin1String(total))) << total << "\n" << html.toStdString();

        // Collection: every receipt of the period, the balance payment among them.
        const QString collected = htmlOf<reports::frmCollectionReport>("MNUCollRep", from, today);
        QStringList receipts;
        double sum = 0;
        for (const QStringList& cells : tableRows(collected))
            if (cells.size() >= 4 && cells.value(2).startsWith(QLatin1String("R-"))) {
                receipts << cells.value(1) + "|" + cells.value(2) + "|" + cells.value(3);
                sum += QString(cells.value(3)).remove(QLatin1Char(',')).toDouble();
            }
        receipts.sort();
        QStringList expected{woman.labno + "|" + woman.receipt + "|500.00",
                             boy.labno + "|" + boy.receipt + "|500.00",
                             man.saved.labno + "|" + man.saved.receipt + "|100.00",
                             girl.saved.labno + "|" + girl.saved.receipt + "|400.00",
                             woman.labno + "|" + balanceReceipt + "|735.00"};
        expected.sort();
        EXPECT_EQ(receipts, expected) << collected.toStdString();
        EXPECT_EQ(sum, 2235.0);
    }
};

}  // namespace labmonth
