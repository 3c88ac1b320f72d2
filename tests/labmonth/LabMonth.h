#pragma once
// The month's fixture: the day's steps, and what the month's steps share to
// type dates, press keys and read the reports back.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "MonthBookings.h"
#include "app/accounts/frmbalancepayment.h"
#include "app/core/Backup.h"
#include "app/labels/frmLabelGroups.h"
#include "app/labels/frmlabelprint.h"
#include "app/messaging/WhatsAppMessages.h"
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
#include "messaging/WebPeers.h"
#include "platform/base/ProgramFolder.h"
#include "platform/print/RawPrint.h"
#include "support/PrivateCups.h"
#include "support/ReportTable.h"

namespace labmonth {

using namespace labday;

// The text of a PDF's pages, as pdftotext reads them.
inline QString pdfText(const QString& pdf) {
    return testsupport::pdfPageTexts(pdf).join(QStringLiteral("\f"));
}

class MonthFixture : public LabDay {
protected:
    // The laboratory's WhatsApp service, a SOAP peer that lives through the month.
    const QString waNamespace = QStringLiteral("http://wa.citylab.test/");
    const QString waPath = QStringLiteral("/qorsmsmanage/qorWebService.asmx?op=sendSMS");
    std::unique_ptr<testsupport::SoapPeer> whatsapp;

    // The counter's text printer and the collection desk's label printer (203
    // dpi): raw queues of the private print scheduler, on file devices.
    const QString textQueue = QStringLiteral("corvmonthtext");
    const QString labelQueue = QStringLiteral("corvmonthlabels");
    void setUpPrinters() {
        auto& cups = testsupport::PrivateCups::instance();
        ASSERT_TRUE(cups.available()) << cups.reason().toStdString();
        ASSERT_TRUE(cups.addRawQueue(textQueue)) << cups.reason().toStdString();
        ASSERT_TRUE(cups.addPageQueue(labelQueue, 203)) << cups.reason().toStdString();
        rawprint::reconnect();
    }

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

    static void keyOn(QWidget* w, Qt::Key k) {
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        QTest::keyClick(w, k);
        settle();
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
        if (qEnvironmentVariableIsSet("LABMONTH_KEEP"))
            QFile::copy(file, qEnvironmentVariable("LABMONTH_KEEP") + "/" + entry + ".html");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    using ReportTable = testsupport::ReportTable;
    static ReportTable readTable(const QString& html) { return testsupport::readTable(html); }

    // An amount as a report's cell holds it: nought left blank.
    static QString cellAmount(double v) { return std::abs(v) < 0.005 ? QString() : Amount(v); }

    // ---- what the text printer received ----

    // The bytes with the month's dates and the times of day masked, so that a
    // golden file holds every other byte as it was printed.
    QByteArray masked(QByteArray bytes) const {
        for (int d = 0; d <= 3; ++d)
            for (const char* format : {"dd/MMM/yyyy", "dd/MM/yyyy", "dd-MMM-yyyy", "dd-MM-yyyy",
                                       "dd/MMM/yy", "dd/MM/yy"})
                bytes.replace(today.addDays(-d).toString(QLatin1String(format)).toLatin1(),
                              QByteArray("<day-") + QByteArray::number(d) + '>');
        // A time of day, or what its box kept of one after a date.
        static const QRegularExpression cutTime(
            QStringLiteral("(<day-\\d>) \\d{1,2}:[\\d:]*( ?[AP]M)?"));
        static const QRegularExpression time(
            QStringLiteral("\\b\\d{1,2}:\\d\\d(:\\d\\d)?( ?[AP]M)?"));
        return QString::fromLatin1(bytes)
            .replace(cutTime, QStringLiteral("\\1 <time>"))
            .replace(time, QStringLiteral("<time>"))
            .toLatin1();
    }

    // Compares the bytes, masked, with the golden file (CORV_WRITE_GOLDEN=1
    // writes it anew).
    void expectGolden(const char* name, const QByteArray& bytes) const {
        const QString golden = QStringLiteral(CORV_LABMONTH_GOLDEN "/") + QLatin1String(name);
        const QByteArray made = masked(bytes);
        if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == QLatin1String("1")) {
            QDir().mkpath(QStringLiteral(CORV_LABMONTH_GOLDEN));
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(made);
        }
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
        const QByteArray expected = f.readAll();
        EXPECT_EQ(made, expected) << name;
    }
};

}  // namespace labmonth
