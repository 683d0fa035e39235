#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// The platform log, one for the process: one line per call, to stderr and to any open
// capture. Any thread.
//
// Two levels: Write is for what the user should hear of (a file that fails, a refused
// link); Debug is for the game's diagnostics of play (speeds, destinations, a slice that
// is skipped), which reach captures like any line but stderr only once SetDebug asks.
class Log {
  public:
    static void Write(std::string_view line);
    static void Debug(std::string_view line);
    // Silences stderr (the lines still reach captures).
    static void SetQuiet(bool quiet);
    // Debug lines to stderr too (off by default).
    static void SetDebug(bool on);

  private:
    static void WriteLine(std::string_view line, bool debug);
};

// Collects log lines while alive: every thread's (tests), or only the lines of the thread
// that made it, which then reach nothing else (a run played on a thread of its own).
class LogCapture {
  public:
    enum class Scope { AllThreads, ThisThread };
    explicit LogCapture(Scope scope = Scope::AllThreads);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<std::string> lines_;
    bool thread_ = false;
    LogCapture* previous_ = nullptr;
};

} // namespace sawfly
