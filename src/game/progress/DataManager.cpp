/*
 * Holds the player's progress in data and moves it to and from the preference store. If the store
 * can be read at creation, DataCheck loads the record or writes a first one. If not, loaded_ is
 * false, SaveData holds the record back, and MergeIntoStore later adds this run's changes to the
 * stored progress. WriteRecord is the one place that writes the whole record.
 */
#include "game/progress/DataManager.h"

#include "game/progress/Upgrades.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sawfly {

PreferenceStore& DataManager::Store() {
    return Preferences::Current();
}

void DataManager::CreationStep() {
    Singleton::CreationStep();
    auto& s = Store();
    if (s.ReadFromFile()) {
        DataCheck();
        return;
    }
    if (Peek() != this)
        return; // a duplicate, gone at the end of the frame
    // Both are set before the handler can run: MergeIntoStore returns at once if loaded_ is true,
    // and it measures this run's gains as data minus base_.
    loaded_ = false;
    base_ = data;
    handlerOn_ = &s;
    s.SetReconnectHandler([] {
        if (DataManager* dm = DataManager::Peek())
            dm->MergeIntoStore();
    });
    // The upgrade cards count from the record while the store is away.
    auto tx = s.BeginTransaction();
    s.SetInt(kBattaryLevelKey, data.BattaryLevel);
    s.SetInt(kStrengthLevelKey, data.StrengthLevel);
    tx.Commit();
    if (loaded_)
        return; // it came back at once
    Log::Write("progress: the saved progress in " + s.file().string() +
               " cannot be read now; playing on from level 1, and this run's changes are saved on top of "
               "it once it can be read");
}

void DataManager::OnDestroy() {
    // The handler is taken off only if the store it was set on is still the current one; otherwise
    // the remembered pointer is not followed.
    if (handlerOn_ && &Store() == handlerOn_)
        handlerOn_->SetReconnectHandler(nullptr);
    handlerOn_ = nullptr;
}

void DataManager::MergeIntoStore() {
    if (loaded_)
        return;
    auto& s = Store();
    // With no stored score this stays equal to base_, so the sums below give back this run's own
    // values, within the upgrade limits.
    PlayerData stored = base_;
    if (s.HasKey(CurrentScore))
        ReadRecord(stored);
    // Adds the run's gain to the stored figure: from a base of 0, 50 now and 200 stored make 250.
    data.TotalScore = stored.TotalScore + (data.TotalScore - base_.TotalScore);
    data.BattaryLevel = Upgrades::Clamp(stored.BattaryLevel + (data.BattaryLevel - base_.BattaryLevel));
    data.StrengthLevel = Upgrades::Clamp(stored.StrengthLevel + (data.StrengthLevel - base_.StrengthLevel));
    // A camera changed during this run wins; an unchanged one gives way to the stored choice.
    if (data.CameraName == base_.CameraName)
        data.CameraName = stored.CameraName;
    // Keeps the saved level from dropping: with 7 stored and 2 reached in this run, WriteRecord
    // writes 7. A DeleteSave made before the merge sets the floor to 0, so the restart holds.
    levelFloor_ = restarted_ ? 0 : stored.CurrentLevel;
    // The record now carries these; what was kept of them in memory must not land over it.
    for (const std::string& key : {CurrentScore, CurrentLevel, CameraType, std::string(kBattaryLevelKey),
                                   std::string(kStrengthLevelKey)})
        s.DiscardKept(key);
    loaded_ = true;
    WriteRecord();
}

void DataManager::DataCheck() {
    if (Store().HasKey(CurrentScore))
        LoadData();
    else
        SaveData();
}

float DataManager::CappedTotal(float total) {
    // NaN is tested first because its comparisons inside clamp are false and would let it through.
    return std::isnan(total) ? 0.f : std::clamp(total, 0.f, kMaxTotalScore);
}

float DataManager::ReadTotalScore() {
    float v = Store().GetFloat(CurrentScore);
    float read = CappedTotal(v);
    // NaN is unequal to every number, so it is reported here too.
    if (read != v) {
        std::ostringstream line;
        // At the default six digits, 1234567 would be logged as 1.23457e+06.
        line.precision(10);
        line << "progress: the saved " << CurrentScore;
        if (std::isnan(v))
            line << " is not a number";
        else if (v < 0)
            line << " " << v << " is below 0";
        else
            line << " " << v << " is above the cap of " << kMaxTotalScore;
        line << "; reading it as " << read;
        Log::Write(line.str());
    }
    return read;
}

