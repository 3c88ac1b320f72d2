#pragma once
// What the stock screens print, caught and compared as the user would get it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <functional>

#include "app/core/ProgramValues.h"
#include "app/printing/printclass.h"

namespace stocktest {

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

// The output against the golden file of that name, by cmp; CORV_WRITE_GOLDEN=1
// writes the golden file from what was made.
inline void expectGolden(const QString& name, const QByteArray& made, const QString& folder) {
    const QString golden = QStringLiteral(CORV_STOCK_GOLDEN "/") + name;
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

}  // namespace stocktest
