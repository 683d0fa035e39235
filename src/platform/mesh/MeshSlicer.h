#pragma once
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshGeometry.h"
#include "platform/mesh/Plane.h"
#include "platform/mesh/SectionCap.h"

#include <optional>
#include <vector>

namespace sawfly {

struct SliceOptions {
    // Vertices closer than this to the plane count as lying on it (and are moved onto it); cut points
    // closer than this along the plane are welded into one. An absolute length in the mesh's local units:
    // lower it for meshes much smaller than a unit.
    float epsilon = 1e-5f;
    // Size of each half's convex collider point set (see ConvexHullPoints); 0 skips it.
    size_t hullPoints = 64;
};

// How the cut face of one half was closed.
struct SliceCap {
    size_t loops = 0; // closed outlines found on the plane, holes included
    size_t holes = 0;
    bool clean = true; // false if an open chain was dropped or a loop was hard to triangulate
};

struct SliceResult {
    Mesh positive; // the part on the side the plane's normal points to
    Mesh negative;
    // Point sets for convex colliders, in the mesh's frame: each half's distinct positions, reduced to at
    // most SliceOptions::hullPoints extreme points.
    std::vector<Vec3> positiveHull, negativeHull;
    SliceCap positiveCap, negativeCap;
};

// Cuts a mesh in two by a plane in the mesh's local frame. Each half keeps the source's sub-meshes (the
// triangles clipped, new vertices interpolating position, normal, uv and colour) and gets one more
// sub-mesh at the end: the cap closing the cut face, facing out of the half (normal -plane.normal on the
// positive half, +plane.normal on the negative one; white vertex colours where the source has colours, uvs
// in plane coordinates). The cap closes every section of a closed mesh: separate loops, loops with holes,
// nested islands, concave outlines. A closed source gives closed halves whose volumes add up to its own;
// no triangle of zero area is made. Returns nothing when the plane misses the mesh, i.e. no vertex lies
// farther than the epsilon on one of the sides. The source is left alone. Keeps its work buffers between
// calls; one slicer per thread.
class MeshSlicer {
  public:
    std::optional<SliceResult> Slice(const Mesh& mesh, const Plane& plane, const SliceOptions& options = {});

  private:
    struct CutSlot {
        std::uint64_t key;
        std::uint32_t positive, negative, cap;
    };
    // One call's source, plane and halves, shared by its steps.
    struct Pass;
    struct TriangleList;
    struct Clipped;

    // The steps of Slice, in order.
    bool ClassifyVertices(const Mesh& src, const Plane& plane, float eps, size_t onSide[2]);
    void ResetWork(const Mesh& src, const Plane& plane, float eps);
    void PrepareHalves(Pass& pass, const size_t onSide[2]);
    void ClipTriangles(Pass& pass);
    void CloseCap(Pass& pass, int half, SliceCap& cap);
    void FillVertices(Pass& pass, int half);

    // What clipping a triangle uses.
    CutSlot& FindCut(std::uint64_t key, bool& inserted);
    std::uint32_t OnPlanePoint(Pass& pass, std::uint32_t v);
    std::uint32_t CopyVertex(Pass& pass, int half, std::uint32_t v);
    const CutSlot& CutPoint(Pass& pass, std::uint32_t a, std::uint32_t b);
    bool AddWhole(Pass& pass, int half, const std::uint32_t* idx, int onCount, std::uint32_t out[3]);
    void ClipStraddling(Pass& pass, const std::uint32_t* idx, Clipped& out);

    std::vector<float> distance_;
    std::vector<std::uint8_t> side_;
    size_t onPlaneVertices_ = 0;
    // Per source vertex: its index in each half, and its outline point when it lies on the plane.
    std::vector<std::uint32_t> remap_[2], onPlaneCap_;
    // Where each vertex of a half comes from, in order: a source vertex, or a cut point (kCutPoint set).
    // The attributes are filled in from these once the cap is known.
    std::vector<std::uint32_t> source_[2];
    std::vector<CutSlot> cuts_;
    size_t usedCuts_ = 0;
    // Per cut point: its outline point and its interpolated attributes.
    std::vector<std::uint32_t> cutCap_;
    std::vector<Vec3> cutNormal_;
    std::vector<Vec2> cutUv_;
    std::vector<Color> cutColor_;
    std::vector<SectionCap::Edge> edges_[2];
    // Outline points of each half's cap, in the order the half takes them as vertices.
    std::vector<std::uint32_t> capTriangles_, capVertex_, capPoints_[2];
    SectionCap cap_;
    HullPointFinder hull_;
};

// Slices with a slicer of the calling thread.
std::optional<SliceResult> SliceMesh(const Mesh& mesh, const Plane& plane, const SliceOptions& options = {});

} // namespace sawfly
