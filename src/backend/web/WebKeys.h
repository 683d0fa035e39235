#pragma once
#include "platform/input/KeyCode.h"

#include <string_view>

namespace sawfly {

// The game's key for a KeyboardEvent.code ("KeyA", "ArrowLeft", "Escape" ...); None for
// keys the game does not know, which are left to the browser.
KeyCode WebKeyOf(std::string_view code);

} // namespace sawfly
