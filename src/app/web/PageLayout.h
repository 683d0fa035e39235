#pragma once
#include "platform/math/Math.h"

#include <string>

namespace sawfly {

class World;

// What the page shows, as JSON for the page's tests: the sky's colours, where the title
// screen's parts are (pixels, bottom-left origin), whether the title, the in-game HUD, the
// loading cover and the pause panel show, every button a finger can press and every text on
// the screen with their rects, the drone's sideways place in its rig, whether the game's
// haptics are on and the saved settings.
std::string PageLayoutJson(World& world, Vec2 screen);

} // namespace sawfly
