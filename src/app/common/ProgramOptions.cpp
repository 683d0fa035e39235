/*
 * Turns the command line into a ProgramOptions value or a single error message, and supplies the
 * usage text. Parsing goes in two stages: a loop reads the arguments from left to right and checks
 * each value by itself, then a set of rules checks whether the chosen options fit together. The
 * first bad argument ends the parse at once, so the rules see only well-formed values. Many rules
 * recognise an option as given because its field differs from the default, which is why the
 * accepted ranges leave out those defaults.
 */
#include "app/common/ProgramOptions.h"

#include "game/progress/Upgrades.h"

#include <charconv>
#include <limits>

namespace sawfly {

namespace {

// Reads the whole string as one decimal integer within min and max, both included. On failure
// `out` keeps its old value, so a default survives a bad argument.
template <class T> bool ParseNumber(const std::string& s, T& out, T min, T max) {
    if (s.empty())
        return false;
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Parsing stops at the first character that is not a digit, so the end pointer must be checked
    // too: "12x" reads 12 and stops before the x, and is refused. Leading spaces and a plus sign
    // are refused as well, and a number too large for long long sets the error code.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    // The range is compared in the wide type before the cast. For a 32-bit seed, 4294967296 is
    // refused here, where a cast alone would wrap it to 0.
    if (v < static_cast<long long>(min) || v > static_cast<long long>(max))
        return false;
    out = static_cast<T>(v);
    return true;
}

} // namespace

// The ranges and defaults in this text are typed by hand, while the error for --upgrades builds
// its range from the Upgrades constants. A change to a limit or a default has to be carried over
// here.
std::string ProgramUsage() {
    return "usage: sawfly [options]\n"
           "  --headless          run without a window, every frame 1/60 s (needs --frames,\n"
           "                      --replay or --autoplay with --levels)\n"
           "  --frames N          run N frames, then stop\n"
           "  --autoplay          a built-in player swipes, steers and cuts through each level\n"
           "  --levels N          with --autoplay: play N levels through the panels, then stop\n"
           "  --level N           start at level N (saved in the data folder as the current level)\n"
           "  --report FILE       play every level with the autoplayer, headless, and write an HTML\n"
           "                      page of win rates, stars, scores, times and lives lost per level\n"
           "                      (--seed N: the first run's seed, default 1)\n"
           "  --runs N            with --report: runs of each level, each with its own seed (default 5)\n"
           "  --jobs N            with --report: runs played at once, each a process of its own\n"
           "                      (the default; default N: one per core)\n"
           "  --threads N         with --report: play the runs as worlds on N threads of this\n"
           "                      process instead (the same page, sooner)\n"
           "  --skill S           the player of --autoplay and --report: novice, casual or expert\n"
           "                      (default expert); --report takes a list (novice,casual,expert) or\n"
           "                      all, and shows the skills side by side\n"
           "  --upgrades B,S      start with battery level B and strength level S bought (1 to 10;\n"
           "                      default: the first run's 1,1); --report passes them to every run\n"
           "  --record FILE       write the input events and time steps as JSON lines\n"
           "  --replay FILE       play a recording back in place of live input\n"
           "  --dump-state FILE   write the game's state at exit as one JSON object\n"
           "  --seed N            seed of the game's random source\n"
           "  --data-dir DIR      folder of the saved progress and the analytics log\n"
           "  --content DIR       folder of build.json, scenes and templates\n"
           "  --screenshot FILE   save the frame after --frames N as a PNG\n"
           "  --screen WxH        size of the window and of the screenshot in pixels (say 390x844);\n"
           "                      headless too\n"
           "  --dump-ui FILE      write the HUD's visible texts, buttons and images with their screen\n"
           "                      rectangles at exit, as one JSON object\n"
           "  --render-scale S    draw the scene at S (0.5 to 1) of the window's resolution, the HUD\n"
           "                      at full; `auto` lowers it while frames miss 60 fps (default 1)\n"
           "  --verbose           print the game's diagnostics of play (speeds, skipped slices\n"
           "                      ...) to stderr besides its messages\n"
           "  --version           show the version\n"
           "  --help              show this text\n";
}

// An empty error in the result means success. After an error the options hold whatever was read up
// to that point, so callers must look at the error first. When a value option is repeated, the
// later value replaces the earlier one.
OptionsParse ParseProgramOptions(const std::vector<std::string>& args) {
    OptionsParse r;
    // A reference into the result, so each early return carries the options filled so far.
    ProgramOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the current option and moves the loop index past it, so that
        // the loop does not read the value as an option. On failure it sets the error, and the
        // caller only has to return.
        auto value = [&](std::string& out) {
            // A following word that begins with two dashes counts as the next option: "--record
            // --headless" reports a missing value instead of recording to a file of that name. A
            // single dash passes, so "--frames -5" gets as far as the number check and is refused
            // there.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "missing value for " + a;
                return false;
            }
            if (args[i + 1].empty()) {
                r.error = "empty value for " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            if (!value(v))
                return r;
            // Zero is the lowest value accepted, which keeps the default of -1 free to mean that
            // no limit was given.
            if (!ParseNumber(v, o.frames, 0, std::numeric_limits<int>::max())) {
                r.error = "bad value for --frames: " + v;
                return r;
            }
        } else if (a == "--seed") {
            if (!value(v))
                return r;
            // Parsed into a local because the option is an optional: a seed of 0 stays distinct
            // from no seed at all.
            std::uint32_t s = 0;
            if (!ParseNumber<std::uint32_t>(v, s, 0, std::numeric_limits<std::uint32_t>::max())) {
                r.error = "bad value for --seed: " + v;
                return r;
            }
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return r;
        } else if (a == "--content") {
            if (!value(o.contentDir))
                return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return r;
        } else if (a == "--record") {
            if (!value(o.record))
                return r;
        } else if (a == "--replay") {
            if (!value(o.replay))
                return r;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState))
                return r;
        } else if (a == "--levels") {
            if (!value(v))
                return r;
            // Starts at 1 because 0 in this field means no limit, and the rules below use "above
            // 0" to tell that the option was given.
            if (!ParseNumber(v, o.levels, 1, 10000)) {
                r.error = "bad value for --levels: " + v;
                return r;
            }
        } else if (a == "--level") {
            if (!value(v))
                return r;
            if (!ParseNumber(v, o.startLevel, 1, 10000)) {
                r.error = "bad value for --level: " + v;
                return r;
            }
        } else if (a == "--screen") {
            if (!value(v))
                return r;
            const size_t x = v.find('x');
            // "390x844" splits at index 3 into 390 and 844. The test for a missing x comes first,
            // so the second part is never cut from a position that was not found. A second x is
            // refused, since the rest must be a number to its end.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.screenWidth, 64, 8192) ||
                !ParseNumber(v.substr(x + 1), o.screenHeight, 64, 8192)) {
                r.error = "bad value for --screen (WxH, each 64 to 8192): " + v;
                return r;
            }
        } else if (a == "--dump-ui") {
            if (!value(o.dumpUi))
                return r;
        } else if (a == "--render-scale") {
            if (!value(v))
                return r;
            // The last --render-scale decides the mode: "auto" switches adaptive scaling on, and a
            // number after it switches it off again.
            if (v == "auto") {
                o.adaptiveScale = true;
            } else {
                float s = 0;
                auto parsed = std::from_chars(v.data(), v.data() + v.size(), s);
                // The range is written as a negated "inside" test so that NaN is refused too. The
                // parser accepts the text "nan", and each comparison with it is false.
                if (parsed.ec != std::errc() || parsed.ptr != v.data() + v.size() ||
                    !(s >= 0.5f && s <= 1.f)) {
                    r.error = "bad value for --render-scale: " + v + " (auto, or 0.5 to 1)";
                    return r;
                }
                o.adaptiveScale = false;
                o.renderScale = s;
            }
        } else if (a == "--report") {
            if (!value(o.report))
                return r;
        } else if (a == "--runs") {
            if (!value(v))
                return r;
            // As with --jobs and --threads, 0 is refused because it stands for "not given" in the
            // field.
            if (!ParseNumber(v, o.runs, 1, 1000)) {
                r.error = "bad value for --runs: " + v;
                return r;
            }
        } else if (a == "--threads") {
            if (!value(v))
                return r;
            if (!ParseNumber(v, o.threads, 1, 1024)) {
                r.error = "bad value for --threads: " + v;
                return r;
            }
        } else if (a == "--jobs") {
            if (!value(v))
                return r;
            if (!ParseNumber(v, o.jobs, 1, 1024)) {
                r.error = "bad value for --jobs: " + v;
                return r;
            }
        } else if (a == "--skill") {
            if (!value(v))
                return r;
            // The list comes back without duplicates and in the order typed:
            // "novice,casual,novice" gives novice and casual. One unknown name refuses the whole
            // list. The idle and sweep skills parse as well, although the message does not offer
            // them.
            auto skills = SkillList(v);
            if (!skills) {
                r.error = "bad value for --skill: " + v + " (novice, casual or expert)";
                return r;
            }
            o.skills = *skills;
        } else if (a == "--upgrades") {
            if (!value(v))
                return r;
            const size_t comma = v.find(',');
            // "4,7" sets battery 4 and strength 7. Both parts are required, and each must lie
            // within the range of Upgrades; without the option both fields stay 0.
            if (comma == std::string::npos ||
                !ParseNumber(v.substr(0, comma), o.battery, Upgrades::kFirstLevel, Upgrades::kMaxLevel) ||
                !ParseNumber(v.substr(comma + 1), o.strength, Upgrades::kFirstLevel, Upgrades::kMaxLevel)) {
                r.error = "bad value for --upgrades: " + v + " (B,S with each from " +
                          std::to_string(Upgrades::kFirstLevel) + " to " +
                          std::to_string(Upgrades::kMaxLevel) + ")";
                return r;
            }
        } else {
            r.error = "unknown option: " + a;
            return r;
        }
    }
    // Help and version skip the rules on combinations, so "--help --levels 3" is no error. A
    // malformed argument is still reported, because the loop has already returned with it.
    if (o.help || o.version)
        return r;
    // Report mode has its own rules and returns before the general ones, which would refuse --runs
    // and a list of several skills.
    if (!o.report.empty()) {
        // The report plays its own runs, headless and on the autoplayer.
        if (!o.replay.empty() || !o.record.empty() || !o.screenshot.empty() || !o.dumpState.empty() ||
            !o.dumpUi.empty() || o.screenWidth > 0 || !o.dataDir.empty() || o.frames >= 0 || o.levels > 0 ||
            o.startLevel > 0)
            r.error = "--report plays every level itself, each run in a fresh data folder: it takes only "
                      "--runs, --jobs or --threads, --seed, --skill, --upgrades and --content";
        else if (o.jobs > 0 && o.threads > 0)
            r.error = "--jobs plays runs as processes, --threads as threads: give one of them";
        return r;
    }
    // Compared with the default list, so "--skill expert" reads the same as no --skill and passes
    // without --autoplay.
    const bool skillGiven = o.skills != std::vector<PlayerSkill>{PlayerSkill::expert};
    // One chain, so only the first broken rule is reported. "--levels 3 --jobs 2" complains about
    // the missing --report and not about the missing --autoplay.
    if (o.runs > 0 || o.jobs > 0 || o.threads > 0)
        r.error = "--runs, --jobs and --threads need --report";
    else if (skillGiven && !o.autoplay)
        r.error = "--skill needs --autoplay or --report";
    else if (o.skills.size() > 1)
        r.error = "--autoplay plays one skill: a list of them is for --report";
    else if (!o.replay.empty() && o.autoplay)
        r.error = "--replay plays a recording: it cannot be combined with --autoplay";
    else if (!o.replay.empty() && !o.record.empty() && o.replay == o.record)
        r.error = "--record would overwrite the recording that --replay reads";
    else if (o.levels > 0 && !o.autoplay)
        r.error = "--levels needs --autoplay";
    else if (o.headless && o.frames < 0 && o.replay.empty() && o.levels == 0)
        r.error = "--headless needs --frames N (or --replay FILE, or --autoplay --levels N)";
    return r;
}

} // namespace sawfly
