#include "platform/services/ProgramExit.h"
#include "platform/run/RunState.h"

namespace sawfly {

namespace {
// Asked for by the run's game.
struct ExitRequest {
    bool requested = false;
};
} // namespace

void ProgramExit::Request() {
    RunLocal<ExitRequest>().requested = true;
}

bool ProgramExit::Requested() {
    return RunLocal<ExitRequest>().requested;
}

} // namespace sawfly
