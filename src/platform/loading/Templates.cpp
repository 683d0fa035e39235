/*
 * Loads single-root templates from JSON files or text, keeps them by name and copies them into a
 * world. Calls by name run through Copy, which fetches with Get and hands the data to Make; calls
 * that bring their own SceneData go straight to Make, past the cache and Check. Get and Add report
 * failure through error, Copy and Make through the log, and all four return null.
 */
#include "platform/loading/Templates.h"

#include "platform/loading/ContentPath.h"
#include "platform/loading/SceneInstantiator.h"
#include "platform/loading/SceneParser.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace sawfly {

namespace {

// position and rotation must both be given or both be null: only position is tested before both
// are read.
GameObject* Make(World& world, const SceneData& tmpl, Transform* parent, const Vec3* position,
                 const Quat* rotation) {
    InstantiateOptions options;
    options.parent = parent;
    options.cloneNames = true;
    if (position) {
        options.setWorldPose = true;
        options.position = *position;
        options.rotation = *rotation;
    }
    InstantiateResult made = SceneInstantiator::Instantiate(world, tmpl, options);
    if (!made.ok()) {
        Log::Write(made.error);
        return nullptr;
    }
    // Data passed straight to a static Instantiate has not been through Check, so it can be empty
    // here.
    if (made.roots.empty()) {
        Log::Write(tmpl.source + ": template has no object");
        return nullptr;
    }
    return made.roots.front();
}

} // namespace

void Templates::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    // Entries are keyed by name alone, so the old folder's templates would answer for the new one.
    // Pointers already handed out stay valid.
    cache_.clear();
}

std::shared_ptr<const SceneData> Templates::Check(std::shared_ptr<const SceneData> data,
                                                  const std::string& source, std::string* error) {
    if (data->RootCount() != 1) {
        if (error)
            *error = source + ": /objects: a template has one root object, this has " +
                     std::to_string(data->RootCount());
        return nullptr;
    }
    return data;
}

std::shared_ptr<const SceneData> Templates::Get(const std::string& name, std::string* error) {
    // A hit skips the disk, so an edited file is not seen until the cache is cleared, and a
    // template from Add needs no file.
    if (auto it = cache_.find(name); it != cache_.end())
        return it->second;
    std::string path = folder_ + "/" + name + ".json";
    if (!StaysInContentFolder(name + ".json") || !ResolvesInside(folder_, path)) {
        if (error)
            *error = path + ": the template name \"" + name + "\" leaves the template folder";
        return nullptr;
    }
    auto schemas = FieldSchemas::Snapshot();
    ParseResult parsed = SceneParser::ParseFile(path, *schemas);
    if (!parsed.ok()) {
        if (error)
            *error = parsed.error;
        return nullptr;
    }
    auto data = Check(parsed.data, path, error);
    // Only checked data is stored; after a failure the next Get reads the file again.
    if (data)
        cache_[name] = data;
    return data;
}

std::shared_ptr<const SceneData> Templates::Add(const std::string& name, std::string_view text,
                                                std::string* error) {
    // The path only labels the text as its source. Success replaces the cached entry of that name,
    // failure leaves it.
    std::string path = folder_ + "/" + name + ".json";
    auto schemas = FieldSchemas::Snapshot();
    ParseResult parsed = SceneParser::Parse(text, path, *schemas);
    if (!parsed.ok()) {
        if (error)
            *error = parsed.error;
        return nullptr;
    }
    auto data = Check(parsed.data, path, error);
    if (data)
        cache_[name] = data;
    return data;
}

GameObject* Templates::Copy(const std::string& name, Transform* parent, const Vec3* position,
                            const Quat* rotation) {
    std::string error;
    auto tmpl = Get(name, &error);
    if (!tmpl) {
        Log::Write(error);
        return nullptr;
    }
    // A parented copy has to be made in its parent's world.
    World& world = parent ? parent->gameObject().world() : World::Current();
    return Make(world, *tmpl, parent, position, rotation);
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    return Copy(name, parent, nullptr, nullptr);
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent, const Vec3& position,
                                   const Quat& rotation) {
    return Copy(name, parent, &position, &rotation);
}

GameObject* Templates::Instantiate(World& world, const SceneData& tmpl, Transform* parent) {
    return Make(world, tmpl, parent, nullptr, nullptr);
}

GameObject* Templates::Instantiate(World& world, const SceneData& tmpl, Transform* parent,
                                   const Vec3& position, const Quat& rotation) {
    return Make(world, tmpl, parent, &position, &rotation);
}

} // namespace sawfly
