/*
 * Builds the scenery beside the track and the wind dust around the rig, and attaches the
 * components that colour figures from the theme. Primitive shapes are merged into single
 * vertex-coloured meshes and registered by name with their materials, dust textures and flag clip;
 * the scene builders then find them again by those names. So registration has to come first, and
 * both scene builders start with it. Placement draws from a seeded generator of its own, which
 * makes the order of the draws part of the result. The colour helpers at the end only wire up
 * renderers that the figures already have.
 */
#include "content/AmbientContent.h"

#include "content/ThemeContent.h"
#include "game/endgame/EnemyBoss.h"
#include "game/presentation/ColorInfo.h"
#include "game/presentation/DroneColorManager.h"
#include "game/presentation/RandomSmoothMovement.h"
#include "game/presentation/Rotate.h"
#include "game/presentation/SendColorInfo.h"
#include "game/presentation/SetAnimationSpeed.h"
#include "game/presentation/SimpleMovementAnimation.h"
#include "game/presentation/WindDustColor.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace sawfly {

namespace {

using N = AmbientAssetNames;
constexpr float kPi = math::kPi;

// Mesh and material names.
const char* kMillTower = "AmbientMillTower";
const char* kMillSails = "AmbientMillSails";
const char* kBalloon = "AmbientBalloon";
const char* kBirds = "AmbientBirds";
const char* kFlagPole = "AmbientFlagPole";
const char* kFlagCloth = "AmbientFlagCloth";
const char* kSkyBalloon = "AmbientSkyBalloon";
const char* kVertexMaterial = "AmbientVertex";
const char* kBalloonMaterials[3] = {"AmbientBalloonRed", "AmbientBalloonSun", "AmbientBalloonSky"};
const char* kFlagClip = "AmbientFlagWave";

// Channels are 0 to 255 but alpha is already 0 to 1: Rgb(255, 255, 255, 0.7f) is white at 70
// percent.
constexpr Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
}

// Scales first, then turns, then moves, so `s` acts along the part's own axes and `t` is not
// scaled. Angles are in degrees.
Mat4 TRS(const Vec3& t, const Vec3& euler = Vec3(0), const Vec3& s = Vec3(1)) {
    return glm::translate(Mat4(1), t) * glm::mat4_cast(math::FromEuler(euler)) * glm::scale(Mat4(1), s);
}

// `part` moved by `x`, painted `c` and added to `into`.
void Add(Mesh& into, Mesh part, const Mat4& x, const Color& c) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scales, such
    // as the 0.42, 1.15, 1 of the sky balloon's stripes. It needs an invertible matrix, so no
    // scale may be zero.
    const Mat3 normals = glm::transpose(glm::inverse(Mat3(x)));
    for (Vec3& p : part.positions)
        p = Vec3(x * Vec4(p, 1));
    for (Vec3& n : part.normals)
        n = glm::normalize(normals * n);
    // Taken before the new vertices go in: it is where this part's vertices will start. With 100
    // vertices already present, the part's index 0 becomes 100.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    // Pads with zeros when a part brings no texture coordinates, so the array stays as long as the
    // positions.
    into.uvs.resize(into.positions.size(), Vec2(0));
    // Growing the array fills only the new entries with `c`; the parts added earlier keep their
    // colours. The positions must be in by now, as their count sets the new size.
    into.colors.resize(into.positions.size(), c);
    // All parts go into one submesh, whatever submeshes they had, because Visual gives an object a
    // single material.
    if (into.subMeshes.empty())
        into.subMeshes.emplace_back();
    for (const auto& sub : part.subMeshes)
        for (std::uint32_t i : sub)
            into.subMeshes[0].push_back(base + i);
}

void RegisterMesh(const char* name, Mesh m) {
    auto mesh = std::make_shared<Mesh>(std::move(m));
    mesh->name = name;
    Assets::Register(name, mesh);
}

// The material is returned as well as registered, so that the caller can finish it; RegisterDust
// adds the texture this way.
MaterialPtr RegisterMaterial(const std::string& name, const Color& c, const char* shader = "Standard",
                             float gloss = 0.3f) {
    auto m = std::make_shared<Material>(name, shader);
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
    Assets::Register(name, m);
    return m;
}

