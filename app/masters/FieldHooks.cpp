#include "FieldHooks.h"

#include "HookRegistry.h"
#include "detail/HookRegistration.h"

namespace masters {

void RegisterFieldHooks() {
    detail::RegisterLaboratoryHooks();
    detail::RegisterGenericHooks();
}

}  // namespace masters
