/*
 * Makes the endgame boss from code: its meshes, face pictures, screen cracks and animation clips,
 * and the scene object that uses them. RegisterBossContent fills Assets by name and BuildBoss then
 * looks those names up, so registration has to come first. Meshes are joined from coloured
 * primitives, and pictures are lists of distance-function shapes painted when their pixels are
 * needed. The clips are plain functions of time that pose the child called "Puppet" and its fists.
 * The fall clip and the still model the saw cuts share one set of pose constants, so one can
 * replace the other without a jump.
 */
#include "content/endgame/EndgameParts.h"

#include "game/cutting/MeshInformation.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/EnemyFaceExpression.h"
#include "game/endgame/EnemyParts.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerScript.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace sawfly {
namespace endgame {

using N = EndgameAssetNames;
constexpr float kPi = math::kPi;

namespace {

// The boss is built 3.5 units tall and shown at this scale, to fit the close-up camera.
constexpr float kBossScale = 0.95f;
// Head and shoulder places are shared by the body mesh, the face and the worn parts, so moving one
// of these moves whatever is attached there.
constexpr float kHeadY = 2.75f;
constexpr float kHeadR = 0.62f;
constexpr float kShoulderX = 0.95f;
constexpr float kShoulderY = 2.15f;
// The fall leaves the body on its back, head away from the drone.
const Vec3 kFallAngles(90, 0, 0);
// Lying down turns the torso's depth into its height. Its back reaches 0.95 * 0.82 = 0.779 behind
// the middle, so a lift of 0.78 rests it just on the ground.
const Vec3 kFallLift(0, 0.78f, 0);

// The boss faces -z, where the belly bulges out. Fists, hats, shoulder pads and armour are left
// out because they are separate objects that move or get hidden on their own.
Mesh BossBody() {
    return Combine({
        Part(MakeCapsule(0.28f, 0.95f, 12, 3), TRS({-0.38f, 0.47f, 0}), kSkinDark),
        Part(MakeCapsule(0.28f, 0.95f, 12, 3), TRS({0.38f, 0.47f, 0}), kSkinDark),
        Part(MakeSphere(0.95f, 24, 16), TRS({0, 1.55f, 0}, {}, {1, 1.05f, 0.82f}), kSkin),
        Part(MakeSphere(0.6f, 20, 12), TRS({0, 1.35f, -0.5f}, {}, {1, 1, 0.45f}), kBelly),
        Part(MakeSphere(kHeadR, 24, 16), TRS({0, kHeadY, 0}), Color(0.62f, 0.28f, 0.78f)),
        Part(MakeCapsule(0.22f, 1.1f, 12, 3), TRS({-1.0f, 1.65f, -0.1f}, {0, 0, -35}), kSkin),
        Part(MakeCapsule(0.22f, 1.1f, 12, 3), TRS({1.0f, 1.65f, -0.1f}, {0, 0, 35}), kSkin),
    });
}

// The body as the fall leaves it, centred on its bounds; `centre` is where that centre lies in
// the boss's space.
Mesh FallenBody(Vec3& centre) {
    // Uses the same lift and angles as the last moment of the "BossFall" clip. The white passed
    // here has no effect, since the colours are cleared below.
    Mesh m = Part(BossBody(), TRS(kFallLift, kFallAngles), Color(1, 1, 1));
    // Recentring has to follow the turn, as the bounds of the lying body differ from those of the
    // standing one.
    centre = Recentre(m);
    m.colors.clear(); // one colour: the material's, which is also the cut's
    return m;
}

// Hats are modelled with their base near y = 0, so one attachment height serves all three.
Mesh Crown() {
    Mesh m = Part(MakeCylinder(0.46f, 0.28f, 24), TRS({0, 0.14f, 0}), kGold);
    for (int i = 0; i < 6; ++i) {
        // Six points 60 degrees apart, the first at the front (-z). The jewels sit at radius 0.4 *
        // 1.12 = 0.448 and, being 0.07 in radius, stand out from the 0.46 band.
        const float a = 2 * kPi * static_cast<float>(i) / 6;
        const Vec3 at(0.4f * std::sin(a), 0.42f, -0.4f * std::cos(a));
        Append(m, Part(MakeCone(0.11f, 0.3f, 10), TRS(at), kGold));
        Append(m, Part(MakeSphere(0.07f, 10, 6), TRS({at.x * 1.12f, 0.14f, at.z * 1.12f}), kRed));
    }
    return m;
}

Mesh Helmet() {
    Mesh m = Part(MakeSphere(0.66f, 24, 12), TRS({0, 0, 0}, {}, {1, 0.72f, 1}), kSteel);
    Append(m, Part(MakeCylinder(0.68f, 0.1f, 24), TRS({0, 0.02f, 0}), kGold));
    // Turning by +55 about z leans the left horn towards -x; the right one gets the opposite sign,
    // so both point outwards.
    Append(m, Part(MakeCone(0.12f, 0.7f, 12), TRS({-0.62f, 0.42f, 0}, {0, 0, 55}), kIvory));
    Append(m, Part(MakeCone(0.12f, 0.7f, 12), TRS({0.62f, 0.42f, 0}, {0, 0, -55}), kIvory));
    return m;
}

Mesh TopHat() {
    Mesh m = Part(MakeCylinder(0.68f, 0.06f, 24), TRS({0, 0.03f, 0}), kBlack);
    Append(m, Part(MakeCylinder(0.4f, 0.75f, 24), TRS({0, 0.4f, 0}), kBlack));
    // The band is 0.01 wider than the hat, which keeps the two surfaces from flickering through
    // each other.
    Append(m, Part(MakeCylinder(0.41f, 0.13f, 24), TRS({0, 0.14f, 0}), kRed));
    return m;
}

// A shoulder pad of the set that goes with hat `kind`; `side` is -1 left, +1 right.
Mesh Shoulder(int kind, float side) {
    // The kinds follow the order of the hat meshes: 0 crown, 1 helmet, and anything else is
    // dressed like the top hat.
    const Color pad = kind == 0 ? kGold : kind == 1 ? kSteel : kBlack;
    const Color spike = kind == 0 ? kGold : kind == 1 ? kIvory : kRed;
    Mesh m = Part(MakeSphere(0.44f, 20, 10), TRS({0, 0, 0}, {}, {1, 0.62f, 1}), pad);
    Append(m, Part(MakeTorus(0.4f, 0.06f, 20, 8), TRS({0, -0.05f, 0}), spike));
    // Three spikes in a row from front to back. The sign of `side` flips both their offset and
    // their lean, so the two pads mirror each other.
    for (int i = -1; i <= 1; ++i)
        Append(m, Part(MakeCone(0.09f, 0.38f, 10),
                       TRS({side * 0.12f, 0.3f, 0.22f * static_cast<float>(i)}, {0, 0, -side * 25}), spike));
    return m;
}

Mesh ChestArmor() {
    Mesh m = Part(MakeBox({1.1f, 0.8f, 0.2f}), TRS({0, 0, 0}), kSteel);
    // The trims are larger than the plate in width and depth, so they stand 0.02 proud of its
    // front instead of sharing its surface.
    Append(m, Part(MakeBox({1.16f, 0.09f, 0.24f}), TRS({0, 0.36f, 0}), kGold));
    Append(m, Part(MakeBox({1.16f, 0.09f, 0.24f}), TRS({0, -0.36f, 0}), kGold));
    Append(m, Part(MakeSphere(0.15f, 14, 8), TRS({0, 0.02f, -0.11f}, {}, {1, 1, 0.5f}), kRed));
    return m;
}

Mesh Fist() {
    Mesh m = Part(MakeSphere(0.36f, 18, 12), TRS({0, 0, 0}), kRed);
    // The cuff sits on the +z side, behind the glove, and is turned to lie along z, the direction
    // of the punch.
    Append(m, Part(MakeCylinder(0.26f, 0.22f, 16), TRS({0, 0, 0.34f}, {90, 0, 0}), kIvory));
    return m;
}

// ---------------------------------------------------------------- pictures

using Sdf = std::function<float(Vec2)>; // signed distance in pixels, negative inside

float Circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}
// An approximation: the edge is exact, but away from it the distance is scaled by the shorter
// radius. With radii 60 and 58, a point 1 pixel outside on the long side reads about 0.97.
float Ellipse(Vec2 p, Vec2 c, Vec2 r) {
    const Vec2 q = (p - c) / r;
    return (glm::length(q) - 1) * std::min(r.x, r.y);
}
// Projects p onto the segment and clamps to its ends, which gives round caps. The 1e-6 floor
// avoids dividing by zero when a equals b, and the result is then a dot.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * h) - halfWidth;
}
// An arc of radius r around c from angle a0 to a1 (radians), drawn as a thick line.
float Arc(Vec2 p, Vec2 c, float r, float a0, float a1, float halfWidth) {
    // The curve is cut into 24 straight pieces and the nearest one counts. A full circle thus has
    // pieces of 15 degrees.
    float d = 1e9f;
    const int steps = 24;
    Vec2 prev = c + r * Vec2(std::cos(a0), std::sin(a0));
    for (int i = 1; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
        const Vec2 next = c + r * Vec2(std::cos(a), std::sin(a));
        d = std::min(d, Segment(p, prev, next, halfWidth));
        prev = next;
    }
    return d;
}