// ---------------------------------------------------------------- meshes

const Color kWhite{1, 1, 1, 1};
const Color kHub = Rgb(70, 74, 84);
const Color kWood = Rgb(150, 104, 70);
const Color kCanvas = Rgb(250, 246, 236);
const Color kRope = Rgb(230, 230, 230);

// A tapering tower (white: the palette material paints it) with its door and a dark hub on top.
Mesh MillTower() {
    Mesh m;
    Add(m, MakeCylinder(0.55f, 4.2f, 12), TRS({0, 2.1f, 0}, {}, {1, 1, 1}), kWhite);
    Add(m, MakeCone(0.85f, 1.1f, 12), TRS({0, 4.7f, 0}), Rgb(200, 200, 200));
    Add(m, MakeBox({0.45f, 0.8f, 0.1f}), TRS({0, 0.4f, -0.55f}), kWood);
    // The hub is turned to lie along Z. Windmill hangs the sails at the same height, 4.3, and a
    // little further forward, so the two places must change together.
    Add(m, MakeCylinder(0.16f, 0.5f, 10), TRS({0, 4.3f, -0.65f}, {90, 0, 0}), kHub);
    return m;
}

// Four sails about the origin in the XY plane, facing -Z.
Mesh MillSails() {
    Mesh m;
    for (int i = 0; i < 4; ++i) {
        const float a = 90.f * static_cast<float>(i);
        // Multiplying by `arm` on the left turns a part after it has been placed, so each sail
        // swings about the origin, the point the whole mesh later spins around.
        const Mat4 arm = glm::mat4_cast(math::FromEuler({0, 0, a}));
        Add(m, MakeBox({0.08f, 2.3f, 0.06f}), arm * TRS({0, 1.2f, 0}), kWood);
        // The canvas is 0.55 wide and centred at 0.32, so it covers x 0.045 to 0.595: it sits on
        // one side of the spar, as on a real mill.
        Add(m, MakeBox({0.55f, 1.7f, 0.03f}), arm * TRS({0.32f, 1.45f, 0.02f}), kCanvas);
    }
    Add(m, MakeSphere(0.2f, 10, 6), Mat4(1), kHub);
    return m;
}

// A balloon with its knot and string hanging below.
Mesh Balloon() {
    Mesh m;
    // The origin is the centre of the balloon. The stretch gives a half height of 0.34 * 1.18,
    // about 0.40, which is why the knot sits at -0.42.
    Add(m, MakeSphere(0.34f, 16, 10), TRS({0, 0, 0}, {}, {1, 1.18f, 1}), kWhite);
    Add(m, MakeCone(0.06f, 0.08f, 8), TRS({0, -0.42f, 0}, {180, 0, 0}), kWhite);
    Add(m, MakeBox({0.015f, 1.3f, 0.015f}), TRS({0, -1.1f, 0}), kRope);
    return m;
}

// Three gulls in a loose V, wings raised.
Mesh Birds() {
    Mesh m;
    const Vec3 at[3] = {{0, 0, 0}, {-0.9f, -0.25f, 0.7f}, {0.9f, -0.2f, 0.6f}};
    for (const Vec3& p : at) {
        Add(m, MakeBox({0.5f, 0.05f, 0.16f}), TRS(p + Vec3(-0.24f, 0.08f, 0), {0, 0, 22}),
            Rgb(245, 245, 250));
        Add(m, MakeBox({0.5f, 0.05f, 0.16f}), TRS(p + Vec3(0.24f, 0.08f, 0), {0, 0, -22}),
            Rgb(245, 245, 250));
        Add(m, MakeCapsule(0.06f, 0.3f, 8, 2), TRS(p, {90, 0, 0}), Rgb(70, 70, 80));
    }
    return m;
}

Mesh FlagPole() {
    Mesh m;
    Add(m, MakeCylinder(0.05f, 3.2f, 8), TRS({0, 1.6f, 0}), Rgb(220, 220, 226));
    Add(m, MakeSphere(0.09f, 8, 6), TRS({0, 3.25f, 0}), Rgb(255, 210, 63));
    return m;
}

