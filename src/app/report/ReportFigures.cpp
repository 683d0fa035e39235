/*
 * Boils the outcomes of single runs down to means for each skill and level, and prints them as
 * text. Summarise makes the rows, BySkill cuts them into groups and FiguresTable prints a table
 * for each group. BySkill only compares neighbouring rows, so it needs them skill by skill, as
 * Summarise returns them. FigureColumns is the one list of figures that tables and charts go
 * through, so a figure added there reaches them all.
 */
#include "app/report/ReportFigures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace sawfly {

std::vector<LevelFigures> Summarise(std::vector<RunOutcome> runs) {
    // `runs` is a copy, so the caller's order stays. With the runs sorted, the doubles are added
    // in the same order however the runs finished, so the means agree to the last bit, and the
    // ending comes from the lowest-numbered run that has one.
    std::sort(runs.begin(), runs.end(), [](const RunOutcome& a, const RunOutcome& b) {
        return std::tuple(a.skill, a.level, a.run) < std::tuple(b.skill, b.level, b.run);
    });
    std::map<std::pair<PlayerSkill, int>, LevelFigures> byLevel;
    for (const RunOutcome& r : runs) {
        LevelFigures& f = byLevel[{r.skill, r.level}];
        f.skill = r.skill;
        f.level = r.level;
        if (f.ending.empty())
            f.ending = r.ending;
        ++f.runs;
        // The mean fields hold plain sums until the loop below divides them: 3 wins in 5 runs
        // stand as 3 here and end as 0.6. A row exists only once a run has reached it, so the
        // divisor is at least 1.
        f.winRate += r.won ? 1 : 0;
        f.meanStars += r.stars;
        f.meanScore += r.score;
        f.meanSeconds += r.seconds;
        f.meanLivesLost += r.livesLost;
    }
    std::vector<LevelFigures> out;
    for (auto& [level, f] : byLevel) {
        const double n = f.runs;
        f.winRate /= n;
        f.meanStars /= n;
        f.meanScore /= n;
        f.meanSeconds /= n;
        f.meanLivesLost /= n;
        out.push_back(f);
    }
    return out;
}

std::vector<SkillFigures> BySkill(const std::vector<LevelFigures>& rows) {
    std::vector<SkillFigures> out;
    for (const LevelFigures& f : rows) {
        // A new group starts where the skill changes from the row before. Rows of one skill that
        // were not next to each other would end up in two groups.
        if (out.empty() || out.back().skill != f.skill)
            out.push_back({f.skill, {}});
        out.back().levels.push_back(f);
    }
    return out;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The functions capture nothing, which lets them convert to the plain pointer in
// FigureColumn.
const std::vector<FigureColumn>& FigureColumns() {
    static const std::vector<FigureColumn> columns{
        {"Win rate", "%", 0, [](const LevelFigures& f) { return f.winRate * 100; }},
        {"Mean stars", "", 2, [](const LevelFigures& f) { return f.meanStars; }},
        {"Mean score", "", 1, [](const LevelFigures& f) { return f.meanScore; }},
        {"Mean time", "s", 1, [](const LevelFigures& f) { return f.meanSeconds; }},
        {"Lives lost", "", 2, [](const LevelFigures& f) { return f.meanLivesLost; }},
    };
    return columns;
}

std::string Fixed(double v, int places) {
    // Rounded first, so that -0.0001 shows as 0 and not as -0.
    const double scale = std::pow(10.0, places);
    v = std::round(v * scale) / scale;
    // Minus zero compares equal to 0, so this assignment drops its sign.
    if (v == 0)
        v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, places);
    // to_chars writes no closing null, so the end of the text is taken from r.ptr.
    return std::string(buf, r.ptr);
}

namespace {

void SkillTable(std::ostringstream& s, const std::vector<LevelFigures>& levels) {
    // Pads on the left; a text wider than its column is written whole and pushes the rest of the
    // line to the right.
    auto cell = [&](const std::string& text, size_t width) {
        s << std::string(width > text.size() ? width - text.size() : 0, ' ') << text;
    };
    // INTERACTIVE_CLOSE_UP_BOSS_BATTLE has 32 characters, which leaves one space after it.
    const size_t endingWidth = 33;
    cell("Level", 5);
    s << "  "
      << "Ending" << std::string(endingWidth - 6, ' ');
    cell("Runs", 5);
    for (const FigureColumn& c : FigureColumns()) {
        std::string title = c.title;
        if (*c.unit)
            title += std::string(" (") + c.unit + ")";
        cell(title, 14);
    }
    s << "\n";
    for (const LevelFigures& f : levels) {
        cell(std::to_string(f.level), 5);
        s << "  " << f.ending
          << std::string(endingWidth > f.ending.size() ? endingWidth - f.ending.size() : 1, ' ');
        cell(std::to_string(f.runs), 5);
        for (const FigureColumn& c : FigureColumns())
            cell(Fixed(c.value(f), c.places), 14);
        s << "\n";
    }
}

} // namespace

std::string FiguresTable(const std::vector<LevelFigures>& levels) {
    std::ostringstream s;
    const std::vector<SkillFigures> skills = BySkill(levels);
    // No rows at all come here too, and give the header line alone.
    if (skills.size() <= 1) {
        SkillTable(s, levels);
        return s.str();
    }
    for (const SkillFigures& k : skills) {
        s << "skill " << SkillName(k.skill) << ":\n";
        SkillTable(s, k.levels);
    }
    return s.str();
}

} // namespace sawfly
