#include "platform/render/RenderSettings.h"

namespace sawfly {

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    return settings;
}

} // namespace sawfly
