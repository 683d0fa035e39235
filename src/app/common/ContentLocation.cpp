/*
 * Follows the running executable's link to its real path and looks for the content from there,
 * else returns the folder compiled in.
 */
#include "app/common/ContentLocation.h"

#include <filesystem>
#include <system_error>

namespace sawfly {

std::string DefaultContentDir() {
#ifdef SAWFLY_INSTALLED_CONTENT
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = program.parent_path() / SAWFLY_INSTALLED_CONTENT;
        if (std::filesystem::is_directory(installed, ec)) {
            const std::filesystem::path resolved = std::filesystem::canonical(installed, ec);
            // If resolving fails, the unresolved path is still an existing folder, so it is used.
            return ec ? installed.string() : resolved.string();
        }
    }
#endif
    return SAWFLY_CONTENT_DIR;
}

} // namespace sawfly
