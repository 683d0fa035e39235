// The figures' finish-line reaction happens in play: in a level played to its end, the
// figures of the last tiles walk through their line, leap and fall.
#include "app/common/GameSession.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/FinishLineForNPC.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using namespace sawfly;
namespace fs = std::filesystem;

// Plays level 1 on a fixed seed until it has a result, won or lost, then inspects the figures left
// in the world.
TEST(FinishLineLeap, FiguresLeapAtTheirLineInALevelPlayedToItsEnd) {
    const fs::path data = fs::temp_directory_path() / ("sawfly-leap-" + std::to_string(getpid()));
    fs::remove_all(data);
    ProgramOptions o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 1;
    o.seed = 1;
    o.startLevel = 1;
    o.dataDir = data.string();
    o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
    int leapt = 0;
    {
        // The inner scope ends the session before its data folder is removed.
        GameSession session(o);
        ASSERT_TRUE(session.Start()) << session.error();
        float lineZ = 0;
        // At most 10800 frames, three minutes of game time.
        for (int i = 0; i < 60 * 60 * 3 && session.stats().results().empty(); ++i) {
            session.Frame(1.f / 60);
            // Zero means not found yet, so the search repeats each frame until a line that is not
            // for the player turns up; its position is then kept for the check after the run.
            if (lineZ == 0)
                for (FinishLineForNPC* line : session.world().FindObjectsOfType<FinishLineForNPC>())
                    if (!line->ShouldDetectPlayer)
                        lineZ = line->transform().position().z;
        }
        ASSERT_FALSE(session.stats().results().empty()) << session.Summary();
        ASSERT_GT(lineZ, 0) << "the level has a figures' line";
        for (EnemyScript* figure : session.world().FindObjectsOfType<EnemyScript>(true))
            if (figure->GetComponent<Rigidbody>()) {
                // A Rigidbody on a figure is taken as the sign that it leapt.
                ++leapt;
                EXPECT_GT(figure->transform().position().z, lineZ) << "a leap goes forward past the line";
            }
    }
    fs::remove_all(data);
    // With no leap at all the position check above would never run, and the test would pass
    // without showing anything.
    EXPECT_GT(leapt, 0) << "no figure reached its line";
}
