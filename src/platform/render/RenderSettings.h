#pragma once
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace sawfly {

// The run's drawing settings (see RunState): the sky drawn behind cameras that clear to the skybox (a
// gradient material with "_Top" and "_Bottom" colours) and the ambient light.
struct RenderSettings {
    MaterialPtr skybox;
    Color ambientLight{0.4f, 0.4f, 0.4f, 1};

    static RenderSettings& Get();
};

} // namespace sawfly