// The cloth hangs from the pole along +X: its left edge is the origin.
Mesh FlagCloth() {
    Mesh m;
    // Half the width, 0.55, is the offset, which puts the left edge on the origin. The flag clip
    // turns and scales about that point, so the cloth stays attached to the pole.
    Add(m, MakeBox({1.1f, 0.65f, 0.03f}), TRS({0.55f, 0, 0}), kWhite);
    return m;
}

// A striped hot-air balloon with its basket.
Mesh SkyBalloon() {
    Mesh m;
    const Color stripes[2] = {Rgb(255, 110, 90), Rgb(255, 210, 80)};
    // Each sphere is squeezed to a narrow ellipsoid, long along its own Z, and turned 45 degrees
    // further than the last. The ellipsoids pass through each other and the one bulging furthest
    // at a heading shows, so alternating colours read as vertical stripes.
    for (int i = 0; i < 8; ++i)
        Add(m, MakeSphere(1.5f, 12, 12),
            TRS({0, 0, 0}, {0, 45.f * static_cast<float>(i), 0}, {0.42f, 1.15f, 1}), stripes[i % 2]);
    Add(m, MakeCone(0.9f, 1.2f, 12), TRS({0, -1.75f, 0}, {180, 0, 0}), stripes[0]);
    Add(m, MakeBox({0.7f, 0.5f, 0.7f}), TRS({0, -3.0f, 0}), kWood);
    // Four ropes at the basket's corners. They span y -2.85 to -2.05 and the basket's top is at
    // -2.75, so they reach 0.1 into it and leave no gap.
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.3f, 0.3f})
            Add(m, MakeBox({0.02f, 0.8f, 0.02f}), TRS({x, -2.45f, z}), Rgb(90, 70, 50));
    return m;
}

// ---------------------------------------------------------------- dust textures

// A 64x64 white picture whose alpha is `alpha(u, v)` with u, v in -1..1.
// A 64x64 white picture whose alpha is `alpha(u, v)` with u, v in -1..1, painted when
// first needed.
template <class F> TexturePtr AlphaTexture(const std::string& name, F alpha) {
    constexpr int kSize = 64;
    // `alpha` is captured by value because the painting may run after this function has returned.
    auto t = Texture::Painted(name, kSize, kSize, Color32(255, 255, 255, 0), [alpha](Texture& tex) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples at pixel centres, which keeps the picture symmetric: x 0 gives -0.984
                // and x 63 gives +0.984.
                const float u = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
                const float v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                // Clamped before the conversion to a byte, where a value outside 0 to 255 would
                // wrap round.
                const float a = std::clamp(alpha(u, v), 0.f, 1.f);
                tex.SetPixel(x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))));
            }
    });
    // Without clamping, filtering at the border would blend in pixels from the opposite edge.
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

// Eases from 0 at `e0` to 1 at `e1` with a flat slope at both ends; halfway gives 0.5. The two
// edges must differ, since their distance is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Three soft lobes: a puff of dust.
TexturePtr CloudTexture() {
    return AlphaTexture("WindDustCloud", [](float u, float v) {
        const Vec2 lobes[3] = {{-0.3f, -0.1f}, {0.25f, -0.15f}, {0, 0.25f}};
        float a = 0;
        for (const Vec2& c : lobes) {
            // Distance in lobe radii: a lobe is solid out to 0.2 of its 0.55 radius and gone at 1.
            // The furthest lobe ends at u = -0.85, so no puff is cut off by the picture's border.
            const float d = glm::length(Vec2(u, v) - c) / 0.55f;
            // The strongest lobe wins instead of the sum, so overlaps do not form brighter patches
            // and the result stays at 0.85 or below.
            a = std::max(a, 1 - Smooth(0.2f, 1, d));
        }
        return a * 0.85f;
    });
}

