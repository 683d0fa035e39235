/*
 * Builds a cake as a series of ready-made stages, each a smaller slice than the one before, with
 * only the first switched on. Registration makes a sponge, an icing and a case mesh for stage k
 * under names ending in k, along with materials, clips and an animator controller. BuildEnergyCake
 * then looks those assets up by the same names, so both sides must spell them alike. The clips
 * scale the direct children of the animated object, which is why the stages hang directly under
 * the cake's root.
 */
#include "content/endgame/EndgameParts.h"

#include "game/endgame/EatingAnimationStates.h"
#include "game/endgame/VariousStates.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sawfly {
namespace endgame {

using N = EndgameAssetNames;
constexpr float kPi = math::kPi;

namespace {

// A pie of `fraction` of a full turn, radius r, height h, standing on y = 0.
Mesh Pie(float r, float h, float fraction, const Color& c) {
    // A whole turn needs no outline: its first and last rim points would coincide and leave a seam
    // running to the centre.
    if (fraction >= 1)
        return Part(MakeCylinder(r, h, 32), TRS({0, h / 2, 0}), c);
    std::vector<Vec2> outline{{0, 0}};
    // Steps shrink with the angle, so facets stay close to those of the 32-sided cylinder: half a
    // pie gets 16 steps, which is 17 rim points plus the centre. The minimum of 2 keeps a bend in
    // the rim of a very thin slice.
    const int steps = std::max(2, static_cast<int>(32 * fraction));
    for (int i = 0; i <= steps; ++i) {
        const float a = 2 * kPi * fraction * static_cast<float>(i) / static_cast<float>(steps);
        outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    // The outline lies in XZ; the extrusion runs up.
    return Part(MakeExtrusion(outline, h), TRS({0, h / 2, 0}, {-90, 0, 0}), c);
}

// The cake munched while the game runs: its states wobble.
void RegisterCakeClips() {
    // Writes scale 1 rather than doing nothing, so a stage left stretched by the other clip
    // returns to its own shape.
    auto still = std::make_shared<AnimationClip>("CakeStill", 1, true, [](GameObject& cake, float) {
        for (Transform* state : cake.transform().children())
            state->SetLocalScale(Vec3(1));
    });
    auto eating = std::make_shared<AnimationClip>("CakeEating", 0.5f, true, [](GameObject& cake, float t) {
        // The sine makes one whole turn in 0.5, so the motion starts and ends at scale 1 and
        // repeats without a jump. At t = 0.125 s is 1, giving 1.05 across and 0.93 in height.
        const float s = std::sin(t / 0.5f * 2 * kPi);
        for (Transform* state : cake.transform().children())
            state->SetLocalScale(Vec3(1 + 0.05f * s, 1 - 0.07f * s, 1 + 0.05f * s));
    });
    Assets::Register(still->name, still);
    Assets::Register(eating->name, eating);
    auto controller = std::make_shared<AnimatorController>(N::kCakeController);
    controller->AddState("Still", still);
    controller->AddState("Eating", eating);
    controller->AddTransition(AnimatorController::kAnyState, EatingAnimationStates::kEatingTrigger, "Eating");
    controller->defaultState = "Still";
    Assets::Register(controller->name, controller);
}

} // namespace

void RegisterCakeContent() {
    RegisterMaterial("CakeIcing", {1.f, 0.55f, 0.72f});
    RegisterMaterial("CakeSponge", {0.98f, 0.84f, 0.52f});
    RegisterMaterial("CakeCase", {0.35f, 0.75f, 0.95f});
    for (int k = 0; k < N::kCakeStates; ++k) {
        // Stage 0 is the whole cake and the last stage keeps 1 / kCakeStates of it, so no mesh is
        // built with an empty slice. Four stages would give 1, 0.75, 0.5 and 0.25.
        const float left = static_cast<float>(N::kCakeStates - k) / static_cast<float>(N::kCakeStates);
        const std::string s = std::to_string(k);
        Register(Pie(0.5f, 0.32f, left, Color(1, 1, 1)), "CakeSponge" + s);
        // Icing sits on the sponge from 0.32 to 0.40, and the case below runs from -0.04 to 0.12.
        // Both are wider than the sponge, so their sides do not coincide with its side.
        Register(Part(Pie(0.52f, 0.08f, left, Color(1, 1, 1)), TRS({0, 0.32f, 0}), Color(1, 1, 1)),
                 "CakeIcing" + s);
        Register(Part(Pie(0.56f, 0.16f, left, Color(1, 1, 1)), TRS({0, -0.04f, 0}), Color(1, 1, 1)),
                 "CakeCase" + s);
    }
    RegisterCakeClips();
}

} // namespace endgame

using namespace endgame;

VariousStates* BuildEnergyCake(World& w, Transform* parent, const Vec3& localPosition, float scale) {
    // Must come before the lookups by name further down.
    RegisterEndgameContent();
    GameObject* root = Child(w, "EnergyCake", parent, localPosition);
    root->transform().SetLocalScale(Vec3(scale));
    auto* cake = root->AddComponent<VariousStates>();
    cake->automate = true;
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(Assets::FindController(N::kCakeController));
    root->AddComponent<EatingAnimationStates>()->MyAnim = animator;
    // Holds one cube per material, hidden together by the inactive parent. It hangs beside the
    // cake and not under it, or the clips would scale it along with the stages.
    GameObject* sources = Child(w, "CakeSources", parent);
    sources->SetActive(false);
    auto source = [&](const char* name, const char* material) {
        return Visual(Child(w, name, &sources->transform()), "Cube", material);
    };
    cake->outer_source = source("IcingSource", "CakeIcing");
    cake->inner_source = source("SpongeSource", "CakeSponge");
    cake->tube_source = source("CaseSource", "CakeCase");
    for (int k = 0; k < N::kCakeStates; ++k) {
        const std::string s = std::to_string(k);
        GameObject* state = Child(w, "CakeState" + s, &root->transform());
        // The three lists grow together, so index k means the same stage in each.
        cake->allOuter.emplace_back(
            Visual(Child(w, "Icing", &state->transform()), ("CakeIcing" + s).c_str(), "CakeIcing"));
        cake->allInner.emplace_back(
            Visual(Child(w, "Sponge", &state->transform()), ("CakeSponge" + s).c_str(), "CakeSponge"));
        cake->allTubes.emplace_back(
            Visual(Child(w, "Case", &state->transform()), ("CakeCase" + s).c_str(), "CakeCase"));
        state->SetActive(k == 0);
    }
    return cake;
}

} // namespace sawfly
