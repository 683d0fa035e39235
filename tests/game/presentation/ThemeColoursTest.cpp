/*
 * Checks how the current theme and enemy materials reach figures, wind dust and the game-over
 * picture. The fixture first builds a colour manager with a light and a dark theme and one drone
 * skin, because the components under test take their look from it. Each test then creates objects,
 * runs a frame so they start, and compares the materials their renderers hold. Pointer comparisons
 * tell a shared material from a private copy, and colour comparisons tell whether a copy was
 * tinted.
 */
#include "game/presentation/ColorInfo.h"
#include "game/presentation/ColorManager.h"
#include "game/presentation/DroneColorManager.h"
#include "game/presentation/SendColorInfo.h"
#include "game/presentation/WindDustColor.h"
#include "game/support/HudFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

using namespace sawfly;

namespace {

struct ThemeColours : sawfly::testing::HudFixture {
    ColorManager* colors = nullptr;
    MaterialPtr red = Tinted("enemy_red", {0.9f, 0.1f, 0.1f, 1});
    MaterialPtr blue = Tinted("enemy_blue", {0.1f, 0.2f, 0.9f, 1});

    // Each call makes a separate material, so two with equal colours can still be told apart by
    // pointer.
    static MaterialPtr Tinted(const std::string& name, Color c) {
        auto m = std::make_shared<Material>(name);
        m->SetColor(c);
        return m;
    }

    ThemeColours() {
        GameObject* g = world.CreateGameObject("ColorManager");
        world.BeginDeferredHooks();
        colors = g->AddComponent<ColorManager>();
        // The two themes differ only in their dust flag, so a change in the dust can come from
        // nothing else.
        SkinAsset light, dark;
        dark.DarkDust = true;
        colors->Skins = {light, dark};
        DroneSkin skin;
        skin.DroneBody = Tinted("drone_body", {1, 0.5f, 0, 1});
        skin.rotors = Tinted("drone_rotor", {0.2f, 0.2f, 0.2f, 1});
        skin.Saw = Tinted("drone_saw", {0.7f, 0.7f, 0.7f, 1});
        colors->DroneSkins = {skin};
        world.EndDeferredHooks();
        // Runs the manager's start-up, so a theme is current before a test creates its first
        // figure.
        Frame();
    }

    // A figure of two parts, both drawn with `look`.
    template <class R> ColorInfo* Figure(bool boss, const MaterialPtr& look, bool second = true) {
        // The renderers and their starting material must be set before the hooks run, since the
        // figure picks its colours as it starts. A later change to the enemy list does not reach a
        // figure already built. The template parameter is the body's renderer type, so skinned and
        // plain meshes go through the same steps.
        GameObject* g = world.CreateGameObject(boss ? "Boss" : "Jelly");
        world.BeginDeferredHooks();
        auto* body = world.CreateGameObject("Body", &g->transform())->AddComponent<R>();
        body->SetSharedMaterial(look);
        auto* info = g->AddComponent<ColorInfo>();
        info->color = body;
        // Without a hat, color_2 stays empty, and the figure must still start and colour its body.
        if (second) {
            auto* hat = world.CreateGameObject("Hat", &g->transform())->AddComponent<MeshRenderer>();
            hat->SetSharedMaterial(look);
            info->color_2 = hat;
        }
        auto* arm = world.CreateGameObject("Arm", &g->transform())->AddComponent<SkinnedMeshRenderer>();
        arm->SetSharedMaterial(look);
        info->otherParts.push_back(arm);
        info->isBoss = boss;
        world.EndDeferredHooks();
        Frame();
        return info;
    }
};

TEST_F(ThemeColours, EnemyWearsADrawnEnemyMaterialOnBothParts) {
    // A list of one makes the draw certain, so the exact material can be checked.
    colors->Enemy = {red};
    MaterialPtr plain = Tinted("plain", {1, 1, 1, 1});
    ColorInfo* jelly = Figure<SkinnedMeshRenderer>(false, plain);
    EXPECT_EQ(jelly->color->sharedMaterial(), red);
    EXPECT_EQ(jelly->color_2->sharedMaterial(), red);
    EXPECT_EQ(jelly->otherParts[0]->sharedMaterial(), red);
    // The renderers were given another material; the one they had shared was not recoloured.
    EXPECT_EQ(plain->color(), Color(1, 1, 1, 1));

    ColorInfo* single = Figure<MeshRenderer>(false, plain, /*second*/ false);
    EXPECT_EQ(single->color->sharedMaterial(), red);

    // Each figure draws on its own: over many figures both materials turn up.
    colors->Enemy = {red, blue};
    int reds = 0, blues = 0;
    // If both materials are equally likely, 40 draws miss one of them about once in 2^39 runs, so
    // the check is random but practically steady.
    for (int i = 0; i < 40; ++i) {
        MaterialPtr m = Figure<MeshRenderer>(false, plain)->color->sharedMaterial();
        // Each comparison adds 0 or 1. The sum of 40 below shows that no figure kept its plain
        // look.
        reds += m == red;
        blues += m == blue;
    }
    EXPECT_EQ(reds + blues, 40);
    EXPECT_GT(reds, 0);
    EXPECT_GT(blues, 0);
    EXPECT_EQ(hud->BossIcon->color, Color(1, 1, 1, 1)) << "an enemy leaves the boss icon alone";
}

TEST_F(ThemeColours, BossIsTintedOnItsOwnMaterialAndTintsItsIcon) {
    colors->Enemy = {red};
    MaterialPtr purple = Tinted("boss_skin", {0.56f, 0.22f, 0.7f, 1});
    // Another boss part drawn with the same shared material.
    auto* armour = world.CreateGameObject("Armour")->AddComponent<MeshRenderer>();
    // Stands for other users of the shared material: tinting that material in place would change
    // the armour too.
    armour->SetSharedMaterial(purple);

    ColorInfo* boss = Figure<MeshRenderer>(true, purple);
    // The boss's own material must differ from both the enemy material and the starting one, yet
    // carry the enemy colour. All its parts share that one copy, so a later change of its colour
    // shows on the whole boss.
    MaterialPtr own = boss->color->sharedMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, red) << "the boss keeps a material of its own";
    EXPECT_NE(own, purple);
    EXPECT_EQ(own->color(), red->color());
    EXPECT_EQ(boss->color_2->sharedMaterial(), own);
    EXPECT_EQ(boss->otherParts[0]->sharedMaterial(), own);
    EXPECT_EQ(hud->BossIcon->color, red->color());
    // The shared material and what else uses it stay as they were.
    EXPECT_EQ(purple->color(), Color(0.56f, 0.22f, 0.7f, 1));
    EXPECT_EQ(armour->sharedMaterial(), purple);
}

