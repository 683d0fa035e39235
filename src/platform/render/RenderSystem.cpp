/*
 * Advances a world's animation and particles, then works out which renderers each drawing camera
 * sees. Components register raw pointers in one list per type, and where_ remembers each slot, so
 * a removal nulls its slot without moving the others. Passes hold a Busy guard while walking the
 * lists; squeezing and ending the system wait for the last guard to go. Particles advance before
 * the visibility test, so that the test uses their new bounds.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

#include <algorithm>

namespace sawfly {

RenderSystem& RenderSystem::For(World& world) {
    return world.systems().Create<RenderSystem>(world);
}

RenderSystem* RenderSystem::Find(const World& world) {
    return world.systems().Find<RenderSystem>();
}

// The render phase is not joined here: UpdateVisibility takes any system serving it as the sign
// that the world is drawn.
RenderSystem::RenderSystem(World& world) : world_(world) {
    world_.AddSystem(FramePhase::Tweens, this);
    world_.AddSystem(FramePhase::Visibility, this);
}

RenderSystem::~RenderSystem() = default;

// Guards nest, and only the outermost one cleans up. Releasing comes last because it may end this
// system.
RenderSystem::Busy::~Busy() {
    if (--s.busy_ > 0)
        return;
    s.Compact();
    s.ReleaseIfUnused();
}

template <class T> void RenderSystem::Erase(std::vector<T*>& list, T* item) {
    auto it = where_.find(item);
    // An item never registered, or already removed, changes nothing.
    if (it == where_.end())
        return;
    list[it->second] = nullptr;
    where_.erase(it);
    // Counted over all lists together: with 100 items registered, the 50th removal leaves 50 holes
    // and 50 live entries, which triggers the squeeze.
    ++holes_;
    // A running pass walks by index, so slots must not shift under it; the guard squeezes
    // afterwards.
    if (busy_ > 0)
        return;
    // Squeezed once the holes are as many as the live entries: a whole level unloading
    // costs each of its renderers a constant share.
    if (holes_ >= where_.size())
        Compact();
    ReleaseIfUnused();
}

void RenderSystem::Remove(Light* l) {
    Erase(lights_, l);
}
void RenderSystem::Remove(Animator* a) {
    Erase(animators_, a);
}
void RenderSystem::Remove(Animation* a) {
    Erase(animations_, a);
}
void RenderSystem::Remove(ParticleSystem* p) {
    Erase(particles_, p);
}

// Entries are nulled, not erased, so a list handed out by VisibleTo keeps its length but can
// contain nulls until the next squeeze.
void RenderSystem::Remove(Renderer* r) {
    // Only a renderer some camera saw in the last pass is in the lists of what they saw.
    if (r->seenBy_)
        for (auto& [cam, list] : visible_)
            for (Renderer*& x : list)
                if (x == r)
                    x = nullptr;
    Erase(renderers_, r);
}

void RenderSystem::Remove(Camera* c) {
    // Without this, a new camera at the same address would be given the old camera's list.
    for (auto& entry : visible_)
        if (entry.first == c)
            entry.first = nullptr;
    Erase(cameras_, c);
}

bool RenderSystem::AnyRegistered() const {
    return !where_.empty();
}

void RenderSystem::Compact() {
    if (!holes_)
        return;
    holes_ = 0;
    auto squeeze = [](auto& v) { v.erase(std::remove(v.begin(), v.end(), nullptr), v.end()); };
    // Squeezing shifts entries down, so every survivor's slot is written again; a stale slot would
    // make Erase null the wrong item.
    auto squeezeAndPlace = [&](auto& v) {
        squeeze(v);
        for (size_t i = 0; i < v.size(); ++i)
            where_[v[i]] = i;
    };
    squeezeAndPlace(renderers_);
    squeezeAndPlace(cameras_);
    squeezeAndPlace(lights_);
    squeezeAndPlace(animators_);
    squeezeAndPlace(animations_);
    squeezeAndPlace(particles_);
    // Squeezed without touching where_, which must keep each renderer's slot in renderers_.
    for (auto& entry : visible_)
        squeeze(entry.second);
    visible_.erase(std::remove_if(visible_.begin(), visible_.end(), [](auto& e) { return !e.first; }),
                   visible_.end());
}

void RenderSystem::ReleaseIfUnused() {
    // Freed by the world once no phase runs.
    if (busy_ == 0 && !AnyRegistered())
        if (World* w = servedWorld())
            w->systems().End(this);
}

std::vector<Camera*> RenderSystem::DrawingCameras(Vec2 screenSize) const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_)
        if (c && c->Draws(screenSize))
            out.push_back(c);
    // The stable sort keeps registration order among equal depths: depths 0, -1, 0 draw as second,
    // first, third.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// A camera that did not draw in the last pass gets a shared empty list. The reference must not be
// kept across UpdateVisibility, which rebuilds the lists.
const std::vector<Renderer*>& RenderSystem::VisibleTo(const Camera& camera) const {
    static const std::vector<Renderer*> none;
    for (auto& [cam, list] : visible_)
        if (cam == &camera)
            return list;
    return none;
}

void RenderSystem::OnPhase(World& world, FramePhase phase) {
    float dt = world.time().deltaTime;
    if (phase == FramePhase::Tweens) {
        AdvanceAnimators(dt);
    } else if (phase == FramePhase::Visibility) {
        // Held over both steps, so the system cannot be ended between them when the particle step
        // removes the last component.
        Busy busy(*this);
        AdvanceParticles(dt);
        UpdateVisibility();
    }
}

void RenderSystem::AdvanceAnimators(float dt) {
    Busy busy(*this);
    // Walks by index and reads the size each time, because an entry registered during Advance may
    // reallocate the list. Such an entry is also advanced in this pass.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (a && a->isActiveAndEnabled())
            a->Advance(dt);
    }
    for (size_t i = 0; i < animations_.size(); ++i) {
        Animation* a = animations_[i];
        if (a && a->isActiveAndEnabled())
            a->Advance(dt);
    }
}

void RenderSystem::AdvanceParticles(float dt) {
    Busy busy(*this);
    for (size_t i = 0; i < particles_.size(); ++i) {
        ParticleSystem* p = particles_[i];
        if (p && p->isActiveAndEnabled())
            p->Advance(dt);
    }
}

void RenderSystem::UpdateVisibility(Vec2 screenSize) {
    Busy busy(*this);
    std::vector<Camera*> cams = DrawingCameras(screenSize);
    std::vector<CameraView> views;
    views.reserve(cams.size());
    for (Camera* c : cams)
        views.push_back({c, c->viewProjectionMatrix(screenSize), c->cullingMask});
    // Cameras as they were: renderers whose bounds did not change keep what they saw.
    if (views != lastViews_ || cams.size() > 64) {
        // A new epoch makes every renderer's remembered result out of date. Beyond 64 cameras this
        // happens on each pass, because a 64-bit mask cannot name them all.
        ++epoch_;
        lastViews_ = views;
    }
    std::vector<Frustum> frustums;
    frustums.reserve(cams.size());
    for (const CameraView& v : views)
        frustums.push_back(Frustum::FromMatrix(v.viewProjection));

    // cams, views, frustums and visible_ share the index k, so they must be filled in the same
    // order.
    visible_.clear();
    for (Camera* c : cams)
        visible_.push_back({c, {}});
    // With nothing drawing the world, only renderers whose leaving the view somebody hears
    // are worth testing.
    const bool drawn = world_.systems().Serves(FramePhase::Render);

    std::vector<Ref<Renderer>> leaving;
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        if (!r)
            continue;
        GameObject& go = r->gameObject();
        if (!drawn && !go.listensForInvisible()) {
            r->visible_ = false;
            continue;
        }
        std::uint64_t seenBy = 0;
        if (r->isActiveAndEnabled()) {
            Bounds b;
            std::uint64_t stamp = 0;
            const bool has = r->StampedWorldBounds(b, stamp);
            const int layer = go.layer;
            // The remembered mask holds only if bounds, cameras and layer are all unchanged; the
            // layer is compared because it decides which cameras see the object.
            if (stamp == r->testedStamp_ && epoch_ == r->testedEpoch_ && layer == r->testedLayer_) {
                seenBy = r->seenBy_;
            } else if (has) {
                // One bit per camera: seen by cameras 0 and 2 gives binary 101, or 5.
                for (size_t k = 0; k < cams.size(); ++k)
                    if (cams[k]->SeesLayer(layer) && frustums[k].Intersects(b))
                        seenBy |= std::uint64_t(1) << (k & 63);
                // Past 64 cameras, index 64 would share bit 0, so the mask then only says that
                // some camera saw it.
                if (cams.size() > 64 && seenBy)
                    seenBy = ~std::uint64_t(0); // too many cameras to tell apart: test again below
            }
            r->testedStamp_ = stamp;
            r->testedEpoch_ = epoch_;
            r->testedLayer_ = layer;
            // Remove also reads this to decide whether the visible lists need searching.
            r->seenBy_ = seenBy;
            if (seenBy)
                for (size_t k = 0; k < cams.size(); ++k)
                    if (cams.size() <= 64 ? (seenBy >> k) & 1
                                          : cams[k]->SeesLayer(layer) && frustums[k].Intersects(b))
                        visible_[k].second.push_back(r);
        }
        const bool seen = seenBy != 0;
        // visible_ still holds the last pass's answer here, so the comparison must come before it
        // is overwritten.
        if (r->visible_ && !seen && go.activeInHierarchy())
            leaving.emplace_back(r);
        r->visible_ = seen;
    }

    // Hooks last: they may switch objects off or destroy them.
    for (Ref<Renderer>& ref : leaving) {
        // Empty when an earlier hook destroyed this renderer.
        Renderer* r = ref.Get();
        if (!r)
            continue;
        Ref<GameObject> go(&r->gameObject());
        // A copy of weak references, since a hook may add or destroy components while the rest are
        // still being called.
        std::vector<Ref<Component>> comps;
        for (Component* c : go->GetComponents<Component>())
            comps.emplace_back(c);
        for (Ref<Component>& c : comps) {
            if (!go || !go->activeInHierarchy())
                break; // switched off by an earlier hook
            if (Component* live = c.Get())
                live->OnBecameInvisible();
        }
    }
}

} // namespace sawfly