void DataManager::ReadRecord(PlayerData& into) {
    auto& s = Store();
    // A store with a score but no level number (cut short right after DeleteSave)
    // starts over at level 1 and keeps the score and upgrades.
    into.CurrentLevel = s.HasKey(CurrentLevel) ? s.GetInt(CurrentLevel) : 1;
    into.TotalScore = ReadTotalScore();
    into.CameraName = s.HasKey(CameraType) ? s.GetString(CameraType) : "Camera-Behind";
    into.BattaryLevel = ReadUpgradeLevel(kBattaryLevelKey);
    into.StrengthLevel = ReadUpgradeLevel(kStrengthLevelKey);
}

int DataManager::ReadUpgradeLevel(const char* key) {
    if (!Store().HasKey(key))
        return Upgrades::kFirstLevel;
    const int v = Store().GetInt(key);
    // An out-of-range level is only corrected in memory here; the store keeps the old number until
    // the next write.
    const int read = Upgrades::Clamp(v);
    if (read != v)
        Log::Write("progress: the saved " + std::string(key) + " " + std::to_string(v) + " is outside 1 to " +
                   std::to_string(Upgrades::kMaxLevel) + "; reading it as " + std::to_string(read));
    return read;
}

void DataManager::LoadData() {
    ReadRecord(data);
}

void DataManager::SaveData() {
    // A level number of 0 is taken as level 1.
    if (data.CurrentLevel == 0)
        data.CurrentLevel = 1;
    if (!loaded_) {
        Store().Retry(); // merges this run's changes when the store is back
        return;          // otherwise nothing is known of the stored progress: write nothing over it
    }
    WriteRecord();
}

void DataManager::WriteRecord() {
    auto& s = Store();
    // One transaction: the score and the level number never part.
    data.TotalScore = CappedTotal(data.TotalScore);
    auto tx = s.BeginTransaction();
    s.SetFloat(CurrentScore, data.TotalScore);
    s.SetInt(CurrentLevel, std::max(data.CurrentLevel, levelFloor_));
    s.SetString(CameraType, data.CameraName);
    s.SetInt(kBattaryLevelKey, data.BattaryLevel);
    s.SetInt(kStrengthLevelKey, data.StrengthLevel);
    tx.Commit();
}

// Rereads only the upgrade levels, so unsaved changes to score, level and camera in data survive.
void DataManager::LevelQuickLoad() {
    data.BattaryLevel = ReadUpgradeLevel(kBattaryLevelKey);
    data.StrengthLevel = ReadUpgradeLevel(kStrengthLevelKey);
}

int DataManager::GetThemeColor() {
    auto& s = Store();
    // The first read stores the default 0, so the key exists from then on.
    if (!s.HasKey(ThemeColor))
        s.SetInt(ThemeColor, 0);
    return s.GetInt(ThemeColor);
}

void DataManager::SaveThemeColor(int id) {
    Store().SetInt(ThemeColor, id);
}

int DataManager::GetSkinColor() {
    auto& s = Store();
    if (!s.HasKey(SkinColor))
        s.SetInt(SkinColor, 0);
    return s.GetInt(SkinColor);
}

void DataManager::SaveSkinColor(int id) {
    Store().SetInt(SkinColor, id);
}

void DataManager::DeleteSave(bool deleteScore) {
    auto& s = Store();
    // DataCheck takes this key as the sign of a saved record, so if nothing is saved after its
    // removal, the next start writes a new record instead of loading.
    if (deleteScore && s.HasKey(CurrentScore)) {
        s.DeleteKey(CurrentScore);
        data.TotalScore = 0;
        data.BattaryLevel = 1;
        data.StrengthLevel = 1;
    }
    if (s.HasKey(CurrentLevel))
        s.DeleteKey(CurrentLevel);
    if (s.HasKey(CameraType))
        s.DeleteKey(CameraType);
    data.CurrentLevel = 1;
    data.CameraName = "Camera-Behind";
    // A floor left from a merge would make WriteRecord raise the restarted level again.
    levelFloor_ = 0;
    // The stored level is still unread at this point, so the later merge is told to ignore it.
    if (!loaded_)
        restarted_ = true;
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
