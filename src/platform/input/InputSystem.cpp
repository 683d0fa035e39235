/*
 * Ties input to a world's frame: it registers for the Input phase and there applies the fed events
 * before the swipe detector reads the resulting touches.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace sawfly {

InputSystem::InputSystem(World& world) : world_(world) {
    world_.AddSystem(FramePhase::Input, this);
}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Of(const World& world) {
    return world.systems().Find<InputSystem>();
}

void InputSystem::OnPhase(World& world, FramePhase phase) {
    // A second Input::Update in the same frame would wipe the one-frame flags, so only the system
    // that Of finds runs.
    if (phase != FramePhase::Input || Of(world) != this)
        return;
    Input::Update();
    swipes_.Process(world, Screen::size());
}

} // namespace sawfly
