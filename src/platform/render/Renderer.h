#pragma once
#include "platform/mesh/Mesh.h"
#include "platform/render/Assets.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class RenderSystem;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Base of everything drawn: materials (one per sub-mesh), shadow flags and world bounds.
// Hidden while disabled. Tracks whether a camera saw it in the last visibility pass.
class Renderer : public Component {
  public:
    ~Renderer() override;

    // Shared materials: changing one changes every renderer that uses it.
    MaterialPtr sharedMaterial() const { return sharedMaterialAt(0); }
    void SetSharedMaterial(MaterialPtr m);
    std::vector<MaterialPtr> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<MaterialPtr>& list);
    size_t materialCount() const { return materials_.size(); }
    MaterialPtr sharedMaterialAt(size_t i) const {
        return i < materials_.size() ? materials_[i].Get() : nullptr;
    }
    // What sub-mesh `i` is drawn with, the same for the picture and the shadow: the material
    // of its slot, `fallback` for an empty slot or a renderer with no materials at all, and
    // null (not drawn, no shadow) past the last material of a renderer that has some.
    const Material* SubMeshMaterial(size_t i, const Material* fallback) const {
        if (materials_.empty())
            return fallback;
        if (i >= materials_.size())
            return nullptr;
        const Material* m = materials_[i].Get().get();
        return m ? m : fallback;
    }

    // This renderer's own material: the first call copies the first shared material
    // (a new default material when there is none) and uses the copy from then on;
    // the shared one is left as it was.
    MaterialPtr material();
    // Assigns the first material (no copy is made).
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
    // Own copies of every material, made as for material().
    std::vector<MaterialPtr> materials();
    void SetMaterials(const std::vector<MaterialPtr>& list) { SetSharedMaterials(list); }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0; // draw order among transparent renderers

    bool castShadows() const { return shadowCastingMode != ShadowCastingMode::Off; }
    void SetCastShadows(bool on) { shadowCastingMode = on ? ShadowCastingMode::On : ShadowCastingMode::Off; }

    // World-space box around what is drawn; false when there is nothing to draw.
    virtual bool GetWorldBounds(Bounds& out) const = 0;
    // The same, with a stamp: while the stamp stays the same, so does the box. Renderers
    // whose bounds change without their transform moving (particles, lines) always give a
    // new stamp.
    virtual bool StampedWorldBounds(Bounds& out, std::uint64_t& stamp) const {
        stamp = NewBoundsStamp();
        return GetWorldBounds(out);
    }
    Bounds bounds() const {
        Bounds b;
        GetWorldBounds(b);
        return b;
    }
    // Seen by some camera in the last visibility pass.
    bool isVisible() const { return visible_; }

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

  protected:
    // A mesh's own bounds, recomputed when the mesh or its version changes.
    struct LocalBoundsCache {
        MeshPtr mesh;
        std::uint64_t version = 0;
        size_t count = 0;
        Bounds bounds;
        const Bounds& Of(const MeshPtr& m);
    };
    // Box `local` through a transform matrix.
    static Bounds TransformBounds(const Bounds& local, const Mat4& m);
    // A stamp no renderer gave before.
    static std::uint64_t NewBoundsStamp();

  private:
    friend class RenderSystem;
    MaterialPtr OwnAt(size_t i);

    std::vector<AssetRef<Material>> materials_;
    std::vector<MaterialPtr> own_; // copies made by material(), by slot
    RenderSystem* system_ = nullptr;
    bool visible_ = false;
    // The last visibility test: what it saw (a bit per drawing camera) and from what.
    std::uint64_t testedStamp_ = 0, testedEpoch_ = 0, seenBy_ = 0;
    int testedLayer_ = -1;
};

} // namespace sawfly