// Shapes painted one over another. The painting is kept as steps and done when the
// texture's pixels are first needed (never, in a run without a window).
struct Picture {
    using Step = std::function<void(std::vector<Color>&, int)>;
    int size;
    // Run in the order they were added, so later shapes cover earlier ones.
    std::vector<Step> steps;
    explicit Picture(int s) : size(s) {}

    // Paints the shape over what is there, antialiased over one pixel, within a box.
    Picture& Paint(const Sdf& shape, Color c, Vec2 lo = Vec2(-1e9f), Vec2 hi = Vec2(1e9f)) {
        // Everything is captured by value, because the step runs long after the caller's shape and
        // colours are gone.
        steps.push_back([shape, c, lo, hi](std::vector<Color>& px, int size) {
            // The box is clipped to the picture, so shapes may run off the edge. The default
            // limits of 1e9 mean the whole picture and still fit in an int.
            const int x0 = std::max(0, static_cast<int>(lo.x)), y0 = std::max(0, static_cast<int>(lo.y));
            const int x1 = std::min(size, static_cast<int>(hi.x) + 1),
                      y1 = std::min(size, static_cast<int>(hi.y) + 1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    // Coverage is sampled at the pixel's centre: half a pixel inside gives 1, on
                    // the edge 0.5, half a pixel outside 0.
                    const float a = std::clamp(0.5f - shape(Vec2(x + 0.5f, y + 0.5f)), 0.f, 1.f) * c.a;
                    if (a <= 0)
                        continue;
                    Color& d = px[static_cast<size_t>(y * size + x)];
                    // Colours are kept unmultiplied by alpha, so the blend is divided by the
                    // resulting alpha. Half coverage over an empty pixel gives alpha 0.5 and the
                    // shape's own colour, with none of the white backdrop mixed in.
                    const float out = a + d.a * (1 - a);
                    auto mix = [&](float s, float t) {
                        return out > 0 ? (s * a + t * d.a * (1 - a)) / out : s;
                    };
                    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
                }
        });
        return *this;
    }
    // Limits the work to the line's surroundings, which matters for the cracks with their many
    // lines on a 512-pixel picture. The extra 2 pixels leave room for the soft edge.
    Picture& Line(Vec2 a, Vec2 b, float halfWidth, Color c) {
        const Vec2 pad(halfWidth + 2);
        return Paint([=](Vec2 p) { return Segment(p, a, b, halfWidth); }, c, glm::min(a, b) - pad,
                     glm::max(a, b) + pad);
    }

