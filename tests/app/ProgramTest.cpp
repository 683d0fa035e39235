// The two programs, run as a player or a CI job would run them.
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Runs the built sawfly and sawfly-author programs as child processes and judges them from
// outside, by exit status, printed text and the files they leave: the preference store, dumps,
// recordings and content folders. Exec starts the programs and gathers what they print. Tests that
// play make their own TempDir, so no saved progress passes between them; within a test, a run
// given a folder used before goes on from what is saved there, so the order of the runs matters.
struct Outcome {
    int status = -1;
    std::string output; // stdout and stderr together
};

// The command goes through the shell, so variable settings and quotes in it work. The status stays
// -1 when the pipe cannot be opened or the shell does not exit normally, which no test takes for
// success.
Outcome Exec(const std::string& command) {
    Outcome r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    // The output is read to its end before pclose; closing the pipe earlier could kill a child
    // that is still writing.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    int st = pclose(p);
    // pclose gives a packed wait status, in which exit code 2 is 512 on Linux, so the code has to
    // be unpacked before it can be compared.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

const std::string kSawfly = std::string(SAWFLY_BINARY_DIR) + "/sawfly";
const std::string kAuthor = std::string(SAWFLY_BINARY_DIR) + "/sawfly-author";

// The process id keeps test programs running side by side apart, and the object's address keeps
// apart the folders that one test holds at the same time, such as a, b and c in the replay test.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("sawfly-app-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string str() const { return path.string(); }
};

} // namespace

TEST(SawflyProgram, HeadlessRunPlaysTheSavedLevelBehindItsTitleScreen) {
    TempDir data;
    Outcome r = Exec(kSawfly + " --headless --frames 30 --seed 3 --data-dir " + data.str());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("level 1 (level1)"), std::string::npos) << r.output;
    // Nobody swipes in these 30 frames, so the game still waits behind its title, which the
    // summary reports as PAUSE.
    EXPECT_NE(r.output.find("state PAUSE"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(data.path / "prefs.db"));
}

TEST(SawflyProgram, ARunStartsAtTheLevelItIsGivenAndTheSavedScoreStays) {
    TempDir data;
    Outcome first = Exec(kSawfly + " --headless --frames 30 --level 4 --data-dir " + data.str());
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("level 4 (level4)"), std::string::npos) << first.output;
    // The level is saved as the progress is: the next run without --level goes on there.
    Outcome next = Exec(kSawfly + " --headless --frames 30 --data-dir " + data.str());
    EXPECT_NE(next.output.find("level 4 (level4)"), std::string::npos) << next.output;
    EXPECT_NE(next.output.find("total 0"), std::string::npos) << next.output;
}

// A fresh folder started at a level gets the first run's record around it, and --upgrades
// puts the upgrade levels bought in it before the game reads them.
TEST(SawflyProgram, ALevelOnAFreshFolderSavesTheFirstRunsUpgradesOrThoseGiven) {
    // The columns are the flags, then the battery and strength levels expected in the store. In
    // "4,7" the first number is the battery and the second the strength.
    for (const auto& [flags, battery, strength] :
         {std::tuple{std::string(""), 1, 1}, std::tuple{std::string(" --upgrades 4,7"), 4, 7}}) {
        // Made inside the loop: in a shared folder the second row would find the record saved by
        // the first and would no longer be a first run.
        TempDir data;
        Outcome r = Exec(kSawfly + " --headless --frames 5 --level 3" + flags + " --data-dir " + data.str());
        ASSERT_EQ(r.status, 0) << r.output;
        // Opened once the program has exited, so the values read are those that reached the disk.
        auto store = sawfly::PreferenceStore::Open(data.path / "prefs.db");
        EXPECT_EQ(store->GetInt("BattaryLevel"), battery) << flags;
        EXPECT_EQ(store->GetInt("StrengthLevel"), strength) << flags;
        EXPECT_EQ(store->GetInt("CurrentLevel"), 3) << flags;
        EXPECT_EQ(store->GetString("CameraType"), "Camera-Behind") << flags;
    }
}

