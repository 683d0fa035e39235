#pragma once
#include "platform/render/Assets.h"

#include <string>

namespace sawfly {

// A drone skin: the materials of the body, the rotors and the saw.
struct DroneSkin {
    std::string skinName;
    AssetRef<Material> DroneBody;
    AssetRef<Material> rotors;
    AssetRef<Material> Saw;

    void VisitFields(FieldVisitor& v) {
        Field(v, "skinName", skinName);
        Field(v, "DroneBody", DroneBody);
        Field(v, "rotors", rotors);
        Field(v, "Saw", Saw);
    }
};

} // namespace sawfly
