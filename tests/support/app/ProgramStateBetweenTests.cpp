// Every test of a binary that links the program's folders starts from the program
// state of a fresh process: no shared connection, user, database type, log files
// remembered statements or laboratory keys of the test before it.
#include "app/core/AppState.h"
#include "app/core/LabKey.h"
#include "app/core/Statements.h"
#include "support/BetweenTests.h"

namespace {

const bool registered = [] {
    testsupport::afterEachTest([] {
        core::app() = core::AppState{};
        core::ForgetRecentQueries();
        core::ForgetLabKeys();
    });
    return true;
}();

}  // namespace
