#pragma once
#include "platform/io/Fields.h"

#include <string>

namespace sawfly {

// The player's progress while the program runs; mirrored in the preference store.
struct PlayerData {
    float TotalScore = 0;
    int CurrentLevel = 1;
    std::string CameraName = "Camera-Behind";
    int BattaryLevel = 1;
    int StrengthLevel = 1;

    void VisitFields(FieldVisitor& v) {
        Field(v, "TotalScore", TotalScore);
        Field(v, "CurrentLevel", CurrentLevel);
        Field(v, "CameraName", CameraName);
        Field(v, "BattaryLevel", BattaryLevel);
        Field(v, "StrengthLevel", StrengthLevel);
    }
};

} // namespace sawfly
