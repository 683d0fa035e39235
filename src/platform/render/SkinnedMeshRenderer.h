#pragma once
#include "platform/render/Renderer.h"

namespace sawfly {

class Animator;

// An animated renderer: draws its own mesh like a mesh renderer, posed by the animator on
// its object or its nearest ancestor.
class SkinnedMeshRenderer : public Renderer {
    SAWFLY_COMPONENT(SkinnedMeshRenderer)
  public:
    MeshPtr sharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(MeshPtr m) { mesh_.Set(std::move(m)); }
    // The animator this renderer shows, or none.
    Animator* animator() const;

    // Bounds in the object's space; when empty (zero extents) the mesh's own bounds are used.
    Bounds localBounds;

    bool GetWorldBounds(Bounds& out) const override;
    void VisitFields(FieldVisitor& v) override;

  private:
    AssetRef<Mesh> mesh_;
    mutable Ref<Animator> animator_;
    mutable LocalBoundsCache cache_;
};

} // namespace sawfly
