#pragma once
#include "platform/render/Renderer.h"

namespace sawfly {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object, one material per sub-mesh.
class MeshRenderer : public Renderer {
    SAWFLY_COMPONENT(MeshRenderer)
  public:
    MeshFilter* meshFilter() const;
    // The mesh drawn: the filter's shared mesh, or none.
    MeshPtr mesh() const;
    bool GetWorldBounds(Bounds& out) const override;

  private:
    mutable Ref<MeshFilter> filter_;
    mutable LocalBoundsCache cache_;
};

} // namespace sawfly
