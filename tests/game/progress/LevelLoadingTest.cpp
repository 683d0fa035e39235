/*
 * Runs the loading, switching and unloading of levels against real scene files in a temporary
 * folder. A test calls WriteLevels, then StartMain, which builds the managers around a saved
 * level; frames then move the loads along, and the checks look at the loader's queue, the active
 * level root, the loaded scenes and the saved level. Lockstep loads are done after a fixed number
 * of frames, whereas parallel ones finish in any order and are waited for with Settle or
 * FramesUntil. Later tests restart while loads are under way and play a whole sequence through the
 * HUD.
 */
#include "game/core/GameController.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelActivationUnit.h"
#include "game/progress/SceneLoadingController.h"
#include "game/support/GameFixture.h"
#include "platform/io/RegularFile.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SceneWriter.h"

#include "game/presentation/CardButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <thread>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

// A build of a main scene and `levels` level scenes, each a unit and an inactive root.
struct LevelBuild : sawfly::testing::GameFixture {
    fs::path folder = fs::temp_directory_path() / ("sawfly-levels-" + std::to_string(getpid()));
    std::unique_ptr<SceneManager> scenes;
    SceneLoadingController* loader = nullptr;
    hudManager* hud = nullptr;
    GameObject* lastLevelPanel = nullptr;
    GameObject* loadingScreen = nullptr;
    GameObject* titleScreen = nullptr;
    // A promise hands out its future once and is fulfilled once, so a test can call HoldBack a
    // single time.
    std::promise<void> gate_;
    bool held = false;

    LevelBuild() { RegisterGameComponents(); }
    ~LevelBuild() override {
        Release(); // never leave a parsing thread waiting
        // The scene manager goes before its files do, so the folder is not deleted under a manager
        // that may still be loading from it.
        scenes.reset();
        fs::remove_all(folder);
    }

    // Level files; `extra` gives a level that many more objects under its root. With
    // `parallel` the files are parsed on worker threads and arrive as they finish.
    void WriteLevels(int levels, bool parallel = false, std::map<int, int> extra = {}) {
        fs::create_directories(folder / "scenes");
        // The main scene takes build index 0, which makes level N the scene with index N; Queue,
        // ActiveRoot and LoadedLevelScenes rely on that. Its file is only named, not written,
        // because StartMain builds the scene in code.
        std::vector<std::string> build{"scenes/main.json"};
        for (int i = 1; i <= levels; ++i) {
            std::string rel = "scenes/level" + std::to_string(i) + ".json";
            // The map is taken by value, so indexing it may insert a 0 for levels without an
            // entry.
            WriteLevel(folder / rel, i, extra[i]);
            build.push_back(rel);
        }
        scenes = std::make_unique<SceneManager>(world, folder.string());
        scenes->SetBuildScenes(build);
        scenes->lockstep = !parallel;
    }

    static void WriteLevel(const fs::path& file, int level, int extra) {
        World w;
        // Hooks stay deferred for the life of this world: the unit is only being written to a file
        // and must not start acting as a loaded level.
        w.BeginDeferredHooks();
        GameObject* unit = w.CreateGameObject("Unit");
        GameObject* root = w.CreateGameObject("Level" + std::to_string(level));
        // Saved inactive, so a level that arrives early stays hidden in the queue until the loader
        // switches to it.
        root->SetActive(false);
        unit->AddComponent<LevelActivationUnit>()->Level = root;
        std::vector<GameObject*> objects{unit, root};
        for (int k = 0; k < extra; ++k)
            objects.push_back(w.CreateGameObject("Crate", &root->transform()));
        ASSERT_TRUE(SceneWriter::Save(file.string(), objects).ok());
    }

