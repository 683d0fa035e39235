/*
 * Checks how DataManager keeps the player's progress in the preference store, across runs,
 * deletion, a locked file, a full disk and values out of range. Start-up reads whatever store is
 * current, so a test first puts its store and keys in place and then calls MakeManager. After that
 * it changes dm->data, GameController's total or the store itself, calls SaveData, and compares
 * memory with the stored keys. Tests about a later run open the same file again through a second
 * store.
 */
#include "game/progress/DataManager.h"
#include "game/core/GameController.h"
#include "game/progress/Upgrades.h"
#include "game/support/GameFixture.h"
#include "platform/prefs/StoreFaults.h"
#include "platform/prefs/TempDir.h"

#include <cmath>
#include <limits>

#include <unistd.h>

#include <filesystem>

using namespace sawfly;

using SavedProgress = sawfly::testing::GameFixture;

namespace {
// Callers read data straight after this call without stepping a frame, so the keys a test wants
// loaded must be in the current store before it.
DataManager* MakeManager(World& w) {
    return w.CreateGameObject("DataManager")->AddComponent<DataManager>();
}
} // namespace

TEST_F(SavedProgress, FirstRunWritesTheFirstRunValues) {
    MakeManager(world);
    auto& s = Preferences::Current();
    EXPECT_EQ(s.GetFloat("CurrentScore"), 0.f);
    EXPECT_TRUE(s.HasKey("CurrentScore"));
    EXPECT_EQ(s.GetInt("CurrentLevel"), 1);
    EXPECT_EQ(s.GetString("CameraType"), "Camera-Behind");
    EXPECT_EQ(s.GetInt("BattaryLevel"), 1);
    EXPECT_EQ(s.GetInt("StrengthLevel"), 1);
    // Start-up leaves the two colour keys out. GetThemeColor() returns 0 and also creates its key,
    // so the check that the key is missing has to come before the getter is called.
    EXPECT_FALSE(s.HasKey("ThemeColor"));
    EXPECT_FALSE(s.HasKey("SkinColor"));
    auto* dm = DataManager::Instance();
    EXPECT_EQ(dm->GetThemeColor(), 0);
    EXPECT_EQ(dm->GetSkinColor(), 0);
    EXPECT_TRUE(s.HasKey("ThemeColor"));
    dm->SaveSkinColor(3);
    EXPECT_EQ(dm->GetSkinColor(), 3);
}

TEST_F(SavedProgress, ProgressSurvivesARestartOfTheProgram) {
    // The process id keeps test processes running at the same time out of each other's folder, and
    // remove_all clears what an earlier process with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("sawfly-progress-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        World w; // a run of the program, with its own store
        Preferences::SetCurrent(PreferenceStore::Open(dir / "prefs.db"));
        auto* dm = MakeManager(w);
        dm->data.CurrentLevel = 5;
        dm->data.TotalScore = 340;
        dm->SaveData();
    }
    {
        World w;
        // Open() is evaluated before SetCurrent() swaps the stores, so the file is opened again
        // while the first run's store is still the current one.
        Preferences::SetCurrent(PreferenceStore::Open(dir / "prefs.db"));
        auto* dm = MakeManager(w);
        EXPECT_EQ(dm->data.CurrentLevel, 5);
        EXPECT_EQ(dm->data.TotalScore, 340.f);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SavedProgress, DeleteSaveKeepsOrDropsTheScoreAsAsked) {
    // Both passes share the fixture's in-memory store, so the second starts with the keys the
    // first left behind; assigning the whole of data and saving it evens that out.
    for (bool deleteScore : {false, true}) {
        World w;
        auto* dm = MakeManager(w);
        // The values go by position: total 250, level 7, camera, battery level 3, strength level
        // 4. Each differs from its first-run value, so a reset shows.
        dm->data = PlayerData{250, 7, "Camera-Top", 3, 4};
        dm->SaveData();
        dm->DeleteSave(deleteScore);
        auto& s = Preferences::Current();
        // Level and camera go back to their first values whatever the flag says; only the score
        // and the two upgrade levels in memory depend on it.
        EXPECT_EQ(dm->data.CurrentLevel, 1);
        EXPECT_EQ(dm->data.CameraName, "Camera-Behind");
        EXPECT_FALSE(s.HasKey("CurrentLevel"));
        EXPECT_FALSE(s.HasKey("CameraType"));
        EXPECT_EQ(s.HasKey("CurrentScore"), !deleteScore);
        EXPECT_EQ(dm->data.TotalScore, deleteScore ? 0.f : 250.f);
        EXPECT_EQ(dm->data.BattaryLevel, deleteScore ? 1 : 3);
        EXPECT_EQ(dm->data.StrengthLevel, deleteScore ? 1 : 4);
        EXPECT_EQ(s.GetInt("BattaryLevel"), 3) << "the store keeps the upgrade keys until the next save";
    }
}

