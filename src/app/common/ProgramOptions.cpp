#include "app/common/ProgramOptions.h"

#include <charconv>
#include <limits>

namespace sawfly {

namespace {

template <class T> bool ParseNumber(const std::string& s, T& out, T min, T max) {
    if (s.empty())
        return false;
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    if (v < static_cast<long long>(min) || v > static_cast<long long>(max))
        return false;
    out = static_cast<T>(v);
    return true;
}

} // namespace

std::string ProgramUsage() {
    return "usage: sawfly [options]\n"
           "  --headless          run without a window (needs --frames)\n"
           "  --frames N          run N frames of 1/60 s, then stop\n"
           "  --autoplay          a built-in player swipes the title screen to start each level\n"
           "  --seed N            seed of the game's random source\n"
           "  --data-dir DIR      folder of the saved progress and the analytics log\n"
           "  --content DIR       folder of build.json, scenes and templates\n"
           "  --screenshot FILE   save the frame after --frames N as a PNG\n"
           "  --help              show this text\n";
}

OptionsParse ParseProgramOptions(const std::vector<std::string>& args) {
    OptionsParse r;
    ProgramOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "missing value for " + a;
                return false;
            }
            if (args[i + 1].empty()) {
                r.error = "empty value for " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v))
                return r;
            if (!ParseNumber(v, o.frames, 0, std::numeric_limits<int>::max())) {
                r.error = "bad value for --frames: " + v;
                return r;
            }
        } else if (a == "--seed") {
            if (!value(v))
                return r;
            std::uint32_t s = 0;
            if (!ParseNumber<std::uint32_t>(v, s, 0, std::numeric_limits<std::uint32_t>::max())) {
                r.error = "bad value for --seed: " + v;
                return r;
            }
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return r;
        } else if (a == "--content") {
            if (!value(o.contentDir))
                return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return r;
        } else {
            r.error = "unknown option: " + a;
            return r;
        }
    }
    if (o.headless && o.frames < 0 && !o.help)
        r.error = "--headless needs --frames N";
    return r;
}

} // namespace sawfly
