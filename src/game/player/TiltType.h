/*
 * Names four tilt choices with fixed numbers from 0 to 3.
 */
#pragma once

namespace sawfly {

enum class TiltType { TILT_LEFT = 0, TILE_RIGHT = 1, SHAKE = 2, DEFAULT = 3 };

} // namespace sawfly
