#pragma once
// What a tabular report prints, caught and compared as the user would get it:
// the draft preview's text against a golden file, the HTML page checked by
// xmllint, the PDF the preview writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "WhenShown.h"
#include "app/core/ProgramValues.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/preview/testform.h"
#include "app/printing/printclass.h"

namespace testsupport {

// The text of the draft preview that `press` brings up, under a fixed heading.
inline QByteArray draftPreviewOf(const std::function<void()>& press) {
    QByteArray text;
    const auto keep = printing::textPreviewShower();
    printing::textPreviewShower() = [&text](const QString& file) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) text = f.readAll();
    };
    core::programValues().ReportHeaderLines = {"CITY LAB", "Main Road", QString(), QString()};
    press();
    printing::textPreviewShower() = keep;
    core::programValues() = core::ProgramValues{};
    return text;
}

// The output against the golden file of that name in `goldenFolder`, by cmp;
// CORV_WRITE_GOLDEN=1 writes the golden file from what was made.
inline void expectGolden(const QString& goldenFolder, const QString& name, const QByteArray& made,
                         const QString& folder) {
    const QString golden = goldenFolder + QLatin1Char('/') + name;
    const QString file = folder + QLatin1Char('/') + name;
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(made);
    out.close();
    if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == QLatin1String("1")) {
        QFile::remove(golden);
        QFile::copy(file, golden);
    }
    QProcess cmp;
    cmp.start(QStringLiteral("cmp"), {golden, file});
    cmp.waitForFinished();
    EXPECT_EQ(cmp.exitCode(), 0) << made.toStdString();
}

// The HTML page that `press` writes as report.html in the program folder, which
// xmllint must read without a complaint.
inline QByteArray htmlOutputOf(const std::function<void()>& press, const QString& folder) {
    whenShown(QStringLiteral("frmhtmlfile"), [](QWidget* d) {
        QTest::mouseClick(d->findChild<QRadioButton*>("opthtml"), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    press();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmViewHTML")) w->close();
    QFile html(folder + QStringLiteral("/report.html"));
    if (!html.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no report.html";
        return {};
    }
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {"--html", "--noout", html.fileName()});
    lint.waitForFinished();
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    return html.readAll();
}

// The PDF that the preview `press` opens writes (Report.pdf in the program folder).
inline QString previewPdfOf(const std::function<void()>& press, const QString& folder) {
    const auto opener = printing::documentOpener();
    printing::documentOpener() = [](const QString&) { return true; };
    press();
    printing::testform* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<printing::testform*>(w); t && t->isVisible()) preview = t;
    if (preview) preview->Command9_Click();
    printing::documentOpener() = opener;
    EXPECT_TRUE(preview) << "no preview";
    return folder + QStringLiteral("/Report.pdf");
}

}  // namespace testsupport