    // Copies the size and steps into the painter, so the Picture itself may go out of scope before
    // the pixels are made. Shapes added afterwards do not reach a texture that was already
    // created.
    TexturePtr Texture(const char* name) const {
        auto tex = sawfly::Texture::Painted(
            name, size, size, Color32(255, 255, 255, 0), [size = size, steps = steps](sawfly::Texture& t) {
                // Starts from transparent white, so whatever no shape covers stays see-through.
                std::vector<Color> px(static_cast<size_t>(size * size), Color(1, 1, 1, 0));
                for (const Step& step : steps)
                    step(px, size);
                for (size_t i = 0; i < px.size(); ++i)
                    t.pixels[i] = Color32::FromColor(px[i]);
            });
        tex->wrapMode = TextureWrapMode::Clamp;
        return tex;
    }
    void RegisterTexture(const char* name) const { Assets::Register(name, Texture(name)); }
    // The texture and the sprite go in under one name and share the same texture object.
    void RegisterSprite(const char* name) const {
        TexturePtr tex = Texture(name);
        Assets::Register(name, tex);
        Assets::Register(name, Sprite::Create(name, tex));
    }
};

// Face pictures are this many pixels square. Their y runs upwards: brows lie near 92, mouths near
// 40.
constexpr int kFace = 128;
const Color kFaceSkin{0.74f, 0.44f, 0.88f};
const Color kInk{0.10f, 0.04f, 0.14f};
const Color kWhite{1, 1, 1};

Picture FaceBase() {
    Picture p(kFace);
    p.Paint([](Vec2 q) { return Ellipse(q, {64, 62}, {60, 58}); }, kFaceSkin);
    return p;
}

void Brow(Picture& p, Vec2 a, Vec2 b) {
    p.Line(a, b, 4.5f, kInk);
}

// The outline is a larger dark disc beneath the white one, 2.5 pixels wider all round. `pupil` is
// an offset from the eye's centre, not a position.
void RoundEye(Picture& p, Vec2 c, float r, Vec2 pupil, float pupilR) {
    p.Paint([=](Vec2 q) { return Circle(q, c, r + 2.5f); }, kInk);
    p.Paint([=](Vec2 q) { return Circle(q, c, r); }, kWhite);
    p.Paint([=](Vec2 q) { return Circle(q, c + pupil, pupilR); }, kInk);
}

