#pragma once
#include "app/common/ProgramOptions.h"

namespace sawfly {

class FrameClock;

// The sawfly program after its command line: a window on real time, or headless on
// frames of 1/60 s. Returns the exit status (2: a recording that cannot be played).
int RunSawfly(const ProgramOptions& options, FrameClock& clock);

} // namespace sawfly