    // The load of level `level` waits on its reading thread until Release().
    void HoldBack(int level) {
        std::string file = (folder / ("scenes/level" + std::to_string(level) + ".json")).string();
        // A shared future can be copied along with the lambda and waited on repeatedly; once the
        // gate is open, further reads of the file pass at once.
        std::shared_future<void> open = gate_.get_future().share();
        // Replaces the manager's file reader, so WriteLevels must have created the manager
        // already. Files other than the held one are read without waiting.
        scenes->readFile = [file, open](const std::string& path, std::string& text) {
            if (path == file)
                open.wait();
            return ReadRegularFile(path, text);
        };
        held = true;
    }
    void Release() {
        // Tests call this and the destructor calls it again; a second set_value() on the same
        // promise would throw.
        if (!held)
            return;
        gate_.set_value();
        held = false;
    }

    // Frames until `done` holds (each frame gives the parsing threads a moment).
    template <class Done> bool FramesUntil(Done done) {
        // Gives up after 5000 turns, which is at least five seconds, so a load that never arrives
        // fails the test instead of hanging it.
        for (int i = 0; i < 5000; ++i) {
            if (done())
                return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool Settle() {
        Frame(); // loads asked for in start-up hooks and routines are under way
        // Without the frame before it, the count could be zero simply because nothing had been
        // requested yet.
        bool ok = FramesUntil([&] { return scenes->operationsInFlight() == 0; });
        Frame(2); // the last arrivals report and their routines end
        return ok;
    }

    // The main scene's managers, with the saved level and the loader's limit.
    void StartMain(int savedLevel, int limit = 3, float savedScore = 0) {
        // The keys must be stored before the DataManager below starts and reads them.
        Preferences::Current().SetFloat("CurrentScore", savedScore);
        Preferences::Current().SetInt("CurrentLevel", savedLevel);
        Preferences::Current().SetInt("BattaryLevel", 2);
        Scene* main = world.CreateScene("main", 0);
        world.SetActiveScene(main);
        // Start-up hooks wait until EndDeferredHooks, so the loader sees its limit and the HUD its
        // panels. Without this, components would start while those fields were still unset.
        world.BeginDeferredHooks();
        world.CreateGameObject("DataManager")->AddComponent<DataManager>();
        loader = world.CreateGameObject("SceneLoadingController")->AddComponent<SceneLoadingController>();
        // The limit counts the level being played: 3 means the current level and two queued, 1
        // means nothing queued.
        loader->scenesLimitInMemeory = limit;
        world.CreateGameObject("GameController")->AddComponent<GameController>();
        world.CreateGameObject("CameraManager")->AddComponent<CameraManager>();
        GameObject* hudObject = world.CreateGameObject("hudManager");
        hud = hudObject->AddComponent<hudManager>();
        lastLevelPanel = world.CreateGameObject("LastLevel", &hudObject->transform());
        lastLevelPanel->SetActive(false);
        // The loading screen starts visible, unlike the other two panels, so a test that finds it
        // hidden knows the loader turned it off.
        loadingScreen = world.CreateGameObject("Loading", &hudObject->transform());
        titleScreen = world.CreateGameObject("Title", &hudObject->transform());
        titleScreen->SetActive(false);
        hud->LastLevelPlayedContainer = lastLevelPanel;
        hud->LoadingScreen = loadingScreen;
        hud->StartTheGameButton = titleScreen;
        world.EndDeferredHooks();
    }

    // Build indexes in the loader's own order, with -1 for a reference whose object is gone, so a
    // stale entry shows up in a comparison.
    std::vector<int> Queue() const {
        std::vector<int> q;
        for (auto& r : loader->Levels)
            q.push_back(r ? r->scene()->buildIndex() : -1);
        return q;
    }
    // Gives null both when the scene is not loaded and when its root is still inactive, so a
    // queued level does not count as active.
    GameObject* ActiveRoot(int buildIndex) const {
        Scene* s = world.SceneByBuildIndex(buildIndex);
        if (!s)
            return nullptr;
        for (GameObject* g : s->GetRootGameObjects())
            if (g->name == "Level" + std::to_string(buildIndex) && g->activeSelf())
                return g;
        return nullptr;
    }
    int LoadedLevelScenes() const {
        int n = 0;
        for (auto& s : world.scenes())
            n += s->buildIndex() > 0;
        return n;
    }
};

} // namespace

TEST_F(LevelBuild, SavedLevelAndTheNextTwoLoadTheCurrentOneActive) {
    WriteLevels(10);
    // With a limit of 3, a saved level 4 means loading 4, 5 and 6; the build ends at 10, so no
    // limit is reported.
    StartMain(4);
    Frame(3);
    EXPECT_NE(ActiveRoot(4), nullptr);
    EXPECT_EQ(world.GetActiveScene(), world.SceneByBuildIndex(4));
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_EQ(Queue(), (std::vector<int>{5, 6}));
    EXPECT_EQ(loader->LastLoadedLevelId, 6);
    EXPECT_FALSE(log.Contains("Levels Limit Reached"));
    for (auto& s : world.scenes())
        for (GameObject* g : s->GetRootGameObjects())
            EXPECT_NE(g->name, "Unit") << "the unit goes once it reported";
}

TEST_F(LevelBuild, RequestsStopAtTheLastSceneOfTheBuild) {
    WriteLevels(10);
    // Levels 9, 10 and 11 would be wanted, but the last build index is 10: one level is queued and
    // the limit is logged.
    StartMain(9);
    Frame(3);
    EXPECT_TRUE(log.Contains("Levels Limit Reached"));
    EXPECT_NE(ActiveRoot(9), nullptr);
    EXPECT_EQ(Queue(), (std::vector<int>{10}));
}

TEST_F(LevelBuild, NextLevelSwitchesToTheFrontOfTheQueueAndRequestsOneMore) {
    WriteLevels(10);
    StartMain(4);
    Frame(3);
    auto* gc = GameController::Instance();
    // Score, multiplier, state and phase are all moved off their starting values, so the checks
    // after the switch can tell that LoadNextLevel reset them.
    gc->UpdateScore(40);
    gc->UpdateScoreMultiplier(0.4f);
    gc->currentGameState = GameState::GAMEOVER;
    gc->_GamePhase = GamePhase::END_GAME;
    gc->LoadNextLevel();
    // These checks run before any frame: level, saved key and title screen change within the call,
    // and the queue goes from 5, 6 to just 6.
    EXPECT_EQ(loader->CurrentActiveLevel, 5);
    EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), 5);
    EXPECT_EQ(gc->GAME_SCORE, 0);
    EXPECT_EQ(gc->SCORE_MULTIPLIER, 0.f);
    EXPECT_EQ(gc->currentGameState, GameState::PAUSE);
    EXPECT_EQ(gc->_GamePhase, GamePhase::MAIN_GAME);
    EXPECT_TRUE(titleScreen->activeSelf());
    EXPECT_EQ(Queue(), (std::vector<int>{6}));
    // Unloading level 4 and loading level 7 take frames. Afterwards 5, 6 and 7 are loaded, again
    // three scenes.
    Frame(3);
    EXPECT_EQ(world.SceneByBuildIndex(4), nullptr) << "the played level is unloaded";
    EXPECT_NE(ActiveRoot(5), nullptr);
    EXPECT_EQ(Queue(), (std::vector<int>{6, 7}));
    EXPECT_EQ(loader->LastLoadedLevelId, 7);
    EXPECT_EQ(LoadedLevelScenes(), 3);
}

