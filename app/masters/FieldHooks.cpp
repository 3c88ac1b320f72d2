#include "FieldHooks.h"

#include "HookRegistry.h"
#include "detail/HookRegistration.h"

namespace masters {

void RegisterFieldHooks() {
    detail::RegisterLaboratoryHooks();
    detail::RegisterGenericHooks();
    detail::RegisterLedgerHooks();
    detail::RegisterItemHooks();
    detail::RegisterLayoutHooks();
    detail::RegisterGroupItemHooks();
    detail::RegisterServiceHooks();
}

}  // namespace masters
