#include "platform/mesh/MeshSlicer.h"

#include "platform/mesh/MeshGeometry.h"

#include <algorithm>
#include <type_traits>

namespace sawfly {

namespace {

constexpr std::uint32_t kNone = ~0u;
constexpr std::uint64_t kEmpty = ~0ull;
// Side bits of a vertex.
constexpr std::uint8_t kOn = 0, kPositive = 1, kNegative = 2;
// Marks a cut point among the sources of a half's vertices.
constexpr std::uint32_t kCutPoint = 1u << 31;

std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
}

std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    return k ^ (k >> 33);
}

// A corner of a clipped triangle: its vertex in the half, and its cut-outline point if it lies on the plane.
struct Corner {
    std::uint32_t vertex, cap;
};

} // namespace

MeshSlicer::CutSlot& MeshSlicer::FindCut(std::uint64_t key, bool& inserted) {
    if ((usedCuts_ + 1) * 2 > cuts_.size()) {
        std::vector<CutSlot> old;
        old.swap(cuts_);
        cuts_.assign(std::max<size_t>(old.size() * 2, 1024), CutSlot{kEmpty, 0, 0, 0});
        const size_t mask = cuts_.size() - 1;
        for (auto& s : old) {
            if (s.key == kEmpty)
                continue;
            size_t i = Mix(s.key) & mask;
            while (cuts_[i].key != kEmpty)
                i = (i + 1) & mask;
            cuts_[i] = s;
        }
    }
    const size_t mask = cuts_.size() - 1;
    for (size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        CutSlot& s = cuts_[i];
        if (s.key == key) {
            inserted = false;
            return s;
        }
        if (s.key == kEmpty) {
            s = {key, kNone, kNone, kNone};
            ++usedCuts_;
            inserted = true;
            return s;
        }
    }
}

struct MeshSlicer::Pass {
    const Mesh& src;
    Vec3 n;
    bool hasNormals, hasUvs, hasColors;
    Mesh* halves[2];
    size_t triangles[2] = {0, 0};
    // Each half's vertex count so far, remap and vertex sources (the slicer's buffers, held here so the
    // clipping loop keeps them in registers).
    size_t vertices[2] = {0, 0};
    std::uint32_t* remap[2] = {nullptr, nullptr};
    std::uint32_t* source[2] = {nullptr, nullptr};
};

// What clipping a straddling triangle gives each half: up to two triangles.
struct MeshSlicer::Clipped {
    std::uint32_t indices[2][6];
    int count[2];
};

// Appends a half's triangles to one of its sub-meshes through a cursor; Finish trims the list to them.
struct MeshSlicer::TriangleList {
    std::vector<std::uint32_t>* list;
    std::uint32_t *at, *end;

    explicit TriangleList(std::vector<std::uint32_t>& l) : list(&l) {
        l.resize(std::max<size_t>(l.capacity(), 96));
        at = l.data();
        end = at + l.size();
    }
    // Room for two more triangles.
    void Room() {
        if (end - at < 6)
            Grow();
    }
    void Add(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        at[0] = a;
        at[1] = b;
        at[2] = c;
        at += 3;
    }
    void Grow() {
        const size_t used = size_t(at - list->data());
        list->resize(list->size() * 2);
        at = list->data() + used;
        end = list->data() + list->size();
    }
    void Finish() { list->resize(size_t(at - list->data())); }
};

// Distances and sides of the source's vertices; false when the plane misses the mesh. onSide: how many
// vertices each half takes (those on the plane go to both).
bool MeshSlicer::ClassifyVertices(const Mesh& src, const Plane& plane, float eps, size_t onSide[2]) {
    const size_t nv = src.positions.size();
    const Vec3 n = plane.normal;
    const float offset = plane.distance;
    distance_.resize(nv);
    side_.resize(nv);
    const Vec3* __restrict pos = src.positions.data();
    float* __restrict distance = distance_.data();
    std::uint8_t* __restrict side = side_.data();
    size_t strictPositive = 0, strictNegative = 0;
    for (size_t v = 0; v < nv; ++v) {
        const Vec3& p = pos[v];
        const float d = n.x * p.x + n.y * p.y + n.z * p.z + offset;
        distance[v] = d;
        const bool positive = d > eps, negative = d < -eps;
        side[v] = std::uint8_t(positive * kPositive + negative * kNegative);
        strictPositive += positive;
        strictNegative += negative;
    }
    onPlaneVertices_ = nv - strictPositive - strictNegative;
    if (strictPositive == 0 || strictNegative == 0)
        return false;
    onSide[0] = nv - strictNegative;
    onSide[1] = nv - strictPositive;
    return true;
}

