/*
 * Guards the stored form of the render components. One test asks the component registry for each
 * type by name; the other gives an object a range of components with chosen settings, copies it
 * with Instantiate and compares the copy with those settings. A field left out of the stored form
 * does not reach the copy, so a new setting is best added to both halves of that test. Assets are
 * compared as pointers: the copy must share the same objects, not hold equal ones.
 */
#include "platform/io/ComponentRegistry.h"
#include "platform/loading/Instantiate.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

TEST(RenderFields, EveryRenderComponentIsRegistered) {
    // Both tests call this because either may run alone, so registering has to stand being
    // repeated in one process.
    RegisterPlatformComponents();
    for (const char* type :
         {"MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "Animator", "Animation", "Camera", "Light",
          "LineRenderer", "ParticleSystem", "ParticleSystemRenderer", "SpriteRenderer"})
        EXPECT_TRUE(ComponentRegistry::Get().Has(type)) << type;
}

// A copy goes through the stored fields, so it shows what they carry.
TEST(RenderFields, ACopyKeepsAssetsByNameAndEveryStoredSetting) {
    RegisterPlatformComponents();
    World world;
    auto red = std::make_shared<Material>("Red");
    auto cube = std::make_shared<Mesh>();
    cube->positions = {Vec3(0), Vec3(1)};
    auto controller = std::make_shared<AnimatorController>("Walker");
    // The stored fields refer to assets by name, so these entries must be in place before
    // Instantiate looks them up.
    Assets::Register("Red", red);
    Assets::Register("Cube", cube);
    Assets::Register("Walker", controller);

    GameObject* go = world.CreateGameObject("thing");
    go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
    auto* mr = go->AddComponent<MeshRenderer>();
    // The empty slot in the middle must keep its place, and the repeated material must not be
    // merged, or later slots would shift.
    mr->SetSharedMaterials({red, nullptr, red});
    mr->shadowCastingMode = ShadowCastingMode::Off;
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(cube);
    // The second vector is the extents, which is the half compared on the copy.
    smr->localBounds = {Vec3(1, 2, 3), Vec3(4, 5, 6)};
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(controller);
    anim->speed = 1.5f;
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->bursts = {{0, 7}, {0.5f, 3}};
    // The two ends differ and the upper one is checked below, so a copy that kept only the lower
    // end would fail.
    ps->startColor = MinMaxColor(Color(1, 0, 0, 1), Color(0, 1, 0, 1));
    ps->startLifetime = MinMaxFloat(0.2f, 0.8f);
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    auto* cam = go->AddComponent<Camera>();
    cam->rect = Rect(0.1f, 0.2f, 0.3f, 0.4f);
    cam->fieldOfView = 33;
    cam->cullingMask = 0x0F;
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({Vec3(1, 2, 3), Vec3(4, 5, 6)});
    line->useWorldSpace = false;

    GameObject* copy = Instantiate(*go);
    // Stops the test here on null, since the lines below go straight through the pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), cube);
    auto* mr2 = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(mr2->sharedMaterials(), (std::vector<MaterialPtr>{red, nullptr, red}));
    EXPECT_EQ(mr2->shadowCastingMode, ShadowCastingMode::Off);
    auto* smr2 = copy->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(smr2->sharedMesh(), cube);
    EXPECT_EQ(smr2->localBounds.extents, Vec3(4, 5, 6));
    auto* anim2 = copy->GetComponent<Animator>();
    EXPECT_EQ(anim2->controller(), controller);
    EXPECT_FLOAT_EQ(anim2->speed, 1.5f);
    auto* ps2 = copy->GetComponent<ParticleSystem>();
    // The size is asserted first because the next lines index the second burst.
    ASSERT_EQ(ps2->bursts.size(), 2u);
    EXPECT_EQ(ps2->bursts[1].count, 3);
    EXPECT_FLOAT_EQ(ps2->bursts[1].time, 0.5f);
    EXPECT_EQ(ps2->startColor.max, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(ps2->startLifetime.max, 0.8f);
    EXPECT_EQ(ps2->shape.shapeType, ParticleShapeType::Sphere);
    EXPECT_EQ(ps2->simulationSpace, ParticleSystemSimulationSpace::World);
    auto* cam2 = copy->GetComponent<Camera>();
    EXPECT_EQ(cam2->rect, Rect(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(cam2->fieldOfView, 33);
    EXPECT_EQ(cam2->cullingMask, 0x0F);
    auto* line2 = copy->GetComponent<LineRenderer>();
    EXPECT_EQ(line2->positions(), (std::vector<Vec3>{Vec3(1, 2, 3), Vec3(4, 5, 6)}));
    EXPECT_FALSE(line2->useWorldSpace);

    // The registry outlives this test, so the names are taken out again; each removal names the
    // type the asset was registered as.
    Assets::Remove<Material>("Red");
    Assets::Remove<Mesh>("Cube");
    Assets::Remove<AnimatorController>("Walker");
}

} // namespace
