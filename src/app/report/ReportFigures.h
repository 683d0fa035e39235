#pragma once
#include "app/common/PlayerModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sawfly {

// What one autoplayed run of one level gave.
struct RunOutcome {
    PlayerSkill skill = PlayerSkill::expert;
    int level = 0;
    int run = 0; // 1-based within the level
    std::uint32_t seed = 0;
    std::string ending; // the ending's name, as the game writes it
    bool won = false;
    int stars = 0;
    int score = 0;
    double seconds = 0; // game time from the title swipe to the level's end
    int livesLost = 0;
};

// The figures of one level over its runs: every mean is over all runs, won or lost.
struct LevelFigures {
    PlayerSkill skill = PlayerSkill::expert;
    int level = 0;
    std::string ending;
    int runs = 0;
    double winRate = 0; // 0..1
    double meanStars = 0;
    double meanScore = 0;
    double meanSeconds = 0;
    double meanLivesLost = 0;
};

// One row a skill and level: skill by skill (in PlayerSkill's order), each in level order,
// whatever order the runs come in.
std::vector<LevelFigures> Summarise(std::vector<RunOutcome> runs);

// The rows of each skill, in the order of Summarise.
struct SkillFigures {
    PlayerSkill skill;
    std::vector<LevelFigures> levels;
};
std::vector<SkillFigures> BySkill(const std::vector<LevelFigures>& rows);

// A figure of the table, as the page and the terminal show it.
struct FigureColumn {
    const char* title;
    const char* unit; // "" when none
    int places;       // decimals shown
    double (*value)(const LevelFigures&);
};
const std::vector<FigureColumn>& FigureColumns();

// `v` with `places` decimals and a "." whatever the locale.
std::string Fixed(double v, int places);

// The table as plain text, one line a level under a header; with several skills, a table
// for each under its name.
std::string FiguresTable(const std::vector<LevelFigures>& levels);

} // namespace sawfly
