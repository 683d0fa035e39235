/*
 * Checks content paths in two ways: one counts folder steps in the text without touching the disk,
 * the other resolves links on disk and compares the results step by step.
 */
#include "platform/loading/ContentPath.h"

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
            if (--depth < 0)
                return false;
        } else if (step != "." && !step.empty()) {
            ++depth;
        }
    }
    return true;
}

bool ResolvesInside(const std::string& folder, const std::string& file) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
    if (ec)
        return false;
    auto b = base.begin(), t = target.begin();
    // A path ending in a slash has an empty last step, which ends the comparison there. The folder
    // counts as inside itself.
    for (; b != base.end() && !b->empty(); ++b, ++t)
        if (t == target.end() || *b != *t)
            return false;
    return true;
}

} // namespace sawfly
