#include "platform/mesh/MeshSlicer.h"

#include "platform/mesh/MeshGeometry.h"

#include <algorithm>

namespace sawfly {

namespace {

constexpr std::uint32_t kNone = ~0u;
constexpr std::uint64_t kEmpty = ~0ull;
// Side bits of a vertex.
constexpr std::uint8_t kOn = 0, kPositive = 1, kNegative = 2;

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

std::optional<SliceResult> MeshSlicer::Slice(const Mesh& src, const Plane& plane,
                                             const SliceOptions& options) {
    const size_t nv = src.positions.size();
    if (nv == 0 || src.subMeshes.empty())
        return std::nullopt;
    const bool hasNormals = src.normals.size() == nv, hasUvs = src.uvs.size() == nv,
               hasColors = src.colors.size() == nv;
    const float eps = std::max(options.epsilon, 0.f);
    const Vec3 n = plane.normal;
    const float offset = plane.distance;

    distance_.resize(nv);
    side_.resize(nv);
    size_t onPositive = 0, onNegative = 0, strictPositive = 0, strictNegative = 0;
    for (size_t v = 0; v < nv; ++v) {
        const Vec3& p = src.positions[v];
        float d = n.x * p.x + n.y * p.y + n.z * p.z + offset;
        distance_[v] = d;
        std::uint8_t s = d > eps ? kPositive : d < -eps ? kNegative : kOn;
        side_[v] = s;
        strictPositive += s == kPositive;
        strictNegative += s == kNegative;
    }
    if (strictPositive == 0 || strictNegative == 0)
        return std::nullopt;
    onPositive = nv - strictNegative;
    onNegative = nv - strictPositive;

    remapPositive_.assign(nv, kNone);
    remapNegative_.assign(nv, kNone);
    if (usedCuts_ > 0)
        for (auto& s : cuts_)
            s.key = kEmpty;
    usedCuts_ = 0;
    edgesPositive_.clear();
    edgesNegative_.clear();
    cap_.Reset(plane, eps);

    SliceResult result;
    Mesh* halves[2] = {&result.positive, &result.negative};
    std::vector<std::uint32_t>* remaps[2] = {&remapPositive_, &remapNegative_};
    std::vector<SectionCap::Edge>* edges[2] = {&edgesPositive_, &edgesNegative_};
    const size_t subCount = src.subMeshes.size();
    for (int h = 0; h < 2; ++h) {
        Mesh& m = *halves[h];
        m.name = src.name + (h == 0 ? "+" : "-");
        const size_t expected = (h == 0 ? onPositive : onNegative) + 64 + nv / 32;
        m.positions.reserve(expected);
        if (hasNormals)
            m.normals.reserve(expected);
        if (hasUvs)
            m.uvs.reserve(expected);
        if (hasColors)
            m.colors.reserve(expected);
        m.subMeshes.resize(subCount + 1);
        const double share = double(h == 0 ? onPositive : onNegative) / double(nv);
        for (size_t s = 0; s < subCount; ++s)
            m.subMeshes[s].reserve(size_t(double(src.subMeshes[s].size()) * share * 1.05) + 96);
    }

    // The cut-outline point of a source vertex lying on the plane.
    auto onPlanePoint = [&](std::uint32_t v) -> std::uint32_t {
        bool inserted;
        CutSlot& s = FindCut(std::uint64_t(v) << 32 | v, inserted);
        if (inserted)
            s.cap = cap_.Weld(src.positions[v] - n * distance_[v]);
        return s.cap;
    };
    auto copyVertex = [&](int h, std::uint32_t v) -> std::uint32_t {
        std::uint32_t& r = (*remaps[h])[v];
        if (r == kNone) {
            Mesh& m = *halves[h];
            r = std::uint32_t(m.positions.size());
            // Vertices on the plane take their outline point's place, so the cut face is flat and shared.
            m.positions.push_back(side_[v] == kOn ? cap_.Point(onPlanePoint(v)) : src.positions[v]);
            if (hasNormals)
                m.normals.push_back(src.normals[v]);
            if (hasUvs)
                m.uvs.push_back(src.uvs[v]);
            if (hasColors)
                m.colors.push_back(src.colors[v]);
        }
        return r;
    };
    // The new vertex where edge (a, b) crosses the plane, shared by the triangles on both sides of the edge.
    auto cutPoint = [&](std::uint32_t a, std::uint32_t b) -> const CutSlot& {
        bool inserted;
        CutSlot& s = FindCut(EdgeKey(a, b), inserted);
        if (!inserted)
            return s;
        // Interpolate from the positive end, so both triangles of the edge get the same bits.
        if (side_[a] != kPositive)
            std::swap(a, b);
        const float t = distance_[a] / (distance_[a] - distance_[b]);
        // Points welded together share one position (the first one's).
        s.cap = cap_.Weld(src.positions[a] + (src.positions[b] - src.positions[a]) * t);
        const Vec3 p = cap_.Point(s.cap);
        Vec3 normal(0);
        Vec2 uv(0);
        Color color;
        if (hasNormals) {
            normal = src.normals[a] + (src.normals[b] - src.normals[a]) * t;
            float len = glm::length(normal);
            normal = len > 0 ? normal / len : n;
        }
        if (hasUvs)
            uv = src.uvs[a] + (src.uvs[b] - src.uvs[a]) * t;
        if (hasColors)
            color = Color::Lerp(src.colors[a], src.colors[b], t);
        for (int h = 0; h < 2; ++h) {
            Mesh& m = *halves[h];
            std::uint32_t id = std::uint32_t(m.positions.size());
            m.positions.push_back(p);
            if (hasNormals)
                m.normals.push_back(normal);
            if (hasUvs)
                m.uvs.push_back(uv);
            if (hasColors)
                m.colors.push_back(color);
            (h == 0 ? s.positive : s.negative) = id;
        }
        return s;
    };
    // A whole triangle for half h; on-plane edges (both ends on the plane) are left open for the cap.
    // A triangle whose on-plane corners were welded together has no area left and is dropped.
    auto addWhole = [&](int h, std::vector<std::uint32_t>& out, const std::uint32_t* idx,
                        int onCount) -> bool {
        std::uint32_t cap[3] = {kNone, kNone, kNone};
        if (onCount >= 2) {
            for (int k = 0; k < 3; ++k)
                if (side_[idx[k]] == kOn)
                    cap[k] = onPlanePoint(idx[k]);
            for (int k = 0; k < 3; ++k)
                if (cap[k] != kNone && cap[k] == cap[(k + 1) % 3])
                    return false;
        }
        out.push_back(copyVertex(h, idx[0]));
        out.push_back(copyVertex(h, idx[1]));
        out.push_back(copyVertex(h, idx[2]));
        if (onCount >= 2)
            for (int k = 0; k < 3; ++k)
                if (cap[k] != kNone && cap[(k + 1) % 3] != kNone)
                    edges[h]->push_back({cap[k], cap[(k + 1) % 3]});
        return true;
    };

    size_t triangles[2] = {0, 0};
    for (size_t s = 0; s < subCount; ++s) {
        const auto& tris = src.subMeshes[s];
        auto& outPositive = result.positive.subMeshes[s];
        auto& outNegative = result.negative.subMeshes[s];
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const std::uint32_t idx[3] = {tris[t], tris[t + 1], tris[t + 2]};
            if (idx[0] >= nv || idx[1] >= nv || idx[2] >= nv)
                continue;
            const std::uint8_t s0 = side_[idx[0]], s1 = side_[idx[1]], s2 = side_[idx[2]];
            const std::uint8_t mask = s0 | s1 | s2;
            if (mask == kPositive || mask == kNegative) {
                const int h = mask == kPositive ? 0 : 1;
                const int onCount = (s0 == kOn) + (s1 == kOn) + (s2 == kOn);
                triangles[h] += addWhole(h, h == 0 ? outPositive : outNegative, idx, onCount);
                continue;
            }
            if (mask == kOn) {
                // Lies in the plane: it bounds the half its normal points away from.
                const Vec3 &a = src.positions[idx[0]], &b = src.positions[idx[1]], &c = src.positions[idx[2]];
                const int h = glm::dot(glm::cross(b - a, c - a), n) > 0 ? 1 : 0;
                triangles[h] += addWhole(h, h == 0 ? outPositive : outNegative, idx, 3);
                continue;
            }
            // Straddles the plane: clip it for each half.
            for (int h = 0; h < 2; ++h) {
                const std::uint8_t keep = h == 0 ? kPositive : kNegative;
                Corner poly[4];
                int k = 0;
                for (int e = 0; e < 3; ++e) {
                    const std::uint32_t a = idx[e], b = idx[(e + 1) % 3];
                    const std::uint8_t sa = side_[a], sb = side_[b];
                    if (sa == keep)
                        poly[k++] = {copyVertex(h, a), kNone};
                    else if (sa == kOn)
                        poly[k++] = {copyVertex(h, a), onPlanePoint(a)};
                    if ((sa | sb) == (kPositive | kNegative)) {
                        const CutSlot& c = cutPoint(a, b);
                        poly[k++] = {h == 0 ? c.positive : c.negative, c.cap};
                    }
                }
                auto& out = h == 0 ? outPositive : outNegative;
                for (int j = 1; j + 1 < k; ++j) {
                    const std::uint32_t c0 = poly[0].cap, c1 = poly[j].cap, c2 = poly[j + 1].cap;
                    if ((c0 != kNone && (c0 == c1 || c0 == c2)) || (c1 != kNone && c1 == c2))
                        continue;
                    out.push_back(poly[0].vertex);
                    out.push_back(poly[j].vertex);
                    out.push_back(poly[j + 1].vertex);
                    ++triangles[h];
                }
                for (int j = 0; j < k; ++j) {
                    const Corner &p = poly[j], &q = poly[(j + 1) % k];
                    if (p.cap != kNone && q.cap != kNone)
                        edges[h]->push_back({p.cap, q.cap});
                }
            }
        }
    }
    if (triangles[0] == 0 || triangles[1] == 0)
        return std::nullopt;

