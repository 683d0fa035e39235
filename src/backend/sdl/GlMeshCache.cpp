/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address. Get hands out the copy and calls
 * Upload when the mesh is new, changed or replaced at the same address; Collect later frees copies
 * whose weak pointer has expired. A current GL context is needed for these calls and for the
 * destructor.
 */
#include "backend/sdl/GlMeshCache.h"

#include "backend/sdl/GlShaderSources.h"

namespace sawfly {

GlMeshCache::~GlMeshCache() {
    for (auto& [m, gm] : meshes_)
        Free(gm);
}

void GlMeshCache::Free(GlMesh& gm) {
    if (gm.vao)
        glDeleteVertexArrays(1, &gm.vao);
    if (gm.vbo)
        glDeleteBuffers(1, &gm.vbo);
    if (gm.ebo)
        glDeleteBuffers(1, &gm.ebo);
    // Zeroed names make Upload generate new objects if this entry is used again.
    gm.vao = gm.vbo = gm.ebo = 0;
}

const GlMesh* GlMeshCache::Get(const MeshPtr& mesh) {
    if (!mesh || mesh->positions.empty() || mesh->subMeshes.empty())
        return nullptr;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        GlMesh& gm = it->second;
        // The same address may now hold another mesh.
        if (gm.source.lock() != mesh) {
            Free(gm);
            gm = GlMesh{};
        } else if (gm.version == mesh->version && gm.vao) {
            return &gm;
        }
        // A changed mesh keeps its GL objects and has their data replaced; a replaced one starts
        // from zeroed names.
        Upload(gm, *mesh);
        gm.source = mesh;
        return &gm;
    }
    // An unordered_map does not move its elements as it grows, so pointers given out earlier stay
    // valid until their entry is erased.
    GlMesh& gm = meshes_[mesh.get()];
    gm.source = mesh;
    Upload(gm, *mesh);
    return &gm;
}

void GlMeshCache::Upload(GlMesh& gm, const Mesh& m) {
    ++uploads_;
    if (!gm.vao) {
        glGenVertexArrays(1, &gm.vao);
        glGenBuffers(1, &gm.vbo);
        glGenBuffers(1, &gm.ebo);
    }
    const size_t n = m.positions.size();
    std::vector<float> v;
    v.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = m.positions[i];
        Vec3 nr = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
        Color c = i < m.colors.size() ? m.colors[i] : Color(1, 1, 1, 1);
        v.insert(v.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    std::vector<std::uint32_t> idx;
    gm.subMeshes.clear();
    for (const auto& sm : m.subMeshes) {
        GlMesh::Range r{static_cast<GLsizei>(idx.size()), 0};
        // An index past the last vertex would make the GPU read outside the buffer, so it is
        // dropped.
        for (std::uint32_t i : sm)
            if (i < n)
                idx.push_back(i);
        r.count = static_cast<GLsizei>(idx.size()) - r.offset;
        // Only whole triangles are drawn: 8 indices left give a count of 6. The next range still
        // starts after all 8.
        r.count -= r.count % 3;
        gm.subMeshes.push_back(r);
    }
    // The vertex array records the element buffer and attribute bindings, so it must be bound
    // first.
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    auto attr = [&](GLuint slot, GLint size, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
    };
    attr(shaders::kPosition, 3, 0);
    attr(shaders::kNormal, 3, 3);
    attr(shaders::kUv, 2, 6);
    attr(shaders::kColor, 4, 8);
    // The model matrix takes four slots, one per column, stepping once per instance. Their
    // pointers are set at draw time.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(shaders::kModel + c);
        glVertexAttribDivisor(shaders::kModel + c, 1);
    }
    glBindVertexArray(0);
    gm.version = m.version;
}

void GlMeshCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace sawfly
