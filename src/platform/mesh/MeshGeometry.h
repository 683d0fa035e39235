#pragma once
#include "platform/mesh/Mesh.h"

#include <vector>

namespace sawfly {

// Signed volume enclosed by a closed mesh (all sub-meshes): positive when its faces wind outward.
double SignedVolume(const Mesh& mesh);
// Total area of one sub-mesh, or of all of them when `subMesh` is negative.
double SurfaceArea(const Mesh& mesh, int subMesh = -1);

// Points for a convex collider around the mesh. With at most `maxPoints` distinct positions, those
// positions; otherwise the extreme position along each of `maxPoints` directions spread evenly over the
// sphere, which is a hull lying inside the true one and close to it (a physics engine wants a few dozen
// points, not thousands).
std::vector<Vec3> ConvexHullPoints(const Mesh& mesh, size_t maxPoints = 64);

} // namespace sawfly
