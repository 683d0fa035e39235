#include "game/progress/DataManager.h"

#include "platform/prefs/Preferences.h"

namespace sawfly {

PreferenceStore& DataManager::Store() { return Preferences::Current(); }

void DataManager::CreationStep() {
    Singleton::CreationStep();
    DataCheck();
}

void DataManager::DataCheck() {
    if (Store().HasKey(CurrentScore))
        LoadData();
    else
        SaveData();
}

void DataManager::LoadData() {
    auto& s = Store();
    // A store with a score but no level number (cut short right after DeleteSave)
    // starts over at level 1 and keeps the score and upgrades.
    data.CurrentLevel = s.HasKey(CurrentLevel) ? s.GetInt(CurrentLevel) : 1;
    data.TotalScore = s.GetFloat(CurrentScore);
    data.CameraName = s.HasKey(CameraType) ? s.GetString(CameraType) : "Camera-Behind";
    data.BattaryLevel = s.GetInt(kBattaryLevelKey);
    data.StrengthLevel = s.GetInt(kStrengthLevelKey);
}

void DataManager::SaveData() {
    if (data.CurrentLevel == 0) data.CurrentLevel = 1;
    auto& s = Store();
    // One transaction: the score and the level number never part.
    auto tx = s.BeginTransaction();
    s.SetFloat(CurrentScore, data.TotalScore);
    s.SetInt(CurrentLevel, data.CurrentLevel);
    s.SetString(CameraType, data.CameraName);
    s.SetInt(kBattaryLevelKey, data.BattaryLevel);
    s.SetInt(kStrengthLevelKey, data.StrengthLevel);
    tx.Commit();
}

void DataManager::LevelQuickLoad() {
    auto& s = Store();
    data.BattaryLevel = s.GetInt(kBattaryLevelKey);
    data.StrengthLevel = s.GetInt(kStrengthLevelKey);
}

int DataManager::GetThemeColor() {
    auto& s = Store();
    if (!s.HasKey(ThemeColor)) s.SetInt(ThemeColor, 0);
    return s.GetInt(ThemeColor);
}

void DataManager::SaveThemeColor(int id) { Store().SetInt(ThemeColor, id); }

int DataManager::GetSkinColor() {
    auto& s = Store();
    if (!s.HasKey(SkinColor)) s.SetInt(SkinColor, 0);
    return s.GetInt(SkinColor);
}

void DataManager::SaveSkinColor(int id) { Store().SetInt(SkinColor, id); }

void DataManager::DeleteSave(bool deleteScore) {
    auto& s = Store();
    if (deleteScore && s.HasKey(CurrentScore)) {
        s.DeleteKey(CurrentScore);
        data.TotalScore = 0;
        data.BattaryLevel = 1;
        data.StrengthLevel = 1;
    }
    if (s.HasKey(CurrentLevel)) s.DeleteKey(CurrentLevel);
    if (s.HasKey(CameraType)) s.DeleteKey(CameraType);
    data.CurrentLevel = 1;
    data.CameraName = "Camera-Behind";
}

void DataManager::VisitFields(FieldVisitor& v) {
    Field(v, "data", data);
    Field(v, "CurrentScore", CurrentScore);
    Field(v, "CurrentLevel", CurrentLevel);
    Field(v, "CameraType", CameraType);
    Field(v, "ThemeColor", ThemeColor);
    Field(v, "SkinColor", SkinColor);
}

} // namespace sawfly
