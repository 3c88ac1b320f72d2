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

using namespace labday;

// The text of a PDF's pages, as pdftotext reads them.
inline QString pdfText(const QString& pdf) {
    return testsupport::pdfPageTexts(pdf).join(QStringLiteral("\f"));
}

class MonthFixture : public LabDay {
protected:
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
};

}  // namespace labmonth