void MeshSlicer::ResetWork(const Mesh& src, const Plane& plane, float eps) {
    const size_t nv = src.positions.size();
    size_t triangles = 0;
    for (auto& sm : src.subMeshes)
        triangles += sm.size() / 3;
    for (int h = 0; h < 2; ++h) {
        remap_[h].assign(nv, kNone);
        // A half takes at most every vertex and two cut points a triangle.
        if (source_[h].size() < nv + 2 * triangles)
            source_[h].resize(nv + 2 * triangles);
        edges_[h].clear();
    }
    if (onPlaneVertices_ > 0)
        onPlaneCap_.assign(nv, kNone);
    if (usedCuts_ > 0)
        for (auto& s : cuts_)
            s.key = kEmpty;
    usedCuts_ = 0;
    cutCap_.clear();
    cutNormal_.clear();
    cutUv_.clear();
    cutColor_.clear();
    cap_.Reset(plane, eps);
}

// Names the halves and reserves room for the triangles each is expected to take.
void MeshSlicer::PrepareHalves(Pass& pass, const size_t onSide[2]) {
    const Mesh& src = pass.src;
    const size_t nv = src.positions.size();
    const size_t subCount = src.subMeshes.size();
    for (int h = 0; h < 2; ++h) {
        Mesh& m = *pass.halves[h];
        m.name = src.name + (h == 0 ? "+" : "-");
        m.subMeshes.resize(subCount + 1);
        const double share = double(onSide[h]) / double(nv);
        for (size_t s = 0; s < subCount; ++s)
            m.subMeshes[s].reserve(size_t(double(src.subMeshes[s].size()) * std::min(1.0, share * 1.25)) +
                                   96);
    }
}

// The cut-outline point of a source vertex lying on the plane.
inline std::uint32_t MeshSlicer::OnPlanePoint(Pass& pass, std::uint32_t v) {
    std::uint32_t& cap = onPlaneCap_[v];
    if (cap == kNone)
        cap = cap_.Weld(pass.src.positions[v] - pass.n * distance_[v]);
    return cap;
}

inline __attribute__((always_inline)) std::uint32_t MeshSlicer::CopyVertex(Pass& pass, int h,
                                                                           std::uint32_t v) {
    std::uint32_t& r = pass.remap[h][v];
    if (r == kNone) {
        r = std::uint32_t(pass.vertices[h]++);
        pass.source[h][r] = v;
        // Vertices on the plane take their outline point's place, so the cut face is flat and shared.
        if (side_[v] == kOn)
            OnPlanePoint(pass, v);
    }
    return r;
}

// The new vertex where edge (a, b) crosses the plane, shared by the triangles on both sides of the edge.
inline const MeshSlicer::CutSlot& MeshSlicer::CutPoint(Pass& pass, std::uint32_t a, std::uint32_t b) {
    bool inserted;
    CutSlot& s = FindCut(EdgeKey(a, b), inserted);
    if (!inserted)
        return s;
    const Mesh& src = pass.src;
    // Interpolate from the positive end, so both triangles of the edge get the same bits.
    if (side_[a] != kPositive)
        std::swap(a, b);
    const float t = distance_[a] / (distance_[a] - distance_[b]);
    // Points welded together share one position (the first one's).
    s.cap = cap_.Weld(src.positions[a] + (src.positions[b] - src.positions[a]) * t);
    const std::uint32_t cut = std::uint32_t(cutCap_.size()) | kCutPoint;
    cutCap_.push_back(s.cap);
    if (pass.hasNormals) {
        Vec3 normal = src.normals[a] + (src.normals[b] - src.normals[a]) * t;
        float len = glm::length(normal);
        cutNormal_.push_back(len > 0 ? normal / len : pass.n);
    }
    if (pass.hasUvs)
        cutUv_.push_back(src.uvs[a] + (src.uvs[b] - src.uvs[a]) * t);
    if (pass.hasColors)
        cutColor_.push_back(Color::Lerp(src.colors[a], src.colors[b], t));
    for (int h = 0; h < 2; ++h) {
        const std::uint32_t id = std::uint32_t(pass.vertices[h]++);
        pass.source[h][id] = cut;
        (h == 0 ? s.positive : s.negative) = id;
    }
    return s;
}