// An open arc `width` thick on the circle of `radius`, `open` radians missing, fading at the ends.
TexturePtr ArcTexture(const std::string& name, float radius, float width, float open) {
    return AlphaTexture(name, [=](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // Alpha is 1 on the circle and falls to 0 at a distance of `width` on either side. Radius
        // plus width must stay below 1 for the arc to fit: the first slash reaches 0.78 + 0.12 =
        // 0.9.
        float a = 1 - Smooth(0, width, std::abs(r - radius));
        // Moves the range of atan2 up by pi, so the arc starts on the -X axis.
        const float angle = std::atan2(v, u) + kPi; // 0 .. 2 pi
        const float span = 2 * kPi - open;
        // Each end fades over 0.6 radians and the gap fills the rest of the turn. With `open` 1.8
        // the arc is about 4.48 radians long; at angle 0.3 the first factor is 0.5 and the second
        // 1.
        a *= angle < span ? Smooth(0, 0.6f, angle) * Smooth(0, 0.6f, span - angle) : 0.f;
        return a;
    });
}

void RegisterDust() {
    const TexturePtr textures[3] = {CloudTexture(), ArcTexture("WindDustSlash1", 0.78f, 0.12f, 1.8f),
                                    ArcTexture("WindDustSlash2", 0.55f, 0.09f, 2.6f)};
    // The order matches `textures`, and the inner index matches `looks`: 0 is white, 1 is dark.
    // Both looks of a kind share one texture, giving six materials from three pictures.
    const char* const* names[3] = {N::kDustCloud, N::kDustSlash1, N::kDustSlash2};
    const Color looks[2] = {Rgb(255, 255, 255, 0.7f), Rgb(34, 38, 52, 0.55f)};
    for (int i = 0; i < 3; ++i)
        for (int dark = 0; dark < 2; ++dark)
            RegisterMaterial(names[i][dark], looks[dark], "Particles/Standard", 0)
                ->SetMainTexture(textures[i]);
}

// ---------------------------------------------------------------- flag clip

void RegisterFlagClip() {
    auto wave = std::make_shared<AnimationClip>(kFlagClip, 1.2f, true, [](GameObject& cloth, float t) {
        // The divisor must equal the clip's length: the phase then covers one full turn and the
        // loop closes without a jump. At t 0.3 the phase is pi / 2, giving a yaw of 18 degrees, no
        // roll and full width.
        const float phase = t / 1.2f * 2 * kPi;
        // Replaces the cloth's whole local rotation, so any lasting turn of a flag belongs on its
        // pole. The roll runs twice as fast as the yaw.
        cloth.transform().SetLocalEulerAngles({0, 18 * std::sin(phase), 4 * std::sin(2 * phase)});
        cloth.transform().SetLocalScale({1 - 0.06f * std::cos(phase), 1, 1});
    });
    Assets::Register(wave->name, wave);
    auto controller = std::make_shared<AnimatorController>(N::kFlagController);
    controller->AddState("Wave", wave, 1, N::kFlagSpeed);
    // A default of 1 keeps the wave at its own pace until a flag's own multiplier is applied.
    controller->floatDefaults[N::kFlagSpeed] = 1;
    Assets::Register(controller->name, controller);
}

// ---------------------------------------------------------------- scene pieces

GameObject* Child(World& w, const std::string& name, Transform* parent, const Vec3& at = Vec3(0)) {
    GameObject* g = w.CreateGameObject(name, parent);
    g->transform().SetLocalPosition(at);
    return g;
}

// Mesh and material are looked up by name, so both must be registered before this runs.
MeshRenderer* Visual(GameObject* g, const char* mesh, const char* material, bool shadows = true) {
    g->AddComponent<MeshFilter>()->SetSharedMesh(Assets::FindMesh(mesh));
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Assets::FindMaterial(material));
    r->SetCastShadows(shadows);
    return r;
}

