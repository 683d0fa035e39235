/*
 * Runs SceneManager against a temporary content folder and steps a World by hand, checking when
 * scenes appear, disappear and report errors. Requests such as LoadSceneAsync return an operation
 * at once, and the work shows only after later calls to World::Step; LoadScene finishes before it
 * returns. The fixture writes a build list with good, broken and missing scenes, and gathers
 * reported errors in a list. Tests then step until the operations are done and look at the world,
 * the hook log and the errors. Some tests change the frame budget, lockstep mode or file check to
 * fix the timing they are about.
 */
#include "support/IoTestComponents.h"

#include "platform/loading/SceneManager.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace sawfly {
namespace {

using namespace iotest;

// Build indexes follow the list in build.json: 0 is main, 1 and 2 are levels, 3 has a field of the
// wrong kind, and 4 names a file that is not written at all.
class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterIoTestComponents();
        HookLog().clear();
        dir.Write("build.json", R"({"scenes": ["scenes/main.json", "scenes/level1.json", "scenes/level2.json",
                                               "scenes/broken.json", "scenes/missing.json"]})");
        dir.Write("scenes/main.json",
                  R"({"objects": [{"id": 1, "name": "Managers", "components": [{"type": "IoMarker"}]}]})");
        dir.Write("scenes/level1.json", R"({"objects": [
            {"id": 1, "name": "L1a", "components": [{"type": "IoMover", "fields": {"Target": {"object": 2}}}]},
            {"id": 2, "name": "L1b", "components": [{"type": "IoHealth"}]}]})");
        dir.Write("scenes/level2.json",
                  R"({"objects": [{"id": 1, "name": "L2", "components": [{"type": "IoMarker"}]}]})");
        dir.Write("scenes/broken.json", R"({"objects": [
            {"id": 1, "name": "fine", "components": [{"type": "IoMarker"}]},
            {"id": 2, "name": "bad", "components": [{"type": "IoMover", "fields": {"Speed": "fast"}}]}]})");
        // The files must be on disk by now, because the manager reads the build list while it is
        // created. The world's systems own the manager; the pointer kept here only borrows it.
        scenes = &w.systems().Create<SceneManager>(w, dir.path());
        // Set after creation, so it hears errors from later calls only. The test of a listener
        // given at creation covers the build list's own faults.
        scenes->onError = [this](const std::string& e) { reported.push_back(e); };
    }

    // Steps frames until every operation is done; false when that takes too long.
    bool StepUntilDone(std::initializer_list<SceneOperationPtr> ops) {
        // Operations are checked before the step, so nothing is stepped once all are done and the
        // log ends with the frame that finished the last one. The limit turns a load that hangs
        // into a failed test.
        for (int frame = 0; frame < 2000; ++frame) {
            bool all = true;
            for (auto& op : ops)
                all = all && op->isDone;
            if (all)
                return true;
            w.Step(1.f / 60);
            // Files may be read on other threads, so frames need some real time between them;
            // stepping without a pause could use up all 2000 frames before a file is read.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Declared before the world and therefore destroyed after it.
    TempFolder dir;
    World w;
    SceneManager* scenes = nullptr;
    std::vector<std::string> reported;
};

TEST_F(SceneManagerTest, ReadsTheBuildList) {
    EXPECT_EQ(scenes->sceneCountInBuildSettings(), 5);
    EXPECT_EQ(scenes->ScenePath(1), dir.path() + "/scenes/level1.json");
    // The valid indexes are 0 to 4; one past the end gives an empty path and, as the next check
    // shows, does not count as an error.
    EXPECT_EQ(scenes->ScenePath(5), "");
    EXPECT_EQ(scenes->errorCount(), 0);

    TempFolder other;
    // One bad entry voids the whole list: the count becomes 0 although the first path is good. The
    // fault is named by its index, /scenes/1.
    other.Write("build.json", R"({"scenes": ["scenes/main.json", 3]})");
    scenes->SetContentFolder(other.path());
    EXPECT_EQ(scenes->sceneCountInBuildSettings(), 0);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], other.path() + "/build.json: /scenes/1: expected a scene file path");
}

