#pragma once

namespace sawfly {

// The game asking the program to end (a quit control). The program loop reads it after each
// frame and closes as when the window is closed. One request for each run (see RunState).
class ProgramExit {
  public:
    static void Request();
    static bool Requested();
};

} // namespace sawfly
