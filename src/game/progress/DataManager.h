#pragma once
#include "game/core/GameTypes.h"
#include "game/core/Singleton.h"
#include "game/progress/PlayerData.h"

namespace sawfly {

class PreferenceStore;

// Keeps the player's progress between runs in the preference store.
//
// When the store cannot be read at start (locked by another program, say), play goes on
// from the first run's values and nothing is written over the stored progress. Once the
// store can be used again, this run's changes go on top of it: the score gained or spent
// and the upgrades bought are added to the stored ones, the level number never drops below
// the stored one (but for a restart), and the camera is the stored one unless it was
// changed in this run.
class DataManager : public Singleton<DataManager> {
    SAWFLY_COMPONENT(DataManager)
  public:
    PlayerData data;
    std::string CurrentScore = "CurrentScore";
    std::string CurrentLevel = "CurrentLevel";
    std::string CameraType = "CameraType";
    std::string ThemeColor = "ThemeColor";
    std::string SkinColor = "SkinColor";

    static constexpr const char* kBattaryLevelKey = "BattaryLevel";
    static constexpr const char* kStrengthLevelKey = "StrengthLevel";
    // The total is saved within 0 and this, and saved totals outside are read as the
    // nearer end (or 0 when not a number), with a log line.
    static constexpr float kMaxTotalScore = kTotalScoreCap;
    static float CappedTotal(float total);

    void CreationStep() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    void DataCheck();
    void LoadData();
    void SaveData();
    void LevelQuickLoad();
    int GetThemeColor();
    void SaveThemeColor(int id);
    int GetSkinColor();
    void SaveSkinColor(int id);
    void DeleteSave(bool deleteScore);

    // True once `data` holds the stored progress (or the first run's values were saved).
    bool ProgressRead() const { return loaded_; }

  private:
    static PreferenceStore& Store();
    void ReadRecord(PlayerData& into);
    float ReadTotalScore();
    // An upgrade level as saved, read into its range (with a log line when it was not).
    int ReadUpgradeLevel(const char* key);
    void WriteRecord();
    void MergeIntoStore();

    bool loaded_ = true;
    PlayerData base_;        // the record when the store could not be read
    bool restarted_ = false; // DeleteSave ran while the store could not be read
    int levelFloor_ = 0;     // the stored level, kept until passed or restarted
    PreferenceStore* handlerOn_ = nullptr;
};

} // namespace sawfly
