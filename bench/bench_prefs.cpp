// Cost of durable preference writes on a real file under /tmp (each commit waits for fsync).
#include "platform/prefs/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using sawfly::PreferenceStore;

// A store in a fresh folder under /tmp, removed afterwards.
struct BenchStore {
    BenchStore() {
        std::string tmpl = "/tmp/sawfly-bench-prefs-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
        store = PreferenceStore::Open(dir / "prefs.db");
    }
    ~BenchStore() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<PreferenceStore> store;
};

// What the game saves at the end of a level: one batch of five keys.
void BM_DurableTransactionFiveKeys(benchmark::State& state) {
    BenchStore b;
    int n = 0;
    for (auto _ : state) {
        auto tx = b.store->BeginTransaction();
        b.store->SetFloat("SoundVolume", 0.75f);
        b.store->SetInt("CurrentLevel", n % 40);
        b.store->SetInt("TotalScore", n * 10);
        b.store->SetString("Theme", "Sunset");
        b.store->SetInt("Stars", n % 4);
        if (!tx.Commit())
            state.SkipWithError("commit failed");
        ++n;
    }
}
BENCHMARK(BM_DurableTransactionFiveKeys)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// One write outside a transaction: durable on its own.
void BM_DurableSingleWrite(benchmark::State& state) {
    BenchStore b;
    int n = 0;
    for (auto _ : state)
        b.store->SetInt("TotalScore", n++);
}
BENCHMARK(BM_DurableSingleWrite)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

void BM_Read(benchmark::State& state) {
    BenchStore b;
    b.store->SetInt("TotalScore", 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(b.store->GetInt("TotalScore"));
}
BENCHMARK(BM_Read)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
