#include "FieldHooks.h"

#include "HookRegistry.h"

namespace masters {

void RegisterFieldHooks() {
    // The laboratory's hooks are added here as their masters are built.
}

}  // namespace masters
