/*
 * Applies colour themes to the game's materials and hands out enemy materials and drone skins.
 * Start and the skin changes go through ApplySkin, which recolours the materials and remembers the
 * skin in current, where GetPaleteColor looks. The two cycling methods also save their choice
 * through the data manager, and Start reads the theme back.
 */
#include "game/presentation/ColorManager.h"

#include "game/presentation/DroneColorManager.h"
#include "game/progress/DataManager.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

#include <cmath>

namespace sawfly {

namespace {

Color RandomColor() {
    float h = Random::value(), s = Random::value(), v = Random::value();
    return math::ColorFromHSV(h, s, v);
}

void SetMain(const AssetRef<Material>& m, const Color& c) {
    if (m)
        m->SetColor(c);
}

} // namespace

void ColorManager::Start() {
    ThemeID = DataManager::Instance()->GetThemeColor();
    if (Skins.empty()) {
        Log::Write("No such skin");
        return;
    }
    if (ThemeID < 0 || ThemeID >= static_cast<int>(Skins.size())) {
        // A theme list that shrank since the number was saved: start from the first.
        Log::Write("No such skin");
        ThemeID = 0;
    }
    ApplySkin(Skins[static_cast<size_t>(ThemeID)]);
}

MaterialPtr ColorManager::GetEnemyMaterial() {
    if (Enemy.empty())
        return nullptr;
    // The upper bound must be exclusive, as the result is used directly as an index: three
    // materials need 0 to 2.
    return Enemy[static_cast<size_t>(Random::Range(0, static_cast<int>(Enemy.size())))].Get();
}

void ColorManager::ApplySkin(const SkinAsset& skin) {
    if (SkyBox) {
        SkyBox->SetColor("_Top", skin.GradientTop);
        SkyBox->SetColor("_Bottom", skin.GradientBottom);
    }
    // Without EnableManual a skin changes the sky alone. Walls have no colour of their own in the
    // skin and take the second palette colour.
    if (EnableManual) {
        SetMain(Pallete_1, skin.PalleteColor_1);
        SetMain(Pallete_2, skin.PalleteColor_2);
        SetMain(Pallete_3, skin.PalleteColor_3);
        SetMain(Ground, skin.GroundColor);
        SetMain(Walls, skin.PalleteColor_2);
    }
    current = skin;
}

// Shows a skin without touching ThemeID or the saved theme, so ChangeGameSkin still steps on from
// the earlier number.
void ColorManager::ChangeSkin(int id) {
    if (id < 0 || id >= static_cast<int>(Skins.size())) {
        Log::Write("No such skin");
        return;
    }
    ApplySkin(Skins[static_cast<size_t>(id)]);
}

// The random colours are not recorded in current, so GetPaleteColor goes on giving those of the
// last applied skin.
void ColorManager::Ifeellucky() {
    if (SkyBox) {
        SkyBox->SetColor("_Top", RandomColor());
        SkyBox->SetColor("_Bottom", RandomColor());
    }
    SetMain(Pallete_1, RandomColor());
    SetMain(Pallete_2, RandomColor());
    SetMain(Pallete_3, RandomColor());
}

// Ids count from 1, not 0; other ids, or a call before a skin is applied, give white.
Color ColorManager::GetPaleteColor(int id) const {
    if (current) {
        if (id == 1)
            return current->PalleteColor_1;
        if (id == 2)
            return current->PalleteColor_2;
        if (id == 3)
            return current->PalleteColor_3;
    }
    return {1, 1, 1, 1};
}

// The pointer leads into DroneSkins itself, so it holds only while that list is not changed.
// Callers must expect null for an id out of range.
const DroneSkin* ColorManager::GetDroneSkinByID(int id) const {
    if (id < 0 || id >= static_cast<int>(DroneSkins.size())) {
        Log::Write("No such skin");
        return nullptr;
    }
    return &DroneSkins[static_cast<size_t>(id)];
}

void ColorManager::ChangeDroneSkin() {
    DroneColorManager* drone = currentDrone.Get();
    if (!drone || DroneSkins.empty())
        return;
    // The next number comes from the drone's own id, not from the saved one. With three skins, 2
    // becomes 3 and wraps to 0; the n < 0 test catches ids below -1.
    int n = drone->id + 1;
    if (n >= static_cast<int>(DroneSkins.size()) || n < 0)
        n = 0;
    DataManager::Instance()->SaveSkinColor(n);
    drone->id = n;
    drone->ChangeSkin(DroneSkins[static_cast<size_t>(n)]);
}

void ColorManager::ChangeGameSkin() {
    if (Skins.empty())
        return;
    ++ThemeID;
    if (ThemeID >= static_cast<int>(Skins.size()) || ThemeID < 0)
        ThemeID = 0;
    DataManager::Instance()->SaveThemeColor(ThemeID);
    ApplySkin(Skins[static_cast<size_t>(ThemeID)]);
}

void ColorManager::VisitFields(FieldVisitor& v) {
    Field(v, "Enemy", Enemy);
    Field(v, "Skins", Skins);
    Field(v, "DroneSkins", DroneSkins);
    Field(v, "SkyBox", SkyBox);
    Field(v, "EnableManual", EnableManual);
    Field(v, "Pallete_1", Pallete_1);
    Field(v, "Pallete_2", Pallete_2);
    Field(v, "Pallete_3", Pallete_3);
    Field(v, "Ground", Ground);
    Field(v, "Walls", Walls);
    Field(v, "ThemeID", ThemeID);
}

} // namespace sawfly
