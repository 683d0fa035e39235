#pragma once

namespace sawfly {

class Canvas;
class GameObject;
class hudManager;
class StartTheGame;
class Transform;
class World;

// What BuildHudLayout made, for the code that places it in a scene.
struct HudLayout {
    GameObject* root = nullptr;       // holds both canvases and the game-over stage
    Canvas* mainCanvas = nullptr;     // the overlay; the HUD's canvas control hides it
    Canvas* controlsCanvas = nullptr; // above it: the canvas control itself, always shown
    StartTheGame* start = nullptr;    // the title screen's swipe
};

// Registers the overlay's pictures and the game-over drone's meshes. Idempotent.
void RegisterHudContent();

// Builds the whole overlay under `parent` (1080x1920 reference, portrait): the title screen
// with its upgrade cards and settings, the in-game read-outs, the level-end, game-over,
// last-level and pause panels, the pop-up, the loading cover and the boss bar, each control
// bound to its HUD operation, and a small stage with the camera and drone of the game-over
// panel. Sets every reference of `hud` (by default the registered HUD). Deterministic: the
// same tree, names and values on every call.
HudLayout BuildHudLayout(World& world, Transform* parent, hudManager* hud = nullptr);

} // namespace sawfly
