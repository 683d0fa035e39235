// Level 1 played headless in one process: a pilot steers through the touch input into a
// hazard, then to gates and figures, while the session records; the recording replayed by
// the program gives the same state, and an empty energy meter ends the level.
#include "app/common/GameSession.h"
#include "game/actors/BadCollectables.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/core/GameController.h"
#include "game/player/MovementScript.h"
#include "game/player/PlayerScript.h"
#include "game/presentation/hudManager.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

const std::string kSawfly = std::string(SAWFLY_BINARY_DIR) + "/sawfly";

// Runs the command through the shell with stderr folded into stdout. Returns the exit code, or -1
// when the pipe cannot be opened or the child did not exit normally, for example when a signal
// ended it.
int Exec(const std::string& command, std::string* output = nullptr) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    std::array<char, 4096> buf;
    size_t n;
    std::string out;
    // The pipe is read to its end before pclose, so a child that prints more than a pipe holds
    // cannot block while the parent waits for it.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    if (output)
        *output = out;
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct LevelOneRun : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("sawfly-run-" + std::to_string(getpid()));
    std::unique_ptr<GameSession> session;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The session goes before its folder does, because its data and its recording lie in
        // there.
        session.reset();
        fs::remove_all(dir);
    }
    // Starts a headless session with a fixed seed, so the level unfolds the same way in each run.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Open(const std::string& record = {}) {
        ProgramOptions o;
        o.headless = true;
        o.seed = 11;
        o.dataDir = (dir / "data").string();
        o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
        o.record = record;
        session = std::make_unique<GameSession>(o);
        ASSERT_TRUE(session->Start()) << session->error();
    }
    GameController& gc() { return *GameController::Instance(); }
    PlayerScript* player() { return session->world().FindObjectOfType<PlayerScript>(); }

    // The title swipe, a point a frame, as a finger makes it.
    void Swipe() {
        // The finger lands at 30% of the screen height and moves 5% a frame for six frames. On a
        // 960-pixel screen that is from 288 to 576, and it lifts where the last move left it.
        Vec2 s = Screen::size(), at(s.x * 0.5f, s.y * 0.3f);
        for (int i = 0; i < 20; ++i)
            session->Frame(1.f / 60);
        Input::FeedTouchDown(1, at);
        for (int i = 1; i <= 6; ++i) {
            session->Frame(1.f / 60);
            Input::FeedTouchMove(1, at + Vec2(0, s.y * 0.05f * i));
        }
        Input::FeedTouchUp(1, at + Vec2(0, s.y * 0.3f));
        session->Frame(1.f / 60);
    }

    // Holds a finger where the planner sends the drone: into the nearest live hazard while
    // `seekHazard`, else toward gates and figures and away from hazards.
    void Steer(bool seekHazard) {
        // With no drone, movement script or rig there is nothing to steer, so no touch is fed.
        // Otherwise it lists what lies ahead, asks the planner for a lane and turns that lane into
        // a finger position. Call it before the frame that should see the touch.
        PlayerScript* p = player();
        auto* move = p ? p->GetComponent<MovementScript>() : nullptr;
        Transform* rig = p ? p->transform().parent() : nullptr;
        if (!move || !rig)
            return;
        std::vector<Autoplayer::LaneObject> ahead;
        auto look = [&](Component* c, float weight) {
            // Positions are taken in the rig's own space, so x is the offset across the track and
            // z the distance ahead. Objects level with the rig, behind it or 30 units and more
            // away are left out.
            Vec3 l = rig->InverseTransformPoint(c->transform().position());
            if (l.z > 0.5f && l.z < 30)
                ahead.push_back({l.x, l.z, weight});
        };
        // While a hazard is sought, figures and gates weigh 0 and hazards 3. Afterwards a gate
        // weighs 2, a figure 1 and a hazard -3, which turns the same hazards from a goal into
        // something to avoid.
        for (auto* f : session->world().FindObjectsOfType<EnemyScript>())
            look(f, seekHazard ? 0.f : 1.f);
        for (auto* g : session->world().FindObjectsOfType<ScoreMultiplier>())
            look(g, seekHazard ? 0.f : 2.f);
        // A hazard without a visual object counts as live; one whose visual is inactive is
        // skipped.
        for (auto* h : session->world().FindObjectsOfType<BadCollectables>())
            if (!h->VisualRepresentation || h->VisualRepresentation->activeInHierarchy())
                look(h, seekHazard ? 3.f : -3.f);
        float lane = Autoplayer::PlanLane(ahead, move->HorizontalDragRange, p->transform().localPosition().x);
        Vec2 at(Screen::size().x * Autoplayer::FingerShareFor(lane, move->HorizontalDragRange),
                Screen::size().y * 0.25f);
        // The first call puts the finger down and later calls move it. It is finger 2, apart from
        // the swipe's finger 1, and it is never lifted, so the drag lasts for the whole run.
        if (!steering_)
            Input::FeedTouchDown(2, at);
        else
            Input::FeedTouchMove(2, at);
        steering_ = true;
    }
    bool steering_ = false;
};

} // namespace

