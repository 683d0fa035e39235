#include "platform/mesh/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sawfly {

namespace {

// Twice the signed area of (o, a, b); positive when the turn o -> a -> b is counter-clockwise.
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Sine of the turn below which a vertex counts as straight rather than convex.
constexpr float kStraight = 1e-6f;
// How many tolerances away from an ear a vertex still blocks it.
constexpr float kBlockingMargin = 8;
// Rings at least this long get a grid for the ear tests.
constexpr int kGridFrom = 48;

} // namespace

int PolygonTriangulator::AddRing(std::span<const std::uint32_t> ring, bool counterClockwise) {
    const size_t n = ring.size();
    if (n < 3)
        return -1;
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 &p = points_[ring[i]], &q = points_[ring[(i + 1) % n]];
        area += double(p.x) * q.y - double(q.x) * p.y;
    }
    if (area == 0)
        return -1;
    const bool reverse = (area > 0) != counterClockwise;
    int first = -1, last = -1, count = 0;
    for (size_t k = 0; k < n; ++k) {
        std::uint32_t point = reverse ? ring[n - 1 - k] : ring[k];
        if (last >= 0 && points_[nodes_[last].point] == points_[point])
            continue;
        int id = int(nodes_.size());
        nodes_.push_back({point, last, -1});
        if (last >= 0)
            nodes_[last].next = id;
        else
            first = id;
        last = id;
        ++count;
    }
    if (count > 1 && points_[nodes_[last].point] == points_[nodes_[first].point]) {
        last = nodes_[last].prev;
        --count;
    }
    if (count < 3)
        return -1;
    nodes_[last].next = first;
    nodes_[first].prev = last;
    return first;
}

int PolygonTriangulator::RightmostNode(int ring) const {
    int best = ring, p = nodes_[ring].next;
    while (p != ring) {
        const Vec2 &a = P(p), &b = P(best);
        if (a.x > b.x || (a.x == b.x && a.y < b.y))
            best = p;
        p = nodes_[p].next;
    }
    return best;
}

bool PolygonTriangulator::LocallyInside(int node, const Vec2& p) const {
    const Vec2 &a = P(nodes_[node].prev), &b = P(node), &c = P(nodes_[node].next);
    if (Cross(a, b, c) >= 0)
        return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0;
    return Cross(a, b, p) >= 0 || Cross(b, c, p) >= 0;
}

// Finds an outer vertex that the hole vertex can see: cast a ray toward +X, take the nearest edge it hits,
// then the vertex inside the triangle (hole vertex, hit point, edge end) closest in angle to the ray.
int PolygonTriangulator::FindBridge(int holeNode, int outer) const {
    const Vec2 m = P(holeNode);
    float hitX = std::numeric_limits<float>::infinity();
    int candidate = -1;
    int p = outer;
    do {
        int q = nodes_[p].next;
        const Vec2 &a = P(p), &b = P(q);
        if (a.y != b.y && ((a.y <= m.y && b.y >= m.y) || (a.y >= m.y && b.y <= m.y))) {
            float x = a.y == m.y ? a.x : b.y == m.y ? b.x : a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x >= m.x && x < hitX) {
                hitX = x;
                candidate = a.y == m.y ? p : b.y == m.y ? q : (a.x > b.x ? p : q);
            }
        }
        p = q;
    } while (p != outer);
    if (candidate < 0)
        return -1;

    const Vec2 c = P(candidate);
    const Vec2 hit(hitX, m.y);
    const bool onRay = c.y == m.y;
    int best = -1;
    float bestTan = std::numeric_limits<float>::infinity(), bestDist = bestTan;
    p = outer;
    do {
        const Vec2 r = P(p);
        bool inside;
        if (onRay) {
            inside = r == c;
        } else {
            float d1 = Cross(m, hit, r), d2 = Cross(hit, c, r), d3 = Cross(c, m, r);
            bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
            inside = !(neg && pos) && r.x >= m.x;
        }
        if (inside && r.x > m.x && LocallyInside(p, m)) {
            float tan = std::abs(r.y - m.y) / (r.x - m.x);
            float dist = r.x - m.x;
            if (tan < bestTan || (tan == bestTan && dist < bestDist)) {
                best = p;
                bestTan = tan;
                bestDist = dist;
            }
        }
        p = nodes_[p].next;
    } while (p != outer);
    return best >= 0 ? best : candidate;
}

