#pragma once
#include "platform/io/Fields.h"

#include <string>

namespace sawfly {

// A colour theme: the sky gradient, three palette colours (the track, its rails and walls,
// the accents), the land around the track and the wind-dust look.
struct SkinAsset {
    std::string skinName;
    Color GradientTop{0, 1, 1, 1};
    Color GradientBottom{1, 1, 1, 1};
    bool DarkDust = false;
    Color PalleteColor_1{1, 1, 1, 1};
    Color PalleteColor_2{1, 1, 1, 1};
    Color PalleteColor_3{1, 1, 1, 1};
    Color GroundColor{1, 1, 1, 1};

    void VisitFields(FieldVisitor& v) {
        Field(v, "skinName", skinName);
        Field(v, "GradientTop", GradientTop);
        Field(v, "GradientBottom", GradientBottom);
        Field(v, "DarkDust", DarkDust);
        Field(v, "PalleteColor_1", PalleteColor_1);
        Field(v, "PalleteColor_2", PalleteColor_2);
        Field(v, "PalleteColor_3", PalleteColor_3);
        Field(v, "GroundColor", GroundColor);
    }
};

} // namespace sawfly
