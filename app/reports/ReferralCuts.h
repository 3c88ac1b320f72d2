#pragma once
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace reports {

// The consultants' referral cuts: per department (conscut: a percent and an
// amount; refbycut and perfbycut: a whole percent) and per test (TestCut). Every
// key reaches the database bound; the saves are ReferralCutRecords'.

// The two department percent tables, one per editor.
enum class DeptCutKind { Refer, Perform };
QString DeptCutTable(DeptCutKind kind);

// What the editors do with a percent when their editor is left: above 100 it
// becomes "100"; anything else stays as typed.
QString CapPercent(const QString& text);
// The whole number a department percent is stored as: half away from zero.
int WholePercent(double percent);

// One department with the consultant's stored percent ("" when none).
struct DeptCut {
    QString dept, name, cut;
};
std::vector<DeptCut> ReadDeptCuts(DeptCutKind kind, const QString& consCode, bool byName,
                                  db::Connection* conn = nullptr);

// Every consultant with the number of his rows in the kind's table, by code or by
// name.
struct ConsultantCutCount {
    QString code, name;
    int rows = 0;
};
std::vector<ConsultantCutCount> ReadConsultantList(DeptCutKind kind, bool byName,
                                                   db::Connection* conn = nullptr);

// One consultant with the largest percent and amount stored for a department.
struct ConsultantCut {
    QString cons, name;
    double cutp = 0, cuta = 0;
};
std::vector<ConsultantCut> ReadConsultantCuts(const QString& dept, db::Connection* conn = nullptr);
// The consultant's department cut (percent, amount), when a row exists.
std::optional<std::pair<double, double>> DepartmentCut(const QString& consCode, const QString& dept,
                                                       db::Connection* conn = nullptr);

// One main library entry with the consultant's largest test cut percent and amount.
struct TestCutLine {
    QString code, name;
    double rate = 0, cutp = 0, cutamt = 0;
};
// The department's main entries, or every main profile, in name order.
std::vector<TestCutLine> ReadTestCuts(const QString& consCode, const QString& dept, bool profiles,
                                      db::Connection* conn = nullptr);

// The shortest decimal text of a percent or amount ("10", "12.5").
QString CutText(double value);

}  // namespace reports
