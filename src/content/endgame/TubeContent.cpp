/*
 * Builds the endgame's scene pieces in code. Meshes and materials are registered under names, and
 * the stage objects then refer to them by those names, so registration has to run before the first
 * visual is made. The stage builder fills TubeContainerScript with templates, containers and the
 * hint text, and returns the pieces other code needs in an EndgameStage. The saw nose is built by
 * a separate call that takes a boss pointer, such as the one the stage returns.
 */
#include "content/endgame/EndgameParts.h"

#include "game/actors/ScoreMultiplier.h"
#include "game/cutting/CutterMethod.h"
#include "game/cutting/MeshInformation.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/SawNoseRotationScript.h"
#include "game/endgame/TubeContainerScript.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerScript.h"
#include "game/presentation/SwipeLogger.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace sawfly {
namespace endgame {

using N = EndgameAssetNames;
constexpr float kPi = math::kPi;

namespace {

// The body is a sphere of radius 0.38 squashed to 0.85 of its height. The eyes sit on the negative
// z side: the whites reach z -0.39 (-0.3 - 0.09) and the pupils -0.425 (-0.38 - 0.045), so the
// black shows in front of the white. Moving or resizing one pair means checking this again.
Mesh Jelly() {
    const Color body{0.35f, 0.92f, 0.55f};
    Mesh m = Part(MakeSphere(0.38f, 18, 12), TRS({0, 0, 0}, {}, {1, 0.85f, 1}), body);
    Append(m, Part(MakeSphere(0.09f, 10, 6), TRS({-0.13f, 0.1f, -0.3f}), Color(1, 1, 1)));
    Append(m, Part(MakeSphere(0.09f, 10, 6), TRS({0.13f, 0.1f, -0.3f}), Color(1, 1, 1)));
    Append(m, Part(MakeSphere(0.045f, 8, 6), TRS({-0.13f, 0.1f, -0.38f}), kBlack));
    Append(m, Part(MakeSphere(0.045f, 8, 6), TRS({0.13f, 0.1f, -0.38f}), kBlack));
    return m;
}

Mesh Trampoline() {
    Mesh m = Part(MakeCylinder(0.9f, 0.08f, 32), TRS({0, 0.45f, 0}), {0.18f, 0.42f, 0.95f});
    Append(m, Part(MakeTorus(0.92f, 0.1f, 32, 8), TRS({0, 0.47f, 0}), kRed));
    for (int i = 0; i < 4; ++i) {
        // Starting at 45 degrees and stepping by 90 puts the four legs on the diagonals. For i = 0
        // both x and z are 0.75 * 0.707, about 0.53, which keeps the leg under the bed of radius
        // 0.9.
        const float a = kPi / 4 + static_cast<float>(i) * kPi / 2;
        Append(m, Part(MakeCylinder(0.06f, 0.45f, 8), TRS({0.75f * std::cos(a), 0.22f, 0.75f * std::sin(a)}),
                       kBlack));
    }
    return m;
}

} // namespace

// The names given here are the keys that BuildEndgameStage passes to Visual, so renaming one means
// changing the matching call too. The trampoline gets no material of its own here; the stage draws
// it with "EndgameVertex".
void RegisterTubeContent() {
    RegisterMaterial("EndTube", {1, 1, 1});
    RegisterMaterial("FallingJellyMaterial", {1, 1, 1});
    Register(Part(MakeTorus(1.2f, 0.24f, 40, 12), TRS({0, 0, 0}), Color(1, 1, 1)), "EndTube");
    Register(Jelly(), "FallingJelly");
    Register(Trampoline(), "Trampoline");
}

} // namespace endgame

using namespace endgame;

