#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace booking {

// Got-focus and lost-focus handlers of a screen's controls, run after the check
// of the control being left (check, lost focus, got focus, as the screens
// expect). They run once the focus change is over: from the event loop, before
// the next key or click reaches the screen, or when flush() is called. A focus
// change that a check refused (the focus went back) runs neither.
class FocusEvents : public QObject {
    Q_OBJECT
public:
    explicit FocusEvents(QWidget* screen);

    void onGotFocus(QWidget* control, std::function<void()> handler);
    void onLostFocus(QWidget* control, std::function<void()> handler);
    // Runs the field checks that wait and then the handlers that wait.
    void flush();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed(QWidget* old, QWidget* now);
    QWidget* controlOf(QWidget* w, const QHash<QWidget*, std::function<void()>>& handlers) const;
    void schedule();

    QPointer<QWidget> screen_;
    QHash<QWidget*, std::function<void()>> got_;
    QHash<QWidget*, std::function<void()>> lost_;
    struct Change {
        QPointer<QWidget> left;
        QPointer<QWidget> entered;
    };
    QList<Change> pending_;
    bool filtering_ = false;
    bool flushing_ = false;
};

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
