/*
 * Builds the drone, saw, jelly figures, pickups and finish lines as meshes, materials and clips in
 * code, and registers them with Assets under the FigureNames strings. RegisterFigureContent runs
 * one function per group; these place basic shapes with At, join them with AppendMesh and pass the
 * result to Register or Material_. Nothing is handed back to the caller, so users find the assets
 * by name later. The clips reach a figure's parts by child index, so whoever assembles a jelly
 * must add its children in the order of JellyPart.
 */
#include "content/FigureContent.h"

#include "platform/mesh/MeshBuilders.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>

namespace sawfly {

namespace {

using N = FigureNames;
using Z = FigureSizes;

constexpr Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
}

// Read from right to left: the part is scaled along its own axes, then turned about its own
// origin, then moved. Swapping the factors would stretch turned parts along the wrong axis or
// swing moved ones around the origin.
Mat4 At(const Vec3& p, const Vec3& eulerDegrees = Vec3(0), const Vec3& scale = Vec3(1)) {
    return glm::translate(Mat4(1), p) * glm::mat4_cast(math::FromEuler(eulerDegrees)) *
           glm::scale(Mat4(1), scale);
}

// Takes the mesh by value so that a caller can move a finished one in, and uses one name both as
// the mesh's own and as its key in Assets.
void Register(const char* name, Mesh mesh) {
    auto m = std::make_shared<Mesh>(std::move(mesh));
    m->name = name;
    Assets::Register(name, m);
}

// Registers the material and also returns it for further settings.
MaterialPtr Material_(const char* name, Color c, float gloss = 0.35f, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(name, shader);
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
    // Colours with alpha below 1, here the smoke at 0.8 and the gate panel at 0.32, get their own
    // place in the draw order; opaque ones keep the material's default.
    if (c.a < 1)
        m->renderQueue = 3000;
    Assets::Register(name, m);
    return m;
}

// Bakes the placement into the vertices, so the object that later shows the mesh needs no offset
// or turn of its own.
Mesh Moved(const Mesh& part, const Mat4& m) {
    Mesh out;
    AppendMesh(out, part, m);
    return out;
}

// Every vertex of `mesh` takes colour `c`.
Mesh Tinted(Mesh mesh, Color c) {
    // One colour per position is exactly what AppendMesh asks for before it keeps a part's
    // colours.
    mesh.colors.assign(mesh.positions.size(), c);
    return mesh;
}

// A double cone: a gem standing on its point.
Mesh Gem(float radius, float height, int sides) {
    Mesh gem;
    // The upper cone takes 40 percent of the height and the lower one 60, each shifted by half its
    // own height so that the bases meet at y = 0. A height of 0.2 gives 0.08 above and 0.12 below.
    Mesh cone = MakeCone(radius, height * 0.4f, sides);
    AppendMesh(gem, cone, At({0, height * 0.2f, 0}));
    AppendMesh(gem, MakeCone(radius, height * 0.6f, sides), At({0, -height * 0.3f, 0}, {180, 0, 0}));
    return gem;
}

// Spikes on a ball: cones pointing out along the axes and the cube's diagonals.
Mesh Spikes(float radius) {
    Mesh out;
    const Mesh cone = MakeCone(0.085f, 0.26f, 8);
    // Six axis directions, and the loops below add the eight diagonals, which makes 14 spikes. The
    // diagonals are normalized because the direction also sets the distance from the centre.
    std::vector<Vec3> dirs = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int x : {-1, 1})
        for (int y : {-1, 1})
            for (int z : {-1, 1})
                dirs.push_back(glm::normalize(Vec3(x, y, z)));
    for (const Vec3& d : dirs) {
        Quat q = glm::rotation(Vec3(0, 1, 0), d);
        // From up to straight down there is no single shortest turn, so that spike gets a fixed
        // half turn about X.
        if (d.y < -0.999f)
            q = glm::angleAxis(math::kPi, Vec3(1, 0, 0));
        // The cone is 0.26 tall, so with its middle 0.09 above the surface it reaches from 0.04
        // inside the ball to 0.22 outside. The sunken base leaves no gap on the curved surface.
        const Mat4 m = glm::translate(Mat4(1), d * (radius + 0.09f)) * glm::mat4_cast(q);
        AppendMesh(out, cone, m);
    }
    return out;
}

