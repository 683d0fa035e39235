#include "game/core/GameController.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelActivationUnit.h"
#include "game/progress/SceneLoadingController.h"
#include "game/support/GameFixture.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SceneWriter.h"

#include <unistd.h>

#include <filesystem>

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

    LevelBuild() { RegisterGameComponents(); }
    ~LevelBuild() override {
        scenes.reset();
        fs::remove_all(folder);
    }

    void WriteLevels(int levels) {
        fs::create_directories(folder / "scenes");
        std::vector<std::string> build{"scenes/main.json"};
        for (int i = 1; i <= levels; ++i) {
            World w;
            w.BeginDeferredHooks();
            GameObject* unit = w.CreateGameObject("Unit");
            GameObject* root = w.CreateGameObject("Level" + std::to_string(i));
            root->SetActive(false);
            unit->AddComponent<LevelActivationUnit>()->Level = root;
            std::string rel = "scenes/level" + std::to_string(i) + ".json";
            ASSERT_TRUE(SceneWriter::Save((folder / rel).string(), {unit, root}).ok());
            build.push_back(rel);
        }
        scenes = std::make_unique<SceneManager>(world, folder.string());
        scenes->SetBuildScenes(build);
        scenes->lockstep = true;
    }

    // The main scene's managers, with the saved level and the loader's limit.
    void StartMain(int savedLevel, int limit = 3, float savedScore = 0) {
        Preferences::Current().SetFloat("CurrentScore", savedScore);
        Preferences::Current().SetInt("CurrentLevel", savedLevel);
        Preferences::Current().SetInt("BattaryLevel", 2);
        Scene* main = world.CreateScene("main", 0);
        world.SetActiveScene(main);
        world.BeginDeferredHooks();
        world.CreateGameObject("DataManager")->AddComponent<DataManager>();
        loader = world.CreateGameObject("SceneLoadingController")->AddComponent<SceneLoadingController>();
        loader->scenesLimitInMemeory = limit;
        world.CreateGameObject("GameController")->AddComponent<GameController>();
        world.CreateGameObject("CameraManager")->AddComponent<CameraManager>();
        GameObject* hudObject = world.CreateGameObject("hudManager");
        hud = hudObject->AddComponent<hudManager>();
        lastLevelPanel = world.CreateGameObject("LastLevel", &hudObject->transform());
        lastLevelPanel->SetActive(false);
        loadingScreen = world.CreateGameObject("Loading", &hudObject->transform());
        titleScreen = world.CreateGameObject("Title", &hudObject->transform());
        titleScreen->SetActive(false);
        hud->LastLevelPlayedContainer = lastLevelPanel;
        hud->LoadingScreen = loadingScreen;
        hud->StartTheGameButton = titleScreen;
        world.EndDeferredHooks();
    }

    std::vector<int> Queue() const {
        std::vector<int> q;
        for (auto& r : loader->Levels) q.push_back(r ? r->scene()->buildIndex() : -1);
        return q;
    }
    GameObject* ActiveRoot(int buildIndex) const {
        Scene* s = world.SceneByBuildIndex(buildIndex);
        if (!s) return nullptr;
        for (GameObject* g : s->GetRootGameObjects())
            if (g->name == "Level" + std::to_string(buildIndex) && g->activeSelf()) return g;
        return nullptr;
    }
    int LoadedLevelScenes() const {
        int n = 0;
        for (auto& s : world.scenes()) n += s->buildIndex() > 0;
        return n;
    }
};

} // namespace

TEST_F(LevelBuild, SavedLevelAndTheNextTwoLoadTheCurrentOneActive) {
    WriteLevels(10);
    StartMain(4);
    Frame(3);
    EXPECT_NE(ActiveRoot(4), nullptr);
    EXPECT_EQ(world.GetActiveScene(), world.SceneByBuildIndex(4));
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_EQ(Queue(), (std::vector<int>{5, 6}));
    EXPECT_EQ(loader->LastLoadedLevelId, 6);
    EXPECT_FALSE(log.Contains("Levels Limit Reached"));
    for (auto& s : world.scenes())
        for (GameObject* g : s->GetRootGameObjects()) EXPECT_NE(g->name, "Unit") << "the unit goes once it reported";
}

TEST_F(LevelBuild, RequestsStopAtTheLastSceneOfTheBuild) {
    WriteLevels(10);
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
    gc->UpdateScore(40);
    gc->UpdateScoreMultiplier(0.4f);
    gc->currentGameState = GameState::GAMEOVER;
    gc->_GamePhase = GamePhase::END_GAME;
    gc->LoadNextLevel();
    EXPECT_EQ(loader->CurrentActiveLevel, 5);
    EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), 5);
    EXPECT_EQ(gc->GAME_SCORE, 0);
    EXPECT_EQ(gc->SCORE_MULTIPLIER, 0.f);
    EXPECT_EQ(gc->currentGameState, GameState::PAUSE);
    EXPECT_EQ(gc->_GamePhase, GamePhase::MAIN_GAME);
    EXPECT_TRUE(titleScreen->activeSelf());
    EXPECT_EQ(Queue(), (std::vector<int>{6}));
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
    EXPECT_TRUE(lastLevelPanel->activeSelf());
}

TEST_F(LevelBuild, RetryActivatesAFreshCopyWithoutTouchingTheQueue) {
    WriteLevels(10);
    StartMain(5);
    Frame(3);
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
    EXPECT_EQ(LoadedLevelScenes(), 3) << "the old level and its queue are unloaded";
    EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), 1);
}

TEST_F(LevelBuild, ASavedLevelPastTheBuildStartsLevelOneKeepingTheScore) {
    WriteLevels(3);
    StartMain(12, 3, 75);
    Frame(3);
    EXPECT_TRUE(log.Contains("starting at level 1"));
    EXPECT_NE(ActiveRoot(1), nullptr);
    EXPECT_EQ(DataManager::Instance()->data.TotalScore, 75.f);
    EXPECT_EQ(DataManager::Instance()->data.BattaryLevel, 2);
}
