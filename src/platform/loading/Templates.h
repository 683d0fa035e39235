#pragma once
#include "platform/loading/SceneData.h"

#include <map>
#include <memory>
#include <string>

namespace sawfly {

class GameObject;
class Transform;
class World;

// Object templates: scene files with one root, in a folder (`content/templates/NAME.json`).
// Each is read and checked once, then copied into the world as often as asked.
class Templates {
  public:
    explicit Templates(std::string folder = "content/templates") : folder_(std::move(folder)) {}

    void SetFolder(std::string folder);
    const std::string& folder() const { return folder_; }

    // The checked template, or null with the reason in `error` (the file and JSON path).
    std::shared_ptr<const SceneData> Get(const std::string& name, std::string* error = nullptr);
    // Reads a template from text under a name, as if it came from the folder.
    std::shared_ptr<const SceneData> Add(const std::string& name, std::string_view text,
                                         std::string* error = nullptr);

    // A copy under `parent` (keeping the template's local pose), or in the active scene.
    // On failure: a log line and null.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& name, Transform* parent, const Vec3& position,
                            const Quat& rotation);

    static GameObject* Instantiate(World& world, const SceneData& tmpl, Transform* parent = nullptr);
    static GameObject* Instantiate(World& world, const SceneData& tmpl, Transform* parent,
                                   const Vec3& position, const Quat& rotation);

    void Clear() { cache_.clear(); }

  private:
    std::shared_ptr<const SceneData> Check(std::shared_ptr<const SceneData> data, const std::string& source,
                                           std::string* error);
    GameObject* Copy(const std::string& name, Transform* parent, const Vec3* position, const Quat* rotation);

    std::string folder_;
    std::map<std::string, std::shared_ptr<const SceneData>> cache_;
};

} // namespace sawfly