// Each block starts from a fresh base and registers its own texture. In the shapes, the larger of
// two distances keeps what both cover and the smaller joins them.
void RegisterFaces() {
    { // a smug grin under angry brows
        Picture p = FaceBase();
        Brow(p, {26, 92}, {52, 82});
        Brow(p, {102, 92}, {76, 82});
        // Angles from 0.2 to just under pi trace the upper half of a circle, so the eye arches
        // upwards.
        p.Paint([](Vec2 q) { return Arc(q, {40, 66}, 11, 0.2f, kPi - 0.2f, 3.5f); }, kInk);
        p.Paint([](Vec2 q) { return Arc(q, {88, 66}, 11, 0.2f, kPi - 0.2f, 3.5f); }, kInk);
        // The half-plane below y = 42 cuts the ellipse flat on top, which turns it into a grin.
        p.Paint([](Vec2 q) { return std::max(Ellipse(q, {64, 40}, {32, 20}), q.y - 42); }, kInk);
        p.Paint(
            [](Vec2 q) {
                // The teeth are the part of a smaller ellipse between y = 30 and y = 40, so a dark
                // rim of the mouth stays visible around them.
                return std::max(Ellipse(q, {64, 40}, {28, 16}), std::max(q.y - 40, 30 - q.y));
            },
            kWhite);
        for (int i = -2; i <= 2; ++i)
            p.Line({64.f + 11.f * static_cast<float>(i), 40}, {64.f + 11.f * static_cast<float>(i), 30}, 1,
                   kInk);
        p.RegisterTexture(N::kFaceHappy);
    }
    { // wide tiny-pupilled eyes, a wobbly mouth, sweat
        Picture p = FaceBase();
        Brow(p, {28, 86}, {50, 96});
        Brow(p, {100, 86}, {78, 96});
        RoundEye(p, {42, 72}, 13, {5, 0}, 3.5f);
        RoundEye(p, {86, 72}, 13, {5, 0}, 3.5f);
        // Six strokes of 9 pixels from x = 36 to 90. Heights alternate between 42 and 34, so each
        // stroke begins where the last one ended.
        for (int i = 0; i < 6; ++i) {
            const float x0 = 36 + 9.f * static_cast<float>(i);
            p.Line({x0, i % 2 ? 34.f : 42.f}, {x0 + 9, i % 2 ? 42.f : 34.f}, 3, kInk);
        }
        p.Paint(
            [](Vec2 q) {
                // A disc joined with a thin line above it makes a drop.
                return std::min(Circle(q, {108, 52}, 6), Segment(q, {108, 55}, {104, 68}, 2));
            },
            {0.35f, 0.7f, 1, 1});
        p.Paint([](Vec2 q) { return Circle(q, {16, 74}, 4.5f); }, {0.35f, 0.7f, 1, 1});
        p.RegisterTexture(N::kFacePanic);
    }
    { // crossed-out eyes, a frown and the tongue out
        Picture p = FaceBase();
        for (Vec2 c : {Vec2(42, 74), Vec2(86, 74)}) {
            p.Line(c + Vec2(-10, -10), c + Vec2(10, 10), 4, kInk);
            p.Line(c + Vec2(-10, 10), c + Vec2(10, -10), 4, kInk);
        }
        // The top of a circle centred low on the chin: highest in the middle at y = 44 and
        // drooping at both ends.
        p.Paint([](Vec2 q) { return Arc(q, {64, 18}, 26, 0.6f, kPi - 0.6f, 4); }, kInk);
        p.Paint(
            [](Vec2 q) {
                return std::max(Ellipse(q, {74, 30}, {9, 13}), q.y - 36);
            },
            {1, 0.45f, 0.6f, 1});
        p.Paint([](Vec2 q) { return Arc(q, {64, 104}, 8, 0.3f, 2 * kPi - 0.3f, 2); }, kInk); // a bump
        p.RegisterTexture(N::kFaceDefeated);
    }
    { // round eyes, raised brows, an open mouth
        Picture p = FaceBase();
        Brow(p, {28, 100}, {52, 104});
        Brow(p, {100, 100}, {76, 104});
        RoundEye(p, {42, 76}, 15, {0, 0}, 5);
        RoundEye(p, {86, 76}, 15, {0, 0}, 5);
        p.Paint([](Vec2 q) { return Ellipse(q, {64, 34}, {14, 18}); }, kInk);
        p.Paint([](Vec2 q) { return Ellipse(q, {64, 30}, {9, 9}); }, {0.85f, 0.2f, 0.3f, 1});
        p.RegisterTexture(N::kFaceShock);
    }
    { // a content cat: closed eyes, a w-mouth, whiskers, blush
        Picture p = FaceBase();
        // From pi to 2 pi the arc follows the lower half of the circle, so the closed eyes curve
        // downwards.
        p.Paint([](Vec2 q) { return Arc(q, {42, 76}, 10, kPi + 0.3f, 2 * kPi - 0.3f, 3.5f); }, kInk);
        p.Paint([](Vec2 q) { return Arc(q, {86, 76}, 10, kPi + 0.3f, 2 * kPi - 0.3f, 3.5f); }, kInk);
        // This arc ends at (64, 48), exactly where the next begins, and the pair forms the w.
        p.Paint([](Vec2 q) { return Arc(q, {56, 48}, 8, kPi + 0.2f, 2 * kPi, 3); }, kInk);
        p.Paint([](Vec2 q) { return Arc(q, {72, 48}, 8, kPi, 2 * kPi - 0.2f, 3); }, kInk);
        p.Paint([](Vec2 q) { return Ellipse(q, {64, 56}, {5, 3.5f}); }, {1, 0.5f, 0.65f, 1});
        for (float dy : {-6.f, 2.f}) {
            p.Line({8, 54 + dy * 1.5f}, {36, 52 + dy}, 1.5f, kInk);
            p.Line({120, 54 + dy * 1.5f}, {92, 52 + dy}, 1.5f, kInk);
        }
        // An alpha of 0.7 lets the skin show through the blush.
        p.Paint([](Vec2 q) { return Circle(q, {28, 60}, 7); }, {1, 0.55f, 0.7f, 0.7f});
        p.Paint([](Vec2 q) { return Circle(q, {100, 60}, 7); }, {1, 0.55f, 0.7f, 0.7f});
        p.RegisterTexture(N::kFaceCat);
    }
}

