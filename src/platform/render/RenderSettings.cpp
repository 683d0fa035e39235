/*
 * Gives each run its own drawing settings through RunLocal.
 */
#include "platform/render/RenderSettings.h"
#include "platform/run/RunState.h"

namespace sawfly {

RenderSettings& RenderSettings::Get() {
    return RunLocal<RenderSettings>();
}

} // namespace sawfly