TEST_F(LevelBuild, TheLastLevelWithAnEmptyQueueShowsTheLastLevelPanel) {
    WriteLevels(10);
    StartMain(10);
    Frame(3);
    EXPECT_TRUE(Queue().empty());
    loader->LoadNextLevel(0);
    EXPECT_TRUE(lastLevelPanel->activeSelf());
    // With nothing to move on to, the current level stays 10 and, as the check after two more
    // frames shows, its scene is not unloaded.
    EXPECT_EQ(loader->CurrentActiveLevel, 10);
    Frame(2);
    EXPECT_NE(ActiveRoot(10), nullptr);
}

TEST_F(LevelBuild, WithALimitOfOneNothingQueues) {
    WriteLevels(10);
    StartMain(2, 1);
    Frame(3);
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(LoadedLevelScenes(), 1);
    loader->LoadNextLevel(0);
    // Level 2 is far from the end of the build, yet the panel appears: here the empty queue
    // decides, not the level number.
    EXPECT_TRUE(lastLevelPanel->activeSelf());
}

TEST_F(LevelBuild, RetryActivatesAFreshCopyWithoutTouchingTheQueue) {
    WriteLevels(10);
    StartMain(5);
    Frame(3);
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> old(ActiveRoot(5));
    ASSERT_TRUE(old);
    GameController::Instance()->ResetThisLevel();
    EXPECT_TRUE(loadingScreen->activeSelf());
    Frame(3);
    EXPECT_FALSE(old) << "the played copy is unloaded";
    GameObject* fresh = ActiveRoot(5);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_EQ(Queue(), (std::vector<int>{6, 7}));
    // Level 5 loaded again, but the last loaded id stays 7. If the retry lowered it, the next
    // request would ask for a level already in the queue.
    EXPECT_EQ(loader->LastLoadedLevelId, 7);
}

