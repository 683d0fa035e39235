#pragma once
#include "game/core/Singleton.h"
#include "game/presentation/DroneSkin.h"
#include "game/presentation/SkinAsset.h"
#include "platform/render/Assets.h"

#include <optional>
#include <vector>

namespace sawfly {

class DroneColorManager;

// Themes, drone skins and enemy materials: applies the saved theme at start-up, cycles
// themes and drone skins for the HUD and remembers each choice.
class ColorManager : public Singleton<ColorManager> {
    SAWFLY_COMPONENT(ColorManager)
  public:
    std::vector<AssetRef<Material>> Enemy;
    std::vector<SkinAsset> Skins;
    std::vector<DroneSkin> DroneSkins;
    // Sky material with the colours "_Top" and "_Bottom".
    AssetRef<Material> SkyBox;
    // The theme applied last; empty until start-up.
    std::optional<SkinAsset> current;
    // The drone that registered last.
    Ref<DroneColorManager> currentDrone;
    bool EnableManual = false;
    AssetRef<Material> Pallete_1;
    AssetRef<Material> Pallete_2;
    AssetRef<Material> Pallete_3;
    // With EnableManual, the land takes the theme's GroundColor and the walls palette colour 2.
    AssetRef<Material> Ground;
    AssetRef<Material> Walls;
    int ThemeID = 0;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    // A random entry of Enemy, or none when it is empty.
    MaterialPtr GetEnemyMaterial();
    void ApplySkin(const SkinAsset& skin);
    // Applies a theme without saving it or changing ThemeID.
    void ChangeSkin(int id);
    // Random sky and palette colours; nothing is saved.
    void Ifeellucky();
    // Palette colour 1 to 3 of the current theme; white otherwise.
    Color GetPaleteColor(int id) const;
    // The skin at that index, or none (with a log line).
    const DroneSkin* GetDroneSkinByID(int id) const;
    void ChangeDroneSkin();
    void ChangeGameSkin();
};

} // namespace sawfly
