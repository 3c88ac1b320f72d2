#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace ui {

// Validate-on-leave for one field (a plain control or a composite one): when the
// focus moves from inside the field to another control of the same window, the
// check runs once, and a false answer puts the focus back where it was in the field.
// A control that does not cause validation (a Cancel button) gets the focus all
// the same: the check then runs with strict false and its answer is not obeyed.
// Focus moving to another window (a message box, a pop-up) is no leaving; the
// check runs when the focus next lands on a control of the field's own window.
//
// The check never runs inside the focus change itself: Qt and the window around
// the screen still react to that change, and a check that moved the focus there
// would start the next change from a stale one, over and over. It runs as soon as
// the change is over: before the next key or mouse event reaches the window, or
// from the event loop. While a check runs, and while the focus is put back, no
// field counts a focus move as leaving it: one leave, one check.
class FieldValidator : public QObject {
    Q_OBJECT
public:
    // strict: the focus goes to a control that causes validation.
    // Answer false to keep the focus in the field.
    using Check = std::function<bool(bool strict)>;

    FieldValidator(QWidget* field, Check check);
    ~FieldValidator() override;

    QWidget* field() const { return field_; }
    void setCheck(Check check) { check_ = std::move(check); }

    // Runs every check that waits, as the next key or click would.
    static void settleAll();
    // True while a check runs or the focus is put back in its field.
    static bool checking();

private:
    friend class LeaveSettler;
    void onFocusChanged(QWidget* old, QWidget* now);
    bool contains(const QWidget* w) const;
    // The waiting check; true when it refused and the focus went back to the field.
    bool runWaitingCheck();

    QPointer<QWidget> field_;
    Check check_;
    QPointer<QWidget> lastInside_;  // the field's widget that had the focus last
    bool inside_ = false;
    bool waiting_ = false;  // a leave whose check has not run yet
    bool waitingStrict_ = true;
};

}  // namespace ui