Mesh Plus(float length, float width, float depth) {
    // Half the bar's width and half its length. The twelve corners run counter-clockwise from the
    // foot of the lower arm, and width must stay below length or the arms vanish.
    const float a = width / 2, b = length / 2;
    const std::vector<Vec2> outline = {{-a, -b}, {a, -b}, {a, -a}, {b, -a}, {b, a},   {a, a},
                                       {a, b},   {-a, b}, {-a, a}, {-b, a}, {-b, -a}, {-a, -a}};
    return MakeExtrusion(outline, depth);
}

Mesh Chevron(float size, float depth) {
    // Here t is the thickness measured along Y, 35 percent of the size. For 0.45 it is 0.1575, and
    // the tip of the upper edge lies at y = 0.225, with the inner corner at 0.0675.
    const float s = size, t = size * 0.35f;
    const std::vector<Vec2> outline = {{-s, -s * 0.5f},    {0, s * 0.5f - t}, {s, -s * 0.5f},
                                       {s, -s * 0.5f + t}, {0, s * 0.5f},     {-s, -s * 0.5f + t}};
    return MakeExtrusion(outline, depth);
}

// A board of `cols` x `rows` squares of two colours, facing -Z, centred on the origin.
Mesh Checker(float width, float height, int cols, int rows, Color a, Color b, float depth) {
    Mesh out;
    const float w = width / static_cast<float>(cols), h = height / static_cast<float>(rows);
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            // Neighbours differ in the parity of i + j, so they never share a colour. The lower
            // left cell has the sum 0 and takes `b`.
            Mesh cell = Tinted(MakeBox({w, h, depth}), (i + j) % 2 ? a : b);
            AppendMesh(out, cell,
                       At({-width / 2 + w * (static_cast<float>(i) + 0.5f),
                           -height / 2 + h * (static_cast<float>(j) + 0.5f), 0}));
        }
    return out;
}

// A hip or shoulder limb: a capsule hanging below its pivot.
Mesh Limb(float radius, float length, int segments = 10, int rings = 3) {
    // The centre is raised by half a radius, so the round top reaches past the pivot into the body
    // and no gap opens as the limb swings. For radius 0.058 and length 0.21 the centre is at
    // -0.076.
    return Moved(MakeCapsule(radius, length, segments, rings), At({0, -length / 2 + radius * 0.5f, 0}));
}

// Measurements shared by the body mesh, the still model and the clips. kArmRest is in degrees, and
// RegisterJelly writes the same 18 as a number, so the two change together.
struct JellyShape {
    static constexpr float kBodyRadius = 0.17f;
    static constexpr float kBodyHeight = 0.44f;
    static constexpr float kBodyY = 0.39f;
    static constexpr float kHipX = 0.075f, kHipY = 0.2f;
    static constexpr float kShoulderX = 0.18f, kShoulderY = 0.47f;
    static constexpr float kArmRest = 18;
};

Mesh JellyBody(int segments = 16, int rings = 5) {
    // The body is slightly wider than deep: 0.17 * 1.06 is about 0.18, which puts its side right
    // at kShoulderX.
    return Moved(MakeCapsule(JellyShape::kBodyRadius, JellyShape::kBodyHeight, segments, rings),
                 At({0, JellyShape::kBodyY, 0}, Vec3(0), {1.06f, 1, 0.94f}));
}

// Sets the local rotation of child `index` of `target`, if there is one.
void Turn(GameObject& target, int index, const Vec3& euler) {
    // A missing child is skipped without a word, so a clip can play on an object that has fewer
    // parts.
    Transform& t = target.transform();
    if (index < t.childCount())
        t.GetChild(index)->SetLocalEulerAngles(euler);
}

