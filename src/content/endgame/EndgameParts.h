#pragma once
// The pieces the endings' content shares: mesh helpers, asset registration and scene-building
// steps, and each ending's own registration. Inside src/content only.
#include "content/EndgameContent.h"
#include "game/endgame/EnemyBoss.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Assets.h"
#include "platform/render/Material.h"

#include <initializer_list>
#include <string>

namespace sawfly {

class MeshRenderer;

namespace endgame {

Mat4 TRS(const Vec3& t, const Vec3& euler = Vec3(0), const Vec3& s = Vec3(1));
// `m` moved by `x` and painted `c`.
Mesh Part(Mesh m, const Mat4& x, const Color& c);
// Adds `part` to `into` as more triangles of its first sub-mesh.
void Append(Mesh& into, const Mesh& part);
Mesh Combine(std::initializer_list<Mesh> parts);
// Moves every vertex by -centre; returns the old centre of the bounds.
Vec3 Recentre(Mesh& m);
// A square of side `side` in XY facing -Z, uv 0..1 left to right and bottom to top.
Mesh Quad(float side);

MeshPtr Register(Mesh m, const std::string& name);
MaterialPtr RegisterMaterial(const std::string& name, const Color& c, const char* shader = "Standard");

// The endings' colours, the boss's first.
inline const Color kSkin{0.56f, 0.22f, 0.70f};
inline const Color kSkinDark{0.30f, 0.10f, 0.40f};
inline const Color kBelly{0.82f, 0.62f, 0.90f};
inline const Color kGold{1.00f, 0.78f, 0.18f};
inline const Color kSteel{0.74f, 0.78f, 0.84f};
inline const Color kBlack{0.12f, 0.10f, 0.14f};
inline const Color kRed{0.90f, 0.14f, 0.18f};
inline const Color kIvory{0.96f, 0.93f, 0.84f};

// What the saw cuts.
inline constexpr int kCuttableLayer = EnemyBoss::kSlicerLayer;

GameObject* Child(World& w, const std::string& name, Transform* parent, const Vec3& pos = Vec3(0));
MeshRenderer* Visual(GameObject* g, const char* mesh, const char* material);

// The boss of the close-up battle in `container`, punching `player`.
EnemyBoss* BuildBoss(World& w, Transform* container, LevelGenerator* generator, PlayerScript* player);

// Each ending's assets.
void RegisterBossContent();
void RegisterTubeContent();
void RegisterRouletteContent();
void RegisterCakeContent();

} // namespace endgame
} // namespace sawfly
