#pragma once
#include "platform/mesh/Mesh.h"

#include <span>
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

// ConvexHullPoints with work buffers kept between calls.
class HullPointFinder {
  public:
    std::vector<Vec3> Find(std::span<const Vec3> positions, size_t maxPoints);

  private:
    void BuildCells(std::span<const Vec3> positions, const Vec3& center, const Vec3& mn, const Vec3& mx);

    // Positions moved by the bounds' centre, by component, sorted by grid cell, with their indices.
    std::vector<float> x_, y_, z_;
    std::vector<std::uint32_t> index_;
    std::vector<std::uint32_t> cellOf_, cellStart_, cursor_;
    // Occupied cells, each a run of chunks (cellChunks_), each chunk a run of points (chunkStart_).
    std::vector<std::uint32_t> cellChunks_, chunkStart_;
    std::vector<float> cellBox_[6]; // low x, y, z, then high x, y, z
    std::vector<Vec3> chunkLo_, chunkHi_;
    std::vector<float> reach_, chunkReach_;
};

} // namespace sawfly
