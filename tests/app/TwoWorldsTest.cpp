// Two games in one process: each world has its own input, saves, randomness, managers and
// events, so two played at once end exactly as each does alone.
#include "app/common/GameLoop.h"
#include "app/common/GameSession.h"
#include "app/common/Program.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

namespace sawfly {
namespace {

namespace fs = std::filesystem;

struct Game {
    int level;
    std::uint32_t seed;
};

// Two different games: other levels, seeds and data folders, so other inputs too.
constexpr Game kGames[2] = {{1, 3}, {3, 11}};

struct TwoWorlds : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("sawfly-two-worlds-" + std::to_string(getpid()));
    TwoWorlds() { fs::remove_all(dir); }
    ~TwoWorlds() override { fs::remove_all(dir); }

    // The game's options, from a data folder of its own that nothing has played in yet.
    ProgramOptions Options(int game, const std::string& tag) const {
        const fs::path data = dir / (tag + std::to_string(game));
        fs::create_directories(data);
        ProgramOptions o;
        o.headless = true;
        o.autoplay = true;
        o.levels = 1;
        o.startLevel = kGames[game].level;
        o.seed = kGames[game].seed;
        o.dataDir = data.string();
        o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
        return o;
    }
    // Each game's state at its end, played alone.
    std::string Alone(int game) {
        std::string state, error;
        EXPECT_TRUE(PlayHeadless(Options(game, "alone"), state, error)) << error;
        return state;
    }
};

TEST_F(TwoWorlds, TwoGamesOnTwoThreadsEndAsEachDoesAlone) {
    const std::string alone[2] = {Alone(0), Alone(1)};
    ASSERT_NE(alone[0], alone[1]);
    ASSERT_NE(alone[0].find("\"results\":[{"), std::string::npos) << alone[0];

    std::string state[2], error[2];
    bool ok[2] = {false, false};
    RegisterSessionComponents();
    std::thread threads[2];
    for (int g = 0; g < 2; ++g)
        threads[g] = std::thread([&, g] { ok[g] = PlayHeadless(Options(g, "thread"), state[g], error[g]); });
    for (std::thread& t : threads)
        t.join();
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        ASSERT_TRUE(ok[g]) << error[g];
        EXPECT_EQ(state[g], alone[g]);
    }
}

// Two worlds on one thread, their frames taken in turns: each frame runs in its own world.
TEST_F(TwoWorlds, TwoGamesTakingTurnsOnOneThreadEndAsEachDoesAlone) {
    const std::string alone[2] = {Alone(0), Alone(1)};
    GameSession a(Options(0, "turns")), b(Options(1, "turns"));
    ASSERT_TRUE(a.Start()) << a.error();
    ASSERT_TRUE(b.Start()) << b.error();
    for (int frame = 0; frame < 60 * 60 * 10 && !(a.Finished() && b.Finished()); ++frame)
        for (GameSession* s : {&a, &b})
            if (!s->Finished() && !s->Failed())
                s->Frame(GameLoop::kFixedStep);
    ASSERT_FALSE(a.Failed()) << a.error();
    ASSERT_FALSE(b.Failed()) << b.error();
    EXPECT_EQ(a.StateJson(), alone[0]);
    EXPECT_EQ(b.StateJson(), alone[1]);
}

} // namespace
} // namespace sawfly
