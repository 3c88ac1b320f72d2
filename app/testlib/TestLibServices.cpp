/*
 * Holds one shared set of replaceable functions and supplies a fallback where a slot is empty. The
 * functions below look the slot up on each call, so a function registered later takes effect from
 * the next call on.
 */
#include "TestLibServices.h"

#include <QWidget>

#include "app/core/AppState.h"
#include "platform/ui/Prompter.h"

namespace testlib {

TestLibServices& testLibServices() {
    static TestLibServices services;
    return services;
}

bool LibraryActionAllowed(int area, int operation) {
    if (const auto& allowed = testLibServices().isActionAllowed) return allowed(area, operation);
    return core::app().currentUserRole.trimmed().toUpper() == QLatin1String("MANAGER");
}

void ShowLibraryScreen(QWidget* screen) {
    if (const auto& show = testLibServices().showScreen) {
        show(screen);
        return;
    }
    // Qt deletes the widget once it is closed, so a caller must not use its pointer after that.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
}

std::optional<QStringList> PickCompositeMembers(QWidget* parent, const QString& kind,
                                                const QString& heading,
                                                const QStringList& members) {
    if (const auto& pick = testLibServices().pickMembers)
        return pick(parent, kind, heading, members);
    ui::msgBox(QStringLiteral("Not available in this version"));
    // This is the same answer as leaving the picker with Esc.
    return std::nullopt;
}

}  // namespace testlib
