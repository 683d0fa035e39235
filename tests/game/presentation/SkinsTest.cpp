/*
 * Checks how the colour manager applies themes to the sky and palette materials and skins to the
 * drone, and which choices it stores in the preferences. MakeManager must run before MakeDrone,
 * because a drone registers itself with the manager and takes its skin from there. A test that
 * starts from a saved choice writes the preference before it builds the manager. Results are read
 * from the materials themselves, which the fixture shares with the manager.
 */
#include "game/presentation/ColorManager.h"
#include "game/presentation/DroneColorManager.h"
#include "game/progress/DataManager.h"
#include "game/support/GameFixture.h"
#include "platform/render/MeshRenderer.h"

using namespace sawfly;

namespace {

struct Skins : sawfly::testing::GameFixture {
    MaterialPtr sky = std::make_shared<Material>("test_sky", "Skybox");
    MaterialPtr palette[3] = {std::make_shared<Material>("test_p1"), std::make_shared<Material>("test_p2"),
                              std::make_shared<Material>("test_p3")};
    // A flat list with three entries for each skin in the order body, rotor, saw, so skin n starts
    // at index 3 * n. Wears() relies on this order.
    std::vector<MaterialPtr> droneMaterials;

    // Each shade yields five colours that differ from one another and from those of other shades,
    // so a swapped slot or a wrong theme shows up in a comparison.
    static SkinAsset Theme(float shade) {
        SkinAsset s;
        s.GradientTop = {shade, 0, 0, 1};
        s.GradientBottom = {0, shade, 0, 1};
        s.PalleteColor_1 = {shade, shade, 0, 1};
        s.PalleteColor_2 = {0, shade, shade, 1};
        s.PalleteColor_3 = {shade, 0, shade, 1};
        return s;
    }

    // The colour manager with three themes and four drone skins, started as the main scene does.
    ColorManager* MakeManager(bool manual = true) {
        GameObject* g = world.CreateGameObject("ColorManager");
        // The hooks wait until the materials, themes and skins are in place, since start-up
        // applies the saved theme at once.
        world.BeginDeferredHooks();
        auto* c = g->AddComponent<ColorManager>();
        c->SkyBox = sky;
        c->EnableManual = manual;
        c->Pallete_1 = palette[0];
        c->Pallete_2 = palette[1];
        c->Pallete_3 = palette[2];
        for (float shade : {0.25f, 0.5f, 0.75f})
            c->Skins.push_back(Theme(shade));
        for (int i = 0; i < 4; ++i) {
            DroneSkin d;
            for (const char* part : {"body", "rotor", "saw"})
                droneMaterials.push_back(std::make_shared<Material>("skin" + std::to_string(i) + part));
            // The three materials just pushed are the last three entries: body at size - 3, rotor
            // at size - 2, saw at size - 1.
            d.DroneBody = droneMaterials[droneMaterials.size() - 3];
            d.rotors = droneMaterials[droneMaterials.size() - 2];
            d.Saw = droneMaterials[droneMaterials.size() - 1];
            c->DroneSkins.push_back(d);
        }
        world.EndDeferredHooks();
        // One frame lets the manager finish starting before a test looks at it or builds a drone.
        Frame();
        return c;
    }

    DroneColorManager* MakeDrone() {
        GameObject* g = world.CreateGameObject("Drone");
        world.BeginDeferredHooks();
        auto* d = g->AddComponent<DroneColorManager>();
        // Makes a child of the drone with a renderer of its own, so that each part can be dressed
        // and checked separately.
        auto part = [&](const char* name) {
            return Ref<MeshRenderer>(
                world.CreateGameObject(name, &g->transform())->AddComponent<MeshRenderer>());
        };
        d->DroneBody = part("body");
        d->Saw = part("saw");
        for (int i = 0; i < 4; ++i)
            d->rotors.push_back(part("rotor"));
        world.EndDeferredHooks();
        Frame();
        return d;
    }

    // The fallback of -1 tells a key that was never written from a saved 0.
    static int Saved(const char* key) { return Preferences::Current().GetInt(key, -1); }
    // Compares material pointers, not colours, and needs the body, the saw and every rotor to
    // match. For skin 2 these are entries 6 (body), 7 (rotors) and 8 (saw). The manager must have
    // been built first, or the list is empty.
    bool Wears(DroneColorManager* d, int skin) const {
        bool ok = d->DroneBody->sharedMaterial() == droneMaterials[size_t(skin) * 3] &&
                  d->Saw->sharedMaterial() == droneMaterials[size_t(skin) * 3 + 2];
        for (auto& r : d->rotors)
            ok = ok && r->sharedMaterial() == droneMaterials[size_t(skin) * 3 + 1];
        return ok;
    }
};

} // namespace

