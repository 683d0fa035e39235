#pragma once
// The game's overlay alone in a world of its own, built as the main scene builds it: a
// hudManager and its layout with their creation hooks run together, then one frame. For the
// tests that look at the overlay without a level.
#include "content/HudLayout.h"
#include "game/GameComponents.h"
#include "game/presentation/hudManager.h"
#include "platform/input/InputSystem.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

#include <memory>

namespace sawfly::test {

struct HudWorld {
    std::unique_ptr<World> world = std::make_unique<World>();
    hudManager* hud = nullptr;
    HudLayout layout;

    HudWorld() {
        RegisterPlatformComponents();
        RegisterGameComponents();
    }
    // A new world on a screen of `screen` pixels, with input and, when asked, tweens. A world
    // at a time: the old one's systems and objects go first.
    void NewWorld(Vec2 screen, bool tweens = false) {
        world.reset();
        world = std::make_unique<World>();
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        if (tweens)
            world->EmplaceSystem<TweenManager>(*world);
        world->EmplaceSystem<InputSystem>(*world);
    }
    // The overlay in a new main scene of the world.
    void BuildHud() {
        world->SetActiveScene(world->CreateScene("main", 0));
        GameObject* g = world->CreateGameObject("hudManager");
        world->BeginDeferredHooks();
        hud = g->AddComponent<hudManager>();
        layout = BuildHudLayout(*world, &g->transform(), hud);
        world->EndDeferredHooks();
        world->Step(1.f / 60);
    }
};

} // namespace sawfly::test
