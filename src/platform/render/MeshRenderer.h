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
    // Worked out again only when the transform, the filter's mesh or its version changed.
    bool StampedWorldBounds(Bounds& out, std::uint64_t& stamp) const override;

  private:
    mutable Ref<MeshFilter> filter_;
    mutable LocalBoundsCache cache_;
    struct WorldBoundsCache {
        const Mesh* mesh = nullptr;
        std::uint64_t meshVersion = 0;
        size_t count = 0;
        std::uint32_t transformChanges = 0;
        std::uint64_t stamp = 0; // 0: nothing cached
        bool has = false;
        Bounds bounds;
    };
    mutable WorldBoundsCache world_;
};

} // namespace sawfly