// Joins the hole holding `holeNode` into the ring holding `outerNode` through a two-way bridge.
int PolygonTriangulator::Splice(int a, int b) {
    const Node copyA = nodes_[a], copyB = nodes_[b];
    int a2 = int(nodes_.size());
    nodes_.push_back(copyA);
    int b2 = int(nodes_.size());
    nodes_.push_back(copyB);
    int an = nodes_[a].next, bp = nodes_[b].prev;
    nodes_[a].next = b;
    nodes_[b].prev = a;
    nodes_[a2].next = an;
    nodes_[an].prev = a2;
    nodes_[b2].next = a2;
    nodes_[a2].prev = b2;
    nodes_[bp].next = b2;
    nodes_[b2].prev = bp;
    return a;
}

// Careful test: b must be clearly convex, and a vertex blocks the ear from a little way outside it too,
// so no sliver is left behind. Exact test (a fallback for what is left of a near-degenerate ring): any
// left turn will do, and only vertices strictly inside block.
bool PolygonTriangulator::IsEar(int node, bool exact) const {
    const Node& n = nodes_[node];
    const Vec2 &a = P(n.prev), &b = P(node), &c = P(n.next);
    if (exact ? !(Cross(a, b, c) > 0) : !IsConvex(a, b, c))
        return false;
    const std::uint32_t ia = nodes_[n.prev].point, ib = n.point, ic = nodes_[n.next].point;
    const float margin = exact ? 0.f : kBlockingMargin * tolerance_;
    const Vec2 mn = glm::min(a, glm::min(b, c)) - Vec2(margin);
    const Vec2 mx = glm::max(a, glm::max(b, c)) + Vec2(margin);
    // r blocks when Cross(a, b, r), Cross(b, c, r) and Cross(c, a, r) all exceed their limits: 0, or minus
    // the margin times the edge's length (its L1 length, which is at least the true one).
    const Vec2 ea = b - a, eb = c - b, ec = a - c;
    const float la = -margin * (std::abs(ea.x) + std::abs(ea.y)),
                lb = -margin * (std::abs(eb.x) + std::abs(eb.y)),
                lc = -margin * (std::abs(ec.x) + std::abs(ec.y));
    auto blocks = [&](std::uint32_t ip, const Vec2& r) __attribute__((always_inline)) {
        if (r.x < mn.x || r.y < mn.y || r.x > mx.x || r.y > mx.y)
            return false;
        const float ca = ea.x * (r.y - a.y) - ea.y * (r.x - a.x);
        const float cb = eb.x * (r.y - b.y) - eb.y * (r.x - b.x);
        const float cc = ec.x * (r.y - c.y) - ec.y * (r.x - c.x);
        if (!(ca > la && cb > lb && cc > lc))
            return false;
        return ip != ia && ip != ib && ip != ic && r != a && r != b && r != c;
    };
    if (gridSize_ == 0) {
        for (int p = nodes_[n.next].next; p != n.prev; p = nodes_[p].next)
            if (blocks(nodes_[p].point, P(p)))
                return false;
        return true;
    }
    const int x0 = GridCoord(mn.x - gridMin_.x), x1 = GridCoord(mx.x - gridMin_.x);
    const int y0 = GridCoord(mn.y - gridMin_.y), y1 = GridCoord(mx.y - gridMin_.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int cell = y * gridSize_ + x;
            for (int k = cellStart_[cell], end = cellEnd_[cell]; k < end; ++k)
                if (blocks(grid_[k].point, grid_[k].p))
                    return false;
        }
    return true;
}

