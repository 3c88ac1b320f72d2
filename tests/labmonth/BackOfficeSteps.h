#pragma once
// The back office: balance payments, the cancellation, the console and the
// backup.
#include <sys/stat.h>

#include <QDirIterator>

#include "BenchSteps.h"
#include "app/core/TableDeclarations.h"
#include "app/core/frmDetailError.h"
#include "app/core/schema/PermanentTables.h"
#include "app/online/PortalClient.h"
#include "app/online/PortalUpload.h"
#include "app/online/frmCorvantisOnlienUpdload.h"
#include "online/OnlinePeers.h"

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
    // A select it cannot run shows its error details, whose F5 sends the error
    // report to the maker's service (the loopback peer).
    void consoleRefusesAWrite() {
        const QString before = value("select count(*) from labm");
        bool ran = false;
        QString report;
        whenShown(QStringLiteral("runcmd"), [&](QWidget* w) {
            auto* text = child<QPlainTextEdit>(w, "Text1");
            ASSERT_NE(text, nullptr);
            text->setFocus();
            QTest::keyClicks(text, "delete from labm");
            prompts.expectMessage(QStringLiteral("Only Viewing commands are allowed"));
            click(w, "Command1");
            text->selectAll();
            QTest::keyClicks(text, "select nosuchcolumn from labm");
            prompts.allowAnyMessage();
            whenShown(QStringLiteral("frmDetailError"), [&](QWidget* e) {
                report = static_cast<core::frmDetailError*>(e)->ReportDocument();
                auto* grid = child<ui::Grid>(e, "fg1");
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_F5);
            });
            click(w, "Command1");
            ran = true;
            w->close();
        });
        menu("mnurun");
        EXPECT_TRUE(ran);
        closeScreens();
        EXPECT_EQ(value("select count(*) from labm"), before);
        EXPECT_EQ(before.toInt(), int(MonthBookings().size()));
        EXPECT_TRUE(report.contains(QLatin1String("nosuchcolumn"))) << report.toStdString();
        const auto requests = errorService->requests(1);
        ASSERT_EQ(requests.size(), 1u);
        onlinetest::ExpectSoapRequest(requests[0], onlinetest::kPortalNamespace,
                                      QStringLiteral("SaveErrorDataForVB"));
        EXPECT_EQ(requests[0]["values"].toArray()[0].toString(), report.mid(9).chopped(3));
    }

    // ---- the portal ----

    // The laboratory's portal, with its own database of the tables the upload
    // aligns, and the maker's error-report service.
    db::ConnectionPtr portalDb;
    std::unique_ptr<onlinetest::OnlinePeer> portal, errorService;

    void startOnlinePeers() {
        portalDb = folder.openLocalDatabase(QStringLiteral("portal.mdb"));
        for (const core::TableDeclaration& t : core::PermanentTables())
            if (online::AlignedTables().contains(t.name, Qt::CaseInsensitive))
                core::EnsureTable(t.fields, t.name, portalDb.get());
        onlinetest::OnlinePeerOptions o;
        o.db = portalDb->localFilePath();
        portal = std::make_unique<onlinetest::OnlinePeer>(o);
        ASSERT_GT(portal->port(), 0);
        onlinetest::OnlinePeerOptions e;
        e.service = QStringLiteral("error");
        e.result = QStringLiteral("saved");
        errorService = std::make_unique<onlinetest::OnlinePeer>(e);
        ASSERT_GT(errorService->port(), 0);
    }

    QStringList portalRows(const QString& sql) {
        QStringList out;
        for (db::Recordset rs = portalDb->query(sql); !rs.eof(); rs.moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i) cols << core::ToStr(rs.value(i)).trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    // The month's bookings uploaded day by day from Upload Data, its address set
    // in the screen's settings and the services' namespace and the error
    // report's address in General Tuning. The portal holds what the laboratory
    // holds; nothing it answered changed the laboratory's rows but their
    // upload marks.
    void uploadTheMonth() {
        auto* s = menu<online::frmCorvantisOnlienUpdload>("mnuUploadData");
        ASSERT_NE(s, nullptr);
        auto* grid = child<ui::Grid>(s, "grd_Show");
        keyOn(grid, Qt::Key_F5);
        type(child(s, "txtservice"),
             portal->url(QStringLiteral("/corvantisonline/corvantiswebservice.asmx")));
        click(s, "cmdSave");
        closeScreens();
        tune({{QLatin1String(online::kPortalNamespaceSetting), onlinetest::kPortalNamespace},
              {QLatin1String(online::kErrorReportUrlSetting),
               errorService->url(QStringLiteral("/errorhandler/webservice/geterror.asmx"))}});

        const QString bookings =
            QStringLiteral("select labno, pcode, ramt, conca, amt, paid from labm order by labno");
        const QString tests = QStringLiteral(
            "select labno, tcode, bcode, rate, tval, isperf from labtest order by labno, tcode");
        const QStringList bookingsBefore = rows(bookings), testsBefore = rows(tests);
        s = menu<online::frmCorvantisOnlienUpdload>("mnuUploadData");
        ASSERT_NE(s, nullptr);
        grid = child<ui::Grid>(s, "grd_Show");
        for (int day = 2; day >= 0; --day) {
            SCOPED_TRACE(day);
            typeDate(child<zvDate>(s, "dtValue"), today.addDays(-day));
            click(s, "cmdUpload");
            EXPECT_EQ(child<QLabel>(s, "lblMessage")->text(), "Completed");
            for (const BookingCase& c : MonthBookings()) {
                if (c.daysAgo != day) continue;
                EXPECT_EQ(grid->textMatrix(rowOf(grid, 0, of(c.who).labno), 1), "OK") << c.who;
            }
        }
        closeScreens();
        EXPECT_EQ(value("select count(*) from labm where isuploaded <> 1"), "0");
        for (const QJsonObject& r : portal->requests())
            onlinetest::ExpectSoapRequest(r, onlinetest::kPortalNamespace,
                                          QStringLiteral("updateDataonWeb"));
        EXPECT_EQ(rows(bookings), bookingsBefore);
        EXPECT_EQ(rows(tests), testsBefore);
        EXPECT_EQ(portalRows(bookings), bookingsBefore);
        // The results whole, the line ends of a paragraph's included.
        EXPECT_EQ(portalRows(tests), testsBefore);
        EXPECT_EQ(portalRows(QStringLiteral("select cancellab from labm where labno = '") +
                             of("ravi").labno + "'"),
                  QStringList{"1"});
        const QString patients = QStringLiteral("select code, name from patient order by code");
        EXPECT_EQ(portalRows(patients), rows(patients));
    }

    // ---- the backup ----

    // The month's database copied by Back Up, a booking added after it, the copy
    // restored into a fresh folder through the start-up's "Select New database":
    // the restored file passes its integrity check and holds the month's rows
    // without the later booking. The server's database is backed up by its own
    // tools, which the program says.
    // Every table of the database with its rows, in an order of their own.
    QMap<QString, QStringList> everyTable() {
        QMap<QString, QStringList> out;
        for (const QString& t : core::SharedConnection().tables()) {
            QStringList r = rows(QStringLiteral("select * from ") + t);
            r.sort();
            out[t.toLower()] = r;
        }
        return out;
    }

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
        // Every table as it stood at the backup, row for row; the backup's own
        // record is written after the copy.
        QMap<QString, QStringList> then = everyTable();
        EXPECT_EQ(then.take(QStringLiteral("data_backup_info")).size(), 1);
        // The database goes on: a consultant added after the backup.
        addMasterRow("Mnuconsmast", {{"CODE", "DR3"}, {"NAME", "Dr Late"}});
        quitProgram();
        {
            // The folder of its own sets itself as the program's folder while it lives.
            testsupport::TempProgramFolder other;
            ASSERT_TRUE(QFile::copy(folder.file(copies.first()),
                                    other.file(QStringLiteral("Corvantis.mdb"))));
            testsupport::loginWhenShown(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
            // A new installation on the laboratory's database: the manager's login
            // there takes the laboratory key in.
            testsupport::expectLabPassphrase(prompts);
            ASSERT_TRUE(shell::StartupMain(QString()));
            frame = qobject_cast<shell::MDIForm1*>(shell::MainWindow());
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(core::SharedConnection().integrityCheck(), QStringLiteral("ok"));
            // Start-up and login write their own traces; every other table is
            // the backup's.
            const QMap<QString, QStringList> restored = everyTable();
            EXPECT_EQ(restored.keys(), then.keys());
            for (auto it = then.begin(); it != then.end(); ++it) {
                if (it.key() == QLatin1String("progloginstat")) continue;
                EXPECT_EQ(restored.value(it.key()), it.value()) << it.key().toStdString();
            }
            EXPECT_GT(then.value(QStringLiteral("labm")).size(), 0);
            EXPECT_EQ(value("select count(*) from consmast where code = 'DR3'"), "0");
            quitProgram();
        }
        base::ProgramFolder::setPath(folder.path());
    }

    // The database with its write-ahead files, its backup, the logs, the PDFs
    // printed and mailed, the report and print files: none readable by another
    // account of the workstation, nor any folder the program made.
    void everyFileIsTheUsersAlone() {
        QStringList seen;
        QDirIterator it(folder.path(),
                        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            // What the test itself wrote there: the connection file for the server,
            // before the start, and the portal peer's own database.
            if (f.fileName() == QLatin1String("LabConn.txt") ||
                f.fileName().startsWith(QLatin1String("portal.mdb")))
                continue;
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f.filePath()).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, f.isDir() ? 0700u : 0600u) << f.filePath().toStdString();
            seen << f.fileName();
        }
        EXPECT_TRUE(seen.contains(QStringLiteral("Error.txt")) ||
                    seen.contains(QStringLiteral("Query.txt")))
            << seen.join(QLatin1Char(' ')).toStdString();
        if (GetParam() == Backend::LocalFile) {
            EXPECT_TRUE(seen.contains(QStringLiteral("Corvantis.mdb")));
        }
    }
};

}  // namespace labmonth
