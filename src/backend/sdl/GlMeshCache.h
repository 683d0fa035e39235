#pragma once
#include "platform/mesh/Mesh.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace sawfly {

// A mesh on the GPU: interleaved vertices, every sub-mesh's indices in one buffer.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    struct Range {
        GLsizei offset; // in indices
        GLsizei count;
    };
    std::vector<Range> subMeshes;
    std::uint64_t version = 0;
    std::weak_ptr<Mesh> source;
};

// Uploads meshes once and again when their version changes; forgets the ones whose mesh is
// gone. Missing normals read as +Y, missing uvs as 0, missing colours as white.
class GlMeshCache {
  public:
    ~GlMeshCache();
    // The GPU copy of the mesh, or null for an empty mesh.
    const GlMesh* Get(const MeshPtr& mesh);
    // Frees the copies of meshes that no longer exist.
    void Collect();
    size_t size() const { return meshes_.size(); }
    size_t uploads() const { return uploads_; }

  private:
    void Upload(GlMesh& gm, const Mesh& m);
    void Free(GlMesh& gm);
    std::unordered_map<const Mesh*, GlMesh> meshes_;
    size_t uploads_ = 0;
};

} // namespace sawfly
