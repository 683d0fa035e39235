#include "game/progress/DataManager.h"
#include "game/support/GameFixture.h"

#include <unistd.h>

#include <filesystem>

using namespace sawfly;

using SavedProgress = sawfly::testing::GameFixture;

namespace {
DataManager* MakeManager(World& w) { return w.CreateGameObject("DataManager")->AddComponent<DataManager>(); }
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
    auto dir = std::filesystem::temp_directory_path() / ("sawfly-progress-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        Preferences::SetCurrent(PreferenceStore::Open(dir / "prefs.db"));
        World w;
        auto* dm = MakeManager(w);
        dm->data.CurrentLevel = 5;
        dm->data.TotalScore = 340;
        dm->SaveData();
        Preferences::SetCurrent(nullptr);
    }
    Preferences::SetCurrent(PreferenceStore::Open(dir / "prefs.db"));
    World w;
    auto* dm = MakeManager(w);
    EXPECT_EQ(dm->data.CurrentLevel, 5);
    EXPECT_EQ(dm->data.TotalScore, 340.f);
    Preferences::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(SavedProgress, DeleteSaveKeepsOrDropsTheScoreAsAsked) {
    for (bool deleteScore : {false, true}) {
        Preferences::SetCurrent(PreferenceStore::OpenInMemory());
        World w;
        auto* dm = MakeManager(w);
        dm->data = PlayerData{250, 7, "Camera-Top", 3, 4};
        dm->SaveData();
        dm->DeleteSave(deleteScore);
        auto& s = Preferences::Current();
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
    dm->data.CurrentLevel = 0;
    dm->SaveData();
    EXPECT_EQ(Preferences::Current().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(dm->data.CurrentLevel, 1);
    Preferences::Current().SetInt("BattaryLevel", 2);
    Preferences::Current().DeleteKey("StrengthLevel");
    dm->LevelQuickLoad();
    EXPECT_EQ(dm->data.BattaryLevel, 2);
    EXPECT_EQ(dm->data.StrengthLevel, 0) << "a missing upgrade key gives level 0";
}

TEST_F(SavedProgress, AScoreWithoutALevelNumberStartsAtLevelOneKeepingTheScore) {
    auto& s = Preferences::Current();
    s.SetFloat("CurrentScore", 90);
    s.SetInt("BattaryLevel", 2);
    s.SetInt("StrengthLevel", 3);
    auto* dm = MakeManager(world);
    EXPECT_EQ(dm->data.CurrentLevel, 1);
    EXPECT_EQ(dm->data.TotalScore, 90.f);
    EXPECT_EQ(dm->data.BattaryLevel, 2);
    EXPECT_EQ(dm->data.StrengthLevel, 3);
}
