#pragma once
#include "platform/math/Math.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"

#include <unordered_map>
#include <vector>

namespace sawfly {

class Animation;
class Animator;
class Camera;
class Light;
class ParticleSystem;
class Renderer;

// The render data of one world and its per-frame work, with no GPU:
//  - tweens phase (after the frame updates and timed routines, before the late updates):
//    animators and clip players advance and pose their objects;
//  - visibility phase (after the late updates): particle systems advance on game time,
//    then every renderer is tested against the frustum of every drawing camera. A renderer
//    that was seen and is seen by no camera any more raises OnBecameInvisible on every
//    component of its object, once per transition. A renderer starts as not yet seen, so
//    one that never came into view raises nothing. Disabling a renderer on an active object
//    counts as leaving the view; an object switched off leaves silently. A renderer whose
//    bounds and cameras did not change since the last pass keeps what it saw then. While
//    nothing draws the world (no system in its render phase: headless), only renderers on
//    objects with a became-invisible hook are tested; the others read as not visible.
// One of the world's systems: made on demand by the first renderer, camera, light, animator
// or particle system of a world, and ended with the last one.
class RenderSystem : public FrameSystem {
  public:
    static RenderSystem& For(World& world);
    // Made through For, by the world's registry.
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    static RenderSystem* Find(const World& world);

    World& world() const { return world_; }

    // In order of registration (creation hooks); an entry removed is null until the list is
    // next squeezed (at the end of a pass, or once the holes are as many as the live entries).
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }

    // Cameras that draw: active and enabled, viewport on screen; by depth, then registration.
    std::vector<Camera*> DrawingCameras(Vec2 screenSize = Screen::size()) const;
    // What the camera saw in the last visibility pass, in registration order. Valid until
    // objects are destroyed (so through the render phase of the same frame).
    const std::vector<Renderer*>& VisibleTo(const Camera& camera) const;

    // The frame's steps; the world runs them, tests may call them directly.
    void AdvanceAnimators(float dt);
    void AdvanceParticles(float dt);
    void UpdateVisibility(Vec2 screenSize = Screen::size());

    void OnPhase(World& world, FramePhase phase) override;

    // Registration by the components themselves.
    void Add(Renderer* r) { Insert(renderers_, r); }
    void Add(Camera* c) { Insert(cameras_, c); }
    void Add(Light* l) { Insert(lights_, l); }
    void Add(Animator* a) { Insert(animators_, a); }
    void Add(Animation* a) { Insert(animations_, a); }
    void Add(ParticleSystem* p) { Insert(particles_, p); }
    void Remove(Renderer* r);
    void Remove(Camera* c);
    void Remove(Light* l);
    void Remove(Animator* a);
    void Remove(Animation* a);
    void Remove(ParticleSystem* p);

  private:
    template <class T> void Insert(std::vector<T*>& list, T* item) {
        if (where_.emplace(item, list.size()).second)
            list.push_back(item);
    }
    template <class T> void Erase(std::vector<T*>& list, T* item);
    bool AnyRegistered() const;
    void Compact();
    void ReleaseIfUnused();

    struct Busy {
        RenderSystem& s;
        explicit Busy(RenderSystem& sys) : s(sys) { ++s.busy_; }
        ~Busy();
    };

    World& world_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    std::vector<ParticleSystem*> particles_;
    std::vector<std::pair<const Camera*, std::vector<Renderer*>>> visible_;
    struct CameraView {
        const Camera* camera;
        Mat4 viewProjection;
        int cullingMask;
        bool operator==(const CameraView&) const = default;
    };
    std::vector<CameraView> lastViews_;
    std::uint64_t epoch_ = 1; // moves when the drawing cameras or their views change
    // Where each registered item sits in its list, so that registering and removing one
    // costs the same in a big level as in a small one.
    std::unordered_map<const void*, size_t> where_;
    size_t holes_ = 0; // removed entries not yet squeezed out of the lists
    int busy_ = 0;
};

} // namespace sawfly
