/*
 * Walks a relative path step by step, keeping a folder depth that must not drop below zero.
 */
#include "platform/io/ContentPath.h"

#include <filesystem>

namespace sawfly {

bool StaysInContentFolder(std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos)
        return false;
    std::filesystem::path p{std::string(relative)};
    if (p.is_absolute() || p.has_root_path())
        return false;
    int depth = 0;
    for (const auto& step : p) {
        if (step == "..") {
            // "a/../../b" goes 1, 0, -1 and is refused here, even if later steps lead back in.
            if (--depth < 0)
                return false;
        } else if (step != "." && !step.empty()) {
            ++depth;
        }
    }
    return true;
}

} // namespace sawfly
