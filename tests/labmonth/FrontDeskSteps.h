#pragma once
// The front desk's month: the bookings of the table, their receipts, slips
// and messages.
#include "CatalogueSteps.h"

namespace labmonth {

class MonthFrontDesk : public MonthCatalogue {
protected:
    // ---- the front desk, on the days before the day ----

    struct Booked {
        Saved saved;
        QString receiptPdf, slipPdf;
    };

    // Prints the booking's receipt in the Windows style: the save, the receipt's
    // window and its PDF; then its booking slip, printed to a file.
    Booked printReceiptAndSlip() {
        Booked b;
        b.saved.labno = shown("txtlabno");
        bool receiptShown = false;
        whenShown(QStringLiteral("WINRCT"), [&](QWidget* w) {
            receiptShown = true;
            b.receiptPdf = QStringLiteral("<none>");
            prompts.expectMessageContaining(QStringLiteral("Report Exported to file "));
            click(w, "cmdPDF");
            const QStringList said = prompts.messages();
            if (!said.isEmpty())
                b.receiptPdf =
                    said.last().mid(QStringLiteral("Report Exported to file ").size()).trimmed();
            click(w, "Command2");
        });
        click(desk, "Cmdprint");
        deskSettle();
        EXPECT_TRUE(receiptShown) << prompts.messages().join(QLatin1Char('|')).toStdString();
        b.saved.labno = shown("txtlabno");
        b.saved.receipt = value("select rctno from labm where labno = ?", {b.saved.labno});
        b.saved.patient = value("select pcode from labm where labno = ?", {b.saved.labno});

        // The slip opens in a window of its own beside the booking screen, which
        // shows again empty behind it.
        b.slipPdf = folder.file(QStringLiteral("slip-%1.pdf").arg(b.saved.labno));
        click(desk, "Cmdbookslip");
        deskSettle();
        receipts::frmBookSlip* slip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmBookSlip") && w->isVisible())
                slip = qobject_cast<receipts::frmBookSlip*>(w);
        EXPECT_NE(slip, nullptr) << prompts.messages().join(QLatin1Char('|')).toStdString();
        if (slip) {
            EXPECT_EQ(slip->slip().labNo, b.saved.labno);
            QApplication::setActiveWindow(slip);
            settle();
            ui::PrintChoice toFile;
            toFile.outputFile = b.slipPdf;
            prompts.expectPrintSetup(toFile);
            click(slip, "cmdPrint");
            QTest::keyClick(slip, Qt::Key_Escape);
            settle();
        }
        closeScreens();
        desk = nullptr;
        return b;
    }

    Booked man, girl;

    void bookTheDaysBefore() {
        // Two days before: a man's two tests, one discounted, part paid.
        newBooking();
        ASSERT_NE(desk, nullptr);
        typeDate(d<zvDate>("zvDate1"), today.addDays(-2));
        enter("precombo", "MR.");
        enter("Text3", "vikram singh");
        enter("txtage", "52");
        enter("Text4", "DR1");
        book("HB");
        book("RBC");
        editCell("RBC", booking::colDiscPct, "10");
        auto* g = d<ui::Grid>("fg1");
        EXPECT_EQ(g->textMatrix(2, booking::colDiscAmt), "12.00");
        EXPECT_EQ(shown("amttot"), "208.00");
        enter("tamtPAID", "100");
        EXPECT_EQ(shown("balamt"), "108.00");
        man = printReceiptAndSlip();

        // The day before: a girl's profile and smear, paid in full.
        newBooking();
        ASSERT_NE(desk, nullptr);
        typeDate(d<zvDate>("zvDate1"), today.addDays(-1));
        enter("precombo", "MISS");
        enter("Text3", "priya nair");
        enter("txtage", "19");
        book("ANP");
        book("SMR");
        EXPECT_EQ(shown("amttot"), "400.00");
        EXPECT_EQ(shown("balamt"), "0.00");
        girl = printReceiptAndSlip();

        EXPECT_EQ(rows("select labno, amt, conca, paid from labm where labno in (?, ?) "
                       "order by labno",
                       {man.saved.labno, girl.saved.labno}),
                  (QStringList{man.saved.labno + "|208|12|100", girl.saved.labno + "|400|0|400"}));
        // Each on the day it was booked for.
        EXPECT_EQ(
            core::ToDate(core::SharedConnection()
                             .query("select tdate from labm where labno = ?", {man.saved.labno})
                             .value(0))
                .date(),
            today.addDays(-2));
        for (const Booked* b : {&man, &girl}) {
            SCOPED_TRACE(b->saved.labno.toStdString());
            for (const QString& pdf : {b->receiptPdf, b->slipPdf}) {
                QString report;
                EXPECT_TRUE(testsupport::qpdfCheck(pdf, &report))
                    << pdf.toStdString() << report.toStdString();
            }
            const QString receipt = pdfText(b->receiptPdf);
            const QString slip = pdfText(b->slipPdf);
            for (const QString& t : {b->saved.labno, b->saved.receipt})
                EXPECT_TRUE(receipt.contains(t)) << t.toStdString() << "\n"
                                                 << receipt.toStdString();
            EXPECT_TRUE(slip.contains(b->saved.labno)) << slip.toStdString();
        }
        const QString his = pdfText(man.receiptPdf);
        for (const char* t : {"Vikram Singh", "208.00", "100.00", "108.00"})
            EXPECT_TRUE(his.contains(QLatin1String(t))) << t << "\n" << his.toStdString();
        EXPECT_TRUE(pdfText(girl.receiptPdf).contains(QLatin1String("Priya Nair")));
    }
};

}  // namespace labmonth
