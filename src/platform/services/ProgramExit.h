#pragma once

namespace sawfly {

// The game asking the program to end (a quit control). The program loop reads it after each
// frame and closes as when the window is closed. Main thread only.
class ProgramExit {
  public:
    static void Request();
    static bool Requested();
    // Back to no request (a new session, a test).
    static void Clear();
};

} // namespace sawfly
