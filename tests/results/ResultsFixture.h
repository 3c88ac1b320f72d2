#pragma once
// A laboratory with bookings for result entry, on either database, with the
// program's registrations in place (its rich-text editor among them) and a
// stand-in, named so, for the lab report that later work builds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/core/ReportValues.h"
#include "app/results/ResultServices.h"
#include "app/shell/ShellWindows.h"
#include "masters/PickListTesting.h"
#include "support/LabDatabase.h"

namespace resultstest {

using testsupport::LabBackend;

// Runs each action on the next window of that name that shows, made active first
// so that keys reach it as they reach a window the user works in.
inline void onEachWindow(const QString& name, std::vector<std::function<void(QWidget*)>> actions) {
    if (actions.empty()) return;
    auto first = actions.front();
    actions.erase(actions.begin());
    picktest::whenShown(name, [name, first, actions](QWidget* w) {
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w)) ADD_FAILURE() << "window never became active";
        first(w);
        onEachWindow(name, actions);
    });
}

inline void onWindow(const QString& name, std::function<void(QWidget*)> action) {
    onEachWindow(name, {std::move(action)});
}

// Types into a box and leaves it with Tab, as the user does.
inline void typeAndTab(QWidget* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    // The window a dialog left behind is the active one again, as for the user.
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(box)) combo->lineEdit()->selectAll();
    QTest::keyClicks(box, text);
    QWidget* now = QApplication::focusWidget();
    QTest::keyClick(now ? now : box, Qt::Key_Tab);
}

inline void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Lets queued focus events and deleted controls settle.
inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The child of a window with the name and the field number (its "Tag").
template <class W>
W* fieldControl(QWidget* window, const char* name, int field) {
    for (W* w : window->findChildren<W*>(QLatin1String(name)))
        if (w->property("Tag").toString().trimmed().toInt() == field) return w;
    return nullptr;
}

// The lab report's stand-in until the lab report registers itself: it records
// every request.
struct StandInLabReport {
    struct Request {
        QString labno;
        bool preview;
        QStringList codes;
        bool selectiveTests;
        QString departmentNo;
        bool forceHeader;
    };
    std::vector<Request> requests;
    void install() {
        results::resultServices().openLabReport = [this](const QString& labno, bool preview,
                                                         const QStringList& codes, bool tests,
                                                         const QString& dno, bool force) {
            requests.push_back({labno, preview, codes, tests, dno, force});
        };
    }
};

// Tables result entry reads and writes beside those of a booking.
inline const QStringList& ResultTableNames() {
    static const QStringList names{"TESTLINT",
                                   "CultureTest",
                                   "AntiBiotics",
                                   "Gridvals",
                                   "OrgIso",
                                   "Colonyct",
                                   "Lab_Approval_Selection_Details",
                                   "Lab_Approval_SelectedUsers",
                                   "USERPERM",
                                   "CONSMAST",
                                   "LAB_Sample_type",
                                   "LAB_Blood_Source",
                                   "tagmemo"};
    return names;
}

class ResultsTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        testsupport::LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables(ResultTableNames());
        shell::RegisterShellWindows();
        report.install();
        lab.setSetting("lbprinttyp", "W");
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        settle();
        results::resultServices() = {};
        testsupport::LabDatabaseTest::TearDown();
    }

    void exec(const QString& sql, const db::Params& params = {}) { lab.conn->execute(sql, params); }

    // A row of any table from column and value pairs, every value bound.
    void insert(const QString& table, const std::vector<std::pair<QString, base::Value>>& row) {
        QStringList cols, marks;
        db::Params values;
        const bool mysql = core::app().databaseType == QLatin1String("MYSQL");
        for (const auto& [c, v] : row) {
            // "condition" and "int1" are reserved words of MySQL.
            cols << (mysql ? QLatin1Char('`') + c + QLatin1Char('`') : c);
            marks << QStringLiteral("?");
            values.push_back(v);
        }
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(table, cols.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
             values);
    }

    void head(const QString& code, const QString& name, int sno, const QString& dept = "D1") {
        insert("testlibhead", {{"code", code}, {"name", name}, {"dcode", dept}, {"sno", sno}});
    }
    // A test of a head; `more` sets further testlib columns.
    void test(const QString& code, const QString& name, const QString& headCode, int sno,
              const std::vector<std::pair<QString, base::Value>>& more = {}) {
        std::vector<std::pair<QString, base::Value>> row{
            {"code", code},      {"name", name},
            {"lcode", headCode}, {"dcode", QStringLiteral("D1")},
            {"sno", sno},        {"ismain", "Y"},
            {"ispf", "N"},       {"isgrp", "N"},
            {"ispkg", "N"},      {"TestType", "Normal"}};
        for (const auto& m : more) {
            bool replaced = false;
            for (auto& r : row)
                if (r.first.compare(m.first, Qt::CaseInsensitive) == 0) {
                    r.second = m.second;
                    replaced = true;
                }
            if (!replaced) row.push_back(m);
        }
        insert("testlib", row);
    }
    void patient(const QString& code, double age, const QString& sex, double mons = 0) {
        insert("patient", {{"code", code},
                           {"name", "Patient " + code},
                           {"age", age},
                           {"sex", sex},
                           {"mons", mons},
                           {"days", 0}});
    }
    // A booking of the tests in order, none performed.
    void booking(const QString& labno, const QString& pcode, const QStringList& tests,
                 const QString& patname = "Asha Rao") {
        insert("labm", {{"labno", labno},
                        {"pcode", pcode},
                        {"patname", patname},
                        {"tdate", base::DateTime::fromParts(2024, 3, 5)},
                        {"isuploaded", 0},
                        {"CancelLab", 0}});
        int n = 0;
        for (const QString& t : tests)
            insert("labtest", {{"labno", labno},
                               {"pcode", pcode},
                               {"tcode", t},
                               {"bcode", t},
                               {"booksno", ++n},
                               {"isperf", "N"},
                               {"isprnt", "N"},
                               {"tdate", base::DateTime::fromParts(2024, 3, 5)}});
    }
    QString stored(const QString& labno, const QString& tcode, const QString& column) {
        return lab.text(
            QStringLiteral("select %1 from labtest where labno = ? and tcode = ?").arg(column),
            {labno, tcode});
    }

    StandInLabReport report;
};

inline auto bothDatabases() {
    return testing::Values(LabBackend::LocalFile, LabBackend::MariaDb);
}

}  // namespace resultstest
