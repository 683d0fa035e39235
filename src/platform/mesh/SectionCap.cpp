/*
 * Turns the points and open edges of a plane cut into cap triangles. Reset fixes a 2D frame on the
 * plane, Weld gives each 3D position an id, and Close chains edges between ids into loops, nests
 * them and hands them to the triangulator. Ids index points_, planePoints_ and nextInCell_ alike,
 * so the three grow together. Reset must run before the first Weld, because it allocates the cell
 * table, and it voids earlier ids. Close leaves the welded points alone, so it can run again on
 * the same set.
 */
#include "platform/mesh/SectionCap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sawfly {

namespace {

std::uint64_t HashCell(std::int64_t x, std::int64_t y) {
    std::uint64_t h = std::uint64_t(x) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full;
    // Callers mask off all but the low bits, so the high ones are folded down into them.
    return h ^ (h >> 29);
}

std::uint64_t HashExact(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    std::uint64_t h =
        (std::uint64_t(x) << 32 | y) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(z) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 31);
}

} // namespace

void SectionCap::Reset(const Plane& plane, float tolerance) {
    const Vec3 n = plane.normal;
    origin_ = plane.Origin();
    // The helper must not be nearly parallel to the normal, or the cross product would vanish.
    // Normal (0,1,0) gives u = (0,0,1) and v = (1,0,0), whose cross product is the normal again.
    Vec3 helper = std::abs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    u_ = glm::normalize(glm::cross(helper, n));
    v_ = glm::cross(n, u_);
    tolerance_ = std::max(tolerance, 1e-12f);
    cell_ = tolerance_;
    points_.clear();
    planePoints_.clear();
    nextInCell_.clear();
    // Table sizes are powers of two, since probing wraps with a mask of size - 1; growth doubles
    // them.
    if (cells_.empty())
        cells_.resize(256);
    for (auto& c : cells_)
        c.head = -1;
    usedCells_ = 0;
    for (auto& e : exact_)
        e.id = -1;
    usedExact_ = 0;
}

// Probing may stop at the first empty slot because entries are not removed singly. CellHead keeps
// at least half the slots empty, so the loop ends.
std::int32_t SectionCap::FindCell(std::int64_t cx, std::int64_t cy) const {
    const size_t mask = cells_.size() - 1;
    for (size_t i = HashCell(cx, cy) & mask;; i = (i + 1) & mask) {
        const Cell& c = cells_[i];
        if (c.head < 0)
            return -1;
        if (c.x == cx && c.y == cy)
            return c.head;
    }
}

// Finds or claims the slot of a cell. A claimed slot still has head -1 and reads as empty, so the
// caller must store an id in it before the table is used again. Growing first keeps the returned
// reference valid.
std::int32_t& SectionCap::CellHead(std::int64_t cx, std::int64_t cy) {
    if ((usedCells_ + 1) * 2 > cells_.size())
        GrowCells();
    const size_t mask = cells_.size() - 1;
    for (size_t i = HashCell(cx, cy) & mask;; i = (i + 1) & mask) {
        Cell& c = cells_[i];
        if (c.head < 0) {
            c = {cx, cy, -1};
            ++usedCells_;
            return c.head;
        }
        if (c.x == cx && c.y == cy)
            return c.head;
    }
}

void SectionCap::GrowCells() {
    std::vector<Cell> old;
    old.swap(cells_);
    cells_.assign(old.size() * 2, Cell{0, 0, -1});
    const size_t mask = cells_.size() - 1;
    for (const Cell& c : old) {
        if (c.head < 0)
            continue;
        size_t i = HashCell(c.x, c.y) & mask;
        while (cells_[i].head >= 0)
            i = (i + 1) & mask;
        cells_[i] = c;
    }
}

std::uint32_t SectionCap::Weld(const Vec3& p) {
    std::uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    if ((usedExact_ + 1) * 2 > exact_.size()) {
        std::vector<Exact> old;
        old.swap(exact_);
        exact_.assign(std::max<size_t>(old.size() * 2, 256), Exact{0, 0, 0, -1});
        for (const Exact& e : old)
            if (e.id >= 0) {
                size_t i = HashExact(e.x, e.y, e.z) & (exact_.size() - 1);
                while (exact_[i].id >= 0)
                    i = (i + 1) & (exact_.size() - 1);
                exact_[i] = e;
            }
    }
    size_t slot = HashExact(bits[0], bits[1], bits[2]) & (exact_.size() - 1);
    for (;; slot = (slot + 1) & (exact_.size() - 1)) {
        const Exact& e = exact_[slot];
        if (e.id < 0)
            break;
        if (e.x == bits[0] && e.y == bits[1] && e.z == bits[2])
            return std::uint32_t(e.id);
    }
    const std::uint32_t id = WeldNear(p);
    exact_[slot] = {bits[0], bits[1], bits[2], std::int32_t(id)};
    ++usedExact_;
    return id;
}

