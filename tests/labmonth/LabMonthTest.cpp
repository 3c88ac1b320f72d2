// A laboratory's month from a fresh installation, through its screens only: the
// day's catalogue and bookings, more bookings on the days before, each printing
// its receipt and its booking slip, the bench's results and approval, a balance
// paid on the Balance Payments screen, the month's revenue and collection read
// back equal to the bookings, and the backup restored whole; the same month on
// the local file and on the MariaDB server.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "app/accounts/frmbalancepayment.h"
#include "app/core/Backup.h"
#include "app/labels/frmLabelGroups.h"
#include "app/labels/frmlabelprint.h"
#include "app/receipts/WINRCT.h"
#include "app/receipts/frmBookSlip.h"
#include "app/receipts/frmcrybalancepaymentreceipt.h"
#include "app/reports/FRMCONSULTANCUTS.h"
#include "app/reports/frmCollectionReport.h"
#include "app/reports/frmconscut.h"
#include "app/reports/frmtotcollect.h"
#include "app/stock/frmSummary.h"
#include "app/stock/frmtransactionbill.h"
#include "app/stock/iledger.h"
#include "controls/datepicker/zvDate.h"
#include "labday/LabDaySteps.h"
#include "messaging/SmtpPeer.h"
#include "platform/base/ProgramFolder.h"
#include "platform/print/RawPrint.h"
#include "support/PrivateCups.h"

namespace labmonth {
namespace {

using namespace labday;

// The text of a PDF's pages, as pdftotext reads them.
QString pdfText(const QString& pdf) {
    return testsupport::pdfPageTexts(pdf).join(QStringLiteral("\f"));
}

class LabMonth : public LabDay {
protected:
    const QDate today = QDate::currentDate();

    // Types a date into a date box's day, month and year as the user does.
    static void typeDate(zvDate* box, const QDate& date) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        type(box->dayBox(), QString::number(date.day()));
        type(box->monthBox(), QString::number(date.month()));
        type(box->yearBox(), QString::number(date.year()));
        EXPECT_EQ(box->value().date(), date);
    }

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

    // ---- the collection desk ----

    // The blood tube of the haematology tests: one label for both.
    void defineLabelGroup() {
        auto* g = menu<labels::frmLabelGroups>("mnuSampleGrp");
        ASSERT_NE(g, nullptr);
        click(g, "CMDADD");
        type(g->txtname, "Blood Tube");
        typeInCell(g->fg1, 1, 0, "HB");
        typeInCell(g->fg1, 2, 0, "RBC");
        EXPECT_EQ(g->fg1->textMatrix(1, 1), "Haemoglobin");
        prompts.expectMessage(QStringLiteral("Data Save Successfully"));
        click(g, "cmdsave");
        closeScreens();
        EXPECT_EQ(rows("select t.tcode, g.Name from LabTestGroupTR t join LabTestGroups g on "
                       "g.Code = t.gcode order by t.tcode"),
                  (QStringList{"HB|Blood Tube", "RBC|Blood Tube"}));
    }

    static void keyOn(QWidget* w, Qt::Key k) {
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        QTest::keyClick(w, k);
        settle();
    }

