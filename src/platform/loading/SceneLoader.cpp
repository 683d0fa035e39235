/*
 * Turns scene text or a scene file into objects of a world within one call: both loading entry
 * points parse against a schema snapshot taken for that call, and Instantiate returns a parse
 * error as it stands before any object is made.
 */
#include "platform/loading/SceneLoader.h"

namespace sawfly {

LoadResult SceneLoader::Instantiate(World& world, const ParseResult& parsed, Scene* scene) {
    LoadResult r;
    if (!parsed.ok()) {
        r.error = parsed.error;
        return r;
    }
    InstantiateOptions options;
    options.scene = scene;
    InstantiateResult made = SceneInstantiator::Instantiate(world, *parsed.data, options);
    r.roots = std::move(made.roots);
    r.error = std::move(made.error);
    return r;
}

LoadResult SceneLoader::LoadFile(World& world, const std::string& path, Scene* scene) {
    // Held in a local, since the parser only gets a reference to the schemas.
    auto schemas = FieldSchemas::Snapshot();
    return Instantiate(world, SceneParser::ParseFile(path, *schemas), scene);
}

LoadResult SceneLoader::LoadText(World& world, std::string_view text, const std::string& source,
                                 Scene* scene) {
    auto schemas = FieldSchemas::Snapshot();
    return Instantiate(world, SceneParser::Parse(text, source, *schemas), scene);
}

} // namespace sawfly
