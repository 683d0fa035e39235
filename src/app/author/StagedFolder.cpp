#include "app/author/StagedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace sawfly {

namespace fs = std::filesystem;

namespace {

std::string StagingPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".author-";
}

bool IsSaveLeftover(const std::string& name) {
    return name.find(".tmp-") != std::string::npos;
}

// A file an author run writes, or what an interrupted save of one leaves.
bool IsContentFile(const fs::path& relative) {
    std::string name = relative.filename().string();
    if (IsSaveLeftover(name))
        return true;
    auto parts = std::distance(relative.begin(), relative.end());
    if (parts == 1)
        return name == "build.json";
    std::string folder = relative.begin()->string();
    return parts == 2 && (folder == "scenes" || folder == "templates") && relative.extension() == ".json";
}

} // namespace

StagedFolder::StagedFolder(fs::path target) : target_(std::move(target)) {
    if (target_.filename().empty()) // "content/"
        target_ = target_.parent_path();
}

StagedFolder::~StagedFolder() {
    if (!staging_.empty()) {
        std::error_code ec;
        fs::remove_all(staging_, ec);
    }
}

bool StagedFolder::Fail(const std::string& why) {
    error_ = why;
    return false;
}

bool StagedFolder::HoldsOnlyContent(std::string& stray) const {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(target_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        fs::path relative = it->path().lexically_relative(target_);
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::string folder = relative.string();
            if (folder != "scenes" && folder != "templates") {
                stray = it->path().string();
                return false;
            }
            continue;
        }
        if (!it->is_regular_file(ec) || it->is_symlink(ec) || !IsContentFile(relative)) {
            stray = it->path().string();
            return false;
        }
    }
    if (ec) {
        stray = target_.string() + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool StagedFolder::Begin() {
    std::error_code ec;
    // A link to the content folder stays a link: the folder it names is the one replaced.
    if (fs::is_symlink(fs::symlink_status(target_, ec))) {
        target_ = fs::canonical(target_, ec);
        if (ec)
            return Fail(target_.string() + ": " + ec.message());
    }
    fs::path parent = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    auto status = fs::status(target_, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status))
            return Fail(target_.string() + " exists and is not a folder");
        std::string stray;
        if (!HoldsOnlyContent(stray))
            return Fail(target_.string() + " holds " + stray +
                        ", which is no content file; the whole folder is replaced, so give an empty "
                        "folder, a new one or a content folder");
    } else {
        fs::create_directories(parent, ec);
        if (ec)
            return Fail("cannot make the folder " + parent.string() + ": " + ec.message());
    }
    // Folders of runs cut short.
    const std::string prefix = StagingPrefix(target_);
    for (const auto& entry : fs::directory_iterator(parent, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.is_directory(ec) &&
            !entry.is_symlink(ec))
            fs::remove_all(entry.path(), ec);
    std::string tmpl = (parent / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data()))
        return Fail("cannot make a folder beside " + target_.string() + ": " + std::strerror(errno));
    staging_ = tmpl;
    // mkdtemp makes it private; content is readable like any folder the user makes.
    mode_t mask = umask(0);
    umask(mask);
    chmod(staging_.c_str(), 0777 & ~mask);
    return true;
}

bool StagedFolder::Commit() {
    std::error_code ec;
    if (!fs::exists(target_, ec)) {
        if (std::rename(staging_.c_str(), target_.c_str()) != 0)
            return Fail("cannot move " + staging_.string() + " to " + target_.string() + ": " +
                        std::strerror(errno));
        staging_.clear();
        return true;
    }
    // One step where the file system can: the old folder then sits at the staging name.
    if (renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return Fail("cannot swap " + staging_.string() + " in for " + target_.string() + ": " +
                        std::strerror(errno));
        // Two steps: the old folder aside, then the new one in. A cut between them leaves no
        // target and the old folder at a staging name, which the next run clears.
        std::string aside = staging_.string() + "-old";
        if (std::rename(target_.c_str(), aside.c_str()) != 0)
            return Fail("cannot move " + target_.string() + " aside: " + std::strerror(errno));
        if (std::rename(staging_.c_str(), target_.c_str()) != 0) {
            std::string why = std::strerror(errno);
            std::rename(aside.c_str(), target_.c_str());
            return Fail("cannot move " + staging_.string() + " to " + target_.string() + ": " + why);
        }
        staging_ = aside;
    }
    fs::remove_all(staging_, ec); // the old folder
    staging_.clear();
    return true;
}

} // namespace sawfly