    // Caps: the section faces the plane normal; the positive half wants it the other way round.
    SliceCap* caps[2] = {&result.positiveCap, &result.negativeCap};
    for (int h = 0; h < 2; ++h) {
        Mesh& m = *halves[h];
        capTriangles_.clear();
        caps[h]->clean = cap_.Close(*edges[h], capTriangles_);
        caps[h]->loops = cap_.LoopCount();
        caps[h]->holes = cap_.HoleCount();
        capVertex_.assign(cap_.PointCount(), kNone);
        const Vec3 capNormal = h == 0 ? -n : n;
        auto capIndex = [&](std::uint32_t id) {
            std::uint32_t& r = capVertex_[id];
            if (r == kNone) {
                r = std::uint32_t(m.positions.size());
                m.positions.push_back(cap_.Point(id));
                if (hasNormals)
                    m.normals.push_back(capNormal);
                if (hasUvs)
                    m.uvs.push_back(cap_.PlanePoint(id));
                if (hasColors)
                    m.colors.push_back(Color(1, 1, 1, 1));
            }
            return r;
        };
        auto& out = m.subMeshes.back();
        out.reserve(capTriangles_.size());
        for (size_t t = 0; t + 2 < capTriangles_.size(); t += 3) {
            std::uint32_t a = capIndex(capTriangles_[t]), b = capIndex(capTriangles_[t + 1]),
                          c = capIndex(capTriangles_[t + 2]);
            out.push_back(a);
            if (h == 0) {
                out.push_back(c);
                out.push_back(b);
            } else {
                out.push_back(b);
                out.push_back(c);
            }
        }
    }
    if (options.hullPoints > 0) {
        result.positiveHull = ConvexHullPoints(result.positive, options.hullPoints);
        result.negativeHull = ConvexHullPoints(result.negative, options.hullPoints);
    }
    return result;
}

std::optional<SliceResult> SliceMesh(const Mesh& mesh, const Plane& plane, const SliceOptions& options) {
    thread_local MeshSlicer slicer;
    return slicer.Slice(mesh, plane, options);
}

} // namespace sawfly
