#pragma once
#include "platform/loading/SceneData.h"

#include <string>
#include <vector>

namespace sawfly {

class GameObject;

struct CaptureOptions {
    // Keep references to objects outside the captured ones (copies made at run time);
    // otherwise they are stored as null, with a warning.
    bool keepExternal = false;
};

struct SaveResult {
    std::string error;                 // "path: why" when the file could not be written
    std::vector<std::string> warnings; // references that could not be stored
    bool ok() const { return error.empty(); }
};

// Saves scene objects: a scene's roots, or one root for a template. Objects are written in
// hierarchy order with ids 1, 2, ... in that order, so the same objects give the same bytes.
class SceneWriter {
  public:
    static SceneData Capture(const std::vector<GameObject*>& roots, const CaptureOptions& options = {},
                             std::vector<std::string>* warnings = nullptr);
    static Json ToJson(const SceneData& data);
    static std::string ToText(const SceneData& data) { return WriteJson(ToJson(data)); }
    static std::string Write(const std::vector<GameObject*>& roots,
                             std::vector<std::string>* warnings = nullptr);
    // Writes through a temporary file beside `path`, so a failed write leaves the old file.
    static SaveResult Save(const std::string& path, const std::vector<GameObject*>& roots);
    // Replaces the file at `path` with `text` the same way: written to a fresh temporary
    // file beside it, flushed to disk, then renamed over it. "" when it worked, else why not.
    static std::string SaveText(const std::string& path, std::string_view text);
};

} // namespace sawfly
