#pragma once
#include "platform/loading/SceneInstantiator.h"
#include "platform/loading/SceneParser.h"

#include <string>
#include <string_view>

namespace sawfly {

struct LoadResult {
    std::vector<GameObject*> roots;
    std::string error; // file and JSON path of the first fault
    bool ok() const { return error.empty(); }
};

// Loads a scene file into a scene of the world on the main thread: checks everything
// first, then makes the objects; on any fault nothing of the file stays in the world.
// To check on another thread, use SceneParser there and SceneInstantiator here.
class SceneLoader {
  public:
    static LoadResult LoadFile(World& world, const std::string& path, Scene* scene = nullptr);
    static LoadResult LoadText(World& world, std::string_view text, const std::string& source,
                               Scene* scene = nullptr);
    static LoadResult Instantiate(World& world, const ParseResult& parsed, Scene* scene);
};

} // namespace sawfly
