#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace ui {

// What the user has typed on a screen, compared with what it showed when it was
// loaded: the texts of its boxes and grid cells, the choices of its combo boxes and
// the states of its check and option buttons, hidden controls included (a page not
// in view still holds typed work). A screen asks before it closes with changes.
class EntryWatch {
public:
    // Remembers the screen's values as loaded (or as saved); `kept` gives what the
    // screen keeps outside its controls (texts edited in a window of their own).
    void take(QWidget* screen, std::function<QStringList()> kept = {});
    // True when some value differs from the one remembered; false before take().
    bool changed() const;

private:
    static QStringList valuesOf(const QWidget* screen);

    QStringList now() const;

    QPointer<QWidget> screen_;
    std::function<QStringList()> kept_;
    QStringList taken_;
};

// The question a screen with typed work asks before it closes without saving: true
// to close. Asked only when the watch sees a change.
bool mayCloseWithoutSaving(const EntryWatch& watch, const QString& question);

}  // namespace ui