std::uint32_t SectionCap::WeldNear(const Vec3& p) {
    const Vec3 rel = p - origin_;
    const Vec2 q(glm::dot(rel, u_), glm::dot(rel, v_));
    const std::int64_t cx = std::int64_t(std::floor(q.x / cell_)), cy = std::int64_t(std::floor(q.y / cell_));
    const float tol2 = tolerance_ * tolerance_;
    // Cells are one tolerance wide, so a point in reach lies in this cell or its eight neighbours.
    // The first hit wins, not the nearest.
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t i = FindCell(cx + dx, cy + dy); i >= 0; i = nextInCell_[i]) {
                Vec2 d = planePoints_[i] - q;
                if (glm::dot(d, d) <= tol2)
                    return std::uint32_t(i);
            }
    const std::int32_t id = std::int32_t(points_.size());
    points_.push_back(p);
    planePoints_.push_back(q);
    std::int32_t& head = CellHead(cx, cy);
    nextInCell_.push_back(head);
    head = id;
    return std::uint32_t(id);
}

// Cancels opposite edges and walks the rest into simple closed loops; a walk that comes back to a point
// already on its path splits off the loop it closed, so loops touching at a point come out separate.
bool SectionCap::ChainLoops(std::span<const Edge> edges) {
    keyed_.clear();
    for (const Edge& e : edges) {
        if (e.from == e.to)
            continue;
        // Both directions of an edge share one key and differ in sign: 2 to 5, 5 to 2 and 2 to 5
        // sum to +1 and leave a single edge from 2 to 5.
        std::uint32_t lo = std::min(e.from, e.to), hi = std::max(e.from, e.to);
        keyed_.push_back({std::uint64_t(lo) << 32 | hi, e.from < e.to ? 1 : -1});
    }
    std::sort(keyed_.begin(), keyed_.end());
    net_.clear();
    for (size_t i = 0; i < keyed_.size();) {
        size_t j = i;
        int sum = 0;
        while (j < keyed_.size() && keyed_[j].first == keyed_[i].first)
            sum += keyed_[j++].second;
        std::uint32_t lo = std::uint32_t(keyed_[i].first >> 32), hi = std::uint32_t(keyed_[i].first);
        for (int k = 0; k < std::abs(sum); ++k)
            net_.push_back(sum > 0 ? Edge{lo, hi} : Edge{hi, lo});
        i = j;
    }

    // Groups edge ends by start point: edges 0 to 1, 0 to 2 and 2 to 0 over three points give
    // outStart_ {0, 2, 2, 3}.
    const size_t n = points_.size();
    outStart_.assign(n + 1, 0);
    for (const Edge& e : net_)
        ++outStart_[e.from + 1];
    for (size_t i = 0; i < n; ++i)
        outStart_[i + 1] += outStart_[i];
    outCursor_.assign(outStart_.begin(), outStart_.end() - 1);
    outEdges_.resize(net_.size());
    for (const Edge& e : net_)
        outEdges_[outCursor_[e.from]++] = e.to;
    // Filling moved the cursors to the end of each group; rewound, they now mark the next unspent
    // edge.
    outCursor_.assign(outStart_.begin(), outStart_.end() - 1);
    pathIndex_.assign(n, -1);

    loopPoints_.clear();
    loopStarts_.assign(1, 0);
    bool closed = true;
    for (std::uint32_t s = 0; s < n; ++s) {
        while (outCursor_[s] < outStart_[s + 1]) {
            path_.assign(1, s);
            pathIndex_[s] = 0;
            std::uint32_t v = s;
            for (;;) {
                // Where each point has as many edges in as out, a walk can only run dry at its
                // start s, with path_ cut back to that one point.
                if (outCursor_[v] == outStart_[v + 1])
                    break;
                std::uint32_t w = outEdges_[outCursor_[v]++];
                // w is already on the path, so everything from it onward is a loop. Path 0, 1, 2,
                // 3 with an edge to 1 emits 1, 2, 3 and goes on from 1 with path 0, 1.
                if (pathIndex_[w] >= 0) {
                    size_t k = size_t(pathIndex_[w]);
                    loopPoints_.insert(loopPoints_.end(), path_.begin() + k, path_.end());
                    loopStarts_.push_back(std::uint32_t(loopPoints_.size()));
                    for (size_t i = k + 1; i < path_.size(); ++i)
                        pathIndex_[path_[i]] = -1;
                    path_.resize(k + 1);
                } else {
                    pathIndex_[w] = std::int32_t(path_.size());
                    path_.push_back(w);
                }
                v = w;
            }
            if (path_.size() > 1)
                closed = false; // an open chain: the surface was not closed
            for (auto p : path_)
                pathIndex_[p] = -1;
        }
    }
    return closed;
}

