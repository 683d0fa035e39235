/*
 * Keeps the current run's shared assets in one name-to-pointer table per asset type and moves
 * whole sets of them between runs. The public templates pick their table at compile time from the
 * asset type, and the run-local Tables object is the only store behind them. A snapshot holds a
 * second Tables, filled from one run and merged into another by Restore. A new asset type needs a
 * table, a branch in Of, a KindName, a place in Has and Restore, and an instantiation at the end.
 */
#include "platform/render/Assets.h"

#include "platform/render/AnimatorController.h"

#include "platform/run/RunState.h"

#include <map>

namespace sawfly {

namespace {

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string for each lookup.
template <class T> using TableOf = std::map<std::string, std::shared_ptr<T>, std::less<>>;

// The run's tables.
struct Tables {
    TableOf<Mesh> meshes;
    TableOf<Material> materials;
    TableOf<Texture> textures;
    TableOf<Sprite> sprites;
    TableOf<AnimationClip> clips;
    TableOf<AnimatorController> controllers;

    // Chooses the table at compile time. The last branch serves AnimatorController; a type outside
    // the six would land there too and fail to compile, as its table type differs.
    template <class T> TableOf<T>& Of() {
        if constexpr (std::is_same_v<T, Mesh>)
            return meshes;
        else if constexpr (std::is_same_v<T, Material>)
            return materials;
        else if constexpr (std::is_same_v<T, Texture>)
            return textures;
        else if constexpr (std::is_same_v<T, Sprite>)
            return sprites;
        else if constexpr (std::is_same_v<T, AnimationClip>)
            return clips;
        else
            return controllers;
    }
};

// Fetched anew on each call so that it follows the current run; don't keep the reference across a
// change of run.
template <class T> TableOf<T>& Table() {
    return RunLocal<Tables>().Of<T>();
}

// Declared without a body, so using a type that has no specialization is a compile error. Has
// compares its argument with these strings exactly, case included.
template <class T> struct KindName;
template <> struct KindName<Mesh> { static constexpr const char* value = "Mesh"; };
template <> struct KindName<Material> { static constexpr const char* value = "Material"; };
template <> struct KindName<Texture> { static constexpr const char* value = "Texture"; };
template <> struct KindName<Sprite> { static constexpr const char* value = "Sprite"; };
template <> struct KindName<AnimationClip> { static constexpr const char* value = "AnimationClip"; };
template <> struct KindName<AnimatorController> {
    static constexpr const char* value = "AnimatorController";
};

} // namespace

template <AssetType T> void Assets::Register(const std::string& name, std::shared_ptr<T> asset) {
    if (!asset)
        return;
    // The key must be made before the pointer is moved into the table, because it may come from
    // the asset itself.
    std::string key = name.empty() ? asset->name : name;
    Table<T>()[key] = std::move(asset);
}

template <AssetType T> std::shared_ptr<T> Assets::Find(std::string_view name) {
    auto& t = Table<T>();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

template <AssetType T> void Assets::Remove(std::string_view name) {
    auto& t = Table<T>();
    auto it = t.find(name);
    if (it != t.end())
        t.erase(it);
}

// Matches by address, not by name: an unregistered copy of a mesh "Cube" gives "" even though
// "Cube" is in the table.
template <AssetType T> std::string Assets::NameOf(const T* asset) {
    if (!asset)
        return {};
    auto& t = Table<T>();
    // The asset's own name is the usual key; otherwise search.
    if (auto it = t.find(asset->name); it != t.end() && it->second.get() == asset)
        return it->first;
    // An asset under several names gives the first in key order: registered as "B" and "A" while
    // its own name is "C", it returns "A".
    for (auto& [k, v] : t)
        if (v.get() == asset)
            return k;
    return {};
}

bool Assets::Has(std::string_view kind, std::string_view name) {
    // The pointer argument only carries the type and is never dereferenced, so null will do. An
    // unknown kind matches no branch and gives false.
    auto has = [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return kind == KindName<T>::value && Find<T>(name) != nullptr;
    };
    return has((Mesh*)nullptr) || has((Material*)nullptr) || has((Texture*)nullptr) ||
           has((Sprite*)nullptr) || has((AnimationClip*)nullptr) || has((AnimatorController*)nullptr);
}

struct AssetSnapshot::Data {
    Tables tables;
};

// These are defaulted here, where Data is complete, because unique_ptr needs the full type to
// delete it.
AssetSnapshot::AssetSnapshot() = default;
AssetSnapshot::~AssetSnapshot() = default;
AssetSnapshot::AssetSnapshot(AssetSnapshot&&) noexcept = default;
AssetSnapshot& AssetSnapshot::operator=(AssetSnapshot&&) noexcept = default;

AssetSnapshot Assets::Snapshot() {
    AssetSnapshot out;
    out.data_ = std::make_unique<AssetSnapshot::Data>();
    // Copies the maps but not the assets: the snapshot shares ownership, so an asset lives on in
    // it after the run removes its entry.
    out.data_->tables = RunLocal<Tables>();
    return out;
}

// Merges rather than replaces: names in the snapshot overwrite the run's entries, and other
// entries stay. A default-constructed or moved-from snapshot has no data and changes nothing.
void Assets::Restore(const AssetSnapshot& snapshot) {
    if (!snapshot.data_)
        return;
    const Tables& from = snapshot.data_->tables;
    Tables& to = RunLocal<Tables>();
    auto copy = [](const auto& src, auto& dst) {
        for (const auto& [name, asset] : src)
            dst[name] = asset;
    };
    copy(from.meshes, to.meshes);
    copy(from.textures, to.textures);
    copy(from.sprites, to.sprites);
    copy(from.clips, to.clips);
    copy(from.controllers, to.controllers);
    // Games change their materials' colours, so each run has copies of its own.
    for (const auto& [name, material] : from.materials)
        to.materials[name] = std::make_shared<Material>(*material);
}

template <AssetType T> const AssetKind& AssetKindOf() {
    static const AssetKind kind{KindName<T>::value};
    return kind;
}

// The template bodies are visible only in this source file, so other files can link only to the
// types instantiated here.
#define SAWFLY_ASSET_KIND(T)                                                                                 \
    template void Assets::Register<T>(const std::string&, std::shared_ptr<T>);                               \
    template std::shared_ptr<T> Assets::Find<T>(std::string_view);                                           \
    template void Assets::Remove<T>(std::string_view);                                                       \
    template std::string Assets::NameOf<T>(const T*);                                                        \
    template const AssetKind& AssetKindOf<T>();

SAWFLY_ASSET_KIND(Mesh)
SAWFLY_ASSET_KIND(Material)
SAWFLY_ASSET_KIND(Texture)
SAWFLY_ASSET_KIND(Sprite)
SAWFLY_ASSET_KIND(AnimationClip)
SAWFLY_ASSET_KIND(AnimatorController)

} // namespace sawfly
