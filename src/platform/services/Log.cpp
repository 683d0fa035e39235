#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>

namespace sawfly {

namespace {
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
bool g_quiet = false;
} // namespace

void Log::Write(std::string_view line) {
    for (LogCapture* c : Captures())
        c->lines_.emplace_back(line);
    if (!g_quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

} // namespace sawfly
