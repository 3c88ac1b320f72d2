#pragma once
// A laboratory database with a few bookings, and a report screen that hosts the
// output frame as the report screens do, for the tests of the tabular reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>

#include "app/core/Statements.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/preview/testform.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "controls/printframe/PrintFrame.h"
#include "support/LabDatabase.h"

namespace tabulartest {

using testsupport::LabBackend;

// The screen's side of the report print callback: the frame calls printReport
// with the kind; the screen builds its columns afresh and runs the report.
struct TestReportScreen : QWidget, IReportHost {
    PrintFrame* frame;
    // Builds the columns of one run; the screen's own records, kept to see that a
    // run never changes them.
    std::function<void(printing::ReportColumns&)> defineColumns;
    printing::ReportColumns lastColumns;
    printing::ReportJob job;
    db::Recordset rs;
    QString select = QStringLiteral("select * from labm order by labno");

    TestReportScreen() {
        frame = new PrintFrame(this);
        frame->setObjectName(QStringLiteral("PrintFrame1"));
        frame->callform = this;
        show();
    }
    void printReport(int kind) override {
        lastColumns.clear();
        if (defineColumns) defineColumns(lastColumns);
        core::OpenRecordset(rs, select);
        job.rs = &rs;
        printing::RunTabularReport(kind, lastColumns, job);
    }
    void click(const char* name) {
        QTest::mouseClick(frame->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
};

// The report preview windows open now.
inline std::vector<QWidget*> PreviewWindows() {
    std::vector<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("testform") && w->isVisible()) found.push_back(w);
    return found;
}

// LibreOffice converts file into format beside it, with a profile of the run's own
// so that other conversions running at the same time neither share nor lock it.
inline bool OfficeConvert(const QString& file, const QString& format, const QString& outdir) {
    QProcess office;
    const QString profile =
        QUrl::fromLocalFile(QDir(outdir).filePath(QStringLiteral("office-profile"))).toString();
    office.setWorkingDirectory(outdir);
    office.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
         QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outdir, file});
    return office.waitForFinished(180000) && office.exitStatus() == QProcess::NormalExit &&
           office.exitCode() == 0;
}

// The texts of a preview page's labels in the order the page lays them.
inline QStringList PreviewTexts(QWidget* preview, int page = 1) {
    QStringList texts;
    for (const QJsonValue& v : static_cast<printing::testform*>(preview)->dumpPage(page)) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("kind")).toString() == QLatin1String("text") &&
            o.value(QStringLiteral("name")).toString().startsWith(QLatin1String("Label0")))
            texts << o.value(QStringLiteral("text")).toString().trimmed();
    }
    return texts;
}

// The column captions of a preview page: the labels that stand 30 twips below the
// rule above the captions.
inline QStringList PreviewCaptions(QWidget* preview, int page = 1) {
    const QJsonArray items = static_cast<printing::testform*>(preview)->dumpPage(page);
    int top = -1;
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("name")).toString().startsWith(QLatin1String("Line0"))) {
            top = o.value(QStringLiteral("y1")).toInt() + 30;
            break;
        }
    }
    QStringList c;
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("kind")).toString() == QLatin1String("text") &&
            std::abs(o.value(QStringLiteral("top")).toInt() - top) <= 1)
            c << o.value(QStringLiteral("text")).toString().trimmed();
    }
    return c;
}

inline void ClosePreviews() {
    for (QWidget* w : PreviewWindows()) w->close();
    QApplication::processEvents();
}

class TabularTest : public testing::TestWithParam<LabBackend> {
protected:
    testsupport::LabDatabase lab;
    testsupport::ScriptedPrompter prompter;
    db::ConnectionPtr conn;

    void SetUp() override {
        if (!lab.open(GetParam())) {
            REQUIRE_MARIADB(*lab.maria);
        }
        conn = lab.conn;
        printing::InitPrinterControlCodes();
    }
    void TearDown() override {
        ClosePreviews();
        conn.reset();
        lab.close();
    }
    // A booking as the booking save leaves its header row.
    void booking(const QString& labno, const QString& date, const QString& name, double amount,
                 const QString& consultant = QStringLiteral("C1")) {
        conn->execute(QStringLiteral("insert into labm (labno, tdate, patname, amt, refcon) "
                                     "values (?, ?, ?, ?, ?)"),
                      {labno, *base::DateTime::parse(date), name, amount, consultant});
    }
};

}  // namespace tabulartest