    // His sample's label, printed from Sample Collection on the label printer's
    // raw queue (203 dpi) chosen the first time; its barcode read back from the
    // page rendered at the printer's resolution.
    void printHisLabel() {
        auto& cups = testsupport::PrivateCups::instance();
        if (!cups.available()) {
            ADD_FAILURE() << "no private print scheduler: " << cups.reason().toStdString();
            return;
        }
        const QString queue = QStringLiteral("corvmonthlabels");
        ASSERT_TRUE(cups.addRawQueue(queue, 203)) << cups.reason().toStdString();
        rawprint::reconnect();
        auto* s = menu<labels::frmlabelprint>("mnusampleCollect");
        ASSERT_NE(s, nullptr);
        QTest::mouseClick(s->alldates, Qt::LeftButton);
        click(s, "cmdShow");
        int row = -1;
        for (int r = 1; r < s->Display->rows(); ++r)
            if (s->Display->textMatrix(r, 0).trimmed() == man.saved.labno) row = r;
        ASSERT_GT(row, 0) << man.saved.labno.toStdString() << " is not listed";
        s->Display->setCurrent(row, 0);
        s->Display->scrollToItem(s->Display->item(row, 0));
        settle();
        const QPoint at = s->Display->cellGeometry(row, 0, s->Display->viewport()).center();
        QTest::mouseClick(s->Display->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->Display->viewport(), Qt::LeftButton, {}, at);
        settle();
        whenShown(QStringLiteral("frmSelectPrinter"), [queue](QWidget* d) {
            auto* list = d->findChild<QComboBox*>("cboPrinter");
            list->setCurrentIndex(list->findText(queue));
            QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        keyOn(s->fgGroup, Qt::Key_F3);
        keyOn(s->fgGroup, Qt::Key_F2);
        closeScreens();
        const auto jobs = cups.jobs(queue, 1);
        ASSERT_EQ(jobs.size(), 1u);
        const QString pdf = folder.file(QStringLiteral("label.pdf"));
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jobs[0].bytes);
        out.close();
        EXPECT_TRUE(testsupport::qpdfCheck(pdf));
        const QString png = folder.file(QStringLiteral("label.png"));
        testsupport::pdfPageImage(pdf, 1, 203).save(png);
        EXPECT_EQ(testsupport::runTool("zbarimg", {"-q", png}).out.trimmed(),
                  "CODE-39:" + man.saved.labno);
        const QString text = pdfText(pdf);
        for (const char* t : {"Vikram Singh", "Blood Tube"})
            EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
        EXPECT_EQ(value("select isPrinted from printlabel where labno = ?", {man.saved.labno}),
                  "1");
    }

    // ---- the cashier ----

    // Her balance, paid in cash on the Balance Payments screen, with its receipt.
    QString balanceReceipt;

    void payHerBalance() {
        auto* s = menu<accounts::frmbalancepayment>("mnupayment");
        ASSERT_NE(s, nullptr);
        click(s, "CMDADD");
        type(s->tlabno, woman.labno);
        click(s, "cmdshowlabno");
        EXPECT_EQ(s->LblName->text(), "Anita Sharma");
        EXPECT_EQ(s->lblBalance->text(), "735.00");
        balanceReceipt = s->TRCTNO->text();
        EXPECT_FALSE(balanceReceipt.isEmpty());
        type(s->tamt->textBox(), "735");
        prompts.expectMessage(QStringLiteral("Data Saved"));
        QString pdf;
        whenShown(QStringLiteral("frmcrybalancepaymentreceipt"), [&](QWidget* w) {
            prompts.expectMessageContaining(QStringLiteral("Report Exported to file "));
            click(w, "cmdPDF");
            pdf = prompts.messages().last().mid(QStringLiteral("Report Exported to file ").size());
            w->close();
        });
        click(s, "cmdPreview");
        closeScreens();
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_TRUE(testsupport::qpdfCheck(pdf));
        const QString text = pdfText(pdf);
        for (const QString& t : {balanceReceipt, woman.labno, QStringLiteral("735.00")})
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(value("select sum(amt) from accounts where refno = ? and acode = 'PCA' and "
                        "drcr = 'C'",
                        {woman.labno}),
                  "1235");
    }

    // ---- the consultant ----

    // Dr Mehra, who refers patients, takes 10% of the haematology she refers.
    void defineConsultant() {
        addMasterRow("Mnuconsmast", {{"CODE", "DR1"}, {"NAME", "Dr Mehra"}});
        auto* s = menu<reports::frmconscut>("mnuconscut");
        ASSERT_NE(s, nullptr);
        type(s->tdept, "BIO");
        ui::Grid* g = s->fg1;
        const int row = rowOf(g, 0, QStringLiteral("DR1"));
        ASSERT_GT(row, 0);
        typeInCell(g, row, 2, "10");
        prompts.expectMessage(QStringLiteral("Are You Sure You Want To Save The Data "), ui::Yes);
        click(s, "SaveBtn");
        closeScreens();
        EXPECT_EQ(rows("select cons, dcode, cutp from conscut"), QStringList{"DR1|BIO|10"});
    }

    // The referred-by statement of the period for Dr Mehra, written as HTML.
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

    // ---- the report by mail ----

    // Her approved report mailed from its window to the laboratory's SMTP server
    // (a loopback peer), the mail account set up from the mail dialog itself; the
    // peer receives the report as a PDF that names her.
    void mailHerReport() {
        testsupport::SmtpPeer peer(
            {QStringLiteral("lab@example.test"), QStringLiteral("mail pass")});
        ASSERT_GT(peer.port(), 0);
        QWidget* s = menu<labreport::testsupto>("mnuprntrep");
        ASSERT_NE(s, nullptr);
        type(child(s, "Text1"), woman.labno);
        type(child(s, "Text2"), woman.labno);
        bool sent = false;
        whenShown(QStringLiteral("PrintTest"), [&](QWidget* w) {
            whenShown(QStringLiteral("frmEmailReport"), [&](QWidget* d) {
                whenShown(QStringLiteral("frmmailsettings"), [&](QWidget* m) {
                    type(child(m, "txthost"), "127.0.0.1");
                    type(child<zvTextBox>(m, "txtport")->textBox(), QString::number(peer.port()));
                    type(child(m, "txtusername"), "lab@example.test");
                    type(child(m, "txtPassword"), "mail pass");
                    prompts.expectMessage(QStringLiteral("Email Setting Saved"));
                    click(m, "cmdsave");
                });
                click(d, "cmdMailSettings");
                QApplication::setActiveWindow(d);
                settle();
                type(child(d, "txtTo"), "anita@example.test");
                prompts.expectMessage(QStringLiteral("Message Send to \r\nanita@example.test"));
                auto* to = child<QLineEdit>(d, "txtTo");
                to->setFocus();
                QTest::keyClick(to, Qt::Key_F2);
                sent = true;
                QTest::keyClick(to, Qt::Key_Escape);
            });
            click(w, "cmdEmail");
            if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
        });
        click(s, "Command4");
        closeScreens();
        EXPECT_TRUE(sent);
        const auto mails = peer.mails();
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_EQ(mails[0].rcpts(), QStringList{"anita@example.test"});
        EXPECT_TRUE(mails[0].text("text/plain").contains("Dear Anita Sharma"))
            << mails[0].text("text/plain").toStdString();
        QString file;
        for (const auto& part : mails[0].parts())
            if (part.toObject()["filename"].toString().endsWith(".pdf"))
                file = part.toObject()["file"].toString();
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(testsupport::qpdfCheck(file));
        EXPECT_TRUE(pdfText(file).contains("Anita Sharma")) << pdfText(file).toStdString();
        EXPECT_NE(value("select Password from MailSend"), "mail pass") << "stored sealed";
    }

    // ---- the store ----

    // Tubes bought before the month, 100 of them on a material bill from the
    // supplier, and the ESR that uses one of them.
    void defineConsumables() {
        addMasterRow("mnuitemmast",
                     {{"code", "TUBE"}, {"name", "Vacutainer Tube"}, {"prate", "4"}});
        addMasterRow("mnulabvendor", {{"CODE", "V1"}, {"NAME", "Medi Supply"}});
        auto* bill = menu<stock::frmtransactionbill>("mnutrbill");
        ASSERT_NE(bill, nullptr);
        click(bill, "cmdadd");
        typeDate(bill->DTPicker1, today.addDays(-3));
        type(bill->txtvname, "V1");
        type(bill->txtvsno, "INV-7");
        bill->fg1->setCurrent(1, 0);
        for (const char* cell : {"TUBE", "4", "100", "0"}) {
            QApplication::setActiveWindow(bill->window());
            bill->fg1->setFocus();
            QTest::keyClicks(bill->fg1, QString::fromLatin1(cell).left(1));
            QWidget* editor = QApplication::focusWidget();
            QTest::keyClicks(editor, QString::fromLatin1(cell).mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
        }
        EXPECT_EQ(bill->lbltotal->text(), "400.00");
        prompts.expectMessage(QStringLiteral("Record has been saved "));
        click(bill, "cmdok");
        closeScreens();
        EXPECT_EQ(rows("select code, name, balance from labitemmast"),
                  QStringList{"TUBE|Vacutainer Tube|100"});
        testlib::frmtestlibrary* lib = openLibrary(QStringLiteral("HAEMATOLOGY"));
        ASSERT_NE(lib, nullptr);
        clickCell(lib->fg1, rowOf(lib->fg1, 0, QStringLiteral("HAEM")), 1);
        // Placed before the smear: the new test goes before the one clicked.
        clickCell(lib->fg2, rowOf(lib->fg2, 1, QStringLiteral("SMR")), 1);
        addTest<testlib::frmAddtestdetails>(lib, "frmAddtestdetails", [](auto* ed) {
            type(ed->tcode, "ESR");
            type(ed->tname, "Erythrocyte Sedimentation Rate");
            type(ed->trate->textBox(), "60");
            type(ed->tunits, "mm/hr");
            whenShown(QStringLiteral("frmlabitemtest"), [](QWidget* w) {
                auto* g = child<ui::Grid>(w, "fgitem");
                g->setFocus();
                g->setCurrent(1, 0);
                QTest::keyClicks(g, "T");
                QTest::keyClicks(QApplication::focusWidget(), "UBE");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_EQ(g->textMatrix(1, 1), "Vacutainer Tube");
                QTest::keyClicks(g, "1");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                click(w, "cmdok");
            });
            QTest::mouseClick(ed->cmdedittest, Qt::LeftButton);
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
        closeScreens();
        EXPECT_EQ(rows("select tcode, icode, qty from labitemtest"), QStringList{"ESR|TUBE|1"});
    }

    // Two ESRs booked today, each taking a tube; one cancelled through Lab
    // Cancellation, its vouchers reversed to nought. Its tube was used: the
    // cancellation leaves the stock as it is.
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
        EXPECT_EQ(value("select balance from labitemmast where code = 'TUBE'"), "98");
        EXPECT_EQ(
            rows("select labno, tc, ri, icode, qty from labbilltr where tc = 'PT' order by labno"),
            (QStringList{keptEsr.labno + "|PT|I|TUBE|1", cancelledEsr.labno + "|PT|I|TUBE|1"}));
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
        EXPECT_EQ(value("select balance from labitemmast where code = 'TUBE'"), "98");
        EXPECT_EQ(value("select count(*) from labbilltr where labno = ?", {cancelledEsr.labno}),
                  "1");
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

    // ---- the month's reports ----

    // The report of the period from the menu entry's screen, written as HTML and
    // checked by xmllint; its text. `choose` picks what the report is of.
    template <class Screen>
    QString htmlOf(const char* entry, const QDate& from, const QDate& to,
                   const std::function<void(Screen*)>& choose = {}) {
        auto* s = menu<Screen>(entry);
        EXPECT_NE(s, nullptr) << entry;
        if (!s) return {};
        typeDate(s->zvDate1, from);
        typeDate(s->zvDate2, to);
        if (choose) choose(s);
        const QString file = folder.file(QStringLiteral("report.html"));
        QFile::remove(file);
        whenShown(QStringLiteral("frmhtmlfile"), [](QWidget* d) {
            QTest::mouseClick(d->findChild<QRadioButton*>("opthtml"), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        click(s, "cmdHTML");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmViewHTML")) w->close();
        closeScreens();
        QProcess lint;
        lint.start(QStringLiteral("xmllint"),
                   {QStringLiteral("--html"), QStringLiteral("--noout"), file});
        lint.waitForFinished();
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    // The cells of the HTML table's rows, tags and spacing taken away.
    static QList<QStringList> tableRows(const QString& html) {
        QList<QStringList> out;
        static const QRegularExpression row(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression cell(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        for (auto r = row.globalMatch(html); r.hasNext();) {
            const QString inside = r.next().captured(1);
            QStringList cells;
            for (auto c = cell.globalMatch(inside); c.hasNext();)
                cells << c.next()
                             .captured(1)
                             .remove(tag)
                             .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
                             .simplified();
            out << cells;
        }
        return out;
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
        EXPECT_EQ(before, "6");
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

TEST_P(LabMonth, FromTheFreshInstallationToTheRestoredBackup) {
    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    defineTheLaboratory();
    defineLabelGroup();
    defineConsumables();
    defineConsultant();
    // Receipts in the Windows style; the front desk books the days before on
    // their own dates.
    tune({{"lbrcprnstyl", "W"}, {"chnuserdat", "Y"}});
    quitProgram();

    startProgram(QStringLiteral("DESK"), QStringLiteral("front1"));
    bookTheDay();
    bookTheDaysBefore();
    quitProgram();

    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    printHisLabel();
    benchTheDay();
    mailHerReport();
    reopenBooking();
    payHerBalance();
    readTheMonthsReports();
    readReferredByStatement();
    bookAndCancelEsrs();
    readStockMovement();
    consoleRefusesAWrite();
    backUpAndRestore();
}

INSTANTIATE_TEST_SUITE_P(Databases, LabMonth, testing::Values(Backend::LocalFile, Backend::MariaDb),
                         backendName);

}  // namespace
}  // namespace labmonth
