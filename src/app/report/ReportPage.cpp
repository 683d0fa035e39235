#include "app/report/ReportPage.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sawfly {

namespace {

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

bool IsBoss(const std::string& ending) {
    return ending == "INTERACTIVE_CLOSE_UP_BOSS_BATTLE";
}

// A round step that splits 0..`top` into about four parts.
double TickStep(double top) {
    if (top <= 0)
        return 1;
    const double raw = top / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * magnitude)
            return m * magnitude;
    return 10 * magnitude;
}

int StepPlaces(double step) {
    return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

std::string HeaderCell(const FigureColumn& c) {
    std::string title = c.title;
    if (*c.unit)
        title += std::string(" (") + c.unit + ")";
    return title;
}

} // namespace

std::string FigureChart(const FigureColumn& figure, const std::vector<LevelFigures>& levels) {
    constexpr double W = 560, H = 280, left = 56, right = 16, top = 34, bottom = 42;
    const double plotW = W - left - right, plotH = H - top - bottom;
    double highest = 0;
    for (const LevelFigures& f : levels)
        highest = std::max(highest, figure.value(f));
    // The win rate always runs to 100 %.
    if (std::string(figure.unit) == "%")
        highest = 100;
    const double step = TickStep(highest);
    const double ceiling = std::max(step, std::ceil(highest / step - 1e-9) * step);
    const size_t n = levels.size();
    auto xAt = [&](size_t i) {
        return left + (n > 1 ? plotW * static_cast<double>(i) / static_cast<double>(n - 1) : plotW / 2);
    };
    auto yAt = [&](double v) { return top + plotH * (1 - v / ceiling); };

    std::ostringstream s;
    const std::string title = HeaderCell(figure);
    s << "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << " " << H << "\" role=\"img\" aria-label=\"" << Escape(title)
      << " by level\">\n";
    s << "<title>" << Escape(title) << " by level</title>\n";
    s << "<text x=\"" << left << "\" y=\"20\" class=\"chart-title\">" << Escape(title)
      << " by level</text>\n";
    const int places = StepPlaces(step);
    for (double v = 0; v <= ceiling + step * 1e-6; v += step) {
        const std::string y = Fixed(yAt(v), 1);
        s << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << W - right << "\" y2=\"" << y
          << "\" class=\"grid\"/>";
        s << "<text x=\"" << left - 6 << "\" y=\"" << y << "\" class=\"y-tick\">" << Fixed(v, places)
          << "</text>\n";
    }
    for (size_t i = 0; i < n; ++i)
        s << "<text x=\"" << Fixed(xAt(i), 1) << "\" y=\"" << H - bottom + 16 << "\" class=\"x-tick\">"
          << levels[i].level << "</text>";
    s << "\n<text x=\"" << left + plotW / 2 << "\" y=\"" << H - 6 << "\" class=\"x-label\">level</text>\n";
    s << "<polyline class=\"line\" points=\"";
    for (size_t i = 0; i < n; ++i)
        s << (i ? " " : "") << Fixed(xAt(i), 1) << "," << Fixed(yAt(figure.value(levels[i])), 1);
    s << "\"/>\n";
    for (size_t i = 0; i < n; ++i) {
        const LevelFigures& f = levels[i];
        s << "<circle cx=\"" << Fixed(xAt(i), 1) << "\" cy=\"" << Fixed(yAt(figure.value(f)), 1)
          << "\" r=\"4.5\" class=\"" << (IsBoss(f.ending) ? "point boss" : "point") << "\"><title>level "
          << f.level << ": " << Fixed(figure.value(f), figure.places) << figure.unit << "</title></circle>\n";
    }
    s << "</svg>\n";
    return s.str();
}

std::string ReportPage(const std::vector<LevelFigures>& levels, const std::vector<RunOutcome>& runs,
                       const ReportSetup& setup) {
    std::vector<RunOutcome> ordered = runs;
    std::sort(ordered.begin(), ordered.end(), [](const RunOutcome& a, const RunOutcome& b) {
        return std::pair(a.level, a.run) < std::pair(b.level, b.run);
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
      << ".point{fill:#3a6ee8}.point.boss{fill:#d8433b}\n"
      << "</style>\n</head>\n<body>\n";
    s << "<h1>sawfly: level report</h1>\n";
    s << "<p>Every level played " << setup.runs << " time" << (setup.runs == 1 ? "" : "s")
      << " by the autoplayer, headless, each run from a fresh data folder; run <i>r</i> of level <i>n</i> "
         "has the seed "
      << setup.firstSeed << " + 1000 &times; (<i>n</i> &minus; 1) + <i>r</i> &minus; 1. Means are over all "
      << "runs, won or lost; boss battles are marked red.</p>\n";

    s << "<table id=\"levels\">\n<thead><tr><th>Level</th><th class=\"ending\">Ending</th><th>Runs</th>";
    for (const FigureColumn& c : FigureColumns())
        s << "<th>" << Escape(HeaderCell(c)) << "</th>";
    s << "</tr></thead>\n<tbody>\n";
    for (const LevelFigures& f : levels) {
        s << "<tr" << (IsBoss(f.ending) ? " class=\"boss\"" : "") << "><td>" << f.level
          << "</td><td class=\"ending\">" << Escape(f.ending) << "</td><td>" << f.runs << "</td>";
        for (const FigureColumn& c : FigureColumns())
            s << "<td>" << Fixed(c.value(f), c.places) << "</td>";
        s << "</tr>\n";
    }
    s << "</tbody>\n</table>\n";

    s << "<h2>Figures by level</h2>\n<div class=\"charts\">\n";
    for (const FigureColumn& c : FigureColumns())
        s << FigureChart(c, levels);
    s << "</div>\n";

    s << "<h2>Runs</h2>\n<table id=\"runs\">\n<thead><tr><th>Level</th><th>Run</th><th>Seed</th>"
      << "<th>Outcome</th><th>Stars</th><th>Score</th><th>Time (s)</th><th>Lives lost</th></tr></thead>\n"
      << "<tbody>\n";
    for (const RunOutcome& r : ordered)
        s << "<tr><td>" << r.level << "</td><td>" << r.run << "</td><td>" << r.seed << "</td><td>"
          << (r.won ? "won" : "lost") << "</td><td>" << r.stars << "</td><td>" << r.score << "</td><td>"
          << Fixed(r.seconds, 2) << "</td><td>" << r.livesLost << "</td></tr>\n";
    s << "</tbody>\n</table>\n</body>\n</html>\n";
    return s.str();
}

} // namespace sawfly