TEST_F(SavedProgress, LevelZeroIsSavedAsOneAndQuickLoadReadsUpgrades) {
    auto* dm = MakeManager(world);
    // SaveData raises a level of 0 to 1 in data as well as in the store, so memory and file agree
    // afterwards.
    dm->data.CurrentLevel = 0;
    dm->SaveData();
    EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(dm->data.CurrentLevel, 1);
    // These changes go straight to the store, past dm->data, so only a reload by LevelQuickLoad
    // can bring them into memory.
    Preferences::Current().SetInt("BattaryLevel", 2);
    Preferences::Current().DeleteKey("StrengthLevel");
    dm->LevelQuickLoad();
    EXPECT_EQ(dm->data.BattaryLevel, 2);
    EXPECT_EQ(dm->data.StrengthLevel, 1) << "a missing upgrade key gives the first level";
}

TEST_F(SavedProgress, AScoreWithoutALevelNumberStartsAtLevelOneKeepingTheScore) {
    auto& s = Preferences::Current();
    // CurrentLevel is left out on purpose: a missing level must not be taken for a first run,
    // which would lose the 90 points and the upgrade levels 2 and 3.
    s.SetFloat("CurrentScore", 90);
    s.SetInt("BattaryLevel", 2);
    s.SetInt("StrengthLevel", 3);
    auto* dm = MakeManager(world);
    EXPECT_EQ(dm->data.CurrentLevel, 1);
    EXPECT_EQ(dm->data.TotalScore, 90.f);
    EXPECT_EQ(dm->data.BattaryLevel, 2);
    EXPECT_EQ(dm->data.StrengthLevel, 3);
}

namespace {
// Puts a finished save into the file in one transaction. The store is a local handle, let go on
// return, before the caller locks or opens the file.
void SaveProgress(const std::filesystem::path& file, float score, int level, int battery = 1) {
    auto store = PreferenceStore::Open(file);
    auto tx = store->BeginTransaction();
    store->SetFloat("CurrentScore", score);
    store->SetInt("CurrentLevel", level);
    store->SetString("CameraType", "Camera-Top");
    store->SetInt("BattaryLevel", battery);
    store->SetInt("StrengthLevel", 1);
    tx.Commit();
}
} // namespace

