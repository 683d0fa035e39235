// The level report: its figures from a set of runs, its page, and `sawfly --report` on a
// content folder of two levels, whatever the number of jobs.
#include "app/report/ReportFigures.h"
#include "app/report/ReportPage.h"
#include "app/report/ReportRunner.h"

#include "support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

using Outcome = CommandOutcome;

// Tests the level report from its arithmetic up to the finished program. Hand-made runs go through
// Summarise, and the resulting figures through ReportPage and FiguresTable, whose text is compared
// with means worked out by hand. The SawflyReport tests then start the real binary on a small
// content folder and read the page it writes. The page is read back by plain text search into rows
// of cells, so those tests depend on its table ids and column order.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The directory is a macro set by the build, and the binary has to exist there before the
// SawflyReport tests run.
const std::string kSawfly = std::string(SAWFLY_BINARY_DIR) + "/sawfly";

// The cells of each body row of the page's table `id`.
std::vector<std::vector<std::string>> TableRows(const std::string& page, const std::string& id) {
    // A missing table gives no rows, so the callers' fatal size checks fail before any cell is
    // indexed.
    std::vector<std::vector<std::string>> rows;
    size_t at = page.find("<table id=\"" + id + "\">");
    if (at == std::string::npos)
        return rows;
    // Starting at tbody leaves the heading row out of the result.
    const size_t body = page.find("<tbody>", at), end = page.find("</tbody>", at);
    const std::string text = page.substr(body, end - body);
    // The inner text of each <tag ...>...</tag> in text, in order.
    auto inner = [](const std::string& text, const std::string& tag) {
        std::vector<std::string> out;
        // The opening tag is searched without its closing bracket so that tags with attributes
        // match as well: <td class="n">42</td> gives 42. A tag nested in one of the same name is
        // not supported, as the first closing tag ends the text.
        const std::string open = "<" + tag, close = "</" + tag + ">";
        for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
            const size_t start = text.find('>', at);
            const size_t stop = text.find(close, start);
            // An unclosed tag ends the scan, keeping what was found so far.
            if (start == std::string::npos || stop == std::string::npos)
                break;
            out.push_back(text.substr(start + 1, stop - start - 1));
            // Going on behind the closing tag is what moves the loop forward.
            at = stop + close.size();
        }
        return out;
    };
    for (const std::string& cells : inner(text, "tr"))
        rows.push_back(inner(cells, "td"));
    return rows;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Leaves the skill at its default, which the page shows under levels-expert.
RunOutcome MadeRun(int level, int run, bool won, int stars, int score, double seconds, int lives) {
    RunOutcome r;
    r.level = level;
    r.run = run;
    // The same seeds a plan starting from seed 1 would give: level 2 run 1 gets 1001.
    r.seed = static_cast<std::uint32_t>(1000 * (level - 1) + run);
    r.ending = level == 2 ? "INTERACTIVE_CLOSE_UP_BOSS_BATTLE" : "INTERACTIVE_CLOSE_UP";
    r.won = won;
    r.stars = stars;
    r.score = score;
    r.seconds = seconds;
    r.livesLost = lives;
    return r;
}

// A content folder with the main scene and the first two levels only.
struct TwoLevelContent {
    // Tests in one process share this path, so only one TwoLevelContent may exist at a time.
    fs::path path = fs::temp_directory_path() / ("sawfly-report-content-" + std::to_string(getpid()));
    // Works on copies, so a test can damage a scene without touching the source tree. Leftovers
    // are removed first, because copy_file fails when its target already exists.
    TwoLevelContent() {
        const fs::path source = fs::path(SAWFLY_SOURCE_DIR) / "content";
        fs::remove_all(path);
        fs::create_directories(path / "scenes");
        fs::copy(source / "templates", path / "templates", fs::copy_options::recursive);
        for (const char* scene : {"main.json", "level1.json", "level2.json"})
            fs::copy_file(source / "scenes" / scene, path / "scenes" / scene);
        // Written here, not copied, since the list of scenes must name only the files that were
        // brought along.
        std::ofstream(path / "build.json")
            << R"({"scenes": ["scenes/main.json", "scenes/level1.json", "scenes/level2.json"]})";
    }
    // Also removes the pages, dumps and data folders that the tests put inside the content folder.
    ~TwoLevelContent() { fs::remove_all(path); }
};

} // namespace