TEST_F(LevelBuild, RestartBeginsAtLevelOneWithTheNextTwoBehindIt) {
    WriteLevels(10);
    StartMain(5);
    Frame(3);
    loader->Reset();
    Frame(3);
    EXPECT_EQ(loader->CurrentActiveLevel, 1);
    EXPECT_NE(ActiveRoot(1), nullptr);
    EXPECT_EQ(Queue(), (std::vector<int>{2, 3}));
    // Just 1, 2 and 3 may remain; the old 5, 6 and 7 must be gone.
    EXPECT_EQ(LoadedLevelScenes(), 3) << "the old level and its queue are unloaded";
    EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), 1);
}

TEST_F(LevelBuild, ASavedLevelPastTheBuildStartsLevelOneKeepingTheScore) {
    WriteLevels(3);
    // Level 12 does not exist in a build of three, so only the level falls back to 1; the score of
    // 75 and the battery level 2 set by StartMain must stay.
    StartMain(12, 3, 75);
    Frame(3);
    EXPECT_TRUE(log.Contains("starting at level 1"));
    EXPECT_NE(ActiveRoot(1), nullptr);
    EXPECT_EQ(DataManager::Instance()->data.TotalScore, 75.f);
    EXPECT_EQ(DataManager::Instance()->data.BattaryLevel, 2);
}

// Loads finish in whatever order the files are parsed; the queue follows the build.
TEST_F(LevelBuild, AParallelLoadOfASmallLaterLevelStillQueuesBehindTheEarlierOne) {
    // Level 3 gets 3000 more objects, so the small level 4 is likely to be parsed before it, and
    // the queue must still read 3, 4.
    WriteLevels(6, true, {{3, 3000}});
    StartMain(2);
    ASSERT_TRUE(Settle());
    EXPECT_NE(ActiveRoot(2), nullptr);
    EXPECT_EQ(Queue(), (std::vector<int>{3, 4}));
    for (int expected : {3, 4, 5}) {
        GameController::Instance()->LoadNextLevel();
        EXPECT_EQ(loader->CurrentActiveLevel, expected);
        ASSERT_TRUE(Settle());
        EXPECT_NE(ActiveRoot(expected), nullptr);
        EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), expected);
    }
}

