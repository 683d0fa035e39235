/*
 * Tests cutting a game object in two with a plane. A good cut gives two new objects in the same
 * scene, each with its own mesh, materials, collider and moving body, and leaves the source as it
 * was. A cut that cannot be made returns nothing, logs one line with the reason and adds no object
 * to the scene.
 */
#include "platform/slicing/ObjectSlicer.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/mesh/MeshGeometry.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

// Builds a 1 by 2 by 1 box, moved and turned so that a mix-up of local and world space would show.
// The flags leave out the marker or the mesh for the refusal cases.
GameObject* MakeFigure(World& w, bool marked, bool withMesh) {
    GameObject* g = w.CreateGameObject("Figure");
    g->transform().SetPosition({1, 2, 3});
    g->transform().SetEulerAngles({0, 30, 0});
    if (withMesh)
        g->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(MakeBox({1, 2, 1})));
    auto mat = std::make_shared<Material>("Skin");
    mat->SetColor({0.9f, 0.2f, 0.3f});
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    if (marked)
        g->AddComponent<Sliceable>();
    return g;
}

} // namespace

TEST(ObjectSlicer, GivesTwoThrowableHalvesAndLeavesTheSourceAlone) {
    World w;
    GameObject* src = MakeFigure(w, true, true);
    MeshPtr before = src->GetComponent<MeshFilter>()->sharedMesh();
    size_t components = src->components().size();
    // The plane is in the object's own space: it passes 0.2 above the local origin, although the
    // object stands at (1, 2, 3).
    auto pieces = SliceObject(*src, Plane(glm::normalize(Vec3(0.3f, 1, 0)), Vec3{0, 0.2f, 0}));
    ASSERT_TRUE(pieces);
    double total = 0;
    for (GameObject* p : {pieces->positive, pieces->negative}) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->scene(), src->scene());
        EXPECT_NEAR(glm::distance(p->transform().position(), Vec3(1, 2, 3)), 0.f, 1e-5f);
        MeshPtr m = p->GetComponent<MeshFilter>()->sharedMesh();
        ASSERT_TRUE(m);
        total += SignedVolume(*m);
        auto* r = p->GetComponent<MeshRenderer>();
        // One material for each submesh; the last belongs to the cut face.
        ASSERT_EQ(r->materialCount(), m->subMeshes.size());
        EXPECT_EQ(r->sharedMaterials().back()->color(), Color(0.9f, 0.2f, 0.3f)) << "cap in the main colour";
        EXPECT_FALSE(p->GetComponent<MeshCollider>()->points.empty());
        EXPECT_FALSE(p->GetComponent<Rigidbody>()->isKinematic);
    }
    // The two volumes add up to the box's 1 * 2 * 1. They are signed, so a half with its faces
    // turned inward would subtract.
    EXPECT_NEAR(total, 2.0, 2e-3);
    // The same mesh pointer as before, so the source was not given a cut mesh.
    EXPECT_EQ(src->GetComponent<MeshFilter>()->sharedMesh(), before);
    EXPECT_EQ(src->components().size(), components);
    EXPECT_TRUE(src->activeSelf());
}

TEST(ObjectSlicer, RefusesWithOneLogLine) {
    struct Case {
        bool marked, mesh;
        Plane plane;
        const char* why;
    };
    // Each row breaks one condition and meets the others, so the message tells which check
    // refused. In the last, the plane lies at height 5, beyond a box only 2 high.
    const Case cases[] = {
        {false, true, Plane({0, 1, 0}, Vec3{0, 0, 0}), "not marked for slicing"},
        {true, false, Plane({0, 1, 0}, Vec3{0, 0, 0}), "has no mesh"},
        {true, true, Plane({0, 1, 0}, Vec3{0, 5, 0}), "misses"},
    };
    for (const auto& c : cases) {
        World w;
        LogCapture log;
        GameObject* src = MakeFigure(w, c.marked, c.mesh);
        size_t objects = w.GetActiveScene()->GetRootGameObjects().size();
        EXPECT_FALSE(SliceObject(*src, c.plane));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.why)) << log.lines()[0];
        // A refused cut must not leave a half-built piece behind.
        EXPECT_EQ(w.GetActiveScene()->GetRootGameObjects().size(), objects);
    }
}