void Lift(GameObject& target, int index, float y) {
    Transform& t = target.transform();
    if (index < t.childCount()) {
        Transform* c = t.GetChild(index);
        // The height is set, not added, so playing the clip again and again does not make the part
        // drift; x and z stay as they were.
        Vec3 p = c->localPosition();
        c->SetLocalPosition({p.x, y, p.z});
    }
}

// The animated jelly's children, in order.
enum JellyPart { kBody = 0, kLegL = 1, kLegR = 2, kArmL = 3, kArmR = 4 };

// Each clip works out its pose from the time alone, so skipped frames do no harm. The length
// appears twice, as an argument and as the divisor inside the function, and both must agree for
// the end to meet the start.
void RegisterClips() {
    const float kTau = 2 * math::kPi;
    Assets::Register(N::kPropellerSpin, std::make_shared<AnimationClip>(
                                            N::kPropellerSpin, 0.25f, true, [](GameObject& g, float t) {
                                                // One full turn per pass: at t = 0.0625 the angle is
                                                // 90, and at 0.25 it is 360, the same pose as 0.
                                                g.transform().SetLocalEulerAngles({0, t / 0.25f * 360.f, 0});
                                            }));
    // The blade lies across the saw's forward axis and turns about its own axis.
    Assets::Register(N::kSawSpin,
                     std::make_shared<AnimationClip>(N::kSawSpin, 0.3f, true, [](GameObject& g, float t) {
                         // All three angles are replaced on each call, so the clip has to carry
                         // the 90 degree yaw itself.
                         g.transform().SetLocalEulerAngles({0, 90, -t / 0.3f * 360.f});
                     }));
    Assets::Register(
        N::kPickupBob,
        std::make_shared<AnimationClip>(N::kPickupBob, 2.f, true, [kTau](GameObject& g, float t) {
            g.transform().SetLocalEulerAngles({0, t * 180.f, 0});
            Vec3 p = g.transform().localPosition();
            // The bob swings 0.08 around local y = 0 and overwrites whatever height the object
            // had, so a lasting height belongs on its parent.
            g.transform().SetLocalPosition({p.x, 0.08f * std::sin(t / 2.f * kTau), p.z});
        }));
    Assets::Register(
        N::kCrystalSpin,
        std::make_shared<AnimationClip>(N::kCrystalSpin, 1.5f, true, [kTau](GameObject& g, float t) {
            g.transform().SetLocalEulerAngles({0, t / 1.5f * 360.f, 0});
            Vec3 p = g.transform().localPosition();
            // Same bob around 0.8: the top, 0.84, comes at t = 0.375 and the bottom, 0.76, at
            // 1.125.
            g.transform().SetLocalPosition({p.x, 0.8f + 0.04f * std::sin(t / 1.5f * kTau), p.z});
        }));
    Assets::Register(
        N::kJellyIdle,
        std::make_shared<AnimationClip>(N::kJellyIdle, 1.2f, true, [kTau](GameObject& g, float t) {
            const float s = std::sin(t / 1.2f * kTau);
            Transform& tr = g.transform();
            // The body gets thinner as it gets taller, which reads as breathing rather than
            // growing.
            if (tr.childCount() > kBody)
                tr.GetChild(kBody)->SetLocalScale({1 - 0.03f * s, 1 + 0.04f * s, 1 - 0.03f * s});
            // The legs are set even though they stand still, because another clip may have left
            // them turned.
            Turn(g, kLegL, Vec3(0));
            Turn(g, kLegR, Vec3(0));
            // The arms swing between 10 and 26 degrees from the body, mirrored by the opposite
            // signs.
            Turn(g, kArmL, {0, 0, -JellyShape::kArmRest - 8 * s});
            Turn(g, kArmR, {0, 0, JellyShape::kArmRest + 8 * s});
        }));
    Assets::Register(N::kJellyRun, std::make_shared<AnimationClip>(
                                       N::kJellyRun, 0.5f, true, [kTau](GameObject& g, float t) {
                                           const float s = std::sin(t / 0.5f * kTau);
                                           Transform& tr = g.transform();
                                           // Undoes the squash that the idle clip may have stopped
                                           // in.
                                           if (tr.childCount() > kBody)
                                               tr.GetChild(kBody)->SetLocalScale(Vec3(1));
                                           // The absolute value gives two hops per cycle, one for
                                           // each step, with the peaks at t = 0.125 and 0.375. The
                                           // body mesh already holds its standing height, so this
                                           // lift starts from 0.
                                           Lift(g, kBody, 0.025f * std::fabs(s));
                                           Turn(g, kBody, {6, 0, 4 * s});
                                           Turn(g, kLegL, {40 * s, 0, 0});
                                           Turn(g, kLegR, {-40 * s, 0, 0});
                                           // Each arm swings against the leg on its own side, as
                                           // in a natural run.
                                           Turn(g, kArmL, {-35 * s, 0, -JellyShape::kArmRest});
                                           Turn(g, kArmR, {35 * s, 0, JellyShape::kArmRest});
                                       }));

    auto jelly = std::make_shared<AnimatorController>(N::kJellyController);
    jelly->AddState("Idle", N::kJellyIdle);
    jelly->AddState("Running", N::kJellyRun);
    // The trigger leads to the running state from anywhere, and no transition leads back to idle.
    jelly->AddTransition(AnimatorController::kAnyState, N::kRunningTrigger, "Running");
    jelly->defaultState = "Idle";
    Assets::Register(N::kJellyController, jelly);
}

