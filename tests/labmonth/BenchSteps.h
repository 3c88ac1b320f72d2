#pragma once
// The collection desk and the bench: labels, samples, results, approval and
// the reports printed and mailed.
#include "FrontDeskSteps.h"

namespace labmonth {

class MonthBench : public MonthFrontDesk {
protected:
    // His sample's label, printed from Sample Collection on the label printer's
    // raw queue (203 dpi) chosen the first time; its barcode read back from the
    // page rendered at the printer's resolution.
    void printHisLabel() {
        auto& cups = testsupport::PrivateCups::instance();
        const QString queue = labelQueue;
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
};

}  // namespace labmonth