bool SectionCap::LoopContains(size_t loop, const Vec2& p) const {
    if (p.x < loopMin_[loop].x || p.y < loopMin_[loop].y || p.x > loopMax_[loop].x || p.y > loopMax_[loop].y)
        return false;
    bool inside = false;
    const std::uint32_t b = loopStarts_[loop], e = loopStarts_[loop + 1];
    for (std::uint32_t i = b, j = e - 1; i < e; j = i++) {
        const Vec2 &a = planePoints_[loopPoints_[i]], &c = planePoints_[loopPoints_[j]];
        // Counts crossings of a ray towards +x. The uneven comparison counts a vertex passed
        // through at the ray's height once and skips level edges, which would divide by zero.
        if ((a.y > p.y) != (c.y > p.y) && p.x < (c.x - a.x) * (p.y - a.y) / (c.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool SectionCap::Close(std::span<const Edge> edges, std::vector<std::uint32_t>& triangles) {
    bool clean = ChainLoops(edges);
    holeCount_ = 0;
    validLoops_ = 0;
    const size_t loops = loopStarts_.size() - 1;
    loopArea_.assign(loops, 0);
    loopMin_.assign(loops, Vec2(0));
    loopMax_.assign(loops, Vec2(0));
    for (size_t l = 0; l < loops; ++l) {
        const std::uint32_t b = loopStarts_[l], e = loopStarts_[l + 1];
        double area = 0;
        Vec2 mn = planePoints_[loopPoints_[b]], mx = mn;
        for (std::uint32_t i = b; i < e; ++i) {
            const Vec2 &p = planePoints_[loopPoints_[i]],
                       &q = planePoints_[loopPoints_[i + 1 < e ? i + 1 : b]];
            area += double(p.x) * q.y - double(q.x) * p.y;
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
        loopArea_[l] = area * 0.5;
        loopMin_[l] = mn;
        loopMax_[l] = mx;
    }
    // Nesting depth: how many other loops hold a point of this one (the middle of its first edge, which no
    // other loop shares).
    depth_.assign(loops, 0);
    parent_.assign(loops, -1);
    // Loops no larger than this get depth -1, which keeps them from holding others, being holes or
    // being triangulated.
    const double minArea = double(tolerance_) * tolerance_;
    for (size_t l = 0; l < loops; ++l) {
        if (std::abs(loopArea_[l]) <= minArea || loopStarts_[l + 1] - loopStarts_[l] < 3) {
            depth_[l] = -1;
            continue;
        }
        const Vec2 probe =
            (planePoints_[loopPoints_[loopStarts_[l]]] + planePoints_[loopPoints_[loopStarts_[l] + 1]]) *
            0.5f;
        for (size_t o = 0; o < loops; ++o)
            if (o != l && std::abs(loopArea_[o]) > minArea && LoopContains(o, probe))
                ++depth_[l];
        ++validLoops_;
    }
    // Needs all depths, hence a separate pass. Of three nested squares the middle one (depth 1) is
    // a hole of the outermost, and the innermost (depth 2) starts an outer loop of its own.
    for (size_t l = 0; l < loops; ++l) {
        if (depth_[l] <= 0 || depth_[l] % 2 == 0)
            continue;
        ++holeCount_;
        const Vec2 probe =
            (planePoints_[loopPoints_[loopStarts_[l]]] + planePoints_[loopPoints_[loopStarts_[l] + 1]]) *
            0.5f;
        for (size_t o = 0; o < loops; ++o)
            if (o != l && depth_[o] == depth_[l] - 1 && LoopContains(o, probe)) {
                parent_[l] = int(o);
                break;
            }
    }
    for (size_t l = 0; l < loops; ++l) {
        if (depth_[l] < 0 || depth_[l] % 2 != 0)
            continue;
        // Rings hold point ids, so the triangles come out in ids too. A four-point outer loop with
        // a three-point hole gives offsets {0, 4, 7}.
        ringIndices_.assign(loopPoints_.begin() + loopStarts_[l], loopPoints_.begin() + loopStarts_[l + 1]);
        ringOffsets_.assign({0, std::uint32_t(ringIndices_.size())});
        for (size_t h = 0; h < loops; ++h)
            if (parent_[h] == int(l)) {
                ringIndices_.insert(ringIndices_.end(), loopPoints_.begin() + loopStarts_[h],
                                    loopPoints_.begin() + loopStarts_[h + 1]);
                ringOffsets_.push_back(std::uint32_t(ringIndices_.size()));
            }
        // A failure is only recorded; the remaining outer loops are still triangulated.
        if (!triangulator_.Triangulate(planePoints_, ringIndices_, ringOffsets_, triangles))
            clean = false;
    }
    return clean;
}

} // namespace sawfly