// A whole triangle for half h; on-plane edges (both ends on the plane) are left open for the cap.
// A triangle whose on-plane corners were welded together has no area left and is dropped.
bool MeshSlicer::AddWhole(Pass& pass, int h, const std::uint32_t* idx, int onCount, std::uint32_t out[3]) {
    std::uint32_t cap[3] = {kNone, kNone, kNone};
    if (onCount >= 2) {
        for (int k = 0; k < 3; ++k)
            if (side_[idx[k]] == kOn)
                cap[k] = OnPlanePoint(pass, idx[k]);
        for (int k = 0; k < 3; ++k)
            if (cap[k] != kNone && cap[k] == cap[(k + 1) % 3])
                return false;
    }
    out[0] = CopyVertex(pass, h, idx[0]);
    out[1] = CopyVertex(pass, h, idx[1]);
    out[2] = CopyVertex(pass, h, idx[2]);
    if (onCount >= 2)
        for (int k = 0; k < 3; ++k)
            if (cap[k] != kNone && cap[(k + 1) % 3] != kNone)
                edges_[h].push_back({cap[k], cap[(k + 1) % 3]});
    return true;
}

// A triangle that straddles the plane, clipped for each half.
void MeshSlicer::ClipStraddling(Pass& pass, const std::uint32_t* idx, Clipped& out) {
    for (int h = 0; h < 2; ++h) {
        out.count[h] = 0;
        const std::uint8_t keep = h == 0 ? kPositive : kNegative;
        Corner poly[4];
        int k = 0;
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = idx[e], b = idx[(e + 1) % 3];
            const std::uint8_t sa = side_[a], sb = side_[b];
            if (sa == keep)
                poly[k++] = {CopyVertex(pass, h, a), kNone};
            else if (sa == kOn)
                poly[k++] = {CopyVertex(pass, h, a), OnPlanePoint(pass, a)};
            if ((sa | sb) == (kPositive | kNegative)) {
                const CutSlot& c = CutPoint(pass, a, b);
                poly[k++] = {h == 0 ? c.positive : c.negative, c.cap};
            }
        }
        for (int j = 1; j + 1 < k; ++j) {
            const std::uint32_t c0 = poly[0].cap, c1 = poly[j].cap, c2 = poly[j + 1].cap;
            if ((c0 != kNone && (c0 == c1 || c0 == c2)) || (c1 != kNone && c1 == c2))
                continue;
            std::uint32_t* tri = out.indices[h] + 3 * out.count[h]++;
            tri[0] = poly[0].vertex;
            tri[1] = poly[j].vertex;
            tri[2] = poly[j + 1].vertex;
        }
        for (int j = 0; j < k; ++j) {
            const Corner &p = poly[j], &q = poly[(j + 1) % k];
            if (p.cap != kNone && q.cap != kNone)
                edges_[h].push_back({p.cap, q.cap});
        }
    }
}

