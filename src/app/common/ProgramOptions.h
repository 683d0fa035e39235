#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sawfly {

// Command line of the sawfly program.
struct ProgramOptions {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    int frames = -1; // -1: until the window closes (headless: must be given)
    std::optional<std::uint32_t> seed;
    std::string dataDir;    // empty: the user's data folder
    std::string contentDir; // empty: the installed content folder
    std::string screenshot; // PNG of the frame after --frames
};

struct OptionsParse {
    ProgramOptions options;
    std::string error; // non-empty: print it and the usage, exit 2
};

OptionsParse ParseProgramOptions(const std::vector<std::string>& args);
std::string ProgramUsage();

} // namespace sawfly
