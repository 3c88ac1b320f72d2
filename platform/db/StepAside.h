#pragma once
// How a server's step runs while the calling thread goes on telling its watcher;
// private to the data layer (Connection).
#include <functional>

#include "Connection.h"

namespace db {

// Runs `step` on the one thread kept for the run while the calling thread waits,
// telling `watcher` about every 100 ms until the step has ended, then ended() when it
// was told anything; the step's failure is raised on the calling thread. What the
// step waits for is asked of `probe` on a thread of its own once it has run a while,
// again every few seconds, and at once again while the server answers nothing; once
// it has answered nothing for noAnswerSeconds(), `cut` ends the connection under the
// step (which then fails as a lost connection). A `cut` that cannot (false, or none)
// leaves the step to end by itself. When the kept thread is busy with another step (one
// of another connection, begun from an event let through meanwhile), the step runs on
// the calling thread, untold.
void runAside(const std::function<void()>& step, const WaitProbe& probe,
              const std::function<bool()>& cut, Connection::StepWatcher& watcher);

}  // namespace db