int PolygonTriangulator::GridCoord(float offset) const {
    return std::clamp(int(offset * gridScale_), 0, gridSize_ - 1);
}

// Buckets the ring's reflex and straight corners in a uniform grid, so an ear test only visits those
// near it. Clearly convex corners never need a look: an ear that holds any corner holds a reflex one, and
// a corner once convex stays convex as the ring shrinks.
void PolygonTriangulator::BuildGrid(int start, int count) {
    gridSize_ = 0;
    if (count < kGridFrom)
        return;
    Vec2 mn = P(start), mx = mn;
    for (int p = nodes_[start].next; p != start; p = nodes_[p].next)
        mn = glm::min(mn, P(p)), mx = glm::max(mx, P(p));
    const float extent = std::max(mx.x - mn.x, mx.y - mn.y);
    if (!(extent > 0))
        return;
    gridSize_ = std::clamp(int(std::sqrt(float(count)) / 2), 1, 64);
    gridMin_ = mn;
    gridScale_ = float(gridSize_) / extent * (1 - 1e-6f);
    cellStart_.assign(size_t(gridSize_) * gridSize_ + 1, 0);
    slot_.assign(nodes_.size(), -1);
    auto cellOf = [&](int p) { return GridCoord(P(p).y - mn.y) * gridSize_ + GridCoord(P(p).x - mn.x); };
    auto reflex = [&](int p) { return !IsConvex(P(nodes_[p].prev), P(p), P(nodes_[p].next)); };
    int p = start, reflexCount = 0;
    do {
        if (reflex(p)) {
            ++cellStart_[cellOf(p) + 1];
            ++reflexCount;
        }
        p = nodes_[p].next;
    } while (p != start);
    for (size_t i = 1; i < cellStart_.size(); ++i)
        cellStart_[i] += cellStart_[i - 1];
    grid_.resize(size_t(reflexCount));
    cellEnd_.assign(cellStart_.begin(), cellStart_.end() - 1);
    do {
        if (reflex(p)) {
            const int cell = cellOf(p), k = cellEnd_[cell]++;
            grid_[k] = {P(p), nodes_[p].point, p, cell};
            slot_[p] = k;
        }
        p = nodes_[p].next;
    } while (p != start);
}

// Convex by more than rounding: b is farther than the tolerance from the chord, or the turn is sharp.
bool PolygonTriangulator::IsConvex(const Vec2& a, const Vec2& b, const Vec2& c) const {
    const float turn = Cross(a, b, c);
    if (turn <= 0)
        return false;
    // L1 lengths: at least the true ones, and no square roots.
    const float ab = std::abs(b.x - a.x) + std::abs(b.y - a.y),
                bc = std::abs(c.x - b.x) + std::abs(c.y - b.y);
    return turn > kStraight * ab * bc + tolerance_ * (ab + bc);
}

void PolygonTriangulator::Remove(int node) {
    Node& n = nodes_[node];
    if (gridSize_ > 0 && slot_[node] >= 0) { // swap the last of its cell into its place
        const int k = slot_[node], last = --cellEnd_[grid_[k].cell];
        grid_[k] = grid_[last];
        slot_[grid_[k].node] = k;
        slot_[node] = -1;
    }
    nodes_[n.prev].next = n.next;
    nodes_[n.next].prev = n.prev;
}

// Drops repeated points, spikes and straight vertices; true if anything went.
bool PolygonTriangulator::RemoveDegenerate(int& start, int& count) {
    bool removed = false;
    int p = start, seen = 0;
    while (count > 3 && seen < count) {
        const Node& n = nodes_[p];
        const Vec2 &a = P(n.prev), &b = P(p), &c = P(n.next);
        bool same = a == b;
        bool spike = a == c;
        bool straight = !IsConvex(a, b, c) && !IsConvex(c, b, a);
        if (same || spike || straight) {
            int next = n.next;
            Remove(p);
            --count;
            if (spike && count > 3) { // the spike's far end duplicates its base
                int after = nodes_[next].next;
                Remove(next);
                --count;
                next = after;
            }
            start = p = next;
            seen = 0;
            removed = true;
            continue;
        }
        p = n.next;
        ++seen;
    }
    return removed;
}

