/*
 * Counts the open edges and degenerate triangles of a mesh. Weld first gives each position the id
 * of a representative within tolerance, adding a new one where none is found. CheckSurface then
 * walks the triangles by those ids and sums edge directions, so that matching neighbours cancel
 * out. A mesh without triangles yields zero counts and so reports closed.
 */
#include "platform/mesh/MeshChecks.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace sawfly {

namespace {

struct CellKey {
    std::int64_t x, y, z;
    bool operator==(const CellKey&) const = default;
};

struct CellHash {
    size_t operator()(const CellKey& k) const {
        return size_t(k.x * 73856093ll ^ k.y * 19349663ll ^ k.z * 83492791ll);
    }
};

// Welded id of every position.
std::vector<std::uint32_t> Weld(const std::vector<Vec3>& positions, float tolerance) {
    std::unordered_map<CellKey, std::vector<std::uint32_t>, CellHash> cells;
    std::vector<std::uint32_t> id(positions.size());
    std::vector<std::uint32_t> reps;
    const float cell = std::max(tolerance, 1e-12f);
    for (std::uint32_t i = 0; i < positions.size(); ++i) {
        const Vec3& p = positions[i];
        CellKey k{std::int64_t(std::floor(p.x / cell)), std::int64_t(std::floor(p.y / cell)),
                  std::int64_t(std::floor(p.z / cell))};
        std::uint32_t found = ~0u;
        // A position within tolerance can lie across a cell border, so the 27 cells around it are
        // searched until one matches.
        for (int dx = -1; dx <= 1 && found == ~0u; ++dx)
            for (int dy = -1; dy <= 1 && found == ~0u; ++dy)
                for (int dz = -1; dz <= 1 && found == ~0u; ++dz) {
                    auto it = cells.find({k.x + dx, k.y + dy, k.z + dz});
                    if (it == cells.end())
                        continue;
                    // Only representatives are compared, so welds do not chain: with tolerance 1,
                    // x = 0, 0.8 and 1.6 get ids 0, 0 and 1.
                    for (auto r : it->second)
                        if (glm::length(positions[reps[r]] - p) <= tolerance) {
                            found = r;
                            break;
                        }
                }
        if (found == ~0u) {
            found = std::uint32_t(reps.size());
            reps.push_back(i);
            cells[k].push_back(found);
        }
        id[i] = found;
    }
    return id;
}

} // namespace

SurfaceCheck CheckSurface(const Mesh& mesh, float weldTolerance, float minAreaRatio) {
    SurfaceCheck check;
    const auto id = Weld(mesh.positions, weldTolerance);
    std::unordered_map<std::uint64_t, int> edges; // (lo, hi) -> count of lo->hi minus count of hi->lo
    for (auto& sm : mesh.subMeshes)
        for (size_t t = 0; t + 2 < sm.size(); t += 3) {
            const Vec3 &a = mesh.positions[sm[t]], &b = mesh.positions[sm[t + 1]],
                       &c = mesh.positions[sm[t + 2]];
            float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
            float area2 = glm::length(glm::cross(b - a, c - a));
            std::uint32_t w[3] = {id[sm[t]], id[sm[t + 1]], id[sm[t + 2]]};
            // The negated comparison also catches a NaN area. A skipped triangle adds no edges, so
            // its neighbours' edges may count as open.
            if (w[0] == w[1] || w[1] == w[2] || w[2] == w[0] || !(area2 > minAreaRatio * longest * longest)) {
                ++check.degenerateTriangles;
                continue;
            }
            for (int e = 0; e < 3; ++e) {
                std::uint32_t from = w[e], to = w[(e + 1) % 3];
                std::uint64_t key =
                    from < to ? (std::uint64_t(from) << 32 | to) : (std::uint64_t(to) << 32 | from);
                // Under one key, 3 to 7 adds 1 and 7 to 3 takes 1 away, leaving 0. Two triangles
                // running the same way leave 2, and both count as open.
                edges[key] += from < to ? 1 : -1;
            }
        }
    for (auto& [key, balance] : edges)
        check.openEdges += size_t(std::abs(balance));
    return check;
}

} // namespace sawfly
