#pragma once
// The front desk's month: the bookings of the table, their receipts, slips
// and messages.
#include <QJsonArray>
#include <QToolBar>
#include "CatalogueSteps.h"
#include "app/booking/frmnewAcceptTest.h"
#include "app/booking/frmnewSrchpat.h"
#include "app/printing/repwinView.h"

namespace labmonth {

class MonthFrontDesk : public MonthCatalogue {
protected:
    // ---- the front desk, on the days before the day ----

    struct Booked {
        Saved saved;
        QString receiptPdf, slipPdf;
    };

    // Prints the booking's receipt in the Windows style, then its booking slip,
    // printed to a file.
    Booked printReceiptAndSlip() {
        Booked b = printWindowsReceipt();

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

    // ---- the bookings of the table ----

    // Every booking of the month by who it is, once saved.
    QMap<QString, Saved> booked;
    const Saved& of(const char* who) const {
        static const Saved none;
        const auto it = booked.constFind(QLatin1String(who));
        return it == booked.constEnd() ? none : *it;
    }

    // The day's and the days before's bookings, made by the day's steps, under
    // their names in the table.
    void nameTheDaysBookings() {
        booked[QStringLiteral("woman")] = woman;
        booked[QStringLiteral("boy")] = boy;
        booked[QStringLiteral("man")] = man.saved;
        booked[QStringLiteral("girl")] = girl.saved;
    }

    enum class Receipt { Windows, Text };

    // The pay mode chosen with the arrow keys, as the user does.
    void choosePayMode(const QString& mode) {
        auto* p = d<QComboBox>("pmode");
        QApplication::setActiveWindow(desk->window());
        p->setFocus();
        for (int i = 0; i < p->count() && p->currentText() != mode; ++i) {
            QTest::keyClick(p, p->findText(mode) > p->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
            settle();
        }
        ASSERT_EQ(p->currentText(), mode);
        QTest::keyClick(p, Qt::Key_Tab);
        deskSettle();
    }

    // The booking's concession, asked for with F7 on the test grid.
    void giveConcession(double percent) {
        bool given = false;
        whenShown(QStringLiteral("frmLabConcession"), [&](QWidget* w) {
            type(child<zvTextBox>(w, "tconcp")->textBox(), QString::number(percent));
            type(child(w, "tconcauth"), "CA1");
            click(w, "cmdOK");
            given = true;
        });
        auto* g = d<ui::Grid>("fg1");
        keyOn(g, Qt::Key_F7);
        deskSettle();
        EXPECT_TRUE(given);
        EXPECT_EQ(shown("tconcauth"), "CA1");
    }

    // Books one case of the table on the booking screen, checks the screen's
    // totals against the hand computation and prints its receipt.
    void bookCase(const BookingCase& c, Receipt receipt) {
        SCOPED_TRACE(c.who);
        newBooking();
        ASSERT_NE(desk, nullptr);
        if (c.daysAgo) typeDate(d<zvDate>("zvDate1"), today.addDays(-c.daysAgo));
        if (*c.title) enter("precombo", QLatin1String(c.title));
        enter("Text3", QLatin1String(c.name));
        EXPECT_EQ(shown("Text3"), QLatin1String(c.shownName));
        enter("txtage", QString::number(c.age));
        if (*c.mobile) enter("txtmobileno", QLatin1String(c.mobile));
        if (*c.consultant) enter("Text4", QLatin1String(c.consultant));
        if (*c.panel) enter("tpanel", QLatin1String(c.panel));
        for (const Line& l : c.tests) {
            book(QLatin1String(l.code));
            if (l.discountPct > 0)
                editCell(QLatin1String(l.code), booking::colDiscPct,
                         QString::number(l.discountPct));
        }
        if (c.concessionPct > 0) giveConcession(c.concessionPct);
        if (QLatin1String(c.payMode) != QLatin1String("CASH"))
            choosePayMode(QLatin1String(c.payMode));
        const Figures f = FiguresOf(c);
        if (c.paid >= 0) enter("tamtPAID", QString::number(c.paid));
        auto* g = d<ui::Grid>("fg1");
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const int row = int(i) + 1;
            EXPECT_EQ(g->textMatrix(row, booking::colRate), Amount(f.lines[i].rate)) << row;
            EXPECT_EQ(g->textMatrix(row, booking::colDiscAmt).remove(',').toDouble(),
                      f.lines[i].discount)
                << row;
        }
        EXPECT_EQ(shown("Testamt"), Amount(f.rate));
        EXPECT_EQ(shown("TOTCONC"), Amount(f.discount));
        EXPECT_EQ(shown("taxamt"), Amount(f.tax));
        EXPECT_EQ(shown("amttot"), Amount(f.net));
        EXPECT_EQ(shown("balamt"), Amount(f.balance));
        Saved s;
        if (receipt == Receipt::Windows)
            s = printWindowsReceipt().saved;
        else
            s = printTextReceipt();
        booked[QLatin1String(c.who)] = s;
    }

    // Prints the booking's receipt in the Windows style: the save, the receipt's
    // window and its PDF.
    Booked printWindowsReceipt() {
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
        fillIn(b.saved);
        return b;
    }

    void fillIn(Saved& s) {
        s.labno = shown("txtlabno");
        s.receipt = value("select rctno from labm where labno = ?", {s.labno});
        s.patient = value("select pcode from labm where labno = ?", {s.labno});
    }

    bool textPrinterChosen = false;

    // Answers the text print options: the counter's printer, chosen the first
    // time in a session, then OK.
    void answerTextPrintOptions() {
        whenShown(QStringLiteral("fileName"), [this](QWidget* o) {
            if (!textPrinterChosen) {
                prompts.expectPrinter(textQueue);
                click(o, "cmdSetPrinter");
                textPrinterChosen = true;
            }
            click(o, "Command4");
        });
    }

    // Prints the booking's receipt in the text style: the save, the receipt's
    // page window, and its draft printing on the counter's text printer.
    Saved printTextReceipt() {
        Saved s;
        bool printed = false;
        whenShown(QStringLiteral("repwin"), [&](QWidget* w) {
            answerTextPrintOptions();
            click(w, "cmdDraft");
            printed = true;
            w->close();
        });
        click(desk, "Cmdprint");
        // The page window shows beside the booking screen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return printed; }, 15000));
        deskSettle();
        fillIn(s);
        return s;
    }

    // The cases of the table made on the booking screen for that day.
    void bookTheCasesOf(int daysAgo, Receipt receipt) {
        for (const BookingCase& c : MonthBookings())
            if (c.desk == Desk::Screen && c.daysAgo == daysAgo) {
                bookCase(c, receipt);
                closeScreens();
                desk = nullptr;
            }
    }

    // ---- the second booking screen ----

    // Nothing in the program opens the second booking screen: its caller makes
    // it and puts it into the main window's frame, as here. A reload (after a
    // save) replaces the screen with a fresh one, which the caller follows.
    QPointer<booking::frmnewAcceptTest> alternate;
    void follow(booking::frmnewAcceptTest* s) {
        alternate = s;
        QObject::connect(s, &booking::frmnewAcceptTest::reloaded, s,
                         [this](booking::frmnewAcceptTest* fresh) { follow(fresh); });
    }
    void toolbar(const char* key) {
        auto* bar = child<QToolBar>(alternate, "TB1");
        ASSERT_NE(bar, nullptr);
        auto* action = alternate->findChild<QAction*>(QLatin1String(key));
        ASSERT_NE(action, nullptr) << key;
        ASSERT_TRUE(action->isEnabled()) << key;
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
        settle();
    }
    QString alt(const char* name) {
        QWidget* w = child(alternate, name);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* n = qobject_cast<zvTextBox*>(w)) return n->text();
        if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText();
        return {};
    }

