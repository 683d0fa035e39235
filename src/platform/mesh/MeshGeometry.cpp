#include "platform/mesh/MeshGeometry.h"

#include <algorithm>
#include <cmath>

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
    Vec3 mn = pos[0], mx = pos[0];
    for (auto& p : pos) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    const Vec3 center = Bounds::FromMinMax(mn, mx).center;
    BuildCells(pos, center, mn, mx);
    // A box bounds every dot product computed inside it, since rounding is monotonic; the slack covers a
    // compiler that fuses the multiply and add.
    const float slack = 1e-5f * std::max({mx.x - mn.x, mx.y - mn.y, mx.z - mn.z});
    const size_t cells = cellChunks_.size() - 1;
    reach_.resize(std::max(cells, chunkLo_.size()));

    // For each of the Fibonacci spiral's directions, the first position that reaches farthest along it: the
    // cell and the chunk that may reach farthest are searched first, then only those that may still beat it.
    const size_t k = maxPoints;
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    std::vector<Vec3> out;
    out.reserve(k);
    for (size_t j = 0; j < k; ++j) {
        const double y = 1.0 - 2.0 * (double(j) + 0.5) / double(k), r = std::sqrt(1.0 - y * y),
                     a = golden * double(j);
        const Vec3 d(float(r * std::cos(a)), float(y), float(r * std::sin(a)));
        auto reachOf = [&](const Vec3& boxLo, const Vec3& boxHi) {
            const Vec3 lo = boxLo * d, hi = boxHi * d;
            return std::max(lo.x, hi.x) + std::max(lo.y, hi.y) + std::max(lo.z, hi.z);
        };
        const float* __restrict lx = cellBox_[0].data();
        const float* __restrict ly = cellBox_[1].data();
        const float* __restrict lz = cellBox_[2].data();
        const float* __restrict hx = cellBox_[3].data();
        const float* __restrict hy = cellBox_[4].data();
        const float* __restrict hz = cellBox_[5].data();
        float* __restrict reach = reach_.data();
        for (size_t c = 0; c < cells; ++c)
            reach[c] = std::max(lx[c] * d.x, hx[c] * d.x) + std::max(ly[c] * d.y, hy[c] * d.y) +
                       std::max(lz[c] * d.z, hz[c] * d.z);
        float best = -INFINITY;
        std::uint32_t arg = 0;
        auto searchChunk = [&](size_t k) {
            // A chunk's points are in index order, so the first farthest one wins within it.
            float chunkBest = -INFINITY;
            std::uint32_t chunkArg = 0;
            for (std::uint32_t i = chunkStart_[k], e = chunkStart_[k + 1]; i < e; ++i) {
                const float dot = x_[i] * d.x + y_[i] * d.y + z_[i] * d.z;
                const bool better = dot > chunkBest;
                chunkBest = better ? dot : chunkBest;
                chunkArg = better ? index_[i] : chunkArg;
            }
            if (chunkBest > best || (chunkBest == best && chunkArg < arg)) {
                best = chunkBest;
                arg = chunkArg;
            }
        };
        auto searchCell = [&](size_t c) {
            const std::uint32_t b = cellChunks_[c], e = cellChunks_[c + 1];
            std::uint32_t first = b;
            for (std::uint32_t k = b; k < e; ++k) {
                chunkReach_[k] = reachOf(chunkLo_[k], chunkHi_[k]);
                if (chunkReach_[k] > chunkReach_[first])
                    first = k;
            }
            searchChunk(first);
            for (std::uint32_t k = b; k < e; ++k)
                if (k != first && !(chunkReach_[k] + slack < best))
                    searchChunk(k);
        };
        size_t first = 0;
        for (size_t c = 1; c < cells; ++c)
            if (reach[c] > reach[first])
                first = c;
        searchCell(first);
        for (size_t c = 0; c < cells; ++c)
            if (c != first && !(reach[c] + slack < best))
                searchCell(c);
        out.push_back(pos[arg]);
    }
    return Distinct(std::move(out));
}

// Sorts the positions, moved by -center, into a coarse grid (stable, so each cell keeps index order) and
// cuts each cell into small chunks with their boxes. The grid is sized for surfaces: a few hundred points a
// cell.
void HullPointFinder::BuildCells(std::span<const Vec3> pos, const Vec3& center, const Vec3& mn,
                                 const Vec3& mx) {
    const std::uint32_t count = std::uint32_t(pos.size());
    const int side = std::clamp(int(std::sqrt(float(count) / 256.f)) + 1, 1, 16);
    const Vec3 extent = mx - mn;
    const float longest = std::max({extent.x, extent.y, extent.z});
    int n[3];
    float scale[3], top[3];
    for (int a = 0; a < 3; ++a) {
        n[a] = longest > 0 && extent[a] > 0 ? std::clamp(int(std::ceil(side * extent[a] / longest)), 1, side)
                                            : 1;
        scale[a] = extent[a] > 0 && std::isfinite(extent[a]) ? float(n[a]) / extent[a] : 0.f;
        top[a] = float(n[a] - 1);
    }
    const std::uint32_t cells = std::uint32_t(n[0] * n[1] * n[2]);
    cellOf_.resize(count);
    cellStart_.assign(cells + 1, 0);
    // max(0, x) first, so NaN lands in cell 0.
    auto coord = [&](float p, int a) { return int(std::min(std::max(0.f, (p - mn[a]) * scale[a]), top[a])); };
    for (std::uint32_t v = 0; v < count; ++v) {
        const Vec3& p = pos[v];
        cellOf_[v] = std::uint32_t((coord(p.z, 2) * n[1] + coord(p.y, 1)) * n[0] + coord(p.x, 0));
        ++cellStart_[cellOf_[v] + 1];
    }
    for (std::uint32_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
    x_.resize(count);
    y_.resize(count);
    z_.resize(count);
    index_.resize(count);
    for (std::uint32_t v = 0; v < count; ++v) {
        const std::uint32_t i = cursor_[cellOf_[v]]++;
        x_[i] = pos[v].x - center.x;
        y_[i] = pos[v].y - center.y;
        z_[i] = pos[v].z - center.z;
        index_[i] = v;
    }
    // Each cell's points in chunks of kChunk with their boxes; empty cells are dropped.
    constexpr std::uint32_t kChunk = 16;
    for (auto& b : cellBox_)
        b.clear();
    chunkLo_.clear();
    chunkHi_.clear();
    chunkStart_.clear();
    cellChunks_.assign(1, 0);
    for (std::uint32_t c = 0; c < cells; ++c) {
        const std::uint32_t b = cellStart_[c], e = cellStart_[c + 1];
        if (b == e)
            continue;
        Vec3 cellLo(x_[b], y_[b], z_[b]), cellHi = cellLo;
        for (std::uint32_t s = b; s < e; s += kChunk) {
            Vec3 lo(x_[s], y_[s], z_[s]), hi = lo;
            for (std::uint32_t i = s + 1; i < std::min(e, s + kChunk); ++i) {
                const Vec3 p(x_[i], y_[i], z_[i]);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            chunkStart_.push_back(s);
            chunkLo_.push_back(lo);
            chunkHi_.push_back(hi);
            cellLo = glm::min(cellLo, lo);
            cellHi = glm::max(cellHi, hi);
        }
        for (int a = 0; a < 3; ++a) {
            cellBox_[a].push_back(cellLo[a]);
            cellBox_[3 + a].push_back(cellHi[a]);
        }
        cellChunks_.push_back(std::uint32_t(chunkStart_.size()));
    }
    chunkStart_.push_back(count);
    chunkReach_.resize(chunkLo_.size());
}

} // namespace sawfly
