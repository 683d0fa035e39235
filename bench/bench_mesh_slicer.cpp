// Slicing closed meshes by a plane: cost per source triangle, caps and collider points included.
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/MeshSlicer.h"

#include <benchmark/benchmark.h>

using namespace sawfly;

namespace {

// segments * (2 * rings - 2) triangles.
Mesh SphereOf(std::int64_t triangles) {
    return triangles <= 2000 ? MakeSphere(0.5f, 40, 26) : MakeSphere(0.5f, 100, 101);
}

void Report(benchmark::State& state, const Mesh& mesh) {
    const double tris = double(mesh.TriangleCount());
    state.counters["triangles"] = tris;
    // Seconds per source triangle (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_triangle"] = benchmark::Counter(
        tris * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SliceSphere(benchmark::State& state) {
    const Mesh mesh = SphereOf(state.range(0));
    const Plane plane(Vec3(0.3f, 0.9f, 0.2f), Vec3(0, 0.05f, 0));
    SliceOptions options;
    options.hullPoints = size_t(state.range(1));
    for (auto _ : state) {
        auto result = SliceMesh(mesh, plane, options);
        benchmark::DoNotOptimize(result);
    }
    Report(state, mesh);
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
    for (auto _ : state) {
        auto result = SliceMesh(mesh, plane);
        benchmark::DoNotOptimize(result);
    }
    Report(state, mesh);
}
BENCHMARK(BM_SliceTorusLengthwise)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
