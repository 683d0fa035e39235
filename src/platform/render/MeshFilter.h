#pragma once
#include "platform/render/Assets.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Holds the mesh that a mesh renderer on the same object draws.
class MeshFilter : public Component {
    SAWFLY_COMPONENT(MeshFilter)
  public:
    MeshPtr sharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(MeshPtr m) { mesh_.Set(std::move(m)); }
    // This object's own mesh: the first call copies the shared one, which stays as it was.
    MeshPtr mesh();
    void SetMesh(MeshPtr m) { SetSharedMesh(std::move(m)); }

    void VisitFields(FieldVisitor& v) override { Field(v, "mesh", mesh_); }

  private:
    AssetRef<Mesh> mesh_;
    MeshPtr own_;
};

} // namespace sawfly
