#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// The platform log, one for the process: one line per call, to stderr and to any open
// capture. Any thread.
class Log {
  public:
    static void Write(std::string_view line);
    // Silences stderr (the lines still reach captures).
    static void SetQuiet(bool quiet);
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
