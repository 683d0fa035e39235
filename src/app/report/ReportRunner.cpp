/*
 * Plays all runs of a report and writes the result. RunReport reads the build settings, lets
 * PlanReportRuns list the runs with their seeds, and passes the plan either to PlayReportRuns,
 * which starts a child process for each run, or to PlayReportRunsOnThreads, which plays them
 * inside this process. Both give each run a folder of its own, read its result through OutcomeOf,
 * add outcomes in the order they finish and give up the whole report at the first failure.
 * RunReport then sums up the outcomes, saves the page and prints the table.
 */
#include "app/report/ReportRunner.h"

#include "app/common/ContentLocation.h"
#include "app/common/GameSession.h"
#include "app/common/Program.h"
#include "app/report/ReportPage.h"
#include "platform/io/BuildSettings.h"
#include "platform/io/RegularFile.h"
#include "platform/io/SceneWriter.h"
#include "platform/services/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

extern char** environ;

namespace sawfly {

namespace fs = std::filesystem;

namespace {

// Used when the options ask for no positive number of runs.
constexpr int kDefaultRuns = 5;

// A run's own file; "" when it cannot be read.
std::string ReadAll(const fs::path& p) {
    std::string text;
    ReadRegularFile(p.string(), text);
    return text;
}

// The last few lines of a run's log, for a failure message.
std::string Tail(const fs::path& log, int lines = 8) {
    std::string text = ReadAll(log);
    size_t at = text.size();
    // Steps back from newline to newline. The first step finds the newline that ends the text and
    // each further one passes a line, so there is one step more than `lines`. The test of `at`
    // keeps at - 1 from wrapping round below 0.
    for (int n = 0; n <= lines && at > 0; ++n) {
        size_t nl = text.rfind('\n', at - 1);
        if (nl == std::string::npos) {
            at = 0;
            break;
        }
        at = nl;
    }
    std::string tail = text.substr(at);
    // The cut lies on the newline before the first line kept, which is not part of the tail.
    if (!tail.empty() && tail.front() == '\n')
        tail.erase(0, 1);
    return tail;
}

std::string Name(const ReportRun& r) {
    return "level " + std::to_string(r.level) + " run " + std::to_string(r.run) + " (seed " +
           std::to_string(r.seed) + ") as " + SkillName(r.skill);
}

// A child that has been started and not yet waited for; its folder holds its data, its log and its
// state dump.
struct Running {
    ReportRun run;
    fs::path folder;
};

// Reads the run's result from the game's state at its end: the one level it played.
bool OutcomeOf(const ReportRun& run, const std::string& state, RunOutcome& out, std::string& why) {
    // With exceptions turned off, text that is not JSON gives a discarded value. A dump that could
    // not be read arrives here as an empty string and so ends as "it left no result".
    nlohmann::json dump = nlohmann::json::parse(state, nullptr, false);
    if (dump.is_discarded() || !dump.contains("results") || !dump["results"].is_array() ||
        dump["results"].empty()) {
        why = "it left no result";
        return false;
    }
    const nlohmann::json& res = dump["results"][0];
    // at() and get() throw on a missing key or a wrong type, and both end up in `why`. By then
    // `out` may be partly filled, so it counts only when this returns true.
    try {
        if (res.at("level").get<int>() != run.level) {
            why = "it played level " + std::to_string(res.at("level").get<int>());
            return false;
        }
        out.skill = run.skill;
        out.level = run.level;
        out.run = run.run;
        out.seed = run.seed;
        out.ending = res.at("ending").get<std::string>();
        out.won = res.at("outcome").get<std::string>() == "won";
        out.stars = res.at("stars").get<int>();
        out.score = res.at("score").get<int>();
        out.seconds = res.at("seconds").get<double>();
        out.livesLost = res.at("lives_lost").get<int>();
    } catch (const nlohmann::json::exception& e) {
        why = std::string("its result cannot be read: ") + e.what();
        return false;
    }
    return true;
}

// Starts the program with an empty input and both outputs in `log`. Returns -1 with the reason in
// `why`, or the child's pid, which the caller must wait for.
pid_t Spawn(const fs::path& program, const std::vector<std::string>& args, const fs::path& log,
            std::string& why) {
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    // argv needs pointers to writable text, so the arguments are copied. Neither the copies nor
    // the name may change once their pointers are taken, until posix_spawn has returned.
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string logName = log.string();
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in the child in the order they were added, so the log is already open as the
    // standard output here. Copying that descriptor gives both streams one file position, and they
    // do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        why = "cannot start " + name + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

} // namespace

// The order is skill, then level, then run. The seed does not depend on the skill, so all skills
// face the same seeds: with a first seed of 1, run 3 of level 2 gets 1 + 1000 + 2 = 1003 for each.
// Seeds of different levels stay apart up to 1000 runs a level; run 1001 of level 1 would share
// the seed of run 1 of level 2.
std::vector<ReportRun> PlanReportRuns(int levels, int runs, std::uint32_t firstSeed,
                                      const std::vector<PlayerSkill>& skills) {
    std::vector<ReportRun> plan;
    for (PlayerSkill skill : skills)
        for (int level = 1; level <= levels; ++level)
            for (int run = 1; run <= runs; ++run)
                plan.push_back({skill, level, run,
                                firstSeed + 1000u * static_cast<std::uint32_t>(level - 1) +
                                    static_cast<std::uint32_t>(run - 1)});
    return plan;
}

// Fills up to `jobs` places with children, waits until one of them ends, takes in its result and
// fills the free place again, until each run of the plan is done. On failure the other children
// are stopped before it returns, so none is left writing into the work folder.
bool PlayReportRuns(const std::vector<ReportRun>& plan, const fs::path& program, const ReportRunSetup& setup,
                    const fs::path& workFolder, int jobs, std::vector<RunOutcome>& outcomes,
                    std::string& error, const std::function<void(const RunOutcome&, size_t)>& progress) {
    std::map<pid_t, Running> running;
    size_t next = 0, done = 0;
    // All children are told to end before the first wait, so they shut down side by side. The
    // waits free their process entries and make sure that they are gone before the caller removes
    // the folders.
    auto stopAll = [&] {
        for (auto& [pid, r] : running)
            kill(pid, SIGTERM);
        for (auto& [pid, r] : running)
            waitpid(pid, nullptr, 0);
        running.clear();
    };
    // With no place to fill, no child would start and the wait below would go on for ever.
    jobs = std::max(1, jobs);
    while (done < plan.size()) {
        while (next < plan.size() && static_cast<int>(running.size()) < jobs) {
            const ReportRun& run = plan[next++];
            // Skill, level and run name the folder, so children running at once do not share one
            // as long as the plan lists no run twice.
            Running r{run, workFolder / (std::string(SkillName(run.skill)) + "-level" +
                                         std::to_string(run.level) + "-run" + std::to_string(run.run))};
            std::error_code ec;
            // What an earlier run left there must not reach this one. Only a failure to make the
            // folder counts, as the next call sets `ec` anew.
            fs::remove_all(r.folder, ec);
            fs::create_directories(r.folder / "data", ec);
            if (ec) {
                error = Name(run) + ": cannot make " + r.folder.string() + ": " + ec.message();
                stopAll();
                return false;
            }
            std::vector<std::string> args{"--headless",   "--autoplay",
                                          "--level",      std::to_string(run.level),
                                          "--levels",     "1",
                                          "--seed",       std::to_string(run.seed),
                                          "--data-dir",   (r.folder / "data").string(),
                                          "--content",    setup.contentDir,
                                          "--dump-state", (r.folder / "dump.json").string(),
                                          "--skill",      SkillName(run.skill)};
            if (setup.battery > 0) {
                args.push_back("--upgrades");
                args.push_back(std::to_string(setup.battery) + "," + std::to_string(setup.strength));
            }
            std::string why;
            pid_t pid = Spawn(program, args, r.folder / "log.txt", why);
            if (pid < 0) {
                error = Name(run) + ": " + why;
                stopAll();
                return false;
            }
            // Recorded at once, so that stopAll reaches this child if the next one cannot be
            // started.
            running.emplace(pid, std::move(r));
        }
        int status = 0;
        pid_t pid = 0;
        // At least one child is running here, as some run is not done and there is at least one
        // place. waitpid with WNOHANG returns 0 for a child still at work; when a whole round
        // finds none that ended, the loop sleeps 5 ms rather than spin.
        do {
            pid = 0;
            for (auto& [p, r] : running) {
                (void)r;
                // Only our own children, one at a time.
                pid_t got = waitpid(p, &status, WNOHANG);
                if (got == p) {
                    pid = p;
                    break;
                }
            }
            if (!pid)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (!pid);
        // The entry is taken out as soon as the child has been waited for: the system may give its
        // pid to another process, which stopAll must not signal.
        Running r = running.at(pid);
        running.erase(pid);
        std::string why;
        RunOutcome outcome;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            why = WIFEXITED(status) ? "it exited with status " + std::to_string(WEXITSTATUS(status))
                                    : "it was ended by signal " + std::to_string(WTERMSIG(status));
        } else {
            // The returned value is not needed: OutcomeOf sets `why` whenever it fails, and the
            // check below goes by that.
            OutcomeOf(r.run, ReadAll(r.folder / "dump.json"), outcome, why);
        }
        if (!why.empty()) {
            error = Name(r.run) + ": " + why;
            // The log is read while the run's folder still exists.
            std::string tail = Tail(r.folder / "log.txt");
            if (!tail.empty())
                error += "; the end of its log:\n" + tail;
            stopAll();
            return false;
        }
        std::error_code ec;
        // Removed as soon as the result is read, so the finished runs of a long report do not pile
        // up on the disk.
        fs::remove_all(r.folder, ec);
        outcomes.push_back(outcome);
        ++done;
        if (progress)
            progress(outcome, done);
    }
    return true;
}

// Does the same work as PlayReportRuns with threads that each play a run, take in its result and
// fetch the next. Threads cannot be ended from outside, so after a failure the others finish the
// run they are on before this returns.
bool PlayReportRunsOnThreads(const std::vector<ReportRun>& plan, const ReportRunSetup& setup,
                             const fs::path& workFolder, int threads, std::vector<RunOutcome>& outcomes,
                             std::string& error,
                             const std::function<void(const RunOutcome&, size_t)>& progress) {
    // The type tables are filled before the threads read them.
    RegisterSessionComponents();
    // It is also held for `outcomes`, `error` and the calls of `progress`, so `progress` is called
    // by one thread at a time and needs no lock of its own.
    std::mutex mutex; // guards what follows, shared by the threads
    size_t next = 0, done = 0;
    bool failed = false;
    auto play = [&](const ReportRun& run, RunOutcome& outcome, std::string& why) {
        const fs::path folder = workFolder / (std::string(SkillName(run.skill)) + "-level" +
                                              std::to_string(run.level) + "-run" + std::to_string(run.run));
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder / "data", ec);
        if (ec) {
            why = "cannot make " + folder.string() + ": " + ec.message();
            return false;
        }
        // These are the settings that PlayReportRuns passes as command line options; a change to
        // one belongs in the other too, or the two ways would play different runs.
        ProgramOptions o;
        o.headless = true;
        o.autoplay = true;
        o.startLevel = run.level;
        o.levels = 1;
        o.seed = run.seed;
        o.dataDir = (folder / "data").string();
        o.contentDir = setup.contentDir;
        o.skills = {run.skill};
        o.battery = setup.battery;
        o.strength = setup.strength;
        // The run's log lines stay with it, for a failure message.
        LogCapture log(LogCapture::Scope::ThisThread);
        std::string state;
        // The state is read only if the game was played; either step leaves its reason in `why`.
        bool ok = PlayHeadless(o, state, why) && OutcomeOf(run, state, outcome, why);
        if (!ok && !log.lines().empty()) {
            // Keeps the last 8 lines: with 20 captured, it starts at index 12.
            const size_t from = log.lines().size() > 8 ? log.lines().size() - 8 : 0;
            why += "; the end of its log:";
            for (size_t i = from; i < log.lines().size(); ++i)
                why += "\n" + log.lines()[i];
        }
        // Removed after a failure as well, as the log lines wanted for the message are already in
        // `why`.
        fs::remove_all(folder, ec);
        return ok;
    };
    auto worker = [&] {
        for (;;) {
            ReportRun run;
            {
                // The lock covers only the choice of the run and is released before it is played;
                // held any longer, it would let the threads play only one at a time.
                std::lock_guard lock(mutex);
                if (failed || next >= plan.size())
                    return;
                run = plan[next++];
            }
            RunOutcome outcome;
            std::string why;
            const bool ok = play(run, outcome, why);
            std::lock_guard lock(mutex);
            if (!ok) {
                // Only the first failure is reported; later ones must not replace its message.
                if (!failed)
                    error = Name(run) + ": " + why;
                failed = true;
                return;
            }
            // A run that ends well after another has failed is dropped, so no more progress is
            // shown for a report already given up.
            if (failed)
                return;
            outcomes.push_back(outcome);
            ++done;
            if (progress)
                progress(outcome, done);
        }
    };
    std::vector<std::thread> pool;
    // clamp needs an upper bound not below the lower one, hence at least 1 even for an empty plan;
    // the one thread then finds nothing to do and returns.
    threads = std::clamp(threads, 1, static_cast<int>(std::max<size_t>(plan.size(), 1)));
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    // The threads use this function's local variables by reference, so all must have ended before
    // it returns.
    for (std::thread& t : pool)
        t.join();
    return !failed;
}

// Returns the exit status: 0 once the page is saved, and 1 with a message on the error stream
// otherwise.
int RunReport(const ProgramOptions& o) {
    const std::string content = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
    BuildSettings build = BuildSettings::Read((fs::path(content) / "build.json").string());
    if (!build.ok()) {
        std::cerr << "sawfly: " << build.error << "\n";
        return 1;
    }
    // One of the scenes is the main scene, so five scenes make four levels. An empty list gives -1
    // and is caught by the same check.
    const int levels = static_cast<int>(build.scenes.size()) - 1;
    if (levels < 1) {
        std::cerr << "sawfly: " << content << "/build.json: needs the main scene and at least one level\n";
        return 1;
    }
    const int runs = o.runs > 0 ? o.runs : kDefaultRuns;
    const std::uint32_t firstSeed = o.seed.value_or(1);
    // hardware_concurrency may return 0 when the number is not known, so at least one job is used.
    const int jobs =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::error_code ec;
    // The link leads to the file of the running program, so the children run the same program
    // whatever folder or name it was started by.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "sawfly: cannot find the program to run: " << ec.message() << "\n";
        return 1;
    }
    // mkdtemp replaces the six X in place and makes the folder, so the string must be writable,
    // and two reports running at once get different folders.
    std::string tmpl = (fs::temp_directory_path() / "sawfly-report-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::cerr << "sawfly: cannot make a temporary folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    const fs::path work = tmpl;

    const std::vector<ReportRun> plan = PlanReportRuns(levels, runs, firstSeed, o.skills);
    const bool tty = isatty(STDERR_FILENO);
    auto progress = [&](const RunOutcome& r, size_t done) {
        std::ostringstream line;
        line << "report: " << done << "/" << plan.size() << " runs (" << SkillName(r.skill) << " level "
             << r.level << " run " << r.run << " " << (r.won ? "won" : "lost") << ")";
        // On a terminal each message returns to the start of the line and clears it, so a single
        // line keeps changing; in a file or a pipe each message gets its own line.
        if (tty)
            std::cerr << "\r\033[K" << line.str() << std::flush;
        else
            std::cerr << line.str() << "\n";
    };
    std::vector<RunOutcome> outcomes;
    std::string error;
    // More places than runs would be of no use. A positive thread count also chooses the threads
    // instead of child processes.
    const int parallel = std::min<int>(o.threads > 0 ? o.threads : jobs, static_cast<int>(plan.size()));
    const ReportRunSetup runSetup{content, o.battery, o.strength};
    const bool ok = o.threads > 0
                        ? PlayReportRunsOnThreads(plan, runSetup, work, parallel, outcomes, error, progress)
                        : PlayReportRuns(plan, program, runSetup, work, parallel, outcomes, error, progress);
    if (tty)
        std::cerr << "\n";
    // Done before the result is looked at, so a failed report leaves no folder behind either. An
    // error here does not change the outcome.
    fs::remove_all(work, ec);
    if (!ok) {
        std::cerr << "sawfly: report: " << error << "\n";
        return 1;
    }
    const std::vector<LevelFigures> figures = Summarise(outcomes);
    ReportSetup setup;
    setup.runs = runs;
    setup.firstSeed = firstSeed;
    setup.battery = o.battery;
    setup.strength = o.strength;
    // SaveText returns the reason for a failure, and an empty string means that the page was
    // written. The table is printed only after that.
    if (std::string why = SceneWriter::SaveText(o.report, ReportPage(figures, outcomes, setup));
        !why.empty()) {
        std::cerr << "sawfly: " << why << "\n";
        return 1;
    }
    std::cout << FiguresTable(figures) << "sawfly: report of " << levels << " level"
              << (levels == 1 ? "" : "s") << " x " << runs << " run" << (runs == 1 ? "" : "s");
    if (o.skills.size() > 1)
        std::cout << " x " << o.skills.size() << " skills";
    std::cout << " written to " << o.report << "\n";
    return 0;
}

} // namespace sawfly
