/*
 * Supplies the game's colours: the sky-and-track themes, the drone skins, and the shared materials
 * they are painted through. Skins and the colour manager refer to materials by name, so the names
 * put together here have to match those registered in Assets. SetUpColorManager and MakeDroneSkins
 * both call RegisterThemeContent first, and it returns early once the sky material exists, so
 * either may be called first. RegisterThemeContent draws on MakeThemes and the skin table but not
 * on MakeDroneSkins, which keeps the calls from going round in a circle.
 */
#include "content/ThemeContent.h"

#include "game/presentation/ColorManager.h"
#include "platform/render/Assets.h"
#include "platform/render/RenderSettings.h"

#include <string>

namespace sawfly {

namespace {

// Channels come in as 0 to 255 and are stored as 0 to 1, so 51 becomes 0.2. Alpha is fixed at 1
// and nothing is clamped.
constexpr Color Rgb(int r, int g, int b) {
    return {r / 255.f, g / 255.f, b / 255.f, 1};
}

SkinAsset Theme(const char* name, Color top, Color bottom, bool darkDust, Color p1, Color p2, Color p3,
                Color ground) {
    SkinAsset s;
    s.skinName = name;
    s.GradientTop = top;
    s.GradientBottom = bottom;
    s.DarkDust = darkDust;
    s.PalleteColor_1 = p1;
    s.PalleteColor_2 = p2;
    s.PalleteColor_3 = p3;
    s.GroundColor = ground;
    return s;
}

// One row per drone skin. The name also goes into the names of the skin's materials, so it has to
// differ from row to row.
struct SkinColours {
    const char* name;
    Color body, rotors, saw;
    float sawMetallic;
};

const SkinColours kSkins[] = {
    {"Graphite", Rgb(58, 64, 74), Rgb(24, 26, 30), Rgb(206, 212, 220), 0.9f},
    {"Racer", Rgb(222, 56, 62), Rgb(245, 245, 245), Rgb(255, 196, 64), 0.8f},
    {"Arctic", Rgb(236, 242, 247), Rgb(46, 196, 220), Rgb(190, 200, 210), 0.9f},
    {"Toxic", Rgb(150, 220, 60), Rgb(40, 44, 40), Rgb(255, 128, 48), 0.6f},
};

// "Racer" and "Saw" give "Drone_Racer_Saw". Registration and lookup both build the name here, so
// the two cannot drift apart.
std::string SkinMaterialName(const char* skin, const char* part) {
    return std::string("Drone_") + skin + "_" + part;
}

MaterialPtr Make(const std::string& name, const Color& c, float glossiness = 0.3f, float metallic = 0) {
    auto m = std::make_shared<Material>(name);
    m->SetColor(c);
    m->SetFloat("_Glossiness", glossiness);
    m->SetFloat("_Metallic", metallic);
    return m;
}

} // namespace

std::vector<SkinAsset> MakeThemes() {
    // Sky top and bottom, dust, then the track, its rails and walls, the accents (flags) and
    // the land: each theme apart from the others at a glance, the figures bright on every track.
    return {
        Theme("Sunrise", Rgb(255, 150, 110), Rgb(255, 228, 190), true, Rgb(246, 214, 176), Rgb(214, 104, 88),
              Rgb(72, 140, 204), Rgb(104, 168, 112)),
        Theme("Lagoon", Rgb(40, 156, 220), Rgb(200, 242, 250), true, Rgb(176, 214, 224), Rgb(36, 128, 160),
              Rgb(255, 184, 76), Rgb(236, 214, 160)),
        Theme("Dusk", Rgb(50, 34, 98), Rgb(238, 114, 114), false, Rgb(110, 90, 150), Rgb(242, 140, 102),
              Rgb(90, 218, 204), Rgb(52, 44, 88)),
        Theme("Meadow", Rgb(96, 176, 236), Rgb(232, 246, 255), true, Rgb(222, 196, 140), Rgb(150, 100, 64),
              Rgb(236, 96, 120), Rgb(112, 186, 76)),
    };
}

std::vector<DroneSkin> MakeDroneSkins() {
    // The skins hold material names, so the materials are put in Assets before the names are
    // handed out.
    RegisterThemeContent();
    std::vector<DroneSkin> out;
    for (const SkinColours& s : kSkins) {
        DroneSkin d;
        d.skinName = s.name;
        d.DroneBody.SetName(SkinMaterialName(s.name, "Body"));
        d.rotors.SetName(SkinMaterialName(s.name, "Rotors"));
        d.Saw.SetName(SkinMaterialName(s.name, "Saw"));
        out.push_back(d);
    }
    return out;
}

void RegisterThemeContent() {
    // Once a run: what the run has is left as it is.
    if (Assets::FindMaterial(ThemeNames::kSkyBox))
        return;
    const std::vector<SkinAsset> themes = MakeThemes();
    // The materials start out in the colours of the first theme, so the list must not be empty.
    const SkinAsset& first = themes.front();

    auto sky = std::make_shared<Material>(ThemeNames::kSkyBox, "Skybox/Gradient");
    sky->SetColor("_Top", first.GradientTop);
    sky->SetColor("_Bottom", first.GradientBottom);
    // This is also the entry that the check at the top looks for; without it a second call would
    // register everything again.
    Assets::Register(ThemeNames::kSkyBox, sky);
    RenderSettings::Get().skybox = sky;

    const Color palette[3] = {first.PalleteColor_1, first.PalleteColor_2, first.PalleteColor_3};
    for (int i = 0; i < 3; ++i)
        Assets::Register(ThemeNames::kPallete[i], Make(ThemeNames::kPallete[i], palette[i]));

    const Color enemy[5] = {Rgb(255, 112, 96), Rgb(255, 120, 190), Rgb(156, 112, 232), Rgb(255, 200, 60),
                            Rgb(80, 176, 255)};
    for (int i = 0; i < 5; ++i)
        Assets::Register(ThemeNames::kEnemy[i], Make(ThemeNames::kEnemy[i], enemy[i], 0.4f));

    for (const SkinColours& s : kSkins) {
        std::string body = SkinMaterialName(s.name, "Body"), rotors = SkinMaterialName(s.name, "Rotors"),
                    saw = SkinMaterialName(s.name, "Saw");
        Assets::Register(body, Make(body, s.body, 0.55f, 0.2f));
        Assets::Register(rotors, Make(rotors, s.rotors, 0.4f));
        Assets::Register(saw, Make(saw, s.saw, 0.8f, s.sawMetallic));
    }
}

void SetUpColorManager(ColorManager& colors) {
    RegisterThemeContent();
    colors.Skins = MakeThemes();
    colors.DroneSkins = MakeDroneSkins();
    colors.SkyBox.SetName(ThemeNames::kSkyBox);
    colors.EnableManual = true;
    colors.Pallete_1.SetName(ThemeNames::kPallete[0]);
    colors.Pallete_2.SetName(ThemeNames::kPallete[1]);
    colors.Pallete_3.SetName(ThemeNames::kPallete[2]);
    // The ground and wall materials are not made here: RegisterTrackContent registers them under
    // these same two strings.
    colors.Ground.SetName(ThemeNames::kGround);
    colors.Walls.SetName(ThemeNames::kWalls);
    // Emptied first, so that setting up the same manager again does not double the list.
    colors.Enemy.clear();
    for (const char* name : ThemeNames::kEnemy) {
        AssetRef<Material> m;
        m.SetName(name);
        colors.Enemy.push_back(m);
    }
}

} // namespace sawfly
