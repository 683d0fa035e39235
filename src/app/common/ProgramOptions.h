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
    std::string record;     // JSON lines of the input events and time steps
    std::string replay;     // a recording to play back instead of live input
    std::string dumpState;  // JSON object of the game's state at exit
    int levels = 0;         // with --autoplay: stop after this many levels (0: no limit)
};

struct OptionsParse {
    ProgramOptions options;
    std::string error; // non-empty: print it and the usage, exit 2
};

OptionsParse ParseProgramOptions(const std::vector<std::string>& args);
std::string ProgramUsage();

} // namespace sawfly