    // The last booking of the month, made on the second screen as its caller
    // opens it; then another booking found with its search's "Edit Details"
    // and shown on it.
    void bookOnTheSecondScreen(const BookingCase& c, const BookingCase& found) {
        SCOPED_TRACE(c.who);
        follow(new booking::frmnewAcceptTest);
        frame->addChild(alternate, true);
        QApplication::setActiveWindow(frame);
        settle();
        toolbar("ADD");
        type(child(alternate, "precombo"), QLatin1String(c.title));
        type(child(alternate, "Text3"), QLatin1String(c.name));
        EXPECT_EQ(alt("Text3"), QLatin1String(c.shownName));
        type(child(alternate, "txtage"), QString::number(c.age));
        auto* g = child<ui::Grid>(alternate, "fg1");
        for (const Line& l : c.tests) {
            int row = 1;
            while (row < g->rows() - 1 && !g->textMatrix(row, 0).trimmed().isEmpty()) ++row;
            typeInCell(g, row, 0, QLatin1String(l.code));
        }
        const Figures f = FiguresOf(c);
        EXPECT_EQ(alt("Testamt").remove(',').toDouble(), f.rate);
        EXPECT_EQ(alt("amttot").remove(',').toDouble(), f.net);
        // Save reloads the screen onto the booking just saved.
        toolbar("SAVE");
        ASSERT_NE(alternate, nullptr);
        ASSERT_FALSE(alternate->labNo().isEmpty()) << prompts.messages().join('|').toStdString();
        Saved s;
        s.labno = alternate->labNo();
        s.patient = alternate->patientCode();
        s.receipt = value("select rctno from labm where labno = ?", {s.labno});
        booked[QLatin1String(c.who)] = s;
        EXPECT_EQ(rows("select patname, ramt, amt, paid from labm where labno = ?", {s.labno}),
                  QStringList{QLatin1String(c.shownName) + "|" + QString::number(f.rate) + "|" +
                              QString::number(f.net) + "|" + QString::number(f.paid)});

        // Its search, department by department: the other booking's line found by
        // name and taken with Edit Details.
        const Saved& other = of(found.who);
        bool picked = false;
        whenShown(QStringLiteral("frmnewSrchpat"), [&](QWidget* w) {
            auto* search = static_cast<booking::frmnewSrchpat*>(w);
            EXPECT_TRUE(child<QRadioButton>(w, "optedt")->isChecked());
            auto* dept = child<QLineEdit>(w, "txtdept");
            dept->setFocus();
            dept->selectAll();
            QTest::keyClick(dept, Qt::Key_Delete);
            type(child(w, "pname"), QString::fromLatin1(found.shownName).section(' ', 0, 0));
            click(w, "Command1");
            ui::Grid* d = child<ui::Grid>(w, "Display");
            int line = -1;
            for (int r = 1; r < d->rows(); ++r)
                if (d->textMatrix(r, 8).trimmed() == other.labno) line = r;
            ASSERT_GT(line, 0) << other.labno.toStdString();
            d->setCurrent(line, 2);
            const QPoint at = d->cellGeometry(line, 2, d->viewport()).center();
            QTest::mouseClick(d->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(d->viewport(), Qt::LeftButton, {}, at);
            settle();
            picked = true;
            EXPECT_EQ(search->xlabno, other.labno);
        });
        toolbar("LIST");
        EXPECT_TRUE(picked);
        ASSERT_NE(alternate, nullptr);
        EXPECT_EQ(alternate->labNo(), other.labno);
        EXPECT_EQ(alt("Text3"), QLatin1String(found.shownName));
        EXPECT_EQ(alt("Testamt").remove(',').toDouble(), FiguresOf(found).rate);
        closeScreens();
    }

    // ---- the WhatsApp messages of the month ----

    // Each new booking's message reached the service once, to the patient's
    // mobile number after the prefix, filled with the booking's values: the
    // patient, the lab number and what the register received at the counter. A
    // patient without a mobile number gets none.
    void checkWhatsAppMessages() {
        int count = 0;
        for (const BookingCase& c : MonthBookings()) count += *c.mobile ? 1 : 0;
        const auto requests = whatsapp->requests(count);
        QMap<QString, QStringList> byLabno;
        for (const QJsonObject& r : requests) {
            EXPECT_EQ(r["soap_action"].toString(), waNamespace + "sendSMS");
            EXPECT_EQ(r["path"].toString(), waPath);
            QStringList values;
            for (const auto& v : r["values"].toArray()) values << v.toString();
            static const QRegularExpression labno(QStringLiteral("lab no is (\\S+),"));
            const auto m = labno.match(values.value(3));
            byLabno[m.hasMatch() ? m.captured(1) : QStringLiteral("?")] << values.join('|');
        }
        EXPECT_EQ(int(requests.size()), count);
        for (const BookingCase& c : MonthBookings()) {
            SCOPED_TRACE(c.who);
            const Saved& b = of(c.who);
            const Figures f = FiguresOf(c);
            const QString message = (QStringLiteral("Dear %1, your lab no is %2, Rs %3")
                                         .arg(QLatin1String(c.shownName), b.labno,
                                              Registered(c) ? QString::number(f.paid) : QString()))
                                        .trimmed();
            if (!*c.mobile) {
                EXPECT_TRUE(byLabno.value(b.labno).isEmpty());
                continue;
            }
            EXPECT_EQ(byLabno.value(b.labno), QStringList{"citylab|wa secret|+91" +
                                                          QLatin1String(c.mobile) + "|" + message});
        }
    }

    // Yesterday's receipts as the counter's text printer took them: one job per
    // booking, each naming its patient, lab number, receipt and amounts, byte
    // for byte as the golden print of the day.
    void checkTextReceipts() {
        std::vector<const BookingCase*> day;
        for (const BookingCase& c : MonthBookings())
            if (c.desk == Desk::Screen && c.daysAgo == 1) day.push_back(&c);
        const auto jobs = testsupport::PrivateCups::instance().jobs(textQueue, int(day.size()));
        ASSERT_EQ(jobs.size(), day.size());
        QByteArray all;
        for (size_t i = 0; i < day.size(); ++i) {
            const BookingCase& c = *day[i];
            SCOPED_TRACE(c.who);
            const QString text = QString::fromLatin1(jobs[i].bytes);
            const Saved& b = of(c.who);
            for (const QString& t :
                 {b.labno, b.receipt, QString::fromLatin1(c.shownName), Amount(FiguresOf(c).net)})
                EXPECT_TRUE(text.contains(t, Qt::CaseInsensitive)) << t.toStdString() << "\n"
                                                                   << text.toStdString();
            all += jobs[i].bytes;
        }
        expectGolden("yesterdays-receipts.txt", all);
    }
};

}  // namespace labmonth
