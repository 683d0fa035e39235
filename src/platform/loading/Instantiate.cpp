/*
 * Copies a live object by capturing it as SceneData and building that data at once in the
 * original's world. Every overload ends in Copy, which reports failure as null: for an original
 * already destroyed, or after logging a build error. InstantiateComponent also has to find the
 * counterpart of one component in the finished copy.
 */
#include "platform/loading/Instantiate.h"

#include "platform/loading/SceneInstantiator.h"
#include "platform/loading/SceneWriter.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace sawfly {

namespace {

GameObject* Copy(GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation) {
    if (original.destroyed())
        return nullptr;
    CaptureOptions capture;
    capture.keepExternal = true;
    SceneData data = SceneWriter::Capture({&original}, capture);
    InstantiateOptions options;
    options.parent = parent;
    options.cloneNames = true;
    // `rotation` is read without a test, so it must be given whenever `position` is.
    if (position) {
        options.setWorldPose = true;
        options.position = *position;
        options.rotation = *rotation;
    } else if (!parent) {
        options.setWorldPose = true;
        options.position = original.transform().position();
        options.rotation = original.transform().rotation();
    }
    InstantiateResult made = SceneInstantiator::Instantiate(original.world(), data, options);
    if (!made.ok()) {
        Log::Write("Instantiate " + original.name + ": " + made.error);
        return nullptr;
    }
    return made.roots.front();
}

} // namespace

GameObject* Instantiate(GameObject& original, Transform* parent) {
    return Copy(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return Copy(original, parent, &position, &rotation);
}

Component* InstantiateComponent(Component& original, Transform* parent, const Vec3* position,
                                const Quat* rotation) {
    GameObject& source = original.gameObject();
    // The position in the list links the two components, since types can repeat: the second of two
    // BoxColliders is matched by its index. This relies on the copy listing its components in the
    // original's order.
    auto mine = source.GetComponents<Component>();
    size_t index = 0;
    while (index < mine.size() && mine[index] != &original)
        ++index;
    GameObject* copy = Copy(source, parent, position, rotation);
    if (!copy)
        return nullptr;
    auto theirs = copy->GetComponents<Component>();
    return index < theirs.size() ? theirs[index] : nullptr;
}

} // namespace sawfly
