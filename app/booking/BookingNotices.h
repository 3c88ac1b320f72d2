#pragma once
#include "app/core/Notices.h"

namespace booking {

// The booking save's messages that do not stop it, shown after its transaction.
using core::Notice;
using core::Notices;
using core::ShowNotices;

}  // namespace booking
