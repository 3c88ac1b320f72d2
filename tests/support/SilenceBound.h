#pragma once
#include "platform/db/Connection.h"

namespace testsupport {

// Sets the bound of a server's silence (db::setNoAnswerSeconds) for a test, and the
// program's half minute back at its end.
class SilenceBound {
public:
    explicit SilenceBound(int seconds) { db::setNoAnswerSeconds(seconds); }
    ~SilenceBound() { db::setNoAnswerSeconds(30); }
    SilenceBound(const SilenceBound&) = delete;
    SilenceBound& operator=(const SilenceBound&) = delete;
};

}  // namespace testsupport
