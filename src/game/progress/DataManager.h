#pragma once
#include "game/core/Singleton.h"
#include "game/progress/PlayerData.h"

namespace sawfly {

class PreferenceStore;

// Keeps the player's progress between runs in the preference store.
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

    void CreationStep() override;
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

private:
    static PreferenceStore& Store();
};

} // namespace sawfly
