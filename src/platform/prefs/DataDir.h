#pragma once
#include <filesystem>

namespace sawfly {

// Name of the preference store inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.db";

// The user's data folder: $XDG_DATA_HOME/sawfly, else $HOME/.local/share/sawfly.
// A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
std::filesystem::path DefaultDataDir();

} // namespace sawfly