void RegisterDrone() {
    Mesh body;
    // The scale comes before the quarter turn, so 0.8 shortens the capsule's length, which the
    // turn then lays along Z.
    AppendMesh(body, MakeCapsule(0.3f, 1.15f, 20, 6), At(Vec3(0), {90, 0, 0}, {1.15f, 0.8f, 1}));
    AppendMesh(body, MakeSphere(0.26f, 16, 8), At({0, 0.16f, -0.05f}, Vec3(0), {1, 0.7f, 1.3f}));
    Register(N::kDroneBody, std::move(body));
    Mesh trim;
    AppendMesh(trim, MakeBox({0.7f, 0.06f, 0.5f}), At({0, -0.2f, 0}));
    AppendMesh(trim, MakeCylinder(0.07f, 0.22f, 10), At({0, -0.32f, 0}));
    Register(N::kDroneTrim, std::move(trim));
    Register(N::kDroneEye, Moved(MakeSphere(0.11f, 12, 8), At(Vec3(0), Vec3(0), {1, 1, 0.5f})));
    // The arm is centred on its own middle and runs along Z, so it has to be placed halfway
    // between the body and the rotor.
    Register(N::kDroneArm, MakeBox({0.09f, 0.07f, Z::kPropellerArm}));
    Mesh rotor;
    AppendMesh(rotor, MakeBox({0.62f, 0.025f, 0.09f}), At(Vec3(0), {0, 0, 4}));
    AppendMesh(rotor, MakeBox({0.09f, 0.025f, 0.62f}), At(Vec3(0), {-4, 0, 0}));
    AppendMesh(rotor, MakeCylinder(0.06f, 0.08f, 10), At(Vec3(0)));
    Register(N::kRotor, std::move(rotor));
    Register(N::kRotorGuard, MakeTorus(0.36f, 0.03f, 24, 6));

    Material_(N::kSmoke, Rgb(70, 70, 76, 0.8f), 0, "Particles/Standard");
    Material_(N::kSpark, Rgb(255, 255, 255, 1), 0, "Particles/Additive");
    Material_(N::kCutBurst, Rgb(255, 255, 255, 1), 0, "Particles/Standard");
    // The eye's mesh and material share one name; each is looked up by its own kind.
    Material_(N::kDroneEye, Rgb(120, 240, 255), 0.9f, "Unlit");
}