// A crack in the screen glass: jagged radial cracks from an impact point, their branches and
// broken rings between them, dark-edged with a light core.
void RegisterCrack(const char* name, unsigned seed) {
    constexpr int kSide = 512;
    Picture p(kSide);
    // All variation comes from this one generator. Adding or removing a draw anywhere changes
    // everything drawn after it, so a seed then gives a different crack.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    // Stays near the middle: on a side of 512, x falls between about 179 and 333 and y between
    // about 205 and 333.
    const Vec2 impact(kSide * (0.35f + 0.3f * u(rng)), kSide * (0.4f + 0.25f * u(rng)));
    const Color edge{0.05f, 0.06f, 0.08f, 0.55f}, core{0.95f, 0.98f, 1, 0.9f};
    std::vector<std::pair<Vec2, Vec2>> lines;

    // Gives 11 to 14 rays.
    const int rays = 11 + static_cast<int>(u(rng) * 4);
    std::vector<std::vector<Vec2>> paths;
    for (int r = 0; r < rays; ++r) {
        // Each ray starts within the first 60 percent of its own slice, so neighbours cannot start
        // on top of each other. With 12 rays a slice is 30 degrees and the starts are at least 12
        // apart.
        float angle = 2 * kPi * (static_cast<float>(r) + 0.6f * u(rng)) / static_cast<float>(rays);
        std::vector<Vec2> path{impact};
        Vec2 at = impact;
        // Some rays run past the picture's border; Paint clips them.
        const float reach = kSide * (0.35f + 0.6f * u(rng));
        for (float run = 0; run < reach;) {
            const float step = 18 + 26 * u(rng);
            // Turns by at most 0.25 radians a step, and the turns add up, which makes the ray
            // jagged but keeps its general direction.
            angle += (u(rng) - 0.5f) * 0.5f;
            at += step * Vec2(std::cos(angle), std::sin(angle));
            run += step;
            path.push_back(at);
            if (u(rng) < 0.12f) { // a branch
                // Leaves the ray on a random side, 0.4 to 0.9 radians off. Its pieces go into
                // `lines` but not `path`, so the rings do not attach to branches.
                float b = angle + (u(rng) < 0.5f ? -1.f : 1.f) * (0.4f + 0.5f * u(rng));
                Vec2 q = at;
                for (int k = 0; k < 3; ++k) {
                    const Vec2 next = q + (14 + 18 * u(rng)) * Vec2(std::cos(b), std::sin(b));
                    lines.emplace_back(q, next);
                    q = next;
                    b += (u(rng) - 0.5f) * 0.6f;
                }
            }
        }
        for (size_t i = 1; i < path.size(); ++i)
            lines.emplace_back(path[i - 1], path[i]);
        // The path is moved away here, so its segments have to be collected before this line.
        paths.push_back(std::move(path));
    }
    // Broken rings: between neighbouring rays at the same step, now and then.
    for (size_t ring : {2u, 4u, 7u})
        for (size_t r = 0; r < paths.size(); ++r) {
            const auto& a = paths[r];
            // The remainder pairs the last ray with the first and closes the ring.
            const auto& b = paths[(r + 1) % paths.size()];
            // Index 0 is the impact point, so `ring` counts steps outwards. The shortest reach,
            // about 179 pixels, takes at least five steps of up to 44, so rings 2 and 4 fit on
            // each ray and only ring 7 can miss one.
            if (ring < a.size() && ring < b.size() && u(rng) < 0.7f)
                lines.emplace_back(a[ring], b[ring] + Vec2(u(rng) * 6 - 3, u(rng) * 6 - 3));
        }
    // All the dark edges go down before any light core. Drawn line by line, the edge of one crack
    // would cut across the core of another wherever they cross.
    for (const auto& [a, b] : lines)
        p.Line(a, b, 2.6f, edge);
    for (const auto& [a, b] : lines)
        p.Line(a, b, 1.0f, core);
    // The shattered spot where the punch landed.
    p.Paint([impact](Vec2 q) { return Circle(q, impact, 16); }, {1, 1, 1, 0.35f}, impact - Vec2(20),
            impact + Vec2(20));
    p.Paint([impact](Vec2 q) { return Circle(q, impact, 6); }, {1, 1, 1, 0.7f}, impact - Vec2(10),
            impact + Vec2(10));
    p.RegisterSprite(name);
}

