#pragma once
#include "platform/render/VectorPicture.h"

namespace sawfly {

// The game's icon for menus and launchers: the drone with its saw on a rope over the
// track, against the evening sky. Drawn in a 256-unit square; the same picture at every size.
VectorPicture AppIcon();

} // namespace sawfly
