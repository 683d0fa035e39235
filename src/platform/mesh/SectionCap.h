#pragma once
#include "platform/mesh/Plane.h"
#include "platform/mesh/PolygonTriangulator.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sawfly {

// Closes the cut face of a sliced mesh. The slicer hands it the points where the surface meets the plane
// (welded within a tolerance) and, for one half at a time, the directed edges that half leaves open on
// the plane. Edges running both ways cancel; the rest are chained into closed loops, which are projected
// onto the plane, sorted into outer loops (even nesting depth) and holes (odd depth), and triangulated
// outer loop by outer loop with its holes. Keeps its work buffers between calls.
class SectionCap {
  public:
    struct Edge {
        std::uint32_t from, to;
    };

    void Reset(const Plane& plane, float tolerance);
    // Id of the point at `p`: the id an identical position got before, else an earlier point within the
    // tolerance (measured along the plane), else a new one. Being a function of the position keeps the
    // outline connected when several points fall within the tolerance of each other.
    std::uint32_t Weld(const Vec3& p);
    size_t PointCount() const { return points_.size(); }
    const Vec3& Point(std::uint32_t id) const { return points_[id]; }
    // Coordinates on the plane, along axes u and v with cross(u, v) == plane normal.
    const Vec2& PlanePoint(std::uint32_t id) const { return planePoints_[id]; }

    // Appends triangles (point id triples) covering what the loops of `edges` enclose, wound so that their
    // face normal is the plane's normal. Returns false if an open chain was dropped or a loop could not be
    // triangulated cleanly.
    bool Close(std::span<const Edge> edges, std::vector<std::uint32_t>& triangles);
    // Closed loops found by the last Close, and how many of them were holes.
    size_t LoopCount() const { return validLoops_; }
    size_t HoleCount() const { return holeCount_; }

  private:
    std::uint32_t WeldNear(const Vec3& p);
    void GrowCells();
    std::int32_t& CellHead(std::int64_t cx, std::int64_t cy);
    std::int32_t FindCell(std::int64_t cx, std::int64_t cy) const;
    bool ChainLoops(std::span<const Edge> edges);
    bool LoopContains(size_t loop, const Vec2& p) const;

    Vec3 origin_{0}, u_{1, 0, 0}, v_{0, 0, 1};
    float tolerance_ = 1e-5f, cell_ = 1e-5f;
    std::vector<Vec3> points_;
    std::vector<Vec2> planePoints_;
    std::vector<std::int32_t> nextInCell_;

    struct Cell {
        std::int64_t x, y;
        std::int32_t head; // -1: empty slot
    };
    std::vector<Cell> cells_;
    size_t usedCells_ = 0;

    struct Exact {
        std::uint32_t x, y, z;
        std::int32_t id; // -1: empty slot
    };
    std::vector<Exact> exact_;
    size_t usedExact_ = 0;

    std::vector<std::pair<std::uint64_t, int>> keyed_;
    std::vector<Edge> net_;
    std::vector<std::uint32_t> outStart_, outCursor_, outEdges_;
    std::vector<std::int32_t> pathIndex_;
    std::vector<std::uint32_t> path_;
    std::vector<std::uint32_t> loopPoints_, loopStarts_;
    std::vector<double> loopArea_;
    std::vector<Vec2> loopMin_, loopMax_;
    std::vector<int> depth_, parent_;
    std::vector<std::uint32_t> ringIndices_, ringOffsets_;
    size_t holeCount_ = 0, validLoops_ = 0;
    PolygonTriangulator triangulator_;
};

} // namespace sawfly
