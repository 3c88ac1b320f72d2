#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace booking {

// Got-focus and lost-focus handlers of a screen's controls, run after the
// validation of the control being left (validate, lost focus, got focus, as the
// screens expect): make it after the screen's validators. A focus change that a
// validation refused (the focus went back) runs neither.
class FocusEvents : public QObject {
    Q_OBJECT
public:
    explicit FocusEvents(QWidget* screen);

    void onGotFocus(QWidget* control, std::function<void()> handler);
    void onLostFocus(QWidget* control, std::function<void()> handler);

private:
    void changed(QWidget* old, QWidget* now);
    QWidget* controlOf(QWidget* w, const QHash<QWidget*, std::function<void()>>& handlers) const;

    QPointer<QWidget> screen_;
    QHash<QWidget*, std::function<void()>> got_;
    QHash<QWidget*, std::function<void()>> lost_;
};

}  // namespace booking

namespace booking {

// Clicks and double-clicks on controls that have no click of their own (labels,
// frames): the handler runs on the release of the left button.
class ClickEvents : public QObject {
    Q_OBJECT
public:
    explicit ClickEvents(QObject* parent) : QObject(parent) {}
    void onClick(QWidget* control, std::function<void()> handler);
    void onDoubleClick(QWidget* control, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::function<void()>> click_;
    QHash<QObject*, std::function<void()>> doubleClick_;
};

}  // namespace booking
