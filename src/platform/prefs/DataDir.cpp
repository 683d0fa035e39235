/*
 * Picks the folder for the user's data from environment variables, with fallbacks.
 */
#include "platform/prefs/DataDir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace sawfly {

namespace {
std::filesystem::path HomeDir() {
    // An empty HOME counts as unset; next comes the password entry of the real user id, then the
    // working directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return std::filesystem::current_path();
}
} // namespace

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path p(xdg);
        if (p.is_absolute())
            return p / "sawfly";
    }
    return HomeDir() / ".local" / "share" / "sawfly";
}

} // namespace sawfly
