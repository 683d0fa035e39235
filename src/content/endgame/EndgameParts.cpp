/*
 * Holds the shared steps for making endgame content: shaping and painting meshes, joining them,
 * registering them by name and putting them on scene objects. A typical path shapes each piece
 * with TRS and Part, joins pieces with Append, stores the result with Register, and later shows it
 * with Child and Visual. Visual finds assets by name, so registration has to come first.
 */
#include "content/endgame/EndgameParts.h"

#include "platform/render/Assets.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <string>

namespace sawfly {
namespace endgame {

// Read right to left: a point is scaled, then turned, then moved, so `t` is not affected by the
// other two.
Mat4 TRS(const Vec3& t, const Vec3& euler, const Vec3& s) {
    return glm::translate(Mat4(1), t) * glm::mat4_cast(math::FromEuler(euler)) * glm::scale(Mat4(1), s);
}

// `m` moved by `x` and painted `c`.
Mesh Part(Mesh m, const Mat4& x, const Color& c) {
    // Normals need the inverse transpose to stay square to the surface under uneven scale:
    // stretching x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0) before it is normalized.
    // The matrix must be invertible, so no scale axis may be zero.
    const Mat3 normals = glm::transpose(glm::inverse(Mat3(x)));
    for (Vec3& p : m.positions)
        p = Vec3(x * Vec4(p, 1));
    for (Vec3& n : m.normals)
        n = glm::normalize(normals * n);
    // Replaces whatever colours the mesh had, so in nested calls the outermost colour wins.
    m.colors.assign(m.positions.size(), c);
    // A mirroring matrix turns triangles inside out; swapping two corners of each restores the
    // side they face.
    if (glm::determinant(Mat3(x)) < 0)
        for (auto& sub : m.subMeshes)
            for (size_t i = 0; i + 2 < sub.size(); i += 3)
                std::swap(sub[i + 1], sub[i + 2]);
    return m;
}

// Adds `part` to `into` as more triangles of its first sub-mesh.
void Append(Mesh& into, const Mesh& part) {
    // Taken before the vertices are added, because the part's indices count from its own start:
    // with 4 vertices already present, its index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    into.colors.insert(into.colors.end(), part.colors.begin(), part.colors.end());
    // Fills in attributes the part did not bring, so each array ends as long as the positions.
    into.uvs.resize(into.positions.size(), Vec2(0));
    into.normals.resize(into.positions.size(), Vec3(0, 1, 0));
    into.colors.resize(into.positions.size(), Color(1, 1, 1, 1));
    if (into.subMeshes.empty())
        into.subMeshes.emplace_back();
    for (const auto& sub : part.subMeshes)
        for (std::uint32_t i : sub)
            into.subMeshes[0].push_back(base + i);
}

Mesh Combine(std::initializer_list<Mesh> parts) {
    Mesh m;
    for (const Mesh& p : parts)
        Append(m, p);
    return m;
}

// Moves every vertex by -centre; returns the old centre of the bounds.
Vec3 Recentre(Mesh& m) {
    // Kept as a copy from before the move; placing an object at this offset puts the shape back
    // where it was.
    const Vec3 c = m.bounds().center;
    for (Vec3& p : m.positions)
        p -= c;
    return c;
}

// A square of side `side` in XY facing -Z, uv 0..1 left to right and bottom to top.
Mesh Quad(float side) {
    const float h = side / 2;
    Mesh m;
    m.positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    m.normals.assign(4, Vec3(0, 0, -1));
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.colors.assign(4, Color(1, 1, 1, 1));
    // This corner order makes both triangles wind towards -Z, in agreement with the normals.
    m.subMeshes = {{0, 2, 1, 0, 3, 2}};
    return m;
}

MeshPtr Register(Mesh m, const std::string& name) {
    auto p = std::make_shared<Mesh>(std::move(m));
    p->name = name;
    Assets::Register(name, p);
    return p;
}

MaterialPtr RegisterMaterial(const std::string& name, const Color& c, const char* shader) {
    auto m = std::make_shared<Material>(name, shader);
    m->SetColor(c);
    Assets::Register(name, m);
    return m;
}

GameObject* Child(World& w, const std::string& name, Transform* parent, const Vec3& pos) {
    GameObject* g = w.CreateGameObject(name, parent);
    g->transform().SetLocalPosition(pos);
    return g;
}

MeshRenderer* Visual(GameObject* g, const char* mesh, const char* material) {
    g->AddComponent<MeshFilter>()->SetSharedMesh(Assets::FindMesh(mesh));
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Assets::FindMaterial(material));
    return r;
}

} // namespace endgame
} // namespace sawfly