// Locked by another program at start: the run plays from the first run's values, writes
// nothing over the stored progress, and adds its own changes once the lock is gone.
TEST_F(SavedProgress, ARunWhileTheStoreIsLockedAddsItsChangesOnTopOfTheStoredProgress) {
    sawfly::testing::TempDir dir;
    const auto file = dir / "prefs.db";
    SaveProgress(file, 4242, 4, 3);
    // The lock is taken before the store is opened, so the manager's very first read already runs
    // into it.
    sawfly::testing::HeldLock lock(file, false);
    Preferences::SetCurrent(PreferenceStore::Open(file));
    auto* dm = MakeManager(world);
    EXPECT_FALSE(dm->ProgressRead());
    EXPECT_EQ(dm->data.CurrentLevel, 1);
    EXPECT_TRUE(log.Contains("cannot be read now"));
    auto* gc = GameController::Instance();

    // Level 1 won with a reward of 50, an upgrade bought for 100, on to level 2.
    gc->TOTAL_SCORE += 50;
    dm->SaveData();
    auto& store = Preferences::Current();
    // A purchase raises the stored key by one. It counts as a difference, not as a level: the
    // file's 3 plus this 1 gives the 4 expected at the end.
    store.SetInt("BattaryLevel", store.GetInt("BattaryLevel") + 1);
    dm->data.TotalScore = std::trunc(dm->data.TotalScore) - 100;
    dm->LevelQuickLoad();
    dm->SaveData();
    // The run only reaches level 2 while the file holds 4; the higher of the two has to survive
    // the merge.
    dm->data.CurrentLevel = 2;
    dm->SaveData();

    lock.Release();
    gc->TOTAL_SCORE += 30; // level 2's reward, saved once the lock is gone
    // The first save after the release reads the stored progress and adds the run's changes: 50 -
    // 100 + 30 = -20, so 4242 becomes 4222. Saving the run's own total instead would wipe out the
    // 4242.
    dm->SaveData();
    EXPECT_TRUE(dm->ProgressRead());
    EXPECT_EQ(dm->data.TotalScore, 4242.f + 50 - 100 + 30);
    EXPECT_EQ(gc->TOTAL_SCORE, 4222);
    EXPECT_EQ(dm->data.BattaryLevel, 4);
    EXPECT_EQ(dm->data.CameraName, "Camera-Top");
    // Drops the current store, so that the checks below read through a newly opened one.
    Preferences::SetCurrent(nullptr);

    auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(reopened->GetFloat("CurrentScore"), 4222.f);
    EXPECT_EQ(reopened->GetInt("CurrentLevel"), 4) << "the stored level is not lowered";
    EXPECT_EQ(reopened->GetInt("BattaryLevel"), 4);
    EXPECT_EQ(reopened->GetString("CameraType"), "Camera-Top");
}

