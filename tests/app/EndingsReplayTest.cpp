// Every ending played to its end by the autoplayer while the session records, then the
// recording replayed by the program headless: the same end state, byte for byte, and the
// dump tells the outcome. Each case picks its level from the content's level descriptions
// and sets up its situation in a copy of the content, so new or retuned levels keep it valid.
#include "app/common/GameSession.h"
#include "game/actors/FinalBlock.h"
#include "game/core/GameController.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/LastLevelController.h"
#include "game/endgame/RouletteAccelarators.h"
#include "game/player/PlayerScript.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <vector>

using namespace sawfly;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kSawfly = std::string(SAWFLY_BINARY_DIR) + "/sawfly";

int Exec(const std::string& command, std::string* output) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        output->append(buf.data(), n);
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The content folder's main scene, with its tuning and level descriptions at hand.
struct Content {
    json main;
    int levels = 0; // level scenes in the build

    json& Globals() {
        for (json& o : main["objects"])
            for (json& c : o["components"])
                if (c["type"] == "GlobalVariables")
                    return c["fields"];
        throw std::runtime_error("no GlobalVariables in the main scene");
    }
    // Description of level `n`, counted from 1.
    json& Level(int n) { return Globals()["LevelDescriptions"].at(static_cast<size_t>(n - 1)); }
    int Ending(int n) { return Level(n)["TypeOfEnding"].get<int>(); }
    // The first level with ending `type`, or 0.
    int FirstWith(int type) {
        for (int n = 1; n <= levels; ++n)
            if (Ending(n) == type)
                return n;
        return 0;
    }
};

constexpr int kNotInteractive = 0, kCloseUp = 2, kBoss = 3;

