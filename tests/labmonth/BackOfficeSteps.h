#pragma once
// The back office: balance payments, the cancellation, the console and the
// backup.
#include "BenchSteps.h"

namespace labmonth {

class MonthBackOffice : public MonthBench {
protected:
    // ---- the cashier ----

    // The later payments of the table, each in cash on the Balance Payments
    // screen, with its receipt; the receipt numbers by who paid.
    QMap<QString, QString> laterReceipts;

    void payBalances() {
        for (const LaterPayment& p : LaterPayments()) {
            const BookingCase& c = CaseOf(QLatin1String(p.who));
            const Saved& b = of(p.who);
            SCOPED_TRACE(p.who);
            auto* s = menu<accounts::frmbalancepayment>("mnupayment");
            ASSERT_NE(s, nullptr);
            click(s, "CMDADD");
            type(s->tlabno, b.labno);
            click(s, "cmdshowlabno");
            EXPECT_EQ(s->LblName->text(), QLatin1String(c.shownName));
            EXPECT_EQ(s->lblBalance->text(), Amount(FiguresOf(c).balance));
            const QString receipt = s->TRCTNO->text();
            EXPECT_FALSE(receipt.isEmpty());
            laterReceipts[QLatin1String(p.who)] = receipt;
            type(s->tamt->textBox(), QString::number(p.amount));
            prompts.expectMessage(QStringLiteral("Data Saved"));
            QString pdf;
            whenShown(QStringLiteral("frmcrybalancepaymentreceipt"), [&](QWidget* w) {
                prompts.expectMessageContaining(QStringLiteral("Report Exported to file "));
                click(w, "cmdPDF");
                pdf = prompts.messages().last().mid(
                    QStringLiteral("Report Exported to file ").size());
                w->close();
            });
            click(s, "cmdPreview");
            closeScreens();
            ASSERT_FALSE(pdf.isEmpty());
            EXPECT_TRUE(testsupport::qpdfCheck(pdf));
            const QString text = pdfText(pdf);
            for (const QString& t : {receipt, b.labno, Amount(p.amount)})
                EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
            // What the patient account says was paid: the counter's and this.
            EXPECT_EQ(value("select sum(amt) from accounts where refno = ? and acode = 'PCA' and "
                            "drcr = 'C'",
                            {b.labno})
                          .toDouble(),
                      FiguresOf(c).paid + p.amount);
        }
    }

    Saved keptEsr, cancelledEsr;

    void bookAndCancelEsrs() {
        for (auto [who, name] :
             {std::pair{&keptEsr, "meena joshi"}, {&cancelledEsr, "ravi kumar"}}) {
            newBooking();
            ASSERT_NE(desk, nullptr);
            enter("Text3", name);
            enter("txtage", "40");
            book("ESR");
            EXPECT_EQ(shown("amttot"), "60.00");
            *who = save();
        }
        booked[QStringLiteral("meena")] = keptEsr;
        booked[QStringLiteral("ravi")] = cancelledEsr;
        EXPECT_EQ(
            rows("select labno, tc, ri, icode, qty from labbilltr where tc = 'PT' and labno "
                 "in (?, ?) order by labno",
                 {keptEsr.labno, cancelledEsr.labno}),
            (QStringList{keptEsr.labno + "|PT|I|TUBE|1", cancelledEsr.labno + "|PT|I|TUBE|1"}));
        const QString tubes = value("select balance from labitemmast where code = 'TUBE'");
        const QString vouchers = QStringLiteral(
            "select tc, drcr, acode, amt from accounts where refno = ? order by tc, drcr, acode");
        const QStringList booked = rows(vouchers, {cancelledEsr.labno});

        bool cancelled = false;
        whenShown(QStringLiteral("frmcancelationLab"), [&](QWidget* w) {
            auto* box = child<QLineEdit>(w, "Text2");
            box->setFocus();
            QTest::keyClicks(box, cancelledEsr.labno);
            QTest::keyClick(box, Qt::Key_Tab);
            settle();
            click(w, "cmdShow");
            EXPECT_EQ(child<QLabel>(w, "LblName")->text(), "Ravi Kumar");
            type(child(w, "txtreasion"), "Booked twice");
            prompts
                .expectMessage("Are you sure you want to cancel the Lab no " + cancelledEsr.labno,
                               ui::Yes)
                .expectMessage(QStringLiteral("This Lab No is canceled successfully"));
            click(w, "cmdCancelLab");
            cancelled = true;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                            Qt::Key_Escape);
        });
        menu("mnulabcancellation");
        EXPECT_TRUE(cancelled);
        closeScreens();
        EXPECT_EQ(value("select cancelreason from labm where labno = ?", {cancelledEsr.labno}),
                  "Booked twice");
        EXPECT_EQ(booked,
                  (QStringList{"LP|C|PCA|60", "LP|D|CASH|60", "LR|C|SALE|60", "LR|D|PCA|60"}));
        EXPECT_EQ(rows(vouchers, {cancelledEsr.labno}),
                  (QStringList{"LP|C|PCA|0", "LP|D|CASH|0", "LR|C|SALE|0", "LR|D|PCA|0"}));
        // Its tube was used for the sample: the stock stays as it was.
        EXPECT_EQ(value("select balance from labitemmast where code = 'TUBE'"), tubes);
        EXPECT_EQ(value("select count(*) from labbilltr where labno = ?", {cancelledEsr.labno}),
                  "1");
    }