TEST(ReportFigures, EachLevelsMeansAreOverAllItsRunsInLevelOrder) {
    // Out of order, as runs end when they end.
    std::vector<RunOutcome> runs{MadeRun(2, 2, false, 0, 100, 30, 6), MadeRun(1, 1, true, 3, 200, 40, 0),
                                 MadeRun(2, 1, true, 2, 300, 50, 3), MadeRun(1, 2, true, 2, 250, 45.5, 1)};
    // Level 1 works out as stars (3 + 2) / 2 = 2.5, score (200 + 250) / 2 = 225 and seconds (40 +
    // 45.5) / 2 = 42.75.
    std::vector<LevelFigures> levels = Summarise(runs);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[0].runs, 2);
    // A fraction from 0 to 1 here; the page shows it as a percentage, 100 for this level.
    EXPECT_DOUBLE_EQ(levels[0].winRate, 1);
    EXPECT_DOUBLE_EQ(levels[0].meanStars, 2.5);
    EXPECT_DOUBLE_EQ(levels[0].meanScore, 225);
    EXPECT_DOUBLE_EQ(levels[0].meanSeconds, 42.75);
    EXPECT_DOUBLE_EQ(levels[0].meanLivesLost, 0.5);
    EXPECT_EQ(levels[1].level, 2);
    EXPECT_EQ(levels[1].ending, "INTERACTIVE_CLOSE_UP_BOSS_BATTLE");
    EXPECT_DOUBLE_EQ(levels[1].winRate, 0.5);
    // The lost run counts with its 0 stars: (0 + 2) / 2 = 1, where a mean over wins alone would be
    // 2.
    EXPECT_DOUBLE_EQ(levels[1].meanStars, 1);
    EXPECT_DOUBLE_EQ(levels[1].meanLivesLost, 4.5);

    ReportSetup setup;
    setup.runs = 2;
    setup.firstSeed = 1;
    const std::string page = ReportPage(levels, runs, setup);
    std::vector<std::vector<std::string>> table = TableRows(page, "levels-expert");
    ASSERT_EQ(table.size(), 2u) << page;
    // The cells are level, ending, runs, win percentage, stars, score, seconds and lives lost.
    // Each figure has its own number of places, so 42.75 seconds appears as 42.8.
    EXPECT_EQ(table[0], (std::vector<std::string>{"1", "INTERACTIVE_CLOSE_UP", "2", "100", "2.50", "225.0",
                                                  "42.8", "0.50"}));
    EXPECT_EQ(table[1], (std::vector<std::string>{"2", "INTERACTIVE_CLOSE_UP_BOSS_BATTLE", "2", "50", "1.00",
                                                  "200.0", "40.0", "4.50"}));
    std::vector<std::vector<std::string>> lines = TableRows(page, "runs");
    ASSERT_EQ(lines.size(), 4u);
    // The input began with level 2 run 2, which must now come last; that is the lost run checked
    // next.
    EXPECT_EQ(lines[0][0] + " " + lines[0][1], "1 1") << "runs in level order";
    EXPECT_EQ(lines[3][3], "lost");
    // A chart per figure, each with a point per level; nothing fetched from elsewhere.
    EXPECT_EQ(Count(page, "<svg "), FigureColumns().size());
    // One point per level in each chart, for the single skill played.
    EXPECT_EQ(Count(page, "<circle "), FigureColumns().size() * 2);
    // The unit is added in brackets only when it is not empty. Its first character is read for
    // that, so a column without a unit needs an empty string and not a null pointer.
    for (const FigureColumn& c : FigureColumns())
        EXPECT_NE(
            page.find(std::string(c.title) + (*c.unit ? std::string(" (") + c.unit + ")" : "") + " by level"),
            std::string::npos)
            << c.title;
    // The page has to work as a single file, so it may hold no scripts and no references to other
    // files.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("href="), std::string::npos);

    const std::string text = FiguresTable(levels);
    // The heading line and one line for each of the two levels.
    EXPECT_EQ(Count(text, "\n"), 3u) << text;
    EXPECT_NE(text.find("INTERACTIVE_CLOSE_UP_BOSS_BATTLE"), std::string::npos);
}

