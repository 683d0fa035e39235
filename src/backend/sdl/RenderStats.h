#pragma once
#include "platform/math/Math.h"

namespace sawfly {

// What the last frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;       // every draw call of the frame
    int shadowDrawCalls = 0; // of those, into the shadow map
    int uiDrawCalls = 0;     // of those, for the UI
    int instances = 0;       // mesh instances drawn for cameras
    int cameras = 0;
    int meshUploads = 0; // meshes sent to the GPU this frame
    int textureUploads = 0;
    Vec2 sceneSize{0}; // pixels the cameras drew at (the screen's, or less with a render scale)
};

} // namespace sawfly
