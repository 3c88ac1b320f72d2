#pragma once
#include <optional>

#include "TestPicker.h"

namespace booking {

class FocusEvents;

// "Selected Department Test": the tests of one department at a time (F12 steps to
// the next), for the member editor of profiles, groups and health packages and
// for the label groups. The caller reads the chosen list after OK; after Esc,
// cancelled is set and the caller keeps its own list.
class frmselgrptest : public TestPicker {
    Q_OBJECT
public:
    explicit frmselgrptest(QWidget* parent = nullptr);

    // Set by the caller before showing: "PR" profile, "PK" health package, "GP"
    // group; anything else none.
    QString typ;
    // True when the window was left with Esc: the caller keeps its list as it was.
    bool cancelled = false;

    int exec() override;
    void formLoad();
    bool loaded() const { return loaded_; }
    // The heading over the lists (the member editor shows the composite's name).
    void setHeading(const QString& text);
    QString heading() const;

    void change_dept();
    bool chk_profile(const QString& code) const override;
    QStringList departmentCodes() const { return departments_; }

    // The window closed by its frame is cancelled too.
    void reject() override;

protected:
    bool headsByCode() const override { return false; }
    // Only codes: no group, no amount.
    void appendChoice(const QString& code, const QString&, ui::Grid* from) override {
        TestPicker::appendChoice(code, QString(), from);
    }

private:
    void keyDown(int& keyCode, int shift);
    void refreshHeads();

    bool loaded_ = false;
    QStringList departments_;
    FocusEvents* focus_ = nullptr;
    QLabel* Label1;
    QLabel* deptcodelbl;
    QLabel* Label2;
};

// The department test picker over a list of codes: the kind ("PR", "GP", "PK"
// or ""), the heading over the lists (a composite's name) and the codes chosen
// so far, in order; the new list in order, or nothing when the user left with Esc.
std::optional<QStringList> PickDepartmentTests(QWidget* parent, const QString& kind,
                                               const QString& heading, const QStringList& codes);

}  // namespace booking
