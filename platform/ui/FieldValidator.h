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
// The check runs as the focus change is announced, but a refused leave gives the
// focus back only once that change is over: Qt and the window around the screen
// still react to it, and moving the focus in the middle of it would start the
// next change from a stale one, over and over. The focus goes back before the next
// key or mouse event reaches any window (a key typed meanwhile lands in the field,
// a click that a refused check holds back presses nothing), or from the event loop.
// While a check runs, and while the focus goes back, no field of that window counts
// a focus move as leaving it: one leave, one check.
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

    // True while a check runs or the focus goes back to its field: a focus handler
    // then sees a move that is the check's own, not the user's.
    static bool checking();
    // True from a refused leave until the focus is back in its field: the focus
    // change being announced does not stand.
    static bool returning();
    // Gives the focus back now to a field whose leave was refused.
    static void settleAll();
    // Called by a check as it refuses: the control of its field that the focus goes
    // back to (by default the one that had it last). A check never moves the focus
    // itself while the change it refuses is announced.
    static void returnFocusTo(QWidget* control);

private:
    friend class FocusReturn;
    void onFocusChanged(QWidget* old, QWidget* now);
    bool contains(const QWidget* w) const;
    // The focus back into the field after a refused leave; false when it is there.
    bool giveFocusBack();

    QPointer<QWidget> field_;
    Check check_;
    QPointer<QWidget> lastInside_;  // the field's widget that had the focus last
    bool inside_ = false;
};

}  // namespace ui