// Places single decorations, drawing their variations from one generator. Adding, removing or
// reordering a draw changes everything laid after it for the same seed.
struct Layout {
    World& w;
    std::mt19937 rng;
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    // Gives 0 to n - 1, both included; `n` must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void Windmill(Transform* parent, const Vec3& at) {
        GameObject* mill = Child(w, "Windmill", parent, at);
        mill->transform().SetLocalEulerAngles({0, Uniform(-20, 20), 0});
        Visual(mill, kMillTower, ThemeNames::kPallete[1]);
        GameObject* sails = Child(w, "Sails", &mill->transform(), {0, 4.3f, -0.95f});
        // A quarter turn covers every distinct starting pose, because the four sails look the same
        // after 90 degrees.
        sails->transform().SetLocalEulerAngles({0, 0, Uniform(0, 90)});
        Visual(sails, kMillSails, kVertexMaterial);
        auto* spin = sails->AddComponent<Rotate>();
        spin->eulerAngles = {0, 0, 50};
        spin->speed = Uniform(0.7f, 1.5f) * (Pick(2) ? 1.f : -1.f);
    }

    void Balloons(Transform* parent, const Vec3& at) {
        GameObject* bunch = Child(w, "Balloons", parent, at);
        const Vec3 offsets[3] = {{0, 2.4f, 0}, {-0.45f, 2.1f, 0.2f}, {0.4f, 2.25f, -0.15f}};
        // Only the first colour is random and the others follow in order, so a bunch always shows
        // all three: starting at 2 gives 2, 0, 1.
        const int first = Pick(3);
        for (int i = 0; i < 3; ++i) {
            // The swing is about the holder: the balloon bobs around its resting height.
            GameObject* holder = Child(w, "Bob", &bunch->transform(), offsets[i]);
            GameObject* balloon = Child(w, "Balloon", &holder->transform());
            Visual(balloon, kBalloon, kBalloonMaterials[(first + i) % 3], false);
            auto* bob = balloon->AddComponent<SimpleMovementAnimation>();
            bob->V_Speed_Time = Uniform(1.1f, 1.9f);
            bob->MaximumUp = Uniform(0.18f, 0.32f);
            bob->H_Speed_Time = Uniform(2.4f, 3.6f);
            bob->MaximumRight = Uniform(0.08f, 0.16f);
        }
    }

    void Birds(Transform* parent, const Vec3& at) {
        // As with the balloons, the holder keeps the place and the child does the moving.
        GameObject* holder = Child(w, "Flock", parent, at);
        GameObject* flock = Child(w, "Birds", &holder->transform());
        Visual(flock, kBirds, kVertexMaterial, false);
        auto* sweep = flock->AddComponent<SimpleMovementAnimation>();
        sweep->H_Speed_Time = Uniform(3.5f, 5.5f);
        sweep->MaximumRight = Uniform(1.8f, 3.2f);
        sweep->V_Speed_Time = Uniform(1.4f, 2.2f);
        sweep->MaximumUp = Uniform(0.25f, 0.5f);
    }

    void Flag(Transform* parent, const Vec3& at, float side) {
        GameObject* pole = Child(w, "Flag", parent, at);
        // The cloth flies away from the track.
        pole->transform().SetLocalEulerAngles({0, side < 0 ? 180.f : 0.f, 0});
        Visual(pole, kFlagPole, kVertexMaterial);
        // Starts at the pole's surface, 0.05 from its axis. The cloth is 0.65 tall, so it spans
        // 2.525 to 3.175, just under the pole's top at 3.2.
        GameObject* cloth = Child(w, "Cloth", &pole->transform(), {0.05f, 2.85f, 0});
        Visual(cloth, kFlagCloth, ThemeNames::kPallete[2]);
        cloth->AddComponent<Animator>()->SetController(Assets::FindController(N::kFlagController));
        cloth->AddComponent<SetAnimationSpeed>()->Multiplier = Uniform(0.7f, 1.6f);
    }

    // Drifts into place above the land when the level starts.
    void SkyBalloon(Transform* parent, const Vec3& at) {
        // The holder marks the resting place and the balloon starts away from it: 5 to the right,
        // 4 lower and 6 back.
        GameObject* holder = Child(w, "SkyBalloonPlace", parent, at);
        GameObject* balloon = Child(w, "SkyBalloon", &holder->transform(), {5, -4, -6});
        Visual(balloon, kSkyBalloon, kVertexMaterial, false);
        balloon->AddComponent<RandomSmoothMovement>();
    }
};

} // namespace

