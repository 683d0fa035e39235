#include "platform/services/ProgramExit.h"

namespace sawfly {

namespace {
bool requested = false;
}

void ProgramExit::Request() {
    requested = true;
}

bool ProgramExit::Requested() {
    return requested;
}

void ProgramExit::Clear() {
    requested = false;
}

} // namespace sawfly
