#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"

#include <map>
#include <vector>

namespace sawfly {

namespace {
// Every system on a world, oldest first; only the oldest acts, so a second one changes nothing.
std::map<const World*, std::vector<InputSystem*>>& Installed() {
    static std::map<const World*, std::vector<InputSystem*>> m;
    return m;
}
} // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    Installed()[&world].push_back(this);
    world_.AddSystem(FramePhase::Input, this);
}

InputSystem::~InputSystem() {
    world_.RemoveSystem(this);
    auto it = Installed().find(&world_);
    if (it == Installed().end())
        return;
    std::erase(it->second, this);
    if (it->second.empty())
        Installed().erase(it);
}

InputSystem* InputSystem::Of(const World& world) {
    auto it = Installed().find(&world);
    return it == Installed().end() ? nullptr : it->second.front();
}

void InputSystem::OnPhase(World& world, FramePhase phase) {
    if (phase != FramePhase::Input || Of(world) != this)
        return;
    Input::Update();
    swipes_.Process(world, Screen::size());
}

} // namespace sawfly
