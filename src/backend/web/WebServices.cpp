#include "backend/web/WebServices.h"

#include <emscripten/emscripten.h>

namespace sawfly {

void WebHaptics::Play(HapticPulse pulse) {
    const unsigned ms = ShapeOf(pulse).durationMs;
    // clang-format off
    // (Before the page's first touch the browser refuses, with a console line of its own.)
    EM_ASM({
        if (navigator.vibrate && !(navigator.userActivation && !navigator.userActivation.hasBeenActive))
            navigator.vibrate($0);
    }, ms);
    // clang-format on
}

bool WebLinkOpener::OpenURL(std::string url) {
    if (!AcceptWebURL(url))
        return false;
    // clang-format off
    return EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") !== undefined ? 1 : 0; },
                      url.c_str()) != 0;
    // clang-format on
}

} // namespace sawfly
