#pragma once
#include <functional>

namespace testsupport {

// Work done after every test of the binary (by the listener of WindowGuard.h), so
// that what one test left in the program's state does not reach the next: each
// test starts as it would in a process of its own.
void afterEachTest(std::function<void()> reset);

}  // namespace testsupport