void RegisterSaw() {
    // Tooth roots lie at 0.44 and tips at 0.55, so kSawRadius is the reach of the tips.
    Register(N::kSawDisc,
             MakeExtrusion(ToothedOutline(14, Z::kSawRadius * 0.8f, Z::kSawRadius), Z::kSawThickness));
    Mesh hub;
    // Turned to lie along the disc's axis, and at 0.176 long against a disc of 0.08 it shows on
    // both faces.
    AppendMesh(hub, MakeCylinder(0.14f, Z::kSawThickness * 2.2f, 14), At(Vec3(0), {90, 0, 0}));
    Register(N::kSawHub, std::move(hub));
    Register(N::kMarker, MakeSphere(0.04f, 6, 4));
    Material_(N::kSawHubMaterial, Rgb(40, 42, 48), 0.6f);
    auto rope = Material_(N::kRope, Rgb(60, 48, 40), 0.1f);
    (void)rope;
}

void RegisterJelly() {
    Register(N::kJellyBody, JellyBody());
    Register(N::kJellyLeg, Limb(0.058f, 0.21f));
    Register(N::kJellyArm, Limb(0.046f, 0.2f));
    Register(N::kJellyEye, MakeSphere(0.052f, 10, 6));
    Register(N::kJellyPupil, MakeSphere(0.027f, 8, 5));
    Material_(N::kEyeWhite, Rgb(255, 255, 255), 0.6f);
    Material_(N::kEyeBlack, Rgb(20, 20, 28), 0.8f);

    // The model the saw cuts: the jelly at rest, in one closed mesh.
    Mesh still = JellyBody();
    // Limb sizes and pivots repeat those of the separate parts above, so that the still model
    // matches the animated one.
    AppendMesh(still, Limb(0.058f, 0.21f), At({-JellyShape::kHipX, JellyShape::kHipY, 0}));
    AppendMesh(still, Limb(0.058f, 0.21f), At({JellyShape::kHipX, JellyShape::kHipY, 0}));
    // The arms hang at the angle the idle clip passes through at t = 0.
    AppendMesh(still, Limb(0.046f, 0.2f),
               At({-JellyShape::kShoulderX, JellyShape::kShoulderY, 0}, {0, 0, -18}));
    AppendMesh(still, Limb(0.046f, 0.2f),
               At({JellyShape::kShoulderX, JellyShape::kShoulderY, 0}, {0, 0, 18}));
    Register(N::kJellyStatic, std::move(still));

    Register(N::kCrystal, Gem(0.075f, 0.2f, 6));
    Material_(N::kCrystalMaterial, Rgb(120, 255, 240), 0.95f, "Unlit");
}

void RegisterPickups() {
    Register(N::kHazardCore, MakeSphere(Z::kHazardRadius, 12, 7));
    Register(N::kHazardSpikes, Spikes(Z::kHazardRadius));
    Material_(N::kHazardMaterial, Rgb(34, 30, 38), 0.7f);
    Material_(N::kHazardSpikeMaterial, Rgb(255, 40, 40), 0.5f, "Unlit");

    Register(N::kHealthCross, Plus(0.56f, 0.2f, 0.16f));
    Material_(N::kHealthMaterial, Rgb(60, 230, 110), 0.5f);
    // The torus is made lying flat, as the rotor guard uses it; the quarter turn stands it upright
    // around the cross.
    Register(N::kHealthRing, Moved(MakeTorus(0.4f, 0.045f, 28, 6), At(Vec3(0), {90, 0, 0})));
    Material_(N::kHealthRingMaterial, Rgb(255, 255, 255), 0.6f, "Unlit");

    Register(N::kGatePost, MakeBox({0.22f, 3.2f, 0.22f}));
    Register(N::kGateBeam, MakeBox({3.4f, 0.28f, 0.28f}));
    Register(N::kGatePanel, MakeBox({3.0f, 2.9f, 0.04f}));
    Register(N::kGateArrow, Chevron(0.45f, 0.06f));
    Material_(N::kGateMaterial, Rgb(40, 220, 255), 0.6f, "Unlit");
    Material_(N::kGatePanelMaterial, Rgb(60, 210, 255, 0.32f), 0.2f, "Unlit");
}

