/*
 * Works out the world box of a skinned mesh and finds the animator that poses it. The box comes
 * from the hand-set local bounds or else from the mesh's cached ones.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/render/Animator.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

Animator* SkinnedMeshRenderer::animator() const {
    Animator* a = animator_.Get();
    // The ancestor search runs only while the kept reference gives nothing, so a failed search is
    // repeated on the next call.
    if (!a) {
        a = GetComponentInParent<Animator>();
        animator_ = a;
    }
    return a;
}

bool SkinnedMeshRenderer::GetWorldBounds(Bounds& out) const {
    const Mat4& m = transform().localToWorldMatrix();
    // Set bounds win even when there is no mesh.
    if (localBounds.extents != Vec3(0)) {
        out = TransformBounds(localBounds, m);
        return true;
    }
    const MeshPtr& mesh = mesh_.Get();
    if (!mesh || mesh->positions.empty())
        return false;
    out = TransformBounds(cache_.Of(mesh), m);
    return true;
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    Field(v, "mesh", mesh_);
    Field(v, "localBoundsCenter", localBounds.center);
    Field(v, "localBoundsExtents", localBounds.extents);
}

} // namespace sawfly
