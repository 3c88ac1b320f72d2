#pragma once
// A booked lab number with results for the approval screens, on either database,
// with the program's registrations in place: the menu entries, result entry's F9
// and the lab report that reads the approvals.
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/approval/frmapprovaldetail.h"
#include "app/results/OpenPerformTest.h"
#include "app/shell/MDIForm1.h"
#include "labreport/HeaderFooterFixture.h"
#include "platform/ui/Grid.h"
#include "results/ResultsFixture.h"

namespace approvaltest {

using namespace resultstest;

class ApprovalTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        report = std::make_unique<labreporttest::ReportDatabase>(lab);
        report->dept("LAB");
        report->head("HAEM", "HAEMATOLOGY", 1);
        report->head("BIO", "BIOCHEMISTRY", 2);
        report->test("T1", "Haemoglobin", "HAEM", 1, {}, "g/dl", "12", "16");
        report->test("T2", "Glucose", "BIO", 1, {}, "mg/dl", "70", "110");
        report->patient("P1", "Meera Iyer", 34, "F");
        report->booking("LB1", "P1", "Meera Iyer");
        report->result("LB1", "T1", 1, "13");
        report->result("LB1", "T2", 2, "95");
        user("chief", "Dr. Chief Pathologist");
        user("ravi", "");
        user("bob", "Front desk");
        lab.setSetting("reqaproval", "Y");
        lab.setSetting("reqappsig", "Y");
        lab.setSetting("reqappas", "Approved By");
        lab.setSetting("apprepprit", "Y");
    }
    void TearDown() override {
        report.reset();
        ResultsTest::TearDown();
    }

    // A user of the laboratory, given every right (a user without rights rows has none).
    void user(const QString& name, const QString& description) {
        insert("userrole", {{"username", name}, {"role", "USER"}, {"Description", description}});
        giveEveryRight(name);
    }
    void giveEveryRight(const QString& name) {
        for (const char* area : {"PT", "AT", "TL", "MA", "UT", "PR", "AC"})
            insert("userperm", {{"username", name},
                                {"actcode", area},
                                {"allowview", "Y"},
                                {"allowadd", "Y"},
                                {"allowmod", "Y"},
                                {"allowdel", "Y"}});
    }
    // The approval scheme: the complete report's, or each head's.
    void approvalScheme(bool completeReport, bool headWise) {
        lab.setSetting("compapprove", completeReport ? "Y" : "N");
        lab.setSetting("theadapprove", headWise ? "Y" : "N");
    }
    // Complete-report approval with the one approver listed.
    void completeReportApprovalBy(const QString& approver) {
        approvalScheme(true, false);
        insert("Lab_Approval_SelectedUsers", {{"ApprovalUser", approver}});
    }
    // Who works now: typed at login as given.
    void loginAs(const QString& name, const QString& role = "USER") {
        core::app().currentUserName = name;
        core::app().currentUserRole = role;
    }
    // Result entry of LB1 with F9 pressed; `approval` acts on each window F9 opens.
    void pressF9(std::vector<std::pair<QString, std::function<void(QWidget*)>>> windows) {
        onWindow("performtest", [windows](QWidget* w) {
            for (const auto& [name, act] : windows) onWindow(name, act);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
            click(w, "Command4");
        });
        results::OpenPerformTest("LB1", "");
    }
    // The lab report of LB1 as it would print: whether it carries the unapproved
    // mark, and its approvers line ("" when none).
    std::pair<bool, QString> printed() {
        auto r = labreporttest::BuildReport("LB1");
        const bool mark = bool(
            labreporttest::TextItem(labreporttest::ItemsOf(*r, 0, "PH3"), "UNAPPROVED REPORT"));
        const auto line =
            labreporttest::TextItem(labreporttest::ItemsOf(*r, 0, "RF"), "Approved By");
        return {mark, line ? line->plainText : QString()};
    }
    QString one(const QString& sql, const db::Params& params = {}) { return lab.text(sql, params); }
    QStringList column(const QString& sql, const db::Params& params = {}) {
        QStringList values;
        for (db::Recordset rs = lab.conn->query(sql, params); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << core::ToStr(rs.value(i)).trimmed();
            values << cells.join('|');
        }
        return values;
    }

    std::unique_ptr<labreporttest::ReportDatabase> report;
};

template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

inline void clickCell(ui::Grid* grid, int row, int col) {
    grid->scrollToItem(grid->item(row, col));
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// A key on a control that has the focus in the active window, as the user types it.
inline void pressKey(QWidget* w, Qt::Key key) {
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    QTest::keyClick(w, key);
}

// The row of a grid whose column holds the text; -1 when none.
inline int rowOf(const ui::Grid* grid, int col, const QString& text) {
    for (int r = 1; r < grid->rows(); ++r)
        if (grid->textMatrix(r, col).trimmed() == text) return r;
    return -1;
}

// The rows of the head-wise request window: head, user, tick, date shown or not.
inline QStringList requestRows(const ui::Grid* g) {
    using approval::frmapprovaldetail;
    QStringList rows;
    for (int r = 1; r < g->rows(); ++r)
        rows << QStringList{g->textMatrix(r, frmapprovaldetail::HeadCode),
                            g->textMatrix(r, frmapprovaldetail::User),
                            g->textMatrix(r, frmapprovaldetail::Ticked) ==
                                    frmapprovaldetail::kTicked
                                ? "ticked"
                                : "empty",
                            g->textMatrix(r, frmapprovaldetail::Date).isEmpty() ? "-" : "dated"}
                    .join('|');
    return rows;
}

inline QStringList itemsOf(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

}  // namespace approvaltest
