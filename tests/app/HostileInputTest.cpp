// The program handed what it should refuse or stop at: special files in place of files,
// content values out of range, a missing content folder, runs past the last level.
#include "support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kSawfly = std::string(SAWFLY_BINARY_DIR) + "/sawfly";
// A run that blocks is cut off, so that it fails instead of hanging the suite.
const std::string kBounded = "timeout 60 " + kSawfly;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("sawfly-hostile-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    std::string str() const { return path.string(); }
};

// The committed content, copied so that a file of it can be swapped.
void CopyContent(const fs::path& to) {
    fs::copy(fs::path(SAWFLY_SOURCE_DIR) / "content", to, fs::copy_options::recursive);
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(HostileInput, ASpecialFileWhereAFileIsReadIsAnErrorNamingIt) {
    Folder dir;
    auto fifo = [](const fs::path& p) {
        fs::remove(p);
        ASSERT_EQ(mkfifo(p.c_str(), 0600), 0) << p;
    };
    // A recording, the build list, a level scene and the saved progress, each a FIFO.
    fs::path replay = dir.path / "run.jsonl";
    fifo(replay);
    fs::path buildContent = dir.path / "build-fifo", sceneContent = dir.path / "scene-fifo";
    CopyContent(buildContent);
    fifo(buildContent / "build.json");
    CopyContent(sceneContent);
    fifo(sceneContent / "scenes" / "level1.json");
    fs::path prefsData = dir.path / "prefs-fifo";
    fs::create_directories(prefsData);
    fifo(prefsData / "prefs.db");
    const std::string data = " --data-dir " + (dir.path / "data").string();
    const struct {
        std::string args;
        fs::path named;
        int status;
    } cases[] = {
        {"--replay " + replay.string() + data, replay, 2},
        {"--frames 30 --content " + buildContent.string() + data, buildContent / "build.json", 1},
        {"--frames 30 --content " + sceneContent.string() + data, sceneContent / "scenes" / "level1.json", 1},
        {"--frames 30 --data-dir " + prefsData.string(), prefsData / "prefs.db", 1},
    };
    for (const auto& c : cases) {
        CommandOutcome r = RunCommand(kBounded + " --headless " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.named.string()), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find("not a"), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(HostileInput, AMissingContentFolderIsSaidOnce) {
    Folder data;
    CommandOutcome r =
        RunCommand(kBounded + " --headless --frames 1 --content /nonexistent --data-dir " + data.str());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(CountOf(r.output, "/nonexistent/build.json"), 1u) << r.output;
}

TEST(HostileInput, AnEndingOutOfRangeIsAContentErrorNamingTheFileAndPlace) {
    for (const char* ending : {"99", "-1"}) {
        Folder dir;
        fs::path content = dir.path / "content";
        CopyContent(content);
        fs::path main = content / "scenes" / "main.json";
        std::ifstream in(main);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        // The first level's description.
        size_t at = text.find("\"TypeOfEnding\": ");
        ASSERT_NE(at, std::string::npos);
        size_t value = at + std::string("\"TypeOfEnding\": ").size();
        text.replace(value, text.find(',', value) - value, ending);
        std::ofstream(main) << text;
        CommandOutcome r = RunCommand(kBounded + " --headless --frames 30 --content " + content.string() +
                                      " --data-dir " + (dir.path / "data").string());
        EXPECT_EQ(r.status, 1) << ending << "\n" << r.output;
        EXPECT_NE(r.output.find(main.string() + ": /objects/"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("/LevelDescriptions/0/TypeOfEnding: "), std::string::npos) << r.output;
    }
}

TEST(HostileInput, AutoplayPastTheLastLevelStopsAfterItWithItsResults) {
    Folder data;
    std::string dump = (data.path / "dump.json").string();
    CommandOutcome r =
        RunCommand(kBounded + " --headless --autoplay --level 12 --levels 2 --seed 1 --data-dir " +
                   data.str() + " --dump-state " + dump);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("no more levels"), std::string::npos) << r.output;
    std::ifstream in(dump);
    nlohmann::json state = nlohmann::json::parse(in);
    ASSERT_EQ(state["results"].size(), 1u) << state.dump();
    EXPECT_EQ(state["results"][0]["level"], 12);
    EXPECT_EQ(state["results"][0]["outcome"], "won") << "seed 1 wins the last level";
    // Stopped soon after the level, not at the frame guard (an hour of game time a level).
    EXPECT_LT(state["frames"].get<int>(), 20000) << state.dump();
}

} // namespace
