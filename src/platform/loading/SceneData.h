#pragma once
// A scene or template between its file and the world: parsed and checked, or captured from
// live objects, with no pointer into any world.
#include "platform/io/JsonText.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sawfly {

struct ComponentData {
    std::string type;
    bool enabled = true;
    Json fields = Json::object(); // as VisitFields reads and writes them
};

struct ObjectData {
    std::int64_t id = 0;
    int parent = -1; // index into SceneData::objects; -1 for a root
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    std::vector<ComponentData> components;
    int sourceIndex = -1; // position in the file's "objects" list, for messages
};

struct SceneData {
    std::string source; // file name for messages
    // Parents before their children, siblings in order.
    std::vector<ObjectData> objects;
    // Captured copies only: targets outside the captured objects, kept as they are.
    std::vector<Handle> externals;

    size_t RootCount() const {
        size_t n = 0;
        for (const ObjectData& o : objects)
            n += o.parent < 0;
        return n;
    }
};

} // namespace sawfly