TEST(SawflyProgram, AutoplaySwipesTheTitleScreenAndPlays) {
    TempDir data;
    Outcome r = Exec(kSawfly + " --headless --autoplay --frames 90 --seed 3 --data-dir " + data.str());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("state PLAYING"), std::string::npos) << r.output;
    std::ifstream events(data.path / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(all.find("\"Start\""), std::string::npos) << all;
}

// The game's diagnostics of play (the rig's speeds, a mover's destination, the saw passing a
// gate) are debug lines: a normal run prints its summary and nothing else.
TEST(SawflyProgram, ARunPrintsOnlyItsSummaryAndVerboseAddsTheDiagnosticsOfPlay) {
    TempDir data;
    const std::string run = kSawfly + " --headless --autoplay --frames 600 --seed 7 --data-dir " + data.str();
    Outcome quiet = Exec(run);
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    // rfind limited to position 0 asks whether the text starts with the prefix. With the next
    // check, that the first newline is also the last character, it means exactly one line.
    EXPECT_EQ(quiet.output.rfind("sawfly: ", 0), 0u) << quiet.output;
    EXPECT_EQ(quiet.output.find('\n'), quiet.output.size() - 1) << quiet.output;
    Outcome verbose = Exec(run + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("Original Speed - "), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("Cannot slice Gate"), std::string::npos) << verbose.output;
}

