#pragma once
// A laboratory database with the report layout tables, and a helper that
// answers a modal window once it is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "support/LabDatabase.h"

namespace reportlayouttest {

inline const QStringList& LayoutTableNames() {
    static const QStringList names{
        "RFORMAT",          "Dosformat",          "LabSlipDosformat",      "LogoSettings",
        "LogoSettingsRcpt", "LogoSettingsFooter", "LABCustomReportSetting"};
    return names;
}

class LayoutDatabase : public testing::TestWithParam<testsupport::LabBackend> {
protected:
    void SetUp() override {
        if (!lab.open(GetParam())) GTEST_SKIP() << "no MariaDB server";
        testsupport::CreateDeclaredTables(LayoutTableNames());
    }
    void TearDown() override { lab.close(); }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
};

// Runs `answer` on the modal window of type W as soon as it is the active one,
// however long a loaded machine takes to show it.
template <typename W>
void WhenModal(std::function<void(W*)> answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w) return;
        timer->stop();
        timer->deleteLater();
        answer(w);
    });
    timer->start(20);
}

}  // namespace reportlayouttest
