// A level that plays itself is not a game: a recording that holds the title swipe and no
// further touch loses level 1 when replayed.
#include "app/common/GameSession.h"
#include "app/common/InputRecording.h"
#include "platform/input/Input.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace sawfly;
namespace fs = std::filesystem;

TEST(TitleSwipeOnly, ARecordingOfTheTitleSwipeAloneLosesLevelOne) {
    const fs::path dir = fs::temp_directory_path() / ("sawfly-swipe-only-" + std::to_string(getpid()));
    // Clears leftovers of an earlier process with the same id; the removal at the end is not
    // reached when an ASSERT returns early.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string content = std::string(SAWFLY_SOURCE_DIR) + "/content";
    const std::string rec = (dir / "swipe.jsonl").string();
    {
        // The idle player swipes the title and touches nothing more; the recording stops at
        // the level's end, before any panel is touched.
        ProgramOptions o;
        o.headless = true;
        o.autoplay = true;
        o.skills = {PlayerSkill::idle};
        o.seed = 2;
        o.startLevel = 1;
        o.dataDir = (dir / "live").string();
        o.contentDir = content;
        o.record = rec;
        GameSession session(o);
        ASSERT_TRUE(session.Start()) << session.error();
        // At most 10800 frames, three minutes of game time. The loop ends with the first result,
        // so no later touch on a panel gets into the recording.
        for (int i = 0; i < 60 * 60 * 3 && session.stats().results().empty(); ++i)
            session.Frame(1.f / 60);
        ASSERT_EQ(session.stats().results().size(), 1u) << session.Summary();
        EXPECT_FALSE(session.stats().results()[0].won);
        // Closing the recording ends the live part; the session is destroyed with this block,
        // before the file is read back.
        session.CloseRecording();
    }
    Recording recording;
    std::string error;
    ASSERT_TRUE(ReadRecording(rec, recording, error)) << error;
    int downs = 0;
    for (const RecordedFrame& f : recording.frames)
        for (const InputEvent& e : f.events)
            downs += e.type == InputEvent::Type::TouchDown;
    // This guards the replay's meaning: with a second touch in the file, a loss would no longer
    // show what the swipe alone does.
    EXPECT_EQ(downs, 1) << "one touch: the title swipe";

    const fs::path dump = dir / "replay.json";
    // The replay runs in a separate process with its own data folder, so nothing the live session
    // saved can affect the outcome. Only the recording carries over.
    CommandOutcome out = RunCommand(std::string(SAWFLY_BINARY_DIR) + "/sawfly --headless --replay " + rec +
                                    " --level 1 --data-dir " + (dir / "replay").string() + " --content " +
                                    content + " --dump-state " + dump.string());
    ASSERT_EQ(out.status, 0) << out.output;
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["level"], 1) << state.dump();
    // The live session and the replay must both lose: the first is checked through its result, the
    // second through the state the program dumped.
    EXPECT_EQ(state["outcome"], "lost") << state.dump();
    EXPECT_EQ(state["stars"], 0) << state.dump();
    fs::remove_all(dir);
}
