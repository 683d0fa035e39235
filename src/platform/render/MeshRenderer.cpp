/*
 * Finds the mesh to draw through the object's MeshFilter and caches its world bounds under a
 * stamp.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace sawfly {

MeshFilter* MeshRenderer::meshFilter() const {
    MeshFilter* f = filter_.Get();
    // An empty result is looked up again on the next call, so a filter added later is still found.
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

bool MeshRenderer::StampedWorldBounds(Bounds& out, std::uint64_t& stamp) const {
    MeshFilter* f = meshFilter();
    const Mesh* m = f ? f->sharedMesh().get() : nullptr;
    WorldBoundsCache& c = world_;
    const Transform& t = transform();
    // The point count is checked beside the version, so adding or removing points is noticed even
    // without a version bump. Having no mesh is cached as well.
    if (c.stamp == 0 || c.mesh != m || c.transformChanges != t.changeCount() ||
        (m && (c.meshVersion != m->version || c.count != m->positions.size()))) {
        t.localToWorldMatrix(); // a clean matrix: any later move changes the count
        c.has = GetWorldBounds(c.bounds);
        c.mesh = m;
        c.meshVersion = m ? m->version : 0;
        c.count = m ? m->positions.size() : 0;
        c.transformChanges = t.changeCount();
        c.stamp = NewBoundsStamp();
    }
    stamp = c.stamp;
    // When the result is false, these bounds may be left from an earlier mesh; callers must check
    // the return value first.
    out = c.bounds;
    return c.has;
}

} // namespace sawfly
