#include "MenuEntryState.h"

#include <QAction>
#include <QMenu>

#include "MDIForm1.h"
#include "MainMenu.h"

namespace shell {

namespace {

// The entry's action and those of the groups above it, the entry's first.
QList<QAction*> chainOf(const MDIForm1* w, const QString& control) {
    QList<QAction*> chain;
    if (!w) return chain;
    std::vector<QString> groups;
    for (const MenuEntry& e : MainMenuEntries()) {
        groups.resize(size_t(e.depth));
        const QString name = QLatin1String(e.control);
        if (name == control) {
            chain << w->menuAction(name);
            for (auto it = groups.rbegin(); it != groups.rend(); ++it) chain << w->menuAction(*it);
            break;
        }
        if (e.group) groups.push_back(name);
    }
    chain.removeAll(nullptr);
    return chain;
}

}  // namespace

bool MenuEntryAvailable(const MDIForm1* w, const QString& control, bool withGroups) {
    if (!w || !MDIForm1::menuActions().contains(control)) return false;
    const QList<QAction*> chain = chainOf(w, control);
    if (chain.isEmpty()) return false;
    if (!chain.first()->isEnabled()) return false;
    for (QAction* a : chain) {
        if (!a->isVisible()) return false;
        if (!withGroups) break;
    }
    return true;
}

void WatchMenuEntry(const MDIForm1* w, const QString& control, QObject* receiver,
                    std::function<void()> changed) {
    for (QAction* a : chainOf(w, control))
        QObject::connect(a, &QAction::changed, receiver, changed);
}

}  // namespace shell
