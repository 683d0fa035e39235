#pragma once

namespace sawfly {

// Sizes of the track pieces the level scenes are built from.
struct TrackSizes {
    static constexpr float kTileWidth = 8.f;
    static constexpr float kTileLength = 12.f;
    static constexpr float kTileThickness = 0.5f;
    static constexpr float kWallHeight = 1.2f;
};

} // namespace sawfly
