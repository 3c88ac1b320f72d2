#include "Rights.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"

namespace shell {

namespace {
struct Area {
    const char* code;
    const char* caption;
};
constexpr Area kAreas[] = {{"PT", "Perform Test"}, {"AT", "Accept Test"}, {"TL", "Test Library"},
                           {"MA", "Masters"},      {"UT", "Utilities"},   {"PR", "Print Report"},
                           {"AC", "Accounting"}};
constexpr const char* kOperationColumns[] = {"allowview", "allowadd", "allowmod", "allowdel"};
}  // namespace

QString RightsAreaCode(int area) {
    return area >= 0 && area < 7 ? QString::fromLatin1(kAreas[area].code) : QString();
}
QString RightsAreaCaption(int area) {
    return area >= 0 && area < 7 ? QString::fromLatin1(kAreas[area].caption) : QString();
}
QString RightsOperationColumn(int operation) {
    return operation >= 0 && operation < 4 ? QString::fromLatin1(kOperationColumns[operation]) : QString();
}

bool IsActionAllowed(int area, int operation) {
    const auto& app = core::app();
    if (app.currentUserRole.trimmed().toUpper() == QLatin1String("MANAGER")) return true;
    const QString column = RightsOperationColumn(operation);
    if (column.isEmpty() || RightsAreaCode(area).isEmpty()) return false;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select %1 from userperm where username = ? and actcode = ?").arg(column),
        {base::Value(app.currentUserName), base::Value(RightsAreaCode(area))});
    if (rs.eof()) return true;
    const QString flag = core::ToStr(rs.value(0)).trimmed();
    return !flag.isEmpty() && flag != QLatin1String("N");
}

void ApplyMenuRights(QObject* mainWindow) {
    db::Recordset rs = core::SharedConnection().query(QStringLiteral("select name from menuitem where code = ?"),
                                                      {base::Value(core::app().currentUserName)});
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = core::ToStr(rs.value(0)).trimmed();
        bool hidden = false;
        if (!name.isEmpty() && mainWindow) {
            for (QObject* o : mainWindow->findChildren<QObject*>(name)) {
                if (auto* a = qobject_cast<QAction*>(o)) {
                    a->setVisible(false);
                    hidden = true;
                } else if (auto* m = qobject_cast<QMenu*>(o)) {
                    m->menuAction()->setVisible(false);
                    hidden = true;
                } else if (auto* w = qobject_cast<QWidget*>(o)) {
                    w->setVisible(false);
                    hidden = true;
                }
            }
        }
        if (!hidden) core::LogError(QStringLiteral("Menu item ") + name + QStringLiteral(" not found "));
    }
}

}  // namespace shell
