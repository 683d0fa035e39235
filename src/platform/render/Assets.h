#pragma once
// Shared assets by name: meshes, materials, textures, sprites, animation clips and animator
// controllers. Content registers them at start-up; scene files name them.
#include "platform/io/Fields.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace sawfly {

class AnimatorController;
using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

template <class T>
concept AssetType = std::is_same_v<T, Mesh> || std::is_same_v<T, Material> || std::is_same_v<T, Texture> ||
    std::is_same_v<T, Sprite> || std::is_same_v<T, AnimationClip> || std::is_same_v<T, AnimatorController>;

// Every asset of a run, kept to be handed to other runs (see Assets::Snapshot).
class AssetSnapshot {
  public:
    AssetSnapshot();
    ~AssetSnapshot();
    AssetSnapshot(AssetSnapshot&&) noexcept;
    AssetSnapshot& operator=(AssetSnapshot&&) noexcept;

  private:
    friend class Assets;
    struct Data;
    std::unique_ptr<Data> data_;
};

// The registry of the run (see RunState). Registering a name again replaces the entry; a
// miss returns nullptr.
class Assets {
  public:
    // An empty name registers the asset under its own `name`.
    template <AssetType T> static void Register(const std::string& name, std::shared_ptr<T> asset);
    template <AssetType T> static std::shared_ptr<T> Find(std::string_view name);
    template <AssetType T> static void Remove(std::string_view name);
    // The name an asset is registered under, or "" when it is not registered.
    template <AssetType T> static std::string NameOf(const T* asset);

    static void Register(const std::string& name, MeshPtr m) { Register<Mesh>(name, std::move(m)); }
    static void Register(const std::string& name, MaterialPtr m) { Register<Material>(name, std::move(m)); }
    static void Register(const std::string& name, TexturePtr t) { Register<Texture>(name, std::move(t)); }
    static void Register(const std::string& name, SpritePtr s) { Register<Sprite>(name, std::move(s)); }
    static void Register(const std::string& name, AnimationClipPtr c) {
        Register<AnimationClip>(name, std::move(c));
    }
    static void Register(const std::string& name, AnimatorControllerPtr c) {
        Register<AnimatorController>(name, std::move(c));
    }
    static MeshPtr FindMesh(std::string_view name) { return Find<Mesh>(name); }
    static MaterialPtr FindMaterial(std::string_view name) { return Find<Material>(name); }
    static TexturePtr FindTexture(std::string_view name) { return Find<Texture>(name); }
    static SpritePtr FindSprite(std::string_view name) { return Find<Sprite>(name); }
    static AnimationClipPtr FindClip(std::string_view name) { return Find<AnimationClip>(name); }
    static AnimatorControllerPtr FindController(std::string_view name) {
        return Find<AnimatorController>(name);
    }

    // By the stored kind name ("Mesh", "Material", ...), for scene-file checks.
    static bool Has(std::string_view kind, std::string_view name);
    // Every asset of the run, and the same put into the current run: content made once is
    // shared by the runs that play it. Meshes, textures, sprites and animations are shared
    // as they are (nothing changes them once made); each run gets its own copies of the
    // materials, which games recolour.
    static AssetSnapshot Snapshot();
    static void Restore(const AssetSnapshot& snapshot);
};

template <AssetType T> const AssetKind& AssetKindOf();

// A stored asset field: keeps the asset's name for the scene file and resolves the pointer
// through Assets on first use (so an asset registered after the scene loaded is still found).
// Code may set a pointer directly; it is then saved under its registered name.
template <AssetType T> class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(std::shared_ptr<T> p) { Set(std::move(p)); }

    const std::shared_ptr<T>& Get() const {
        if (!ptr_ && !name_.empty())
            ptr_ = Assets::Find<T>(name_);
        return ptr_;
    }
    void Set(std::shared_ptr<T> p) {
        if (p) {
            std::string n = Assets::NameOf<T>(p.get());
            name_ = n.empty() ? p->name : std::move(n);
        } else {
            name_.clear();
        }
        ptr_ = std::move(p);
    }
    // Points at `p` (an unregistered copy, say) while still storing the current name.
    void SetKeepingName(std::shared_ptr<T> p) {
        if (name_.empty() && p)
            name_ = p->name;
        ptr_ = std::move(p);
    }
    // Points at the asset of that name (resolved on next use).
    void SetName(std::string n) {
        name_ = std::move(n);
        ptr_.reset();
    }
    // The name that is stored: the registered name of the pointer, else the last known name.
    std::string StoredName() const {
        if (ptr_) {
            std::string n = Assets::NameOf<T>(ptr_.get());
            if (!n.empty())
                return n;
        }
        return name_;
    }
    const std::string& name() const { return name_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get().get(); }

  private:
    std::string name_;
    mutable std::shared_ptr<T> ptr_;
};

template <AssetType T> void Field(FieldVisitor& v, std::string_view field, AssetRef<T>& ref) {
    std::string n = v.Reading() ? std::string() : ref.StoredName();
    v.Asset(field, n, AssetKindOf<T>());
    if (v.Reading())
        ref.SetName(std::move(n));
}

} // namespace sawfly
