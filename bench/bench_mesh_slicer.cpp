// Slicing closed meshes by a plane: cost per source triangle, caps and collider points included.
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/MeshSlicer.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace sawfly;

namespace {

// segments * (2 * rings - 2) triangles.
Mesh SphereOf(std::int64_t triangles) {
    return triangles <= 2000 ? MakeSphere(0.5f, 40, 26) : MakeSphere(0.5f, 100, 101);
}

// Times the loop of `slice` and reports nanoseconds of a whole slice (halves, caps and collider points)
// per source triangle, as a plain number.
template <class Slice> void Measure(benchmark::State& state, const Mesh& mesh, Slice slice) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        slice();
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double tris = double(mesh.TriangleCount());
    state.counters["triangles"] = tris;
    state.counters["ns_per_triangle"] = ns / (tris * double(state.iterations()));
}

void BM_SliceSphere(benchmark::State& state) {
    const Mesh mesh = SphereOf(state.range(0));
    const Plane plane(Vec3(0.3f, 0.9f, 0.2f), Vec3(0, 0.05f, 0));
    SliceOptions options;
    options.hullPoints = size_t(state.range(1));
    Measure(state, mesh, [&] {
        auto result = SliceMesh(mesh, plane, options);
        benchmark::DoNotOptimize(result);
    });
}
// Args: source triangles, collider points per half (0: none).
BENCHMARK(BM_SliceSphere)
    ->Args({2000, 64})
    ->Args({20000, 64})
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Unit(benchmark::kMicrosecond);

// A torus cut lengthwise: every cap is a ring with a hole.
void BM_SliceTorusLengthwise(benchmark::State& state) {
    const Mesh mesh = MakeTorus(0.5f, 0.2f, 200, 50); // 20,000 triangles
    const Plane plane(Vec3(0.05f, 1, 0.02f), Vec3(0, 0.01f, 0));
    Measure(state, mesh, [&] {
        auto result = SliceMesh(mesh, plane);
        benchmark::DoNotOptimize(result);
    });
}
BENCHMARK(BM_SliceTorusLengthwise)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
