#pragma once
// The collection desk and the bench: labels, samples, results, approval and
// the reports printed and mailed.
#include "FrontDeskSteps.h"
#include "app/approval/frmapprovaldetail.h"
#include "app/labels/FrmGetNarration.h"
#include "app/results/frmgridperform.h"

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
        collection = s;
        chooseOnCollectionDesk(man.saved.labno);
        collection = nullptr;
        if (HasFatalFailure()) return;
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

    // ---- the collection desk ----

    // The sample labels a booking needs: one per label group of its tests and
    // one per test in no group, a profile standing for its members.
    static QStringList LabelsOf(const BookingCase& c) {
        QStringList out;
        for (const Line& l : c.tests)
            for (const QString& t : MembersOf(QLatin1String(l.code))) {
                const CatalogueTest& test = TestOf(t);
                const QString label = QLatin1String(*test.labelGroup ? test.labelGroup : test.name);
                if (!out.contains(label)) out << label;
            }
        return out;
    }

    labels::frmlabelprint* collection = nullptr;

    void chooseOnCollectionDesk(const QString& labno) {
        labels::frmlabelprint* s = collection;
        int row = -1;
        for (int r = 1; r < s->Display->rows(); ++r)
            if (s->Display->textMatrix(r, 0).trimmed() == labno) row = r;
        ASSERT_GT(row, 0) << labno.toStdString() << " is not listed";
        s->Display->setCurrent(row, 0);
        s->Display->scrollToItem(s->Display->item(row, 0));
        settle();
        const QPoint at = s->Display->cellGeometry(row, 0, s->Display->viewport()).center();
        QTest::mouseClick(s->Display->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->Display->viewport(), Qt::LeftButton, {}, at);
        settle();
        ASSERT_EQ(s->txtlabno->text(), labno);
    }

    // Marks the booking's samples collected with F7 (the question compared whole
    // with the moment stored), a test's sample to come later with its remarks
    // when one is named, and prints its labels: the label printer's job read
    // back, one page and one barcode of the lab number per label, each named.
    void collectSamples(const BookingCase& c, const char* lateTest = nullptr,
                        const QString& remarks = {}) {
        SCOPED_TRACE(c.who);
        const Saved& b = of(c.who);
        chooseOnCollectionDesk(b.labno);
        labels::frmlabelprint* s = collection;
        const QString name = s->txtname->text();
        const QString ask = "Are you sure you want to mark the Sample Collection for Labno " +
                            b.labno + " with Name " + name + " on date ";
        prompts.expectMessageContaining(ask, ui::Yes);
        keyOn(s->Display, Qt::Key_F7);
        EXPECT_TRUE(s->CHKSAMPLE->isChecked());
        EXPECT_EQ(prompts.messages().value(prompts.messages().size() - 1),
                  ask + value("select SampleDate from labm where labno = ?", {b.labno}));
        EXPECT_EQ(rows("select iscollected, collectBy from labm where labno = ?", {b.labno}),
                  QStringList{"1|" + core::app().currentUserName});

        if (lateTest) {
            const CatalogueTest& t = TestOf(QLatin1String(lateTest));
            // The head's tests show once its name is chosen.
            const int head = rowOf(s->fgtestname, 0, QStringLiteral("Biochemistry"));
            ASSERT_GT(head, 0);
            clickCell(s->fgtestname, head, 0);
            const int row = rowOf(s->fgtest, 1, QLatin1String(t.code));
            ASSERT_GT(row, 0);
            whenShown(QStringLiteral("FrmGetNarration"), [remarks](QWidget* d) {
                auto* n = qobject_cast<labels::FrmGetNarration*>(d);
                ASSERT_NE(n, nullptr);
                n->TxtNarration->setFocus();
                QTest::keyClicks(n->TxtNarration, remarks);
                QTest::mouseClick(n->cmdOK, Qt::LeftButton);
            });
            s->fgtest->setCurrent(row, 3);
            keyOn(s->fgtest, Qt::Key_Return);
            EXPECT_EQ(s->fgtest->textMatrix(row, 3), QString(QChar(0xFE)));
            EXPECT_EQ(rows("select tcode, status, narration from lab_samp_collect where labno = ?",
                           {b.labno}),
                      QStringList{QLatin1String(t.code) + "|1|" + remarks});
        }

        // Each label is a page and a print job of its own; the queue prints them as
        // they come, so nothing asks to let them go out first.
        const QStringList expected = LabelsOf(c);
        auto& cups = testsupport::PrivateCups::instance();
        const int before = int(cups.jobs(labelQueue).size());
        keyOn(s->fgGroup, Qt::Key_F3);
        keyOn(s->fgGroup, Qt::Key_F2);
        const auto jobs = cups.jobs(labelQueue, before + int(expected.size()));
        ASSERT_EQ(int(jobs.size()), before + int(expected.size()));
        QStringList named;
        for (int p = 0; p < expected.size(); ++p) {
            const QString pdf = folder.file(QStringLiteral("label-%1-%2.pdf").arg(b.labno).arg(p));
            QFile out(pdf);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(jobs[size_t(before + p)].bytes);
            out.close();
            EXPECT_TRUE(testsupport::qpdfCheck(pdf));
            const QStringList pages = testsupport::pdfPageTexts(pdf);
            ASSERT_EQ(pages.size(), 1);
            const QString png = folder.file(QStringLiteral("label-%1.png").arg(p));
            testsupport::pdfPageImage(pdf, 1, 203).save(png);
            EXPECT_EQ(testsupport::runTool("zbarimg", {"-q", png}).out.trimmed(),
                      "CODE-39:" + b.labno)
                << p;
            // The label's text box holds the first ten letters of its name.
            for (const QString& label : expected)
                if (pages[0].contains(label.left(10))) named << label;
            EXPECT_TRUE(pages[0].contains(QLatin1String(c.shownName))) << pages[0].toStdString();
        }
        named.sort();
        QStringList sorted = expected;
        sorted.sort();
        EXPECT_EQ(named, sorted);
        EXPECT_EQ(value("select count(*) from printlabel where labno = ?", {b.labno}).toInt(),
                  int(expected.size()));
    }

    // The collection desk of two days ago: every sample taken, one fasting
    // glucose to come tomorrow.
    void collectTheSamples() {
        collection = menu<labels::frmlabelprint>("mnusampleCollect");
        ASSERT_NE(collection, nullptr);
        QTest::mouseClick(collection->alldates, Qt::LeftButton);
        click(collection, "cmdShow");
        for (const char* who : {"arjun", "kavita", "sunita"})
            collectSamples(CaseOf(QLatin1String(who)));
        collectSamples(CaseOf(QStringLiteral("deepak")), "GLU",
                       QStringLiteral("Fasting sample tomorrow"));
        closeScreens();
        collection = nullptr;
    }

    // ---- the bench's worksheet: biochemistry of the days before ----

    // A value for each biochemistry test of a booking, by its place in the table.
    static QString ResultFor(const QString& code, int index) {
        if (code == QLatin1String("GLU")) return QString::number(90 + index);
        if (code == QLatin1String("UREA")) return QString::number(25 + index);
        return QString::number(170 + index);
    }

    void enterTheBiochemistryWorksheet() {
        auto* w = menu<results::frmgridperform>("Labtestview");
        ASSERT_NE(w, nullptr);
        typeDate(w->zvfdate, today.addDays(-2));
        typeDate(w->zvtdate, today.addDays(-1));
        type(w->txthead, "CHEM");
        click(w, "cmdShow");
        ui::Grid* g = w->fg1;
        QStringList expected;
        int index = 0;
        for (const BookingCase& c : MonthBookings()) {
            ++index;
            if (c.daysAgo == 0) continue;
            const Saved& b = of(c.who);
            for (const Line& l : c.tests) {
                if (QLatin1String(TestOf(QLatin1String(l.code)).dept) != QLatin1String("CHE"))
                    continue;
                const int row = rowOf(g, 0, b.labno);
                int col = -1;
                for (int cc = 0; cc < g->cols(); ++cc)
                    if (g->textMatrix(1, cc) == QLatin1String(l.code)) col = cc;
                ASSERT_GT(row, 0) << b.labno.toStdString();
                ASSERT_GT(col, 0) << l.code;
                const QString v = ResultFor(QLatin1String(l.code), index);
                QApplication::setActiveWindow(w->window());
                g->setFocus();
                g->setCurrentCell(row, col);
                QTest::keyClicks(g, v.left(1));
                QTest::keyClicks(QApplication::focusWidget(), v.mid(1));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                settle();
                expected << b.labno + "|" + QLatin1String(l.code) + "|" + v + "|Y";
            }
        }
        prompts.expectMessage(QStringLiteral("Data Saved"));
        click(w, "cmdsave");
        closeScreens();
        expected.sort();
        QStringList stored = rows(
            "select t.labno, t.tcode, t.tval, t.isperf from labtest t join labm m on m.labno = "
            "t.labno where t.dcode = 'CHE' and m.tdate < ? order by t.labno, t.tcode",
            {base::DateTime::fromQDate(today)});
        stored.sort();
        EXPECT_EQ(stored, expected);
    }

    // ---- result entry and head-wise approval ----

    // The lab number box has the focus as its screen opens: leaving it empty for
    // the dates offers the list of lab numbers (unless the screen remembered
    // one), which Esc leaves.
    void leaveTheEmptyLabNumber() {
        auto* escape = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(escape, &QTimer::timeout, escape, [escape, tries] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m->objectName() == QLatin1String("lISTfORM"))
                QTest::keyClick(m->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
            else if (++*tries < 150)
                return;
            escape->stop();
            escape->deleteLater();
        });
        escape->start(20);
    }

    // Result entry opened from Perform Tests for one lab number; `enter` works
    // on its page.
    void onResultPage(const BookingCase& c, const std::function<void(QWidget*)>& enter) {
        const QString labno = of(c.who).labno;
        frame->runMenu(QStringLiteral("mnuperftest"));
        settle();
        auto* range = frame->findChild<results::frmtestsupto*>();
        ASSERT_NE(range, nullptr);
        // The lab numbers are looked for among the bookings of the dates.
        leaveTheEmptyLabNumber();
        typeDate(range->zvDate1, today.addDays(-c.daysAgo));
        typeDate(range->zvDate2, today.addDays(-c.daysAgo));
        type(range->Text1, labno);
        type(range->Text2, labno);
        bool shown = false;
        whenShown(QStringLiteral("performtest"), [&](QWidget* page) {
            EXPECT_EQ(static_cast<results::performtest*>(page)->labno, labno);
            enter(page);
            shown = true;
        });
        QTest::mouseClick(range->Command1, Qt::LeftButton);
        settle();
        EXPECT_TRUE(shown) << labno.toStdString();
        closeScreens();
    }

    // The haematology of two days ago, typed in result entry.
    void enterArjunsResults() {
        const Saved& b = of("arjun");
        onResultPage(CaseOf(QStringLiteral("arjun")), [](QWidget* page) {
            type(field<QLineEdit>(page, "Text1", 1), "13.5");
            type(field<QLineEdit>(page, "Text1", 2), "12");
            click(page, "Command1");
        });
        EXPECT_EQ(rows("select tcode, tval, isperf from labtest where labno = ? order by booksno",
                       {b.labno}),
                  (QStringList{"HB|13.5|Y", "ESR|12|Y"}));
    }

    // The technician approves his head's request of one booking from its
    // results page with F9; the request of another stays pending.
    void approveHeadWise(const char* who) {
        const Saved& b = of(who);
        bool approved = false;
        onResultPage(CaseOf(QLatin1String(who)), [&](QWidget* page) {
            whenShown(QStringLiteral("frmapprovaldetail"), [&](QWidget* d) {
                auto* a = static_cast<approval::frmapprovaldetail*>(d);
                EXPECT_EQ(a->lbllabno->text(), b.labno);
                const int row = rowOf(a->fg1, 2, QStringLiteral("TECH"));
                ASSERT_GT(row, 0);
                EXPECT_EQ(a->fg1->textMatrix(row, 1), "Biochemistry");
                const QString pending = a->fg1->textMatrix(row, 4);
                clickCell(a->fg1, row, 4);
                EXPECT_NE(a->fg1->textMatrix(row, 4), pending) << "ticked";
                prompts.expectMessage(QStringLiteral("Approval is Save"));
                click(d, "cmdsave");
                approved = true;
                click(d, "cmdcancel");
            });
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && page->isAncestorOf(focused) ? focused : page, Qt::Key_F9);
            settle();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page,
                            Qt::Key_Escape);
        });
        EXPECT_TRUE(approved);
        EXPECT_EQ(rows("select TestLibcode, ApprovalUser, Status from Lab_Approval_Request where "
                       "labno = ?",
                       {b.labno}),
                  QStringList{"CHEM|TECH|Y"});
    }

    // ---- the text printer's reports ----

    // Two biochemistry reports on the text printer, chosen on Print Reports:
    // the one approved head-wise and the next, still waiting for its approver.
    void printTextReports(const char* first, const char* last) {
        QWidget* s = menu<labreport::testsupto>("mnuprntrep");
        ASSERT_NE(s, nullptr);
        auto* printType = child<QComboBox>(s, "printcombo");
        printType->setFocus();
        QTest::keyClick(printType, Qt::Key_Down);
        settle();
        EXPECT_EQ(value("select value from systun where code = 'lbprinttyp'"), "D");
        leaveTheEmptyLabNumber();
        typeDate(child<zvDate>(s, "zvDate1"), today.addDays(-CaseOf(QLatin1String(first)).daysAgo));
        typeDate(child<zvDate>(s, "zvDate2"), today.addDays(-CaseOf(QLatin1String(last)).daysAgo));
        type(child(s, "Text1"), of(first).labno);
        type(child(s, "Text2"), of(last).labno);
        auto& cups = testsupport::PrivateCups::instance();
        const int before = int(cups.jobs(textQueue).size());
        textPrinterChosen = false;
        answerTextPrintOptions();
        click(s, "Command1");
        // Back to the Windows printer for the reports after these.
        printType->setFocus();
        QTest::keyClick(printType, Qt::Key_Up);
        settle();
        closeScreens();
        const auto jobs = cups.jobs(textQueue, before + 1);
        ASSERT_EQ(int(jobs.size()), before + 1);
        const QString text = QString::fromLatin1(jobs.back().bytes);
        for (const char* who : {first, last})
            EXPECT_TRUE(text.contains(of(who).labno)) << who << "\n" << text.toStdString();
        expectGolden("biochemistry-reports.txt", jobs.back().bytes);
        EXPECT_EQ(value("select min(isprnt) from labtest where labno in (?, ?)",
                        {of(first).labno, of(last).labno}),
                  "Y");
    }

    // The two biochemistry reports on the Windows printer's preview, as PDF:
    // the head-wise approved one names its approver, the other is marked.
    void previewHeadWiseReports(const char* approved, const char* pending) {
        QWidget* s = menu<labreport::testsupto>("mnuprntrep");
        ASSERT_NE(s, nullptr);
        leaveTheEmptyLabNumber();
        typeDate(child<zvDate>(s, "zvDate1"), today.addDays(-2));
        typeDate(child<zvDate>(s, "zvDate2"), today.addDays(-2));
        type(child(s, "Text1"), of(approved).labno);
        type(child(s, "Text2"), of(pending).labno);
        QMap<QString, QString> pdfs;
        std::function<void(QWidget*)> onReport = [&](QWidget* w) {
            const QString labno = static_cast<labreport::PrintTest*>(w)->labno;
            if (pdfs.isEmpty()) whenAnotherShown(QStringLiteral("PrintTest"), w, onReport);
            prompts.expectMessageContaining(QStringLiteral("Report Exported to file "));
            click(w, "cmdPDF");
            pdfs[labno] =
                prompts.messages().last().mid(QStringLiteral("Report Exported to file ").size());
            if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
        };
        whenShown(QStringLiteral("PrintTest"), onReport);
        click(s, "Command4");
        closeScreens();
        ASSERT_EQ(pdfs.size(), 2);
        const QString a = pdfText(pdfs.value(of(approved).labno).trimmed());
        const QString p = pdfText(pdfs.value(of(pending).labno).trimmed());
        EXPECT_TRUE(a.contains(QLatin1String("Approved By TECH"))) << a.toStdString();
        EXPECT_FALSE(a.contains(QLatin1String("UNAPPROVED REPORT"))) << a.toStdString();
        EXPECT_TRUE(p.contains(QLatin1String("UNAPPROVED REPORT"))) << p.toStdString();
        EXPECT_FALSE(p.contains(QLatin1String("Approved By"))) << p.toStdString();
    }
};

}  // namespace labmonth
