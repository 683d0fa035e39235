/*
 * Keeps a renderer's material slots and its registration with the world's render system, and gives
 * subclasses helpers for their bounds. Slots hold the material in use, while a parallel list
 * remembers the copies this renderer made, so asking again for an own material returns the same
 * copy until the slot is given another one. Awake registers the renderer and the destructor
 * removes it.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderSystem.h"

#include <atomic>

namespace sawfly {

// A renderer destroyed before Awake ran has no system to leave.
Renderer::~Renderer() {
    if (system_)
        system_->Remove(this);
}

void Renderer::Awake() {
    system_ = &RenderSystem::For(world());
    system_->Add(this);
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (materials_.empty())
        materials_.resize(1);
    materials_[0].Set(std::move(m));
}

std::vector<MaterialPtr> Renderer::sharedMaterials() const {
    std::vector<MaterialPtr> out;
    out.reserve(materials_.size());
    for (auto& m : materials_)
        out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<MaterialPtr>& list) {
    // Old slots are dropped first, so the slot count ends up equal to the list's length, even when
    // that is zero.
    materials_.assign(list.size(), {});
    for (size_t i = 0; i < list.size(); ++i)
        materials_[i].Set(list[i]);
}

MaterialPtr Renderer::OwnAt(size_t i) {
    if (materials_.size() <= i)
        materials_.resize(i + 1);
    if (own_.size() <= i)
        own_.resize(i + 1);
    MaterialPtr current = materials_[i].Get();
    // If the slot was given another material since the last copy, the two differ and a fresh copy
    // is made.
    if (current && current == own_[i])
        return current;
    auto copy =
        current ? std::make_shared<Material>(*current) : std::make_shared<Material>("Default-Material");
    copy->name += " (Instance)";
    // The slot still stores the shared asset's name, so a saved scene names something real.
    materials_[i].SetKeepingName(copy);
    own_[i] = copy;
    return copy;
}

MaterialPtr Renderer::material() {
    return OwnAt(0);
}

std::vector<MaterialPtr> Renderer::materials() {
    std::vector<MaterialPtr> out;
    size_t n = std::max<size_t>(materials_.size(), 1);
    for (size_t i = 0; i < n; ++i)
        out.push_back(OwnAt(i));
    return out;
}

void Renderer::VisitFields(FieldVisitor& v) {
    Field(v, "materials", materials_);
    Field(v, "shadowCastingMode", shadowCastingMode);
    Field(v, "receiveShadows", receiveShadows);
    Field(v, "sortingOrder", sortingOrder);
}

const Bounds& Renderer::LocalBoundsCache::Of(const MeshPtr& m) {
    // The position count is compared too, so added or removed vertices are noticed even without a
    // version change. `m` must not be null.
    if (mesh != m || version != m->version || count != m->positions.size()) {
        mesh = m;
        version = m->version;
        count = m->positions.size();
        bounds = m->bounds();
    }
    return bounds;
}

std::uint64_t Renderer::NewBoundsStamp() {
    static std::atomic<std::uint64_t> next{0};
    // Counting starts at 1, and the atomic step keeps stamps distinct across threads.
    return ++next;
}

Bounds Renderer::TransformBounds(const Bounds& local, const Mat4& m) {
    // Centre through the matrix, extents through its absolute linear part.
    Vec3 c = Vec3(m * Vec4(local.center, 1));
    Mat3 a(m);
    Vec3 e(0);
    // Absolute values stop negative axes from shrinking the box: extents (1, 2, 0) turned 90
    // degrees about z become (2, 1, 0).
    for (int col = 0; col < 3; ++col)
        e += glm::abs(a[col]) * local.extents[col];
    return {c, e};
}

} // namespace sawfly