TEST_F(LevelOneRun, CutsGatesAndAHazardShowInTheStateAndReplayToTheSameDump) {
    std::string rec = (dir / "level1.jsonl").string();
    Open(rec);
    Swipe();
    ASSERT_EQ(gc().currentGameState, GameState::PLAYING);
    ASSERT_NE(player(), nullptr) << "level 1 has its drone";
    const int startLives = player()->Lives;
    int refills = 0, scoreRises = 0, hazardFrames = 0, hazardCosts = 0;
    float lastEnergy = player()->Energy;
    int lastScore = gc().GAME_SCORE;
    // Twenty seconds of the run, well before the finish line.
    for (int i = 0; i < 1200 && gc().currentGameState == GameState::PLAYING; ++i) {
        // Aims at hazards only until the first one is counted, so the run is sure to test a hit
        // without spending every propeller on it.
        Steer(session->stats().pickups().hazard == 0);
        // Both values are read before the frame, so the differences below belong to that one
        // frame.
        const int hazards = session->stats().pickups().hazard, lives = player()->Lives;
        session->Frame(1.f / 60);
        if (session->stats().pickups().hazard > hazards) {
            ++hazardFrames;
            // Counts the frames in which lives fell by exactly the number of hazards hit. With 4
            // lives and hazards going from 1 to 2, lives must read 3. The test later wants this
            // count to equal hazardFrames.
            hazardCosts += player()->Lives == lives - (session->stats().pickups().hazard - hazards);
        }
        // The comparison adds 0 or 1, so these two lines count the frames with a rise, not its
        // size.
        refills += player()->Energy > lastEnergy;
        scoreRises += gc().GAME_SCORE > lastScore;
        lastEnergy = player()->Energy;
        lastScore = gc().GAME_SCORE;
    }
    EXPECT_EQ(gc().currentGameState, GameState::PLAYING);
    EXPECT_EQ(gc()._GamePhase, GamePhase::MAIN_GAME);
    const RunStats& stats = session->stats();
    EXPECT_GT(stats.cuts(), 0) << "figures were cut";
    EXPECT_GT(scoreRises, 0) << "cuts raise the score";
    EXPECT_GT(refills, 0) << "cuts refill the energy";
    EXPECT_GT(stats.pickups().gate, 0);
    EXPECT_GT(gc().SCORE_MULTIPLIER, 0.f) << "a gate raises the multiplier";
    EXPECT_GE(stats.pickups().hazard, 1);
    EXPECT_EQ(hazardCosts, hazardFrames) << "each hazard costs a propeller";
    // Health pickups may have given lives back, so they are added to the start. Starting with 4
    // and picking up 1, the drone must end with fewer than 5.
    EXPECT_LT(player()->Lives, startLives + stats.pickups().health);

    nlohmann::json live = nlohmann::json::parse(session->StateJson());
    EXPECT_EQ(live["cuts"], stats.cuts());
    EXPECT_EQ(live["pickups"]["hazard"], stats.pickups().hazard);
    EXPECT_EQ(live["lives"], player()->Lives);
    EXPECT_GT(live["score"].get<int>(), 0);
    EXPECT_GT(live["multiplier"].get<double>(), 0);
    std::string liveDump = session->StateJson();
    // The state is dumped while the session still lives, then the recording is closed so that the
    // file is complete before another process reads it.
    session->CloseRecording();
    session.reset();

    // The program replays the file, twice, to the same state, byte for byte.
    for (const char* name : {"a", "b"}) {
        // Each replay gets a fresh data folder, so the second cannot start from progress saved by
        // the first.
        fs::path data = dir / name;
        std::string out;
        ASSERT_EQ(Exec(kSawfly + " --headless --replay " + rec + " --data-dir " + data.string() +
                           " --content " + SAWFLY_SOURCE_DIR + "/content --dump-state " +
                           (dir / name).string() + ".json",
                       &out),
                  0)
            << out;
    }
    std::string a = ReadAll(dir / "a.json"), b = ReadAll(dir / "b.json");
    EXPECT_EQ(a, b);
    // The program's dump file ends in a newline that StateJson does not give.
    EXPECT_EQ(a, liveDump + "\n");
}