bool PolygonTriangulator::ClipEars(int start, std::vector<std::uint32_t>& triangles) {
    int count = 1;
    for (int p = nodes_[start].next; p != start; p = nodes_[p].next)
        ++count;
    BuildGrid(start, count);
    bool clean = true;
    int ear = start, stop = start;
    auto emit = [&](int a, int b, int c) {
        triangles.push_back(nodes_[a].point);
        triangles.push_back(nodes_[b].point);
        triangles.push_back(nodes_[c].point);
    };
    // After a clip the search goes on from the corner before it, which just got a new neighbour: ears
    // tend to follow each other there (around a hole's bridge, say), so no lap over the ring is wasted.
    auto clip = [&](int node) {
        const int prev = nodes_[node].prev;
        emit(prev, node, nodes_[node].next);
        Remove(node);
        --count;
        ear = stop = nodes_[prev].next;
    };
    // Clips the first ear of a lap from `ear` on; false if there is none.
    auto lap = [&](bool exact) {
        int p = ear;
        do {
            if (IsEar(p, exact)) {
                clip(p);
                return true;
            }
            p = nodes_[p].next;
        } while (p != ear);
        return false;
    };
    while (count > 3) {
        const int next = nodes_[ear].next;
        if (IsEar(ear, false)) {
            clip(ear);
            continue;
        }
        ear = next;
        if (ear != stop)
            continue;
        // A whole lap without a clear ear: take one by exact tests, else tidy the ring, else cut the
        // first convex corner regardless.
        if (lap(true))
            continue;
        clean = false;
        if (RemoveDegenerate(ear, count)) {
            stop = ear;
            continue;
        }
        bool cut = false;
        int p = ear;
        do {
            if (Cross(P(nodes_[p].prev), P(p), P(nodes_[p].next)) > 0) {
                clip(p);
                cut = true;
                break;
            }
            p = nodes_[p].next;
        } while (p != ear);
        if (!cut)
            return false;
    }
    const Node& n = nodes_[ear];
    if (Cross(P(n.prev), P(ear), P(n.next)) > 0)
        emit(n.prev, ear, n.next);
    else
        clean = false;
    return clean;
}

bool PolygonTriangulator::Triangulate(std::span<const Vec2> points, std::span<const std::uint32_t> indices,
                                      std::span<const std::uint32_t> offsets,
                                      std::vector<std::uint32_t>& triangles) {
    points_ = points;
    nodes_.clear();
    holes_.clear();
    if (offsets.size() < 2)
        return false;
    auto ring = [&](size_t r) { return indices.subspan(offsets[r], offsets[r + 1] - offsets[r]); };
    // Rounding of the coordinates sets the tolerance.
    float scale = 0;
    for (auto i : ring(0))
        scale = std::max({scale, std::abs(points[i].x), std::abs(points[i].y)});
    tolerance_ = 3e-7f * scale;

    int outer = AddRing(ring(0), true);
    if (outer < 0)
        return false;
    bool clean = true;
    for (size_t r = 1; r + 1 < offsets.size(); ++r) {
        int hole = AddRing(ring(r), false);
        if (hole < 0)
            continue;
        int right = RightmostNode(hole);
        holes_.push_back({P(right).x, right});
    }
    std::sort(holes_.begin(), holes_.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [x, hole] : holes_) {
        int bridge = FindBridge(hole, outer);
        if (bridge < 0) {
            clean = false;
            continue;
        }
        Splice(bridge, hole);
    }
    return ClipEars(outer, triangles) && clean;
}

} // namespace sawfly