// Every source triangle to the half it lies in, or clipped for both. The two triangle lists stay in
// registers: the rarer cases hand their triangles back rather than writing them.
void MeshSlicer::ClipTriangles(Pass& pass) {
    const Mesh& src = pass.src;
    const size_t nv = src.positions.size();
    const std::uint8_t* side = side_.data();
    for (int h = 0; h < 2; ++h) {
        pass.remap[h] = remap_[h].data();
        pass.source[h] = source_[h].data();
    }
    for (size_t s = 0; s < src.subMeshes.size(); ++s) {
        const auto& tris = src.subMeshes[s];
        TriangleList positive(pass.halves[0]->subMeshes[s]), negative(pass.halves[1]->subMeshes[s]);
        // A triangle on one side of the plane (corners on it allowed).
        auto whole = [&](TriangleList & out, const int h, const std::uint32_t* idx, std::uint8_t s0,
                         std::uint8_t s1, std::uint8_t s2) __attribute__((always_inline)) {
            out.Room();
            if ((s0 & s1) | (s1 & s2) | (s2 & s0)) {
                // At most one corner on the plane: the common case, kept short.
                const std::uint32_t a = CopyVertex(pass, h, idx[0]), b = CopyVertex(pass, h, idx[1]),
                                    c = CopyVertex(pass, h, idx[2]);
                out.Add(a, b, c);
                ++pass.triangles[h];
                return;
            }
            std::uint32_t tri[3];
            const int onCount = (s0 == kOn) + (s1 == kOn) + (s2 == kOn);
            if (AddWhole(pass, h, idx, onCount, tri)) {
                out.Add(tri[0], tri[1], tri[2]);
                ++pass.triangles[h];
            }
        };
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const std::uint32_t idx[3] = {tris[t], tris[t + 1], tris[t + 2]};
            if (std::max({idx[0], idx[1], idx[2]}) >= nv)
                continue;
            const std::uint8_t s0 = side[idx[0]], s1 = side[idx[1]], s2 = side[idx[2]];
            const std::uint8_t mask = s0 | s1 | s2;
            if (mask == kPositive) {
                whole(positive, 0, idx, s0, s1, s2);
                continue;
            }
            if (mask == kNegative) {
                whole(negative, 1, idx, s0, s1, s2);
                continue;
            }
            if (mask == kOn) {
                // Lies in the plane: it bounds the half its normal points away from.
                const Vec3 &a = src.positions[idx[0]], &b = src.positions[idx[1]], &c = src.positions[idx[2]];
                if (glm::dot(glm::cross(b - a, c - a), pass.n) > 0)
                    whole(negative, 1, idx, s0, s1, s2);
                else
                    whole(positive, 0, idx, s0, s1, s2);
                continue;
            }
            Clipped clipped;
            ClipStraddling(pass, idx, clipped);
            positive.Room();
            negative.Room();
            for (int k = 0; k < clipped.count[0]; ++k)
                positive.Add(clipped.indices[0][3 * k], clipped.indices[0][3 * k + 1],
                             clipped.indices[0][3 * k + 2]);
            for (int k = 0; k < clipped.count[1]; ++k)
                negative.Add(clipped.indices[1][3 * k], clipped.indices[1][3 * k + 1],
                             clipped.indices[1][3 * k + 2]);
            pass.triangles[0] += size_t(clipped.count[0]);
            pass.triangles[1] += size_t(clipped.count[1]);
        }
        positive.Finish();
        negative.Finish();
    }
}

// The cap of half h, its last sub-mesh: the section faces the plane normal; the positive half wants it
// the other way round. Its vertices come after the half's others, in the order its triangles take them.
void MeshSlicer::CloseCap(Pass& pass, int h, SliceCap& cap) {
    Mesh& m = *pass.halves[h];
    capTriangles_.clear();
    cap.clean = cap_.Close(edges_[h], capTriangles_);
    cap.loops = cap_.LoopCount();
    cap.holes = cap_.HoleCount();
    capVertex_.assign(cap_.PointCount(), kNone);
    auto& points = capPoints_[h];
    points.clear();
    auto capIndex = [&](std::uint32_t id) {
        std::uint32_t& r = capVertex_[id];
        if (r == kNone) {
            r = std::uint32_t(pass.vertices[h] + points.size());
            points.push_back(id);
        }
        return r;
    };
    auto& out = m.subMeshes.back();
    out.reserve(capTriangles_.size());
    for (size_t t = 0; t + 2 < capTriangles_.size(); t += 3) {
        std::uint32_t a = capIndex(capTriangles_[t]), b = capIndex(capTriangles_[t + 1]),
                      c = capIndex(capTriangles_[t + 2]);
        out.push_back(a);
        out.push_back(h == 0 ? c : b);
        out.push_back(h == 0 ? b : c);
    }
}

