/*
 * Decides what the current user may do and hides the menu entries withheld from that user. An area
 * and an operation are small integers that index two constant tables, giving the code and the flag
 * column of a right. IsActionAllowed asks on the shared connection and leaves the decision to
 * ActionAllowed. ApplyMenuRights works apart from these, from the user's rows in menuitem.
 */
#include "Rights.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "UserRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"

namespace shell {

namespace {
struct Area {
    const char* code;
    const char* caption;
};
// The order must follow the RightsArea enum and the length kRightsAreas: PrintReport is 5, so
// index 5 has to be PR.
constexpr Area kAreas[] = {{"PT", "Perform Test"}, {"AT", "Accept Test"}, {"TL", "Test Library"},
                           {"MA", "Masters"},      {"UT", "Utilities"},   {"PR", "Print Report"},
                           {"AC", "Accounting"}};
// In the order of RightsOperation: Modify is 2 and gives allowmod.
constexpr const char* kOperationColumns[] = {"allowview", "allowadd", "allowmod", "allowdel"};
}  // namespace

QString RightsAreaCode(int area) {
    return area >= 0 && area < kRightsAreas ? QString::fromLatin1(kAreas[area].code) : QString();
}
QString RightsAreaCaption(int area) {
    return area >= 0 && area < kRightsAreas ? QString::fromLatin1(kAreas[area].caption) : QString();
}
QString RightsOperationColumn(int operation) {
    return operation >= 0 && operation < kRightsOperations
               ? QString::fromLatin1(kOperationColumns[operation])
               : QString();
}

int RightsAreaOfCode(const QString& code) {
    // Stored codes may carry spaces or small letters: " pr " becomes PR and gives 5.
    const QString c = code.trimmed().toUpper();
    for (int area = 0; area < kRightsAreas; ++area)
        if (c == QLatin1String(kAreas[area].code)) return area;
    return -1;
}

bool RightsFlagAllows(const QString& flag) {
    return flag.trimmed().toUpper() == QLatin1String("Y");
}

bool IsActionAllowed(int area, int operation) {
    return ActionAllowed(area, operation, core::SharedConnection());
}

bool ActionAllowed(int area, int operation, db::Connection& conn) {
    const auto& app = core::app();
    // Comes before the range check and any read of rights, so a manager gets true even for an
    // unknown area and without a query.
    if (app.currentUserRole.trimmed().toUpper() == QLatin1String("MANAGER")) return true;
    if (RightsOperationColumn(operation).isEmpty() || RightsAreaCode(area).isEmpty()) return false;
    // A user without a row for the area has no right of it: a user added is given
    // his rights by a manager, never all of them by default.
    const QString* flag =
        StoredRights(app.currentUserName, nullptr, &conn).find(RightName(area, operation));
    return flag && *flag == QLatin1String("Y");
}

void ApplyMenuRights(QObject* mainWindow) {
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select name from menuitem where code = ?"),
                                       {base::Value(core::app().currentUserName)});
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = core::ToStr(rs.value(0)).trimmed();
        bool hidden = false;
        if (!name.isEmpty() && mainWindow) {
            // Several objects can share a name, and all of them are hidden. Nothing here shows an
            // entry again.
            for (QObject* o : mainWindow->findChildren<QObject*>(name)) {
                if (auto* a = qobject_cast<QAction*>(o)) {
                    a->setVisible(false);
                    hidden = true;
                } else if (auto* m = qobject_cast<QMenu*>(o)) {
                    // A menu's entry in its parent is its menuAction, so that is what gets hidden.
                    // QMenu is also a QWidget, so this test has to stand before the widget one.
                    m->menuAction()->setVisible(false);
                    hidden = true;
                } else if (auto* w = qobject_cast<QWidget*>(o)) {
                    w->setVisible(false);
                    hidden = true;
                }
            }
        }
        // Also reached for an empty name, a null main window, or a match that is neither action
        // nor widget.
        if (!hidden)
            core::LogError(QStringLiteral("Menu item ") + name + QStringLiteral(" not found "));
    }
}

}  // namespace shell
