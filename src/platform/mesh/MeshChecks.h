#pragma once
#include "platform/mesh/Mesh.h"

namespace sawfly {

// Edge-level soundness of a triangle surface, after welding positions closer than a tolerance (so uv
// seams and hard edges, which duplicate vertices, do not count as cracks).
struct SurfaceCheck {
    size_t openEdges = 0;           // directed edges without a matching edge running the other way
    size_t degenerateTriangles = 0; // collapsed by the weld, or with (almost) no area for their size
    bool Closed() const { return openEdges == 0 && degenerateTriangles == 0; }
};

// A triangle is degenerate when twice its area is at most `minAreaRatio` times its longest edge squared.
SurfaceCheck CheckSurface(const Mesh& mesh, float weldTolerance = 1e-5f, float minAreaRatio = 1e-7f);

} // namespace sawfly
