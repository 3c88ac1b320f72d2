/*
 * Keeps the named hooks in hash tables, one process-wide object per accessor, created on first
 * use. Names are trimmed and case-folded on every insert and lookup, so " ChkX " and "chkx" are
 * one entry. A call to an unknown name gives nullopt, which is distinct from a hook that answered
 * false.
 */
#include "HookRegistry.h"

namespace masters {

HookRegistry& HookRegistry::globalfn() {
    static HookRegistry r;
    return r;
}

HookRegistry& HookRegistry::commfunc() {
    static HookRegistry r;
    return r;
}

void HookRegistry::add(const QString& name, Hook hook) {
    // Adding a name that exists replaces its hook.
    hooks_.insert(keyOf(name), std::move(hook));
}

void HookRegistry::remove(const QString& name) {
    hooks_.remove(keyOf(name));
}

void HookRegistry::clear() {
    hooks_.clear();
}

bool HookRegistry::contains(const QString& name) const {
    return hooks_.contains(keyOf(name));
}

std::optional<bool> HookRegistry::call(const QString& name, HookArgs& args) const {
    auto it = hooks_.constFind(keyOf(name));
    if (it == hooks_.constEnd()) return std::nullopt;
    // A copy, so that a hook may register or remove hooks while it runs.
    Hook hook = it.value();
    return hook(args);
}

RecordHookRegistry& RecordHookRegistry::commfunc() {
    static RecordHookRegistry r;
    return r;
}

void RecordHookRegistry::add(const QString& name, RecordHook hook) {
    hooks_.insert(name.trimmed().toCaseFolded(), std::move(hook));
}

void RecordHookRegistry::clear() {
    hooks_.clear();
}

bool RecordHookRegistry::contains(const QString& name) const {
    return hooks_.contains(name.trimmed().toCaseFolded());
}

std::optional<QString> RecordHookRegistry::call(const QString& name, HookArgs& args) const {
    auto it = hooks_.constFind(name.trimmed().toCaseFolded());
    if (it == hooks_.constEnd()) return std::nullopt;
    // The copy keeps the function alive if it clears this table while running.
    RecordHook hook = it.value();
    return hook(args);
}

}  // namespace masters
