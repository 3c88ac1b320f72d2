#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace masters {

// What a field hook is handed: the calling screen, the edited control and, for
// validate hooks, the text after "{" in the stored hook name. A hook run from a
// list window (Add New) also gets that window, which it may accept or close.
struct HookArgs {
    QPointer<QWidget> form;
    QPointer<QWidget> control;
    QString parameter;
    QPointer<QWidget> listWindow;
};

using Hook = std::function<bool(HookArgs&)>;

// The hooks that screens name in their definitions, found by name without regard
// to case. Only registered functions can be reached: a stored name never calls
// anything else. Two tables, as the screens try Globalfn first and commfunc
// after it.
class HookRegistry {
public:
    static HookRegistry& globalfn();
    static HookRegistry& commfunc();

    void add(const QString& name, Hook hook);
    void remove(const QString& name);
    void clear();
    bool contains(const QString& name) const;

    // The hook's answer, or nothing when no hook has the name.
    std::optional<bool> call(const QString& name, HookArgs& args) const;

private:
    static QString keyOf(const QString& name) { return name.trimmed().toCaseFolded(); }
    QHash<QString, Hook> hooks_;
};

// Record hooks take over an action (OK, Edit, Delete) of a master screen or of
// its bulk-edit grid for one master, found by name like the field hooks. They
// answer with the letter the screen acts on: "C" go on with the screen's own
// action, "X" done, "R" refused (nothing saved, the entry stays), "E" failed.
using RecordHook = std::function<QString(HookArgs&)>;

class RecordHookRegistry {
public:
    static RecordHookRegistry& commfunc();

    void add(const QString& name, RecordHook hook);
    void clear();
    bool contains(const QString& name) const;
    // The hook's letter, or nothing when no hook has the name.
    std::optional<QString> call(const QString& name, HookArgs& args) const;

private:
    QHash<QString, RecordHook> hooks_;
};

}  // namespace masters
