#pragma once
#include "platform/loading/SceneData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sawfly {

class GameObject;
class Scene;
class Transform;
class Component;
class ReferenceResolver;
class World;

struct InstantiateOptions {
    Scene* scene = nullptr;      // where roots go when there is no parent; null: the active scene
    Transform* parent = nullptr; // roots become its children, keeping their local pose
    bool setWorldPose = false;   // place the roots at this world position and rotation
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool cloneNames = false; // roots are named "Name(Clone)"
};

struct InstantiateResult {
    std::vector<GameObject*> roots;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Makes the objects of a checked scene or template on the main thread. All objects,
// components and fields exist before any hook runs: the creation and enable hooks of the
// whole set run together at the end (deferred), start-up hooks before the next frame
// update. Objects stored inactive stay inactive and their components wait for activation.
// Should anything fail, every object made so far is removed before any hook has run.
class SceneInstantiator {
  public:
    static InstantiateResult Instantiate(World& world, const SceneData& data,
                                         const InstantiateOptions& options = {});
};

// A scene made a share at a time, so that a big level can be built over frames while the
// world plays on. Spread, its roots are made switched off and stay so until the last share
// (a Continue of its own) switches the stored active ones on together: their hooks then run
// in creation order, as Instantiate runs them, and none runs before the whole scene is there.
// Should anything fail, or its scene be unloaded meanwhile, what it made is removed (no hook
// has run). Not spread, it is Instantiate: hooks deferred from the first object to the last.
class SceneBuild {
  public:
    SceneBuild(World& world, std::shared_ptr<const SceneData> data, const InstantiateOptions& options,
               bool spread);
    // `data` must outlive the build.
    SceneBuild(World& world, const SceneData& data, const InstantiateOptions& options, bool spread);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Makes objects, then their components, then reads their fields, until `seconds` have
    // gone (a few steps at least). True once the scene is made or has failed: see result().
    bool Continue(double seconds);
    const InstantiateResult& result() const { return result_; }

  private:
    enum class Stage { Objects, Components, Fields, Done };
    std::string ObjectPath(size_t i) const;
    void Fail(const std::string& message);
    void MakeObject(size_t i);
    bool MakeComponents(size_t i);
    bool ReadFields(size_t i);
    void SwitchOn();

    World& world_;
    std::shared_ptr<const SceneData> keep_;
    const SceneData& data_;
    InstantiateOptions options_;
    bool spread_;
    Scene* scene_ = nullptr;
    int sceneId_ = -1;
    Stage stage_ = Stage::Objects;
    size_t next_ = 0;
    std::vector<GameObject*> made_;
    std::unordered_map<std::int64_t, GameObject*> byId_;
    std::vector<std::vector<Component*>> components_;
    std::unique_ptr<ReferenceResolver> refs_;
    InstantiateResult result_;
};

} // namespace sawfly
