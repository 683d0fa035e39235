/*
 * Sends each log line either to the calling thread's own capture or, failing that, to the shared
 * captures and stderr. The shared state sits behind one mutex, while the thread capture is
 * thread-local and needs no lock.
 */
#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace sawfly {

namespace {
struct Sinks {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    bool quiet = false;
    bool debug = false;
};
// Built on first use, so logging works even during static initialization.
Sinks& TheSinks() {
    static Sinks s;
    return s;
}
// A capture that takes this thread's lines in place of stderr and the others.
thread_local LogCapture* t_threadCapture = nullptr;

} // namespace

void Log::WriteLine(std::string_view line, bool debug) {
    if (t_threadCapture) {
        t_threadCapture->lines_.emplace_back(line);
        return;
    }
    Sinks& s = TheSinks();
    std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures)
        c->lines_.emplace_back(line);
    // Quiet wins over debug: a debug line reaches stderr only with debug on and quiet off.
    if (!s.quiet && (!debug || s.debug)) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Log::Write(std::string_view line) {
    WriteLine(line, false);
}

void Log::Debug(std::string_view line) {
    WriteLine(line, true);
}

void Log::SetDebug(bool on) {
    Sinks& s = TheSinks();
    std::lock_guard lock(s.mutex);
    s.debug = on;
}

void Log::SetQuiet(bool quiet) {
    Sinks& s = TheSinks();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

LogCapture::LogCapture(Scope scope) : thread_(scope == Scope::ThisThread) {
    if (thread_) {
        // Remembers the capture it replaces, so captures nest and the innermost takes the lines.
        // They must end in reverse order, on the thread that made them.
        previous_ = t_threadCapture;
        t_threadCapture = this;
        return;
    }
    Sinks& s = TheSinks();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}
LogCapture::~LogCapture() {
    if (thread_) {
        t_threadCapture = previous_;
        return;
    }
    Sinks& s = TheSinks();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: "a" in "banana" counts once.
size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

} // namespace sawfly