// Skills side by side: a table for each, in the skills' order, and a line for each in every
// chart; the terminal prints a table under each skill's name.
TEST(ReportFigures, EachSkillHasItsTableAndItsLineInEveryChart) {
    // Expert runs go in first, so finding novice first in the result shows that the order comes
    // from the skill and not from the input.
    std::vector<RunOutcome> runs;
    for (PlayerSkill skill : {PlayerSkill::expert, PlayerSkill::novice})
        for (int level = 1; level <= 3; ++level) {
            // Only experts win, which makes the win column 100 in one table and 0 in the other and
            // so shows up any mixing of skills.
            RunOutcome r = MadeRun(level, 1, skill == PlayerSkill::expert, 3, 100, 30, 0);
            r.skill = skill;
            runs.push_back(r);
        }
    const std::vector<LevelFigures> levels = Summarise(runs);
    // Runs are grouped by skill as well as level: 2 skills times 3 levels.
    ASSERT_EQ(levels.size(), 6u);
    EXPECT_EQ(levels[0].skill, PlayerSkill::novice) << "skills in their own order";
    const std::vector<SkillFigures> bySkill = BySkill(levels);
    ASSERT_EQ(bySkill.size(), 2u);
    EXPECT_EQ(bySkill[1].skill, PlayerSkill::expert);
    ReportSetup setup;
    setup.runs = 1;
    const std::string page = ReportPage(levels, runs, setup);
    const auto novice = TableRows(page, "levels-novice"), expert = TableRows(page, "levels-expert");
    ASSERT_EQ(novice.size(), 3u);
    ASSERT_EQ(expert.size(), 3u);
    EXPECT_EQ(novice[0][3], "0");
    EXPECT_EQ(expert[0][3], "100");
    // One line per skill in each chart, and below one point for each of the 6 pairs of skill and
    // level.
    EXPECT_EQ(Count(page, "<polyline "), FigureColumns().size() * 2);
    EXPECT_EQ(Count(page, "<circle "), FigureColumns().size() * 6);
    // The skill is the last cell of a run's row.
    EXPECT_EQ(TableRows(page, "runs").back().back(), "expert");
    const std::string text = FiguresTable(levels);
    EXPECT_LT(text.find("skill novice:"), text.find("skill expert:")) << text;
}

TEST(ReportFigures, NumbersKeepTheirPlacesAndADecimalPoint) {
    EXPECT_EQ(Fixed(42.75, 1), "42.8");
    // A small negative number that rounds to zero must not keep its minus sign.
    EXPECT_EQ(Fixed(-0.0001, 2), "0.00");
    EXPECT_EQ(Fixed(100, 0), "100");
    // Halves round away from zero. 2.5 is exact in binary, so rounding halves to even would give
    // 2.
    EXPECT_EQ(Fixed(2.5, 0), "3");
}

TEST(ReportRuns, EachLevelsRunsHaveSeedsOfTheirOwn) {
    std::vector<ReportRun> plan = PlanReportRuns(2, 3, 7);
    ASSERT_EQ(plan.size(), 6u);
    std::vector<std::uint32_t> seeds;
    for (const ReportRun& r : plan)
        seeds.push_back(r.seed);
    // Seeds go up by one per run and by 1000 per level, from the first seed: level 2 run 2 gets 7
    // + 1000 + 1 = 1008.
    EXPECT_EQ(seeds, (std::vector<std::uint32_t>{7, 8, 9, 1007, 1008, 1009}));
    EXPECT_EQ(plan[4].level, 2);
    EXPECT_EQ(plan[4].run, 2);
}