    // ---- the database tools ----

    // The SQL console, locked as it opens, refuses a write and stores nothing.
    void consoleRefusesAWrite() {
        const QString before = value("select count(*) from labm");
        bool ran = false;
        whenShown(QStringLiteral("runcmd"), [&](QWidget* w) {
            auto* text = child<QPlainTextEdit>(w, "Text1");
            ASSERT_NE(text, nullptr);
            text->setFocus();
            QTest::keyClicks(text, "delete from labm");
            prompts.expectMessage(QStringLiteral("Only Viewing commands are allowed"));
            click(w, "Command1");
            ran = true;
            w->close();
        });
        menu("mnurun");
        EXPECT_TRUE(ran);
        closeScreens();
        EXPECT_EQ(value("select count(*) from labm"), before);
        EXPECT_EQ(before.toInt(), int(MonthBookings().size()));
    }

    // ---- the backup ----

    // The month's database copied by Back Up, a booking added after it, the copy
    // restored into a fresh folder through the start-up's "Select New database":
    // the restored file passes its integrity check and holds the month's rows
    // without the later booking. The server's database is backed up by its own
    // tools, which the program says.
    void backUpAndRestore() {
        if (GetParam() == Backend::MariaDb) {
            prompts.expectMessage(
                QStringLiteral("The program cannot take a backup of a MYSQL database. Please use "
                               "the backup tools of the database server."));
            menu("mmubackup");
            return;
        }
        prompts.expectMessageContaining(QStringLiteral("Backup taken. Backup File name is "));
        menu("mmubackup");
        const QStringList copies =
            QDir(folder.path()).entryList({QStringLiteral("Corvantis_*.mdb")}, QDir::Files);
        ASSERT_EQ(copies.size(), 1u);
        const QString bookings =
            QStringLiteral("select labno, amt, conca, paid from labm order by labno");
        const QString payments = QStringLiteral(
            "select refno, tc, drcr, amt from accounts order by refno, tc, drcr, amt");
        const QString results = QStringLiteral(
            "select labno, tcode, tval, isperf, ApprovedBy, isprnt from labtest order by labno, "
            "booksno");
        const QStringList bookingsThen = rows(bookings), paymentsThen = rows(payments),
                          resultsThen = rows(results);
        quitProgram();
        {
            // The folder of its own sets itself as the program's folder while it lives.
            testsupport::TempProgramFolder other;
            ASSERT_TRUE(QFile::copy(folder.file(copies.first()),
                                    other.file(QStringLiteral("Corvantis.mdb"))));
            testsupport::loginWhenShown(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
            ASSERT_TRUE(shell::StartupMain(QString()));
            frame = qobject_cast<shell::MDIForm1*>(shell::MainWindow());
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(core::SharedConnection().integrityCheck(), QStringLiteral("ok"));
            EXPECT_EQ(rows(bookings), bookingsThen);
            EXPECT_EQ(rows(payments), paymentsThen);
            EXPECT_EQ(rows(results), resultsThen);
            quitProgram();
        }
        base::ProgramFolder::setPath(folder.path());
    }
};

}  // namespace labmonth