TEST_F(SavedProgress, AFullDiskKeepsTheProgressAndSavesOnceThereIsRoom) {
    sawfly::testing::TempDir dir;
    // Declared after dir, so it is destroyed first, while the folder it lives in still exists.
    sawfly::testing::SmallFileSystem small(dir / "small", 256 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small file system here: " << small.why();
    const auto file = dir / "small/prefs.db";
    // The save has to be written before Fill() takes the remaining room; reading it back must
    // still work on the full disk.
    SaveProgress(file, 5555, 3);
    small.Fill();
    Preferences::SetCurrent(PreferenceStore::Open(file));
    auto* dm = MakeManager(world);
    EXPECT_EQ(dm->data.TotalScore, 5555.f);
    EXPECT_EQ(dm->data.CurrentLevel, 3);
    dm->data.TotalScore += 45;
    dm->data.CurrentLevel = 4;
    dm->SaveData(); // no room: kept
    small.Free();
    // Nothing changed since the failed save, yet this call must write: 5555 + 45 = 5600 and level
    // 4. A failed save may not count as done.
    dm->SaveData();
    Preferences::SetCurrent(nullptr);
    auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(reopened->GetFloat("CurrentScore"), 5600.f);
    EXPECT_EQ(reopened->GetInt("CurrentLevel"), 4);
}

TEST_F(SavedProgress, ARewardPastTheCapIsSavedAtTheCapAndReadBackAsSaved) {
    sawfly::testing::TempDir dir;
    // A reward as the stars panel gives it: added to the total, then saved; then the next
    // run of the program reads the total back.
    for (int reward : {1536, 300000000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(reward);
        const auto file = dir / ("prefs-" + std::to_string(reward) + ".db");
        {
            World w;
            Preferences::SetCurrent(PreferenceStore::Open(file));
            Preferences::Current().SetFloat("CurrentScore", DataManager::kMaxTotalScore);
            auto* dm = MakeManager(w);
            auto* gc = GameController::Instance();
            // Starting from the cap of 2000000000, a reward of 1536 still fits an int, but
            // 300000000 gives 2300000000, past the int maximum of 2147483647. The sum must end at
            // the cap and not wrap to a negative total.
            gc->TOTAL_SCORE += reward;
            dm->data.TotalScore = static_cast<float>(gc->TOTAL_SCORE);
            dm->SaveData();
            EXPECT_EQ(dm->data.TotalScore, DataManager::kMaxTotalScore);
            EXPECT_EQ(Preferences::Current().GetFloat("CurrentScore"), DataManager::kMaxTotalScore);
        }
        World next;
        Preferences::SetCurrent(PreferenceStore::Open(file));
        log.Clear();
        auto* dm = MakeManager(next);
        EXPECT_EQ(dm->data.TotalScore, DataManager::kMaxTotalScore);
        // An empty log shows that the value written was within the cap, as a higher one would be
        // reported on reading. The message is built only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    // Whatever sets the total, it is saved within the cap.
    World w;
    auto* dm = MakeManager(w);
    dm->data.TotalScore = 3e9f;
    dm->SaveData();
    EXPECT_EQ(Preferences::Current().GetFloat("CurrentScore"), DataManager::kMaxTotalScore);
}

TEST_F(SavedProgress, SavedScoresOutOfRangeReadAsMissingOrClampedWithOneLine) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float stored, read;
        const char* line; // what the log line says, "" for none
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0,
         "the saved CurrentScore is not a number; reading it as 0"},
        {1e30f, DataManager::kMaxTotalScore,
         "the saved CurrentScore 1.000000015e+30 is above the cap of 2000000000; reading it as 2000000000"},
        {2000001536.f, DataManager::kMaxTotalScore,
         "the saved CurrentScore 2000001536 is above the cap of 2000000000; reading it as 2000000000"},
        {inf, DataManager::kMaxTotalScore,
         "the saved CurrentScore inf is above the cap of 2000000000; reading it as 2000000000"},
        {-inf, 0, "the saved CurrentScore -inf is below 0; reading it as 0"},
        {-5, 0, "the saved CurrentScore -5 is below 0; reading it as 0"},
        {340.5f, 340.5f, ""},
        {DataManager::kMaxTotalScore, DataManager::kMaxTotalScore, ""},
    };
    // For example, 2000001536 reads as 2000000000 with one line, while 340.5 comes back with its
    // fraction and no line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        World w;
        Preferences::Current().SetFloat("CurrentScore", c.stored);
        log.Clear();
        auto* dm = MakeManager(w);
        EXPECT_EQ(dm->data.TotalScore, c.read);
        // This is an ASSERT because the next check indexes the first line, which must exist.
        ASSERT_EQ(log.lines().size(), *c.line ? 1u : 0u);
        if (*c.line) {
            EXPECT_EQ(log.lines()[0], std::string("progress: ") + c.line);
        }
        EXPECT_GE(GameController::Instance()->TOTAL_SCORE, 0);
    }
}

TEST_F(SavedProgress, SavedUpgradeLevelsReadIntoTheirRangeWithALine) {
    // Levels are held between 1 and Upgrades::kMaxLevel: 11 reads as 10, -5 and 0 as 1, and 4
    // stays. The lowest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const struct {
        int stored, read;
    } cases[] = {{2147483647, Upgrades::kMaxLevel}, {-2147483647 - 1, 1}, {-5, 1}, {0, 1}, {11, 10}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        World w;
        auto& store = Preferences::Current();
        // A score key without a level is enough for the upgrade levels to be read.
        store.SetFloat("CurrentScore", 0);
        store.SetInt("BattaryLevel", c.stored);
        store.SetInt("StrengthLevel", c.stored);
        log.Clear();
        auto* dm = MakeManager(w);
        EXPECT_EQ(dm->data.BattaryLevel, c.read);
        EXPECT_EQ(dm->data.StrengthLevel, c.read);
        // One line for each of the two keys that had to be changed, and none for the 4.
        EXPECT_EQ(log.lines().size(), c.read == c.stored ? 0u : 2u);
        // The quick load must apply the same limits as start-up. It comes after the line count, so
        // anything it logs is not counted.
        dm->LevelQuickLoad();
        EXPECT_EQ(dm->data.BattaryLevel, c.read);
    }
}