// The attributes of half h's vertices, from the source, the cut points and the cap.
void MeshSlicer::FillVertices(Pass& pass, int h) {
    const Mesh& src = pass.src;
    Mesh& m = *pass.halves[h];
    const size_t count = pass.vertices[h];
    const std::uint32_t* source = source_[h].data();
    const auto& capPoints = capPoints_[h];
    const size_t total = count + capPoints.size();

    m.positions.reserve(total);
    if (pass.hasNormals)
        m.normals.reserve(total);
    if (pass.hasUvs)
        m.uvs.reserve(total);
    if (pass.hasColors)
        m.colors.reserve(total);
    // Source vertices and cut points, in order, a pass for each kind of mesh.
    auto fill = [&](auto withNormals, auto withUvs, auto withColors) {
        for (size_t i = 0; i < count; ++i) {
            const std::uint32_t e = source[i];
            if (e & kCutPoint) {
                const std::uint32_t cut = e & ~kCutPoint;
                m.positions.push_back(cap_.Point(cutCap_[cut]));
                if (withNormals)
                    m.normals.push_back(cutNormal_[cut]);
                if (withUvs)
                    m.uvs.push_back(cutUv_[cut]);
                if (withColors)
                    m.colors.push_back(cutColor_[cut]);
                continue;
            }
            m.positions.push_back(src.positions[e]);
            if (withNormals)
                m.normals.push_back(src.normals[e]);
            if (withUvs)
                m.uvs.push_back(src.uvs[e]);
            if (withColors)
                m.colors.push_back(src.colors[e]);
        }
    };
    constexpr std::true_type yes;
    constexpr std::false_type no;
    if (pass.hasNormals && pass.hasUvs && !pass.hasColors)
        fill(yes, yes, no);
    else
        fill(pass.hasNormals, pass.hasUvs, pass.hasColors);
    if (onPlaneVertices_ > 0)
        for (size_t i = 0; i < count; ++i)
            if (!(source[i] & kCutPoint) && side_[source[i]] == kOn)
                m.positions[i] = cap_.Point(onPlaneCap_[source[i]]);

    // The cap's vertices.
    for (auto id : capPoints)
        m.positions.push_back(cap_.Point(id));
    if (pass.hasNormals)
        m.normals.resize(total, h == 0 ? -pass.n : pass.n);
    if (pass.hasUvs)
        for (auto id : capPoints)
            m.uvs.push_back(cap_.PlanePoint(id));
    if (pass.hasColors)
        m.colors.resize(total, Color(1, 1, 1, 1));
}

std::optional<SliceResult> MeshSlicer::Slice(const Mesh& src, const Plane& plane,
                                             const SliceOptions& options) {
    const size_t nv = src.positions.size();
    if (nv == 0 || src.subMeshes.empty())
        return std::nullopt;
    const float eps = std::max(options.epsilon, 0.f);
    size_t onSide[2];
    if (!ClassifyVertices(src, plane, eps, onSide))
        return std::nullopt;
    ResetWork(src, plane, eps);

    SliceResult result;
    Pass pass{src,
              plane.normal,
              src.normals.size() == nv,
              src.uvs.size() == nv,
              src.colors.size() == nv,
              {&result.positive, &result.negative}};
    PrepareHalves(pass, onSide);
    ClipTriangles(pass);
    if (pass.triangles[0] == 0 || pass.triangles[1] == 0)
        return std::nullopt;
    CloseCap(pass, 0, result.positiveCap);
    CloseCap(pass, 1, result.negativeCap);
    FillVertices(pass, 0);
    FillVertices(pass, 1);
    if (options.hullPoints > 0) {
        result.positiveHull = hull_.Find(result.positive.positions, options.hullPoints);
        result.negativeHull = hull_.Find(result.negative.positions, options.hullPoints);
    }
    return result;
}

std::optional<SliceResult> SliceMesh(const Mesh& mesh, const Plane& plane, const SliceOptions& options) {
    thread_local MeshSlicer slicer;
    return slicer.Slice(mesh, plane, options);
}

} // namespace sawfly
