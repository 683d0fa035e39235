// The whole program in its window (offscreen), driven by a fake clock: every frame after the
// first takes the time that passed, and frames are paced to the tuning's target frame rate.
#include "app/common/FrameClock.h"
#include "app/common/Program.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/ProgramExit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

// Time passes only while the program waits.
struct WaitingClock : FrameClock {
    double now = 50;
    std::vector<double> sleeps;
    double Seconds() override { return now; }
    void SleepFor(double s) override {
        sleeps.push_back(s);
        now += s;
    }
};

// Asks the program to end (as the pause panel's QUIT does) once it has waited `after` times.
struct QuittingClock : WaitingClock {
    size_t after = 10;
    void SleepFor(double s) override {
        WaitingClock::SleepFor(s);
        if (sleeps.size() == after)
            ProgramExit::Request();
    }
};

} // namespace

TEST(ProgramWindow, AQuitRequestEndsTheWindowAfterItsFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    fs::path dir = fs::temp_directory_path() / ("sawfly-quit-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ProgramOptions o;
    o.frames = 300;
    o.seed = 2;
    o.dataDir = (dir / "data").string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    o.dumpState = (dir / "dump.json").string();
    fs::create_directories(dir);
    QuittingClock clock;
    int status = RunSawfly(o, clock);
    if (status == 1 && clock.sleeps.empty() && !fs::exists(o.dumpState))
        GTEST_SKIP() << "no window here";
    ASSERT_EQ(status, 0);
    std::ifstream in(o.dumpState);
    nlohmann::json dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["frames"], 11) << "the frame after the request is the last";
    fs::remove_all(dir);
}

TEST(ProgramWindow, FramesTakeTheTimeThatPassedAtTheTargetFrameRate) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    fs::path dir = fs::temp_directory_path() / ("sawfly-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ProgramOptions o;
    o.frames = 31;
    o.seed = 2;
    o.dataDir = (dir / "data").string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    o.dumpState = (dir / "dump.json").string();
    fs::create_directories(dir);
    WaitingClock clock;
    int status = RunSawfly(o, clock);
    if (status == 1 && clock.sleeps.empty() && !fs::exists(o.dumpState))
        GTEST_SKIP() << "no window here";
    ASSERT_EQ(status, 0);
    // The first frame is 1/60 s; each later one waited out its 1/60 s slot (60 frames a
    // second, the tuning's rate) and took that time as its step.
    ASSERT_EQ(clock.sleeps.size(), 30u);
    for (double s : clock.sleeps)
        EXPECT_NEAR(s, 1.0 / 60, 1e-9);
    std::ifstream in(o.dumpState);
    nlohmann::json dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["frames"], 31);
    EXPECT_NEAR(dump["seconds"].get<double>(), 31.0 / 60, 1e-3);
    fs::remove_all(dir);
}
