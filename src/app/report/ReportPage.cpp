/*
 * Builds the whole HTML report in one string, written from top to bottom into a stream. ReportPage
 * groups the rows by skill, writes a table for each group, asks FigureChart for one SVG per figure
 * and ends with a table of the single runs. The charts carry only class names and the colours of
 * the skills; their other looks come from the style block that ReportPage writes, so the class
 * names in both must agree. The helpers at the top escape text, choose axis steps and make the
 * headings that tables and charts share.
 */
#include "app/report/ReportPage.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

namespace sawfly {

namespace {

// Works on one character at a time, so the & of an entity just written is not escaped again. A
// single quote passes unchanged, so an attribute that holds the result must stand in double
// quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Decides both the shaded table row and the ringed chart point, by an exact match with the
// ending's name.
bool IsBoss(const std::string& ending) {
    return ending == "INTERACTIVE_CLOSE_UP_BOSS_BATTLE";
}

// A round step that splits 0..`top` into about four parts.
double TickStep(double top) {
    // A figure that is 0 on every level, such as no lives lost, still needs an axis, and log10 has
    // no finite value for 0.
    if (top <= 0)
        return 1;
    // For a top of 100 the raw step is 25 and the magnitude 10; 10 and 20 are too small, so 2.5 *
    // 10 = 25 is taken. For a top of 7 the raw step 1.75 becomes 2.
    const double raw = top / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * magnitude)
            return m * magnitude;
    // The loop ends without a match only if rounding in the logarithm made the magnitude too
    // small.
    return 10 * magnitude;
}

int StepPlaces(double step) {
    // The 1e-9 absorbs rounding in the logarithm: a step of 0.1 whose value came out a hair above
    // 1 would otherwise be rounded up to 2 decimals.
    return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// Gives "Win rate (%)" for a figure with a unit and the bare title for one whose unit is the empty
// string. The unit must not be null, as its first character is read.
std::string HeaderCell(const FigureColumn& c) {
    std::string title = c.title;
    if (*c.unit)
        title += std::string(" (") + c.unit + ")";
    return title;
}

} // namespace

// The key, the line and the points of a skill all take their colour from here, so they match.
// Without a default case, compilers can warn when a new skill has no colour; the last return
// covers values outside the enum.
static const char* SkillColour(PlayerSkill skill) {
    switch (skill) {
    case PlayerSkill::novice:
        return "#2f9e5b";
    case PlayerSkill::casual:
        return "#e08a1e";
    case PlayerSkill::expert:
        return "#3a6ee8";
    case PlayerSkill::idle:
        return "#8a8f9c";
    case PlayerSkill::sweep:
        return "#a34fc9";
    }
    return "#000";
}

// Goes over the data once to find the highest value and the level numbers, fixes the scales from
// these, and then draws in order: title, key, grid, axis labels and, last, the lines with their
// points. SVG paints later elements over earlier ones, so this order keeps the data on top of the
// grid.
std::string FigureChart(const FigureColumn& figure, const std::vector<SkillFigures>& skills) {
    // The margins hold the title above, the tick labels at the left and the level numbers below.
    // They leave a plot 488 wide and 204 high.
    constexpr double W = 560, H = 280, left = 56, right = 16, top = 34, bottom = 42;
    const double plotW = W - left - right, plotH = H - top - bottom;
    double highest = 0;
    std::vector<int> levelNumbers;
    // The level numbers are gathered over all skills, each once, so every skill is drawn on the
    // same x axis even if one lacks a level.
    for (const SkillFigures& k : skills)
        for (const LevelFigures& f : k.levels) {
            highest = std::max(highest, figure.value(f));
            if (std::find(levelNumbers.begin(), levelNumbers.end(), f.level) == levelNumbers.end())
                levelNumbers.push_back(f.level);
        }
    std::sort(levelNumbers.begin(), levelNumbers.end());
    // The win rate always runs to 100 %.
    if (std::string(figure.unit) == "%")
        highest = 100;
    const double step = TickStep(highest);
    // The axis ends on a whole step: a highest value of 7 with step 2 gives 8. The 1e-9 keeps a
    // quotient that is whole but for rounding from adding an empty step, and the lower bound of
    // one step keeps yAt from dividing by 0.
    const double ceiling = std::max(step, std::ceil(highest / step - 1e-9) * step);
    const size_t n = levelNumbers.size();
    // Levels are spaced evenly by their place in the sorted list, not by their number: levels 1, 2
    // and 5 stand at 56, 300 and 544. A single level goes to the middle, which also avoids
    // dividing by n - 1 = 0.
    auto xAt = [&](int level) {
        const size_t i = static_cast<size_t>(std::find(levelNumbers.begin(), levelNumbers.end(), level) -
                                             levelNumbers.begin());
        return left + (n > 1 ? plotW * static_cast<double>(i) / static_cast<double>(n - 1) : plotW / 2);
    };
    // SVG's y grows downwards, hence the 1 - v / ceiling: the value 0 lies at 238 and the ceiling
    // at 34.
    auto yAt = [&](double v) { return top + plotH * (1 - v / ceiling); };

    std::ostringstream s;
    const std::string title = HeaderCell(figure);
    s << "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << " " << H << "\" role=\"img\" aria-label=\"" << Escape(title)
      << " by level\">\n";
    s << "<title>" << Escape(title) << " by level</title>\n";
    s << "<text x=\"" << left << "\" y=\"20\" class=\"chart-title\">" << Escape(title)
      << " by level</text>\n";
    // A key of the skills, top right, when there are several.
    if (skills.size() > 1)
        for (size_t k = 0; k < skills.size(); ++k) {
            // Each skill gets 70 units, counted back from the right margin, so two skills start at
            // 404 and 474.
            const double x = W - right - 70.0 * static_cast<double>(skills.size() - k);
            s << "<rect x=\"" << x << "\" y=\"12\" width=\"12\" height=\"4\" fill=\""
              << SkillColour(skills[k].skill) << "\"/><text x=\"" << x + 16 << "\" y=\"18\" class=\"key\">"
              << SkillName(skills[k].skill) << "</text>\n";
        }
    const int places = StepPlaces(step);
    // Adding the step again and again gathers rounding errors; the slack of a millionth of a step
    // makes sure that the top grid line is still drawn.
    for (double v = 0; v <= ceiling + step * 1e-6; v += step) {
        const std::string y = Fixed(yAt(v), 1);
        s << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << W - right << "\" y2=\"" << y
          << "\" class=\"grid\"/>";
        s << "<text x=\"" << left - 6 << "\" y=\"" << y << "\" class=\"y-tick\">" << Fixed(v, places)
          << "</text>\n";
    }
    for (int level : levelNumbers)
        s << "<text x=\"" << Fixed(xAt(level), 1) << "\" y=\"" << H - bottom + 16 << "\" class=\"x-tick\">"
          << level << "</text>";
    s << "\n<text x=\"" << left + plotW / 2 << "\" y=\"" << H - 6 << "\" class=\"x-label\">level</text>\n";
    for (const SkillFigures& k : skills) {
        const char* colour = SkillColour(k.skill);
        // The style attribute wins over the stroke in the page's .line rule, so each skill keeps
        // its own colour.
        s << "<polyline class=\"line\" style=\"stroke:" << colour << "\" points=\"";
        for (size_t i = 0; i < k.levels.size(); ++i)
            s << (i ? " " : "") << Fixed(xAt(k.levels[i].level), 1) << ","
              << Fixed(yAt(figure.value(k.levels[i])), 1);
        s << "\"/>\n";
        // The circles come after the line so that they lie on it. With one level the line has a
        // single point and draws nothing, and the circle alone shows the value. The title inside
        // is what browsers show when the pointer rests on the point.
        for (const LevelFigures& f : k.levels) {
            s << "<circle cx=\"" << Fixed(xAt(f.level), 1) << "\" cy=\"" << Fixed(yAt(figure.value(f)), 1)
              << "\" r=\"4.5\" class=\"" << (IsBoss(f.ending) ? "point boss" : "point")
              << "\" style=\"fill:" << colour << "\"><title>" << SkillName(k.skill) << ", level " << f.level
              << ": " << Fixed(figure.value(f), figure.places) << figure.unit << "</title></circle>\n";
        }
    }
    s << "</svg>\n";
    return s.str();
}

std::string ReportPage(const std::vector<LevelFigures>& levels, const std::vector<RunOutcome>& runs,
                       const ReportSetup& setup) {
    // The runs may come in the order they finished, which differs from one report to the next;
    // sorting a copy makes the page the same each time.
    std::vector<RunOutcome> ordered = runs;
    std::sort(ordered.begin(), ordered.end(), [](const RunOutcome& a, const RunOutcome& b) {
        return std::tuple(a.skill, a.level, a.run) < std::tuple(b.skill, b.level, b.run);
    });
    std::ostringstream s;
    s << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>sawfly: level report</title>\n<style>\n"
      << "body{font-family:sans-serif;margin:2em;color:#1d2433;background:#fbfbfd}\n"
      << "table{border-collapse:collapse;margin:1em 0}\n"
      << "th,td{border:1px solid #c9cedb;padding:.3em .7em;text-align:right}\n"
      << "th{background:#e8ebf3}.ending{text-align:left}\n"
      << "tr.boss td{background:#fdeeee}\n"
      << ".charts{display:flex;flex-wrap:wrap;gap:1em}\n"
      << ".chart{background:#fff;border:1px solid #c9cedb}\n"
      << ".chart-title{font-size:15px;font-weight:bold;fill:#1d2433}\n"
      << ".grid{stroke:#e1e4ec;stroke-width:1}\n"
      << ".y-tick{font-size:11px;text-anchor:end;dominant-baseline:middle;fill:#55607a}\n"
      << ".x-tick,.x-label{font-size:11px;text-anchor:middle;fill:#55607a}\n"
      << ".line{fill:none;stroke:#3a6ee8;stroke-width:2}\n"
      << ".point.boss{stroke:#d8433b;stroke-width:3}.key{font-size:11px;fill:#55607a}\n"
      << "</style>\n</head>\n<body>\n";
    s << "<h1>sawfly: level report</h1>\n";
    const std::vector<SkillFigures> skills = BySkill(levels);
    std::string players;
    // Three names are joined as "a, b and c" and two as "a and b".
    for (size_t k = 0; k < skills.size(); ++k)
        players += std::string(k == 0                   ? ""
                               : k + 1 == skills.size() ? " and "
                                                        : ", ") +
                   SkillName(skills[k].skill);
    // The seed rule told to the reader must stay the same as the sum in PlanReportRuns: with a
    // first seed of 1, run 2 of level 3 has 1 + 2000 + 1 = 2002.
    s << "<p>Every level played " << setup.runs << " time" << (setup.runs == 1 ? "" : "s")
      << " by the autoplayer as " << (players.empty() ? "expert" : players)
      << ", headless, each run from a fresh data folder; run <i>r</i> of level <i>n</i> has the seed "
      << setup.firstSeed << " + 1000 &times; (<i>n</i> &minus; 1) + <i>r</i> &minus; 1. Means are over all "
      << "runs, won or lost (a lost run has no stars); boss battles are marked red.";
    // A battery level of 0 leaves the sentence out, whatever the strength level is.
    if (setup.battery > 0)
        s << " Every run starts with battery level " << setup.battery << " and strength level "
          << setup.strength << " bought.";
    s << "</p>\n";

    for (const SkillFigures& k : skills) {
        // The skill's name makes the table's id, which stays unique as long as the rows come skill
        // by skill and BySkill gives one group for each.
        s << "<h2>" << SkillName(k.skill) << "</h2>\n<table id=\"levels-" << SkillName(k.skill)
          << "\">\n<thead><tr><th>Level</th><th class=\"ending\">Ending</th><th>Runs</th>";
        for (const FigureColumn& c : FigureColumns())
            s << "<th>" << Escape(HeaderCell(c)) << "</th>";
        s << "</tr></thead>\n<tbody>\n";
        for (const LevelFigures& f : k.levels) {
            s << "<tr" << (IsBoss(f.ending) ? " class=\"boss\"" : "") << "><td>" << f.level
              << "</td><td class=\"ending\">" << Escape(f.ending) << "</td><td>" << f.runs << "</td>";
            for (const FigureColumn& c : FigureColumns())
                s << "<td>" << Fixed(c.value(f), c.places) << "</td>";
            s << "</tr>\n";
        }
        s << "</tbody>\n</table>\n";
    }

    s << "<h2>Figures by level</h2>\n<div class=\"charts\">\n";
    for (const FigureColumn& c : FigureColumns())
        s << FigureChart(c, skills);
    s << "</div>\n";

    s << "<h2>Runs</h2>\n<table id=\"runs\">\n<thead><tr><th>Level</th><th>Run</th><th>Seed</th>"
      << "<th>Outcome</th><th>Stars</th><th>Score</th><th>Time (s)</th><th>Lives lost</th><th>Skill</th>"
      << "</tr></thead>\n"
      << "<tbody>\n";
    // The cells must keep the order of the header cells above, with the skill last.
    for (const RunOutcome& r : ordered)
        s << "<tr><td>" << r.level << "</td><td>" << r.run << "</td><td>" << r.seed << "</td><td>"
          << (r.won ? "won" : "lost") << "</td><td>" << r.stars << "</td><td>" << r.score << "</td><td>"
          << Fixed(r.seconds, 2) << "</td><td>" << r.livesLost << "</td><td>" << SkillName(r.skill)
          << "</td></tr>\n";
    s << "</tbody>\n</table>\n</body>\n</html>\n";
    return s.str();
}

} // namespace sawfly