void RegisterAmbientContent() {
    // Once a run: what the run has is left as it is.
    if (Assets::FindMesh(kSkyBalloon))
        return;
    // Windmill and Flag wear palette materials named by ThemeNames, so the theme's assets are
    // needed here too, even when a scene builder is the first to ask.
    RegisterThemeContent();
    RegisterMesh(kMillTower, MillTower());
    RegisterMesh(kMillSails, MillSails());
    RegisterMesh(kBalloon, Balloon());
    RegisterMesh(kBirds, Birds());
    RegisterMesh(kFlagPole, FlagPole());
    RegisterMesh(kFlagCloth, FlagCloth());
    RegisterMesh(kSkyBalloon, SkyBalloon());
    // White, so that the colours painted into the meshes by Add show as they are.
    RegisterMaterial(kVertexMaterial, kWhite);
    // Same order as the names in kBalloonMaterials.
    const Color balloons[3] = {Rgb(240, 70, 80), Rgb(255, 200, 60), Rgb(80, 170, 250)};
    for (int i = 0; i < 3; ++i)
        RegisterMaterial(kBalloonMaterials[i], balloons[i], "Standard", 0.7f);
    RegisterFlagClip();
    RegisterDust();
}

GameObject* AddTrackDecorations(World& w, Transform* levelRoot, float fromZ, float toZ, float trackWidth,
                                float groundY, std::uint32_t seed) {
    RegisterAmbientContent();
    Layout lay{w, std::mt19937(seed)};
    GameObject* box = Child(w, "Decorations", levelRoot);
    Transform* t = &box->transform();
    const float edge = trackWidth / 2;
    float side = lay.Pick(2) ? 1.f : -1.f;
    // Leaves 6 units clear at the start and 4 at the end. A track from 0 to 100 gets seven to ten
    // decorations; one of 10 units or less gets none here, only the hot-air balloon below.
    for (float z = fromZ + 6; z < toZ - 4; z += lay.Uniform(9, 14)) {
        // Drawn for every decoration, though flags stand at a fixed distance and do not use it.
        // With a track 8 wide, side -1 and a draw of 2, x is -6.
        const float x = side * (edge + lay.Uniform(1.6f, 4.5f));
        switch (lay.Pick(4)) {
        case 0:
            // The extra 1.5 puts the mill at least 3.1 from the track's edge, more than the
            // roughly 2.4 its sails reach from the hub.
            lay.Windmill(t, {x + side * 1.5f, groundY, z});
            break;
        case 1:
            lay.Balloons(t, {x, groundY + 1.2f, z});
            break;
        case 2:
            lay.Birds(t, {x + side * 1.5f, groundY + lay.Uniform(7, 9), z + 4});
            break;
        default:
            lay.Flag(t, {side * (edge + 1.1f), groundY, z}, side);
            break;
        }
        // Sides alternate strictly; only the first one is random.
        side = -side;
    }
    // One hot-air balloon over the land ahead of the start.
    const float s = lay.Pick(2) ? 1.f : -1.f;
    // Always 40 units past the start, whatever the track's length, and 9 beyond the edge.
    lay.SkyBalloon(t, {s * (edge + 9), groundY + 7, fromZ + 40});
    return box;
}

