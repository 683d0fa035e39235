// The whole level report: every level of the build played five times by the autoplayer, each
// run a headless process of its own, spread over the machine's cores.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

void BM_ReportOfEveryLevelFiveTimes(benchmark::State& state) {
    const std::string sawfly =
        (fs::canonical("/proc/self/exe").parent_path().parent_path() / "sawfly").string();
    const fs::path page =
        fs::temp_directory_path() / ("sawfly-bench-report-" + std::to_string(getpid()) + ".html");
    const std::string command = "'" + sawfly + "' --report '" + page.string() + "' --runs 5 --content '" +
                                SAWFLY_SOURCE_DIR + "/content' > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            return state.SkipWithError(("sawfly --report failed: " + command).c_str());
    fs::remove(page);
    state.counters["jobs"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_ReportOfEveryLevelFiveTimes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
