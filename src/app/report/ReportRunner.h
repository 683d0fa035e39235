#pragma once
#include "app/common/ProgramOptions.h"
#include "app/report/ReportFigures.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sawfly {

// One run to play: a level, from a fresh data folder, on its own seed.
struct ReportRun {
    PlayerSkill skill = PlayerSkill::expert;
    int level = 0;
    int run = 0;
    std::uint32_t seed = 0;
};

// The runs of a report: for each skill, every level `runs` times, level by level. Run r of
// level n has the seed `firstSeed` + 1000 (n - 1) + r - 1, whatever the skill, so the skills
// meet the same levels.
std::vector<ReportRun> PlanReportRuns(int levels, int runs, std::uint32_t firstSeed,
                                      const std::vector<PlayerSkill>& skills = {PlayerSkill::expert});

// What every run of a report is given beyond its own level and seed.
struct ReportRunSetup {
    std::string contentDir;
    int battery = 0, strength = 0; // > 0: the upgrades bought (--upgrades)
};

// Plays runs as separate processes of the `sawfly` program at `program`, at most `jobs` at
// a time, each headless on the autoplayer from its own folder under `workFolder`, started at
// its level through the saved progress and stopped when that level has been played once.
// `progress` hears each run as it ends. False, with `error` naming the run and the end of
// its log, when a run cannot be started, fails or leaves no result; the runs still going
// are stopped then.
bool PlayReportRuns(const std::vector<ReportRun>& plan, const std::filesystem::path& program,
                    const ReportRunSetup& setup, const std::filesystem::path& workFolder, int jobs,
                    std::vector<RunOutcome>& outcomes, std::string& error,
                    const std::function<void(const RunOutcome&, size_t done)>& progress = {});

// Plays the same runs as PlayReportRuns, each a world of its own on one of `threads`
// threads in this process: the same outcomes, without a process start-up for each, and the
// content made once for all of them.
bool PlayReportRunsOnThreads(const std::vector<ReportRun>& plan, const ReportRunSetup& setup,
                             const std::filesystem::path& workFolder, int threads,
                             std::vector<RunOutcome>& outcomes, std::string& error,
                             const std::function<void(const RunOutcome&, size_t done)>& progress = {});

// `sawfly --report FILE`: plays the runs, writes the page and prints the table. Returns the
// exit status.
int RunReport(const ProgramOptions& options);

} // namespace sawfly
