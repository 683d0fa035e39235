#pragma once
#include "app/common/PlayerModel.h"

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
    bool version = false;
    int frames = -1; // -1: until the window closes (headless: must be given)
    std::optional<std::uint32_t> seed;
    std::string dataDir;        // empty: the user's data folder
    std::string contentDir;     // empty: the installed content folder
    std::string screenshot;     // PNG of the frame after --frames
    std::string record;         // JSON lines of the input events and time steps
    std::string replay;         // a recording to play back instead of live input
    std::string dumpState;      // JSON object of the game's state at exit
    int levels = 0;             // with --autoplay: stop after this many levels (0: no limit)
    int startLevel = 0;         // > 0: saved as the current level before the game starts
    std::string report;         // HTML page of every level played `runs` times by the autoplayer
    int runs = 0;               // with --report: runs of each level (0: the default, 5)
    int jobs = 0;               // with --report: runs at once (0: one per core)
    int threads = 0;            // with --report: runs as worlds on this many threads (0: processes)
    float renderScale = 1;      // the scene's share of the window's resolution
    bool adaptiveScale = false; // --render-scale auto: lowered while frames run long
    // The player model of --autoplay (the first) and of --report (each in turn).
    std::vector<PlayerSkill> skills{PlayerSkill::expert};
    // > 0: the battery and strength upgrade levels bought before the game starts.
    int battery = 0, strength = 0;
    int screenWidth = 0; // --screen WxH: the window's (and the screenshot's) size; 0: default
    int screenHeight = 0;
    std::string dumpUi;   // JSON object of the HUD's visible texts, buttons and images at exit
    bool verbose = false; // the log's debug lines to stderr too
};

struct OptionsParse {
    ProgramOptions options;
    std::string error; // non-empty: print it and the usage, exit 2
};

OptionsParse ParseProgramOptions(const std::vector<std::string>& args);
std::string ProgramUsage();

} // namespace sawfly
