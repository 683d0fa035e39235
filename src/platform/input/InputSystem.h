#pragma once
#include "platform/input/SwipeDetector.h"
#include "platform/scene/World.h"

namespace sawfly {

// The frame's input step: at the start of each frame (the Input phase) the fed events
// take effect (Input::Update) and the swipe detector reads the touches. One of the world's
// systems: world.systems().Create<InputSystem>(world). A second one on the same world
// stays idle while the first lives.
class InputSystem : public FrameSystem {
  public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The world's (oldest) input system, or null.
    static InputSystem* Of(const World& world);

    SwipeDetector& swipes() { return swipes_; }
    void OnPhase(World& world, FramePhase phase) override;

  private:
    World& world_;
    SwipeDetector swipes_;
};

} // namespace sawfly
