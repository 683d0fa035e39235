#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// The scenes of the build, from `build.json` in the content folder:
//   {"scenes": ["scenes/main.json", "scenes/level1.json", ...]}
// Index 0 is the main scene, then the levels in play order; paths are relative to the
// content folder.
struct BuildSettings {
    std::vector<std::string> scenes;
    std::string error; // file and JSON path of the fault
    bool ok() const { return error.empty(); }

    static BuildSettings Parse(std::string_view text, const std::string& source);
    static BuildSettings Read(const std::string& path);
};

} // namespace sawfly