void RegisterLines() {
    Register(N::kFinishPost, MakeBox({0.35f, 11.f, 0.35f}));
    Register(N::kFinishBanner, Checker(8.6f, 1.0f, 16, 2, Rgb(20, 20, 24), Rgb(250, 250, 250), 0.08f));
    Material_(N::kFinishBannerMaterial, Rgb(255, 255, 255), 0.2f, "Unlit");
    Material_(N::kFinishPostMaterial, Rgb(250, 250, 250), 0.4f);
    Mesh strip;
    // Ten boxes of 0.8 with centres from -3.6 to 3.6 cover -4 to 4 without gaps, starting with
    // red.
    for (int i = 0; i < 10; ++i)
        AppendMesh(strip, Tinted(MakeBox({0.8f, 0.04f, 0.6f}), i % 2 ? Rgb(255, 255, 255) : Rgb(235, 60, 60)),
                   At({-3.6f + 0.8f * static_cast<float>(i), 0, 0}));
    Register(N::kEnemyLineStrip, std::move(strip));
    Material_(N::kEnemyLineMaterial, Rgb(255, 255, 255), 0.2f);
    Register(N::kWallBeam, MakeBox({1, 1, 1}));
}

} // namespace

std::vector<Vec2> ToothedOutline(int teeth, float inner, float outer) {
    std::vector<Vec2> out;
    // Fewer than three teeth are raised to three, which also keeps the division below away from
    // zero.
    teeth = std::max(teeth, 3);
    const float step = 2 * math::kPi / static_cast<float>(teeth);
    for (int i = 0; i < teeth; ++i) {
        const float a = step * static_cast<float>(i);
        // A hooked tooth: up the back at once, down the front along the slope.
        out.emplace_back(inner * std::cos(a), inner * std::sin(a));
        // The tip comes after a tenth of the step, and the slope ends at three quarters. With 14
        // teeth a step is about 25.7 degrees, so they fall near 2.6 and 19.3 degrees.
        out.emplace_back(outer * std::cos(a + step * 0.1f), outer * std::sin(a + step * 0.1f));
        out.emplace_back(inner * 1.02f * std::cos(a + step * 0.75f),
                         inner * 1.02f * std::sin(a + step * 0.75f));
    }
    return out;
}

// Works in place and can be called on an empty mesh. Triangle order is copied as it is, so a
// mirroring `m` would turn the part inside out.
void AppendMesh(Mesh& into, const Mesh& part, const Mat4& m) {
    if (into.subMeshes.empty())
        into.subMeshes.emplace_back();
    // Must be read before the loop adds positions: with 8 vertices already there, the part's index
    // 0 becomes 8.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    // An empty mesh counts as coloured, so the first part can start the list. After one part
    // without colours the list is empty while positions are not, and it stays off from then on.
    const bool hadColors = !into.colors.empty() || into.positions.empty();
    // The inverse transpose keeps normals square to the surface under uneven scale, as on the
    // drone's body. It needs a matrix that can be inverted, so no scale may be zero.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(m)));
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(Vec3(m * Vec4(part.positions[i], 1)));
        if (i < part.normals.size())
            into.normals.push_back(glm::normalize(normalMatrix * part.normals[i]));
        if (i < part.uvs.size())
            into.uvs.push_back(part.uvs[i]);
    }
    // Colours are kept only when every part brings them.
    if (hadColors && part.colors.size() == part.positions.size())
        into.colors.insert(into.colors.end(), part.colors.begin(), part.colors.end());
    else
        into.colors.clear();
    // All sub-meshes of the part end up in the first one, so a joined mesh is drawn with a single
    // material.
    for (const auto& sub : part.subMeshes)
        for (std::uint32_t index : sub)
            into.subMeshes[0].push_back(base + index);
    ++into.version;
}

void RegisterFigureContent() {
    // Once a run: what the run has is left as it is.
    if (Assets::FindMesh(N::kJellyStatic))
        return;
    // One mesh name stands for the whole set in the check above, so an asset added to any of these
    // functions needs no check of its own.
    RegisterClips();
    RegisterDrone();
    RegisterSaw();
    RegisterJelly();
    RegisterPickups();
    RegisterLines();
}

} // namespace sawfly