// ---------------------------------------------------------------- clips

Transform* Puppet(GameObject& boss) {
    // Clips receive the boss object and find the puppet by name, so this has to match the name
    // given in BuildBoss. A clip that finds none changes nothing.
    return boss.transform().Find("Puppet");
}

// Eases from 0 to 1 with a level start and finish. The clamp lets the clips pass times before or
// after a movement: (t - 0.55) / 0.2 is held at 0 until 0.55 s and at 1 from 0.75 s.
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Resting places in the puppet's space, near the lower ends of the arms. BuildBoss puts the fists
// here and the clips move them from here.
const Vec3 kFistLeft(-1.25f, 1.25f, -0.35f);
const Vec3 kFistRight(1.25f, 1.25f, -0.35f);

// Either fist may be missing; it is then skipped.
void PoseFists(Transform& puppet, const Vec3& left, const Vec3& right) {
    if (Transform* l = puppet.Find("FistLeft"))
        l->SetLocalPosition(left);
    if (Transform* r = puppet.Find("FistRight"))
        r->SetLocalPosition(right);
}

// Each clip sets the puppet's position, angles, scale and both fists, so nothing of the previous
// clip's pose, such as the idle squash, is left behind.
void RegisterBossClips() {
    auto idle = std::make_shared<AnimationClip>("BossIdle", 1.6f, true, [](GameObject& boss, float t) {
        Transform* puppet = Puppet(boss);
        if (!puppet)
            return;
        // One full sine turn over the clip's length, so the end meets the start and the loop does
        // not jerk.
        const float s = std::sin(t / 1.6f * 2 * kPi);
        puppet->SetLocalPosition(Vec3(0));
        puppet->SetLocalEulerAngles(Vec3(0, 0, 2 * s));
        puppet->SetLocalScale(Vec3(1 - 0.02f * s, 1 + 0.03f * s, 1));
        PoseFists(*puppet, kFistLeft + Vec3(0, 0.08f * s, 0), kFistRight + Vec3(0, -0.08f * s, 0));
    });
    // The fist lands 0.75 s in, when the crack shows.
    auto punch = std::make_shared<AnimationClip>("BossPunch", 1.0f, false, [](GameObject& boss, float t) {
        Transform* puppet = Puppet(boss);
        if (!puppet)
            return;
        // The wind-up is complete at 0.5 s and fades between 0.55 and 0.75 s while the strike
        // grows; the strike holds until 0.8 s and is gone at 1 s. At 0.65 s both are 0.5. Both end
        // at 0, which is also the pose the idle clip starts from.
        const float windUp = Smooth(t / 0.5f) * (1 - Smooth((t - 0.55f) / 0.2f));
        const float strike = Smooth((t - 0.55f) / 0.2f) * (1 - Smooth((t - 0.8f) / 0.2f));
        puppet->SetLocalScale(Vec3(1));
        puppet->SetLocalPosition(Vec3(0, 0, -0.3f * strike));
        puppet->SetLocalEulerAngles(Vec3(14 * strike - 6 * windUp, 0, -4 * windUp));
        const Vec3 back = kFistRight + Vec3(0.2f, 0.35f, 0.55f);
        // Well forward along -z, towards the viewer, and pulled in close to the middle.
        const Vec3 hit(0.35f, 2.0f, -2.8f);
        // The wind-up blend is the inner one, so at full strike the fist is exactly at `hit`
        // whatever the wind-up still says.
        PoseFists(*puppet, kFistLeft, glm::mix(glm::mix(kFistRight, back, windUp), hit, strike));
    });
    auto fall = std::make_shared<AnimationClip>("BossFall", 1.2f, false, [](GameObject& boss, float t) {
        Transform* puppet = Puppet(boss);
        if (!puppet)
            return;
        const float k = Smooth(t / 1.2f);
        // A single hop of up to 0.15, highest halfway. It is set to 0 at the end because the sine
        // of a rounded pi is not quite 0, and the end must match the fallen model.
        const float bounce = k >= 1 ? 0 : 0.15f * std::sin(k * kPi);
        puppet->SetLocalScale(Vec3(1));
        puppet->SetLocalEulerAngles(kFallAngles * k);
        puppet->SetLocalPosition(kFallLift * k + Vec3(0, bounce, 0));
        PoseFists(*puppet, kFistLeft + Vec3(-0.3f, 0.4f, 0) * k, kFistRight + Vec3(0.3f, 0.4f, 0) * k);
    });
    Assets::Register(idle->name, idle);
    Assets::Register(punch->name, punch);
    Assets::Register(fall->name, fall);
    auto controller = std::make_shared<AnimatorController>(N::kBossController);
    controller->AddState(N::kIdleState, idle);
    controller->AddState(N::kPunchState, punch);
    controller->AddState(N::kFallState, fall);
    // The punch leads back to idle; no such transition is added for the fall.
    controller->AddExitTransition(N::kPunchState, N::kIdleState, 1);
    controller->defaultState = N::kIdleState;
    Assets::Register(controller->name, controller);
}

