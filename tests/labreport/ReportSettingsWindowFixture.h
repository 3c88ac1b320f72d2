#pragma once
// The report settings window on a laboratory database with its settings, rich
// texts and text-mode heading, opened as the menu opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "app/core/ReportCatalogue.h"
#include "app/core/ReportValues.h"
#include "app/labreport/ReportSettingsServices.h"
#include "app/labreport/frmReportSettings.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"
#include "zvTextBox.h"

namespace labreporttest {

class ReportSettingsWindowFixture : public testing::TestWithParam<testsupport::LabBackend> {
protected:
    void SetUp() override {
        // The window as a program that registered none of its side windows shows it;
        // a test that wants one registers it.
        services_ = labreport::reportSettingsServices();
        labreport::reportSettingsServices() = {};
        if (!lab.open(GetParam())) GTEST_SKIP() << "no MariaDB server";
        testsupport::CreateDeclaredTables({"reposettings", "rformat", "Dosformat"});
        core::DefineReportSettings();
        core::LoadReportSettings();
        // Every row as already uploaded, so a save shows which rows it marked.
        lab.conn->execute("update reposettings set isUploaded = 1");
    }
    void TearDown() override {
        core::ReportSettingsCache().reset();
        lab.close();
        labreport::reportSettingsServices() = services_;
    }
    std::unique_ptr<labreport::frmreportsettings> open() {
        auto w = std::make_unique<labreport::frmreportsettings>();
        w->openWindow();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Gives a control the focus, as the user's click would.
    static QWidget* focus(QWidget* control) {
        control->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), control);
        return control;
    }
    QString stored(const QString& code) {
        return lab.text("select val from reposettings where code = ?", {code.toUpper()});
    }
    int flagged() {
        return int(lab.number("select count(*) from reposettings where isUploaded = 0"));
    }
    template <typename T>
    static T* child(const labreport::frmreportsettings& w, const char* name) {
        auto* c = qobject_cast<T*>(w.control(QLatin1String(name)));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static zvTextBox* box(const labreport::frmreportsettings& w, const char* name) {
        return child<zvTextBox>(w, name);
    }

    testsupport::LabDatabase lab;
    testsupport::ScriptedPrompter prompts;
    labreport::ReportSettingsServices services_;
};

}  // namespace labreporttest
