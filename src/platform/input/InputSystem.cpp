#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"

#include <map>

namespace sawfly {

namespace {
std::map<const World*, InputSystem*>& Installed() {
    static std::map<const World*, InputSystem*> m;
    return m;
}
} // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    Installed()[&world] = this;
    world_.AddSystem(FramePhase::Input, this);
}

InputSystem::~InputSystem() {
    world_.RemoveSystem(this);
    auto it = Installed().find(&world_);
    if (it != Installed().end() && it->second == this)
        Installed().erase(it);
}

InputSystem* InputSystem::Of(const World& world) {
    auto it = Installed().find(&world);
    return it == Installed().end() ? nullptr : it->second;
}

void InputSystem::OnPhase(World& world, FramePhase phase) {
    if (phase != FramePhase::Input)
        return;
    Input::Update();
    swipes_.Process(world, Screen::size());
}

} // namespace sawfly
