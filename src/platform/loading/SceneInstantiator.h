#pragma once
#include "platform/loading/SceneData.h"

#include <string>
#include <vector>

namespace sawfly {

class GameObject;
class Scene;
class Transform;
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

} // namespace sawfly
