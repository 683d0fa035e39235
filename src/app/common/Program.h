#pragma once
#include "app/common/ProgramOptions.h"

#include <string>

namespace sawfly {

class FrameClock;

// The sawfly program after its command line: a window on real time, or headless on
// frames of 1/60 s. Returns the exit status (2: a recording that cannot be played).
int RunSawfly(const ProgramOptions& options, FrameClock& clock);

// A headless run on the calling thread, as RunSawfly plays it, but printing and writing
// nothing: true with the game's state at the end (see GameSession::StateJson), else false
// with `error`. Runs on several threads at once are worlds of their own.
bool PlayHeadless(const ProgramOptions& options, std::string& stateJson, std::string& error);

} // namespace sawfly
