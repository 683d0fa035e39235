#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// The platform log: one line per call, to stderr and to any open capture.
class Log {
  public:
    static void Write(std::string_view line);
    // Silences stderr (the lines still reach captures).
    static void SetQuiet(bool quiet);
};

// Collects log lines while alive; for tests.
class LogCapture {
  public:
    LogCapture();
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
};

} // namespace sawfly
