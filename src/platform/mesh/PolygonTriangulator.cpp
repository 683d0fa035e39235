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
    const float lab = glm::length(b - a), lbc = glm::length(c - b), lca = glm::length(a - c);
    for (int p = nodes_[n.next].next; p != n.prev; p = nodes_[p].next) {
        std::uint32_t ip = nodes_[p].point;
        if (ip == ia || ip == ib || ip == ic)
            continue;
        const Vec2& r = points_[ip];
        if (r.x < mn.x || r.y < mn.y || r.x > mx.x || r.y > mx.y)
            continue;
        if (r == a || r == b || r == c)
            continue;
        if (exact) {
            if (Cross(a, b, r) > 0 && Cross(b, c, r) > 0 && Cross(c, a, r) > 0)
                return false;
        } else if (Cross(a, b, r) >= -margin * lab && Cross(b, c, r) >= -margin * lbc &&
                   Cross(c, a, r) >= -margin * lca) {
            return false;
        }
    }
    return true;
}

// Convex by more than rounding: b is farther than the tolerance from the chord, or the turn is sharp.
bool PolygonTriangulator::IsConvex(const Vec2& a, const Vec2& b, const Vec2& c) const {
    const float ab = glm::length(b - a), bc = glm::length(c - b);
    return Cross(a, b, c) > kStraight * ab * bc + tolerance_ * (ab + bc);
}

void PolygonTriangulator::Remove(int node) {
    Node& n = nodes_[node];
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
    bool clean = true;
    int ear = start, stop = start;
    auto emit = [&](int a, int b, int c) {
        triangles.push_back(nodes_[a].point);
        triangles.push_back(nodes_[b].point);
        triangles.push_back(nodes_[c].point);
    };
    auto clip = [&](int node) {
        const int next = nodes_[node].next;
        emit(nodes_[node].prev, node, next);
        Remove(node);
        --count;
        ear = stop = nodes_[next].next;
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
