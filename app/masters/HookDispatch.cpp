/*
 * Turns a hook name stored in a screen definition into a call on one of the two hook tables. A
 * policy row per calling place decides whether commfunc backs up Globalfn, whether the name
 * carries a parameter and whether the answer may refuse a value. CallFieldHook applies that row
 * and packs answer, absence or error into one HookCall. AcceptsValue reads that as a verdict,
 * while RunFieldHook makes the call itself and drops the answer. Both share one set of names
 * already logged as missing.
 */
#include "HookDispatch.h"

#include <QSet>
#include <array>

#include "app/core/Logs.h"
#include "platform/ui/Prompter.h"

namespace masters {

namespace {

struct SitePolicy {
    HookSite site;
    bool commfunc;  // Globalfn, then commfunc when Globalfn has no such hook
    bool validates;
    bool splitsParameter;
};

// One row per calling place.
constexpr std::array kPolicies = {
    SitePolicy{HookSite::MasterTextEnter, true, false, false},
    SitePolicy{HookSite::MasterTextValidate, true, true, true},
    SitePolicy{HookSite::MasterTextLeave, false, false, false},
    SitePolicy{HookSite::MasterNumberFocus, false, false, false},
    SitePolicy{HookSite::MasterNumberValidate, true, true, true},
    SitePolicy{HookSite::MasterDateFocus, false, false, false},
    SitePolicy{HookSite::GridTextValidate, false, true, false},
    SitePolicy{HookSite::GridNumberValidate, false, true, false},
    SitePolicy{HookSite::GridCellLeave, false, false, false},
    SitePolicy{HookSite::BulkEditValidate, true, true, false},
    SitePolicy{HookSite::BulkEditEnter, false, false, false},
    SitePolicy{HookSite::ListAddNew, true, false, false},
    SitePolicy{HookSite::MultiSelectAdd, false, false, false},
    SitePolicy{HookSite::PickAddNew, true, false, false},
    SitePolicy{HookSite::PageWindowNewPage, false, false, false},
};

const SitePolicy& policyOf(HookSite site) {
    for (const SitePolicy& p : kPolicies)
        if (p.site == site) return p;
    // A site without a row gets the first row's policy: commfunc is tried, nothing is validated
    // and no parameter is split off.
    return kPolicies.front();
}

}  // namespace

bool IsValidationSite(HookSite site) {
    return policyOf(site).validates;
}

bool TriesCommfunc(HookSite site) {
    return policyOf(site).commfunc;
}

void SplitHookName(const QString& storedName, QString& name, QString& parameter) {
    name = storedName.trimmed();
    parameter.clear();
    const qsizetype brace = name.indexOf(QLatin1Char('{'));
    if (brace < 0) return;
    // " chkA{X}{Y " gives the name "chkA" and the parameter "X}": section 0 ends at the second
    // brace, and what follows it is dropped.
    parameter = name.mid(brace + 1).section(QLatin1Char('{'), 0, 0);
    name = name.left(brace);
}

HookCall CallFieldHook(HookSite site, const QString& storedName, HookArgs& args) {
    const SitePolicy& policy = policyOf(site);
    QString name = storedName.trimmed();
    // Only splitting sites overwrite args.parameter; elsewhere the hook sees whatever the caller
    // put there, and a "{" stays part of the name looked up.
    if (policy.splitsParameter) SplitHookName(storedName, name, args.parameter);
    HookCall call;
    if (name.isEmpty()) return call;
    const HookRegistry* table = &HookRegistry::globalfn();
    if (!table->contains(name) && policy.commfunc) table = &HookRegistry::commfunc();
    if (!table->contains(name)) return call;
    call.found = true;
    // A base::Error is kept as raised, with its number, and another std::exception is wrapped as
    // InvalidCall with its text. In both cases found stays true and result false. Anything else
    // thrown passes on to the caller.
    try {
        call.result = table->call(name, args).value_or(false);
    } catch (const base::Error& e) {
        call.error = e;
    } catch (const std::exception& e) {
        call.error = base::Error(base::err::InvalidCall, QString::fromUtf8(e.what()));
    }
    return call;
}

void ReportHookError(const base::Error& error, const QString& hookName, const QString& where) {
    core::LogError(QStringLiteral("Hook ") + hookName + QStringLiteral(" of ") + where, false, 1,
                   &error);
    ui::msgBox(QStringLiteral("%1 : %2").arg(error.number()).arg(error.description()),
               ui::Critical);
}

namespace {
void logMissing(const QString& hookName, const QString& where) {
    static QSet<QString> logged;
    // The key is the name alone, so a name missing at two places is logged for the first one only.
    const QString key = hookName.trimmed().toCaseFolded();
    if (logged.contains(key)) return;
    logged.insert(key);
    core::LogError(QStringLiteral("No hook ") + hookName + QStringLiteral(" for ") + where);
}
}  // namespace

bool AcceptsValue(const HookCall& call, const QString& hookName, const QString& where) {
    if (call.failed()) {
        ReportHookError(*call.error, hookName, where);
        return false;
    }
    if (call.missing()) {
        logMissing(hookName, where);
        return true;
    }
    return call.result;
}

void RunFieldHook(HookSite site, const QString& storedName, HookArgs& args, const QString& where) {
    const HookCall call = CallFieldHook(site, storedName, args);
    if (call.failed())
        ReportHookError(*call.error, storedName.trimmed(), where);
    else if (call.missing() && !storedName.trimmed().isEmpty())
        logMissing(storedName, where);
}

}  // namespace masters