TEST_F(LevelBuild, TheNextLevelWaitsForTheLevelRightAfterWhenALaterOneArrivedFirst) {
    WriteLevels(6, true);
    HoldBack(3);
    StartMain(2);
    // Settle cannot be used here: the load of level 3 stays in flight until Release, so the count
    // would not reach zero.
    ASSERT_TRUE(FramesUntil([&] { return loader->LastLoadedLevelId == 4 && ActiveRoot(2); }));
    EXPECT_EQ(Queue(), (std::vector<int>{4}));

    // The front of the queue is 4, but the level after 2 is 3. The loader must make 3 current,
    // show the loading screen and leave 4 queued, not skip a level.
    GameController::Instance()->LoadNextLevel();
    EXPECT_EQ(loader->CurrentActiveLevel, 3);
    EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), 3);
    EXPECT_TRUE(loadingScreen->activeSelf());
    EXPECT_EQ(Queue(), (std::vector<int>{4}));

    Release();
    ASSERT_TRUE(Settle());
    // Level 3 becomes active on arrival without passing through the queue, and level 5 is then
    // requested to fill it up again.
    EXPECT_NE(ActiveRoot(3), nullptr);
    EXPECT_EQ(world.GetActiveScene(), world.SceneByBuildIndex(3));
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_EQ(world.SceneByBuildIndex(2), nullptr);
    EXPECT_EQ(Queue(), (std::vector<int>{4, 5}));
    EXPECT_EQ(loader->LastLoadedLevelId, 5);
    EXPECT_EQ(LoadedLevelScenes(), 3);
}

// Loads asked for before a restart arrive after it and must change nothing.
struct RestartInFlight : LevelBuild, ::testing::WithParamInterface<bool> {};

