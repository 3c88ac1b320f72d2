#pragma once
// The number of the error a piece of code raises, 0 when it raises none.
#include <functional>

#include "platform/base/Error.h"

namespace testsupport {

inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testsupport
