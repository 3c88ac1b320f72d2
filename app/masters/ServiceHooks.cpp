// Codes and names of services and departments of the accounting tables kept
// apart: a new service code that another list holds is refused, a name that
// exists is reported and the user decides.
#include "AccountingHooks.h"
#include "HookSupport.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/LoginLog.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "detail/HookRegistration.h"
#include "platform/ui/Prompter.h"

namespace masters::detail {

bool chkTableexist(const QString& tablename, db::Connection* conn) {
    // The catalogue is asked, so no table name ever becomes SQL text.
    try {
        return core::ConnOr(conn).tableExists(tablename);
    } catch (const base::Error&) {
        return false;
    }
}

namespace {

bool codeTaken(const HookArgs& args, const QString& table, const QString& where) {
    QString probe = hook::textOf(args.control).trimmed();
    if (core::IsValueAbsent(QStringLiteral("S"), probe, QStringLiteral("CODE"), table))
        return false;
    ui::msgBox(QStringLiteral("This value ") + hook::textOf(args.control) + where, ui::Information);
    return true;
}

struct NameRule {
    const char* hook;
    const char* table;
    const char* column;
    const char* what;   // "This Service Name "
    const char* where;  // " already exists In Service  Table,Do You Continue"
    bool skipBlank;
};

const NameRule kNames[] = {
    {"chkuniqueServiceName", "service", "Name", "This Service Name ",
     " already exists In Service  Table,Do You Continue", false},
    {"chkuniqueSHORTName", "service", "shortname", "This Short Name ",
     " already exists In Service  Table,Do You Continue", true},
    {"chkuniquedeptName", "dmast", "Name", "This Department Name ",
     " already exists In Department Table,Do You Continue", false},
};

}  // namespace

void RegisterServiceHooks() {
    HookRegistry& c = HookRegistry::commfunc();
    c.add(QStringLiteral("chkuniqueService"), [](HookArgs& a) {
        if (!hook::isAdding(a)) return true;
        if (hook::RefusedQuoteOrBlank(hook::textOf(a.control))) return false;
        if (codeTaken(a, QStringLiteral("service"),
                      QStringLiteral(" already exists In Service Table")))
            return false;
        if (codeTaken(a, QStringLiteral("Consmast"),
                      QStringLiteral(" already exists In Consultant Table")))
            return false;
        if (core::ToBool(
                core::GetSetting(base::Value(QStringLiteral("syslinktavro")), QString()))) {
            const QString table = core::ToStr(core::ErpTableName(15));
            if (chkTableexist(table, nullptr) &&
                codeTaken(a, table,
                          QStringLiteral(" already exists In  ") + table.toUpper() +
                              QStringLiteral(" Table")))
                return false;
        }
        return true;
    });
    for (const NameRule& n : kNames) {
        c.add(QString::fromLatin1(n.hook), [&n](HookArgs& a) {
            if (!hook::isAdding(a)) return true;
            const QString typed = hook::textOf(a.control);
            if (n.skipBlank && typed.trimmed().isEmpty()) return true;
            QString probe = typed.trimmed();
            if (core::IsValueAbsent(QStringLiteral("S"), probe, QString::fromLatin1(n.column),
                                    QString::fromLatin1(n.table)))
                return true;
            if (ui::msgBox(QString::fromUtf8(n.what) + typed + QString::fromUtf8(n.where),
                           ui::YesNo) == ui::Yes)
                return true;
            hook::setTextOf(a.control, QString());
            return false;
        });
    }
}

}  // namespace masters::detail
