#include "platform/mesh/MeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sawfly {

double SignedVolume(const Mesh& mesh) {
    // Tetrahedra from the bounds' centre keep the sum well conditioned away from the origin.
    const glm::dvec3 o(mesh.bounds().center);
    double six = 0;
    for (auto& sm : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sm.size(); i += 3) {
            glm::dvec3 a = glm::dvec3(mesh.positions[sm[i]]) - o,
                       b = glm::dvec3(mesh.positions[sm[i + 1]]) - o,
                       c = glm::dvec3(mesh.positions[sm[i + 2]]) - o;
            six += glm::dot(a, glm::cross(b, c));
        }
    return six / 6.0;
}

double SurfaceArea(const Mesh& mesh, int subMesh) {
    double area = 0;
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        if (subMesh >= 0 && size_t(subMesh) != s)
            continue;
        auto& sm = mesh.subMeshes[s];
        for (size_t i = 0; i + 2 < sm.size(); i += 3) {
            glm::dvec3 a(mesh.positions[sm[i]]), b(mesh.positions[sm[i + 1]]), c(mesh.positions[sm[i + 2]]);
            area += 0.5 * glm::length(glm::cross(b - a, c - a));
        }
    }
    return area;
}

namespace {

bool LessXYZ(const Vec3& a, const Vec3& b) {
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// Four lanes of GCC/Clang vector arithmetic; each lane rounds exactly as scalar code would.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

F4 Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(float* p, F4 v) {
    std::memcpy(p, &v, sizeof v);
}

F4 Splat(float f) {
    return F4{f, f, f, f};
}

F4 Select(I4 mask, F4 yes, F4 no) {
    return mask ? yes : no;
}

// a where a > b, else b (so b where a is NaN).
F4 Greater(F4 a, F4 b) {
    return Select(a > b, a, b);
}

// The larger of a and b, NaN only where both are.
F4 Farther(F4 a, F4 b) {
    return Select((a > b) | (b != b), a, b);
}
float Farther(float a, float b) {
    return a > b || b != b ? a : b;
}

std::vector<Vec3> Distinct(std::vector<Vec3> points) {
    std::sort(points.begin(), points.end(), LessXYZ);
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

} // namespace

std::vector<Vec3> ConvexHullPoints(const Mesh& mesh, size_t maxPoints) {
    HullPointFinder finder;
    return finder.Find(mesh.positions, maxPoints);
}

std::vector<Vec3> HullPointFinder::Find(std::span<const Vec3> pos, size_t maxPoints) {
    if (pos.empty() || maxPoints == 0)
        return {};
    if (pos.size() <= maxPoints)
        return Distinct({pos.begin(), pos.end()});
    std::vector<Vec3> distinct =
        pos.size() <= 4 * maxPoints ? Distinct({pos.begin(), pos.end()}) : std::vector<Vec3>{};
    if (!distinct.empty() && distinct.size() <= maxPoints)
        return distinct;
    // As Mesh::bounds() does it: glm::min(a, b) is b < a ? b : a by component, glm::max(a, b) a < b ? b : a.
    Vec3 mn = pos[0], mx = pos[0];
    for (auto& p : pos) {
        mn.x = p.x < mn.x ? p.x : mn.x;
        mn.y = p.y < mn.y ? p.y : mn.y;
        mn.z = p.z < mn.z ? p.z : mn.z;
        mx.x = mx.x < p.x ? p.x : mx.x;
        mx.y = mx.y < p.y ? p.y : mx.y;
        mx.z = mx.z < p.z ? p.z : mx.z;
    }
    const Vec3 center = Bounds::FromMinMax(mn, mx).center;
    MakeDirections(maxPoints);
    BuildChunks(pos, center);
    FindLowerBounds();

    // The first position that reaches farthest along each direction: the positions in index order, each
    // replacing the best so far only when strictly farther. A chunk whose box cannot reach a direction's
    // lower bound holds no position that could end up best for it, so it is left out for that direction.
    // Rounding is monotonic, so a box bounds every dot product computed inside it; the slack covers a
    // compiler that fuses the multiply and add, and a box that is not finite bounds nothing.
    const size_t padded = dx_.size();
    const float slack = 1e-5f * std::max({mx.x - mn.x, mx.y - mn.y, mx.z - mn.z});
    const bool bounded = std::isfinite(slack) && std::isfinite(glm::dot(center, center));
    best_.assign(padded, -INFINITY);
    arg_.assign(padded, 0);
    constexpr size_t kQuads = kChunk / 4;
    for (size_t c = 0; c < chunkCount_; ++c) {
        const float* box = &boxes_[c * 6];
        const F4 lx = Splat(box[0]), ly = Splat(box[1]), lz = Splat(box[2]), hx = Splat(box[3]),
                 hy = Splat(box[4]), hz = Splat(box[5]), extra = Splat(slack);
        const std::uint32_t begin = std::uint32_t(c * kChunk);
        F4 px[kQuads], py[kQuads], pz[kQuads];
        for (size_t q = 0; q < kQuads; ++q) {
            px[q] = Load(&x_[begin + 4 * q]);
            py[q] = Load(&y_[begin + 4 * q]);
            pz[q] = Load(&z_[begin + 4 * q]);
        }
        for (size_t b = 0; b < padded; b += 4) {
            const F4 x = Load(&dx_[b]), y = Load(&dy_[b]), z = Load(&dz_[b]);
            const F4 reach = Greater(lx * x, hx * x) + Greater(ly * y, hy * y) + Greater(lz * z, hz * z);
            const I4 open = ~(reach + extra < Load(&lower_[b]));
            std::uint32_t lanes[4];
            std::memcpy(lanes, &open, sizeof lanes);
            std::uint64_t any[2];
            std::memcpy(any, &open, sizeof any);
            if (bounded && !(any[0] | any[1]))
                continue;
            for (size_t i = b; i < b + 4; ++i) {
                if (bounded && !lanes[i - b])
                    continue;
                const F4 ddx = Splat(dx_[i]), ddy = Splat(dy_[i]), ddz = Splat(dz_[i]);
                F4 dots[kQuads];
                F4 m = Splat(NAN);
                for (size_t q = 0; q < kQuads; ++q) {
                    dots[q] = px[q] * ddx + py[q] * ddy + pz[q] * ddz;
                    m = Farther(dots[q], m);
                }
                const float most = Farther(Farther(m[0], m[1]), Farther(m[2], m[3]));
                if (!(most > best_[i]))
                    continue;
                // The first of the chunk's positions that reaches that far.
                for (std::uint32_t q = 0; q < kChunk; ++q)
                    if (dots[q / 4][q % 4] == most) {
                        best_[i] = most;
                        arg_[i] = begin + q;
                        break;
                    }
            }
        }
    }
    std::vector<Vec3> out;
    out.reserve(maxPoints);
    for (size_t i = 0; i < maxPoints; ++i)
        out.push_back(pos[arg_[i]]);
    return Distinct(std::move(out));
}

// Directions of a Fibonacci spiral over the sphere, by component, padded to a multiple of four by
// repeating the last one.
void HullPointFinder::MakeDirections(size_t count) {
    if (directions_ == count)
        return;
    directions_ = count;
    const size_t padded = (count + 3) / 4 * 4;
    dx_.resize(padded);
    dy_.resize(padded);
    dz_.resize(padded);
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (size_t i = 0; i < padded; ++i) {
        const size_t j = std::min(i, count - 1);
        double y = 1.0 - 2.0 * (double(j) + 0.5) / double(count), r = std::sqrt(1.0 - y * y),
               a = golden * double(j);
        dx_[i] = float(r * std::cos(a));
        dy_[i] = float(y);
        dz_[i] = float(r * std::sin(a));
    }
}

// The positions moved by -center, by component, in chunks of kChunk (the last one padded with NaN, which
// is never farther than anything), and each chunk's box: low x, y, z, then high x, y, z.
void HullPointFinder::BuildChunks(std::span<const Vec3> pos, const Vec3& center) {
    const size_t count = pos.size();
    chunkCount_ = (count + kChunk - 1) / kChunk;
    const size_t points = chunkCount_ * kChunk;
    x_.resize(points);
    y_.resize(points);
    z_.resize(points);
    for (size_t v = 0; v < count; ++v) {
        x_[v] = pos[v].x - center.x;
        y_[v] = pos[v].y - center.y;
        z_[v] = pos[v].z - center.z;
    }
    std::fill(x_.begin() + count, x_.end(), NAN);
    std::fill(y_.begin() + count, y_.end(), NAN);
    std::fill(z_.begin() + count, z_.end(), NAN);
    boxes_.resize(chunkCount_ * 6);
    const float* axis[3] = {x_.data(), y_.data(), z_.data()};
    for (size_t c = 0; c < chunkCount_; ++c)
        for (int a = 0; a < 3; ++a) {
            // These comparisons skip NaN.
            F4 lo = Splat(INFINITY), hi = Splat(-INFINITY);
            for (size_t i = c * kChunk; i < (c + 1) * kChunk; i += 4) {
                const F4 v = Load(axis[a] + i);
                lo = Select(v < lo, v, lo);
                hi = Greater(v, hi);
            }
            boxes_[c * 6 + size_t(a)] = std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
            boxes_[c * 6 + 3 + size_t(a)] = std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
        }
}

// A lower bound on how far the positions reach along each direction: how far the first position of
// every chunk reaches.
void HullPointFinder::FindLowerBounds() {
    const size_t padded = dx_.size();
    lower_.assign(padded, -INFINITY);
    for (size_t c = 0; c < chunkCount_; ++c) {
        const F4 px = Splat(x_[c * kChunk]), py = Splat(y_[c * kChunk]), pz = Splat(z_[c * kChunk]);
        for (size_t i = 0; i < padded; i += 4) {
            const F4 d = px * Load(&dx_[i]) + py * Load(&dy_[i]) + pz * Load(&dz_[i]);
            Store(&lower_[i], Greater(d, Load(&lower_[i])));
        }
    }
}

} // namespace sawfly