TEST_F(Skins, FirstRunAppliesThemeAndSkinZeroAndSavesBoth) {
    ColorManager* c = MakeManager();
    DroneColorManager* drone = MakeDrone();
    EXPECT_EQ(c->ThemeID, 0);
    // Nothing was stored beforehand, so a 0 here was written by the manager's own start-up.
    EXPECT_EQ(Saved("ThemeColor"), 0);
    EXPECT_EQ(Saved("SkinColor"), 0);
    EXPECT_EQ(sky->GetColor("_Top"), Theme(0.25f).GradientTop);
    EXPECT_EQ(sky->GetColor("_Bottom"), Theme(0.25f).GradientBottom);
    EXPECT_EQ(palette[1]->color(), Theme(0.25f).PalleteColor_2);
    EXPECT_TRUE(Wears(drone, 0));
    EXPECT_EQ(c->currentDrone.Get(), drone);
}

TEST_F(Skins, ThemeButtonCyclesWrapsAndSaves) {
    // Stored before the manager exists, because it reads the saved theme while starting.
    Preferences::Current().SetInt("ThemeColor", 1);
    ColorManager* c = MakeManager();
    EXPECT_EQ(sky->GetColor("_Top"), Theme(0.5f).GradientTop); // the saved theme
    c->ChangeGameSkin();
    EXPECT_EQ(c->ThemeID, 2);
    EXPECT_EQ(Saved("ThemeColor"), 2);
    c->ChangeGameSkin(); // from the last theme back to the first
    EXPECT_EQ(c->ThemeID, 0);
    EXPECT_EQ(Saved("ThemeColor"), 0);
    EXPECT_EQ(sky->GetColor("_Top"), Theme(0.25f).GradientTop);
    EXPECT_EQ(palette[2]->color(), Theme(0.25f).PalleteColor_3);
    EXPECT_EQ(c->GetPaleteColor(1), Theme(0.25f).PalleteColor_1);
    // Palette numbers run from 1 to 3; anything outside that range gives white.
    for (int id : {0, 4, -1})
        EXPECT_EQ(c->GetPaleteColor(id), Color(1, 1, 1, 1)) << id;
}

TEST_F(Skins, ChangeSkinNeitherSavesNorMovesTheThemeNumberAndRefusesStrangers) {
    ColorManager* c = MakeManager();
    // ChangeSkin only previews a theme: the sky takes on theme 2 while ThemeID and the saved
    // number stay at 0.
    c->ChangeSkin(2);
    EXPECT_EQ(sky->GetColor("_Top"), Theme(0.75f).GradientTop);
    EXPECT_EQ(c->ThemeID, 0);
    EXPECT_EQ(Saved("ThemeColor"), 0);
    // Three themes exist, so 3 is the first number out of range. It is logged and the sky keeps
    // the last theme applied.
    c->ChangeSkin(3);
    EXPECT_TRUE(log.Contains("No such skin"));
    EXPECT_EQ(sky->GetColor("_Top"), Theme(0.75f).GradientTop);
}

TEST_F(Skins, PaletteFollowsThemesOnlyWhenManual) {
    ColorManager* c = MakeManager(false);
    const Color untouched = palette[0]->color();
    // The random colours are compared with the untouched one first, which makes sure that the
    // later check has a real change to preserve.
    c->Ifeellucky(); // recolours the palette whatever the switch says
    EXPECT_NE(palette[0]->color(), untouched);
    const Color lucky = palette[0]->color();
    c->ChangeGameSkin();
    EXPECT_EQ(palette[0]->color(), lucky);                     // not restored without the switch
    EXPECT_EQ(sky->GetColor("_Top"), Theme(0.5f).GradientTop); // the sky always is
    c->EnableManual = true;
    c->Ifeellucky();
    c->ChangeGameSkin();
    // The two button presses have gone from theme 0 to 1 and on to 2, so the palette now takes the
    // colours of shade 0.75.
    EXPECT_EQ(palette[0]->color(), Theme(0.75f).PalleteColor_1);
}

TEST_F(Skins, DroneSkinButtonDressesTheDroneWrapsAndSaves) {
    // The last skin is 3, so starting from 2 reaches the wrap on the second press.
    Preferences::Current().SetInt("SkinColor", 2);
    ColorManager* c = MakeManager();
    DroneColorManager* drone = MakeDrone();
    EXPECT_TRUE(Wears(drone, 2)); // the saved skin
    c->ChangeDroneSkin();
    EXPECT_TRUE(Wears(drone, 3));
    EXPECT_EQ(Saved("SkinColor"), 3);
    c->ChangeDroneSkin(); // from the last skin back to the first
    EXPECT_TRUE(Wears(drone, 0));
    EXPECT_EQ(drone->id, 0);
    EXPECT_EQ(Saved("SkinColor"), 0);
    // The next level's drone registers itself and starts in the saved skin.
    DroneColorManager* next = MakeDrone();
    EXPECT_TRUE(Wears(next, 0));
    c->ChangeDroneSkin();
    // Only the drone registered last is dressed; the earlier one keeps skin 0.
    EXPECT_TRUE(Wears(next, 1));
    EXPECT_TRUE(Wears(drone, 0));
}