// Sets up a one-off spray: no steady rate, no loop and no automatic start, with `count` particles
// at time 0. The particles live in world space, so they do not follow the boss once thrown.
ParticleSystem* Burst(World& w, Transform* parent, const std::string& name, const Color& a, const Color& b,
                      int count) {
    GameObject* g = Child(w, name, parent, {0, 2, 0});
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.4f;
    ps->startLifetime = MinMaxFloat(0.6f, 1.1f);
    ps->startSpeed = MinMaxFloat(2.5f, 5.5f);
    ps->startSize = MinMaxFloat(0.08f, 0.2f);
    ps->startColor = MinMaxColor(a, b);
    ps->gravityModifier = 0.8f;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, count}};
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->shape.radius = 0.25f;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    g->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(Assets::FindMaterial("EndgameSpark"));
    return ps;
}

} // namespace

// Creates the boss under `container` and links its components to each other and to the given
// player and generator. The pieces are found by name in Assets, so RegisterBossContent must have
// run before this.
EnemyBoss* BuildBoss(World& w, Transform* container, LevelGenerator* generator, PlayerScript* player) {
    GameObject* bossObject = Child(w, "Boss", container);
    // Set on the root, so the fallen model, the collider and the parts all shrink with it.
    bossObject->transform().SetLocalScale(Vec3(kBossScale));
    auto* boss = bossObject->AddComponent<EnemyBoss>();
    auto* parts = bossObject->AddComponent<EnemyParts>();
    auto* face = bossObject->AddComponent<EnemyFaceExpression>();
    auto* animator = bossObject->AddComponent<Animator>();
    animator->SetController(Assets::FindController(N::kBossController));
    boss->PS = player;
    boss->LC = generator;
    boss->EP = parts;
    boss->EFE = face;
    boss->self = animator;
    boss->punchAnimation = N::kPunchState;
    boss->fallAnimation = N::kFallState;

    // Holds whatever the clips move. The fallen model and the bursts hang on the boss object
    // instead, so the animation does not turn them.
    GameObject* puppet = Child(w, "Puppet", &bossObject->transform());
    auto* body = puppet->AddComponent<SkinnedMeshRenderer>();
    body->SetSharedMesh(Assets::FindMesh("BossBody"));
    body->SetSharedMaterial(Assets::FindMaterial("EndgameVertex"));
    boss->animatedModel = body;
    Transform* pt = &puppet->transform();

    // The flat face floats 0.02 in front of the head's foremost point; any deeper and the round
    // head would cut through it.
    GameObject* faceObject = Child(w, "Face", pt, {0, kHeadY + 0.04f, -kHeadR - 0.02f});
    face->faceObject = Visual(faceObject, "BossFace", "BossFaceMaterial");
    face->Happy.SetName(N::kFaceHappy);
    face->Panic.SetName(N::kFacePanic);
    face->Defeated.SetName(N::kFaceDefeated);
    face->Shock.SetName(N::kFaceShock);
    face->Cat.SetName(N::kFaceCat);

    // PoseFists looks for these two names.
    Visual(Child(w, "FistLeft", pt, kFistLeft), "BossFist", "EndgameVertex");
    Visual(Child(w, "FistRight", pt, kFistRight), "BossFist", "EndgameVertex");

    // z = -0.78 is just about the front of the torso, 0.95 * 0.82 = 0.779 from its middle.
    GameObject* armor = Child(w, "Armor", pt, {0, 1.55f, -0.78f});
    Visual(armor, "BossArmor", "EndgameVertex");
    parts->Armor = armor;
    // The hat and the two pads with the same index form a set, and the three lists are filled in
    // step to keep it so.
    for (int i = 0; i < N::kHatCount; ++i) {
        const std::string k = std::to_string(i);
        GameObject* hat = Child(w, "Hat" + k, pt, {0, kHeadY + kHeadR * 0.78f, 0});
        Visual(hat, ("BossHat" + k).c_str(), "EndgameVertex");
        GameObject* left = Child(w, "LeftShoulder" + k, pt, {-kShoulderX, kShoulderY, 0});
        Visual(left, ("BossShoulderL" + k).c_str(), "EndgameVertex");
        GameObject* right = Child(w, "RightShoulder" + k, pt, {kShoulderX, kShoulderY, 0});
        Visual(right, ("BossShoulderR" + k).c_str(), "EndgameVertex");
        for (GameObject* g : {hat, left, right})
            g->SetActive(false); // the worn set is chosen at start-up
        parts->Hats.emplace_back(hat);
        parts->LeftShoulders.emplace_back(left);
        parts->RightShoulders.emplace_back(right);
    }

    // The still model the saw cuts once the boss has fallen: lying where the fall ends.
    Vec3 centre(0);
    // Called for `centre` alone; the mesh it returns is dropped. The registered mesh comes from
    // the same function, so placing it at this centre puts it where the fall leaves the body.
    FallenBody(centre);
    GameObject* fallen = Child(w, "Fallen", &bossObject->transform(), centre);
    fallen->layer = kCuttableLayer;
    boss->fallModel = Visual(fallen, "BossFallen", "BossFallenMaterial");
    // Hidden at first, with its collider off as well, so it neither shows nor meets the saw while
    // the boss stands.
    boss->fallModel->SetEnabled(false);
    auto* slicer = fallen->AddComponent<BoxCollider>();
    // The mesh is centred on its bounds, so a box of the same size encloses it without an offset.
    // The lookup is used unchecked and needs "BossFallen" to be registered.
    slicer->size = Assets::FindMesh("BossFallen")->bounds().size();
    slicer->isTrigger = true;
    slicer->SetEnabled(false);
    boss->slicerCollider = slicer;
    fallen->AddComponent<Sliceable>()->pieceMass = 3;
    auto* info = fallen->AddComponent<MeshInformation>();
    info->Main = boss->fallModel.Get();
    info->AnimatiedSkinned = puppet;
    boss->MF = info;

    parts->armorExplosion = Burst(w, &bossObject->transform(), "ArmorBurst", kSteel, kGold, 40);
    const Color confetti[3][2] = {
        {{1, 0.3f, 0.4f}, {1, 0.8f, 0.2f}}, {{0.3f, 0.8f, 1}, {0.5f, 1, 0.5f}}, {{0.9f, 0.4f, 1}, {1, 1, 1}}};
    for (int i = 0; i < 3; ++i)
        parts->confetti.emplace_back(Burst(w, &bossObject->transform(), "Confetti" + std::to_string(i),
                                           confetti[i][0], confetti[i][1], 60));
    return boss;
}

