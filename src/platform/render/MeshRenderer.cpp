#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

MeshFilter* MeshRenderer::meshFilter() const {
    MeshFilter* f = filter_.Get();
    if (!f) {
        f = GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f;
}

MeshPtr MeshRenderer::mesh() const {
    MeshFilter* f = meshFilter();
    return f ? f->sharedMesh() : nullptr;
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
    MeshFilter* f = meshFilter();
    if (!f)
        return false;
    const MeshPtr& m = f->sharedMesh();
    if (!m || m->positions.empty())
        return false;
    out = TransformBounds(cache_.Of(m), transform().localToWorldMatrix());
    return true;
}

} // namespace sawfly