// The --screen cases are otherwise complete commands, so only the size can be at fault: no height,
// ten by ten, a third number, no width. --headless alone is refused too; the headless runs in the
// other tests are given an end by --frames, --levels or --replay.
TEST(SawflyProgram, BadOptionsPrintTheUsageAndExitWithTwo) {
    for (const char* args :
         {"--bogus", "--frames", "--frames -3", "--seed x", "--headless",
          "--headless --frames 1 --screen 390", "--headless --frames 1 --screen 10x10",
          "--headless --frames 1 --screen 390x844x2", "--headless --frames 1 --screen x844"}) {
        Outcome r = Exec(kSawfly + " " + args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: sawfly"), std::string::npos) << args;
    }
    Outcome help = Exec(kSawfly + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
    Outcome version = Exec(kSawfly + " --version");
    EXPECT_EQ(version.status, 0);
    // Compared whole, not searched, so nothing else may be printed on either stream.
    EXPECT_EQ(version.output, "sawfly " SAWFLY_VERSION "\n");
}

TEST(SawflyProgram, DumpUiListsTheTitleScreensTextsAndControlsOnTheScreenAsked) {
    TempDir data;
    const fs::path dump = data.path / "ui.json";
    Outcome r = Exec(kSawfly + " --headless --frames 5 --screen 390x844 --data-dir " + data.str() +
                     " --dump-ui " + dump.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    nlohmann::json ui = nlohmann::json::parse(in);
    EXPECT_EQ(ui["screen"], nlohmann::json::array({390, 844}));
    // Set by the loop and checked after it, so that a dump without items fails instead of passing
    // unseen.
    bool title = false, button = false, image = false;
    for (const auto& item : ui["items"]) {
        // A rect is x, y, width and height, so 0 and 2 add up to the right edge and 1 and 3 to the
        // bottom edge. On this screen of 844 the title's bottom must lie above 422.
        const auto& rect = item["rect"];
        ASSERT_EQ(rect.size(), 4u) << item;
        const std::string kind = item["kind"];
        if (kind == "text" && item["text"] == "sawfly") {
            title = true;
            // The title's glyphs, in pixels from the top left: in the upper half, on the screen.
            EXPECT_GE(rect[0].get<double>(), 0);
            EXPECT_LE(rect[0].get<double>() + rect[2].get<double>(), 390);
            EXPECT_LT(rect[1].get<double>() + rect[3].get<double>(), 844 / 2);
            EXPECT_GT(rect[3].get<double>(), 20);
        }
        button = button || kind == "button";
        image = image || kind == "image";
    }
    EXPECT_TRUE(title && button && image) << ui.dump();
}

TEST(SawflyProgram, ABrokenContentFileStopsWithItsNameAndJsonPath) {
    TempDir data, content;
    // The author writes a private copy of the content, which can then be damaged without touching
    // the real one.
    Outcome built = Exec(kAuthor + " --out " + content.str());
    ASSERT_EQ(built.status, 0) << built.output;
    // Break one field of the first level.
    fs::path level = content.path / "scenes" / "level1.json";
    std::ifstream in(level);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Closed before the same file is opened again for writing.
    in.close();
    auto at = text.find("\"SceneId\": 1");
    ASSERT_NE(at, std::string::npos);
    // 12 is the length of the text found, from the opening quote through the 1. The field keeps
    // its name but now holds a string where a number belongs, so the file is still valid JSON and
    // the fault lies in the field's type.
    text.replace(at, 12, "\"SceneId\": \"one\"");
    std::ofstream(level) << text;
    Outcome r =
        Exec(kSawfly + " --headless --frames 30 --data-dir " + data.str() + " --content " + content.str());
    EXPECT_NE(r.status, 0) << r.output;
    // The path is checked in two pieces because the object's position between them may change with
    // the recipes.
    EXPECT_NE(r.output.find("level1.json: /objects/"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("/fields/SceneId"), std::string::npos) << r.output;

    // The level is still broken at this point, yet the message must now name build.json.
    fs::remove(content.path / "build.json");
    Outcome missing =
        Exec(kSawfly + " --headless --frames 1 --data-dir " + data.str() + " --content " + content.str());
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("build.json"), std::string::npos) << missing.output;
}

// --check compares the content with the recipes, and the two fresh builds then show that the
// author gives the same bytes on each run. diff -r exits with 0 only when both folders hold the
// same files with the same contents.
TEST(AuthorProgram, TheCommittedContentIsWhatTheRecipesBuild) {
    Outcome r = Exec(kAuthor + " --check");
    EXPECT_EQ(r.status, 0) << r.output;
    TempDir a, b;
    ASSERT_EQ(Exec(kAuthor + " --out " + a.str()).status, 0);
    ASSERT_EQ(Exec(kAuthor + " --out " + b.str()).status, 0);
    Outcome diff = Exec("diff -r " + a.str() + " " + b.str());
    EXPECT_EQ(diff.status, 0) << diff.output;
}

namespace {

// A file that cannot be opened reads as an empty string, which is why the dump tests look for a
// known text before they compare two files.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every file under a folder, by relative path, with its size and a hash of its text.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) {
            std::string text = ReadAll(e.path());
            // A size and a hash keep the printout short when two maps differ. std::hash is sure to
            // agree with itself only within one run of a program, which is enough here because
            // both sides are computed by this test.
            files[e.path().lexically_relative(folder).string()] =
                std::to_string(text.size()) + " bytes, hash " +
                std::to_string(std::hash<std::string>{}(text));
        }
    return files;
}

} // namespace

TEST(AuthorProgram, ARunCutShortLeavesTheOldFolderWholeAndTheNextClearsItsLeftovers) {
    TempDir dir;
    fs::path out = dir.path / "content";
    ASSERT_EQ(Exec(kAuthor + " --out " + out.string()).status, 0);
    std::map<std::string, std::string> fresh = FilesUnder(out);
    // Guards the comparisons below, which two empty maps would pass.
    ASSERT_GT(fresh.size(), 10u);
    // Each file becomes the same four bytes, so a file replaced by the cut run would show in its
    // size or hash.
    for (const auto& [name, _] : fresh)
        std::ofstream(out / name, std::ios::binary) << "old\n";
    std::map<std::string, std::string> old = FilesUnder(out);

    // A file size limit stops the run at the first file past 1 MB, a few levels in.
    Outcome cut = Exec("sh -c 'ulimit -f 1000; exec " + kAuthor + " --out " + out.string() + "'");
    EXPECT_NE(cut.status, 0) << cut.output;
    EXPECT_EQ(FilesUnder(out), old) << "nothing of the cut run shows in the folder";

    Outcome whole = Exec(kAuthor + " --out " + out.string());
    ASSERT_EQ(whole.status, 0) << whole.output;
    EXPECT_EQ(FilesUnder(out), fresh);
    // The output folder must be the one entry in its parent, so a working folder left by either
    // run would fail here.
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path(), out) << "left beside the folder";

    // Another folder's files are never swept away with it.
    fs::path home = dir.path / "home";
    fs::create_directories(home);
    // One file the author did not write is enough: the run must stop, name the file and leave its
    // text as it was.
    std::ofstream(home / "notes.txt") << "mine\n";
    Outcome refused = Exec(kAuthor + " --out " + home.string());
    EXPECT_NE(refused.status, 0) << refused.output;
    EXPECT_NE(refused.output.find("notes.txt"), std::string::npos) << refused.output;
    EXPECT_EQ(ReadAll(home / "notes.txt"), "mine\n");
}