// Registers all the boss's assets. The names built with a number at the end are the ones BuildBoss
// puts together from the hat index.
void RegisterBossContent() {
    RegisterMaterial("EndgameSpark", {1, 1, 1}, "Unlit");
    RegisterMaterial("BossFallenMaterial", kSkin);
    Register(BossBody(), "BossBody");
    Vec3 centre(0);
    Register(FallenBody(centre), "BossFallen");
    Register(Quad(0.95f), "BossFace");
    Register(Crown(), "BossHat0");
    Register(Helmet(), "BossHat1");
    Register(TopHat(), "BossHat2");
    for (int i = 0; i < N::kHatCount; ++i) {
        Register(Shoulder(i, -1), "BossShoulderL" + std::to_string(i));
        Register(Shoulder(i, 1), "BossShoulderR" + std::to_string(i));
    }
    Register(ChestArmor(), "BossArmor");
    Register(Fist(), "BossFist");

    // The faces have to be registered before the face material below looks one of them up.
    RegisterFaces();
    // The face the boss starts with.
    auto face = RegisterMaterial("BossFaceMaterial", {1, 1, 1});
    face->SetFloat("_Cull", 0);
    face->SetMainTexture(Assets::FindTexture(N::kFaceHappy));
    // A seed for each crack, 1009, then 8928 and so on, so the pictures differ from each other.
    for (int i = 0; i < N::kCrackCount; ++i)
        RegisterCrack(N::kCracks[i], 1009u + 7919u * static_cast<unsigned>(i));
    RegisterBossClips();
}

} // namespace endgame
} // namespace sawfly
