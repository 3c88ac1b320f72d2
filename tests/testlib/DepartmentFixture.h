/*
 * Empties the global service tables and hook registries before the shell windows are registered,
 * so no test inherits wiring from an earlier one. Tests then drive a screen through the widget
 * helpers and check what it stored through the query helpers.
 */
#pragma once
// The department and panel-rate screens over a fresh copy of the schema, with
// the hooks, services and menu entries the start-up registers.
#include <QPushButton>
#include <QTest>

#include "LibraryFixture.h"
#include "app/masters/HookRegistry.h"
#include "app/masters/MasterServices.h"
#include "app/shell/ShellWindows.h"
#include "app/testlib/DepartmentServices.h"

namespace testlibtest {

class DepartmentTest : public libtest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        masters::masterServices() = {};
        testlib::departmentServices() = {};
        masters::HookRegistry::globalfn().clear();
        masters::HookRegistry::commfunc().clear();
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        masters::masterServices() = {};
        testlib::departmentServices() = {};
        LibraryTest::TearDown();
    }

    template <class T>
    static T* child(QWidget* w, const char* name) {
        return libtest::child<T>(w, name);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    static void click(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A missing row and a null column both come back as an empty string.
    QString value(const QString& sql) {
        db::Recordset rs = conn->query(sql);
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText();
    }
    // Reads the first column of the first row, so the query must return a row.
    int count(const QString& sql) { return int(conn->query(sql).value(0).toDouble()); }
};

}  // namespace testlibtest
