/*
 * Cuts an object's mesh in two and builds a scene object from each half. SliceObject checks the
 * marker, the mesh and the cut before it creates anything, so a refusal adds nothing to the scene.
 * It then makes one cap material and calls MakePiece for each half, which copies the source's
 * pose, tag and layer and adds the mesh, materials, collider and body.
 */
#include "platform/slicing/ObjectSlicer.h"

#include "platform/mesh/MeshSlicer.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace sawfly {

namespace {

GameObject* MakePiece(GameObject& source, Mesh mesh, std::vector<Vec3> hull, const char* suffix,
                      const std::vector<MaterialPtr>& materials, const MaterialPtr& cap, float mass) {
    World& w = source.world();
    Scene* previous = w.GetActiveScene();
    // CreateGameObject takes no scene, so the source's scene is made active just for that call and
    // the previous one is put back after it.
    if (source.scene())
        w.SetActiveScene(source.scene());
    GameObject* piece = w.CreateGameObject(source.name + suffix);
    w.SetActiveScene(previous);
    piece->tag = source.tag;
    piece->layer = source.layer;
    Transform& t = piece->transform();
    t.SetPosition(source.transform().position());
    t.SetRotation(source.transform().rotation());
    // The piece is given no parent here, so the source's world scale becomes its local scale.
    t.SetLocalScale(source.transform().lossyScale());

    auto shared = std::make_shared<Mesh>(std::move(mesh));
    shared->name = source.name + suffix;
    piece->AddComponent<MeshFilter>()->SetSharedMesh(shared);
    std::vector<MaterialPtr> mats(materials);
    // The last submesh is left for the cap, and each earlier one needs a material. With 3
    // submeshes and one source material, that material is repeated to fill 2 places and the cap
    // follows; surplus materials are cut off, and a source with none gives null entries.
    mats.resize(shared->subMeshes.size() > 0 ? shared->subMeshes.size() - 1 : 0,
                materials.empty() ? nullptr : materials.back());
    mats.push_back(cap);
    piece->AddComponent<MeshRenderer>()->SetSharedMaterials(mats);
    auto* collider = piece->AddComponent<MeshCollider>();
    collider->convex = true;
    collider->points = std::move(hull);
    auto* body = piece->AddComponent<Rigidbody>();
    body->mass = mass;
    return piece;
}

} // namespace

std::optional<SlicedPieces> SliceObject(GameObject& source, const Plane& localPlane) {
    auto* marker = source.GetComponent<Sliceable>();
    auto* filter = source.GetComponent<MeshFilter>();
    // No filter and a filter without a mesh end in the same refusal below.
    MeshPtr mesh = filter ? filter->sharedMesh() : nullptr;
    if (!marker) {
        Log::Debug("Cannot slice " + source.name + ": it is not marked for slicing");
        return std::nullopt;
    }
    if (!mesh) {
        Log::Debug("Cannot slice " + source.name + ": it has no mesh");
        return std::nullopt;
    }
    SliceOptions options;
    options.hullPoints = 16; // a coarse hull keeps resting halves cheap to collide
    auto halves = SliceMesh(*mesh, localPlane, options);
    if (!halves) {
        Log::Debug("Cannot slice " + source.name + ": the plane misses its mesh");
        return std::nullopt;
    }
    std::vector<MaterialPtr> materials;
    if (auto* r = source.GetComponent<MeshRenderer>())
        materials = r->sharedMaterials();
    auto cap = std::make_shared<Material>(source.name + " cut", "Standard");
    // The colour comes from the first material; a source with no renderer, no materials or a null
    // first entry gets a white cap.
    cap->SetColor(materials.empty() || !materials[0] ? Color(1, 1, 1, 1) : materials[0]->color());

    SlicedPieces pieces;
    // Both pieces get the whole pieceMass, however unequal the halves are, and both refer to the
    // same cap material.
    pieces.positive = MakePiece(source, std::move(halves->positive), std::move(halves->positiveHull),
                                "_positive", materials, cap, marker->pieceMass);
    pieces.negative = MakePiece(source, std::move(halves->negative), std::move(halves->negativeHull),
                                "_negative", materials, cap, marker->pieceMass);
    return pieces;
}

} // namespace sawfly
