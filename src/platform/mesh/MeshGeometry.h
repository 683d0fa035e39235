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
    static constexpr size_t kChunk = 16; // a multiple of four
    void MakeDirections(size_t count);
    void BuildChunks(std::span<const Vec3> positions, const Vec3& center);
    void FindLowerBounds();

    size_t directions_ = 0;
    std::vector<float> dx_, dy_, dz_;
    // Positions moved by the bounds' centre, by component, in chunks of kChunk with their boxes.
    std::vector<float> x_, y_, z_, boxes_;
    size_t chunkCount_ = 0;
    // Per direction: a lower bound on the farthest reach, and the best so far with its position.
    std::vector<float> lower_, best_;
    std::vector<std::uint32_t> arg_;
};

} // namespace sawfly
