#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QAbstractButton;

namespace ui {

// Validate-on-leave for one field (a plain control or a composite one): when the
// focus moves from inside the field to another control of the same window, the
// check runs, and a false answer puts the focus back where it was in the field.
// A control that does not cause validation (a Cancel button) gets the focus all
// the same: the check then runs with strict false and its answer is not obeyed.
// Focus moving to another window (a message box, a pop-up) is no leaving; the
// check runs when the focus next lands on a control of the field's own window.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    bool contains(const QWidget* w) const;

    QPointer<QWidget> field_;
    Check check_;
    QPointer<QWidget> lastInside_;  // the field's widget that had the focus last
    QPointer<QAbstractButton> swallowClickOf_;
    bool inside_ = false;
    bool busy_ = false;
};

}  // namespace ui