struct EndingCase {
    const char* name;
    // Chooses the level and sets up the situation in the content; returns the level.
    std::function<int(Content&)> arrange;
    const char* ending; // as the dump names it; null: whatever the level has
    const char* outcome;
    // Further checks on the dump and on the live world at the end.
    std::function<void(const json&, World&)> check;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

struct EndingReplay : ::testing::TestWithParam<EndingCase> {
    fs::path dir = fs::temp_directory_path() /
                   ("sawfly-ending-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
    fs::path content = dir / "content";

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(SAWFLY_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A data folder whose saved progress starts at `level`.
    std::string DataAt(const char* name, int level) {
        fs::path data = dir / name;
        auto store = PreferenceStore::Open(data / kPrefsFileName);
        store->SetFloat("CurrentScore", 0); // saved progress is a score with its level
        store->SetInt("CurrentLevel", level);
        return data.string();
    }
};

TEST_P(EndingReplay, ARecordedEndingReplaysToTheSameOutcome) {
    const EndingCase& c = GetParam();
    Content main;
    main.main = json::parse(ReadAll(content / "scenes" / "main.json"));
    main.levels = static_cast<int>(json::parse(ReadAll(content / "build.json"))["scenes"].size()) - 1;
    // The run before the finish line is not what is shown here: a slow drain there keeps a
    // retuned level from ending before its ending.
    main.Globals()["EnergyDepleteRate"] = 0.0001;
    const int level = c.arrange(main);
    ASSERT_GT(level, 0) << "no level for this ending";
    std::ofstream(content / "scenes" / "main.json") << main.main.dump(1);

    std::string rec = (dir / "ending.jsonl").string();
    std::string liveDump;
    {
        ProgramOptions o;
        o.headless = true;
        o.autoplay = true;
        o.seed = 3;
        o.dataDir = DataAt("live", level);
        o.contentDir = content.string();
        o.record = rec;
        GameSession session(o);
        ASSERT_TRUE(session.Start()) << session.error();
        // Until the level has ended and its panel shows (the autoplayer waits before it
        // touches a panel).
        // A deck on the level spins until a door is taken, and stands still after.
        int deckMoves = 0, deckMovesAfterADoor = 0;
        std::vector<Vec3> deckAt;
        int after = -1;
        for (int i = 0; i < 60 * 60 * 4 && after != 0; ++i) {
            session.Frame(1.f / 60);
            if (auto* deck = session.world().FindObjectOfType<LastLevelController>()) {
                std::vector<Vec3> now;
                for (const auto& t : deck->Deck)
                    now.push_back(t ? t->position() : Vec3(0));
                if (!deckAt.empty() && now != deckAt)
                    ++(session.stats().pickups().door ? deckMovesAfterADoor : deckMoves);
                deckAt = now;
            }
            if (after < 0 && !session.stats().results().empty())
                after = 20;
            else if (after > 0)
                --after;
        }
        ASSERT_EQ(after, 0) << "the level never ended: " << session.Summary();
        liveDump = session.StateJson();
        json live = json::parse(liveDump);
        EXPECT_EQ(live["level"], level) << liveDump;
        EXPECT_EQ(live["state"], "GAMEOVER") << liveDump;
        if (c.ending) {
            EXPECT_EQ(live["ending"], std::string(c.ending)) << liveDump;
        }
        EXPECT_EQ(live["outcome"], std::string(c.outcome)) << liveDump;
        if (c.check)
            c.check(live, session.world());
        if (!deckAt.empty()) {
            EXPECT_GT(deckMoves, 0) << "the deck spins";
            EXPECT_EQ(deckMovesAfterADoor, 0) << "and stops once a door is taken";
        }
        session.CloseRecording();
    }

    std::string out;
    ASSERT_EQ(Exec(kSawfly + " --headless --replay " + rec + " --data-dir " + DataAt("replay", level) +
                       " --content " + content.string() + " --dump-state " + (dir / "replay.json").string(),
                   &out),
              0)
        << out;
    EXPECT_EQ(ReadAll(dir / "replay.json"), liveDump + "\n");
}

const EndingCase kEndings[] = {
    {"CloseUpWon", [](Content& m) { return m.FirstWith(kCloseUp); }, "INTERACTIVE_CLOSE_UP", "won",
     [](const json& d, World&) {
         EXPECT_EQ(d["phase"], "END_GAME");
         EXPECT_EQ(d["energy"], 0.0) << "won when the energy ran out";
     }},
    {"BossWon", [](Content& m) { return m.FirstWith(kBoss); }, "INTERACTIVE_CLOSE_UP_BOSS_BATTLE", "won",
     [](const json& d, World& w) {
         EXPECT_GT(d["lives"].get<int>(), 0);
         EXPECT_GT(d["energy"].get<double>(), 0);
         auto* boss = w.FindObjectOfType<EnemyBoss>();
         ASSERT_NE(boss, nullptr);
         EXPECT_TRUE(boss->BossDefeated);
         ASSERT_TRUE(boss->fallModel);
         EXPECT_FALSE(boss->fallModel->gameObject().activeSelf()) << "the saw cut the fallen boss";
     }},
    {"BossLostToPunches",
     [](Content& m) {
         // A tough boss that punches fast, and energy to outlast the fight.
         int n = m.FirstWith(kBoss);
         if (n) {
             m.Level(n)["BossLifeMeterDecreaseRate"] = 0.005;
             m.Level(n)["BossHitTimeIntervalMIN"] = 0.5;
             m.Level(n)["BossHitTimeIntervalMAX"] = 0.5;
             m.Globals()["EndgameEnergyDepleteRate"] = 0.0001;
         }
         return n;
     },
     "INTERACTIVE_CLOSE_UP_BOSS_BATTLE", "lost",
     [](const json& d, World& w) {
         EXPECT_EQ(d["lives"], 0) << "the punches took every propeller";
         EXPECT_GT(d["energy"].get<double>(), 0);
         auto* boss = w.FindObjectOfType<EnemyBoss>();
         ASSERT_NE(boss, nullptr);
         EXPECT_FALSE(boss->BossDefeated);
     }},
    // A level with no further course is lost when the energy runs out past the line.
    {"NoFurtherCourseFlown",
     [](Content& m) {
         int n = m.FirstWith(kNotInteractive);
         if (!n && (n = m.FirstWith(kCloseUp)))
             m.Level(n)["TypeOfEnding"] = kNotInteractive;
         return n;
     },
     "NOT_INTERACTIVE", "lost",
     [](const json& d, World&) {
         EXPECT_EQ(d["phase"], "END_GAME");
         EXPECT_EQ(d["energy"], 0.0) << "ended when the energy ran out";
         EXPECT_GT(d["lives"].get<int>(), 0);
     }},
    {"LastLevelsDeck", [](Content& m) { return m.levels; }, nullptr, "won",
     [](const json& d, World& w) {
         ASSERT_NE(w.FindObjectOfType<LastLevelController>(), nullptr) << "the last level holds the deck";
         EXPECT_EQ(d["pickups"]["door"], 1) << "one door taken";
         EXPECT_EQ(w.FindObjectOfType<FinalBlock>(), nullptr) << "the deck froze: no door left to take";
         EXPECT_EQ(w.FindObjectOfType<RouletteAccelarators>(), nullptr) << "the rope passed every gate";
     }},
};

INSTANTIATE_TEST_SUITE_P(Endings, EndingReplay, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
