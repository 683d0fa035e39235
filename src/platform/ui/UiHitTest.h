#pragma once
#include "platform/math/Math.h"

#include <vector>

namespace sawfly {

class Button;
class World;

// The topmost interactable button whose screen rect holds `screenPoint` (pixels, bottom-left
// origin), or null. Canvases with a higher sorting order are on top; within a canvas, later
// objects in the hierarchy are on top. Disabled canvases and inactive objects take no touches.
Button* UiHitTest(World& world, const Vec2& screenPoint, const Vec2& screenSize);
// The same on the current screen.
Button* UiHitTest(World& world, const Vec2& screenPoint);
// Every button that takes touches (interactable, on an active object, under enabled
// canvases), bottom first as the hit test stacks them.
std::vector<Button*> UiButtons(World& world);

} // namespace sawfly