TEST(SawflyProgram, ARunWhoseStoreStaysLockedSaysAtTheEndWhatWasNotSaved) {
    TempDir data;
    // The first run creates the store and its table, which the statement below needs.
    ASSERT_EQ(Exec(kSawfly + " --headless --frames 1 --data-dir " + data.str()).status, 0);
    // Another program holds the store's write lock for the whole run.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path / "prefs.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the rollback. Other
    // connections can still read, so the game can load its progress but not save it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM prefs WHERE key = 'none';", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    Outcome r = Exec(kSawfly + " --headless --autoplay --levels 1 --seed 3 --data-dir " + data.str());
    // The lock is released before the checks, so a failed ASSERT cannot leave the connection open.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Failing to save does not make the run itself a failure: the status stays 0 and the loss is
    // told in the output.
    EXPECT_EQ(r.status, 0) << r.output;
    size_t at = r.output.find("prefs: could not save ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // Cuts out the one line, so that the unsaved keys and the reason must stand together in it.
    std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    EXPECT_NE(line.find("CurrentLevel, CurrentScore"), std::string::npos) << line;
    EXPECT_NE(line.find("database is locked"), std::string::npos) << line;
}

TEST(SawflyProgram, AReplayedRecordingReachesTheSameEndState) {
    TempDir a, b, c;
    std::string rec = (a.path / "run.jsonl").string();
    Outcome live = Exec(kSawfly + " --headless --autoplay --frames 240 --seed 9 --data-dir " + a.str() +
                        " --record " + rec + " --dump-state " + (a.path / "dump.json").string());
    ASSERT_EQ(live.status, 0) << live.output;
    std::string recording = ReadAll(rec);
    // Without a touch in the recording the replays would just sit on the title, and equal dumps
    // would prove little.
    EXPECT_NE(recording.find("\"event\":\"touch_down\""), std::string::npos) << "the title swipe is recorded";
    // The replays are given no --seed, --autoplay or --frames: what they need comes from the
    // recording, and they end where it ends. Each starts from an empty folder, as the live run
    // did.
    for (const TempDir* d : {&b, &c}) {
        Outcome r = Exec(kSawfly + " --headless --replay " + rec + " --data-dir " + d->str() +
                         " --dump-state " + (d->path / "dump.json").string());
        ASSERT_EQ(r.status, 0) << r.output;
    }
    std::string dump = ReadAll(a.path / "dump.json");
    EXPECT_NE(dump.find("\"state\":\"PLAYING\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"frames\":240"), std::string::npos) << dump;
    // Compared byte for byte, so the order of the fields and the way numbers are written count
    // too.
    EXPECT_EQ(ReadAll(b.path / "dump.json"), dump);
    EXPECT_EQ(ReadAll(c.path / "dump.json"), dump);

    // In the window (offscreen here) the recorded time steps replace the real ones.
    TempDir w;
    Outcome window = Exec("SDL_VIDEODRIVER=offscreen " + kSawfly + " --replay " + rec + " --data-dir " +
                          w.str() + " --dump-state " + (w.path / "dump.json").string());
    // Only the message about the window skips the check; another failure goes on to the ASSERT
    // below.
    if (window.status != 0 && window.output.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no window here: " << window.output;
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_EQ(ReadAll(w.path / "dump.json"), dump);
}

TEST(SawflyProgram, ARecordingThatCannotBePlayedExitsWithTwoNamingItsLine) {
    TempDir data;
    std::string bad = (data.path / "bad.jsonl").string();
    std::ofstream(bad) << "{\"recording\":\"sawfly\",\"version\":1,\"seed\":1,\"screen\":[1080,1920]}\n"
                       << "{\"frame\":0,\"dt\":0.016}\n{\"frame\":1,\"d";
    std::string missing = (data.path / "missing.jsonl").string();
    std::string foreign = (data.path / "prefs.txt").string();
    std::ofstream(foreign) << "hello\n";
    for (auto [file, line] : {std::pair{bad, 3}, {missing, 1}, {foreign, 1}}) {
        Outcome r = Exec(kSawfly + " --headless --replay " + file + " --data-dir " + data.str());
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(file + ":" + std::to_string(line) + ":"), std::string::npos) << r.output;
    }
    Outcome both = Exec(kSawfly + " --headless --autoplay --replay " + bad);
    EXPECT_EQ(both.status, 2) << both.output;
}

TEST(SawflyProgram, AutoplayWithTheSameSeedGivesTheSameDump) {
    TempDir a, b;
    for (const TempDir* d : {&a, &b}) {
        Outcome r = Exec(kSawfly + " --headless --autoplay --frames 1800 --seed 21 --data-dir " + d->str() +
                         " --dump-state " + (d->path / "dump.json").string());
        ASSERT_EQ(r.status, 0) << r.output;
    }
    std::string dump = ReadAll(a.path / "dump.json");
    // Two missing dumps would both read as empty and compare equal, so the first is checked for
    // its frame count.
    EXPECT_NE(dump.find("\"frames\":1800"), std::string::npos) << dump;
    EXPECT_EQ(ReadAll(b.path / "dump.json"), dump);
}

TEST(SawflyProgram, AutoplayPlaysLevelsInOrderThroughThePanelsAndTheNextRunGoesOn) {
    TempDir data;
    std::string dumpFile = (data.path / "dump.json").string();
    Outcome r = Exec(kSawfly + " --headless --autoplay --levels 3 --seed 1 --data-dir " + data.str() +
                     " --dump-state " + dumpFile);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("results [1 "), std::string::npos) << r.output;
    nlohmann::json dump = nlohmann::json::parse(ReadAll(dumpFile));
    ASSERT_EQ(dump["results"].size(), 3u) << dump.dump();
    // level is the one the next result must carry. Won, lost, won gives the levels 1, 2, 2 and
    // leaves lastWon at 2 and level at 3; a loss changes neither.
    int lastWon = 0, level = 1;
    for (const auto& res : dump["results"]) {
        // A lost level is retried, so the next result is the same level again.
        EXPECT_EQ(res["level"], level) << dump.dump();
        EXPECT_TRUE(res["outcome"] == "won" || res["outcome"] == "lost") << res.dump();
        EXPECT_GE(res["stars"].get<int>(), 0);
        EXPECT_LE(res["stars"].get<int>(), 3);
        if (res["outcome"] == "won") {
            lastWon = res["level"];
            ++level;
        }
    }
    // An ASSERT, because the checks on the next run count on from the last level won.
    ASSERT_GT(lastWon, 0) << "the autoplayer wins a level" << dump.dump();
    EXPECT_GT(dump["total"].get<int>(), 0) << "the rewards were taken and saved";

    // The saved progress: the next run shows the level after the last one won, same total.
    Outcome next =
        Exec(kSawfly + " --headless --frames 30 --data-dir " + data.str() + " --dump-state " + dumpFile);
    ASSERT_EQ(next.status, 0) << next.output;
    nlohmann::json again = nlohmann::json::parse(ReadAll(dumpFile));
    EXPECT_EQ(again["level"], lastWon + 1) << next.output;
    EXPECT_EQ(again["total"], dump["total"]);
    // Asked with count, because operator[] on a JSON object that is not const would add the
    // missing key.
    EXPECT_EQ(again.count("results"), 0u) << "results come with --levels only";
}