TEST_F(ThemeColours, WithoutEnemyMaterialsFiguresKeepTheirLook) {
    MaterialPtr purple = Tinted("boss_skin", {0.56f, 0.22f, 0.7f, 1});
    ColorInfo* boss = Figure<MeshRenderer>(true, purple);
    ColorInfo* jelly = Figure<MeshRenderer>(false, purple);
    // Only the colour is compared for the boss, which may hold a copy, while the ordinary figure
    // must keep the very same material.
    EXPECT_EQ(boss->color->sharedMaterial()->color(), purple->color());
    EXPECT_EQ(jelly->color->sharedMaterial(), purple);
    EXPECT_EQ(hud->BossIcon->color, Color(1, 1, 1, 1));
}

TEST_F(ThemeColours, WindDustTakesDarkOrWhiteMaterialsFromTheTheme) {
    std::vector<MaterialPtr> white, dark;
    // The order cloud, slash 1, slash 2 is the same in both lists and in the vector that dust()
    // returns, so whole vectors can be compared.
    for (const char* part : {"cloud", "slash1", "slash2"}) {
        white.push_back(std::make_shared<Material>(std::string("white_") + part));
        dark.push_back(std::make_shared<Material>(std::string("dark_") + part));
    }
    // Builds a new dust object on each call, because the theme in force when it starts decides its
    // materials.
    auto dust = [&] {
        GameObject* g = world.CreateGameObject("WindDust");
        world.BeginDeferredHooks();
        auto* w = g->AddComponent<WindDustColor>();
        w->white_cloud = white[0];
        w->white_slash_circle_1 = white[1];
        w->white_slash_circle_2 = white[2];
        w->Dark_cloud = dark[0];
        w->Dark_slash_circle_1 = dark[1];
        w->Dark_slash_circle_2 = dark[2];
        auto part = [&](const char* name) {
            GameObject* p = world.CreateGameObject(name, &g->transform());
            p->AddComponent<ParticleSystem>();
            return Ref<ParticleSystemRenderer>(p->AddComponent<ParticleSystemRenderer>());
        };
        w->cloud = part("cloud");
        w->slash_circle_1 = part("slash_circle_1");
        w->slash_circle_2 = part("slash_circle_2");
        world.EndDeferredHooks();
        Frame();
        return std::vector<MaterialPtr>{w->cloud->sharedMaterial(), w->slash_circle_1->sharedMaterial(),
                                        w->slash_circle_2->sharedMaterial()};
    };
    EXPECT_EQ(dust(), white) << "theme 0 has white dust";
    colors->ChangeGameSkin(); // to the dark theme
    EXPECT_EQ(dust(), dark);
    // ChangeSkin applies a theme without moving the theme number, so the dust follows the theme
    // applied and not the number, which is still 1.
    colors->ChangeSkin(0);
    EXPECT_EQ(dust(), white);
    // With no current theme the dust falls back to the white set.
    colors->current.reset(); // no theme applied yet
    EXPECT_EQ(dust(), white);
}

TEST_F(ThemeColours, GameOverDroneWearsTheDronesSkin) {
    auto* picture = world.CreateGameObject("GameOverDroid")->AddComponent<MeshRenderer>();
    // The picture is handed to the HUD before the drone exists, so that it is there when the
    // drone's body sends its material.
    hud->GameOverDroid = picture;
    GameObject* drone = world.CreateGameObject("Drone");
    world.BeginDeferredHooks();
    auto* dress = drone->AddComponent<DroneColorManager>();
    auto* body = world.CreateGameObject("Body", &drone->transform())->AddComponent<MeshRenderer>();
    dress->DroneBody = body;
    // The sender sits on the body that the dresser also colours. The body starts without a
    // material here, so the picture can match skin 0 only if the sending comes after the dressing.
    body->gameObject().AddComponent<SendColorInfo>()->self = body;
    world.EndDeferredHooks();
    Frame();
    EXPECT_EQ(picture->sharedMaterial(), colors->DroneSkins[0].DroneBody.Get());
}

} // namespace
