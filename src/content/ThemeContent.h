#pragma once
#include "game/presentation/DroneSkin.h"
#include "game/presentation/SkinAsset.h"

#include <vector>

namespace sawfly {

class ColorManager;

// Names of the shared materials that the themes and skins recolour.
struct ThemeNames {
    static constexpr const char* kSkyBox = "SkyBox";
    // Track surface, walls and trim, and accents: what palette colours 1 to 3 paint.
    static constexpr const char* kPallete[3] = {"Pallete_1", "Pallete_2", "Pallete_3"};
    // The land around the track and the walls across it, recoloured with the theme.
    static constexpr const char* kGround = "FieldMaterial";
    static constexpr const char* kWalls = "Wall";
    static constexpr const char* kEnemy[5] = {"Enemy_Coral", "Enemy_Rose", "Enemy_Violet", "Enemy_Sun",
                                              "Enemy_Sky"};
};

// Registers the sky, palette, enemy and drone-skin materials, and makes the sky the scene's
// skybox. Idempotent.
void RegisterThemeContent();

// The colour themes, first to last.
std::vector<SkinAsset> MakeThemes();
// The drone skins, first to last; their materials are the registered ones.
std::vector<DroneSkin> MakeDroneSkins();

// Fills a colour manager with the themes, skins and materials above.
void SetUpColorManager(ColorManager& colors);

} // namespace sawfly