TEST_F(SceneManagerTest, ABuildPathThatLeavesTheContentFolderIsAContentError) {
    // Three ways out: climbing from the start, an absolute path, and a path that goes down one
    // folder and up two.
    const char* escapes[] = {"../../../../etc/passwd", "/etc/passwd", "scenes/../../outside.json"};
    for (const char* path : escapes) {
        SCOPED_TRACE(path);
        TempFolder other;
        // The second path has dots too but resolves to scenes/level1.json inside the folder, so it
        // must pass; the error has to name index 2, the path under test.
        other.Write("build.json",
                    std::string(R"({"scenes": ["scenes/main.json", "scenes/./a/../level1.json", ")") + path +
                        "\"]}");
        // The folder changes for each path, so errors from the round before must not be counted
        // again.
        reported.clear();
        scenes->SetContentFolder(other.path());
        EXPECT_EQ(scenes->sceneCountInBuildSettings(), 0);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0],
                  other.path() + "/build.json: /scenes/2: the scene file path leaves the content folder");
    }
}

// The path in the build list looks harmless here; only following the link shows where the file is.
// The check must therefore be made on the real file at load time and not just on the text of the
// list.
TEST_F(SceneManagerTest, ASceneFileLinkedToAFileOutsideIsNotRead) {
    TempFolder outside;
    outside.Write("secret.json", R"({"objects": [{"id": 1, "name": "Secret"}]})");
    std::filesystem::remove(dir.path() + "/scenes/level2.json");
    std::filesystem::create_symlink(outside.path() + "/secret.json", dir.path() + "/scenes/level2.json");
    SceneOperationPtr op = scenes->LoadSceneAsync(2, LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntilDone({op}));
    EXPECT_EQ(op->error, dir.path() + "/scenes/level2.json: the scene file leaves the content folder");
    EXPECT_EQ(w.Find("Secret"), nullptr);
    // The immediate load has to refuse the file with the very same message as the one spread over
    // frames.
    EXPECT_EQ(scenes->LoadScene(2, LoadSceneMode::Additive)->error, op->error);
    // A link inside the folder is fine.
    std::filesystem::remove(dir.path() + "/scenes/level2.json");
    std::filesystem::create_symlink(dir.path() + "/scenes/level1.json", dir.path() + "/scenes/level2.json");
    EXPECT_TRUE(scenes->LoadScene(2, LoadSceneMode::Additive)->error.empty());
}

TEST_F(SceneManagerTest, AsyncLoadMakesTheSceneOnALaterFrameWithItsHooksInOrder) {
    int completed = 0;
    SceneOperationPtr op = scenes->LoadSceneAsync(1, LoadSceneMode::Additive);
    // Setting the callback after the request is early enough, because an operation is finished
    // only inside a step.
    op->completed = [&] { ++completed; };
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes->GetSceneByBuildIndex(1), nullptr);
    // No step is made during this wait, so a scene that appeared here would have been built
    // outside the frame loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // even with the file read, nothing appears
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(HookLog().empty());

    ASSERT_TRUE(StepUntilDone({op}));
    // Called exactly once, even though the operation is seen as done for as long as it is held.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(op->failed()) << op->error;
    ASSERT_NE(op->scene, nullptr);
    EXPECT_EQ(op->scene, scenes->GetSceneByBuildIndex(1));
    // The scene takes its name from the file, without folder and extension.
    EXPECT_EQ(op->scene->name(), "level1");
    ASSERT_EQ(op->scene->GetRootGameObjects().size(), 2u);
    EXPECT_NE(scenes->GetActiveScene(), op->scene); // additive: the active scene stays
    // Creation hooks of the whole scene, with references set; then start-up before the
    // first update, all in the frame that made the objects.
    EXPECT_EQ(Joined(HookLog()), "Awake:L1a(target=L1b,speed=2.000000) Enable:L1a Awake:L1b Enable:L1b "
                                 "Start:L1a Start:L1b Update:L1a Update:L1b");
}