TEST_P(RestartInFlight, PlaysOnFromLevelOne) {
    WriteLevels(10, GetParam());
    StartMain(4);
    // One frame gets the loads for the saved level under way, so that Reset meets them unfinished.
    Frame();
    loader->Reset();
    ASSERT_TRUE(Settle());
    // A late arrival of level 6 would leave 6 here; 3 shows that loads requested before the
    // restart no longer count.
    EXPECT_EQ(loader->LastLoadedLevelId, 3);
    EXPECT_NE(ActiveRoot(1), nullptr);
    EXPECT_EQ(Queue(), (std::vector<int>{2, 3}));
    EXPECT_EQ(LoadedLevelScenes(), 3);
    GameController::Instance()->LoadNextLevel();
    ASSERT_TRUE(Settle());
    EXPECT_NE(ActiveRoot(2), nullptr);
    EXPECT_EQ(Queue(), (std::vector<int>{3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Loads, RestartInFlight, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Parallel" : "Lockstep"; });

namespace {
// Restarts the progression from a frame update: after the loaded levels have reported in
// the same frame and before their load routines resume.
class RestartOnReport : public Component {
    SAWFLY_COMPONENT(RestartOnReport)
  public:
    bool done = false;
    void Update() override {
        auto* loader = SceneLoadingController::Instance();
        // An id of 0 means no level has reported yet. Without the done flag, the reports after the
        // restart would set off another one each time.
        if (done || loader->LastLoadedLevelId == 0)
            return;
        done = true;
        loader->Reset();
    }
};
} // namespace

TEST_F(LevelBuild, ARestartBetweenAReportAndItsRoutineFreesNothingTwice) {
    WriteLevels(10);
    StartMain(4);
    world.CreateGameObject("Restarter")->AddComponent<RestartOnReport>();
    Frame(4);
    EXPECT_EQ(loader->CurrentActiveLevel, 1);
    EXPECT_NE(ActiveRoot(1), nullptr);
    EXPECT_EQ(Queue(), (std::vector<int>{2, 3}));
    EXPECT_EQ(loader->LastLoadedLevelId, 3);
    EXPECT_EQ(LoadedLevelScenes(), 3);
}

// A run through the panels' controls: wins with rewards, losses with retries, upgrades
// bought between levels, a restart. The saved level only moves forward (but for the
// restart) and the saved total is the rewards taken minus the prices paid.
TEST_F(LevelBuild, PlayedThroughThePanelsTheSavedLevelAndTotalHold) {
    WriteLevels(6, true);
    StartMain(2, 3, 340);
    GameObject* cardObject = world.CreateGameObject("Card");
    auto* card = cardObject->AddComponent<CardButton>();
    card->price = 100;
    card->dataTypeName = "BattaryLevel";
    // The card's widgets are set by hand, since StartMain builds only the managers and three
    // panels.
    card->card = cardObject->AddComponent<Button>();
    card->bg = world.CreateGameObject("bg", &cardObject->transform())->AddComponent<Image>();
    card->Level = world.CreateGameObject("Level", &cardObject->transform())->AddComponent<Text>();
    card->Price = world.CreateGameObject("Price", &cardObject->transform())->AddComponent<Text>();
    hud->HUD_level_FinalScore = world.CreateGameObject("Final", &hud->transform())->AddComponent<Text>();
    ASSERT_TRUE(Settle());

    // The defaults let a lost level or a restart be listed by its outcome alone.
    struct Step {
        enum { Win, Lose, Restart } outcome;
        int score = 0;
        float multiplier = 0;
        bool buyFirst = false;
    };
    // Saved levels run 2, 3, 3, 4, 5, 1, 2, 2, 3: a win adds one, a loss repeats the level and the
    // restart goes back to 1.
    const Step steps[] = {{Step::Win, 100, 0.5f, true},
                          {Step::Lose},
                          {Step::Win, 40, 1.5f},
                          {Step::Win, 7, 0.3f},
                          {Step::Restart},
                          {Step::Win, 10, 2, true},
                          {Step::Lose},
                          {Step::Win, 25, 0.4f}};
    auto* gc = GameController::Instance();
    auto& store = Preferences::Current();
    int total = 340;
    int savedLevel = store.GetInt("CurrentLevel");
    for (const Step& step : steps) {
        SCOPED_TRACE("level " + std::to_string(loader->CurrentActiveLevel));
        ASSERT_NE(ActiveRoot(loader->CurrentActiveLevel), nullptr);
        // A restart changes the saved level but not the expected total, so points and purchases
        // must outlast it.
        if (step.outcome == Step::Restart) {
            hud->ResetAndRestart();
            ASSERT_TRUE(Settle());
            EXPECT_EQ(store.GetInt("CurrentLevel"), 1);
            savedLevel = 1;
            continue;
        }
        if (step.buyFirst) {
            card->Work();
            total -= 100;
            // The price is in the store as soon as the card has worked, before the level starts:
            // 340 - 100 = 240 on the first step.
            EXPECT_EQ(store.GetFloat("CurrentScore"), float(total));
        }
        gc->StartTheGame(hud);
        gc->UpdateScore(step.score);
        gc->UpdateScoreMultiplier(step.multiplier);
        if (step.outcome == Step::Lose) {
            gc->GameOver();
            hud->ResetThisLevel();
        } else {
            gc->LevelComplete();
            // The reward loses its fraction: 7 points times 0.3 is 2.1 and pays 2.
            total += int(step.multiplier * float(step.score));
            // The reward is paid here, before LoadNextLevel, and the label must already show the
            // new total.
            hud->ApplyGameMultiplier();
            EXPECT_EQ(hud->HUD_level_FinalScore->text, "New Score: " + std::to_string(total));
            hud->LoadNextLevel();
        }
        // The level must be active before the next step begins, as the check at the top of the
        // loop demands.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(store.GetFloat("CurrentScore"), float(total));
        EXPECT_EQ(int(gc->TOTAL_SCORE), total);
        int level = store.GetInt("CurrentLevel");
        EXPECT_EQ(level, step.outcome == Step::Win ? savedLevel + 1 : savedLevel);
        savedLevel = level;
    }
    // Spelled out, the sum is 282; it confirms that the loop went through each win and both
    // purchases.
    EXPECT_EQ(total, 340 - 100 + 50 + 60 + 2 - 100 + 20 + 10);
}