EndgameStage BuildEndgameStage(World& w, Transform* parent, const Vec3& at, LevelGenerator* generator,
                               PlayerScript* player, int tubeCount, float flyingHeight) {
    // Has to come before the Visual calls below, which name these meshes and materials.
    RegisterEndgameContent();
    EndgameStage stage;
    stage.root = Child(w, "EndgameStage", parent, at);
    Transform* root = &stage.root->transform();
    auto* tubes = stage.root->AddComponent<TubeContainerScript>();
    stage.tubes = tubes;
    tubes->LC = generator;
    tubes->TubeCount = tubeCount;
    tubes->SpawnTime = 0.6f;

    // The inactive parent keeps both templates out of play without touching their own active
    // flags, so a copy placed under an active parent needs no switching on.
    GameObject* templates = Child(w, "EndgameTemplates", root, {0, -30, 0});
    templates->SetActive(false);
    GameObject* tube = Child(w, "Tube", &templates->transform());
    Visual(tube, "EndTube", "EndTube");
    tubes->TubePrefab = tube;
    GameObject* jelly = Child(w, "FallingJelly", &templates->transform());
    Visual(jelly, "FallingJelly", "FallingJellyMaterial");
    jelly->layer = kCuttableLayer;
    auto* jellyBox = jelly->AddComponent<BoxCollider>();
    // Fits the body of the jelly mesh: 0.76 is twice the radius of 0.38, and 0.65 is that times
    // the 0.85 squash (0.646), rounded up. The pupils stick out of the box by 0.045. A change to
    // the mesh's size has to be repeated here.
    jellyBox->size = Vec3(0.76f, 0.65f, 0.76f);
    jellyBox->isTrigger = true;
    jelly->AddComponent<Sliceable>()->pieceMass = 0.3f;
    auto* jellyInfo = jelly->AddComponent<MeshInformation>();
    // Fetched from the jelly itself, so this must stay after the Visual call that gives it
    // something to draw.
    jellyInfo->Main = jelly->GetComponent<MeshRenderer>();
    jelly->AddComponent<ScoreMultiplier>(); // a jelly cut raises the multiplier
    tubes->FallingJellyPrefab = jelly;

    // Risen to local height 0 in the close-up ending.
    GameObject* stack = Child(w, "TubeStack", root, {0, -14, 0});
    tubes->ParetnContainer = &stack->transform();
    GameObject* platform = Child(w, "TubeHolderPlatform", root);
    tubes->TubeHolderPlatform = platform;
    GameObject* trampoline = Child(w, "Trampoline", root);
    Visual(trampoline, "Trampoline", "EndgameVertex");
    trampoline->SetActive(false);
    tubes->Trampoline = trampoline;
    GameObject* spawns = Child(w, "JellySpawns", root);
    Child(w, "Spawn0", &spawns->transform(), {0, 9, 0});
    Child(w, "Spawn1", &spawns->transform(), {1.2f, 9, 0});
    // The script is handed the parent, not the two points, so it can reach them only through the
    // hierarchy.
    tubes->FallingJelliesContainer = &spawns->transform();

    // Risen to local height 0.45 in the boss battle; the boss is its first child.
    GameObject* bossContainer = Child(w, "BossContainer", root, {0, -6, -0.5f});
    tubes->BossContainer = &bossContainer->transform();
    // The boss must exist before the overlay is filled in, because the crack image and its sprites
    // are stored on it below.
    stage.boss = BuildBoss(w, &bossContainer->transform(), generator, player);

    // The level's own overlay: the screen crack and the swipe hint.
    stage.overlay = Child(w, "EndgameOverlay", root);
    auto* canvas = stage.overlay->AddComponent<Canvas>();
    // Under the main overlay: the level-end panels cover the crack and the hint.
    canvas->sortingOrder = -1;
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    GameObject* crackObject = Child(w, "ScreenCrack", &stage.overlay->transform());
    auto* crackRect = crackObject->AddComponent<RectTransform>();
    // Anchors in opposite corners with a zero sizeDelta stretch the crack over the whole canvas,
    // whatever its size.
    crackRect->anchorMin = {0, 0};
    crackRect->anchorMax = {1, 1};
    crackRect->sizeDelta = {0, 0};
    auto* crack = crackObject->AddComponent<Image>();
    // A full-screen image that took part in raycasts would catch touches meant for what lies under
    // it.
    crack->raycastTarget = false;
    // The first sprite is set while the image is still disabled, so enabling it is enough to show
    // a crack.
    crack->SetSprite(Assets::FindSprite(N::kCracks[0]));
    crack->SetEnabled(false);
    stage.boss->CrackImageHolder = crack;
    // Keeps the order of kCracks, so entry 0 is the sprite the image already holds.
    for (const char* name : N::kCracks)
        stage.boss->CrackSprites.emplace_back(Assets::FindSprite(name));

    GameObject* hintObject = Child(w, "SwipeHint", &stage.overlay->transform());
    auto* hintRect = hintObject->AddComponent<RectTransform>();
    hintRect->anchorMin = {0, 0.7f}; // between the boss bar and the stage
    hintRect->anchorMax = {1, 0.7f};
    // With both anchors at the same height, y is the band's full height of 140, while x of 0 keeps
    // it as wide as the canvas.
    hintRect->sizeDelta = {0, 140};
    auto* hint = hintObject->AddComponent<Text>();
    hint->text = "SWIPE TO SLASH!";
    hint->fontSize = 80;
    hint->bold = true;
    hint->raycastTarget = false;
    hint->resizeTextForBestFit = true;
    hint->resizeTextMinSize = 48;
    hint->color = Color(1, 0.84f, 0.25f, 1);
    auto* hintEdge = hintObject->AddComponent<Outline>();
    hintEdge->effectColor = Color(0.05f, 0.08f, 0.13f, 0.85f);
    hintEdge->effectDistance = {5, -5};
    hintObject->SetActive(false); // shown when the jellies start, then faded out
    tubes->SwipeControleTMP = hint;

    // Both stops share flyingHeight and lie on the negative z side, the close-up one 2 units
    // nearer to the stage's centre.
    stage.closeUpStop = &Child(w, "FinalCloseUpStopPosition", root, {0, flyingHeight, -3})->transform();
    stage.finalStop = &Child(w, "FinalStopPosition", root, {0, flyingHeight, -5})->transform();
    return stage;
}

SawNoseRotationScript* BuildSawNose(World& w, Transform* rig, LevelGenerator* generator, EnemyBoss* boss,
                                    CutterMethod* cutter, float loopSeconds) {
    // The same position as the first and last waypoints below. Change all three together, or the
    // loop no longer starts and ends at the resting point.
    GameObject* noseObject = Child(w, "SawNose", rig, {0, 0, 3});
    auto* nose = noseObject->AddComponent<SawNoseRotationScript>();
    noseObject->AddComponent<SwipeLogger>();
    nose->LC = generator;
    nose->EnemyBossScript = boss;
    nose->MyCutterMethod = cutter;
    nose->EndgameAnimationTime = loopSeconds;
    // Siblings of the nose, so their local positions are the nose's path: a loop below and
    // around the resting point.
    const Vec3 points[] = {{0, 0, 3}, {0.8f, -0.4f, 3}, {0, -0.8f, 3}, {-0.8f, -0.4f, 3}, {0, 0, 3}};
    int i = 0;
    for (const Vec3& p : points) {
        GameObject* point = Child(w, "SawNosePoint" + std::to_string(i++), rig, p);
        // The order of this list is the order of the path, so points must be appended as they are
        // listed above.
        nose->EndgameWaypointTrasnforms.emplace_back(&point->transform());
    }
    return nose;
}

} // namespace sawfly