GameObject* AddWindDust(World& w, Transform* rigRoot) {
    RegisterAmbientContent();
    GameObject* dust = Child(w, "WindDust", rigRoot, {0, 0.5f, 9});
    auto* colour = dust->AddComponent<WindDustColor>();
    // The component receives both sets of names, white and dark; the renderers it dresses are
    // filled in once the loop below has made them.
    colour->white_cloud.SetName(N::kDustCloud[0]);
    colour->Dark_cloud.SetName(N::kDustCloud[1]);
    colour->white_slash_circle_1.SetName(N::kDustSlash1[0]);
    colour->Dark_slash_circle_1.SetName(N::kDustSlash1[1]);
    colour->white_slash_circle_2.SetName(N::kDustSlash2[0]);
    colour->Dark_slash_circle_2.SetName(N::kDustSlash2[1]);
    struct DustKind {
        const char* name;
        const char* material;
        float rate, sizeMin, sizeMax, lifeMin, lifeMax;
    };
    // The order matters: the renderers are handed to `colour` by index after the loop.
    const DustKind kinds[3] = {{"cloud", N::kDustCloud[0], 7, 0.5f, 1.3f, 1.2f, 2.0f},
                               {"slash_circle_1", N::kDustSlash1[0], 2.5f, 0.7f, 1.5f, 0.7f, 1.1f},
                               {"slash_circle_2", N::kDustSlash2[0], 2, 0.5f, 1.1f, 0.6f, 1.0f}};
    ParticleSystemRenderer* renderers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const DustKind& s = kinds[i];
        GameObject* g = Child(w, s.name, &dust->transform());
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->duration = 4;
        ps->looping = true;
        ps->rateOverTime = s.rate;
        ps->startLifetime = MinMaxFloat(s.lifeMin, s.lifeMax);
        ps->startSpeed = MinMaxFloat(0.2f, 0.9f);
        ps->startSize = MinMaxFloat(s.sizeMin, s.sizeMax);
        // Well above what is alive at once: the cloud, the busiest kind, emits 7 a second for at
        // most 2 seconds, about 14 particles.
        ps->maxParticles = 40;
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->shape.radius = 5;
        ps->simulationSpace = ParticleSystemSimulationSpace::World;
        // Particles fade out while they grow from 0.7 to 1.3 of their size, so they dissolve
        // instead of vanishing at the end of their life.
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.start = Color(1, 1, 1, 1);
        ps->colorOverLifetime.end = Color(1, 1, 1, 0);
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.start = 0.7f;
        ps->sizeOverLifetime.end = 1.3f;
        // A fixed seed for each system, 4099 to 4101, so the three kinds do not emit in the same
        // pattern.
        ps->randomSeed = 4099u + static_cast<std::uint32_t>(i);
        renderers[i] = g->AddComponent<ParticleSystemRenderer>();
        renderers[i]->SetSharedMaterial(Assets::FindMaterial(s.material));
        renderers[i]->SetCastShadows(false);
    }
    colour->cloud = renderers[0];
    colour->slash_circle_1 = renderers[1];
    colour->slash_circle_2 = renderers[2];
    return dust;
}

void AddColorInfo(GameObject& figure, Renderer* color, Renderer* color_2, bool isBoss,
                  const std::vector<Renderer*>& otherParts) {
    auto* info = figure.AddComponent<ColorInfo>();
    info->color = color;
    info->color_2 = color_2;
    info->isBoss = isBoss;
    for (Renderer* r : otherParts)
        info->otherParts.emplace_back(r);
}

void AddJellyColorInfo(GameObject& jelly) {
    // The still model's renderer, on the jelly's root object; it may be null.
    Renderer* still = jelly.GetComponent<MeshRenderer>();
    Renderer* body = nullptr;
    std::vector<Renderer*> limbs;
    if (Transform* model = jelly.transform().Find("Animated"))
        for (Transform* part : model->children())
            if (auto* r = part->gameObject().GetComponent<SkinnedMeshRenderer>()) {
                // The first skinned child named "Body" is the body, and every other skinned child
                // counts as a limb. Only direct children of "Animated" are visited, and those
                // without a skinned renderer are left out and keep their materials.
                if (!body && part->gameObject().name == "Body")
                    body = r;
                else
                    limbs.push_back(r);
            }
    // Without a walking body the still model moves up to the first place and the second stays
    // null, so it is not listed twice.
    AddColorInfo(jelly, body ? body : still, body ? still : nullptr, false, limbs);
}

void AddBossColorInfo(EnemyBoss& boss) {
    // The `true` marks the figure as the boss, which is tinted instead of dressed.
    AddColorInfo(boss.gameObject(), boss.animatedModel.Get(), boss.fallModel.Get(), true);
}

void AddGameOverPicture(DroneColorManager& drone) {
    // A drone without a body renderer gets no picture component.
    MeshRenderer* body = drone.DroneBody.Get();
    if (!body)
        return;
    // On the body's own object, after the skin manager, whose start-up dresses it first.
    body->gameObject().AddComponent<SendColorInfo>()->self = body;
}

} // namespace sawfly
