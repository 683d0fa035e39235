#include "platform/render/Assets.h"

#include "platform/render/AnimatorController.h"

#include <map>
#include <mutex>

namespace sawfly {

namespace {

std::mutex g_mutex;

template <class T> std::map<std::string, std::shared_ptr<T>, std::less<>>& Table() {
    static std::map<std::string, std::shared_ptr<T>, std::less<>> table;
    return table;
}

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
    std::string key = name.empty() ? asset->name : name;
    std::lock_guard lock(g_mutex);
    Table<T>()[key] = std::move(asset);
}

template <AssetType T> std::shared_ptr<T> Assets::Find(std::string_view name) {
    std::lock_guard lock(g_mutex);
    auto& t = Table<T>();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

template <AssetType T> void Assets::Remove(std::string_view name) {
    std::lock_guard lock(g_mutex);
    auto& t = Table<T>();
    auto it = t.find(name);
    if (it != t.end())
        t.erase(it);
}

template <AssetType T> std::string Assets::NameOf(const T* asset) {
    if (!asset)
        return {};
    std::lock_guard lock(g_mutex);
    auto& t = Table<T>();
    // The asset's own name is the usual key; otherwise search.
    if (auto it = t.find(asset->name); it != t.end() && it->second.get() == asset)
        return it->first;
    for (auto& [k, v] : t)
        if (v.get() == asset)
            return k;
    return {};
}

bool Assets::Has(std::string_view kind, std::string_view name) {
    auto has = [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return kind == KindName<T>::value && Find<T>(name) != nullptr;
    };
    return has((Mesh*)nullptr) || has((Material*)nullptr) || has((Texture*)nullptr) ||
           has((Sprite*)nullptr) || has((AnimationClip*)nullptr) || has((AnimatorController*)nullptr);
}

void Assets::Clear() {
    std::lock_guard lock(g_mutex);
    Table<Mesh>().clear();
    Table<Material>().clear();
    Table<Texture>().clear();
    Table<Sprite>().clear();
    Table<AnimationClip>().clear();
    Table<AnimatorController>().clear();
}

template <AssetType T> const AssetKind& AssetKindOf() {
    static const AssetKind kind{KindName<T>::value};
    return kind;
}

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