// A scene made over frames (here a few objects a frame) stays out of sight until its last
// object is made: no build index, no hook, its objects off; then it is switched on at once,
// with the hooks a scene made whole gets. An unload meanwhile takes what was made.
TEST_F(SceneManagerTest, AnAsyncLoadMadeOverFramesWakesWholeAtTheEnd) {
    // Makes 200 objects: O1 is the root, the others are its children, and O2 is stored inactive.
    // All of them point at O200, the last one made, so no reference could be complete if hooks ran
    // while the scene was still being built.
    std::string objects;
    for (int i = 1; i <= 200; ++i)
        objects += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) + R"(, "name": "O)" +
                   std::to_string(i) + R"(", "parent": )" + std::to_string(i > 1 ? 1 : 0) +
                   (i == 2 ? R"(, "active": false)" : "") +
                   R"(, "components": [{"type": "IoMover", "fields": {"Target": {"object": 200}}}]})";
    dir.Write("scenes/level2.json", "{\"objects\": [" + objects + "]}");
    // A billionth of a second is used up at once, so each frame makes a small number of objects
    // and then stops.
    scenes->buildSecondsPerFrame = 1e-9; // a few objects a frame
    SceneOperationPtr op = scenes->LoadSceneAsync(2, LoadSceneMode::Additive);
    int frames = 0;
    for (; frames < 2000 && !op->isDone; ++frames) {
        w.Step(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Checked only while the load is unfinished, since the step that finishes it also wakes
        // the scene.
        if (!op->isDone) {
            EXPECT_EQ(scenes->GetSceneByBuildIndex(2), nullptr);
            EXPECT_TRUE(HookLog().empty());
            EXPECT_EQ(w.Find("O1"), nullptr);
        }
    }
    ASSERT_TRUE(op->isDone);
    // Proves that the work really was spread out; a load finished in a frame or two would pass the
    // checks in the loop without testing much.
    EXPECT_GT(frames, 10);
    ASSERT_FALSE(op->failed()) << op->error;
    EXPECT_EQ(op->scene, scenes->GetSceneByBuildIndex(2));
    // The same hooks as the scene made whole in one frame, the stored inactive object aside.
    std::vector<std::string> spread = HookLog();
    HookLog().clear();
    // Zero means no limit for each frame, so this copy is built in one go and gives the log to
    // compare with.
    scenes->buildSecondsPerFrame = 0;
    SceneOperationPtr whole = scenes->LoadSceneAsync(2, LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntilDone({whole}));
    EXPECT_EQ(spread, HookLog());
    EXPECT_EQ(spread.front(), "Awake:O1(target=O200,speed=2.000000)");
    // O2 is skipped on its own account: switching the scene on at the end must restore each
    // object's stored state, not turn everything on.
    EXPECT_EQ(std::count(spread.begin(), spread.end(), "Awake:O2(target=O200,speed=2.000000)"), 0);
    EXPECT_FALSE(w.Find("O2"));

    // Unloaded while it is being made: done with an error, nothing of it left.
    HookLog().clear();
    scenes->buildSecondsPerFrame = 1e-9;
    const size_t before = CountObjects(w);
    SceneOperationPtr gone = scenes->LoadSceneAsync(2, LoadSceneMode::Additive);
    // Steps until the first objects exist, so that the unload hits a scene that is partly built
    // and not one that is still being read.
    while (CountObjects(w) == before && !gone->isDone) {
        w.Step(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(gone->isDone);
    // Goes through the world and not the manager, so the manager has to notice by itself that its
    // scene is gone. The newest scene in the list is the one being built.
    w.UnloadScene(w.scenes().back().get());
    ASSERT_TRUE(StepUntilDone({gone}));
    EXPECT_TRUE(gone->failed());
    EXPECT_EQ(CountObjects(w), before);
    // No object was ever switched on, so destroying them may not run any hooks either.
    EXPECT_TRUE(HookLog().empty());
}

TEST_F(SceneManagerTest, SeveralLoadsInFlightAllArrive) {
    // Index 2 is asked for twice and must give two separate scenes, so operations cannot be told
    // apart by build index alone.
    SceneOperationPtr a = scenes->LoadSceneAsync(2, LoadSceneMode::Additive);
    SceneOperationPtr b = scenes->LoadSceneAsync(1, LoadSceneMode::Additive);
    SceneOperationPtr c = scenes->LoadSceneAsync(2, LoadSceneMode::Additive);
    EXPECT_EQ(scenes->operationsInFlight(), 3u);
    ASSERT_TRUE(StepUntilDone({a, b, c}));
    EXPECT_EQ(a->scene->buildIndex(), 2);
    EXPECT_EQ(b->scene->buildIndex(), 1);
    EXPECT_EQ(c->scene->buildIndex(), 2);
    EXPECT_NE(a->scene, c->scene);
    EXPECT_EQ(scenes->operationsInFlight(), 0u);
}

TEST_F(SceneManagerTest, LockstepLoadsFinishInTheNextFrameInTheOrderAsked) {
    // Lockstep takes real time out of the result: one step finishes both loads, with no pauses and
    // no dependence on which file is read first.
    scenes->lockstep = true;
    SceneOperationPtr a = scenes->LoadSceneAsync(2, LoadSceneMode::Additive);
    SceneOperationPtr b = scenes->LoadSceneAsync(1, LoadSceneMode::Additive);
    w.Step(1.f / 60);
    ASSERT_TRUE(a->isDone && b->isDone);
    // Level 2 was asked for first, so its marker wakes first although its build index is higher.
    EXPECT_EQ(HookLog().front(), "Awake:L2");
    const auto& all = w.scenes();
    // Finds a scene's place in the world's list by its address; the earlier request must come
    // earlier in the list.
    auto pos = [&](Scene* s) {
        return std::find_if(all.begin(), all.end(), [&](auto& p) { return p.get() == s; });
    };
    EXPECT_LT(pos(a->scene), pos(b->scene));
}

// A page fetches level files as they are asked for: a load waits for its file, and the
// file is not read before it is there (it is written only when it arrives).
TEST_F(SceneManagerTest, LoadsWaitForFilesThatArriveLater) {
    for (bool lockstep : {true, false}) {
        SCOPED_TRACE(lockstep ? "lockstep" : "threads");
        // A fresh folder with nothing but the build list, so any attempt to read a scene too early
        // would fail with a missing file.
        TempFolder later;
        later.Write("build.json",
                    R"({"scenes": ["scenes/main.json", "scenes/level1.json", "scenes/level2.json",
                                                 "scenes/gone.json"]})");
        World world;
        auto& s = world.systems().Create<SceneManager>(world, later.path());
        s.lockstep = lockstep;
        std::set<std::string> arrived;
        std::vector<std::string> asked;
        // Asked with the full path of a scene file. It also notes each question, so the test can
        // tell that the manager really used it.
        s.fileReady = [&](const std::string& path) {
            asked.push_back(path);
            return arrived.contains(path);
        };
        SceneOperationPtr one = s.LoadSceneAsync(1, LoadSceneMode::Additive);
        SceneOperationPtr two = s.LoadSceneAsync(2, LoadSceneMode::Additive);
        SceneOperationPtr gone = s.LoadSceneAsync(3, LoadSceneMode::Additive);
        // Written after the loads were asked for and only then marked as arrived, in that order,
        // so the file is complete when the check first says yes.
        later.Write("scenes/level2.json",
                    R"({"objects": [{"id": 1, "name": "L2", "components": [{"type": "IoMarker"}]}]})");
        arrived.insert(s.ScenePath(2));
        // In lockstep the load of level 2 is expected to stay open, so 20 frames are enough to see
        // that it does; with threads the loop ends as soon as it is done.
        for (int frame = 0; frame < (lockstep ? 20 : 2000) && !two->isDone; ++frame) {
            world.Step(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(one->isDone);
        EXPECT_FALSE(gone->isDone);
        // In lockstep the loads finish in the order asked, so level 2 waits behind level 1.
        EXPECT_EQ(two->isDone, !lockstep);
        later.Write("scenes/level1.json",
                    R"({"objects": [{"id": 1, "name": "L1", "components": [{"type": "IoMarker"}]}]})");
        arrived.insert(s.ScenePath(1));
        arrived.insert(s.ScenePath(3)); // its fetch failed: no file
        for (int frame = 0; frame < 2000 && !(one->isDone && two->isDone && gone->isDone); ++frame) {
            world.Step(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(one->isDone && two->isDone && gone->isDone);
        EXPECT_FALSE(one->failed()) << one->error;
        EXPECT_FALSE(two->failed()) << two->error;
        // Once the check says the file is ready, the load goes on to the normal read. A fetch that
        // failed thus ends as an ordinary read error and not as a load that waits for ever.
        EXPECT_EQ(gone->error,
                  later.path() + "/scenes/gone.json: cannot read the file: No such file or directory");
        EXPECT_NE(std::find(asked.begin(), asked.end(), s.ScenePath(1)), asked.end());
    }
}

// An object moved to the persistent scene before the unload no longer belongs to the scene being
// taken away.
TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjectsButNotThoseKept) {
    SceneOperationPtr load = scenes->LoadScene(1, LoadSceneMode::Additive);
    ASSERT_TRUE(load->isDone && !load->failed()) << load->error;
    GameObject* kept = load->scene->GetRootGameObjects()[0];
    // Held as a Ref because it turns false when its object is destroyed, which makes it possible
    // to ask about the object after it is gone.
    Ref<GameObject> gone = load->scene->GetRootGameObjects()[1];
    w.DontDestroyOnLoad(kept);
    HookLog().clear();

    SceneOperationPtr op = scenes->UnloadSceneAsync(1);
    // The request alone changes nothing; the objects go in the next step, so code still running in
    // this frame can keep using them.
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(gone);
    w.Step(1.f / 60);
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(scenes->GetSceneByBuildIndex(1), nullptr);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(kept->destroyed());
    EXPECT_EQ(kept->scene(), w.PersistentScene());
    EXPECT_NE(Joined(HookLog()).find("Destroy:L1b"), std::string::npos);
}

TEST_F(SceneManagerTest, UnloadThenLoadOfTheSameIndexKeepsTheFreshCopy) {
    SceneOperationPtr first = scenes->LoadScene(2, LoadSceneMode::Additive);
    Ref<GameObject> old = first->scene->GetRootGameObjects()[0];
    // The unload is asked for while the old copy is the only scene with index 2, and the new load
    // straight after. If the unload looked up the index too late or took all matches, it would
    // remove the fresh copy.
    SceneOperationPtr unload = scenes->UnloadSceneAsync(2);
    SceneOperationPtr reload = scenes->LoadSceneAsync(2, LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntilDone({unload, reload}));
    EXPECT_FALSE(old);
    ASSERT_NE(scenes->GetSceneByBuildIndex(2), nullptr);
    EXPECT_EQ(scenes->GetSceneByBuildIndex(2), reload->scene);
    EXPECT_EQ(reload->scene->GetRootGameObjects().size(), 1u);
}

TEST_F(SceneManagerTest, BrokenOrMissingFileReportsFileAndPathAndLeavesNothing) {
    LogCapture log;
    size_t objects = CountObjects(w);
    size_t sceneCount = w.scenes().size();
    SceneOperationPtr broken = scenes->LoadSceneAsync(3, LoadSceneMode::Additive);
    SceneOperationPtr missing = scenes->LoadSceneAsync(4, LoadSceneMode::Additive);
    // Index 7 is past the end of the list, and the mode would replace all other scenes. The scene
    // count checked below must stay the same, so a load that fails may not unload anything first.
    SceneOperationPtr outside = scenes->LoadSceneAsync(7, LoadSceneMode::Single);
    ASSERT_TRUE(StepUntilDone({broken, missing, outside}));

    std::string brokenError =
        dir.path() + "/scenes/broken.json: /objects/1/components/0/fields/Speed: expected a number";
    // The broken file's first object is fine, but the file is checked as a whole, so not even that
    // one is made.
    EXPECT_EQ(broken->error, brokenError);
    EXPECT_EQ(missing->error,
              dir.path() + "/scenes/missing.json: cannot read the file: No such file or directory");
    EXPECT_EQ(outside->error, dir.path() + "/build.json: no scene with build index 7 (the build has 5)");
    for (auto& op : {broken, missing, outside})
        EXPECT_EQ(op->scene, nullptr);
    EXPECT_EQ(scenes->errorCount(), 3);
    EXPECT_EQ(reported.size(), 3u);
    EXPECT_NE(std::find(reported.begin(), reported.end(), brokenError), reported.end());
    // An error goes either to the listener or to the log, not to both.
    EXPECT_FALSE(log.Contains(brokenError)) << "said once, to the listener";
    EXPECT_EQ(CountObjects(w), objects);
    EXPECT_EQ(w.scenes().size(), sceneCount);
    EXPECT_TRUE(HookLog().empty());

    // Without a listener the log says it.
    scenes->onError = nullptr;
    SceneOperationPtr again = scenes->LoadSceneAsync(3, LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntilDone({again}));
    // The capture has been running since the start of the test, so a count of one also confirms
    // that the first failure was not logged.
    EXPECT_EQ(log.Count(brokenError), 1u);
}

TEST_F(SceneManagerTest, AListenerGivenAtCreationHearsTheBuildListsFaultAlone) {
    LogCapture log;
    TempFolder none;
    std::vector<std::string> heard;
    World other;
    // The listener is handed over with the constructor because the list is read there; set
    // afterwards it would miss the error about the absent build.json.
    auto& manager = other.systems().Create<SceneManager>(other, none.path(),
                                                         [&](const std::string& e) { heard.push_back(e); });
    EXPECT_EQ(manager.errorCount(), 1);
    ASSERT_EQ(heard.size(), 1u);
    // A search backwards from position 0 can match only at the start, so this checks the beginning
    // and leaves the system's reason open.
    EXPECT_EQ(heard[0].rfind(none.path() + "/build.json: cannot read the file", 0), 0u) << heard[0];
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(SceneManagerTest, SingleLoadReplacesTheOtherScenesAndBecomesActive) {
    // No mode is given here, and the scene count below shows that the default replaces the scenes
    // loaded before.
    SceneOperationPtr main = scenes->LoadScene(0);
    ASSERT_FALSE(main->failed()) << main->error;
    EXPECT_EQ(scenes->GetActiveScene(), main->scene);
    EXPECT_EQ(w.scenes().size(), 2u); // main and the one kept across unloads
    GameObject* keeper = w.CreateGameObject("Keeper");
    w.DontDestroyOnLoad(keeper);

    // Loaded beside main, so that two scenes, one active and one not, have to go when the next
    // load replaces them.
    SceneOperationPtr level1 = scenes->LoadScene(1, LoadSceneMode::Additive);
    EXPECT_EQ(scenes->GetActiveScene(), main->scene);
    // The same replacement, now spread over frames: the new scene becomes active, both old ones
    // go, and the object kept across unloads survives.
    SceneOperationPtr level2 = scenes->LoadSceneAsync(2);
    ASSERT_TRUE(StepUntilDone({level2}));
    EXPECT_EQ(scenes->GetActiveScene(), level2->scene);
    EXPECT_EQ(scenes->GetSceneByBuildIndex(0), nullptr);
    EXPECT_EQ(scenes->GetSceneByBuildIndex(1), nullptr);
    EXPECT_FALSE(keeper->destroyed());
}

TEST_F(SceneManagerTest, UnloadOfASceneNotLoadedIsDoneWithAnError) {
    // The index is valid but nothing is loaded for it. The operation must still finish in the next
    // step, or a routine waiting for it would hang.
    SceneOperationPtr op = scenes->UnloadSceneAsync(2);
    w.Step(1.f / 60);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(op->error, "no loaded scene with build index 2 to unload");
}

// Holds a load and a routine that waits for it. The flag is set only after the wait, so it tells
// whether the routine was resumed.
class IoWaiter : public Component {
    SAWFLY_COMPONENT(IoWaiter)
  public:
    SceneOperationPtr op;
    bool resumed = false;
    Routine Wait() {
        // The wait works on the base operation type, so a scene load is converted to it first.
        co_await AsyncOperationPtr(op);
        resumed = true;
    }
};

TEST_F(SceneManagerTest, RoutineWaitsForTheLoad) {
    auto* waiter = w.CreateGameObject("waiter")->AddComponent<IoWaiter>();
    // The operation is stored before the routine is made, because the routine takes it from this
    // field when it starts to wait.
    waiter->op = scenes->LoadSceneAsync(1, LoadSceneMode::Additive);
    waiter->StartCoroutine(waiter->Wait());
    ASSERT_TRUE(StepUntilDone({waiter->op}));
    // StepUntilDone makes no further step once the load is done, so the routine must have been
    // resumed in the same frame that finished it.
    EXPECT_TRUE(waiter->resumed);
}

} // namespace
} // namespace sawfly
