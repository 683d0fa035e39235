/*
 * Builds a row of doors and an accelerator gate for the roulette ending. Door and Gate assemble
 * meshes out of painted primitives, and registration stores them under fixed names.
 * BuildRouletteDeck sets the doors side by side and enters each one in the controller's lists, and
 * BuildAcceleratorGate links a gate to such a controller. The deck is therefore built first, so
 * that its controller can be passed to the gate.
 */
#include "content/endgame/EndgameParts.h"

#include "content/PhysicsLayers.h"
#include "game/endgame/DeckSpinOnStart.h"
#include "game/endgame/LastLevelController.h"
#include "game/endgame/RouletteAccelarators.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/World.h"

#include <cmath>
#include <string>

namespace sawfly {
namespace endgame {

using N = EndgameAssetNames;
constexpr float kPi = math::kPi;

namespace {

// The shapes of the deck's doors, centred on the origin, facing -Z.
Mesh Door(int kind) {
    // `kind` indexes this table directly, so it must lie between 0 and kDoorKinds - 1.
    const Color frames[N::kDoorKinds] = {{0.55f, 0.34f, 0.18f},
                                         {0.80f, 0.18f, 0.20f},
                                         {0.20f, 0.45f, 0.85f},
                                         {0.20f, 0.62f, 0.34f},
                                         {0.95f, 0.72f, 0.16f}};
    const Color face = Color::Lerp(frames[kind], Color(1, 1, 1), 0.35f);
    Mesh m = Part(MakeBox({1.4f, 2.2f, 0.3f}), TRS({0, 0, 0}), frames[kind]);
    // The panel spans z from -0.21 to -0.13 while the frame's front is at -0.15, so it is partly
    // sunk and still stands out by 0.06. The ornaments below overlap the panel's front in the same
    // way, which avoids surfaces lying in one plane.
    Append(m, Part(MakeBox({1.1f, 1.9f, 0.08f}), TRS({0, -0.05f, -0.17f}), face));
    Append(m, Part(MakeSphere(0.08f, 10, 6), TRS({0.38f, -0.1f, -0.24f}), kGold));
    switch (kind) {
    case 1: // arched top
        // The radius is half the frame's width and the centre lies on its top edge, so the upper
        // half of the disc forms the arch, up to y = 1.8.
        Append(m, Part(MakeCylinder(0.7f, 0.3f, 24), TRS({0, 1.1f, 0}, {90, 0, 0}), frames[kind]));
        Append(m, Part(MakeCylinder(0.5f, 0.08f, 24), TRS({0, 1.0f, -0.17f}, {90, 0, 0}), face));
        break;
    case 2: // round window
        Append(m, Part(MakeTorus(0.28f, 0.06f, 20, 8), TRS({0, 0.45f, -0.22f}, {90, 0, 0}), kGold));
        Append(m, Part(MakeCylinder(0.26f, 0.04f, 20), TRS({0, 0.45f, -0.21f}, {90, 0, 0}), {0.7f, 0.9f, 1}));
        break;
    case 3: // two panels
        Append(m, Part(MakeBox({0.4f, 0.6f, 0.06f}), TRS({-0.25f, 0.4f, -0.22f}), frames[kind]));
        Append(m, Part(MakeBox({0.4f, 0.6f, 0.06f}), TRS({0.25f, 0.4f, -0.22f}), frames[kind]));
        Append(m, Part(MakeBox({0.9f, 0.5f, 0.06f}), TRS({0, -0.45f, -0.22f}), frames[kind]));
        break;
    case 4: { // a star
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart alternate between the outer and inner radius, giving
            // five tips. Starting at 90 degrees puts the first tip straight up.
            const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
            const float r = i % 2 ? 0.16f : 0.38f;
            star.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        Append(m, Part(MakeExtrusion(star, 0.06f), TRS({0, 0.35f, -0.22f}), {1, 0.95f, 0.6f}));
        break;
    }
    default: // a plain panel
        Append(m, Part(MakeBox({0.8f, 0.7f, 0.06f}), TRS({0, 0.35f, -0.22f}), frames[kind]));
        break;
    }
    return m;
}

Mesh Gate(float width) {
    const Color post{0.15f, 0.15f, 0.18f};
    // The posts reach from y = -1.5 to 1.5, so whoever places the gate has to raise it by 1.5 to
    // stand it on the ground.
    Mesh m = Part(MakeCylinder(0.15f, 3, 12), TRS({-width / 2, 0, 0}), post);
    Append(m, Part(MakeCylinder(0.15f, 3, 12), TRS({width / 2, 0, 0}), post));
    Append(m, Part(MakeBox({width, 0.45f, 0.2f}), TRS({0, 1.35f, 0}), {1, 0.85f, 0.1f}));
    for (int i = 0; i < 5; ++i) {
        // Centres the five marks on the beam: a width of 8 puts them at about -2.67, -1.33, 0,
        // 1.33 and 2.67. Each mark is a pair of bars tilted in opposite directions.
        const float x = (static_cast<float>(i) - 2) * width / 6;
        Append(m, Part(MakeBox({0.15f, 0.4f, 0.05f}), TRS({x - 0.1f, 1.35f, -0.12f}, {0, 0, 35}), post));
        Append(m, Part(MakeBox({0.15f, 0.4f, 0.05f}), TRS({x + 0.1f, 1.35f, -0.12f}, {0, 0, -35}), post));
    }
    return m;
}

} // namespace

void RegisterRouletteContent() {
    // One white material serves all the door kinds, as their colours are painted into the
    // vertices.
    RegisterMaterial("DoorMaterial", {1, 1, 1});
    for (int i = 0; i < N::kDoorKinds; ++i)
        Register(Door(i), "RouletteDoor" + std::to_string(i));
    // The width 8 is also the divisor and the collider width in BuildAcceleratorGate; change them
    // together.
    Register(Gate(8), "AcceleratorGate");
}

} // namespace endgame

using namespace endgame;

RouletteDeck BuildRouletteDeck(World& w, Transform* parent, const Vec3& at, int doors, float spacing) {
    RegisterEndgameContent();
    RouletteDeck deck;
    GameObject* root = Child(w, "RouletteDeck", parent, at);
    deck.controller = root->AddComponent<LastLevelController>();
    deck.controller->AccelarationTime = 0.35f;
    root->AddComponent<DeckSpinOnStart>()->Deck = deck.controller;
    for (int i = 0; i < doors; ++i) {
        // Centres the row on the root: 4 doors at spacing 2 stand at -3, -1, 1 and 3. The height
        // 1.1 is half a door's frame, which puts its lower edge at the root's level.
        const float x = (static_cast<float>(i) - static_cast<float>(doors - 1) / 2) * spacing;
        GameObject* door = Child(w, "Door" + std::to_string(i), &root->transform(), {x, 1.1f, 0});
        door->layer = kCuttableLayer;
        // Shapes repeat in order once each kind has been used.
        const std::string mesh = "RouletteDoor" + std::to_string(i % N::kDoorKinds);
        Visual(door, mesh.c_str(), "DoorMaterial");
        auto* box = door->AddComponent<BoxCollider>();
        // Matches the frame in width and height but is a little deeper than its 0.3.
        box->size = Vec3(1.4f, 2.2f, 0.4f);
        box->isTrigger = true;
        door->AddComponent<Sliceable>();
        // These lists run in parallel, so entry i must describe the same door in each. The filter
        // exists by now because Visual has added it.
        deck.controller->Deck.emplace_back(&door->transform());
        deck.controller->DoorMeshes.emplace_back(Assets::FindMesh(mesh));
        deck.controller->DoorMesheFilters.emplace_back(door->GetComponent<MeshFilter>());
        deck.doors.push_back(door);
    }
    return deck;
}

RouletteAccelarators* BuildAcceleratorGate(World& w, Transform* parent, const Vec3& at,
                                           LastLevelController* deck, float width) {
    RegisterEndgameContent();
    GameObject* gate = Child(w, "AcceleratorGate", parent, at + Vec3(0, 1.5f, 0));
    gate->layer = PhysicsLayers::kAccelerators;
    Visual(gate, "AcceleratorGate", "EndgameVertex");
    // Stretches the shared mesh along x only, so the height stays the same for any width; the
    // posts get thicker or thinner with it.
    gate->transform().SetLocalScale(Vec3(width / 8, 1, 1));
    auto* box = gate->AddComponent<BoxCollider>();
    // Given in the mesh's own units, before the object's scale: a width of 4 means a scale of 0.5,
    // and 8 * 0.5 is 4 again. Using `width` here would apply it twice.
    box->size = Vec3(8, 3, 0.6f);
    box->isTrigger = true;
    auto* accelerator = gate->AddComponent<RouletteAccelarators>();
    accelerator->ParentScript = deck;
    return accelerator;
}

} // namespace sawfly