TEST_F(LevelOneRun, AnEmptyEnergyMeterBeforeTheFinishLineEndsTheLevel) {
    Open();
    Swipe();
    ASSERT_EQ(gc().currentGameState, GameState::PLAYING);
    const double started = session->world().time().time;
    PlayerScript* p = player();
    ASSERT_NE(p, nullptr);
    // Two propellers lost and one regained on the way: the result counts the two.
    for (int i = 0; i < 30; ++i)
        session->Frame(1.f / 60);
    p->AttemptAKill();
    session->Frame(1.f / 60);
    p->Recover();
    session->Frame(1.f / 60);
    p->AttemptAKill();
    p->Energy = 10 * p->EnergyDepleteRate; // ten physics steps from empty
    // The loop stops at the first frame that is no longer PLAYING, so `ended` is the time of that
    // frame. The limit of 60 frames keeps a level that fails to end from hanging the test.
    for (int i = 0; i < 60 && gc().currentGameState == GameState::PLAYING; ++i)
        session->Frame(1.f / 60);
    const double ended = session->world().time().time;
    EXPECT_EQ(gc().currentGameState, GameState::GAMEOVER);
    EXPECT_EQ(gc()._GamePhase, GamePhase::MAIN_GAME) << "before the finish line";
    EXPECT_EQ(p->Energy, 0.f);
    // One more frame runs before the panels are checked, since the state changed during the
    // previous one.
    session->Frame(1.f / 60);
    hudManager* hud = hudManager::Instance();
    EXPECT_TRUE(hud->GameOverContainer->activeInHierarchy()) << "the game-over panel shows";
    EXPECT_FALSE(hud->InGameHUD->activeInHierarchy());
    nlohmann::json dump = nlohmann::json::parse(session->StateJson());
    EXPECT_EQ(dump["state"], "GAMEOVER");
    EXPECT_EQ(dump["energy"], 0.0);
    ASSERT_EQ(session->stats().results().size(), 1u);
    const LevelResult& result = session->stats().results()[0];
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.livesLost, 2);
    // From the swipe that started the level (a few frames before its finger lifted) to the
    // frame that ended it.
    EXPECT_GE(result.seconds, ended - started - 1e-4);
    // Swipe runs seven frames after the finger lands, so the level can have started at most 7/60
    // s, about 0.117 s, before `started` was read. The lower bound allows 1e-4 s for rounding.
    EXPECT_LE(result.seconds, ended - started + 7.f / 60);
}