// The whole program on two levels: the table's rows are the means of the runs' own lines,
// a run played on its own gives its line again, and the page does not depend on the jobs,
// nor on whether the runs are processes or worlds on threads of one process.
TEST(SawflyReport, TwoLevelsTwiceEachGiveATableOfTheirRunsAndTheSamePageWhateverTheJobs) {
    TwoLevelContent content;
    const fs::path one = content.path / "one.html", four = content.path / "four.html",
                   threads = content.path / "threads.html";
    Outcome a = RunCommand(kSawfly + " --report " + one.string() + " --runs 2 --jobs 1 --content " +
                           content.path.string());
    ASSERT_EQ(a.status, 0) << a.output;
    Outcome b = RunCommand(kSawfly + " --report " + four.string() + " --runs 2 --jobs 4 --content " +
                           content.path.string());
    ASSERT_EQ(b.status, 0) << b.output;
    Outcome c = RunCommand(kSawfly + " --report " + threads.string() + " --runs 2 --threads 3 --content " +
                           content.path.string());
    ASSERT_EQ(c.status, 0) << c.output;
    const std::string page = ReadAll(one);
    // Compared byte for byte, so nothing that differs between calls, such as a time of day, the
    // output path or the number of jobs, may get into the page.
    EXPECT_EQ(ReadAll(four), page) << "the same page with 1 and 4 jobs";
    EXPECT_EQ(ReadAll(threads), page) << "the same page on 3 threads as with processes";

    std::vector<std::vector<std::string>> table = TableRows(page, "levels-expert");
    ASSERT_EQ(table.size(), 2u) << page;
    std::vector<std::vector<std::string>> runs = TableRows(page, "runs");
    ASSERT_EQ(runs.size(), 4u) << page;
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        const std::vector<std::string>& row = table[static_cast<size_t>(level - 1)];
        ASSERT_EQ(row.size(), 8u);
        EXPECT_EQ(row[0], std::to_string(level));
        EXPECT_EQ(row[2], "2");
        // The means are worked out again from the page's own run rows, then formatted with the
        // same Fixed, so the text of the cells can be compared directly.
        double wins = 0, stars = 0, score = 0, seconds = 0, lives = 0;
        for (const auto& run : runs)
            if (run[0] == std::to_string(level)) {
                wins += run[3] == "won";
                stars += std::stod(run[4]);
                score += std::stod(run[5]);
                seconds += std::stod(run[6]);
                lives += std::stod(run[7]);
            }
        // The divisor 2 is the --runs 2 given above and has to change with it.
        EXPECT_EQ(row[3], Fixed(wins / 2 * 100, 0));
        EXPECT_EQ(row[4], Fixed(stars / 2, 2));
        EXPECT_EQ(row[5], Fixed(score / 2, 1));
        EXPECT_EQ(row[6], Fixed(seconds / 2, 1));
        EXPECT_EQ(row[7], Fixed(lives / 2, 2));
        // Without this, runs that never started would pass, as means of zero agree with sums of
        // zero.
        EXPECT_GT(seconds, 0) << "the runs played";
    }
    // A literal count, unlike the FigureColumns().size() used above, so a new charted figure means
    // changing this number too.
    EXPECT_EQ(Count(page, "<svg "), 5u);

    // The second run of level 2, played on its own from a fresh folder, as the report plays it.
    const std::vector<std::string>& line = runs[3];
    // The row index below relies on the runs being sorted by level and then run; this makes sure
    // it is the intended one.
    ASSERT_EQ(line[0] + " " + line[1], "2 2");
    const fs::path data = content.path / "alone", dump = content.path / "alone.json";
    // The seed comes from the run's own row. With --levels 1 only level 2 is played, so its result
    // is the first entry in the dump.
    Outcome alone =
        RunCommand(kSawfly + " --headless --autoplay --level 2 --levels 1 --seed " + line[2] + " --content " +
                   content.path.string() + " --data-dir " + data.string() + " --dump-state " + dump.string());
    ASSERT_EQ(alone.status, 0) << alone.output;
    nlohmann::json result = nlohmann::json::parse(ReadAll(dump))["results"][0];
    EXPECT_EQ(result["level"], 2);
    EXPECT_EQ(result["outcome"], line[3]);
    // Compared as text, since the cells are strings; the seconds have two places in a run's row
    // but one in the table of means.
    EXPECT_EQ(std::to_string(result["stars"].get<int>()), line[4]);
    EXPECT_EQ(std::to_string(result["score"].get<int>()), line[5]);
    EXPECT_EQ(Fixed(result["seconds"].get<double>(), 2), line[6]);
    EXPECT_EQ(std::to_string(result["lives_lost"].get<int>()), line[7]);

    // The terminal: the same table, and how far the runs have come.
    for (const Outcome* o : {&a, &b, &c}) {
        EXPECT_NE(o->output.find("report: 4/4 runs"), std::string::npos) << o->output;
        // With no runs there are no levels, so FiguresTable gives just its heading, which every
        // output must contain word for word.
        EXPECT_NE(o->output.find(FiguresTable(Summarise({}))), std::string::npos) << "the header";
        EXPECT_NE(o->output.find("written to"), std::string::npos) << o->output;
    }
    // Cuts the output from the heading on, and the comparisons then stop at the next "sawfly:", so
    // the progress lines before the table and the messages after it are left out.
    auto tableOf = [](const std::string& out) { return out.substr(out.find("Level  Ending")); };
    EXPECT_EQ(tableOf(a.output).substr(0, tableOf(a.output).find("sawfly:")),
              tableOf(b.output).substr(0, tableOf(b.output).find("sawfly:")));
    EXPECT_EQ(tableOf(a.output).substr(0, tableOf(a.output).find("sawfly:")),
              tableOf(c.output).substr(0, tableOf(c.output).find("sawfly:")));
}

TEST(SawflyReport, ABrokenLevelNamesItsRunAndWritesNoPage) {
    TwoLevelContent content;
    // Replaces the copied scene with JSON that breaks off inside an array.
    std::ofstream(content.path / "scenes" / "level2.json", std::ios::trunc) << "{\"objects\": [";
    const fs::path page = content.path / "page.html";
    // Processes and threads must report the fault in the same way.
    for (const char* parallel : {"--jobs 2", "--threads 2"}) {
        SCOPED_TRACE(parallel);
        Outcome r = RunCommand(kSawfly + " --report " + page.string() + " --runs 1 " + parallel +
                               " --content " + content.path.string());
        EXPECT_EQ(r.status, 1) << r.output;
        // Level 1 preloads level 2, so either run may be the one that meets the fault first.
        EXPECT_TRUE(r.output.find("report: level 1 run 1 (seed 1)") != std::string::npos ||
                    r.output.find("report: level 2 run 1 (seed 1001)") != std::string::npos)
            << r.output;
        // The error has to name the broken file as well as the run, so that the cause can be found
        // from the output alone.
        EXPECT_NE(r.output.find("level2.json"), std::string::npos) << "the end of its log: " << r.output;
        // Checked in each round, so the second one also starts without a page.
        EXPECT_FALSE(fs::exists(page));
    }
}
