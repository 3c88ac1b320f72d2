#pragma once
#include <QString>
#include <exception>

#include "platform/base/Error.h"

namespace masters::detail {

// The description a message box shows for a caught error.
inline QString DescriptionOf(const std::exception& e) {
    if (auto* err = dynamic_cast<const base::Error*>(&e)) return err->description();
    return QString::fromUtf8(e.what());
}

}  // namespace masters::detail
