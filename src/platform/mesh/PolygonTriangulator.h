#pragma once
#include "platform/math/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sawfly {

// Triangulates a 2D polygon with holes by ear clipping. Each hole is first joined to the outer ring by a
// bridge to a vertex it can see, which makes one weakly simple ring. Points lying on a straight stretch of
// the outline are kept (they may be shared with neighbouring geometry), and no triangle of zero area is
// made. Keeps its work buffers between calls.
class PolygonTriangulator {
  public:
    // Rings are listed back to back in `indices` (into `points`): ring r is indices[offsets[r]] up to
    // indices[offsets[r + 1]]. Ring 0 is the outer boundary, the others are holes lying inside it; either
    // winding is accepted. Appends counter-clockwise index triples to `triangles`. Returns false when part
    // of a degenerate polygon could not be triangulated cleanly.
    bool Triangulate(std::span<const Vec2> points, std::span<const std::uint32_t> indices,
                     std::span<const std::uint32_t> offsets, std::vector<std::uint32_t>& triangles);

  private:
    struct Node {
        std::uint32_t point;
        int prev, next;
    };

    int AddRing(std::span<const std::uint32_t> ring, bool counterClockwise);
    int RightmostNode(int ring) const;
    int FindBridge(int holeNode, int outer) const;
    bool LocallyInside(int node, const Vec2& p) const;
    int Splice(int outerNode, int holeNode);
    bool IsConvex(const Vec2& a, const Vec2& b, const Vec2& c) const;
    bool IsEar(int node, bool exact) const;
    void Remove(int node);
    void BuildGrid(int start, int count);
    int GridCoord(float offset) const;
    bool RemoveDegenerate(int& start, int& count);
    bool ClipEars(int start, std::vector<std::uint32_t>& triangles);
    const Vec2& P(int node) const { return points_[nodes_[node].point]; }

    std::span<const Vec2> points_;
    std::vector<Node> nodes_;
    std::vector<std::pair<float, int>> holes_;
    float tolerance_ = 0;
    struct GridEntry {
        Vec2 p;
        std::uint32_t point;
        int node, cell;
    };
    int gridSize_ = 0; // cells per side; 0: no grid
    Vec2 gridMin_{0};
    float gridScale_ = 0;
    std::vector<GridEntry> grid_;
    std::vector<int> cellStart_, cellEnd_, slot_;
};

} // namespace sawfly
