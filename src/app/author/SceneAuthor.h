#pragma once
#include "app/author/LevelRecipe.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sawfly {

// Builds the content folder: templates, the main scene, one scene per level recipe and
// build.json. The same recipes give byte-identical files.
class SceneAuthor {
  public:
    explicit SceneAuthor(std::filesystem::path contentFolder);
    // False, with the reason in error(), when a file could not be written or read back.
    bool BuildAll(const std::vector<LevelRecipe>& levels);
    const std::string& error() const { return error_; }
    // Relative paths of every file BuildAll writes.
    const std::vector<std::string>& written() const { return written_; }

  private:
    bool WriteTemplates();
    bool WriteMainScene(const std::vector<LevelRecipe>& levels);
    bool WriteLevel(const LevelRecipe& recipe);
    bool WriteBuildList(const std::vector<LevelRecipe>& levels);
    bool Save(const std::string& relative, const std::string& text);

    std::filesystem::path folder_;
    std::string error_;
    std::vector<std::string> written_;
};

} // namespace sawfly
