#pragma once
#include "platform/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sawfly {

// Axis-aligned box.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0}; // half size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    void Encapsulate(const Vec3& p);
    bool Contains(const Vec3& p) const;
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

// Indexed triangle mesh. Each sub-mesh is a triangle list drawn with its own material.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals; // empty or one per position
    std::vector<Vec2> uvs;     // empty or one per position
    std::vector<Color> colors; // empty or one per position
    std::vector<std::vector<std::uint32_t>> subMeshes;

    size_t TriangleCount() const;
    Bounds bounds() const;
    void RecalculateNormals();
    // Bumped by whoever edits the arrays, so renderers can re-upload.
    std::uint64_t version = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace sawfly
