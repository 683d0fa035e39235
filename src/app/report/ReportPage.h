#pragma once
#include "app/report/ReportFigures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sawfly {

struct ReportSetup {
    int runs = 0;                  // runs of each level
    std::uint32_t firstSeed = 0;   // the seed of each level's first run
    int battery = 0, strength = 0; // the upgrade levels every run started with (0: the first run's)
};

// A self-contained HTML page: a table of the levels' figures for each skill, an SVG chart of
// each figure against the level number with a line per skill, and every run's own line. Nothing in it depends
// on how the runs were spread over processes or on when they ran.
std::string ReportPage(const std::vector<LevelFigures>& levels, const std::vector<RunOutcome>& runs,
                       const ReportSetup& setup);

// One figure against the level number, as an <svg> element: a line for each skill.
std::string FigureChart(const FigureColumn& figure, const std::vector<SkillFigures>& skills);

} // namespace sawfly
