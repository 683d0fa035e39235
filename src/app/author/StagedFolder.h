#pragma once
#include <filesystem>
#include <string>

namespace sawfly {

// A content folder written whole or not at all. The files go into a fresh folder beside
// the target (".NAME.author-XXXXXX"), which Commit swaps in for the target in one step; the
// old folder then goes. A run cut short leaves the target exactly as it was, and the next
// run clears the folders such runs left behind.
//
// The swap replaces everything in the target, so Begin refuses a target that holds
// anything but content files ("build.json", "scenes/*.json", "templates/*.json" and the
// "*.tmp-*" files of an interrupted save): a mistyped --out never empties a folder of
// other files. One run at a time per target.
class StagedFolder {
  public:
    explicit StagedFolder(std::filesystem::path target);
    ~StagedFolder(); // removes the staging folder unless it was committed
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Checks the target, clears earlier runs' leftovers and makes the staging folder.
    // False, with error(), when any of that fails.
    bool Begin();
    // Where the files are to be written.
    const std::filesystem::path& staging() const { return staging_; }
    // Puts the staging folder in the target's place; false, with error(), when it cannot.
    bool Commit();
    const std::string& error() const { return error_; }

  private:
    bool Fail(const std::string& why);
    bool HoldsOnlyContent(std::string& stray) const;

    std::filesystem::path target_;
    std::filesystem::path staging_;
    std::string error_;
};

} // namespace sawfly
