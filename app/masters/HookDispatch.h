#pragma once
#include <QString>
#include <optional>

#include "HookRegistry.h"
#include "platform/base/Error.h"

namespace masters {

// The places that call a field hook by name. Each tries the hook tables its
// own way: Globalfn always first, commfunc after it only where the site
// allows a second table.
enum class HookSite {
    MasterTextEnter,     // a master's text field gets the focus
    MasterTextValidate,  // a master's text field is about to be left
    MasterTextLeave,     // a master's text field has lost the focus
    MasterNumberFocus,   // a master's numeric field gets or loses the focus
    MasterNumberValidate,
    MasterDateFocus,     // a master's date field gets or loses the focus
    GridTextValidate,    // the detail grid's text cell editor
    GridNumberValidate,  // the detail grid's numeric cell editor
    GridCellLeave,       // the detail grid's text or date cell editor lost the focus
    BulkEditValidate,    // the bulk-edit grid's text editor
    BulkEditEnter,       // Enter on a bulk-edit column that is neither key nor editable
    ListAddNew,          // Add New of the single-select list window
    MultiSelectAdd,      // Add of the multi-select list window
    PickAddNew,          // LookupOrPick over an empty list, with an Add New hook named
    PageWindowNewPage,   // the graphic page window starts a page
};

// What one call came to: whether a hook of that name exists in the tables the
// site tries, its answer, or the error it raised (a hook that raises has
// neither accepted nor refused; the caller decides what that means).
struct HookCall {
    bool found = false;
    bool result = false;
    std::optional<base::Error> error;

    bool missing() const { return !found; }
    bool failed() const { return error.has_value(); }
};

// True where the site may refuse the value (the focus then stays).
bool IsValidationSite(HookSite site);
// True where the site asks commfunc when Globalfn has no hook of the name.
bool TriesCommfunc(HookSite site);

// Calls the hook a definition names at the site. At the master screen's
// validation sites the stored name may carry a parameter after "{", handed to
// the hook in args.parameter; elsewhere the name is used as stored (trimmed).
// An empty name calls nothing (found false).
HookCall CallFieldHook(HookSite site, const QString& storedName, HookArgs& args);

// The name and parameter a master-screen validation name holds: blanks around
// it removed, then split at the first "{" (the parameter runs to the next "{"
// or the end; a closing brace stays in it).
void SplitHookName(const QString& storedName, QString& name, QString& parameter);

// A validation site's verdict on a call: the hook's answer; a hook that raised
// is shown to the user with its number and description and refuses the value
// (the field stays usable: the user may change it or cancel); a name that no
// table has is a definition's mistake: it is logged (once per name) and the
// value stands.
bool AcceptsValue(const HookCall& call, const QString& hookName, const QString& where);
// Runs a hook whose answer the site ignores: an error it raised is reported, a
// name that no table has is logged (once per name).
void RunFieldHook(HookSite site, const QString& storedName, HookArgs& args, const QString& where);
// Reports a hook's error as screens report unexpected errors (log and message).
void ReportHookError(const base::Error& error, const QString& hookName, const QString& where);

}  // namespace masters
